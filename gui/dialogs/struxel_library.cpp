/*
 * Turns library names and variable comments into file paths, and stores a name-to-file map as
 * numbered key pairs in the settings file. Both bookmark functions first load the settings table
 * with read_ini_file, then work on it key by key, and end with write_ini_file: argument 0 after
 * reading, 1 after changes.
 */
#include "gui/dialogs/struxel_library.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/names.h"
#include "engine/runtime/settings_file.h"

namespace {

std::string bookmark_key(const char *kind, int index)
{
    char key[64];
    snprintf(key, sizeof key, "StruxelBookMark_%s%d", kind, index);
    return key;
}

// The value of key in the loaded settings table, empty when missing.
std::string profile_text(const std::string &key)
{
    // The value arrives in the shared text_path.line_buffer, so it is copied out before the next
    // lookup.
    return get_profile_string(key.c_str(), "") ? std::string(text_path.line_buffer) : std::string();
}

}  // namespace

std::string struxel_folder_file(const std::string &folder, const std::string &file)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    std::string tail = file;
    std::replace(tail.begin(), tail.end(), '\\', '/');
    return path + tail;
}

bool struxel_comment_file(const std::string &comment, std::string *file)
{
    std::vector<char> text(comment.begin(), comment.end());
    text.push_back('\0');
    std::string collapsed = collapse_spaces(text.data());
    if (collapsed.empty() || collapsed[0] != '#') return false;
    size_t second = collapsed.find('#', 1);
    // "#a.mdl# tank" has its second "#" at 6, so the 5 characters from 1 give "a.mdl".
    if (second == std::string::npos) return false;
    *file = collapsed.substr(1, second - 1);
    return true;
}

struxel_bookmarks read_struxel_bookmarks()
{
    struxel_bookmarks bookmarks;
    if (read_ini_file(nullptr, nullptr, -1) != 1) return bookmarks;
    for (int i = 0;; i++) {
        std::string name = profile_text(bookmark_key("Name", i));
        std::string file = profile_text(bookmark_key("File", i));
        if (name.empty() || file.empty()) break;
        // When two pairs carry the same name, the later one wins.
        bookmarks[name] = file;
    }
    write_ini_file(0);
    return bookmarks;
}

bool write_struxel_bookmarks(const struxel_bookmarks &bookmarks)
{
    if (read_ini_file(nullptr, nullptr, 0) != 1) return false;
    int index = 0;
    for (const auto &[name, file] : bookmarks) {
        write_profile_string(bookmark_key("Name", index).c_str(), name.c_str());
        write_profile_string(bookmark_key("File", index).c_str(), file.c_str());
        index++;
    }
    // With 3 bookmarks, pairs 0 to 2 are written and pair 3 is removed; reading stops there even
    // if a pair 4 remains.
    write_profile_string(bookmark_key("Name", index).c_str(), nullptr);
    write_profile_string(bookmark_key("File", index).c_str(), nullptr);
    return write_ini_file(1) == 1;
}
