// Classic graphics windows on real windows under a private X server: a graph of two runs
// opens through the graph output service in a window of its own, paints both series,
// saves a transfer file and a picture, copies a picture, and closes with its graph.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_road.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/outputs/graphics_selection.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/shared/text_block_layout.h"
#include "engine/session/preference_table.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/session/display_runs.h"
#include "engine/files/prompt_names.h"
#include "engine/session/run_model_file.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/engine_start.h"
#include "engine/sim/sim_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/tool_registry.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// The tests send these as wm_command numbers. The closing test shows how they work together: after
// 122 the close command 492 answers 0 and the graph stays open, and after 123 the same command
// answers 1 and the graph goes.
constexpr uint64_t cmd_stay = 122, cmd_leave = 123, cmd_close = 492;

struct rgb {
    int r, g, b;
};
rgb at(const wxImage &image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
// Lines are drawn smoothed: a pixel counts when its colour clearly outweighs the rest.
bool bluish(const rgb &c) { return c.b - std::max(c.r, c.g) > 60; }
bool reddish(const rgb &c) { return c.r - std::max(c.g, c.b) > 60; }
bool white(const rgb &c) { return c.r > 240 && c.g > 240 && c.b > 240; }
// This is the colour draw_off_screen clears its bitmap to, so a pixel that passes was left
// unpainted by the draw routine.
bool magenta(const rgb &c) { return c.r > 240 && c.g < 20 && c.b > 240; }
// Searches a square of side 2 * radius + 1 around the point, 25 pixels at the default radius,
// because a smoothed line may fall a pixel or two beside its computed place. Nothing is clipped
// here, so the point must lie at least radius pixels inside the image.
bool near_where(const wxImage &image, int x, int y, bool (*test)(const rgb &), int radius = 2)
{
    for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++)
            if (test(at(image, x + dx, y + dy))) return true;
    return false;
}

// Two runs of one stock: run 1 rises across the plot, run 2 stays at half height.
tag_graph_record *two_run_graph()
{
    // The caller hands the record to graph_open_output and closes it through graph_close_output or
    // its window; the fixtures never delete it themselves.
    auto *g = new tag_graph_record{};
    g->title = "Stock A";
    g->window_title = "Graph: Stock A";
    g->x_variable = "Time";
    g->x_title = "Time (Month)";
    g->x_min = 0;
    g->x_max = 100;
    g->x_divisions = 4;
    g->y_divisions = 4;
    g->groups.push_back(tag_graph_group{"Widgets", 0, 100, 2});
    g->labels = {"Stock A : base", "Stock A : second"};
    g->elements = {"Stock A", "Stock A"};
    g->runs = {0, 1};
    tag_graph_points rising{}, flat{};
    // Points are in ten-thousandths of the plot, with y counted down from its top edge. For i = 0
    // the rising run is at (0, 10000), the lower left corner, and for i = 10 at (10000, 0), the
    // upper right; 5000 is half height. All values fit in 16 bits.
    for (int i = 0; i <= 10; i++) {
        rising.x.push_back(static_cast<uint16_t>(i * 1000));
        rising.y.push_back(static_cast<uint16_t>(10000 - i * 1000));
        flat.x.push_back(static_cast<uint16_t>(i * 1000));
        flat.y.push_back(5000);
    }
    g->points = {rising, flat};
    g->orientation = "LF";
    g->size_code = 2;
    const tag_engine_preferences &p = session_preferences();
    // The record's font order differs from that of the preferences: places 0 to 2 take the legend
    // fonts, and 3, 4 and 5 take graph fonts 1, 2 and 0.
    const yfont fonts[6] = {p.graph_legend_fonts[0], p.graph_legend_fonts[1], p.graph_legend_fonts[2],
                            p.graph_fonts[1],        p.graph_fonts[2],        p.graph_fonts[0]};
    for (int i = 0; i < 6; i++) g->fonts[i] = fonts[i];
    return g;
}

// Compares addresses only and never reads the record, so a test may ask about a graph that has
// already been closed.
bool is_open(const tag_graph_record *g)
{
    for (tag_graph_record *open : graph_open_outputs())
        if (open == g) return true;
    return false;
}

// The drawing of the record's draw routine in an off-screen bitmap of the window's size,
// with the plot mapping it leaves.
wxImage draw_off_screen(classic_window_rec *record, tag_plot_mapping *mapping)
{
    tag_graphics_part *part = graphics_part(record);
    wxBitmap bitmap(part->client_width, part->client_height, 24);
    wxMemoryDC memory(bitmap);
    // Magenta is neither a curve colour nor the white of the plot, so the pixels the routine
    // leaves alone can be told from those it fills.
    memory.SetBackground(wxBrush(wxColour(255, 0, 255)));
    memory.Clear();
    PelgorHandle device = PelgorMakeDC(nullptr, false, &memory);
    tag_draw_context *c = get_window_context(nullptr, device, device);
    c->colour = 1;
    // The context is given the window's client size, so that the picture and the mapping it yields
    // have the window's own pixel measures.
    c->fixed_width = part->client_width;
    c->fixed_height = part->client_height;
    // The draw routine receives only the record, so the off-screen context is put into the record
    // for the call, and the window's own context is put back afterwards.
    void *saved = record->draw_context;
    record->draw_context = c;
    part->width = part->client_width;
    part->height = part->client_height;
    // The painted mark is cleared for the drawing and set to 1 after it, whatever it was before. A
    // test that waits for the window's own first paint must therefore do so before calling this
    // function.
    part->painted = 0;
    part->draw(record);
    part->painted = 1;
    record->draw_context = saved;
    *mapping = part->mapping;
    // Things are given back in reverse order of making: the context first, then the device record
    // it draws through, and last the bitmap, which wxWidgets wants out of the memory DC before it
    // is used elsewhere.
    release_draw_context(c);
    PelgorReleaseDCRecord(nullptr, device);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Dark pixels (text) in the band of rows from top to bottom.
bool dark_in_rows(const wxImage &image, int top, int bottom)
{
    // The bottom row is not included, and the band is cut to the image, so an empty or outlying
    // band gives false. A pixel counts when its three channels sum to less than 300; the magenta
    // ground sums to 510 and so is no text.
    for (int y = std::max(top, 0); y < std::min(bottom, image.GetHeight()); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100) return true;
    return false;
}

// Each test starts with the two-run graph open and its window painted. A test that closes the
// graph itself must set graph to null, since TearDown takes a non-null pointer for one it may
// still have to close.
class GraphicsWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_window_engine();
    }
    void SetUp() override
    {
        set_engine_defaults();
        apply_font_defaults();
        classic_test::make_main_window(900, 700);
        // The table in force is copied and just its graph entry replaced, so the other services
        // stay as they were. This has to be in place before graph_open_output below, which reaches
        // the classic window through it.
        tag_gui_services classic = gui_services;
        classic.show_graph_output = show_graph_in_classic_window;
        services = std::make_unique<services_scope<tag_gui_services>>(classic);
        graph = two_run_graph();
        ASSERT_EQ(graph_open_output(graph), 1);
        record = graph_window_record(graph);
        ASSERT_NE(record, nullptr);
        window = graphics_window_of(record);
        ASSERT_NE(window, nullptr);
        // Painting comes from the event loop, so the loop has to run before a test can use the
        // part's mapping or its text places.
        EXPECT_TRUE(run_until([&] { return graphics_part(record)->painted != 0; }, 3s)) << "the window paints";
    }
    void TearDown() override
    {
        // The graph is closed while the classic service and the main window still exist. Only
        // after all windows are gone is the count of draw contexts compared with zero, so a
        // context that any test failed to give back shows up here.
        if (graph && graph_window_record(graph)) graph_close_output(graph);
        services.reset();
        classic_test::take_down_main_window();
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    std::unique_ptr<services_scope<tag_gui_services>> services;
    tag_graph_record *graph = nullptr;
    classic_window_rec *record = nullptr;
    PelgorHandle window = nullptr;
};

TEST_F(GraphicsWindow, AGraphOfTwoRunsOpensInAGraphicsWindowAndDrawsBothRuns)
{
    char name[64] = "";
    PelgorGetClassName(window, name, sizeof name);
    EXPECT_STREQ(name, "Pelgor_graphics");
    char title[128] = "";
    PelgorGetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Graph: Stock A");
    PelgorWindowRecord *w = PelgorWindowOf(window);
    ASSERT_TRUE(w && w->toolkit_window);
    // The picture is taken of the parent when there is one, so that the frame around the graph is
    // in it too.
    classic_test::save_screenshot(w->toolkit_window->GetParent() ? w->toolkit_window->GetParent() : w->toolkit_window,
                                  "classic_graph_two_runs.png");

    tag_plot_mapping m{};
    wxImage image = draw_off_screen(record, &m);
    ASSERT_EQ(m.made, 1);
    ASSERT_LT(m.x_pixel_low, m.x_pixel_high);
    ASSERT_LT(m.y_pixel_low, m.y_pixel_high);
    EXPECT_FLOAT_EQ(m.y_value_high, 100);
    EXPECT_EQ(m.x_variable, "Time");
    // Pixel rows grow downward, so the low y pixel is the plot's top edge, although the high
    // value, 100, belongs there. The two helpers below turn fractions of the plot into pixels,
    // y_at counting from the top.
    const int x0 = m.x_pixel_low, x1 = m.x_pixel_high, top = m.y_pixel_low, bottom = m.y_pixel_high;
    auto x_at = [&](double f) { return static_cast<int>(x0 + f * (x1 - x0)); };
    auto y_at = [&](double f) { return static_cast<int>(top + f * (bottom - top)); };
    // the first run in the first palette colour (blue), rising from the lower left
    EXPECT_TRUE(near_where(image, x_at(0.25), y_at(0.75), bluish));
    // At x = 6500 the rising run stands at 10000 - 6500 = 3500, which is 0.35 of the height from
    // the top; likewise 2500 gives the 0.75 above.
    EXPECT_TRUE(near_where(image, x_at(0.65), y_at(0.35), bluish));
    // the second run in the second colour (red), level at half height
    EXPECT_TRUE(near_where(image, x_at(0.125), y_at(0.5), reddish));
    // Both samples keep clear of the middle of the plot, where the two runs cross at (5000, 5000)
    // and one line covers the other.
    EXPECT_TRUE(near_where(image, x_at(0.875), y_at(0.5), reddish));
    // the plot area is filled, what lies outside it is left to the window's background
    EXPECT_TRUE(white(at(image, x_at(0.125), y_at(0.125))));
    EXPECT_TRUE(magenta(at(image, 2, 2)));
    // the legend below the plot shows a sample line of each run
    bool blue_sample = false, red_sample = false;
    // The search starts below the plot's last row, so the curves themselves cannot pass for legend
    // samples.
    for (int y = bottom + 1; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++) {
            blue_sample = blue_sample || bluish(at(image, x, y));
            red_sample = red_sample || reddish(at(image, x, y));
        }
    EXPECT_TRUE(blue_sample);
    EXPECT_TRUE(red_sample);
}

TEST_F(GraphicsWindow, SavingWritesATransferFileOrAPictureByTheNamesExtension)
{
    test_support::temp_folder folder("graphics_save");
    // Both exports below are called with the same arguments except for the name, so its extension
    // alone decides the format.
    std::string transfer = folder.file("two_runs.gtx"), picture = folder.file("two_runs.pdf");
    ASSERT_EQ(export_graphics_window(window, record, export_to_file, transfer.c_str()), 1);
    std::string text = classic_test::read_text(transfer);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, text.find('\n')), "V161| - Mirelth graphics transfer format");
    // The search for the last line break starts before the file's final one, so what follows it is
    // the whole last line together with its ending.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "8|The End\n");
    tag_graphics_part *part = graphics_part(record);
    char extent[64];
    // Pixels become points at 72 to the inch: at 96 pixels an inch, a width of 600 gives 600 * 72
    // / 96 = 450. The product is formed before the whole-number division, so only the final
    // fraction is dropped.
    snprintf(extent, sizeof extent, "\n(0,0)-(%d,%d)\n", part->client_width * 72 / device_resolution(nullptr, 1),
             part->client_height * 72 / device_resolution(nullptr, 0));
    EXPECT_NE(text.find(extent), std::string::npos) << "the client area in points";
    // both curves of 11 points, each after its pen width, and the title as text
    size_t curves = 0;
    for (size_t at = text.find("|11\n"); at != std::string::npos; at = text.find("|11\n", at + 1)) curves++;
    EXPECT_EQ(curves, 2u);
    EXPECT_NE(text.find("\n5|1\n3|("), std::string::npos);
    EXPECT_NE(text.find(")7\nStock A\n"), std::string::npos);

    ASSERT_EQ(export_graphics_window(window, record, export_to_file, picture.c_str()), 1);
    // Every PDF file begins with these five characters, which is enough to tell it from the
    // transfer text.
    EXPECT_EQ(classic_test::read_text(picture).substr(0, 5), "%PDF-");
}

TEST_F(GraphicsWindow, ADragOnTheValueAxisChoosesTheValueRangeBetweenItsEnds)
{
    // The mapping is copied because the second half of the test spoils the window's own, while the
    // mouse points are still worked out from the good one.
    const tag_plot_mapping m = graphics_part(record)->mapping;
    ASSERT_EQ(m.made, 1) << "the first paint leaves the mapping";
    const int x = (m.x_pixel_low + m.x_pixel_high) / 2, span = m.y_pixel_high - m.y_pixel_low;
    // Packs a point as mouse messages carry it, y in the upper 16 bits and x in the lower: (300,
    // 100) becomes 100 * 65536 + 300 = 6553900.
    auto point = [](int px, int py) { return static_cast<int64_t>((py << 16) | (px & 0xFFFF)); };
    // The chosen range is shared state that outlives a window, so it is cleared before each drag;
    // otherwise an earlier choice could pass for this one.
    chosen_value_range = {};
    // the right button counts as the control key: the y axis
    SendMessageEmulation(window, wm_right_down, 0, point(x, m.y_pixel_low + span / 4));
    SendMessageEmulation(window, wm_mouse_move, 2, point(x, m.y_pixel_low + 3 * span / 4));
    SendMessageEmulation(window, wm_right_up, 0, point(x, m.y_pixel_low + 3 * span / 4));
    ASSERT_EQ(chosen_value_range.set, 1);
    // The press lies a quarter of the way down, at 100 - 25 = 75, and the release three quarters
    // down, at 25. The upper end is the high value though the drag ran downward. The tolerance of
    // 1 allows for whole pixels.
    EXPECT_NEAR(chosen_value_range.high, 75, 1);
    EXPECT_NEAR(chosen_value_range.low, 25, 1);

    // a press on an axis without a pixel range starts nothing at all
    chosen_value_range = {};
    // With both ends of the axis on one pixel there is no span by which to turn a pixel into a
    // value, so the drag must leave the range unset.
    graphics_part(record)->mapping.y_pixel_high = m.y_pixel_low;
    SendMessageEmulation(window, wm_left_down, 8, point(x, m.y_pixel_low + span / 4));
    SendMessageEmulation(window, wm_mouse_move, 1 | 8, point(x, m.y_pixel_low + span / 2));
    SendMessageEmulation(window, wm_left_up, 8, point(x, m.y_pixel_low + span / 2));
    EXPECT_EQ(chosen_value_range.set, 0);
}

TEST_F(GraphicsWindow, AFileThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    // the boxes show and are answered at once
    set_quiet_messages(0);
    PelgorSetBridgeMessageBox([](const char *, const char *, int) { return 1; });
    // Messages left from earlier work are taken away first, so that the two counted below come
    // from this loop alone.
    take_delivered_messages();
    test_support::temp_folder folder("graphics_refused");
    // The folder "missing" is never created, so neither the transfer file nor the picture can be
    // opened for writing.
    for (const char *name : {"missing/two_runs.gtx", "missing/two_runs.pdf"}) {
        std::string path = folder.file(name);
        EXPECT_EQ(export_graphics_window(window, record, export_to_file, path.c_str()), 0) << name;
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    PelgorSetBridgeMessageBox(nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, msg_box_error);
    EXPECT_NE(messages[0].text.find("graphics transfer file"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("two_runs.gtx"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[1].text.find("picture file"), std::string::npos) << messages[1].text;
    EXPECT_EQ(draw_contexts_in_use(), 0) << "the recording context was given back";
}

TEST_F(GraphicsWindow, CopyPutsAPictureOnTheClipboard)
{
    // Whatever an earlier test or copy left is cleared, so the formats found below can only come
    // from this command.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    SendMessageEmulation(window, wm_command, 489, 0);
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxS("application/pdf"))));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxTheClipboard->Close();
}

TEST_F(GraphicsWindow, TheMenusSaveCommandsAskForAFileAndLeaveTheStayFlag)
{
    // 487 Save and 493, the main menu's "Save Output As" while an output is in front
    static std::string asked;
    test_support::temp_folder folder("graphics_save_commands");
    engine_test::saved_service_tables tables;  // the stand-ins below go with the test
    // the chooser offers a PDF picture, chosen first, and the transfer text
    static tag_prompt_filters offered;
    gui_services.prompt_file_name = [](const char *, const char *, int, int low, int high, int select_low,
                                       int select_high, int, const char *) {
        offered = build_prompt_filters(low, high, select_low, select_high, nullptr);
        // The pointer leads into the string itself, so it holds only until the name is next
        // assigned; the loop does that before sending each command.
        return const_cast<char *>(asked.c_str());
    };
    for (uint64_t command : {487u, 493u}) {
        asked = folder.file("saved_" + std::to_string(command) + ".gtx");
        SendMessageEmulation(window, wm_command, command, 0);
        // The chooser has the PDF filter selected, yet the name ends in .gtx and transfer text is
        // written: the name decides, not the filter.
        EXPECT_EQ(classic_test::read_text(asked).substr(0, 5), "V161|") << command;
        EXPECT_EQ(record->stay, 0) << command;
        EXPECT_EQ(offered.patterns, (std::vector<std::string>{"*.pdf", "*.gtx"})) << command;
        // The selected filter is counted from 1, so this must hold before 1 is taken off to index
        // the patterns.
        ASSERT_GE(offered.selected, 1) << command;
        EXPECT_EQ(offered.patterns[offered.selected - 1], "*.pdf") << command;
    }
}

TEST_F(GraphicsWindow, ClosingTheWindowClosesTheGraphUnlessItStays)
{
    SendMessageEmulation(window, wm_command, cmd_stay, 0);
    EXPECT_EQ(SendMessageEmulation(window, wm_command, cmd_close, 0), 0) << "the stay flag holds it";
    EXPECT_TRUE(is_open(graph));
    SendMessageEmulation(window, wm_command, cmd_leave, 0);
    EXPECT_EQ(SendMessageEmulation(window, wm_command, cmd_close, 0), 1);
    EXPECT_FALSE(is_open(graph)) << "the graph went with its window";
    EXPECT_EQ(PelgorWindowOf(window), nullptr);
    // Tells TearDown that there is no graph left to close.
    graph = nullptr;
}

TEST_F(GraphicsWindow, AGraphTheEngineClosesTakesItsWindowAlong)
{
    // The opposite direction to the test above: here the graph is closed first, and both its
    // record and its window must follow.
    graph_close_output(graph);
    EXPECT_EQ(graph_window_record(graph), nullptr);
    EXPECT_EQ(PelgorWindowOf(window), nullptr);
    graph = nullptr;
}

// The Graph tool, run on an engine worker over two runs of the two-stock model, opens
// its graph in a graphics window through the classic entry of the graph service.
class GraphToolWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files_test::start_engine_parts();
        sim_services_install();
    }
    void SetUp() override
    {
        set_engine_defaults();
        apply_font_defaults();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);  // classic mode: the engine keeps the workbench variable
        classic_test::make_main_window(900, 700);
        tag_gui_services classic = gui_services;
        // With the other entry for tool graphs empty, the tool's graph has to come through
        // show_graph_output.
        classic.newgui_show_tool_graph = nullptr;
        classic.show_graph_output = show_graph_in_classic_window;
        services = std::make_unique<services_scope<tag_gui_services>>(classic);
    }
    void TearDown() override
    {
        // The tool is freed before the run state it worked on, and windows and services go after
        // both.
        if (tool) tool_free(tool);
        files_test::free_run_state();
        services.reset();
        classic_test::take_down_main_window();
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    // Two runs of the two-stock model, the second moving water twice as fast so that the
    // runs differ, both displayed, and the Graph tool on the given variable.
    void two_runs_and_graph_tool(const char *variable)
    {
        std::string path = folder.file("two_stocks.mdl");
        std::string model = test_support::read_file(files_test::fixture("gui_two_stocks.mdl"));
        test_support::write_file(path, model);
        char *run_file = nullptr;
        ASSERT_EQ(run_model_file(path.c_str(), "first", &run_file), run_model_done);
        // The name is copied because the second run sets the same pointer anew.
        std::string first = run_file;
        // The second run puts a new model in the session. The first is remembered here and freed
        // only once that run has succeeded.
        model_hnd first_model = session_model();
        size_t at = model.find("transfer fraction = 0.1");
        ASSERT_NE(at, std::string::npos);
        // The 23 characters replaced are exactly the length of the text searched for, so the rest
        // of the model stays as it was. The check before it matters, because replacing at npos
        // would throw.
        test_support::write_file(path, model.replace(at, 23, "transfer fraction = 0.2"));
        ASSERT_EQ(run_model_file(path.c_str(), "second", &run_file), run_model_done);
        free_model(first_model, 0);
        ASSERT_EQ(add_display_run(session_model(), display_run_last, first.c_str(), 1, 0), 1);
        ASSERT_EQ(add_display_run(session_model(), display_run_last, run_file, 1, 0), 1);
        // The variable is looked up only now, since it must belong to the second model, which is
        // the session's model from here on.
        set_workbench(session_model(), model_test::find_name(session_model(), variable));
        tool = tool_new(find_analysis_tool_type("Graph"), nullptr);
        ASSERT_NE(tool, nullptr);
    }
    // Runs the tool on an engine worker, as the palette's runner does.
    void run_tool_on_worker()
    {
        EXPECT_TRUE(on_worker([this] { run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()}); }, 10s));
    }
    std::unique_ptr<services_scope<tag_gui_services>> services;
    test_support::temp_folder folder{"graph_tool_window"};
    files_test::keep_directory directory;
    tool_hnd tool = nullptr;
};

TEST_F(GraphToolWindow, InClassicModeTheGraphToolShowsBothRunsInAGraphicsWindow)
{
    two_runs_and_graph_tool("Water in Basin");
    // Outputs are counted against this starting number, so the test does not depend on none being
    // open.
    size_t before = graph_open_outputs().size();
    run_tool_on_worker();
    ASSERT_EQ(graph_open_outputs().size(), before + 1);
    tag_graph_record *g = graph_open_outputs().back();
    // The second run leads the labels although it was added to the displayed runs after the first.
    EXPECT_EQ(g->labels, (std::vector<std::string>{"Water in Basin : second", "Water in Basin : first"}));
    classic_window_rec *record = graph_window_record(g);
    ASSERT_NE(record, nullptr);
    PelgorHandle window = graphics_window_of(record);
    ASSERT_NE(window, nullptr);
    char title[128] = "";
    PelgorGetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, g->window_title.c_str());
    EXPECT_EQ(g->ready, 1);
    EXPECT_TRUE(run_until([&] { return graphics_part(record)->painted != 0; }, 3s));
    tag_plot_mapping m{};
    wxImage image = draw_off_screen(record, &m);
    // The row limits stay a few pixels clear of the plot, so its frame is not taken for text.
    EXPECT_TRUE(dark_in_rows(image, 0, m.y_pixel_low - 2)) << "the title, in the tool's default font colour";
    EXPECT_TRUE(dark_in_rows(image, m.y_pixel_high + 3, image.GetHeight())) << "the tick texts and legend";
    if (PelgorWindowRecord *w = PelgorWindowOf(window))
        classic_test::save_screenshot(w->toolkit_window->GetParent(), "classic_graph_tool_two_runs.png");

    // a click on the graph's title names the workbench variable
    set_workbench(session_model(), model_test::find_name(session_model(), "Water in Tank"));
    const tag_text_spot *title_spot = nullptr;
    // A spot counts only with a nonzero id, so the same words drawn without one are passed over.
    for (const tag_text_spot &spot : graphics_part(record)->spots)
        if (spot.id != 0 && spot.text == "Water in Basin") title_spot = &spot;
    ASSERT_NE(title_spot, nullptr);
    // The middle of the title's box, packed like the mouse points of the drag test, with y in the
    // upper half.
    int64_t on_title = (static_cast<int64_t>((title_spot->top + title_spot->bottom) / 2) << 16) |
                       ((title_spot->left + title_spot->right) / 2);
    // The workbench variable is set to the other stock just before the click, so the name found
    // afterwards can only come from the click. Press and release share one point, which makes it a
    // click and not a drag.
    set_workbench(session_model(), model_test::find_name(session_model(), "Water in Tank"));
    SendMessageEmulation(window, wm_left_down, 1, on_title);
    SendMessageEmulation(window, wm_left_up, 0, on_title);
    EXPECT_STREQ(format_workbench_variable(0), "Water in Basin");
    SendMessageEmulation(window, wm_command, cmd_close, 0);
    EXPECT_EQ(graph_open_outputs().size(), before);
}

TEST_F(GraphToolWindow, RunAgainIntoItsOpenWindowTheOldGraphIsClosedAndItsRecordForgotten)
{
    two_runs_and_graph_tool("Water in Tank");
    size_t before = graph_open_outputs().size();
    // Naming the tool before its first run does no harm when it has no window yet: a new one
    // opens. The second run, named again, must reuse that window.
    set_rerun_tool_output(tool);
    run_tool_on_worker();
    ASSERT_EQ(graph_open_outputs().size(), before + 1);
    tag_graph_record *old_graph = graph_open_outputs().back();
    PelgorHandle window = graphics_window_of(graph_window_record(old_graph));
    ASSERT_NE(window, nullptr);

    set_rerun_tool_output(tool);
    run_tool_on_worker();
    // The rerun setting is shared state, so it is cleared before a later tool run could take over
    // a window by it.
    set_rerun_tool_output(nullptr);
    // the new graph took the window over; the old one went with its record
    ASSERT_EQ(graph_open_outputs().size(), before + 1);
    tag_graph_record *new_graph = graph_open_outputs().back();
    EXPECT_NE(new_graph, old_graph);
    EXPECT_EQ(graph_window_record(old_graph), nullptr);
    classic_window_rec *record = graph_window_record(new_graph);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(graphics_window_of(record), window);
    SendMessageEmulation(window, wm_command, cmd_close, 0);
    EXPECT_EQ(graph_open_outputs().size(), before);
}

// The box of the dark pixels of an image: left, top, right, bottom (right < left: none).
struct box {
    // The starting values are turned inside out, so the first dark pixel sets all four edges: a
    // lone one at (5, 7) gives 5, 7, 5, 7. With no dark pixel, right stays below left.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
box dark_box(const wxImage &image)
{
    box b;
    // Edges are inclusive pixel positions, and a pixel is dark when its channels sum to less than
    // 384, about half of white's 765.
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// A vertical font lays a text block out as one rotated line centred on the rectangle,
// reading upward or downward from the same place; margins and wrapping do not apply.
TEST(VerticalTextBlock, ReadsUpOrDownCentredInItsRectangle)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    set_engine_defaults();
    apply_font_defaults();
    box boxes[2];
    for (int down = 0; down < 2; down++) {
        wxBitmap bitmap(300, 300, 24);
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        PelgorHandle device = PelgorMakeDC(nullptr, false, &memory);
        tag_draw_context *c = get_window_context(nullptr, device, device);
        yfont font = session_preferences().graph_fonts[2];
        // The box is found from dark pixels alone, so the colour from the preferences is replaced
        // to keep the test independent of it.
        font.colour = 0;
        font.style |= down ? font_style_d : font_style_v;  // either bit stands the text up
        select_dc_font(c, &font, nullptr, 0, 0, 0, 0);
        // The rectangle is 20 wide and 200 high with its centre at (150, 150), the point both
        // boxes are measured against below.
        PelgorRect narrow{140, 50, 160, 250};  // far narrower than the text is long
        EXPECT_EQ(layout_text_block(c, narrow, 1, "Widgets per month"), 0);
        release_draw_context(c);
        PelgorReleaseDCRecord(nullptr, device);
        memory.SelectObject(wxNullBitmap);
        boxes[down] = dark_box(bitmap.ConvertToImage());
    }
    for (const box &b : boxes) {
        // Rules out a blank drawing first, whose box has its starting values and would make the
        // measures below meaningless.
        ASSERT_GE(b.right, b.left);
        // Text that had been wrapped to the 20 pixels, or left lying, would not be more than three
        // times as high as it is wide.
        EXPECT_GT(b.bottom - b.top, 3 * (b.right - b.left)) << "one line, standing";
        EXPECT_NEAR((b.left + b.right) / 2.0, 150, 4);
        EXPECT_NEAR((b.top + b.bottom) / 2.0, 150, 6);
    }
    // Turning the reading direction must not move the line. The looser limit along its length
    // allows for letters whose ink ends differently at the two ends.
    EXPECT_NEAR(boxes[0].left, boxes[1].left, 4);
    EXPECT_NEAR(boxes[0].top, boxes[1].top, 6);
}

}  // namespace
