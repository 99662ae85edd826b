// The one road of text into and out of the toolkit: UTF-8 with an explicit length.
#pragma once

#include <wx/string.h>

#include <cstring>
#include <string>

namespace winemu {

// Null gives the empty text; length -1 means up to the terminating zero.
inline wxString text_from_utf8(const char *text, long length = -1)
{
    if (!text) return wxString();
    if (length < 0) return wxString::FromUTF8(text);
    return wxString::FromUTF8(text, static_cast<size_t>(length));
}

inline std::string text_to_utf8(const wxString &text)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

}  // namespace winemu
