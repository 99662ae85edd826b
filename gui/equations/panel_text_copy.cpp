#include "gui/equations/panel_text_copy.h"

#include <cstring>

int utf8_length(const wxString &text) { return static_cast<int>(text.utf8_str().length()); }

int copy_utf8_into(const wxString &text, char *buffer, size_t size)
{
    if (!buffer || size == 0) return 0;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    size_t n = utf8.length();
    if (n > size - 1) {
        n = size - 1;
        // back to the first byte of the character that would be split
        while (n > 0 && (static_cast<unsigned char>(utf8.data()[n]) & 0xC0) == 0x80) n--;
    }
    std::memcpy(buffer, utf8.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
