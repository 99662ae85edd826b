// A file written whole through a temporary beside it, so that a failed or interrupted
// write never leaves the real file half written: the caller writes the stream, closes it,
// then renames the temporary over the real name (or unlinks it on failure).
#pragma once

#include <cstdio>

// Opens a new empty file named path + ".tmp-XXXXXX" (in the same folder, so the rename is
// atomic) for writing, with the permissions a file made by fopen would get. On success
// *temp_path is the temporary's name in scratch memory. On failure returns null with errno
// from the call that failed, leaves no file behind and reports nothing.
FILE *temp_file_open(const char *path, char **temp_path);
