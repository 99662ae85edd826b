// Before a model or tool file is written anew: the overwrite question, and the backup
// copy of the old file (into the user's backup folder when one is set, else beside it
// with "2" put into the extension: model.mdl becomes model.2mdl).
#pragma once

// 1 when no file of that name exists or the user agrees to replace it, else 0.
int confirm_overwrite(const char *path);

// Links (or, across file systems, copies) an existing regular file to its backup name; the
// file itself stays, for the caller to replace by a rename. The old backup is replaced
// only by a rename once the new one is whole, so a failure keeps it. Returns 1 on success
// or when there was no regular file (a folder is not backed up), 0 (reported) when no
// backup could be made. *backup (when given) receives the
// backup's path, or an empty text when there was no file.
int make_backup_copy(const char *path, char **backup);

// A new scratch text: folder (null = ""), a "/" when add_slash is set and the folder is
// not empty and does not end in one, then name; then, unless letter is null or empty,
// the letter goes right after the "." of an extension found among the last four
// characters of the name (model.2mdl), or "." and the letter are appended (README.2).
char *backup_file_name(const char *folder, const char *name, const char *letter, int add_slash);
