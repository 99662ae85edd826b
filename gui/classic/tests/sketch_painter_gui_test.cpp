// The classic sketch painter on an off-screen bitmap under a private X server: a view of a
// small fixture model (a stock filled by a flow from a cloud, a curved link with its head,
// a comment with its own fill) painted through a model window record, with pixels checked
// where the geometry puts them; zoom, scroll and the update rectangle; selection colours
// and the rubber band; erasing; the thick outlines; dark-mode colours.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dark_mode_colours.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/main/sketch_arrow_painter.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/main/sketch_resources.h"
#include "gui/classic/main/sketch_shape_preview.h"
#include "gui/classic/main/sketch_shapes.h"
#include "gui/classic/main/stored_picture.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/main/sketch_word_painter.h"
#include "engine/files/model_file_open.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/services.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;

namespace {

// One view: the stock Tank (box 220..300 x 180..220, yellow fill), the valve of its inflow
// at (150, 200) with the flow word below it, a pipe from the valve into Tank and one from
// the valve to a cloud (centre (40, 200), box larger than the cloud picture), rate and
// helper joined by an arc through (180, 280), and a comment "Note" with its own red fill
// (box 50..150 x 405..435). View colours: line black, arrows blue, fill yellow, white.
const char fixture[] = R"({UTF-8}
Tank = INTEG(inflow, 100)
	~	litres
	~		|

inflow = rate * 10
	~	litres/Minute
	~		|

rate = 0.1
	~	1/Minute
	~		|

helper = rate * 2
	~	1/Minute
	~		|

pending = A FUNCTION OF(rate)
	~	1/Minute
	~		|

INITIAL TIME = 0
	~	Minute
	~		|

FINAL TIME = 10
	~	Minute
	~		|

TIME STEP = 1
	~	Minute
	~		|

SAVEPER = 1
	~	Minute
	~		|

\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|255-255-0|255-255-255|96,96,100,0
10,1,Tank,260,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0
12,2,48,40,200,30,20,0,3,0,0,-1,0,0,0,0,0,0,0,0,0
11,3,444,150,200,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0
10,4,inflow,150,232,30,11,40,3,0,0,-1,0,0,0,0,0,0,0,0,0
1,5,3,1,4,0,0,22,0,0,0,-1--1--1,,1|(200,200)|
1,6,3,2,100,0,0,22,0,0,0,-1--1--1,,1|(100,200)|
10,7,rate,80,320,30,11,0,3,0,0,0,0,0,0,0,0,0,0,0,0
10,8,helper,280,320,30,11,0,3,0,0,0,0,0,0,0,0,0,0,0,0
1,9,7,8,1,0,0,0,0,0,0,-1--1--1,,1|(180,280)|
12,10,0,100,420,50,15,3,4,0,4,0,0,0,0,-1--1--1,255-0-0,|12||0-0-0,0,0,0,0,0,0
Note
10,11,pending,320,420,40,15,3,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\
)";

constexpr int tank = 1, cloud = 2, valve = 3, pipe_in = 5, link = 9, note = 10;

struct rgb {
    int r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream &operator<<(std::ostream &out, const rgb &c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }
const rgb white{255, 255, 255}, black{0, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0},
    magenta{255, 0, 255};

// The sketch's canvas: magenta, so that whatever the painter leaves out shows.
struct canvas : classic_test::canvas {
    explicit canvas(int w = 400, int h = 480) : classic_test::canvas(w, h, wxColour(255, 0, 255)) {}
};

rgb at(const wxImage &image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
// Curves are drawn smoothed: a pixel counts as blue when blue clearly outweighs the rest.
bool bluish(const rgb &c) { return c.b - std::max(c.r, c.g) > 60; }
bool dark(const rgb &c) { return c.r + c.g + c.b < 3 * 160; }
bool near_where(const wxImage &image, int x, int y, bool (*test)(const rgb &), int radius = 1)
{
    for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++)
            if (test(at(image, x + dx, y + dy))) return true;
    return false;
}
class SketchPainter : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files_test::start_engine_parts();
        preferences.begin();
        set_engine_defaults();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        load_system_colours();
        load_sketch_pictures();
        folder = new test_support::temp_folder("sketch_paint");
        std::string path = folder->file("painted.mdl");
        std::ofstream(path) << fixture;
        model = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        preferences.end();
        reset_message_counts();  // what the shared model's load counted is no test's
    }
    static void TearDownTestSuite()
    {
        free_model(model, 0);
        free_sketch_resources();
        destroy_classic_windows();  // the shared brushes and pen of the system colours
        delete folder;
    }
    void SetUp() override
    {
        preferences.use();
        ASSERT_NE(model, nullptr);
        record = make_model_window_record(model, "/m/painted.mdl", nullptr, 0);
        state = model_window_state(record);
        state->view_index = 0;
        state->client_width = 400;
        state->client_height = 480;
        view = sketch_state_view(state);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view_object_kind(view, note), sketch_kind_comment);
    }
    void TearDown() override
    {
        for (int i = 1; i < view_record(view)->object_count; i++)
            if (unsigned char *o = view_object(view, i)) o[3] = 0;  // no selection left over
        close_sketch_window(record, 0);
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    wxImage paint(canvas &c, const PelgorRect *update = nullptr)
    {
        paint_sketch_window(record, c.context, update);
        return c.image();
    }
    // Paints the view with an input/output object of the type (the byte other objects use
    // as label position) and stored text in the box 50..150 x 80..120, under a tool other
    // than the pointer, so that the painter draws the control itself.
    wxImage paint_io_object(canvas &c, int type, const char *text)
    {
        tag_node_object node{};
        node.kind = sketch_kind_comment;
        node.x = 100, node.y = 100, node.width = 50, node.height = 20;
        node.flags = node_flag_text | node_flag_reference;
        node.label_position = static_cast<int8_t>(type);
        const int number = view_record(view)->object_count;
        EXPECT_NE(add_node_object(view, &node, text, number), 0u);
        state->action_code = 4;
        wxImage image = paint(c);
        erase_sketch_object(view, number);
        return image;
    }
    tag_arrow_geometry geometry_of(int arrow)
    {
        tag_sketch_edit edit;
        edit.model = model;
        edit.view = view;
        tag_arrow_geometry g;
        EXPECT_EQ(compute_arrow_geometry(&edit, arrow, &g), 1);
        return g;
    }

    static model_hnd model;
    static test_support::temp_folder *folder;
    static inline suite_preferences preferences;
    classic_window_rec *record = nullptr;
    tag_sketch_state *state = nullptr;
    tag_sketch_view *view = nullptr;
};
model_hnd SketchPainter::model = nullptr;
test_support::temp_folder *SketchPainter::folder = nullptr;

TEST_F(SketchPainter, ObjectsLandWhereTheirGeometryPutsThem)
{
    canvas c;
    wxImage image = paint(c);
    if (const char *png = getenv("PELGOR_PAINT_PNG")) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
    }
    struct {
        int row, x, y;
        rgb colour;
        const char *what;
    } rows[] = {
        {1, 220, 200, black, "stock outline, left edge"},
        {2, 299, 190, black, "stock outline, right edge (exclusive right)"},
        {3, 225, 185, yellow, "stock fill from the view"},
        {4, 215, 185, white, "background outside the stock"},
        {5, 180, 198, black, "pipe into the stock: upper line at half width 2"},
        {6, 180, 202, black, "pipe: lower line"},
        {7, 180, 200, white, "pipe: hollow between its lines"},
        {8, 144, 195, black, "valve figure: left side edge"},
        {9, 156, 195, black, "valve figure: right side edge"},
        {10, 150, 196, white, "valve figure: open between its edges above the crossing"},
        {11, 37, 189, black, "cloud picture (40 x 24) at its own size, centred on the object"},
        {12, 40, 200, white, "inside the cloud"},
        {13, 20, 200, white, "the object's box is larger: the picture is not stretched to it"},
        {16, 23, 200, black, "the cloud's left edge, 17 pixels left of its centre"},
        {14, 53, 408, red, "comment with its own fill"},
        {15, 50, 420, black, "comment outline"},
    };
    for (const auto &r : rows) EXPECT_EQ(at(image, r.x, r.y), r.colour) << "row " << r.row << ": " << r.what;
    // the name of the stock and the comment's text are written inside their boxes
    bool tank_text = false, note_text = false;
    for (int y = 190; y < 210; y++)
        for (int x = 240; x < 280; x++) tank_text = tank_text || at(image, x, y) == black;
    for (int y = 410; y < 430; y++)
        for (int x = 80; x < 120; x++) note_text = note_text || at(image, x, y) == black;
    EXPECT_TRUE(tank_text);
    EXPECT_TRUE(note_text);
}

TEST_F(SketchPainter, CurvedLinkFollowsItsCircleAndEndsInASolidHead)
{
    canvas c;
    wxImage image = paint(c);
    // the circle through both ends and the handle (180, 280) has its centre at (180, 425)
    // and radius 145: its top is the handle, and at 30 degrees off the top it passes
    // (180 +- 72.5, 425 - 125.6)
    EXPECT_TRUE(near_where(image, 180, 280, bluish));
    EXPECT_TRUE(near_where(image, 180 - 72, 299, bluish, 2));
    EXPECT_EQ(at(image, 180, 290), white) << "the arc is a line, not a filled segment";
    tag_arrow_geometry g = geometry_of(link);
    ASSERT_NE(g.arc[2], 0) << "an arc";
    // three pixels from the tip toward the base lies inside the head
    const double dx = g.base_x - g.end_x, dy = g.base_y - g.end_y, len = std::hypot(dx, dy);
    ASSERT_GT(len, 8);
    const int hx = static_cast<int>(g.end_x + 5 * dx / len), hy = static_cast<int>(g.end_y + 5 * dy / len);
    EXPECT_EQ(at(image, hx, hy), blue) << "inside the head at " << hx << "," << hy;
    // and the head is as wide as the preferences say: its base corners are 4 units either side
    const int bx = static_cast<int>(g.base_x - 3 * dy / len), by = static_cast<int>(g.base_y + 3 * dx / len);
    EXPECT_TRUE(near_where(image, bx, by, bluish));
}

TEST_F(SketchPainter, ThickLineKindsMakePipesOnlyOfFlows)
{
    auto *pipe = reinterpret_cast<tag_arrow_object *>(view_object(view, pipe_in));
    auto *arc = reinterpret_cast<tag_arrow_object *>(view_object(view, link));
    const uint8_t kept_route = arc->route;
    pipe->byte11 = 25;
    arc->byte11 = 25;
    arc->route = 0;  // straight
    canvas c;
    wxImage image = paint(c);
    pipe->byte11 = 22;
    arc->byte11 = 0;
    arc->route = kept_route;
    EXPECT_EQ(at(image, 180, 195), black) << "a pipe of half width 5";
    EXPECT_EQ(at(image, 180, 205), black);
    EXPECT_EQ(at(image, 180, 198), white);
    // a line kind from 20 up takes the view's line colour, not the arrow colour
    EXPECT_EQ(at(image, 180, 320), black) << "a straight link: one line";
    EXPECT_EQ(at(image, 180, 318), white) << "of width 1";
    EXPECT_EQ(at(image, 180, 322), white);
}

TEST_F(SketchPainter, HollowHeadsShowOnlyTheirOutline)
{
    set_preference(&tag_engine_preferences::arrowhead_filled, 0);
    canvas c;
    wxImage image = paint(c);
    set_preference(&tag_engine_preferences::arrowhead_filled, 1);
    tag_arrow_geometry g = geometry_of(link);
    const double dx = g.base_x - g.end_x, dy = g.base_y - g.end_y, len = std::hypot(dx, dy);
    const int hx = static_cast<int>(g.end_x + 9 * dx / len), hy = static_cast<int>(g.end_y + 9 * dy / len);
    EXPECT_EQ(at(image, hx, hy), white) << "inside the head at " << hx << "," << hy;
}

TEST_F(SketchPainter, PrintingScalesByResolutionAfterTheScrollAndIgnoresTheZoom)
{
    state->zoom = 50;
    state->scroll_x = state->scroll_y = 100;
    state->action_code = 9;  // handles are never printed
    set_printer_resolution(2 * cm_to_device(nullptr, 1, 2.54), 2 * cm_to_device(nullptr, 0, 2.54));
    canvas c;
    c.context->printer_kind = 1;
    wxImage image = paint(c);
    c.context->printer_kind = 0;  // the canvas gives its device back itself
    // the stock's box 220..300 x 180..220 at twice the resolution from (100, 100)
    EXPECT_EQ(at(image, 240, 200), black);
    EXPECT_EQ(at(image, 399, 200), black);
    EXPECT_EQ(at(image, 245, 165), yellow);
    EXPECT_EQ(at(image, 236, 165), white);
    // a handle would be drawn in screen mapping, around (50, 10)
    EXPECT_FALSE(near_where(image, 53, 10, dark, 1)) << "no resize handle on paper";
}

// A 2 x 2 picture, top row red and blue, bottom row green and white, as a bitmap file in a
// sized block (kind 30 data).
void *bitmap_file_block()
{
    const uint32_t file_bytes = 14 + 40 + 2 * 8, total = 4 + file_bytes;
    auto *block = static_cast<unsigned char *>(sized_alloc(total));
    memset(block, 0, total);
    auto put = [&](uint32_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) block[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, total, 4);
    block[4] = 'B', block[5] = 'M';
    put(6, file_bytes, 4);
    put(14, 54, 4);
    put(18, 40, 4), put(22, 2, 4), put(26, 2, 4), put(30, 1, 2), put(32, 24, 2);
    const unsigned char rows[16] = {0, 255, 0, 255, 255, 255, 0, 0,  // bottom: green, white (blue, green, red)
                                    0, 0, 255, 255, 0, 0, 0, 0};      // top: red, blue
    memcpy(block + 4 + 54, rows, sizeof rows);
    return block;
}

// The same picture packed as stored views keep it (kind 31 data): rows top down, at 32
// bits a pixel (bytes blue, green, red, 0), or the first bytes of them at another depth.
void *packed_picture_block(int bits_per_pixel = 32)
{
    static const unsigned char rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0};
    tag_picture_header header{};
    header.width = header.height = 2;
    header.row_bytes = bits_per_pixel * 2 / 8;
    header.planes = 1;
    header.bits_per_pixel = static_cast<uint16_t>(bits_per_pixel);
    return picture_to_block(&header, rows, static_cast<uint32_t>(header.row_bytes * 2));
}

TEST_F(SketchPainter, PicturesAreStretchedOverTheirBox)
{
    struct {
        int kind, x;
        void *data;
    } pictures[] = {{sketch_kind_bitmap, 80, bitmap_file_block()},
                    {sketch_kind_metafile, 200, packed_picture_block()}};
    const int first = view_record(view)->object_count;
    for (const auto &p : pictures) {
        ASSERT_NE(p.data, nullptr);
        tag_node_object node{};
        node.kind = static_cast<uint8_t>(p.kind);
        node.x = static_cast<int16_t>(p.x), node.y = 80, node.width = 40, node.height = 30;
        memcpy(&node.reference, &p.data, sizeof p.data);
        ASSERT_NE(add_node_object(view, &node, nullptr, view_record(view)->object_count), 0u);
    }
    canvas c;
    wxImage image = paint(c);
    for (int i = 0; i < 2; i++) {
        const int left = pictures[i].x - 40, top = 50;  // box 80 x 60: each picture pixel 40 x 30
        EXPECT_EQ(at(image, left + 10, top + 10), red) << "picture " << i;
        EXPECT_EQ(at(image, left + 70, top + 10), blue) << "picture " << i;
        EXPECT_EQ(at(image, left + 10, top + 50), green) << "picture " << i;
        EXPECT_EQ(at(image, left + 70, top + 50), white) << "picture " << i;
    }
    erase_sketch_object(view, first);
    erase_sketch_object(view, first + 1);
}

TEST_F(SketchPainter, OutputObjectsAreARisingLineWithTheirText)
{
    canvas c;
    wxImage image = paint_io_object(c, 1, "0,shown");  // an output control
    // box 50..150 x 80..120: from (50, 120) up to (70, 100), level to (96, 100), up to
    // (123, 94) and (150, 80)
    EXPECT_TRUE(near_where(image, 60, 110, dark, 1)) << "the first rise";
    EXPECT_TRUE(near_where(image, 136, 87, dark, 1)) << "the last rise";
    EXPECT_EQ(at(image, 60, 100), white) << "under the level stretch";
    bool text = false;
    for (int y = 92; y < 108; y++)
        for (int x = 86; x < 114; x++) text = text || (dark(at(image, x, y)) && y != 100 && y != 99);
    EXPECT_TRUE(text) << "the decoded text in the middle";
}

TEST_F(SketchPainter, InputObjectsAreASliderWithoutAValue)
{
    canvas c;
    wxImage image = paint_io_object(c, 0, "0,");  // an input control
    const uint32_t face = classic_colours().button_face;
    const rgb button{static_cast<int>(face & 0xFF), static_cast<int>((face >> 8) & 0xFF), static_cast<int>(face >> 16)};
    int track_rows = 0;
    for (int y = 80; y < 120; y++) track_rows += at(image, 120, y) == button;
    EXPECT_GT(track_rows, 0) << "the track in the button face colour";
    EXPECT_EQ(at(image, 120, 82), white) << "above the track the sketch shows through";
}

TEST_F(SketchPainter, ACommentWithAStoredFormButNoMarkerShowsNoText)
{
    auto *n = reinterpret_cast<tag_node_object *>(view_object(view, note));
    n->option11 = n->option12 = 254;
    canvas c;
    wxImage image = paint(c);
    n->option11 = n->option12 = 0;
    bool text = false;
    for (int y = 410; y < 430; y++)
        for (int x = 80; x < 120; x++) text = text || at(image, x, y) == black;
    EXPECT_FALSE(text);
    EXPECT_EQ(at(image, 53, 408), red) << "the box is still drawn";
}

TEST_F(SketchPainter, ZoomAndScrollScaleEveryPoint)
{
    struct {
        int row;
        int64_t zoom;
        int32_t scroll_x, scroll_y;
        int edge_x, edge_y, fill_x, fill_y;
    } rows[] = {
        {1, 200, 300, 300, 440 - 300, 400 - 300, 450 - 300, 370 - 300},  // box 440..600 x 360..440
        {2, 50, 0, 0, 110, 100, 113, 93},                                // box 110..150 x 90..110
        {3, 100, 50, 20, 170, 180, 175, 165},                            // box 170..250 x 160..200
    };
    for (const auto &r : rows) {
        state->zoom = r.zoom;
        state->scroll_x = r.scroll_x;
        state->scroll_y = r.scroll_y;
        canvas c;
        wxImage image = paint(c);
        EXPECT_EQ(at(image, r.edge_x, r.edge_y), black) << "row " << r.row;
        EXPECT_EQ(at(image, r.fill_x, r.fill_y), yellow) << "row " << r.row;
        EXPECT_EQ(at(image, r.edge_x - 3, r.fill_y), white) << "row " << r.row;
    }
}

TEST_F(SketchPainter, OnlyTheUpdateRectangleIsPainted)
{
    canvas c;
    PelgorRect left_half{0, 0, 200, 480};
    wxImage image = paint(c, &left_half);
    EXPECT_EQ(at(image, 150, 100), white) << "background inside the update";
    EXPECT_EQ(at(image, 225, 185), magenta) << "the stock lies outside the update";
    EXPECT_EQ(at(image, 53, 408), red) << "the comment lies inside";
    EXPECT_EQ(at(image, 199, 198), black) << "the pipe up to the update's edge";
    EXPECT_EQ(at(image, 201, 198), magenta);
}

TEST_F(SketchPainter, SelectedObjectsAreDrawnInvertedOverTheRest)
{
    reinterpret_cast<tag_node_object *>(view_object(view, tank))->spare_3 |= 0x01;
    canvas c;
    wxImage image = paint(c);
    EXPECT_EQ(at(image, 225, 185), blue) << "yellow fill XOR white";
    EXPECT_EQ(at(image, 220, 200), white) << "black outline XOR white";
    EXPECT_EQ(at(image, 53, 408), red) << "unselected objects keep their colours";
    // a black-and-white context draws the selection white on black
    canvas mono;
    mono.context->colour = 0;
    wxImage bw = paint(mono);
    EXPECT_EQ(at(bw, 225, 185), black);
    EXPECT_EQ(at(bw, 220, 200), white);
}

TEST_F(SketchPainter, EquationsToolInvertsVariablesThatStillNeedAnEquation)
{
    canvas before;
    wxImage plain = paint(before);
    EXPECT_EQ(at(plain, 285, 410), yellow) << "pending: box 280..360 x 405..435";
    state->action_code = 7;
    canvas c;
    wxImage image = paint(c);
    EXPECT_EQ(at(image, 285, 410), blue) << "only A FUNCTION OF: drawn inverted";
    EXPECT_EQ(at(image, 225, 185), yellow) << "Tank has its equation";
}

TEST_F(SketchPainter, ErasingRemovesAnObjectAndHiddenObjectsAreNeverDrawn)
{
    canvas c;
    paint(c);
    record->draw_context = c.context;
    draw_sketch_arrow(record, link, arrow_erase);
    paint_sketch_object(record, note, 0);
    draw_sketch_word(record, tank, 1, word_erase, 0);
    record->draw_context = nullptr;
    wxImage image = c.image();
    EXPECT_FALSE(near_where(image, 180, 280, bluish, 2)) << "the erasing pen covers the one-pixel arc";
    EXPECT_EQ(at(image, 225, 185), white) << "the stock's box is cleared";
    EXPECT_EQ(at(image, 220, 200), white);
    EXPECT_EQ(at(image, 53, 408), red) << "redrawn in place";

    auto *node = reinterpret_cast<tag_node_object *>(view_object(view, tank));
    node->option7 |= 0x40;
    reinterpret_cast<tag_arrow_object *>(view_object(view, pipe_in))->byte9 |= 0x80;
    canvas again;
    wxImage hidden = paint(again);
    node->option7 &= 0x3F;
    reinterpret_cast<tag_arrow_object *>(view_object(view, pipe_in))->byte9 &= 0x3F;
    EXPECT_EQ(at(hidden, 225, 185), white) << "a hidden word";
    EXPECT_EQ(at(hidden, 200, 198), white) << "a hidden pipe";
    EXPECT_EQ(at(hidden, 144, 195), black) << "the rest is drawn";
}

TEST_F(SketchPainter, ResizeHandleAndPointCirclesFollowTheTool)
{
    state->action_code = 9;  // the handles pointer: every object gets its handle
    canvas c;
    wxImage image = paint(c);
    // the stock's handle: a circle of radius 3 around its lower right corner (300, 220)
    EXPECT_TRUE(near_where(image, 303, 220, dark, 0));
    EXPECT_EQ(at(image, 300, 220), white) << "the circle is filled with the background";
    // the arc's handle point gets its circle too
    EXPECT_TRUE(near_where(image, 183, 280, bluish, 1));
    EXPECT_EQ(at(image, 180, 280), white);
    // printing draws no handles
    state->action_code = 0;
    canvas plain;
    wxImage none = paint(plain);
    EXPECT_EQ(at(none, 303, 220), white);
}

TEST_F(SketchPainter, RubberBandGoesOnTheBackBufferAndAway)
{
    static bool registered = false;
    if (!registered) {
        PelgorWindowClass info{};
        info.procedure = PelgorDefWindowProc;
        info.class_name = "sketch_paint_test";
        ASSERT_EQ(PelgorRegisterClass(&info), 1);
        registered = true;
    }
    PelgorHandle window = PelgorCreateWindow(0, "sketch_paint_test", "sketch", 0x10000000, 0, 0, 300, 200, nullptr, 0,
                                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    record->window = window;
    state->zoom = 200;
    state->selection_x1 = 10, state->selection_y1 = 10, state->selection_x2 = 60, state->selection_y2 = 40;
    EXPECT_EQ(drag_rectangle_feedback(record, 1, 1), 1);
    wxBitmap *buffer = PelgorWindowOf(window)->back_buffer;
    ASSERT_NE(buffer, nullptr);
    wxImage band = buffer->ConvertToImage();
    ASSERT_TRUE(band.HasAlpha());
    EXPECT_GT(band.GetAlpha(20, 50), 0) << "the band's left edge at 10 x 200 %";
    EXPECT_EQ(band.GetAlpha(60, 50), 0) << "no fill inside";
    EXPECT_EQ(drag_rectangle_feedback(record, 1, 0), 1);
    EXPECT_EQ(PelgorWindowOf(window)->back_buffer, nullptr);
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    EXPECT_EQ(drag_rectangle_feedback(record, 1, 1), 0) << "the toolkit panel draws its own";
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
    record->window = nullptr;
    PelgorDestroyWindow(window);
}

TEST_F(SketchPainter, SelectionByCommandAndByRectangle)
{
    auto selected = [&](int i) { return (view_object(view, i)[3] & 1) != 0; };
    select_sketch_objects(record, 1, 354);
    EXPECT_TRUE(selected(tank));
    EXPECT_TRUE(selected(link)) << "arrows";
    EXPECT_TRUE(selected(note)) << "kind 11 and above";
    EXPECT_EQ(state->selection_state, 3);
    select_sketch_objects(record, 1, 428);
    EXPECT_TRUE(selected(tank)) << "boxed variables";
    EXPECT_FALSE(selected(note));
    // a rectangle over the flow's name selects its valve too, not the stock
    state->selection_x1 = 120, state->selection_y1 = 225, state->selection_x2 = 180, state->selection_y2 = 240;
    select_sketch_objects(record, 1, -1);
    EXPECT_TRUE(selected(4));
    EXPECT_TRUE(selected(valve));
    EXPECT_FALSE(selected(tank));
    EXPECT_EQ(state->selection_state, 1);
    EXPECT_EQ(state->selection_x1, 180) << "maxima first";
    // an object on a layer above the current one is passed over
    reinterpret_cast<tag_node_object *>(view_object(view, 4))->option7 = 3;
    select_sketch_objects(record, 1, -1);
    reinterpret_cast<tag_node_object *>(view_object(view, 4))->option7 = 0;
    EXPECT_FALSE(selected(4));
    EXPECT_TRUE(moves_away(3, 4, 1, 0));
    EXPECT_FALSE(moves_away(3, 4, -1, 0));
}

// The two-stock model of the toolkit tests: its view colours come from the file (outline
// navy, fill cream, background alice blue).
TEST_F(SketchPainter, TheTwoStockModelPaintsInItsOwnColours)
{
    model_hnd other = load_model_text(PELGOR_TESTDATA_DIR "/models/gui_two_stocks.mdl", 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(other, nullptr);
    classic_window_rec *window = make_model_window_record(other, "/m/gui_two_stocks.mdl", nullptr, 0);
    tag_sketch_state *s = model_window_state(window);
    s->view_index = 0;
    s->client_width = 800;
    s->client_height = 480;
    canvas c(800, 480);
    paint_sketch_window(window, c.context, nullptr);
    wxImage image = c.image();
    if (const char *png = getenv("PELGOR_TWO_STOCKS_PNG")) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
    }
    const rgb alice{240, 248, 255}, cream{255, 255, 220}, navy{0, 0, 128};
    EXPECT_EQ(at(image, 10, 10), alice) << "the view's background";
    EXPECT_EQ(at(image, 235, 190), cream) << "Water in Tank: box 230..370 x 185..255";
    EXPECT_EQ(at(image, 230, 240), navy);
    close_sketch_window(window, 0);
    free_model(other, 0);
}

TEST(SketchResources, CursorsBitmapsAndTheProgramIconComeFromTheLanguageFile)
{
    files_test::start_engine_parts();
    load_sketch_resources();
    for (int i = 0; i < sketch_cursor_count; i++) {
        if (sketch_cursor_resources[i] > 0) {
            EXPECT_NE(sketch_cursor(i), nullptr) << "entry " << i;
        } else if (sketch_cursor_resources[i] == 0) {
            EXPECT_EQ(sketch_cursor(i), nullptr) << "entry " << i;
        }
    }
    EXPECT_EQ(sketch_cursor(sketch_cursor_count), nullptr);
    for (int id : {23, 24, 26, 75}) {
        PelgorHandle bitmap = PelgorLoadBitmap(id);
        EXPECT_NE(bitmap, nullptr) << "bitmap " << id;
        if (bitmap) PelgorDeleteObject(bitmap);
    }
    PelgorHandle icon = PelgorLoadIcon(3);
    EXPECT_NE(icon, nullptr);
    if (icon) PelgorDestroyIcon(icon);
    PelgorHandle shared = sketch_cursor(7);
    free_sketch_resources();
    EXPECT_EQ(sketch_cursor(1), nullptr);
    PelgorDestroyCursor(shared);  // cursor 1149 outlives the table: its other users free it
    // the sizes by the icon-size preference; out of range counts as 2
    const int32_t kept = session_preferences().icon_size;
    struct {
        int setting, icon, button, label, large;
    } rows[] = {{0, 16, 10, 7, 0}, {2, 32, 20, 9, 0}, {3, 40, 22, 11, 1}, {6, 64, 32, 17, 1}, {9, 32, 20, 9, 0},
                {-1, 32, 20, 9, 0}};
    for (const auto &r : rows) {
        set_preference(&tag_engine_preferences::icon_size, r.setting);
        EXPECT_EQ(classic_icon_size(), r.icon) << "setting " << r.setting;
        EXPECT_EQ(toolbar_button_size(), r.button) << "setting " << r.setting;
        EXPECT_EQ(icon_label_font_size(), r.label) << "setting " << r.setting;
        EXPECT_EQ(large_icons(), r.large) << "setting " << r.setting;
    }
    set_preference(&tag_engine_preferences::icon_size, kept);
}

TEST(SketchShapes, ThickOutlinesFromOnePixelLines)
{
    canvas c(60, 50);
    PelgorHandle pen = PelgorCreatePen(0, 1, 0x000000), brush = PelgorCreateSolidBrush(0x0000FF);
    PelgorSelectObject(c.device, pen);
    PelgorSelectObject(c.device, brush);
    c.memory.SetBackground(*wxWHITE_BRUSH);
    c.memory.Clear();
    draw_thick_box(c.device, 10, 10, 40, 30, 3, 0);
    wxImage box = c.image();
    struct {
        int row, x, y;
        rgb colour;
    } rows[] = {{1, 10, 20, black}, {2, 12, 20, black}, {3, 13, 20, red},   {4, 9, 20, white},
                {5, 40, 20, black}, {6, 41, 20, white}, {7, 20, 11, black}, {8, 25, 20, red}};
    for (const auto &r : rows) EXPECT_EQ(at(box, r.x, r.y), r.colour) << "row " << r.row;
    c.memory.Clear();
    draw_thick_box(c.device, 10, 10, 40, 30, 3, 2);
    EXPECT_EQ(at(c.image(), 25, 20), white) << "fill mode 2: the frame only";
    c.memory.Clear();
    draw_thick_ellipse(c.device, 10, 10, 50, 40, 2, 0);
    EXPECT_EQ(at(c.image(), 30, 25), white) << "a thick ellipse is not filled";
    draw_thick_ellipse(c.device, 10, 10, 50, 40, 1, 0);
    EXPECT_EQ(at(c.image(), 30, 25), red) << "a thin one takes the caller's brush";
    // a flat triangle (no room for the thickness) keeps its corners instead of dividing by 0
    PelgorPoint flat[3] = {{20, 20}, {20, 20}, {20, 20}};
    EXPECT_EQ(draw_thick_triangle_up(c.device, flat, 3, 4), 1);
    PelgorSelectObject(c.device, PelgorGetStockObject(7));
    PelgorSelectObject(c.device, PelgorGetStockObject(5));
    PelgorDeleteObject(pen);
    PelgorDeleteObject(brush);
}

// Previews of a 40 x 24 control: centre (20, 12), r = 10.
TEST(SketchShapes, DialogPreviewsOfLineKindsAndShapes)
{
    struct {
        int row, control;
        int x, y;
        rgb colour;
    } rows[] = {
        {1, 1343, 2, 12, black},   {2, 1343, 2, 11, white},   // kind 0: one thin line across
        {3, 1344, 5, 11, black},   {4, 1344, 5, 13, black},   {5, 1344, 5, 12, white},  // kind 21: two lines
        {6, 1348, 5, 7, black},    {7, 1348, 5, 12, white},   // kind 25: five apart
        {8, 1351, 5, 11, black},   {9, 1351, 5, 9, white},    // kind 14: four wide
        {10, 1354, 2, 12, white},  // nothing
        {11, 1362, 10, 12, black}, {12, 1362, 20, 12, white}, // a box from cx - r
        {13, 1369, 20, 2, black},  {14, 1369, 20, 12, white}, // a diamond's top corner
        {15, -1, 20, 12, black},   {16, -1, 20, 9, white},    // the colour bar
        {17, 9999, 2, 12, black},  // any other id: a line
    };
    for (const auto &r : rows) {
        canvas c(40, 24);
        c.memory.SetBackground(*wxWHITE_BRUSH);
        c.memory.Clear();
        PelgorRect rect{0, 0, 40, 24};
        draw_sketch_shape_preview(r.control, c.context, &rect);
        // slanting lines are smoothed: dark enough counts as black there
        const rgb got = at(c.image(), r.x, r.y);
        if (r.colour == black) EXPECT_TRUE(dark(got)) << "row " << r.row << ": " << got;
        else EXPECT_EQ(got, r.colour) << "row " << r.row;
    }
}

TEST(SketchShapes, DisplayBytesChangeOnlyThemselves)
{
    tag_node_object node{};
    node.values[2] = static_cast<int32_t>(0x7F030201u);
    set_sketch_word_text_alignment(&node, 0x1FF);
    EXPECT_EQ(sketch_word_text_alignment(&node), -1) << "the low byte, sign-extended";
    EXPECT_EQ(sketch_word_hide_shadow(&node), 1);
    EXPECT_EQ(sketch_word_loop_highlight(&node), 3);
    EXPECT_EQ(static_cast<uint32_t>(node.values[2]) >> 24, 0x7Fu);
    set_sketch_word_loop_highlight(&node, 0);
    set_sketch_word_hide_shadow(&node, 0);
    EXPECT_EQ(static_cast<uint32_t>(node.values[2]), 0x7F00FF00u);
}

TEST(DarkModeColours, WhiteOnlyInTheDarkAppearanceOfTheNewGui)
{
    tag_gui_services stand_ins = gui_services;
    static int dark = 0;
    stand_ins.newgui_is_dark_appearance = [] { return dark; };
    services_scope<tag_gui_services> scope(stand_ins);
    tag_hblk_head **block = hblk_create(0, 0, 0);
    const uint32_t off = hblk_append(block, 2 * sizeof(yfont), 0);
    ASSERT_NE(off, 0u);
    struct {
        int row, toolkit, appearance, force;
        int32_t first, second;  // colours of the two records after the call, from 0 and 0xFF
        bool dark_mode;
    } rows[] = {
        {1, 1, 1, 0, 0xFFFFFF, 0xFF, true},     {2, 1, 1, 1, 0xFFFFFF, 0xFFFFFF, true},
        {3, 1, 0, 1, 0, 0xFF, false},           {4, 0, 1, 1, 0, 0xFF, false},
        {5, 0, 0, 0, 0, 0xFF, false},
    };
    const int32_t saved = session_preferences().toolkit_gui;
    for (const auto &r : rows) {
        auto *fonts = reinterpret_cast<yfont *>(hblk_bytes(block, off));
        fonts[0].colour = 0;
        fonts[1].colour = 0xFF;
        set_preference(&tag_engine_preferences::toolkit_gui, r.toolkit);
        dark = r.appearance;
        EXPECT_EQ(engine_dark_mode(), r.dark_mode) << "row " << r.row;
        EXPECT_EQ(ForceWhiteInBlock(2, block, off, r.force), 2) << "row " << r.row;
        fonts = reinterpret_cast<yfont *>(hblk_bytes(block, off));
        EXPECT_EQ(fonts[0].colour, r.first) << "row " << r.row;
        EXPECT_EQ(fonts[1].colour, r.second) << "row " << r.row;
    }
    EXPECT_EQ(ForceWhiteInBlock(3, block, (*block)->curind - 20, 1), 0) << "records past the end";
    EXPECT_EQ(ForceWhiteInBlock(1, nullptr, 0, 1), 0);
    set_preference(&tag_engine_preferences::toolkit_gui, saved);
    hblk_free(block);
    EXPECT_EQ(DarkModeWindowColour(), classic_colours().window);
}

TEST(StoredPictures, PackedRowsBecomeABitmapTopRowFirst)
{
    void *block = packed_picture_block();
    ASSERT_NE(block, nullptr);
    PelgorHandle bitmap = stored_picture_to_handle(block);
    ASSERT_NE(bitmap, nullptr);
    wxImage image = PelgorRecordAs<PelgorBitmapRecord>(bitmap, kind_bitmap)->bitmap->ConvertToImage();
    EXPECT_EQ(at(image, 0, 0), red);
    EXPECT_EQ(at(image, 1, 0), blue);
    EXPECT_EQ(at(image, 1, 1), white);
    PelgorDeleteObject(bitmap);
    void *grey = packed_picture_block(8);
    EXPECT_EQ(stored_picture_to_handle(grey), nullptr) << "a depth the reader does not take";
    EXPECT_EQ(stored_picture_to_handle(nullptr), nullptr);
    sized_free(block);
    sized_free(grey);
}

}  // namespace
