// The maps from message key to text that every window asks for its texts: the main map,
// filled through the message key table, and the map of error-category names. Both are
// filled from the loaded language file on the main thread at start-up and after a change
// of language; a lookup from another thread never changes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

struct tag_message_key_row {
    int32_t string_number;
    long key;
};
// The rows of the message key table, in table order.
const tag_message_key_row *message_key_table(size_t *count);

// The text of key in the main map (which 1: the error-category map). A missing key gets
// an empty entry, on the main thread only; the reference stays valid until the next rebuild.
wxString &GetMessageText(long key, int which = 0);
// The text of key in the main map as UTF-8 bytes, valid until the next rebuild.
const char *GetMessageTextUtf8(long key);
wxString GetMessageTextCapitalized(long key, int which);
std::string GetMessageTextStdString(long key);
std::wstring GetMessageTextStdWstring(long key);

// Empties both maps and fills them again from the loaded language file, on the main
// thread with no engine job running; the calling thread becomes the maps' main thread.
void RebuildMessageMaps();
void FillErrorCategoryMap();
void FillMessageMap();
// Entries in the main map (which 0) or the error-category map (which 1).
size_t message_map_size(int which);
