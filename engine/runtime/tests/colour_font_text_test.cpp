/*
 * Checks the text forms of colours and fonts: what is written into a buffer, a returned text or a
 * file, and what the readers make of it. A font is one line of face, size, styles and colour
 * parted by "|", and its last part has the same form as a colour field. The font reader returns a
 * set of flags for the parts it found and takes the others from a default record when one is
 * given.
 */
#include "engine/runtime/colour_font_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Red is the lowest byte, then green, then blue: 255 + 128 * 256 becomes 255-128-0. The negative
// colours -1 and -2 are no mixtures, so the whole number is written three times.
TEST(ColourFontText, ColoursWriteAndReadBack)
{
    struct {
        int row;
        int32_t colour;
        const char *text;
    } const cases[] = {
        {1, 255 + 128 * 256, "255-128-0"},
        {2, -1, "-1--1--1"},
        {3, -2, "-2--2--2"},
        {4, 0xFF0000, "0-0-255"},
        {5, 0, "0-0-0"},
    };
    for (const auto &c : cases) {
        char buffer[16];
        write_colour_field(c.colour, nullptr, buffer);
        EXPECT_STREQ(buffer, c.text) << "row " << c.row;
        const char *end = nullptr;
        EXPECT_EQ(read_colour_field(c.text, &end), c.colour) << "row " << c.row;
        EXPECT_EQ(end, c.text + strlen(c.text)) << "row " << c.row;
    }
}

// A result of -1 alone does not show a malformed field; the end pointer helps. "-1-5-5" is read
// through to offset 6, while "1-2" stops at 2, where the number without a following "-" began.
TEST(ColourFontText, ReadColourEdgeCases)
{
    struct {
        int row;
        const char *text;
        int32_t colour;
        int end_offset;
    } const cases[] = {
        {1, "300-0-0", 255, 7},           // components are cut to 255
        {2, "-1-5-5", -1, 6},             // one negative number spoils the colour
        {3, " 1- 2 - 3|rest", 1 + 2 * 256 + 3 * 65536, 10},  // "|" after the field is passed
        {4, "12", -1, 0},                 // no "-": stops where the number began
        {5, "1-2", -1, 2},
        {6, "", -1, 0},
        {7, "99999999999-0-0", 255, 15},  // too many digits saturate
        {8, "0-0-9999999999999", 255 * 65536, 17},
    };
    for (const auto &c : cases) {
        const char *end = nullptr;
        EXPECT_EQ(read_colour_field(c.text, &end), c.colour) << "row " << c.row;
        EXPECT_EQ(end - c.text, c.end_offset) << "row " << c.row;
    }
}

TEST(ColourFontText, FontsWriteAndReadBack)
{
    yfont font = {0xFF0000, 12, font_bold, "Pelgor Sans"};
    char *text = nullptr;
    write_font_field(&font, nullptr, &text, 1, 1);
    EXPECT_STREQ(text, "Pelgor Sans|12|B|0-0-255");
    // The last two arguments switch face and size. Switched off, they leave their separators
    // behind, so the later parts keep their places.
    write_font_field(&font, nullptr, &text, 0, 0);
    EXPECT_STREQ(text, "||B|0-0-255");

    yfont all = {-1, 127, 0x3F, "abcdefghijklmnopqrstuvwxyz01234"};  // a 31-byte face
    write_font_field(&all, nullptr, &text, 1, 1);
    EXPECT_STREQ(text, "abcdefghijklmnopqrstuvwxyz01234|127|BIUSVD|-1--1--1");

    yfont back = {};
    EXPECT_EQ(read_font_field(&back, text, nullptr, nullptr),
              font_found_face | font_found_size | font_found_styles);  // -1 is no colour found
    EXPECT_STREQ(back.face, all.face);
    EXPECT_EQ(back.size, 127);
    EXPECT_EQ(back.style, 0x3F);

    // Style D alone is written as D and read back with V as well.
    yfont d_only = {0, 10, font_style_d, "F"};
    write_font_field(&d_only, nullptr, &text, 1, 1);
    EXPECT_STREQ(text, "F|10|D|0-0-0");
    // Colour 0 counts as found, hence all four flags. The style still held 0x3F from the read
    // above, so 0x30 also shows that it is replaced, not added to.
    EXPECT_EQ(read_font_field(&back, text, nullptr, nullptr), 15);
    EXPECT_EQ(back.style, 0x30);
}

// An empty or unusable part keeps the default and leaves its flag clear: size 0 in row 2 yields 9.
// A part can also be found and yet set nothing: "xyz" in row 6 replaces the default italic with
// style 0.
TEST(ColourFontText, ReadFontWithDefaults)
{
    const yfont dflt = {0x00FF00, 9, font_italic, "Default Face"};
    struct {
        int row;
        const char *text;
        int found;
        const char *face;
        int size;
        int style;
        int32_t colour;
    } const cases[] = {
        {1, "|14||", font_found_size, "Default Face", 14, font_italic, 0x00FF00},
        {2, "Arial|0|BI|", font_found_face | font_found_styles, "Arial", 9,
         font_bold | font_italic, 0x00FF00},
        {3, "Arial|10|bu|0-0-255", 15, "Arial", 10, font_bold | font_underline, 0xFF0000},
        {4, "@Mincho|10|5|", 14, "@Mincho", 10, 5, 0x00FF00},  // styles as a number
        {5, "12x|10||", font_found_size, "Default Face", 10, font_italic, 0x00FF00},
        {6, "A|300|xyz|-2--2--2", 15, "A", 127, 0, -2},        // unknown letters set nothing
        {7, "", 0, "Default Face", 9, font_italic, 0x00FF00},
        {8, nullptr, 0, "Default Face", 9, font_italic, 0x00FF00},
        {9, "Arial", font_found_face, "Arial", 9, font_italic, 0x00FF00},
        {10, "An extremely long face name that runs past the record|8||", 6,
         "An extremely long face name tha", 8, font_italic, 0x00FF00},
    };
    for (const auto &c : cases) {
        yfont font;
        // The filler makes a member that the reader forgets to set show up, even where 0 is
        // expected.
        memset(&font, 0x5A, sizeof font);
        EXPECT_EQ(read_font_field(&font, c.text, &dflt, nullptr), c.found) << "row " << c.row;
        EXPECT_STREQ(font.face, c.face) << "row " << c.row;
        EXPECT_EQ(font.size, c.size) << "row " << c.row;
        EXPECT_EQ(font.style, c.style) << "row " << c.row;
        EXPECT_EQ(font.colour, c.colour) << "row " << c.row;
    }

    // A face cut at 31 bytes never keeps half of a two-byte character.
    std::string face(30, 'a');
    // The character takes bytes 31 and 32, and only 31 fit, so it is dropped whole and 30 bytes
    // remain.
    face += "\xc3\xa9|8||";
    yfont font = {};
    read_font_field(&font, face.c_str(), nullptr, nullptr);
    EXPECT_EQ(std::string(font.face), std::string(30, 'a'));
}

TEST(ColourFontText, WritesToAFile)
{
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    const yfont font = {0x0000FF, 8, font_bold | font_italic, "Mono"};
    write_font_field(&font, file, nullptr, 1, 0);
    fputc('\n', file);
    write_colour_field(-2, file, nullptr);
    // A stream that was written must be repositioned before it is read.
    rewind(file);
    char line[64] = "";
    ASSERT_NE(fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "Mono||BI|255-0-0\n");
    ASSERT_NE(fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "-2--2--2");
    fclose(file);
}
