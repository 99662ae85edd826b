// Writing and reading the text form of colours and fonts.
#include "engine/runtime/colour_font_text.h"

#include <climits>
#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"

// The row order is the order in which write_font_field puts out the letters, and read_font_field
// looks letters up in the same rows. The styles buffer there holds 8 bytes, so a table of more
// than seven rows would need a larger one.
static const struct {
    char letter;
    uint8_t bit;
} style_letters[] = {{'B', font_bold},      {'I', font_italic},   {'U', font_underline},
                     {'S', font_strikeout}, {'V', font_style_v},  {'D', font_style_d}};

static bool is_blank(char c) { return c == ' ' || c == '\t'; }
// The cast to unsigned char matters where char is signed: a byte above 127 would otherwise index
// before the start of the table.
static bool is_digit(char c) { return char_class_table[(unsigned char)c] & char_digit; }
static bool is_letter(char c) { return char_class_table[(unsigned char)c] & char_letter; }

// A decimal integer at the start of [p, stop): white space, a sign, then digits, read
// up to the first other character; values beyond 32 bits saturate.
static int32_t read_decimal(const char *p, const char *stop)
{
    while (p < stop && (is_blank(*p) || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        p++;
    bool negative = false;
    if (p < stop && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int64_t n = 0;
    // Once n has passed the 32-bit limit, further digits are stepped over but no longer added, so
    // n itself cannot overflow its 64 bits however long the digit run is. "99999999999" gives
    // 2147483647, and with a minus sign -2147483647. A range without digits gives 0.
    for (; p < stop && *p >= '0' && *p <= '9'; p++)
        if (n <= INT32_MAX) n = n * 10 + (*p - '0');
    if (n > INT32_MAX) n = INT32_MAX;
    return (int32_t)(negative ? -n : n);
}

static void colour_text(int32_t colour, char *out)
{
    // The two special values must be caught before the masking below, which would turn -1 into
    // "255-255-255", the text of plain white. Other values hold red in the lowest byte, so
    // 0x0080FF becomes "255-128-0".
    if (colour == -1 || colour == -2) {
        sprintf(out, "%d-%d-%d", colour, colour, colour);
        return;
    }
    sprintf(out, "%d-%d-%d", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void write_colour_field(int32_t colour, FILE *file, char *buffer)
{
    // The longest text is "255-255-255", 12 bytes with its terminator.
    char text[16];
    colour_text(colour, text);
    if (file) fputs(text, file);
    else if (buffer) strcpy(buffer, text);
    else docprintf("%s", text);
}

void write_font_field(const yfont *font, FILE *file, char **text, int with_face, int with_size)
{
    char styles[8];
    int n = 0;
    for (const auto &s : style_letters)
        if (font->style & s.bit) styles[n++] = s.letter;
    styles[n] = 0;

    // A length of 0 makes "%.*s" print nothing, so leaving out the face still writes its "|". The
    // same holds for the size: the reader tells the parts by their position, and a font without a
    // size reads "Face||B|".
    const size_t face_length = with_face ? strnlen(font->face, font_face_bytes - 1) : 0;
    char part[font_face_bytes + 16];
    if (with_size)
        snprintf(part, sizeof part, "%.*s|%d|%s|", (int)face_length, font->face, font->size, styles);
    else
        snprintf(part, sizeof part, "%.*s||%s|", (int)face_length, font->face, styles);

    if (file) {
        fputs(part, file);
        write_colour_field(font->colour, file, nullptr);
    } else if (text) {
        *text = (char *)scratch_alloc(face_length + 35);
        // The 35 bytes beyond the face cover the rest of part (three bars, the size and up to six
        // style letters) and the colour text with its terminator. The colour is written directly
        // over the terminator of part.
        strcpy(*text, part);
        write_colour_field(font->colour, nullptr, *text + strlen(part));
    } else {
        docprintf("%s", part);
        write_colour_field(font->colour, nullptr, nullptr);
    }
}

int32_t read_colour_field(const char *text, const char **end)
{
    const char *p = text;
    int32_t v[3];
    // Red and green each run up to the next "-"; a leading "-" is their sign.
    for (int k = 0; k < 2; k++) {
        const char *start = p;
        while (is_blank(*p)) p++;
        // The search skips a leading "-" because that one is the sign and not the separator. In
        // "-1--1--1" the first separator is the third character, which leaves "-1--1" for green
        // and blue.
        const char *dash = strchr(*p == '-' ? p + 1 : p, '-');
        if (!dash) {
            if (end) *end = start;
            return -1;
        }
        v[k] = read_decimal(p, dash);
        p = dash + 1;
    }
    // Blue: an optional sign with blanks around it, then digits.
    while (is_blank(*p)) p++;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        p++;
        while (is_blank(*p)) p++;
    }
    // An empty digit run reads as 0, so "10-20-" is the colour 10, 20, 0.
    const char *digits = p;
    while (is_digit(*p)) p++;
    int32_t blue = read_decimal(digits, p);
    v[2] = negative ? -blue : blue;
    if (*p == '|') p++;
    if (end) *end = p;

    // Components are cut to 255 before they are packed, since a red of 300 would otherwise carry
    // over into green. "255-128-0" gives 255 + 256 * 128 = 33023.
    if (v[0] >= 0 && v[1] >= 0 && v[2] >= 0) {
        for (int32_t &c : v)
            if (c > 255) c = 255;
        return v[0] + 256 * v[1] + 65536 * v[2];
    }
    if (v[0] == -2 && v[1] == -2 && v[2] == -2) return -2;
    // Mixed signs and other negative numbers end here too, so the return value alone does not tell
    // "no colour" from an unusable text.
    return -1;
}

// The end of the part that starts at p: the next "|" or the end of the text.
static const char *part_end(const char *p)
{
    const char *bar = strchr(p, '|');
    return bar ? bar : p + strlen(p);
}

// The parts are nested: each is looked at only when the "|" before it was there, so "Face" alone
// sets nothing but the face. Without default_font, a part that is not found keeps what the caller
// had in font, which should therefore be initialised.
int read_font_field(yfont *font, const char *text, const yfont *default_font, const char **end)
{
    int found = 0;
    const char *p = text ? text : "";
    if (*p) {
        const char *stop = part_end(p);
        // A part that starts with anything but a letter or "@" is skipped and counts as not found.
        if (p != stop && (is_letter(*p) || *p == '@')) {
            size_t length = stop - p;
            if (length > font_face_bytes - 1) {
                length = font_face_bytes - 1;
                // Never keep half of a UTF-8 character.
                while (length > 0 && ((unsigned char)p[length] & 0xC0) == 0x80) length--;
            }
            memcpy(font->face, p, length);
            font->face[length] = 0;
            found |= font_found_face;
        }
        p = stop;
    }
    if (*p == '|') {
        p++;
        const char *stop = part_end(p);
        if (p != stop) {
            int32_t size = read_decimal(p, stop);
            // Zero, negative and non-numeric sizes count as not found. Larger ones are cut to 127
            // so that they fit the signed byte.
            if (size >= 1) {
                font->size = (int8_t)(size > 127 ? 127 : size);
                found |= font_found_size;
            }
        }
        p = stop;
        if (*p == '|') {
            p++;
            stop = part_end(p);
            // An empty style part clears the style without setting the found bit, so the style of
            // default_font, when given, still replaces the 0.
            if (p == stop) {
                font->style = 0;
            } else if (*p >= '0' && *p <= '9') {
                // A number is taken as the style bits themselves, of which the low eight are kept.
                font->style = (uint8_t)read_decimal(p, stop);
                found |= font_found_styles;
            } else {
                uint8_t style = 0;
                // Letters match in either case. Unknown ones are ignored, yet the part still
                // counts as found.
                for (const char *c = p; c < stop; c++) {
                    char u = (*c >= 'a' && *c <= 'z') ? (char)(*c - 'a' + 'A') : *c;
                    if (u == 'D') style |= font_style_d | font_style_v;  // D implies V
                    else
                        for (const auto &s : style_letters)
                            if (u == s.letter) style |= s.bit;
                }
                font->style = style;
                found |= font_found_styles;
            }
            p = stop;
            if (*p == '|') {
                p++;
                if (*p && *p != '|') {
                    int32_t colour = read_colour_field(p, &p);
                    // The value -2 is kept as a found colour, while -1 is not: a font text ending
                    // in "-1--1--1" takes the colour of default_font when there is one.
                    if (colour != -1) {
                        font->colour = colour;
                        found |= font_found_colour;
                    }
                }
            }
        }
    }

    if (default_font) {
        if (!(found & font_found_face)) memcpy(font->face, default_font->face, font_face_bytes);
        if (!(found & font_found_size)) font->size = default_font->size;
        if (!(found & font_found_styles)) font->style = default_font->style;
        if (!(found & font_found_colour)) font->colour = default_font->colour;
    }
    if (end) *end = p;
    return found;
}
