// File dialogs, file search, the document opener, the program's path, code pages, the
// clock and the calls with nothing to do here.
#include "gui/winemu/files.h"

#include <dirent.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "gui/winemu/input.h"
#include "gui/winemu/file_dialog_name_field.h"
#include "gui/winemu/kept_focus.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// Classic file, text and program calls are answered here with the toolkit and the system's own
// functions. Both file dialogs go through run_file_dialog, where PelgorFilterWildcard moves the
// chosen filter to the front and, after a save, PelgorFilterNumber turns the shown position back
// into the caller's number. A search lives in a handle: PelgorFindFirstFile opens the directory
// and fetches the first match through PelgorFindNextFile, and PelgorFindClose must end it to
// release directory and handle. The text conversions share encoding_of and measure before they
// write.
struct find_record {
    PelgorObjectHeader header;
    DIR *directory;
    const char *pattern;  // inside the caller's text, which outlives the search
};

constexpr int toolkit_ok = wxID_OK;

wxFontEncoding encoding_of(uint32_t code_page)
{
    switch (code_page) {
    case 874: return wxFONTENCODING_CP874;
    case 866: return wxFONTENCODING_CP866;
    case 932: return wxFONTENCODING_CP932;
    case 936: return wxFONTENCODING_CP936;
    case 949: return wxFONTENCODING_CP949;
    case 950: return wxFONTENCODING_CP950;
    case 20866: return wxFONTENCODING_KOI8;
    case 28592: return wxFONTENCODING_CP1250;
    case 50225: return wxFONTENCODING_CP949;
    case 65001: return wxFONTENCODING_UTF8;
    default:
        // Relies on the toolkit numbering these eight encodings in a row: 1252 becomes the entry
        // two after CP1250. A code page not known here is read as ISO 8859-1.
        if (code_page >= 1250 && code_page <= 1257)
            return static_cast<wxFontEncoding>(wxFONTENCODING_CP1250 + static_cast<int>(code_page - 1250));
        return wxFONTENCODING_ISO8859_1;
    }
}

// Stores text into the record's buffer when it fits with its zero; false otherwise.
bool store_path(PelgorOpenFileName *r, const std::string &text)
{
    // A buffer of 10 takes at most 9 bytes of text. Nothing is cut to fit: on false the buffer
    // still holds what the caller put there.
    if (!r->file || r->file_size <= 0 || static_cast<int64_t>(text.size()) >= r->file_size) return false;
    memcpy(r->file, text.c_str(), text.size() + 1);
    return true;
}

// Answers 1 only when a path has been stored in the record, so 0 means cancelled or too long for
// the buffer. The record's file text is read as the proposed name before it is overwritten with
// the result.
int run_file_dialog(PelgorOpenFileName *r, long style)
{
    if (!r) return 0;
    PelgorWindowRecord *owner = PelgorWindowOf(r->owner);
    const PelgorKeptFocus focus = PelgorKeepFocus();
    wxFileDialog dialog(owner ? owner->toolkit_window : nullptr, text_from_utf8(r->title),
                        text_from_utf8(r->initial_directory), text_from_utf8(r->file),
                        text_from_utf8(PelgorFilterWildcard(r->filter, r->filter_index).c_str()), style,
                        wxDefaultPosition, wxDefaultSize, wxString::FromUTF8("filedlg"));
    bool save = style & wxFD_SAVE;
    // the chosen filter stands first in the wildcard, and so is the one shown
    PelgorUseNameField(&dialog);
    PelgorHandle owner_before = PelgorNativeModalOwner;
    // Cleared while the dialog runs and put back afterwards, so that a value set by an outer modal
    // run survives this one.
    PelgorNativeModalOwner = nullptr;
    int answer = dialog.ShowModal();
    PelgorNativeModalOwner = owner_before;
    PelgorGiveFocusBack(focus);
    if (answer != toolkit_ok) return 0;
    // Set when Return in the name field ended the dialog. It goes before the dialog's own path,
    // which may not have caught up with the typed name yet.
    std::string typed = PelgorTypedPath(&dialog);
    if (save) {
        // Written even if the path then turns out too long to store.
        r->filter_index = PelgorFilterNumber(r->filter, r->filter_index, dialog.GetFilterIndex());
        return store_path(r, typed.empty() ? text_to_utf8(dialog.GetPath()) : typed) ? 1 : 0;
    }
    if (!typed.empty()) return store_path(r, typed) ? 1 : 0;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    if (chosen.size() <= 1) return store_path(r, text_to_utf8(dialog.GetPath())) ? 1 : 0;
    std::vector<std::string> paths;
    for (const wxString &p : chosen) paths.push_back(text_to_utf8(p));
    return store_path(r, PelgorJoinChosenPaths(r->initial_directory, paths)) ? 1 : 0;
}

}  // namespace

namespace {

// Splits a list of description and pattern texts, each closed by a zero, with one more zero at the
// end: "Text", "*.txt" gives one pair. A null filter gives none.
std::vector<std::pair<std::string, std::string>> filter_pairs(const char *filter)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char *p = filter; p && *p;) {
        std::string description = p;
        p += description.size() + 1;
        std::string pattern = p;
        p += pattern.size() + 1;
        pairs.emplace_back(description, pattern);
        // After an empty pattern p already stands behind the closing zero, and reading on would
        // leave the list.
        if (pattern.empty()) break;
    }
    return pairs;
}

}  // namespace

// Undoes the reordering of PelgorFilterWildcard. With filter 3 of 4 chosen, the dialog lists 3, 1,
// 2, 4: position 0 gives 3, position 2 gives 2, position 3 gives 4. Positions count from 0, filter
// numbers from 1, and 0 is the answer when nothing is shown.
int64_t PelgorFilterNumber(const char *filter, int64_t filter_index, int shown)
{
    auto pairs = static_cast<int64_t>(filter_pairs(filter).size());
    if (shown < 0) return 0;
    // Nothing was moved to the front in this case, so the list is in its original order.
    if (filter_index < 1 || filter_index > pairs) return shown + 1;
    if (shown == 0) return filter_index;
    return shown < filter_index ? shown : shown + 1;
}

// Any change to the order made here must be matched in PelgorFilterNumber. A filter_index outside
// the list moves nothing.
std::string PelgorFilterWildcard(const char *filter, int64_t filter_index)
{
    std::vector<std::pair<std::string, std::string>> pairs = filter_pairs(filter);
    std::string out;
    auto add = [&](const std::pair<std::string, std::string> &pair) { out += pair.first + "|" + pair.second + "|"; };
    if (filter_index >= 1 && static_cast<size_t>(filter_index) <= pairs.size()) add(pairs[static_cast<size_t>(filter_index - 1)]);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (static_cast<int64_t>(i + 1) != filter_index) add(pairs[i]);
    }
    // Drops the bar after the last pair, since bars only separate.
    if (!out.empty()) out.pop_back();
    return out;
}

// With the folder "/a/", the paths "/a/x" and "/a/y" become "x,y". The folder is compared as plain
// text, and a path that doesn't begin with it stays whole.
std::string PelgorJoinChosenPaths(const char *initial_directory, const std::vector<std::string> &paths)
{
    std::string joined, folder = initial_directory ? initial_directory : "";
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string p = paths[i];
        if (!folder.empty() && p.compare(0, folder.size(), folder) == 0) p.erase(0, folder.size());
        if (i) joined += ",";
        joined += p;
    }
    return joined;
}

int PelgorGetSaveFileName(PelgorOpenFileName *record) { return run_file_dialog(record, wxFD_SAVE); }

int PelgorGetOpenFileName(PelgorOpenFileName *record)
{
    long style = wxFD_OPEN;
    // A null record is let through here; run_file_dialog answers it with 0.
    if (record && (record->flags & ofn_allow_multiple)) style |= wxFD_MULTIPLE;
    return run_file_dialog(record, style);
}

// Compares only what follows the last star, without regard to case: "*.txt" takes "A.TXT" but not
// ".txt". A pattern without a star matches nothing.
bool PelgorNameMatches(const char *pattern, const char *name)
{
    if (!pattern || !name) return false;
    const char *star = strrchr(pattern, '*');
    if (!star) return false;
    size_t tail = strlen(star + 1), n = strlen(name);
    if (n < tail + 1) return false;  // the "*" stands for at least one character
    for (size_t i = 0; i < tail; ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (tolower(static_cast<unsigned char>(star[1 + i])) != tolower(static_cast<unsigned char>(name[n - tail + i])))
            return false;
    }
    return true;
}

PelgorHandle PelgorFindFirstFile(char *path_pattern, PelgorFindData *data)
{
    auto *none = reinterpret_cast<PelgorHandle>(-1);
    if (!path_pattern || !*path_pattern) return none;
    PelgorHandle handle = PelgorAllocHandle(sizeof(find_record), kind_file_search);
    if (!handle) return none;
    char *cut = path_pattern + strlen(path_pattern);
    while (cut > path_pattern && *cut != '/' && *cut != '\\') --cut;
    *cut = 0;
    auto *r = PelgorRecordAs<find_record>(handle, kind_file_search);
    r->pattern = cut + 1;
    r->directory = opendir(path_pattern);
    if (!r->directory || !PelgorFindNextFile(handle, data)) {
        // The record holds a bare DIR pointer, so the directory is closed before the handle goes.
        if (r->directory) closedir(r->directory);
        PelgorFreeHandle(handle);
        return none;
    }
    return handle;
}

// Names come in the order of the directory, unsorted. 0 means that no further name matches or that
// the handle is no search; data may be null to skip a match.
int PelgorFindNextFile(PelgorHandle search, PelgorFindData *data)
{
    if (!search || search == reinterpret_cast<PelgorHandle>(-1)) return 0;
    auto *r = PelgorRecordAs<find_record>(search, kind_file_search);
    if (!r || !r->directory) return 0;
    while (dirent *entry = readdir(r->directory)) {
        if (!PelgorNameMatches(r->pattern, entry->d_name)) continue;
        if (data) {
            // A longer name is cut to leave room for the zero.
            size_t n = strnlen(entry->d_name, sizeof data->file_name - 1);
            memcpy(data->file_name, entry->d_name, n);
            data->file_name[n] = 0;
        }
        return 1;
    }
    return 0;
}

int PelgorFindClose(PelgorHandle search)
{
    if (!search || search == reinterpret_cast<PelgorHandle>(-1)) return 0;
    auto *r = PelgorRecordAs<find_record>(search, kind_file_search);
    if (!r) return 0;
    if (r->directory) closedir(r->directory);
    PelgorFreeHandle(search);
    return 1;
}

// The verb "open" becomes the desktop opener, and another verb is itself the program to run. The
// file stays one argument even with spaces in it, while parameters are split at spaces and tabs.
// Answers 0 once started, else -1.
int64_t PelgorShellExecute(PelgorHandle, const char *verb, const char *file, const char *parameters, const char *,
                           int32_t)
{
    if (!verb || !*verb) verb = "open";
    std::vector<wxString> words;
    words.push_back(strcmp(verb, "open") == 0 ? wxString(wxString::FromUTF8("xdg-open")) : text_from_utf8(verb));
    if (file && *file) words.push_back(text_from_utf8(file));
    wxStringTokenizer extra(text_from_utf8(parameters), wxString::FromUTF8(" \t"), wxTOKEN_STRTOK);
    while (extra.HasMoreTokens()) words.push_back(extra.GetNextToken());
    std::vector<const wchar_t *> argv;
    // These pointers lead into the strings of words, so the loop must not copy them, and words
    // must stay unchanged until wxExecute returns.
    for (const wxString &w : words) argv.push_back(w.wc_str());
    argv.push_back(nullptr);
    // Started and left running: the desktop opener may stay with its document.
    long pid = wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_NOHIDE);
    return pid > 0 ? 0 : -1;
}

int64_t PelgorWinHelp(PelgorHandle window, const char *file, uint32_t command, uint64_t)
{
    // Command 2 opens nothing and counts as done; the others pass on the answer of
    // PelgorShellExecute.
    if (command == 2) return 1;
    return PelgorShellExecute(window, "open", file, nullptr, nullptr, 0);
}

int64_t PelgorGetModuleFileName(void *, char *buffer, int32_t size)
{
    if (!buffer || size <= 0) return 0;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // Equality is refused too, because readlink adds no zero and one must still fit: 20 bytes hold
    // a path of 19. A path too long gives an empty text, not a cut one.
    if (n < 0 || n >= size) {
        buffer[0] = 0;
        return 0;
    }
    memcpy(buffer, path, static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// Answers the number of wide characters. A negative source_length means text up to and including
// its zero, so "abc" gives 4, while a length of 3 gives 3 and no closing zero. A target that is
// null or of length 0 only asks for the size.
int32_t PelgorMultiByteToWideChar(uint32_t code_page, uint32_t, const char *source, int32_t source_length,
                                  wchar_t *target, int32_t target_length)
{
    if (!source || source_length == 0) return 0;
    if (source_length == 1 && source[0] == 0) {
        if (target && target_length > 0) target[0] = 0;
        return 1;
    }
    wxCSConv converter(encoding_of(code_page));
    size_t length = source_length < 0 ? strlen(source) + 1 : static_cast<size_t>(source_length);
    size_t n = converter.ToWChar(nullptr, 0, source, length);
    bool fits = target && target_length > 0 && n != wxCONV_FAILED && n <= static_cast<size_t>(target_length);
    if (n == wxCONV_FAILED) {
        if (!target || target_length < 1) return 0;
        // Text that cannot be decoded becomes a single question mark, with a zero if there is
        // room, and the answer counts what was written.
        target[0] = L'?';
        if (target_length > 1) {
            target[1] = 0;
            return 2;
        }
        return 1;
    }
    if (!target || target_length == 0) return static_cast<int32_t>(n);
    if (!fits) return 0;  // the caller's buffer is too small: nothing written past it
    converter.ToWChar(target, n, source, length);
    return static_cast<int32_t>(n);
}

// Works like PelgorMultiByteToWideChar in the other direction, but a failed conversion or a target
// too small answers -1 and writes nothing. Sizes are in bytes: one accented letter with its zero
// takes 3 in UTF-8.
int32_t PelgorWideCharToMultiByte(uint32_t code_page, uint32_t, const wchar_t *source, int32_t source_length,
                                  char *target, int32_t target_length, const char *, int32_t *)
{
    if (!source || source_length == 0) return 0;
    if (source_length == 1 && source[0] == 0) {
        if (target && target_length > 0) target[0] = 0;
        return 1;
    }
    wxCSConv converter(encoding_of(code_page));
    size_t length = source_length < 0 ? wcslen(source) + 1 : static_cast<size_t>(source_length);
    size_t n = converter.FromWChar(nullptr, 0, source, length);
    if (n == wxCONV_FAILED) return -1;
    if (!target || target_length == 0) return static_cast<int32_t>(n);
    if (n > static_cast<size_t>(target_length)) return -1;
    converter.FromWChar(target, n, source, length);
    return static_cast<int32_t>(n);
}

// Blocks the calling thread, which handles no events meanwhile.
void PelgorSleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
int PelgorMessageBeep(uint32_t) { return 0; }
void PelgorOutputDebugString(const char *) {}
// The 0 reports no text, and the buffer is left untouched.
int32_t PelgorGetCurrentDirectory(int32_t, char *) { return 0; }

}  // namespace winemu
