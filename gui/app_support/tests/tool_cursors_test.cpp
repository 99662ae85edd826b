// Tool cursors and icons, and the archive's cursor and icon loaders, on the program's own
// resource archive under a private X server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/mstream.h>

#include <tuple>

#include "engine/runtime/language_file.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/tool_cursors.h"

namespace {

// Checks the cursor and icon tables, the blending arithmetic and the archive loaders by reading
// pixels back from the results. The fixture opens one archive for its whole suite and registers it
// globally, because the loaders take only a member name and no archive. The plain tests at the
// start and end need no archive: they check the blending and the size table on their own numbers.
// Only the first fixture test fills the tables; the other two make their images and cursors
// directly, so no test relies on another having run.
class ToolCursors : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
        resources->Open();
        SetResourcesObject(resources);
    }
    static void TearDownTestSuite()
    {
        // The tables are emptied and the global pointer is unset before the archive is deleted, so
        // nothing can reach it through a dangling pointer.
        clear_tool_cursors_and_icons();
        SetResourcesObject(nullptr);
        delete resources;
        resources = nullptr;
    }
    static CResources *resources;
};
CResources *ToolCursors::resources = nullptr;

// A w by h image of one colour and one alpha. InitAlpha has to come before GetAlpha, which gives a
// null pointer while the image has no alpha channel.
wxImage rgba(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    image.InitAlpha();
    memset(image.GetAlpha(), a, static_cast<size_t>(w) * static_cast<size_t>(h));
    return image;
}

TEST(AlphaBlend, OpaqueSourceWinsTransparentSourceKeepsTheDestination)
{
    wxImage destination = rgba(4, 4, 10, 200, 30, 128);
    // Source row 0 falls on y = -1 and is skipped, row 1 lands on y = 0; column 0 lands on x = 3
    // and column 1 on x = 4, past the edge. Only pixel (3, 0) changes.
    image_alpha_blend(destination, rgba(2, 2, 250, 0, 0, 255), 3, -1);  // clipped on two sides
    EXPECT_EQ(destination.GetRed(3, 0), 250) << "the source's second row lands on row 0";
    EXPECT_EQ(destination.GetAlpha(3, 0), 255);
    EXPECT_EQ(destination.GetRed(2, 0), 10) << "left of the source stays";

    wxImage clear = rgba(2, 2, 250, 250, 250, 0);
    image_alpha_blend(destination, clear, 0, 0);
    EXPECT_EQ(destination.GetAlpha(0, 0), 128) << "a transparent pixel keeps the destination's alpha";
    EXPECT_NEAR(destination.GetGreen(0, 0), 200, 1) << "and its colour, up to single-precision rounding";
    EXPECT_FLOAT_EQ(channel_over(1.0f, 0.0f, 0.5f, 0.0f), 0.0f) << "both alphas 0";
    EXPECT_FLOAT_EQ(alpha_over(0.5f, 0.5f), 0.75f);
}

TEST_F(ToolCursors, EveryToolHasACursorAndAGreyedOneAndEveryAnalysisToolAnIcon)
{
    build_tool_cursors_and_icons();
    // the on-sketch controls' keys 32 to 83 too: the graph's at 36 and 38
    for (int key : {0, 1, 18, 19, 30, 31, 32, 33, 36, 37, 38, 39, 82, 83, 84, 85, 86, 87}) {
        // The count is checked before the look-up, because operator[] would insert an empty cursor
        // for a missing key and so spoil the size check below.
        ASSERT_EQ(tool_cursors.count(key), 1u) << key;
        EXPECT_TRUE(tool_cursors[key].IsOk()) << key;
    }
    // 16 sketch tools, 26 on-sketch controls and 2 late rows make 44 pairs, hence 88 entries.
    EXPECT_EQ(tool_cursors.size(), 88u) << "keys 0 to 87, none left out";
    EXPECT_EQ(tool_icons.size(), 41u);
    for (auto &[key, icon] : tool_icons) {
        EXPECT_TRUE(icon.IsOk()) << key;
        EXPECT_EQ(icon.GetWidth(), 24) << key << ": the default icon size";
    }
    wxImage a = wxBitmap(tool_icons[6208]).ConvertToImage(), b = wxBitmap(tool_icons[6236]).ConvertToImage();
    ASSERT_TRUE(a.IsOk() && b.IsOk());
    EXPECT_EQ(memcmp(a.GetData(), b.GetData(), 24 * 24 * 3), 0) << "6208 and 6236 are the same picture";
}

TEST_F(ToolCursors, TheTemplateSitsTopLeftAndTheToolBottomRightGreyedOrNot)
{
    // At n = 32 the tool's picture is 24 pixels wide and starts at (8, 8).
    wxImage normal = tool_cursor_image(wxS("delete.svg"), 32, false);
    wxImage greyed = tool_cursor_image(wxS("delete.svg"), 32, true);
    wxImage template_only = tool_cursor_image(wxS("no_such_member.svg"), 32, false);
    ASSERT_EQ(normal.GetWidth(), 32);
    // the red cross crosses the centre of the tool picture, at (8 + 12, 8 + 12)
    EXPECT_GT(normal.GetAlpha(20, 20), 200);
    EXPECT_GT(normal.GetRed(20, 20), 150);
    EXPECT_LT(normal.GetGreen(20, 20), 100);
    EXPECT_GT(greyed.GetGreen(20, 20), 150) << "greyed toward white in the light appearance";
    EXPECT_EQ(template_only.GetAlpha(28, 28), 0) << "a missing tool picture leaves its corner empty";
    EXPECT_GT(template_only.GetAlpha(3, 6), 200) << "the pointer is at the top left";
    // This 8 by 8 corner lies outside the tool's picture, so only the template can draw there and
    // both forms must agree exactly.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            ASSERT_EQ(normal.GetAlpha(x, y), greyed.GetAlpha(x, y)) << x << "," << y;
            ASSERT_EQ(normal.GetRed(x, y), greyed.GetRed(x, y)) << "the template is never greyed: " << x << "," << y;
        }
}

TEST_F(ToolCursors, CursorFilesKeepTheirHotSpotAndMissingMembersGiveNothing)
{
    wxCursor pointer = LoadCursorFromResourceFile(wxS("delete.cur"), -1);
    wxCursor beam = LoadCursorFromResourceFile(wxS("IBEAM.CUR"), -1);
    ASSERT_TRUE(pointer.IsOk());
    ASSERT_TRUE(beam.IsOk());
    // the toolkit cannot tell a cursor's hot spot here, so the files are read back
    for (auto [name, x, y] : {std::tuple{"delete.cur", 0, 0}, {"IBEAM.CUR", 16, 16}, {"flash 8 hand point.cur", 14, 4}}) {
        std::vector<char> bytes = ReadArchiveMember(wxString::FromUTF8(name));
        // The stream reads from bytes without copying them, so the vector has to outlive it.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxImage image(in, wxBITMAP_TYPE_CUR);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetWidth(), 32) << name;
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), x) << name;
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), y) << name;
    }
    EXPECT_FALSE(LoadCursorFromResourceFile(wxS("no_such.cur"), -1).IsOk());
    wxCursor program;
    EXPECT_TRUE(LoadProgramCursorFile("flash 8 hand point.cur", &program));
    EXPECT_FALSE(LoadProgramCursorFile(nullptr, &program));
    EXPECT_FALSE(LoadSvgIcon(wxString(), 24).IsOk());
    EXPECT_FALSE(LoadIconFromPngFile(wxString()).IsOk());
    EXPECT_EQ(LoadSvgIcon(wxS("document.svg"), 16).GetWidth(), 16);
}

TEST(IconSize, SettingIndexToPixels)
{
    // Indexes 0 to 6 give 16 + 8 * index, so 3 gives 40; -1 and 7, just outside that range, both
    // give 32.
    const int expected[][2] = {{-1, 32}, {0, 16}, {1, 24}, {2, 32}, {3, 40}, {4, 48}, {5, 56}, {6, 64}, {7, 32}};
    for (const auto &row : expected) EXPECT_EQ(gui_icon_size(row[0]), row[1]) << row[0];
}

}  // namespace
