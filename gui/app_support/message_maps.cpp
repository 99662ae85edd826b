// The message maps and their fill from the language file.
#include "gui/app_support/message_maps.h"

#include <map>
#include <thread>

#include "engine/runtime/language_file.h"

namespace {

// Both forms are kept so that a UTF-8 lookup can return a pointer into the map rather than into a
// temporary.
struct entry {
    wxString text;
    std::string utf8;
};
using text_map = std::map<long, entry>;

text_map &message_map()
{
    static text_map map;
    return map;
}
text_map &error_category_map()
{
    static text_map map;
    return map;
}
std::thread::id main_thread = std::this_thread::get_id();
wxString empty_text;
const char empty_utf8[] = "";

// The UTF-8 form is made from the converted text, not from the raw bytes, so the two agree even
// when the conversion fails and both are empty. A key stored twice keeps the later string.
void store(text_map &map, long key, int32_t string_number)
{
    const char *bytes = GetResourceString(string_number);
    entry &e = map[key];
    e.text = wxString::FromUTF8(bytes ? bytes : "");  // invalid UTF-8 gives an empty text
    e.utf8 = std::string(e.text.utf8_str());
}

text_map &select(int which) { return which == 1 ? error_category_map() : message_map(); }

// key ranges and their string numbers: one string for every key, or one each
struct category_row {
    long first_key, last_key;
    int32_t first_string;
    bool each_own;
};
// With each_own the string number advances with the key: 1020 lies in the row starting at 1016 and
// gets 2722 + 4 = 2726. Without it, 1003 and 1004 both get 2714.
const category_row category_rows[] = {
    {1000, 1000, 4898, true},  {1001, 1002, 2712, true}, {1003, 1004, 2714, false}, {1005, 1011, 2715, true},
    {1012, 1015, 2717, false}, {1016, 1032, 2722, true}, {1033, 1035, 2738, false}, {1036, 1037, 2739, true},
    {1038, 1038, 2738, true},  {1039, 1041, 2741, true}, {1042, 1043, 2738, false}, {1044, 1047, 2744, true},
    {1048, 1048, 2747, true},  {1049, 1057, 2748, true}, {1058, 1058, 2756, true},  {1059, 1059, 2757, true},
};

}  // namespace

wxString &GetMessageText(long key, int which)
{
    text_map &map = select(which);
    auto found = map.find(key);
    if (found != map.end()) return found->second.text;
    if (std::this_thread::get_id() != main_thread) return empty_text = wxString();
    // Inserting moves no other node of a std::map, so references handed out earlier stay good.
    return map[key].text;
}

const char *GetMessageTextUtf8(long key)
{
    text_map &map = message_map();
    auto found = map.find(key);
    if (found != map.end()) return found->second.utf8.c_str();
    // The entry is made for later lookups; this caller gets the static empty bytes, which outlive
    // a rebuild.
    if (std::this_thread::get_id() == main_thread) map[key];
    return empty_utf8;
}

wxString GetMessageTextCapitalized(long key, int which)
{
    return GetMessageText(key, which).Capitalize();
}

std::string GetMessageTextStdString(long key)
{
    return std::string(GetMessageText(key, 0).mb_str(wxConvLibc));
}

std::wstring GetMessageTextStdWstring(long key)
{
    return GetMessageText(key, 0).ToStdWstring();
}

void FillErrorCategoryMap()
{
    error_category_map().clear();
    for (const category_row &r : category_rows)
        for (long key = r.first_key; key <= r.last_key; key++)
            store(error_category_map(), key, r.each_own ? r.first_string + static_cast<int32_t>(key - r.first_key)
                                                        : r.first_string);
}

void FillMessageMap()
{
    // The map is not emptied here, unlike in FillErrorCategoryMap: a call on its own overwrites
    // the listed keys and leaves the others.
    size_t count = 0;
    const tag_message_key_row *rows = message_key_table(&count);
    for (size_t i = 0; i < count; i++) store(message_map(), rows[i].key, rows[i].string_number);
}

void RebuildMessageMaps()
{
    main_thread = std::this_thread::get_id();
    message_map().clear();
    FillErrorCategoryMap();
    FillMessageMap();
}

size_t message_map_size(int which)
{
    // Blank entries left by failed main-thread lookups are counted too.
    return select(which).size();
}
