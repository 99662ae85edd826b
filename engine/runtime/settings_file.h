// The per-user settings file: key=value lines read into one in-memory table, looked up and
// changed there, and written back whole, keeping comments and keyless lines in order.
#pragma once

#include <cstddef>
#include <string>

// Writes the settings file's path into buffer (at least 1025 bytes): the explicit path
// taken from the command line or given to read_ini_file, else $PELGORHOME (else $HOME,
// else /tmp) followed by "/.pelnil.ini". When that file is missing it is first copied
// from "pelgor.ini" in the program's data folder (no copy is made when there is none).
// Returns buffer.
char *engine_ini_path(char *buffer, int ignored);

// Reads the settings file into the table. path: a file to use from now on, or null.
// command_line: null, or the address of the start-up command text; a word ending in
// ".ini" is taken out of it as the settings file and the pointer is moved past it.
// quiet: 0 reports a missing file (message 1813), -1 also the "already read" report.
// Returns 1 when read, -1 otherwise (no table is left behind on failure).
int read_ini_file(const char *path, const char **command_line, int quiet);

// Copies the value of key (any case), or dflt when it is missing or empty, into the shared
// line buffer (text_path.line_buffer). 1 when that text is not empty; 0 otherwise or without table.
int get_profile_string(const char *key, const char *dflt);

// Sets the first entry with key (any case) or appends one; a null value removes the entry.
// 1 when value is a non-empty text, else 0 (also without a table, which is reported).
int write_profile_string(const char *key, const char *value);

// mode 0 frees the table; 1 writes the file and frees it; 2 the same, a failure being
// reported with kind 5 instead of 8; 3 writes and keeps the table. 1 on success, 0 when
// the file could not be written (the table is freed all the same, except for mode 3).
int write_ini_file(int mode);

// Values several programs add to, such as a list of recent files, merge through a hook: it
// runs while the file is written, under the lock that takes the writers in turn, on the
// values as the file holds them then, before this program's plain changes are applied.
// It reads with ini_disk_value (null when the key is missing) and changes with
// ini_set_disk_value, and returns true when it changed something that must be written.
// One hook at a time; null removes it.
struct tag_ini_disk;
using ini_merge_hook = bool (*)(tag_ini_disk *disk);
void set_ini_merge_hook(ini_merge_hook hook);
const char *ini_disk_value(tag_ini_disk *disk, const char *key);
void ini_set_disk_value(tag_ini_disk *disk, const char *key, const char *value);

// 1 while a table is loaded.
int ini_table_loaded();

// The value of key (any case) as the settings file on disk holds it now; empty when the
// key is missing or the file cannot be read. It takes neither the table, the line input
// nor the line buffer, so the main thread may read a value while a worker reads a model.
std::string ini_file_value(const char *key);

// Forgets the explicit settings path (engine end; the explicit path otherwise lives for
// the whole run of the program).
void free_ini_path();
