// File dialogs, file search, opening documents, the program's path, code-page
// conversions, the clock and sleeping, in their Win32 forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/winemu/handles.h"

namespace winemu {

// The engine's file-dialog record; every integer is 64-bit.
struct PelgorOpenFileName {
    int64_t structure_size;
    PelgorHandle owner;
    void *instance;
    const char *filter;  // pairs of texts (description, pattern), ended by an empty text
    char *custom_filter;
    int64_t custom_filter_size;
    int64_t filter_index;  // 1-based
    char *file;            // in: initial name; out: the chosen path(s)
    int64_t file_size;
    char *file_title;
    int64_t file_title_size;
    const char *initial_directory;
    const char *title;
    int64_t flags;  // 0x200: several files
    int64_t reserved[8];
};
constexpr int64_t ofn_allow_multiple = 0x200;

struct PelgorFindData {
    int64_t fields[11];
    char file_name[260];
    char short_name[14];
};

// The toolkit wildcard of a filter: the pair of filter_index first, then the others.
std::string PelgorFilterWildcard(const char *filter, int64_t filter_index);
// The pair (from 1, in the filter's own order) that the dialog's filter position shown
// (from 0, in the wildcard's order) stands for; 0 for none.
int64_t PelgorFilterNumber(const char *filter, int64_t filter_index, int shown);
int PelgorGetSaveFileName(PelgorOpenFileName *record);
int PelgorGetOpenFileName(PelgorOpenFileName *record);
// Several chosen paths as stored: the initial directory taken off their front, joined with ",".
std::string PelgorJoinChosenPaths(const char *initial_directory, const std::vector<std::string> &paths);

// The pattern's last "/" or "\" is overwritten in place; the text after it is the name
// pattern (its last "*" stands for one or more characters; what comes before it is not
// compared). -1 when the folder cannot be opened or nothing matches.
PelgorHandle PelgorFindFirstFile(char *path_pattern, PelgorFindData *data);
int PelgorFindNextFile(PelgorHandle search, PelgorFindData *data);
int PelgorFindClose(PelgorHandle search);
// Whether a name matches a name pattern by the rule above.
bool PelgorNameMatches(const char *pattern, const char *name);

// Runs verb with the file as one argument and the blank-separated parameters as further
// arguments, without a shell and without waiting; the verb "open" is the desktop's
// document opener. 0 when the command was started, -1 when not.
int64_t PelgorShellExecute(PelgorHandle window, const char *verb, const char *file, const char *parameters,
                           const char *directory, int32_t show);
int64_t PelgorWinHelp(PelgorHandle window, const char *file, uint32_t command, uint64_t data);
int64_t PelgorGetModuleFileName(void *module, char *buffer, int32_t size);

int32_t PelgorMultiByteToWideChar(uint32_t code_page, uint32_t flags, const char *source, int32_t source_length,
                                  wchar_t *target, int32_t target_length);
int32_t PelgorWideCharToMultiByte(uint32_t code_page, uint32_t flags, const wchar_t *source, int32_t source_length,
                                  char *target, int32_t target_length, const char *default_char, int32_t *used);
void PelgorSleep(uint32_t milliseconds);
int PelgorMessageBeep(uint32_t type);
void PelgorOutputDebugString(const char *text);
int32_t PelgorGetCurrentDirectory(int32_t size, char *buffer);

}  // namespace winemu
