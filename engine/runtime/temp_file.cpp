// Opening the temporary file that a whole-file write goes through.
#include "engine/runtime/temp_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/scratch.h"

FILE *temp_file_open(const char *path, char **temp_path)
{
    size_t length = strlen(path);
    char *name = static_cast<char *>(scratch_alloc(length + 16));
    snprintf(name, length + 16, "%s.tmp-XXXXXX", path);
    *temp_path = name;
    int fd = mkstemp(name);
    if (fd < 0) return nullptr;
    // mkstemp makes the file private; the real file gets the usual permissions
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *file = fdopen(fd, "w");
    if (!file) {
        int error = errno;
        close(fd);
        unlink(name);
        errno = error;
    }
    return file;
}
