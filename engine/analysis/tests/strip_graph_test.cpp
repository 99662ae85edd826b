// The Strip Graph tool on two runs of a small model: the variables each choice picks, how
// strips, constants and lookups are divided into pages, and a page's ranges, plot points,
// constant values and dates worked out by hand.
#include "engine/session/session.h"
#include "engine/analysis/strip_graph.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/display_names.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/var_list.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/display_runs.h"
#include "engine/session/run_model_file.h"
#include "engine/session/value_caches.h"
#include "engine/session/workbench.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/live_state.h"

namespace {

// level climbs by 2 a month from 1: 1, 3, 5, 7, 9 at the months 0 to 4.
const char *model_text = R"({UTF-8}
level = INTEG(inflow, 1)
	~	people
	~	The level.
	|
inflow = rate
	~	people/Month
	~		|
rate = 2
	~	people/Month
	~		|
effect([(0,0)-(2,2)],(0,0),(1,0.5),(2,2))
	~	Dmnl
	~		|
pressure = effect(level / 10)
	~	Dmnl
	~		|
FINAL TIME = 4
	~	Month
	~		|
INITIAL TIME = 0
	~	Month
	~		|
SAVEPER = 1
	~	Month
	~		|
TIME STEP = 1
	~	Month
	~		|
)";

class StripGraph : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        saved_preferences = session_preferences();
        saved_display = sketch_values.current_display_run;
        saved_loaded = sketch_values.current_loaded_run;
        // The graph preferences' defaults: ranges rounded over four divisions.
        set_preference(&tag_engine_preferences::grid_divisions_x, 4);
    set_preference(&tag_engine_preferences::grid_divisions_y, 4);
        std::string path = folder.file("strips.mdl");
        test_support::write_file(path, model_text);
        ASSERT_FALSE(files_test::run_twice_and_show_both(path).empty());
        model = session_model();
        tool = tool_new(find_analysis_tool_type("Strip Graph"), nullptr);
        settings = *static_cast<const tag_strip_graph_settings *>(tool_settings(tool));
        take_delivered_messages();
    }
    void TearDown() override
    {
        tool_free(tool);
        set_live_state(live_off);
        sketch_values.current_display_run = saved_display;
        sketch_values.current_loaded_run = saved_loaded;
        files_test::free_run_state();
        put_back_preferences(saved_preferences);
        take_delivered_messages();
    }
    void workbench(const char *name) { set_workbench(model, model_test::find_name(model, name)); }
    // The names of the list, one per element.
    static std::vector<std::string> names(const tag_var_node *head)
    {
        std::vector<std::string> out;
        for (; head; head = head->next)
            for (uint32_t k = 0; k < head->n_elements; k++) out.emplace_back(head->element_names[k]);
        return out;
    }
    const tag_strip_graph_pages &run_tool()
    {
        *static_cast<tag_strip_graph_settings *>(tool_settings(tool)) = settings;
        run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
        static const tag_strip_graph_pages none{};
        const auto *pages = static_cast<const tag_strip_graph_pages *>(tool_record(tool)->output);
        return pages ? *pages : none;
    }
    // The strip graph of level made while a live run starts, display run 0 being the run the
    // live simulation writes: its one page (null, with a failure, when there is none).
    tag_strip_page *live_strip_page()
    {
        workbench("level");
        settings.variable_choice = 2;
        tag_model_settings *ms = settings_of(model);
        sketch_values.current_display_run = 0;
        sketch_values.current_loaded_run = display_run_entry(ms, 0)->run_index;
        run_ctx->live_index = -1;
        run_ctx->save_count = 0;
        EXPECT_EQ(series_cache_reset(model, -1, 0), 1);
        set_live_state(live_starting);
        run_tool();
        auto *pages = static_cast<tag_strip_graph_pages *>(tool_record(tool)->output);
        EXPECT_TRUE(pages && pages->pages.size() == 1);
        return pages && pages->pages.size() == 1 ? &pages->pages[0] : nullptr;
    }
    test_support::temp_folder folder{"strip_graph"};
    files_test::keep_directory directory;
    tag_engine_preferences saved_preferences{};
    int saved_display = 0, saved_loaded = 0;
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
    tag_strip_graph_settings settings{};
};

TEST_F(StripGraph, EachChoicePicksItsVariables)
{
    struct {
        int row;
        uint8_t choice;
        const char *workbench;
        std::vector<std::string> expected;
    } cases[] = {
        // The workbench variable, then what its equation uses.
        {1, 0, "pressure", {"pressure", "level", "effect"}},
        // The workbench variable, then the variables that use it.
        {2, 1, "level", {"level", "pressure"}},
        {3, 2, "inflow", {"inflow"}},
        // Nothing selected on a view: the workbench variable alone.
        {4, 4, "rate", {"rate"}},
    };
    for (const auto &c : cases) {
        workbench(c.workbench);
        settings.variable_choice = c.choice;
        tag_var_node *head = nullptr;
        const char *label = "run";
        EXPECT_GT(strip_graph_variables(model, &settings, &head, &label), 0) << c.row;
        EXPECT_EQ(names(head), c.expected) << c.row;
    }
}

TEST_F(StripGraph, PagesForStripsConstantsAndLookups)
{
    tag_strip_fit roomy{1.0, 1000, 16};
    struct {
        int row;
        int32_t nT, nK, nL, nR, per_page;
        tag_strip_fit fit;
        int32_t time_pages, constant_pages, lookup_pages, per_constant_page;
    } cases[] = {
        // Everything fits: the constants share the one time page; lookups come after.
        {1, 3, 2, 1, 2, 6, roomy, 1, 0, 1, 83},
        // 14 strips at 6 a page; 1000 / (20 x 1) = 50 constants fit, / 0.6 = 83.
        {2, 14, 5, 0, 1, 6, roomy, 3, 1, 0, 83},
        // Lookups alone: no empty time page before them.
        {3, 0, 0, 13, 2, 6, roomy, 0, 0, 3, 83},
        // A page too small for even one constant takes one a page.
        {4, 2, 3, 0, 4, 6, tag_strip_fit{0.5, 10, 16}, 1, 3, 0, 1},
        // No runs and no text height: still no division by zero.
        {5, 1, 1, 0, 0, 0, tag_strip_fit{0.2, 0, 0}, 1, 1, 0, 1},
    };
    for (const auto &c : cases) {
        tag_strip_plan p = strip_graph_plan(c.nT, c.nK, c.nL, c.nR, c.per_page, c.fit);
        EXPECT_EQ(p.time_pages, c.time_pages) << c.row;
        EXPECT_EQ(p.constant_pages, c.constant_pages) << c.row;
        EXPECT_EQ(p.lookup_pages, c.lookup_pages) << c.row;
        EXPECT_EQ(p.constants_per_page, c.per_constant_page) << c.row;
    }
}

TEST_F(StripGraph, APageOfStripsAndConstantsThenALookupPage)
{
    // All variables: inflow, level, pressure and Time are strips, rate and the control
    // values constants, effect a lookup.
    settings.variable_choice = 3;
    memset(settings.kind_filter, 1, 6);
    const tag_strip_graph_pages &out = run_tool();
    ASSERT_EQ(out.pages.size(), 2u);
    const tag_strip_page &time = out.pages[0];
    // The run made last is shown first.
    EXPECT_EQ(time.run_names, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(time.x_min, 0);
    EXPECT_EQ(time.x_max, 4);
    ASSERT_EQ(time.strip_names, (std::vector<std::string>{"inflow", "level", "pressure", "Time"}));
    ASSERT_EQ(time.series.size(), 8u);
    // inflow is 2 throughout: the readable range 1 to 2, a level line along its top.
    EXPECT_EQ(time.y_min[0], 1);
    EXPECT_EQ(time.y_max[0], 2);
    EXPECT_EQ(time.series[0].x, (std::vector<uint16_t>{0, 2500, 5000, 7500, 10000}));
    EXPECT_EQ(time.series[0].y, (std::vector<uint16_t>{0, 0, 0, 0, 0}));
    // level 1 to 9 is shown from 0 to 9: 1 at 8/9 of the strip from the top, 9 at the top.
    EXPECT_EQ(time.y_min[1], 0);
    EXPECT_EQ(time.y_max[1], 9);
    for (int r = 0; r < 2; r++) {
        const tag_strip_series &s = time.series[2 + r];
        EXPECT_EQ(s.x, (std::vector<uint16_t>{0, 2500, 5000, 7500, 10000})) << r;
        const double expected[] = {8888.9, 6666.7, 4444.4, 2222.2, 0};
        ASSERT_EQ(s.y.size(), 5u) << r;
        for (int p = 0; p < 5; p++) EXPECT_NEAR(s.y[p], expected[p], 1) << r << " " << p;
    }
    // The constants with their value in each run, constant by constant.
    ASSERT_EQ(time.constant_names,
              (std::vector<std::string>{"FINAL TIME", "INITIAL TIME", "rate", "SAVEPER", "TIME STEP"}));
    EXPECT_EQ(time.constant_values, (std::vector<float>{4, 4, 0, 0, 2, 2, 1, 1, 1, 1}));

    // The lookup over its own x values 0 to 2, captioned as a lone lookup.
    const tag_strip_page &lookup = out.pages[1];
    EXPECT_EQ(lookup.strip_names, (std::vector<std::string>{"effect"}));
    EXPECT_EQ(lookup.x_label, "-X-");
    EXPECT_EQ(lookup.x_min, 0);
    EXPECT_EQ(lookup.x_max, 2);
    EXPECT_EQ(lookup.y_min[0], 0);
    EXPECT_EQ(lookup.y_max[0], 2);
    EXPECT_EQ(lookup.series[0].x, (std::vector<uint16_t>{0, 5000, 10000}));
    EXPECT_EQ(lookup.series[0].y, (std::vector<uint16_t>{10000, 7500, 0}));
    EXPECT_TRUE(lookup.constant_names.empty());
}

TEST_F(StripGraph, ADraggedRangeScalesTheFirstStripOnce)
{
    memset(settings.kind_filter, 1, 6);
    set_preference(&tag_engine_preferences::graph_zoom_pending, 1);
    set_preference(&tag_engine_preferences::graph_zoom_min, -5);
    set_preference(&tag_engine_preferences::graph_zoom_max, 15);
    // a page of constants alone scales nothing: the range waits for a strip
    workbench("rate");
    settings.variable_choice = 2;
    ASSERT_EQ(run_tool().pages.size(), 1u);
    EXPECT_EQ(session_preferences().graph_zoom_pending, 1);
    settings.variable_choice = 3;
    const tag_strip_graph_pages &out = run_tool();
    ASSERT_EQ(out.pages.size(), 2u);
    EXPECT_EQ(session_preferences().graph_zoom_pending, 0);
    // inflow takes the range; level, further on, and the lookup page scale from their data
    const tag_strip_page &time = out.pages[0];
    EXPECT_EQ(time.y_min[0], -5);
    EXPECT_EQ(time.y_max[0], 15);
    EXPECT_EQ(time.y_min[1], 0);
    EXPECT_EQ(time.y_max[1], 9);
    EXPECT_EQ(out.pages[1].y_min[0], 0);
    EXPECT_EQ(out.pages[1].y_max[0], 2);
    // the next run of the tool scales inflow from its data again
    const tag_strip_graph_pages &again = run_tool();
    ASSERT_FALSE(again.pages.empty());
    EXPECT_EQ(again.pages[0].y_min[0], 1);
    EXPECT_EQ(again.pages[0].y_max[0], 2);
}

TEST_F(StripGraph, CountsOfAListAreThoseItsPagesShow)
{
    settings.variable_choice = 3;
    memset(settings.kind_filter, 1, 6);
    tag_var_node *head = nullptr;
    const char *label = "run";
    ASSERT_GT(strip_graph_variables(model, &settings, &head, &label), 0);
    // as the page above: four strips, five constants, one lookup
    tag_strip_counts n = strip_graph_counts(model, &settings, head);
    EXPECT_EQ(n.strips, 4);
    EXPECT_EQ(n.constants, 5);
    EXPECT_EQ(n.lookups, 1);
    // against anything but time the constants and lookups have no page
    settings.x_axis_mode = 1;
    n = strip_graph_counts(model, &settings, head);
    EXPECT_EQ(n.strips, 4);
    EXPECT_EQ(n.constants + n.lookups, 0);
}

TEST_F(StripGraph, MarksDivisionsAndDates)
{
    workbench("level");
    settings.variable_choice = 2;
    set_preference(&tag_engine_preferences::graph_marks, 0x7);
    set_preference(&tag_engine_preferences::grid_divisions_x, 0);  // counts as one
    set_preference(&tag_engine_preferences::grid_divisions_y, 4);
    tag_model_settings *ms = settings_of(model);
    set_settings_value<double>(ms, settings_current_time_byte, 1.0);
    *settings_field<int32_t>(ms, settings_dates_shown_byte) = 1;
    tag_settings_lines *lines = settings_lines(ms);
    set_settings_text(ms, &lines->date_format, "YYYY-MM", 0);
    lines->date_time_unit = 2;  // months
    lines->base_year = 2020;
    lines->base_month = 3;
    lines->base_day = 1;
    const tag_strip_graph_pages &out = run_tool();
    ASSERT_EQ(out.pages.size(), 1u);
    const tag_strip_page &page = out.pages[0];
    EXPECT_EQ(page.x_divisions, 1);
    // Month 1 of 0 to 4.
    EXPECT_EQ(page.time_marker, 2500);
    // 0 lies on the edge of 0 to 9 and 1 inside it, at 8 / 9 from the top.
    EXPECT_EQ(page.zero_marks[0], 0);
    EXPECT_EQ(page.one_marks[0], 8888);
    // One date at each end of the axis: March and July 2020.
    EXPECT_EQ(page.date_labels, (std::vector<std::string>{"2020-03", "2020-07"}));
}

TEST_F(StripGraph, TooManyPagesAskFirst)
{
    // One strip a page: 4 strip pages, 1 of constants and 1 lookup page, against 1 allowed.
    settings.variable_choice = 3;
    memset(settings.kind_filter, 1, 6);
    settings.strips_per_page = 1;
    settings.max_pages = 1;
    struct {
        int row;
        int answer;  // of the message box: 6 Yes, 7 No, 2 Cancel
        std::vector<size_t> strips, constants;  // per page
    } cases[] = {
        {1, 6, {1, 1, 1, 1, 0, 1}, {0, 0, 0, 0, 5, 0}},
        // No: the first page of each kind.
        {2, 7, {1, 0, 1}, {0, 5, 0}},
        {3, 2, {}, {}},
    };
    files_test::loud loud;
    for (const auto &c : cases) {
        static int answer;
        answer = c.answer;
        tag_gui_services gui = gui_services_headless();
        gui.message_box = [](const char *, const char *, int) { return answer; };
        services_scope<tag_gui_services> scope(gui);
        const tag_strip_graph_pages &out = run_tool();
        std::vector<size_t> strips, constants;
        for (const tag_strip_page &page : out.pages) {
            strips.push_back(page.strip_names.size());
            constants.push_back(page.constant_names.size());
        }
        EXPECT_EQ(strips, c.strips) << c.row;
        EXPECT_EQ(constants, c.constants) << c.row;
        if (!out.pages.empty()) { EXPECT_EQ(out.pages.back().strip_names, (std::vector<std::string>{"effect"})) << c.row; }
    }
}

TEST_F(StripGraph, LiveRefreshRereadsTheLiveRunsStrips)
{
    tag_strip_page *live = live_strip_page();
    ASSERT_NE(live, nullptr);
    tag_strip_page &page = *live;
    ASSERT_EQ(page.live_slots.size(), 2u);
    EXPECT_GT(page.live_slots[0], 0);
    EXPECT_EQ(page.live_slots[1], 0);
    EXPECT_EQ(page.series[0].capacity, 10);
    EXPECT_EQ(page.series[1].capacity, 0);
    // The live strip is read anew from the run; the other run's stays as it was.
    tag_strip_series before = page.series[0];
    page.series[0].x.clear();
    page.series[0].y.clear();
    page.series[1].y.assign(5, 1);
    const tag_graph_options options = graph_options_of(session_preferences(), live_on);
    EXPECT_EQ(update_strip_graph_live(&page, live_on, options), 1);
    EXPECT_EQ(page.series[0].x, before.x);
    EXPECT_EQ(page.series[0].y, before.y);
    EXPECT_EQ(page.series[1].y, std::vector<uint16_t>(5, 1));
    set_live_state(live_off);
    EXPECT_EQ(update_strip_graph_live(&page, live_off, options), 0);
    series_cache_reset(nullptr, -1, 2);
}

// The live run's level climbs to 40 at month 2, out of the strip's range of 0 to 9: the
// strip takes a range that holds it, and the other run's points still stand for 1, 3, 5,
// 7 and 9 on it.
TEST_F(StripGraph, LiveValuesThatLeaveTheRangeWidenIt)
{
    set_preference(&tag_engine_preferences::graph_marks, 0x1);
    tag_strip_page *live = live_strip_page();
    ASSERT_NE(live, nullptr);
    tag_strip_page &page = *live;
    ASSERT_GT(page.live_slots[0], 0);
    ASSERT_EQ(page.y_max[0], 9);  // 1 to 9 over four divisions: 0 to 9
    // the live run makes another level: its series as the simulation leaves it
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(page.live_slots[0] - 1, &times, &values, -1, 0, page.x_name.c_str()), 5);
    values[2] = 40;
    values[3] = -5;
    const tag_graph_options options = graph_options_of(session_preferences(), live_on);
    EXPECT_EQ(update_strip_graph_live(&page, live_on, options), 1);
    EXPECT_LE(page.y_min[0], -5);
    EXPECT_GE(page.y_max[0], 40);
    EXPECT_LE(page.y_max[0] - page.y_min[0], 100) << "a readable range near the values";
    const double span = static_cast<double>(page.y_max[0]) - page.y_min[0];
    auto value_at = [&](uint16_t y) { return page.y_max[0] - y / 10000.0 * span; };
    ASSERT_EQ(page.series[0].y.size(), 5u);
    EXPECT_NEAR(value_at(page.series[0].y[2]), 40, 0.01);
    EXPECT_NEAR(value_at(page.series[0].y[3]), -5, 0.01);
    ASSERT_EQ(page.series[1].y.size(), 5u);
    for (size_t p = 0; p < 5; p++) EXPECT_NEAR(value_at(page.series[1].y[p]), 1 + 2.0 * p, 0.01) << p;
    // the line at 0 now lies inside the range
    EXPECT_EQ(page.zero_marks[0], static_cast<int16_t>(page.y_max[0] / span * 10000));
    set_live_state(live_off);
    series_cache_reset(nullptr, -1, 2);
}

}  // namespace
