// The shared text, file-name, colour and geometry helpers of the toolkit windows.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"

namespace {

// Checks the small helpers for text, names, paths, colours and geometry, mostly by tables whose
// row number is printed when a check fails. Results of type wxString pass through utf8 so that
// they compare as bytes with plain literals. The helpers are called directly and no window is
// opened; several change their argument in place, so those tests build a fresh string for each
// case.
std::string utf8(const wxString &s) { return std::string(s.utf8_str()); }

TEST(GuiHelpers, EngineTextShownKeepsTheTextAroundBytesThatAreNoUtf8)
{
    // In row 2 each byte that is no UTF-8 appears as a backslash and three octal digits: 0x9D is
    // 2*64 + 3*8 + 5, so \235, and 0xFF is \377. The text on both sides survives.
    struct {
        int row;
        const char *text;
        const char *shown;
    } rows[] = {
        {1, "Keep \xC3\xA9t\xC3\xA9?", "Keep \xC3\xA9t\xC3\xA9?"},  // UTF-8 as it stands
        {2, "The model x has errors; the first is in \x9D\xFFq. Keep it anyway?",
         "The model x has errors; the first is in \\235\\377q. Keep it anyway?"},
        {3, "", ""},
    };
    for (const auto &r : rows) EXPECT_EQ(utf8(EngineTextShown(r.text)), r.shown) << "row " << r.row;
    EXPECT_TRUE(EngineTextShown(nullptr).empty());
}

TEST(GuiHelpers, NumbersAreAbbreviatedOnlyBetweenAMillionAndAQuintillion)
{
    // The lower bound is included and the upper is not: 1e6 gives "1 M", but 1e18 falls back to
    // the plain format. The sign does not matter, as -2.5e6 shows.
    struct {
        int row;
        double value;
        const char *text;
    } rows[] = {
        {1, 999999, "999999"}, {2, 1e6, "1 M"},   {3, -2.5e6, "-2.5 M"}, {4, 3e9, "3 B"},
        {5, 7e12, "7 T"},      {6, 1e18, "1e+18"}, {7, NAN, "nan"},
    };
    for (const auto &r : rows) {
        // The format is passed as a variable the helper may write to, as the empty one below
        // shows, so each row starts with its own.
        wxString format = wxS("%g");
        EXPECT_EQ(utf8(get_wxstring_number_abbreviated(true, format, r.value)), r.text) << "row " << r.row;
    }
    wxString empty;
    // %g keeps six significant digits, so 2e6 turns to exponent form where 999999 above still
    // prints in full.
    EXPECT_EQ(utf8(get_wxstring_number_abbreviated(false, empty, 2e6)), "2e+06") << "no abbreviation asked";
    EXPECT_EQ(utf8(empty), "%g") << "an empty format becomes the caller's %g";
}

TEST(GuiHelpers, SplitKeepsQuotedSeparatorsAndEmptyParts)
{
    // Only a separator with text after it splits. In row 3 the last comma has none and stays on
    // the part, giving "b," and no empty third part; an empty text adds no part at all.
    struct {
        int row;
        const char *text;
        std::vector<std::string> parts;
    } rows[] = {
        {1, "a,\"b,c\",d", {"a", "\"b,c\"", "d"}},
        {2, "a,,b", {"a", "", "b"}},
        {3, "a,b,", {"a", "b,"}},
        {4, "", {}},
        {5, "x", {"x"}},
    };
    for (const auto &r : rows) {
        wxArrayString parts;
        parts.Add(wxS("kept"));  // the array is appended to, not cleared
        int n = split_wxstring(wxString::FromUTF8(r.text), parts, ',');
        // The returned count is the size of the whole array, "kept" included: row 1 adds three
        // parts and gives 4. A wrong count stops the test here, before the loop reads past the
        // end.
        ASSERT_EQ(n, static_cast<int>(r.parts.size()) + 1) << "row " << r.row;
        for (size_t i = 0; i < r.parts.size(); i++) EXPECT_EQ(utf8(parts[i + 1]), r.parts[i]) << "row " << r.row;
    }
}

TEST(GuiHelpers, NameValueSplitsAtTheLastEqualsSign)
{
    // The result is true only when a number follows the sign. In row 3 the name and the value text
    // are still filled in, and in row 4, without a sign, the whole trimmed text is the name.
    struct {
        int row;
        const char *text;
        bool whole;
        const char *name, *value;
        double number;
    } rows[] = {
        {1, " a=b = 2.5", true, "a=b", "2.5", 2.5},
        {2, "x = 3 ", true, "x", "3", 3},  // blanks around the number are trimmed first
        {3, "y = abc", false, "y", "abc", -1},
        {4, " lone name ", false, "lone name", "", -1},
    };
    for (const auto &r : rows) {
        wxString name, value;
        // This is the number rows 3 and 4 expect to find afterwards, where there is nothing to
        // convert.
        double number = -1;
        EXPECT_EQ(SplitNameValue(wxString::FromUTF8(r.text), name, &value, number), r.whole) << "row " << r.row;
        EXPECT_EQ(utf8(name), r.name) << "row " << r.row;
        EXPECT_EQ(utf8(value), r.value) << "row " << r.row;
        EXPECT_EQ(number, r.number) << "row " << r.row;
    }
}

TEST(GuiHelpers, QuotesBracketsAndAtSigns)
{
    // Lambdas without captures convert to plain function pointers, so helpers that edit in place
    // and helpers that return a new string fit the same column.
    struct {
        int row;
        std::string (*apply)(const char *);
        const char *in, *out;
    } rows[] = {
        {1, [](const char *t) { wxString s = wxString::FromUTF8(t); UnquoteWxString(s); return utf8(s); }, "\"a b\"", "a b"},
        {2, [](const char *t) { wxString s = wxString::FromUTF8(t); UnquoteWxString(s); return utf8(s); }, "\"a", "a"},
        {3, [](const char *t) { wxString s = wxString::FromUTF8(t); UnquoteWxString(s); return utf8(s); }, "\"", ""},
        {4, [](const char *t) { return utf8(ensure_brackets(wxString::FromUTF8(t))); }, "  a,b ", "[a,b]"},
        {5, [](const char *t) { return utf8(ensure_brackets(wxString::FromUTF8(t))); }, "[a", "[a]"},
        {6, [](const char *t) { return utf8(ensure_brackets(wxString::FromUTF8(t))); }, "   ", ""},
        {7, [](const char *t) { return utf8(strip_brackets(wxString::FromUTF8(t))); }, " [[a]] ", "[a]"},
        {8, [](const char *t) { return utf8(strip_at_signs(wxString::FromUTF8(t))); }, "@name@", "name"},
    };
    for (const auto &r : rows) EXPECT_EQ(r.apply(r.in), r.out) << "row " << r.row;
}

TEST(GuiHelpers, FileNamesAndPaths)
{
    wxString path;
    set_file_extension(path, wxS("mdl"));
    EXPECT_TRUE(path.empty()) << "an empty path stays empty";
    path = wxS("/m/model.MDL");
    set_file_extension(path, wxS("mdl"));
    EXPECT_EQ(utf8(path), "/m/model.mdl") << "the extension in capitals is replaced";
    // With no extension to replace, the new one is appended together with its dot.
    path = wxS("/m/model");
    set_file_extension(path, wxS("ymfx"));
    EXPECT_EQ(utf8(path), "/m/model.ymfx");

    wxString name = wxS("a*b?c.mdl");
    remove_forbidden_filename_chars(name);
    EXPECT_EQ(utf8(name), "abc.mdl");

    // The folder may be given with or without a closing slash. A file outside it comes back with
    // its full path, not with steps upwards.
    EXPECT_EQ(utf8(path_relative_to(wxS("/m/models"), wxS("/m/models/a.mdl"))), "a.mdl");
    EXPECT_EQ(utf8(path_relative_to(wxS("/m/models/"), wxS("/m/other/a.mdl"))), "/m/other/a.mdl");
    EXPECT_EQ(utf8(path_relative_to(wxS("/m/mod"), wxS("/m/models/a.mdl"))), "/m/models/a.mdl")
        << "a folder name that is only the start of another is no folder of it";
}

TEST(GuiHelpers, LightnessInversionKeepsHueAndMakesOpaque)
{
    // Row 6 traced: (64,0,0) has lightness of about 0.125 and full saturation, so the new
    // lightness is about 0.875, which puts red at 255 and the other channels at 191. In row 7 the
    // exact opposite of 128 is 127, and truncation makes it 126.
    struct {
        int row;
        wxColour in, out;
    } rows[] = {
        {1, wxColour(255, 255, 255), wxColour(0, 0, 0)},
        {2, wxColour(0, 0, 0), wxColour(255, 255, 255)},
        {3, wxColour(255, 0, 0), wxColour(255, 0, 0)},          // lightness 0.5 stays
        {4, wxColour(0, 0, 0, 0), wxColour(0, 0, 0, 0)},        // transparent black unchanged
        {5, wxColour(0, 0, 255, 128), wxColour(0, 0, 255, 255)},  // half transparent comes back opaque
        {6, wxColour(64, 0, 0), wxColour(255, 191, 191)},
        {7, wxColour(128, 128, 128), wxColour(126, 126, 126)},  // grey stays near grey (channels truncated)
    };
    for (const auto &r : rows) {
        wxColour c = invert_colour_lightness(r.in);
        // The packed value includes alpha, so a wrong opacity fails as well as a wrong colour.
        EXPECT_EQ(colour_to_rgba_int(c), colour_to_rgba_int(r.out)) << "row " << r.row << ": " << std::hex
                                                                    << colour_to_rgba_int(c);
    }
    EXPECT_EQ(colour_to_rgba_int(invert_colour_lightness(wxNullColour)), 0x000000FFu) << "null is taken as white";
}

TEST(GuiHelpers, PackedColourInts)
{
    wxColour c(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(colour_to_rgb_int(c), 0x123456);
    EXPECT_EQ(colour_to_rgba_int(c), 0x12345678u);
    EXPECT_EQ(pack_rgb_int(0x112, 0x34, 0x56), 0x123456) << "each channel masked to a byte";
    EXPECT_EQ(colorref_to_rgb_int(0x563412), 0x123456) << "a colour reference has red in the low byte";
    wxColour back = colour_from_rgb_int(0x123456);
    EXPECT_EQ(colour_to_rgba_int(back), 0x123456FFu);
    // Each channel is taken from 255, 0x12 giving 0xED, while the alpha of 0x78 is not carried
    // over: the result is opaque.
    EXPECT_EQ(colour_to_rgba_int(inverse_colour(c)), 0xEDCBA9FFu);
}

TEST(GuiHelpers, PlaneGeometryAndBits)
{
    EXPECT_EQ(distance_squared(1, 2, 4, 6), 25);
    EXPECT_EQ(distance(1, 2, 4, 6), 5);
    EXPECT_DOUBLE_EQ(point_line_distance_squared(0, 3, -1, 0, 5, 0), 9) << "above a horizontal line";
    // The point (2,0) lies 2/√2 from the line y = x, and the square of that is 2.
    EXPECT_DOUBLE_EQ(point_line_distance_squared(2, 0, 0, 0, 1, 1), 2) << "off a diagonal";
    EXPECT_EQ(log10_or_missing(1000), 3);
    // Zero has no logarithm, so a fixed number comes back in place of minus infinity.
    EXPECT_EQ(log10_or_missing(0), -1.298074214633707e33);
    EXPECT_TRUE(rect_strictly_inside(wxRect(0, 0, 10, 10), wxRect(1, 1, 8, 8)));
    // The inner rectangle starts at 1 and is 9 wide, so it ends at 10, exactly where the outer one
    // does.
    EXPECT_FALSE(rect_strictly_inside(wxRect(0, 0, 10, 10), wxRect(1, 1, 9, 8))) << "a shared right edge";
    EXPECT_TRUE(rects_overlap({0, 0}, {10, 10}, {5, 5}, {15, 15}));
    EXPECT_FALSE(rects_overlap({0, 0}, {10, 10}, {10, 0}, {20, 10})) << "touching edges";
    EXPECT_FALSE(rects_overlap({0, 0}, {0, 10}, {-5, -5}, {5, 5})) << "no width";
    EXPECT_EQ(set_bit(0x01, 3), 0x09);
    // Bits count from 0, so bit 3 is worth 8; the test gives 1 for a set bit, not the masked 8.
    EXPECT_EQ(test_bit(0x09, 3), 1);
    EXPECT_EQ(test_bit(0x09, 2), 0);
}

}  // namespace
