// The settings section of a model file written again in place, through a temporary file.
#include "gui/mainwindow/model_settings_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/runtime/file_table.h"

int rewrite_model_settings_section(model_hnd model, const char *path)
{
    if (!model_head(model) || !path || !*path) return 0;
    // Only a model text file has a settings section to replace: the marker's bytes may
    // stand anywhere in a binary model or a package, which must never be cut there.
    size_t length = strlen(path);
    if (length < 4 || strcasecmp(path + length - 4, ".mdl") != 0) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    size_t at = std::string::npos;
    for (size_t line = 0; line < text.size();) {
        if (is_settings_marker(text.c_str() + line)) {
            at = line;
            break;
        }
        size_t end = text.find('\n', line);
        if (end == std::string::npos) break;
        line = end + 1;
    }
    if (at == std::string::npos) return 0;

    std::string temp = std::string(path) + ".new~";
    int file = file_create(temp.c_str(), 0, 0);
    if (file < 0) return 0;
    bool ok = file_write(file, text.data(), static_cast<int64_t>(at)) == static_cast<int64_t>(at);
    if (ok) {
        if (tag_model_settings *s = settings_of(model))
            set_settings_value<int64_t>(s, settings_section_offset_byte, static_cast<int64_t>(at));
        ok = write_model_settings(model, file, path, settings_via_file_table) == 1;
    }
    if (!file_close_handle(file)) ok = false;
    if (ok) {
        // an unchanged section leaves the file alone: no write, the same file
        std::ifstream written(temp, std::ios::binary);
        std::ostringstream fresh;
        fresh << written.rdbuf();
        if (written && fresh.str() == text) {
            std::remove(temp.c_str());
            return 1;
        }
    }
    // the new file takes the old one's permissions, not those of a fresh file
    struct stat old_state;
    if (ok && stat(path, &old_state) == 0) ok = chmod(temp.c_str(), old_state.st_mode & 07777) == 0;
    if (ok) ok = file_rename(temp.c_str(), path) != 0;
    if (!ok) std::remove(temp.c_str());
    return ok ? 1 : 0;
}
