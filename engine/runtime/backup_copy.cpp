// The overwrite question and the backup copy of a file about to be written anew.
#include "engine/runtime/backup_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"

int confirm_overwrite(const char *path)
{
    if (!file_exists(path, 0)) return 1;
    return message_box_printf(GetResourceString(msg_replace_file), path) ? 1 : 0;
}

char *backup_file_name(const char *folder, const char *name, const char *letter, int add_slash)
{
    if (!folder) folder = "";
    if (!name) name = "";
    if (!letter) letter = "";
    const size_t folder_length = strlen(folder);
    const bool slash = add_slash && folder_length > 0 && folder[folder_length - 1] != '/';

    char *text = (char *)scratch_alloc(folder_length + strlen(name) + strlen(letter) + 3);
    strcpy(text, folder);
    if (slash) strcat(text, "/");
    strcat(text, name);
    if (!*letter) return text;

    // The extension's dot: the last "." among the final four characters of the name part.
    const size_t length = strlen(text);
    const char *base = strrchr(text, '/');
    const size_t base_start = base ? (size_t)(base - text) + 1 : 0;
    size_t dot = length;
    for (size_t i = length; i > base_start && i + 4 > length; i--) {
        if (text[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    }
    if (dot == length) {
        strcat(text, ".");
        strcat(text, letter);
        return text;
    }
    const size_t letter_length = strlen(letter);
    memmove(text + dot + 1 + letter_length, text + dot + 1, length - dot);  // NUL included
    memcpy(text + dot + 1, letter, letter_length);
    return text;
}

// The user's backup folder; null when none is set.
static const char *backup_folder() { return pooled_preference(&tag_engine_preferences::backup_folder); }

// Copies the file to a temporary beside target and renames it over target; 1 when done.
static int copy_as(const char *full, const char *target)
{
    int source = open(full, O_RDONLY | O_CLOEXEC);
    if (source < 0) return 0;
    tag_replacement r;
    int ok = replacement_open(&r, target, false);
    char buffer[1 << 16];
    for (ssize_t n; ok && (n = read(source, buffer, sizeof buffer)) != 0;)
        ok = n > 0 && write_all(r.fd, buffer, n) == n;
    close(source);
    if (!ok) {
        if (r.fd >= 0) replacement_abort(&r);
        return 0;
    }
    return replacement_commit(&r);
}

// Gives the file the backup name: a link where one can be made, else a copy (another file
// system). Either way the old backup is replaced only by a rename once the new one is
// whole, and the file itself stays where it is, so that its name always holds the whole
// old file until the new one is renamed over it. 1 when the backup was made.
static int keep_as(const char *full, const char *target)
{
    char *to = expand_path(nullptr, target);
    if (!to) return 0;
    return temp_file_link(full, to) || copy_as(full, to) ? 1 : 0;
}

int make_backup_copy(const char *path, char **backup)
{
    if (backup) *backup = scratch_strdup("");
    if (!path || !*path || file_exists(path, 1) != 1) return 1;

    char *folder = nullptr, *name = nullptr, *full = nullptr;
    join_path(nullptr, path, &folder, &name, &full);
    // Only a file's contents are kept: a folder (or a device) under the name is no old
    // version of it, and the write that follows fails on its own.
    struct stat st;
    if (!full || stat(full, &st) != 0 || !S_ISREG(st.st_mode)) return 1;
    char *beside = backup_file_name(folder, name, "2", 0);

    const char *user_folder = backup_folder();
    char *target = user_folder ? backup_file_name(user_folder, name, nullptr, 1) : beside;
    // A backup folder that is the file's own folder would name the file itself: deleting
    // "the old backup" would then destroy the file. Keep the backup beside it instead.
    if (user_folder && strcmp(expand_path(nullptr, target), full) == 0) {
        user_folder = nullptr;
        target = beside;
    }

    errno = 0;
    int moved = keep_as(full, target);
    if (!moved && user_folder) {
        // the system's reason: a folder that is not there reads otherwise than a full disk
        report(0, 8, GetResourceString(msg_backup_folder_failed), path, target, system_reason(errno));
        target = beside;
        errno = 0;
        moved = keep_as(full, target);
    }
    if (!moved) report(0, 8, GetResourceString(msg_backup_failed), path, target, system_reason(errno));
    if (backup) *backup = target;
    return moved ? 1 : 0;
}
