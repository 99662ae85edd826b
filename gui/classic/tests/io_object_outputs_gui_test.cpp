// The output objects of a classic model window on real toolkit windows under a private X
// server: a tool-output object (a Graph of Water in Tank), a custom-graph object (the
// model's graph "basins"), a custom-table object (its table "basin table", named with a
// blank) and a Document object each get their output window inside the sketch over their
// rectangle; refreshing keeps one window per object, an object whose output cannot be
// made keeps the window it had, the workbench variable survives the tool's run, closing
// the controls closes the windows, a print draws the graphs and the document's text into
// the page, and in the live mode each re-run reaches the outputs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/classic/main/classic_live_link.h"

#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/main/sketch_print.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/session/display_runs.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/tools_services.h"
#include "engine/sketch/sketch_object_text.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_window.h"
#include "engine/analysis/tool_sets.h"
#include "engine/analysis/tools_layer.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/session_record.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int tool_object = 17, graph_object = 18, table_object = 19, text_object = 20;  // as the fixture numbers them

int answer_box(const char *, const char *, int) { return 1; }

// Posted closes are delivered at idle time.
void settle() { run_until([] { return false; }, 300ms); }

std::string class_of(PelgorHandle window)
{
    char name[64] = "";
    PelgorGetClassName(window, name, sizeof name);
    return name;
}

class IoObjectOutputs : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box);
        tools_services_install();  // the custom graphs' windows
        ASSERT_GT(load_tool_set("", 0, session_preferences().toolkit_gui != 0), 0);
        gui_services.show_graph_output = show_graph_in_classic_window;  // as the classic road has it
        tools_services.open_custom_table_window = show_custom_table_window;
        // the Document tool writes into classic text windows, as on the classic road
        gui_services.open_text_window = [](const char *title, int x, int y, int w, int h, int flags,
                                           const char *window_title) -> void * {
            return open_classic_text_window(window_title && *window_title ? window_title : title, x, y, w, h,
                                            flags > 0, nullptr);
        };
        set_previous_textwin_write(gui_services.textwin_write, gui_services.text_window_add_line);
        gui_services.textwin_write = classic_textwin_write;
        gui_services.text_window_add_line = classic_text_window_add_line;
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_io_outputs_");
        const fs::path model_file = folder / "outputs.mdl";
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_embedded_outputs.mdl",
                                               "outputs.mdl");
        ASSERT_NE(record, nullptr);
        const std::string command = std::string(PELGOR_CLI) + " run " + model_file.string() + " --run first > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_EQ(add_display_run(session_model(), display_run_last, (folder / "first.ydfx").c_str(), 1, 0), 1);
        sketch = static_cast<PelgorHandle>(model_window_state(record)->sketch_child);
        ASSERT_NE(sketch, nullptr);
    }
    void TearDown() override
    {
        close_io_object_controls(record);
        settle();
        classic_test::close_model_windows(folder);
    }

    void open_controls(int keep)
    {
        if (io_control_state(record) == 0) set_io_control_state(record, 1);
        update_sketch_sliders(record, keep);
        settle();
    }
    // The output windows (graphs and tables) standing in the sketch.
    std::vector<PelgorHandle> sketch_outputs()
    {
        std::vector<PelgorHandle> out;
        for (PelgorHandle c = PelgorWindowOf(sketch)->first_child; c; c = PelgorWindowOf(c)->next_sibling)
            if (!PelgorWindowOf(c)->destroyed &&
                (class_of(c) == "Pelgor_graphics" || class_of(c) == classic_class_name(class_spread)))
                out.push_back(c);
        return out;
    }
    const tag_node_object *object(int index)
    {
        return reinterpret_cast<const tag_node_object *>(GetSketchObject(sketch_state_view(model_window_state(record)), index));
    }

    static inline tag_gui_services saved_services{};
    fs::path folder;
    classic_window_rec *record = nullptr;
    PelgorHandle sketch = nullptr;
};

TEST_F(IoObjectOutputs, EachOutputObjectShowsItsGraphOverItsRectangle)
{
    open_controls(0);
    EXPECT_EQ(io_control_state(record), 2);
    EXPECT_EQ(embedded_output_parent(), nullptr) << "the hand-over word is cleared after the update";
    EXPECT_TRUE(wrapped_output_records().empty()) << "no output went to a wrapper frame";
    const tag_sketch_state *s = model_window_state(record);
    for (int index : {tool_object, graph_object}) {
        SCOPED_TRACE(index);
        PelgorHandle control = io_object_control(record, index);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(class_of(control), "Pelgor_graphics");
        EXPECT_EQ(PelgorGetParent(control), sketch);
        classic_window_rec *output = output_record_of_window(control);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->previous_embedded_parent, sketch) << "presses on it go on to the sketch";
        // the object's box in window pixels, 3 smaller
        const tag_node_object *n = object(index);
        PelgorRect inner{}, outer{};
        PelgorGetClientRect(control, &inner);
        PelgorGetWindowRect(control, &outer);
        PelgorPoint host{0, 0};
        PelgorClientToScreen(sketch, &host);
        EXPECT_EQ(outer.left - host.x, (n->x - n->width) * s->zoom / 100 - s->scroll_x);
        EXPECT_EQ(outer.top - host.y, (n->y - n->height) * s->zoom / 100 - s->scroll_y);
        EXPECT_EQ(inner.right, 2 * n->width * s->zoom / 100 - 3);
        EXPECT_EQ(inner.bottom, 2 * n->height * s->zoom / 100 - 3);
    }
    // a custom table, named with a blank in the object and in the model's definitions,
    // shows in a table window over its object; the Document tool's text in a text window
    PelgorHandle table = io_object_control(record, table_object);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(PelgorGetParent(table), sketch);
    EXPECT_EQ(class_of(table), classic_class_name(class_spread));
    PelgorHandle text = io_object_control(record, text_object);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(PelgorGetParent(text), sketch);
    EXPECT_EQ(class_of(text), classic_class_name(class_text));
    auto *graph = static_cast<tag_graph_record *>(graphics_part(output_record_of_window(io_object_control(record, graph_object)))->data);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->title, "Basin levels") << "the custom graph the object names";
    classic_test::screenshot_screen("classic_embedded_outputs");
}

TEST_F(IoObjectOutputs, RefreshingKeepsOneWindowPerObjectAndTheWorkbenchVariable)
{
    model_hnd model = session_model();
    ASSERT_EQ(set_workbench_variable_from_text("Water in Basin", 0, -1, 0, 1, 1, nullptr), 1);
    const uint32_t basin = find_symbol(model, std::string("Water in Basin").data(), 0);
    ASSERT_EQ(model_workbench(model)->sym_off, basin);
    for (int keep : {0, 1, 1, 0}) {
        SCOPED_TRACE(keep);
        open_controls(keep);
        EXPECT_EQ(sketch_outputs().size(), 3u) << "the new output replaced the old one";
        EXPECT_EQ(model_workbench(model)->sym_off, basin) << "the Graph tool ran on Water in Tank and gave it back";
        for (int index : {tool_object, graph_object, table_object})
            EXPECT_TRUE(PelgorIsWindow(io_object_control(record, index)));
    }

    // closing: the state goes back to "wanted", and the sketch's next paint opens them again
    close_io_object_controls(record);
    EXPECT_EQ(io_object_control(record, tool_object), nullptr);
    EXPECT_EQ(io_control_state(record), 1);
    PelgorInvalidateRect(sketch, nullptr, 1);
    settle();
    EXPECT_EQ(io_control_state(record), 2);
    EXPECT_EQ(sketch_outputs().size(), 3u);
}

TEST_F(IoObjectOutputs, AnObjectWhoseOutputCannotBeMadeKeepsItsWindow)
{
    open_controls(0);
    PelgorHandle tool_window = io_object_control(record, tool_object);
    PelgorHandle graph_window = io_object_control(record, graph_object);
    ASSERT_NE(tool_window, nullptr);
    ASSERT_NE(graph_window, nullptr);
    tag_sketch_view *view = sketch_state_view(model_window_state(record));
    model_hnd model = session_model();
    ASSERT_NE(set_sketch_object_name(view, tool_object, encode_comment_reference(model, "Water in Tank,No such tool")), nullptr);
    ASSERT_NE(set_sketch_object_name(view, graph_object, encode_comment_reference(model, "no such graph")), nullptr);
    open_controls(1);
    EXPECT_EQ(io_object_control(record, tool_object), tool_window);
    EXPECT_EQ(io_object_control(record, graph_object), graph_window);
    EXPECT_TRUE(PelgorIsWindow(tool_window));
    EXPECT_TRUE(PelgorIsWindow(graph_window));
    EXPECT_EQ(sketch_outputs().size(), 3u);

    // the graph named again, but no run to draw: the graph drawn before stays
    ASSERT_NE(set_sketch_object_name(view, graph_object, encode_comment_reference(model, "basins")), nullptr);
    const char *names[1] = {};
    char kinds[1] = {};
    ASSERT_EQ(collect_display_run_names(session_model(), 1, names, kinds), 1);
    ASSERT_EQ(set_display_runs(model, display_runs_remove_silent, names, 1), 1);
    open_controls(1);
    EXPECT_EQ(io_object_control(record, graph_object), graph_window);
    EXPECT_TRUE(PelgorIsWindow(graph_window));
}

// Another view takes the outputs of the objects it does not show away; back on the view,
// its next paint brings them again.
TEST_F(IoObjectOutputs, AnotherViewTakesTheOutputsAway)
{
    open_controls(0);
    ASSERT_EQ(sketch_outputs().size(), 3u);
    tag_sketch_window *w = model_window_sketch(record);
    for (int view : {1, 0}) {
        SCOPED_TRACE(view);
        load_sketch_window_view(w, view, 1, 1, 1);
        show_model_window_sketch(record);
        EXPECT_TRUE(sketch_outputs().empty());
        EXPECT_EQ(io_object_control(record, tool_object), nullptr);
        PelgorInvalidateRect(sketch, nullptr, 1);
        settle();
    }
    EXPECT_EQ(sketch_outputs().size(), 3u);
    EXPECT_EQ(io_control_state(record), 2);
}

// The printed sketch carries the graphs drawn into the objects' places.
TEST_F(IoObjectOutputs, APrintOfTheSketchDrawsTheGraphsIntoThePage)
{
    const fs::path ps = folder / "print.ps";
    PelgorPrintToFile(ps.c_str());
    const tag_engine_preferences kept = session_preferences();
    set_preference(&tag_engine_preferences::print_options, 1, 0);  // no set-up dialog
    set_preference(&tag_engine_preferences::print_options, 2, 0);
    open_controls(0);
    EXPECT_EQ(print_or_copy_sketch(record, 0), 1);
    const std::vector<std::string> pages = classic_test::page_texts(ps);
    ASSERT_EQ(pages.size(), 1u) << (pages.empty() ? "" : pages[0]) << "\n---\n" << (pages.size() > 1 ? pages[1] : "");
    const std::string &page = pages[0];
    EXPECT_NE(page.find("Basin levels"), std::string::npos) << page;
    EXPECT_NE(page.find("Water in Basin : first"), std::string::npos) << "the custom graph's legend: " << page;
    EXPECT_NE(page.find("Water in Tank : first"), std::string::npos) << "the Graph tool's legend: " << page;
    EXPECT_EQ(page.find("basin table"), std::string::npos) << "the custom table, not its placeholder: " << page;
    // the document's lines as its window shows them, not the object's placeholder text
    EXPECT_NE(page.find("Units: litres"), std::string::npos) << "the lines the Document tool wrote: " << page;
    EXPECT_EQ(page.find("Water in Tank,Document"), std::string::npos) << page;
    put_back_preferences(kept);
    PelgorPrintToFile(nullptr);
    EXPECT_TRUE(PelgorIsWindow(io_object_control(record, graph_object))) << "the print leaves the windows";
}

// Whether the window's client area shows text in columns [left, right) of the line band of
// the first row: the band is where the label column's first text runs, so that the check
// holds whatever the font's height.
bool first_row_shows_text(PelgorHandle window, int32_t left, int32_t right)
{
    settle();
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const wxPoint origin = PelgorGetToolkitWindow(window)->ClientToScreen(wxPoint(0, 0));
    const wxImage image = screen_image(wxRect(origin, wxSize(client.right, client.bottom)));
    if (!image.IsOk()) return false;
    auto ink = [&](int x, int y) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384; };
    auto line_has_ink = [&](int y, int from, int to) {
        for (int x = std::max(from, 0); x < std::min(to, image.GetWidth()); x++)
            if (ink(x, y)) return true;
        return false;
    };
    const int label_right = std::min(left, image.GetWidth());
    int top = 0;
    while (top < image.GetHeight() && !line_has_ink(top, 0, label_right)) top++;
    int bottom = top;
    while (bottom < image.GetHeight() && line_has_ink(bottom, 0, label_right)) bottom++;
    for (int y = top; y < bottom; y++)
        if (line_has_ink(y, left, right)) return true;
    return false;
}

// The custom table shows the time over its whole value column; the window over the
// object's rectangle cuts the second column, which is drawn in its place and cut there
// (its time, standing right in the whole column, lies beyond the edge).
void expect_times_shown(PelgorHandle table_window, const char *when)
{
    ASSERT_NE(table_window, nullptr) << when;
    const tag_table_window *table = table_of_record(output_record_of_window(table_window));
    ASSERT_NE(table, nullptr) << when;
    ASSERT_GE(table->rows.size(), 2u);
    ASSERT_GE(table->rows[0].cells.size(), 2u) << "a time cell for every column";
    EXPECT_EQ(table_cell_text(table->rows[0], table->rows[0].cells[1], false, table_decimal_comma(session_preferences())), "1") << when;
    PelgorRect client{};
    PelgorGetClientRect(table_window, &client);
    const int32_t second = table->label_width + table->value_width;
    ASSERT_LT(second, client.right) << "the fixture's second column starts inside the window";
    ASSERT_GT(second + table->value_width, client.right) << "and the window's edge cuts it";
    EXPECT_TRUE(first_row_shows_text(table_window, table->label_width, second)) << "the time of the first column, " << when;
}

// The last cell of the custom table's row of Water in Basin (NaN when there is none).
double last_basin_cell(PelgorHandle table_window)
{
    const tag_table_window *table = table_of_record(output_record_of_window(table_window));
    if (!table) return NAN;
    std::istringstream lines(table_export_text(table, table_decimal_comma(session_preferences())));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Water in Basin", 0) != 0) continue;
        while (!line.empty() && line.back() == '\t') line.pop_back();  // each cell ends with a tab
        const size_t tab = line.find_last_of('\t');
        return tab == std::string::npos ? NAN : std::strtod(line.c_str() + tab + 1, nullptr);
    }
    return NAN;
}

// Water in Basin at FINAL TIME 30 for inflow rate v, worked by hand: the water in both
// stocks grows by v each minute from 50, and Euler steps of 0.5 take the tank from 50
// towards 10 v by a factor 0.95 each.
double basin_at_end(double v) { return 50 + 30 * v - (10 * v + (50 - 10 * v) * std::pow(0.95, 60)); }

// After a plain run the embedded table shows the time over each whole value column.
TEST_F(IoObjectOutputs, TheEmbeddedTableShowsTheTimeOverItsColumns)
{
    open_controls(0);
    expect_times_shown(io_object_control(record, table_object), "after a run");
    classic_test::screenshot_screen("classic_embedded_table_after_run");
}

// In the live mode each re-run a slider makes reaches the outputs over the sketch: the
// custom table shows the new run and the tool's graph and document are made again, one
// window each.
TEST_F(IoObjectOutputs, LiveRunsReachTheOutputs)
{
    std::optional<engine_test::saved_service_tables> tables(std::in_place);  // stand-ins until reset
    gui_services.post_main_frame_message = classic_post_frame_message;
    gui_services.request_simulation = classic_request_simulation;
    install_classic_live_display();
    ASSERT_EQ(begin_simulation_setup(0, 0), 1);
    settle();
    EXPECT_TRUE(on_worker([] { EXPECT_EQ(start_drevlin_mode(1), 1); }));
    ASSERT_EQ(session_live_state(), 2);
    EXPECT_TRUE(run_until([] { return !live_run_in_progress() && live_flags() == 0; }, 20s));
    settle();
    PelgorHandle table = io_object_control(record, table_object);
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(last_basin_cell(table), basin_at_end(5), 0.01);
    expect_times_shown(table, "in the live mode");

    PelgorHandle sliders[8];
    PelgorHandle inflow = nullptr;
    for (int i = 0, n = sketch_slider_windows(record, sliders, 8); i < n; i++)
        if (auto *slider = reinterpret_cast<tag_sketch_slider *>(PelgorGetWindowLong(sliders[i], 0));
            slider && slider->value == 5)
            inflow = sliders[i];
    ASSERT_NE(inflow, nullptr) << "the slider under inflow rate";
    auto *slider = reinterpret_cast<tag_sketch_slider *>(PelgorGetWindowLong(inflow, 0));
    // a press on the value box and a drag far past the track's end: the maximum
    const int32_t box = slider->thumb * 15 / 40 + 6;
    auto at = [](int32_t x) { return static_cast<int64_t>((7 << 16) | x); };
    SendMessageEmulation(inflow, wm_left_down, 1, at(box + 10));
    for (int32_t x = box + 10; x <= 200; x += 5) SendMessageEmulation(inflow, wm_mouse_move, 1, at(x));
    SendMessageEmulation(inflow, wm_left_up, 0, at(200));
    const double v = slider->maximum;
    ASSERT_GT(v, 5);
    EXPECT_TRUE(run_until([&] {
        return !live_run_in_progress() && std::fabs(last_basin_cell(io_object_control(record, table_object)) -
                                                    basin_at_end(v)) < 0.01 * basin_at_end(v);
    }, 20s)) << "the table shows the run of inflow rate " << v << ": " << last_basin_cell(io_object_control(record, table_object));
    settle();
    EXPECT_NEAR(last_basin_cell(io_object_control(record, table_object)), basin_at_end(v), 0.01 * basin_at_end(v));
    expect_times_shown(io_object_control(record, table_object), "after a live re-run");
    // the custom graph is no work-in-progress graph, which alone a live run draws
    EXPECT_EQ(sketch_outputs().size(), 2u) << "each new output replaced its old one";
    for (int index : {tool_object, table_object, text_object})
        EXPECT_TRUE(PelgorIsWindow(io_object_control(record, index))) << index;
    classic_test::screenshot_screen("classic_embedded_outputs_live");

    EXPECT_TRUE(on_worker([] { end_simulation_mode(0); }));
    tables.reset();
}

// A press and release on an embedded graph away from its texts act on the object under it,
// as the sketch's own press and release would.
TEST_F(IoObjectOutputs, APressOnAnEmbeddedGraphGoesOnToTheSketch)
{
    open_controls(0);
    PelgorHandle graph = io_object_control(record, tool_object);
    ASSERT_NE(graph, nullptr);
    PelgorRect inner{};
    PelgorGetClientRect(graph, &inner);
    const int64_t middle = (inner.bottom / 2) << 16 | (inner.right / 2);
    SendMessageEmulation(graph, wm_left_down, 1, middle);
    EXPECT_EQ(sketch_drag().mouse_state, 1) << "the press reached the sketch as a left press";
    EXPECT_EQ(model_window_state(record)->current_object, tool_object);
    SendMessageEmulation(graph, wm_left_up, 0, middle);
    settle();
    EXPECT_EQ(sketch_drag().mouse_state, 0) << "and so did the release";
}

}  // namespace
