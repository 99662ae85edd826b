// The palettes' tools drawn as framed items on off-screen bitmaps: in the current look a
// tool shows the picture of its picture code on a rounded button, its caption under it;
// a code without a picture, and every code with the older pictures, is drawn as a framed
// item. The program's pictures come from a loader of the test's own, one colour a file.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>

#include "engine/analysis/tool_registry.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/main/sketch_resources.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/main/tool_pictures.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;

namespace {

constexpr int x0 = 4, y0 = 4, width = 64, height = 50;
const wxColour background(255, 0, 255);

// A colour of its own for every file name.
uint32_t colour_of(const char *file)
{
    uint32_t h = 2166136261u;
    for (const char *c = file; *c; c++) h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
    return h & 0x00FFFFFF;
}

bool one_colour_picture(const char *file, int w, int h, wxBitmap *bitmap)
{
    const uint32_t c = colour_of(file);
    wxImage image(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) image.SetRGB(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    *bitmap = wxBitmap(image);
    return true;
}

uint32_t pixel(const wxImage &image, int x, int y)
{
    return image.GetRed(x, y) | (image.GetGreen(x, y) << 8) | (image.GetBlue(x, y) << 16);
}

int64_t strip_code(int x, int y) { return int64_t{x} | (int64_t{y} << 16); }

class PalettePictures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        load_sketch_resources();  // the button colours, as a model window's making loads them
    }
    static void TearDownTestSuite() { free_all_sketch_resources(); }
    void SetUp() override
    {
        saved = session_preferences();
        PelgorSetPictureFileLoader(one_colour_picture);
        use_look(false);
    }
    void TearDown() override
    {
        PelgorSetPictureFileLoader(nullptr);
        put_back_preferences(saved);
        forget_icon_options_for_test();
    }
    // 24-pixel pictures with labels, or the older pictures.
    static void use_look(bool older)
    {
        set_preference(&tag_engine_preferences::icon_size, 1);
        set_preference(&tag_engine_preferences::icon_labels, 1);
        set_preference(&tag_engine_preferences::use_old_icons, older ? 1 : 0);
        forget_icon_options_for_test();
    }
    // The pressed tool's item of code drawn with its caption.
    static wxImage drawn(int kind, int64_t code, const char *name)
    {
        classic_test::canvas canvas(80, 60, background);
        tag_framed_item item{};
        item.content = code;
        item.content_kind = framed_strip_picture;
        item.caption = "Lock";
        item.x_margin = item.y_margin = 2;
        draw_framed_item(canvas.context, x0, y0, width, height, 1, &item, kind);
        return canvas.image(name);
    }
    tag_engine_preferences saved{};
};

TEST_F(PalettePictures, ToolsShowThePictureOfTheirCodeOrAFramedItem)
{
    struct row {
        int n;
        int kind;
        int64_t code;
        const char *file;  // null: no picture for the code
    } rows[] = {
        {1, item_sketch_palette, strip_code(4 * 16, 0), "lock.svg"},
        {2, item_sketch_palette, strip_code(39 * 16, 0), "026-move.svg"},
        {3, item_sketch_palette, strip_code(41 * 16, 0), "refmode_graph.svg"},
        {4, item_sketch_palette, strip_code(2 * 16, 0), nullptr},
        // the analysis pictures by row (y / 15) and column (x / 16)
        {5, item_analysis_palette, strip_code(80, 15), "line-chart.svg"},
        {6, item_analysis_palette, strip_code(16, 45), "uses_tree.svg"},
        {7, item_analysis_palette, strip_code(112, 45), "table_time_down.svg"},
        {8, item_analysis_palette, strip_code(64, 0), nullptr},  // a tool that edits files
        {9, item_analysis_palette, strip_code(160, 0), nullptr},  // past the row's ten
        // the code for none: sensitivity to all, with the toolkit bars' picture
        {10, item_analysis_palette, analysis_palette_code(tool_no_icon), "tornado-chart.svg"},
    };
    const int side = icon_options().pixels;
    ASSERT_EQ(side, 24);
    const uint32_t pressed_fill = sketch_button_colours().checked_fill;
    ASSERT_NE(pressed_fill, 0u);
    for (const row &r : rows) {
        const wxImage image = drawn(r.kind, r.code, r.n == 1 ? "palette_lock_pressed.png" : nullptr);
        // the picture: centred across the item, 2 below its top
        const uint32_t middle = pixel(image, x0 + width / 2, y0 + 2 + side / 2);
        if (!r.file) {
            // the framed item's sunken frame: black along the top, and no picture inside
            EXPECT_EQ(pixel(image, x0 + 5, y0), 0u) << "row " << r.n;
            EXPECT_EQ(middle, 0x00FF00FFu) << "row " << r.n;
            continue;
        }
        EXPECT_EQ(middle, colour_of(r.file)) << "row " << r.n;
        EXPECT_EQ(pixel(image, x0 + (width - side) / 2 - 1, y0 + 2 + side / 2), pressed_fill)
            << "row " << r.n << ": the picture is not centred on the pressed button";
        EXPECT_EQ(pixel(image, x0 + 2, y0 + height - 3), pressed_fill) << "row " << r.n;
        // the caption under the picture
        int inked = 0;
        for (int y = y0 + side + 2; y < y0 + height - 2; y++)
            for (int x = x0 + 4; x < x0 + width - 2; x++) inked += pixel(image, x, y) != pressed_fill;
        EXPECT_GT(inked, 10) << "row " << r.n << ": no caption";
    }
}

TEST_F(PalettePictures, TheOlderPicturesDrawEveryToolAsAFramedItem)
{
    use_look(true);
    for (int kind : {item_sketch_palette, item_analysis_palette}) {
        const int64_t code = kind == item_sketch_palette ? strip_code(4 * 16, 0) : strip_code(80, 15);
        const wxImage image = drawn(kind, code, kind == item_sketch_palette ? "palette_lock_older.png" : nullptr);
        EXPECT_EQ(pixel(image, x0 + 5, y0), 0u) << "kind " << kind;
        EXPECT_EQ(pixel(image, x0 + width / 2, y0 + 14), 0x00FF00FFu) << "kind " << kind;
    }
}

}  // namespace
