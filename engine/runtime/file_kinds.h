// File kinds: the fixed table of file extensions, an index into which names the kind of a
// file, and the helpers that read a path's extension or put another kind's extension on it.
#pragma once

#include <cstdint>

constexpr int n_file_kinds = 51;

// Kinds other areas name directly.
constexpr int file_kind_run_data = 0;
constexpr int file_kind_binary_model = 1;
constexpr int file_kind_model_text = 2;
constexpr int file_kind_none = 22;  // the empty extension: putting it on a path removes the extension
constexpr int file_kind_command_script = 23;
constexpr int file_kind_run_data_x = 39;

// Extensions without the dot, indexed by file kind.
extern const char *const file_extension_table[n_file_kinds];

// Scratch copy of the text after the last "." when at most 6 characters follow that dot;
// null for a null path or when there is no such dot.
char *file_extension(const char *path);

// kind -1: the first kind whose extension equals extension (case-insensitive), or -1.
// kind >= 0: kind when its extension equals extension, else -1. Null or "" gives -1.
int extension_kind(const char *extension, int kind);

// Kind of the path's extension, or default_kind when there is none or it is unknown.
int file_kind_of(const char *path, int default_kind);

// Scratch copy of path carrying the extension of kind; null for a null path. An existing
// extension (a dot with at most 5 characters after it) is kept unless force is set.
char *change_extension(const char *path, int kind, int force);

// 1 when the path carries a run data extension.
int is_run_data_path(const char *path);
