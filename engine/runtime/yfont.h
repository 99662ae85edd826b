// The engine's font record as the drawing layer keeps it: colour, point size, style bits
// and face name. Its text form lives in colour_font_text.h.
#pragma once

#include <cstdint>

// Style bits; 0x10 and 0x20 carry the drawing layer's own meaning and are only stored.
constexpr uint8_t font_bold = 0x01;
constexpr uint8_t font_italic = 0x02;
constexpr uint8_t font_underline = 0x04;
constexpr uint8_t font_strikeout = 0x08;
constexpr uint8_t font_style_v = 0x10;
constexpr uint8_t font_style_d = 0x20;

constexpr int font_face_bytes = 32;

struct yfont {
    int32_t colour;  // red in the low byte, green, blue; -1 none, -2 the owner's default
    int8_t size;     // points, 1 to 127
    uint8_t style;   // font_bold ... font_style_d
    char face[font_face_bytes];  // NUL-terminated, at most 31 bytes
};
