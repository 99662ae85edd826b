// The file extension table and the helpers that read and replace a path's extension.
#include "engine/runtime/file_kinds.h"

#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"

// Maps file kinds to extensions and edits the extension on a path. The table index is the kind
// number, so the order of the strings matters to code that uses kinds by number. Both path routes
// find the extension through extension_dot, but with different limits: file_extension accepts 6
// characters after the dot, change_extension 5. Results that are new strings come from scratch
// memory, and extension comparison ignores case.
const char *const file_extension_table[n_file_kinds] = {
    "ydf",  "ymf",   "mdl",  "cin",  "dat",   "tab",  "wk1",   "xls",  "frm",  "ygd",  // 0-9
    "prm",  "ycd",   "txt",  "pdf",  "gtx",   "yoc",  "ypd",   "ysc",  "lst",  "ycf",  // 10-19
    "yts",  "ygf",   "",     "cmd",  "drv",   "160",  "gin",   "sts",  "3ymfx", "4ymfx", // 20-29
    "400",  "ydi",   "ydo",  "rep",  "ypm",   "ypa",  "csv",   "xlsx", "xlsm", "ydfx", // 30-39
    "ymfx", "ypmx",  "ypax", "xml",  "xmile", "stmx", "itmx",  "xlsb", "out",  "mdls", // 40-49
    "log",                                                                               // 50
};
static_assert(sizeof(file_extension_table) / sizeof(file_extension_table[0]) == n_file_kinds);

// Position of the dot that starts an extension of at most max_after characters, or -1.
static int extension_dot(const char *path, int max_after)
{
    // Scans back from the end, so the last dot wins. "/data.v2/run" gives -1, because the scan
    // meets the slash before the folder's dot.
    int n = (int)strlen(path);
    // a dot before the last "/" belongs to a folder's name, not to the file's extension
    for (int i = n - 1; i >= 0 && n - 1 - i <= max_after && path[i] != '/'; --i)
        if (path[i] == '.') return i;
    return -1;
}

char *file_extension(const char *path)
{
    if (!path) return nullptr;
    int dot = extension_dot(path, 6);
    if (dot < 0) return nullptr;
    return scratch_strdup(path + dot + 1);
}

int extension_kind(const char *extension, int kind)
{
    // The empty string is turned away here, so file_kind_none is not matched, although its table
    // entry is "".
    if (!extension || !*extension) return -1;
    if (kind >= 0) {
        if (kind < n_file_kinds && compare_nocase(extension, file_extension_table[kind]) == 0) return kind;
        return -1;
    }
    for (int k = 0; k < n_file_kinds; ++k)
        if (compare_nocase(extension, file_extension_table[k]) == 0) return k;
    return -1;
}

int file_kind_of(const char *path, int default_kind)
{
    int kind = extension_kind(file_extension(path), -1);
    return kind < 0 ? default_kind : kind;
}

char *change_extension(const char *path, int kind, int force)
{
    if (!path) return nullptr;
    if (kind < 0 || kind >= n_file_kinds) kind = file_kind_none;
    const char *ext = file_extension_table[kind];
    size_t n = strlen(path);
    // Room for the longest result: the whole path, a dot, the new extension and the terminator.
    char *copy = (char *)scratch_alloc(n + strlen(ext) + 2);
    memcpy(copy, path, n + 1);

    int dot = extension_dot(copy, 5);
    size_t end;
    if (dot >= 0) {
        if (!force) return copy;
        end = (size_t)dot;
    } else {
        // With no extension to replace, trailing blanks go before the dot is added, so "run1  "
        // with kind 0 becomes "run1.ydf". The first character always stays.
        end = n;
        while (end > 1 && (char_class_table[(uint8_t)copy[end - 1]] & char_white)) --end;
    }
    if (kind == file_kind_none) {
        copy[end] = 0;
    } else {
        copy[end] = '.';
        strcpy(copy + end + 1, ext);
    }
    return copy;
}

int is_run_data_path(const char *path)
{
    int kind = file_kind_of(path, -1);
    return kind == file_kind_run_data || kind == file_kind_run_data_x;
}
