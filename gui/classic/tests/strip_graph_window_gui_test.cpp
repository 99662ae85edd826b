// Strip-graph pages painted on an off-screen bitmap under a private X server: every run's
// curve lands in every strip with the first run on top, a page too tall for its drawing
// area falls back to the smaller fonts, and the constants list follows the strips. In the
// main window: the tool run again into its open window keeps the strip height shown.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/graphics_transfer.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/strip_graph_window.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tool_graph_requests.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/session_record.h"

using namespace winemu;

namespace {

struct rgb {
    int r, g, b;
};
rgb at(const wxImage &image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
// Lines are smoothed: a pixel counts when its colour clearly outweighs the rest.
bool bluish(const rgb &c) { return c.b - std::max(c.r, c.g) > 60; }
bool reddish(const rgb &c) { return c.r - std::max(c.g, c.b) > 60; }

struct canvas : classic_test::canvas {
    canvas(int w, int h) : classic_test::canvas(w, h, *wxWHITE) {}
    wxImage image()
    {
        return classic_test::canvas::image(
            ("strip_graph_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png").c_str());
    }
};

// Two strips of two runs: run 0 rises across the plot, run 1 stays at half height; both
// strips 0 to 100 over the times 0 to 10.
tag_strip_page *two_strip_page()
{
    auto *p = new tag_strip_page{};
    p->title = "base: Strip Graph";
    p->run_names = {"base", "tall"};
    p->x_name = "Time";
    p->x_label = "Time (Minute)";
    p->x_min = 0, p->x_max = 10;
    p->strip_names = {"Water in Tank", "Water in Basin"};
    p->y_min = {0, 0};
    p->y_max = {100, 100};
    for (int strip = 0; strip < 2; strip++) {
        p->series.push_back(tag_strip_series{{0, 5000, 10000}, {10000, 5000, 0}, 0});
        p->series.push_back(tag_strip_series{{0, 10000}, {5000, 5000}, 0});
    }
    p->strip_width = 120, p->strip_height = 40;
    p->y_divisions = 4, p->x_divisions = 5;
    for (int i = 0; i < 3; i++) {
        p->fonts[i].size = static_cast<int8_t>(12 - 2 * i);
        p->fonts[i].colour = 0;
        strcpy(p->fonts[i].face, "Pelgor Sans");
    }
    return p;
}

class StripGraphPage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files_test::start_engine_parts();
        preferences.begin();
        set_engine_defaults();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        load_system_colours();
        preferences.end();
    }
    void SetUp() override { preferences.use(); }
    static void TearDownTestSuite() { destroy_classic_windows(); }
    static inline suite_preferences preferences;
    void TearDown() override
    {
        if (record) {
            record->draw_context = nullptr;
            free_graphics_record(record);
        }
        set_remembered_strip_height(0);
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    wxImage paint(canvas &c, tag_strip_page *page)
    {
        record = new_strip_graph_record(page);
        record->draw_context = c.context;
        paint_strip_graph_page(record);
        return c.image();
    }
    classic_window_rec *record = nullptr;
};

// The rows where run 1's level line lies: one per strip.
std::vector<int> red_rows(const wxImage &image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.GetHeight(); y++) {
        int n = 0;
        for (int x = 0; x < image.GetWidth(); x++) n += reddish(at(image, x, y)) ? 1 : 0;
        if (n > 100 && (rows.empty() || y > rows.back() + 3)) rows.push_back(y);
    }
    return rows;
}

TEST_F(StripGraphPage, EveryRunInEveryStripTheFirstOnTop)
{
    canvas c(700, 800);
    wxImage image = paint(c, two_strip_page());
    tag_strip_window *w = strip_window_of(record);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font_level, 0) << "the page fits at the largest font";
    EXPECT_FLOAT_EQ(w->vertical_scale, 1.0f);

    const std::vector<int> rows = red_rows(image);
    ASSERT_EQ(rows.size(), 3u) << "run 1's sample in the legend and its level line in each strip";
    // the strip height is 4 cm at the screen's resolution; each strip has a caption line
    const int S = cm_to_device(c.context, 0, 4.0);
    EXPECT_NEAR(rows[2] - rows[1], S + c.context->char_height * 2, 3);
    for (int y : {rows[1], rows[2]}) {
        // where the rising run crosses the level line, the first run is drawn last
        int left = -1, right = -1;
        for (int x = 0; x < image.GetWidth(); x++)
            if (reddish(at(image, x, y)) || bluish(at(image, x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        ASSERT_GT(right, left);
        const int middle = (left + right) / 2;
        bool blue_on_top = false;
        for (int dx = -2; dx <= 2; dx++) blue_on_top = blue_on_top || bluish(at(image, middle + dx, y));
        EXPECT_TRUE(blue_on_top) << "row " << y;
        // the rising run starts at the bottom left of its strip, half a strip below
        bool rising_seen = false;
        for (int dx = 0; dx <= 12; dx++)
            for (int dy = 0; dy <= 6; dy++) rising_seen = rising_seen || bluish(at(image, left + dx, y + S / 2 - dy));
        EXPECT_TRUE(rising_seen) << "row " << y;
    }
}

TEST_F(StripGraphPage, TooTallForItsAreaTheSmallerFontsAreTried)
{
    canvas c(700, 800);
    // the drawing area is fixed far below what two 4 cm strips need
    c.context->fixed_width = 700;
    c.context->fixed_height = 150;
    paint(c, two_strip_page());
    tag_strip_window *w = strip_window_of(record);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font_level, 2);
    EXPECT_LT(w->vertical_scale, 0.6f);
    EXPECT_EQ(c.context->current_font.size, 8);
}

TEST_F(StripGraphPage, ConstantsFollowTheStrips)
{
    canvas c(700, 900);
    tag_strip_page *page = two_strip_page();
    page->constant_names = {"transfer fraction"};
    page->constant_values = {0.1f, static_cast<float>(missing_value)};
    wxImage image = paint(c, page);
    const std::vector<int> rows = red_rows(image);
    ASSERT_EQ(rows.size(), 3u);
    // text below the last strip's x labels and caption: the constant's name and one line
    // of the two runs
    int lowest_ink = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < 300; x++) {
            rgb p = at(image, x, y);
            if (p.r + p.g + p.b < 300) lowest_ink = y;
        }
    const int h = c.context->char_height;
    EXPECT_GT(lowest_ink, rows[2] + cm_to_device(c.context, 0, 4.0) / 2 + 3 * h);
}

// The Strip Graph tool's pages of Water in Tank over two runs of the fixture, in wrapper
// frames in the main window, with the classic close dispatch of a page.
class StripGraphWindow : public testing::Test {
protected:
    void SetUp() override
    {
        classic_test::start_model_windows(&saved);
        ASSERT_GT(load_tool_set("", 0, session_preferences().toolkit_gui != 0), 0);
        const std::string model = folder.file("two_stocks.mdl");
        std::filesystem::copy_file(files_test::fixture("gui_two_stocks.mdl"), model);
        const tag_gui_services with_windows = gui_services;
        gui_services = saved;  // the runs open their models without windows
        const bool ran = !files_test::run_twice_and_show_both(model).empty();
        gui_services = with_windows;
        ASSERT_TRUE(ran);
        ASSERT_EQ(set_workbench_variable_from_text("Water in Tank", 0, -1, 0, 1, 1, nullptr), 1);
        gui_services.close_window_by_kind = [](int kind, void *window) {
            return kind == 4 ? keep_strip_graph_scale(static_cast<classic_window_rec *>(window)) : 1;
        };
        tool = tool_new(find_analysis_tool_type("Strip Graph"), "Strip Graph");
        auto *s = static_cast<tag_strip_graph_settings *>(tool_settings(tool));
        s->variable_choice = 2;  // the workbench variable alone: one page
        request.model = session_model();
        request.settings = s;
        request.tool_title = "Strip Graph";
    }
    void TearDown() override
    {
        for (classic_window_rec *r : pages()) SendMessageEmulation(window_of(r), wm_command, 492, 0);
        tool_free(tool);
        files_test::free_run_state();
        classic_test::end_model_windows(saved);
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    static std::vector<classic_window_rec *> pages()
    {
        std::vector<classic_window_rec *> found;
        for (classic_window_rec *r : wrapped_output_records())
            if (strip_window_of(r)) found.push_back(r);
        return found;
    }
    static PelgorHandle window_of(classic_window_rec *r) { return static_cast<PelgorHandle>(r->window); }
    static int32_t client_height(classic_window_rec *r)
    {
        PelgorRect client{};
        PelgorGetClientRect(window_of(r), &client);
        return static_cast<int32_t>(client.bottom - client.top);
    }
    // The strip height the page's window shows once painted.
    static float shown_strip_height(classic_window_rec *r)
    {
        PelgorUpdateWindow(window_of(r));
        winemu_test::run_until([] { return false; }, std::chrono::milliseconds(300));
        tag_strip_window *w = strip_window_of(r);
        return static_cast<float>(cm_to_device(screen_context(), 0, w->page->strip_height / 10.0)) * w->vertical_scale;
    }
    tag_gui_services saved{};
    test_support::temp_folder folder{"strip_graph_window"};
    files_test::keep_directory directory;
    tool_hnd tool = nullptr;
    tag_strip_graph_request request{};
};

TEST_F(StripGraphWindow, RunAgainIntoItsOpenWindowThePageKeepsTheStripHeightShown)
{
    ASSERT_EQ(classic_create_strip_graphs(&request), 1);
    ASSERT_EQ(pages().size(), 1u);
    classic_window_rec *first = pages()[0];
    const int32_t opened_height = client_height(first);
    // the window's client is the page's own size: the strip width across (or, where the
    // window's title needs more, as wide as that), the legend, the strip with its caption
    // and the axis below at the page's font
    const tag_strip_page &p = *strip_window_of(first)->page;
    int32_t W = 0, Hd = 0;
    strip_graph_layout(screen_context(), nullptr, 1, 0, 2, &W, &Hd, p.fonts, 0, p.strip_width / 10.0, p.strip_height / 10.0);
    PelgorRect client{};
    PelgorGetClientRect(window_of(first), &client);
    char title[256] = "";
    PelgorGetWindowText(PelgorGetParent(window_of(first)), title, sizeof title);
    EXPECT_EQ(client.right - client.left, std::max(W, wrapper_width_for_title(title) - 2 * wrapper_sizing_edge));
    EXPECT_EQ(opened_height, Hd);
    EXPECT_EQ(W, cm_to_device(screen_context(), 1, 6.0));
    const float strip = shown_strip_height(first);
    EXPECT_NEAR(strip_window_of(first)->vertical_scale, 1.0f, 0.01f) << "opened at the page's own size";

    // the user makes the window taller: the strip grows with it
    ASSERT_EQ(fit_output_window(first, 0, opened_height + 120), 1);
    const float taller = shown_strip_height(first);
    ASSERT_GT(taller, strip + 100);
    PelgorHandle wrapper = PelgorGetParent(window_of(first));

    ASSERT_EQ(classic_create_strip_graphs(&request), 1);
    ASSERT_EQ(pages().size(), 1u) << "the new page took the old one's window";
    classic_window_rec *again = pages()[0];
    EXPECT_NE(again, first);
    EXPECT_EQ(PelgorGetParent(window_of(again)), wrapper);
    EXPECT_NEAR(client_height(again), opened_height + 120, 2) << "fitted to the page with the kept strip";
    EXPECT_NEAR(shown_strip_height(again), taller, 2);
    EXPECT_EQ(remembered_strip_height(), 0) << "kept for the one page only";

    // closed, the window keeps nothing: the next run opens at the page's own size
    SendMessageEmulation(window_of(again), wm_command, 492, 0);
    ASSERT_TRUE(pages().empty());
    ASSERT_EQ(classic_create_strip_graphs(&request), 1);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(client_height(pages()[0]), opened_height);
}

TEST_F(StripGraphWindow, ASavedTransferFileShowsTheStripsAsTheWindowDoes)
{
    ASSERT_EQ(classic_create_strip_graphs(&request), 1);
    ASSERT_EQ(pages().size(), 1u);
    classic_window_rec *page = pages()[0];
    ASSERT_EQ(fit_output_window(page, 0, client_height(page) + 120), 1);
    const float shown = shown_strip_height(page);
    const std::string path = folder.file("strips.gtx");
    ASSERT_EQ(export_graphics_window(window_of(page), page, export_to_file, path.c_str()), 1);
    // the first filled box is the first strip's plot
    std::ifstream transfer(path);
    std::string line;
    int top = 0, bottom = 0;
    while (std::getline(transfer, line) && std::sscanf(line.c_str(), "2|(%*d,%d)-(%*d,%d)", &top, &bottom) != 2) {}
    EXPECT_NEAR(bottom - top, pixels_to_points(screen_context(), 0, static_cast<int>(shown)), 2);
}

}  // namespace
