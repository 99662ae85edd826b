// The classic model window's sketch without a window: views, zoom and fit, finding a
// variable, hit tests and the command switch, on fixture models. Sizes and positions are
// those the fixtures' sketches give (half sizes after loading).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/sketch_hit_test.h"
#include "engine/sketch/sketch_zoom.h"
#include "engine/sketch/tests/sketch_window_support.h"
#include "engine/sketch/view_links.h"

using sketch_window_test::shown_model;

namespace {

// What the stand-in dialogs answer: a text (null: cancelled), a list index, an order.
const char *prompt_answer = nullptr;
std::string prompt_default;
int list_answer = -1;
std::vector<std::string> list_items;
std::vector<int> order_answer;
const char *chooser_answer = nullptr;

char *answer_prompt(void *, const char *, const char *default_text, const char *)
{
    prompt_default = default_text ? default_text : "";
    return prompt_answer ? scratch_strdup(prompt_answer) : nullptr;
}
int answer_list(const char *, const char *const *items, int count, int)
{
    list_items.assign(items, items + count);
    return list_answer;
}
int *answer_order(const char *, char **, int count)
{
    if (order_answer.size() != static_cast<size_t>(count)) return nullptr;
    auto *order = static_cast<int *>(malloc(sizeof(int) * order_answer.size()));
    memcpy(order, order_answer.data(), sizeof(int) * order_answer.size());
    return order;
}
char *answer_chooser(int, const char *, const char *, int, int, int, const char *)
{
    return chooser_answer ? scratch_strdup(chooser_answer) : nullptr;
}

struct dialogs {
    tag_gui_services gui{};
    services_scope<tag_gui_services> scope;
    dialogs() : gui(stand_ins()), scope(gui) { take_delivered_messages(); }
    static tag_gui_services stand_ins()
    {
        tag_gui_services g{};
        g.text_prompt = answer_prompt;
        g.list_dialog = answer_list;
        g.order_names_dialog = answer_order;
        g.variable_chooser = answer_chooser;
        return g;
    }
};

int delivered_with(const char *part)
{
    int n = 0;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.text.find(part) != std::string::npos) n++;
    return n;
}

}  // namespace

// --- zoom and fit

TEST(SketchZoom, FixedZoomsKeepTheTopLeftSketchPoint)
{
    struct row {
        int command, zoom, scroll_x, scroll_y;
    } const rows[] = {
        {367, 200, 200, 120},  // the point (100, 60) at 100 % is (200, 120) at 200 %
        {368, 100, 100, 60},
        {369, 75, 75, 45},
        {370, 50, 50, 30},
    };
    shown_model m("gui_two_stocks.mdl");
    for (const row &r : rows) {
        SCOPED_TRACE(r.command);
        set_sketch_zoom(&m.window, 100, nullptr);
        m.window.scroll_x = 100;
        m.window.scroll_y = 60;
        EXPECT_EQ(m.command(r.command), 1);
        EXPECT_EQ(m.window.zoom, r.zoom);
        EXPECT_EQ(m.window.scroll_x, r.scroll_x);
        EXPECT_EQ(m.window.scroll_y, r.scroll_y);
        EXPECT_EQ(m.window.edit.zoom_mode, 0);
    }
}

TEST(SketchZoom, AnchoredZoomKeepsTheSketchPointUnderTheMouse)
{
    shown_model m("gui_two_stocks.mdl");
    const int anchor[4] = {300, 220, 150, 100};
    set_sketch_zoom(&m.window, 200, anchor);
    EXPECT_EQ(m.window.zoom, 200);
    EXPECT_EQ(m.window.scroll_x, 450);  // 300 x 2 - 150
    EXPECT_EQ(m.window.scroll_y, 340);  // 220 x 2 - 100
}

TEST(SketchZoom, AskedZoomTakesTenToFiveHundredOnly)
{
    struct row {
        const char *answer;  // null: cancelled
        int zoom;
        bool refused;
    } const rows[] = {
        {"500", 500, false}, {"10", 10, false}, {" 250 ", 250, false}, {"501", 120, true},
        {"9", 120, true},    {"abc", 120, true}, {"12x", 120, true},  {"", 120, false},
        {nullptr, 120, false},
    };
    dialogs d;
    shown_model m("gui_two_stocks.mdl");
    files_test::loud loud;
    for (const row &r : rows) {
        SCOPED_TRACE(r.answer ? r.answer : "(cancelled)");
        set_sketch_zoom(&m.window, 120, nullptr);
        take_delivered_messages();
        prompt_answer = r.answer;
        EXPECT_EQ(m.command(372), 1);
        EXPECT_EQ(prompt_default, "120");
        EXPECT_EQ(m.window.zoom, r.zoom);
        EXPECT_EQ(delivered_with("10 to 500"), r.refused ? 1 : 0);
    }
    prompt_answer = nullptr;
}

TEST(SketchZoom, FitShowsTheExtentsCentredNeverAboveFullSize)
{
    // the Water view's extents run from (60, 59) to (780, 420): 720 by 361 units (the cloud
    // at x 80 with its stored half width 20, the comment reaching down to 420)
    struct row {
        int width, height, zoom, scroll_x, scroll_y;
    } const rows[] = {
        {800, 600, 100, 20, -60},  // fits: 100 %, centred: 60 - (800 - 720) / 2
        {400, 300, 52, 18, -26},   // 380 / 720 = 0.528 is the smaller scale
        {50, 40, 10, 17, 3},       // never below 10 %: 6 - (50 - 72) / 2
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.width);
        for (int command : {371, 436}) {
            shown_model m("gui_two_stocks.mdl", r.width, r.height);
            ASSERT_EQ(m.window.edit.extents.min_x, 60);
            ASSERT_EQ(m.window.edit.extents.max_y, 420);
            EXPECT_EQ(m.command(command), 1);
            EXPECT_EQ(m.window.edit.zoom_mode, 1);
            EXPECT_EQ(m.window.zoom, r.zoom);
            EXPECT_EQ(m.window.scroll_x, r.scroll_x);
            EXPECT_EQ(m.window.scroll_y, r.scroll_y);
        }
    }
}

TEST(SketchZoom, StoredFitZoomFitsOnLoadAndAViewWithALinkedViewBeneathStaysAtTheOrigin)
{
    shown_model m("gui_two_stocks.mdl", 400, 300);
    view_record(sketch_view_at(m.window.model, 0))->zoom = view_zoom_fit;
    load_sketch_window_view(&m.window, 0, 0, 0, 0);
    EXPECT_EQ(m.window.edit.zoom_mode, 1);
    EXPECT_EQ(m.window.zoom, 52);
    EXPECT_EQ(m.window.scroll_x, 18);
    // the Notes view hidden beneath the Water view: fitting no longer centres
    ASSERT_EQ(sketch_view_hide(m.window.model, 1), 1);
    ASSERT_EQ(view_link_value(m.window.model, 0), 2);  // flag byte 0: the first hidden view
    EXPECT_EQ(m.command(371), 1);
    EXPECT_EQ(m.window.scroll_x, 0);
    EXPECT_EQ(m.window.scroll_y, 0);
}

// --- views

TEST(SketchViews, PreviousAndNextStepOverDeletedSlotsAndStopAtTheEnds)
{
    shown_model m("three_views.mdl");
    ASSERT_EQ(m.view_count(), 3);
    EXPECT_EQ(m.command(328), 1);
    EXPECT_EQ(m.window.view_index, 1);
    EXPECT_EQ(m.command(328), 1);
    EXPECT_EQ(m.window.view_index, 2);
    EXPECT_EQ(m.command(328), 1);
    EXPECT_EQ(m.window.view_index, 2);
    m.command(327);
    m.command(327);
    EXPECT_EQ(m.window.view_index, 0);
    EXPECT_EQ(m.command(327), 1);
    EXPECT_EQ(m.window.view_index, 0);
    // a deleted view in between is passed in the direction of the step
    view_record(sketch_view_at(m.window.model, 1))->name[0] = 0;
    m.command(328);
    EXPECT_EQ(m.window.view_index, 2);
    m.command(327);
    EXPECT_EQ(m.window.view_index, 0);
    EXPECT_GT(m.titles, 0);
}

TEST(SketchViews, NewViewTakesTheNextDefaultNameAndTheShownViewsFont)
{
    shown_model m("gui_two_stocks.mdl");
    yfont font = view_record(m.view())->font;
    EXPECT_EQ(m.command(322), 1);
    ASSERT_EQ(m.view_count(), 3);
    EXPECT_EQ(m.window.view_index, 2);
    EXPECT_EQ(m.view_name(2), "View 3");
    EXPECT_STREQ(view_record(m.view())->font.face, font.face);
    EXPECT_EQ(view_record(m.view())->font.size, font.size);
    EXPECT_EQ(view_record(m.view())->object_count, 1);
}

TEST(SketchViews, RenameKeepsTheFieldsLengthAndIgnoresAnEmptyAnswer)
{
    dialogs d;
    shown_model m("three_views.mdl");
    const std::string long_name(60, 'v');
    struct row {
        const char *answer;
        std::string name;
    } const rows[] = {
        {"Flows", "Flows"}, {"", "Flows"}, {nullptr, "Flows"}, {long_name.c_str(), std::string(view_name_max, 'v')},
    };
    for (const row &r : rows) {
        prompt_answer = r.answer;
        EXPECT_EQ(m.command(323), 1);
        EXPECT_EQ(m.view_name(0), r.name);
    }
    EXPECT_EQ(prompt_default, "Flows");  // the current name is offered
    prompt_answer = nullptr;
}

TEST(SketchViews, DeleteRemovesTheShownViewAndShowsTheFirst)
{
    shown_model m("three_views.mdl");  // quiet mode answers the question yes
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    EXPECT_EQ(m.command(324), 1);
    ASSERT_EQ(m.view_count(), 2);
    EXPECT_EQ(m.view_name(0), "Stocks");
    EXPECT_EQ(m.view_name(1), "Rate");
    EXPECT_EQ(m.window.view_index, 0);
    EXPECT_EQ(m.window.model_changed, 1);
}

TEST(SketchViews, DeleteAnsweredNoKeepsTheView)
{
    tag_gui_services gui{};
    gui.message_box = [](const char *, const char *, int) { return 7; };
    services_scope<tag_gui_services> scope(gui);
    shown_model m("three_views.mdl");
    int quiet = get_quiet_messages();
    set_quiet_messages(0);
    EXPECT_EQ(m.command(324), 1);
    set_quiet_messages(quiet);
    EXPECT_EQ(m.view_count(), 3);
    EXPECT_EQ(m.window.model_changed, 0);
}

TEST(SketchViews, ChooseOffersEveryViewAndANewOne)
{
    dialogs d;
    shown_model m("three_views.mdl");
    list_answer = 2;
    EXPECT_EQ(m.command(326), 1);
    EXPECT_EQ(list_items, (std::vector<std::string>{"Stocks", "Background", "Rate", "(new view)"}));
    EXPECT_EQ(m.window.view_index, 2);
    list_answer = -1;  // cancelled
    m.command(326);
    EXPECT_EQ(m.window.view_index, 2);
    list_answer = 3;  // the last entry
    m.command(326);
    EXPECT_EQ(m.view_count(), 4);
    EXPECT_EQ(m.window.view_index, 3);
    // the reply command completes a choice made later
    EXPECT_EQ(m.command(439, 1), 1);
    EXPECT_EQ(m.window.view_index, 1);
    EXPECT_EQ(m.command(439, 9), 1);
    EXPECT_EQ(m.window.view_index, 1);
    list_answer = -1;
}

TEST(SketchViews, ReorderKeepsTheShownViewShown)
{
    dialogs d;
    shown_model m("three_views.mdl");
    order_answer = {2, 0, 1};
    EXPECT_EQ(m.command(366), 1);
    EXPECT_EQ(m.view_name(0), "Rate");
    EXPECT_EQ(m.view_name(1), "Stocks");
    EXPECT_EQ(m.view_name(2), "Background");
    EXPECT_EQ(m.window.view_index, 1);
    EXPECT_EQ(m.view(), sketch_view_at(m.window.model, 1));
    order_answer = {0, 0, 1};  // not an order: nothing moves
    m.command(366);
    EXPECT_EQ(m.view_name(0), "Rate");
    order_answer.clear();
}

TEST(SketchViews, HiddenViewSwitchesFollowTheMenu)
{
    shown_model m("three_views.mdl");
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    EXPECT_EQ(m.command(434), 1);
    EXPECT_TRUE(view_is_hidden(m.window.model, 1));
    EXPECT_EQ(m.checked[0], 1);
    EXPECT_EQ(m.enabled_435, 0);
    load_sketch_window_view(&m.window, 2, 0, 0, 0);  // Rate shows no view beneath it
    EXPECT_EQ(m.command(435), 1);
    EXPECT_EQ(view_link_value(m.window.model, 2), 2);  // now the Background view beneath
    EXPECT_EQ(m.checked[1], 1);
    EXPECT_EQ(m.command(435), 1);
    EXPECT_EQ(view_link_value(m.window.model, 2), 0);
    EXPECT_EQ(m.checked[1], 0);
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    EXPECT_EQ(m.command(434), 1);
    EXPECT_FALSE(view_is_hidden(m.window.model, 1));
    EXPECT_EQ(m.enabled_435, 1);
}

// --- finding a variable

TEST(SketchFind, AVariableOnAnotherViewSwitchesToItAndSelectsTheWord)
{
    dialogs d;
    shown_model m("gui_two_stocks.mdl");
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    chooser_answer = "inflow rate";
    EXPECT_EQ(m.command(360), 1);
    EXPECT_EQ(m.window.view_index, 0);
    int word = m.word("inflow rate");
    ASSERT_GT(word, 0);
    EXPECT_EQ(m.node(word)->spare_3 & 1, 1);
    EXPECT_EQ(m.window.selection_state, 2);
    EXPECT_EQ(m.window.scroll_x, 0);  // it shows already
    chooser_answer = nullptr;
}

TEST(SketchFind, ScrollsAWordOutsideTheWindowIntoViewAndSelectsAFlowWithItsValve)
{
    dialogs d;
    shown_model m("gui_two_stocks.mdl", 200, 150);
    chooser_answer = "Water in Basin";  // centre (650, 220), half 70 by 35
    m.command(360);
    EXPECT_EQ(m.window.scroll_x, 520);  // its right side at the window's: 720 - 200
    EXPECT_EQ(m.window.scroll_y, 105);  // 255 - 150
    chooser_answer = "transfer";
    m.command(360);
    int word = m.word("transfer");
    EXPECT_EQ(m.node(word)->spare_3 & 1, 1);
    EXPECT_EQ(m.node(word - 1)->kind, sketch_kind_valve);
    EXPECT_EQ(m.node(word - 1)->spare_3 & 1, 1);
    EXPECT_EQ(m.node(m.word("Water in Basin"))->spare_3 & 1, 0);
    chooser_answer = nullptr;
}

TEST(SketchFind, SelectedWordSearchesOnAndAVariableOnNoViewIsReported)
{
    dialogs d;
    shown_model m("three_views.mdl");
    // Rate has a word on Stocks (added for Flow's cause) and its own on Rate
    int first = m.word("Rate");
    ASSERT_GT(first, 0);
    m.node(first)->spare_3 |= 1;
    EXPECT_EQ(m.command(362), 1);
    EXPECT_EQ(m.window.view_index, 2);
    EXPECT_EQ(m.node(m.word("Rate"))->spare_3 & 1, 1);
    chooser_answer = "FINAL TIME";
    files_test::loud loud;
    EXPECT_EQ(m.command(360), 1);
    EXPECT_EQ(delivered_with("FINAL TIME is not shown on any view"), 1);
    EXPECT_EQ(m.window.view_index, 2);
    // the workbench variable
    tag_workbench_fields *bench = model_workbench(m.window.model);
    ASSERT_NE(bench, nullptr);
    bench->sym_off = find_symbol(m.window.model, std::string("Stock").data(), 0);
    EXPECT_EQ(m.command(361), 1);
    EXPECT_EQ(m.window.view_index, 0);
    EXPECT_EQ(m.node(m.word("Stock"))->spare_3 & 1, 1);
    chooser_answer = nullptr;
    EXPECT_EQ(m.command(360), 1);  // cancelled: nothing
    EXPECT_EQ(m.window.view_index, 0);
}

// --- hit tests (Water view of gui_two_stocks: the stock "Water in Tank" at (300, 220),
// half 70 by 35, box 230..370 by 185..255)

TEST(SketchHitTest, ObjectsAtTheirExtentsAndCorners)
{
    shown_model m("gui_two_stocks.mdl");
    const int tank = m.word("Water in Tank");
    struct row {
        int x, y, result, current;
    } const rows[] = {
        {230, 185, 1, tank},  // top left corner
        {370, 255, 1, tank},  // bottom right corner
        {300, 220, 1, tank},
        {229, 220, 0, 0},     // just left of the box
        {300, 184, 0, 0},     // just above it
        {372, 255, 0, 0},     // in the 3 units on the right: near, not inside
        {300, 258, 0, 0},     // likewise below
        {374, 220, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        m.window.current_object = 99;
        EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, r.x, r.y, 0), r.result);
        EXPECT_EQ(m.window.current_object, r.current);
    }
}

TEST(SketchHitTest, HigherNumberFirstAndTheExtraUnitsFallThroughToTheObjectBelow)
{
    shown_model m("gui_two_stocks.mdl");
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    // comments 4 (520, 150) and 5, both half 24 by 24; 5 moved over 4's top left
    ASSERT_EQ(m.node(5)->width, 24);
    m.node(5)->x = 500;
    m.node(5)->y = 140;  // box 476..524 by 116..164
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, 510, 150, 0), 1);
    EXPECT_EQ(m.window.current_object, 5);
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, 526, 160, 0), 1);  // near 5 only
    EXPECT_EQ(m.window.current_object, 4);
    // a background object counts only when asked
    m.node(5)->spare_3 |= 2;
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, 490, 130, 0), 0);
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, 490, 130, 1), 1);
    EXPECT_EQ(m.window.current_object, 5);
}

TEST(SketchHitTest, ResizeHandlesByShape)
{
    shown_model m("gui_two_stocks.mdl");
    const int tank = m.word("Water in Tank"), rate = m.word("inflow rate"), fraction = m.word("transfer fraction");
    const int flow = m.word("transfer");
    struct row {
        int x, y, object, kind, handle_x, handle_y;
    } const rows[] = {
        {369, 254, tank, handle_box_corner, 370, 255},    // shape 3: bottom right
        {372, 257, tank, handle_box_corner, 370, 255},    // the corner reaches into the extra units
        {150, 399, rate, handle_round_bottom, 150, 400},  // shape 2 (150, 380), half 45 by 20: bottom centre
        {477, 408, fraction, handle_round_bottom, 475, 410},  // shape 11, half 75 by 30
        {515, 263, flow, handle_fixed_name, 515, 263},    // a flow name below its valve
    };
    m.window.action_code = 9;  // the pointer with handles
    for (const row &r : rows) {
        SCOPED_TRACE(r.object);
        EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_with_handles, r.x, r.y, 0), -1);
        EXPECT_EQ(m.window.current_object, r.object);
        EXPECT_EQ(m.window.handle_kind, r.kind);
        EXPECT_EQ(m.window.handle_x, r.handle_x);
        EXPECT_EQ(m.window.handle_y, r.handle_y);
    }
    // mode 2 finds the handle without recording it
    m.window.handle_kind = 77;
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_handles_unrecorded, 369, 254, 0), -1);
    EXPECT_EQ(m.window.handle_kind, 77);
    // with the plain pointer only the highlighted object shows handles
    m.window.action_code = 0;
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_with_handles, 369, 254, 0), 1);
    EXPECT_EQ(m.window.handle_kind, handle_none);
    m.window.highlighted_object = tank;
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_with_handles, 369, 254, 0), -1);
    EXPECT_EQ(hit_test_sketch_objects(&m.window, hit_plain, 369, 254, 0), 1);
}

TEST(SketchHitTest, ArrowPointsWithTheArrowAndDeleteToolsAndArrowheadsAlways)
{
    shown_model m("gui_two_stocks.mdl");
    // arrow 16: inflow rate to inflow, point 0 at (200, 380); arrow 14: an arc whose head
    // runs from its base (461.4, 274.8) to the tip (469, 263)
    ASSERT_EQ(sketch_arrow(m.view(), 16)->n_points, 2);
    m.window.action_code = 4;
    EXPECT_EQ(hit_test_sketch_arrows(&m.window, 203, 383), 1);
    EXPECT_EQ(m.window.current_object, 16);
    EXPECT_EQ(m.window.hit_point, 0);
    EXPECT_EQ(hit_test_sketch_arrows(&m.window, 204, 380), 0);  // 4 units off is too far
    EXPECT_EQ(m.window.current_object, 0);
    m.window.action_code = 8;
    EXPECT_EQ(hit_test_sketch_arrows(&m.window, 203, 383), 1);  // the Delete tool takes them too
    EXPECT_EQ(m.window.current_object, 16);
    m.window.action_code = 0;
    EXPECT_EQ(hit_test_sketch_arrows(&m.window, 203, 383), 0);  // the pointer does not take points
    struct row {
        int x, y, result;
    } const heads[] = {
        {469, 263, 2},  // the tip
        {465, 269, 2},  // between base and tip
        {462, 274, 2},  // just inside the base (the corners are truncated)
        {461, 276, 0},  // just behind it
        {457, 268, 0},  // beside the base, past the head's corner
        {480, 263, 0},
    };
    for (const row &r : heads) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_EQ(hit_test_sketch_arrows(&m.window, r.x, r.y), r.result);
        EXPECT_EQ(m.window.current_object, r.result ? 14 : 0);
        if (r.result) {
            EXPECT_EQ(m.window.hit_point, -1);
        }
    }
    // a pipe end without a head (arrow 6 ends at (370, 220)) is no arrowhead
    EXPECT_EQ(hit_test_sketch_arrows(&m.window, 370, 220), 0);
}

// --- the command switch

TEST(SketchCommandSwitch, RowsWithoutAWindowEntryAreNotAvailableAndOthersAnswer)
{
    dialogs d;
    shown_model m("three_views.mdl");
    struct row {
        int command;
        int result;
    } const rows[] = {
        {403, 1},  // a layer choice: nothing to do
        {345, 0},  // rescaling comes with the sketch editor
        {430, 0},  // no reference values without the window's entry
        {492, 0},  // no close without the window's entry
        {497, 0},  // no documentation tool
        {532, 1},  // the units check
        {600, 1},  // outside the window's commands
    };
    for (const row &r : rows) EXPECT_EQ(m.command(r.command), r.result) << r.command;
    EXPECT_EQ(m.command(359), 1);
    EXPECT_EQ(m.tool, 0);
    int before = m.invalidated;
    EXPECT_EQ(m.command(365), 1);
    EXPECT_EQ(m.invalidated, before + 1);
    list_answer = 3;
    EXPECT_EQ(m.command(421), 1);  // Layer 3, which the layer command then ignores
    EXPECT_EQ(list_items.size(), 18u);
    EXPECT_EQ(list_items[0], "Base layer");
    EXPECT_EQ(list_items[3], "Layer 3");
    EXPECT_EQ(list_items[17], "All layers");
    list_answer = -1;
}

TEST(SketchCommandSwitch, MenuCommandsWaitWhileTheEngineIsBusyEngineCommandsPass)
{
    shown_model m("gui_two_stocks.mdl");
    change_job_count(1);
    EXPECT_EQ(dispatch_sketch_command(&m.window, &m.window, 367, 0), 0);
    EXPECT_EQ(m.window.zoom, 100);
    EXPECT_EQ(dispatch_sketch_command(&m.window, &m.window, 367, sketch_command_from_engine), 1);
    EXPECT_EQ(m.window.zoom, 200);
    change_job_count(-1);
    EXPECT_EQ(dispatch_sketch_command(&m.window, &m.window, 368, 0), 1);
    EXPECT_EQ(m.window.zoom, 100);
}

TEST(SketchCommandSwitch, ReferenceValuesToggleWithTheMenuItem)
{
    shown_model m("three_views.mdl");
    static int shown = -1;
    m.ops.show_reference_values = [](tag_sketch_window *, int on) { shown = on; };
    EXPECT_EQ(m.command(430), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m.command(430), 1);
    EXPECT_EQ(shown, 0);
}

TEST(SketchCommandSwitch, ALiveSimulationThatWillNotEndStopsModelCommands)
{
    shown_model m("three_views.mdl");
    m.ops.end_live_simulation = [](tag_sketch_window *, int) { return 0; };
    EXPECT_EQ(m.command(322), 1);
    EXPECT_EQ(m.view_count(), 3);
    EXPECT_EQ(m.command(328), 1);  // changing the view shown is no change of the model
    EXPECT_EQ(m.window.view_index, 1);
}

TEST(SketchCommandSwitch, TheViewFontCommandCommitsWhatItsDialogAccepted)
{
    shown_model m("gui_two_stocks.mdl");
    EXPECT_EQ(m.command(329), 0) << "a window without the dialog refuses it";
    static int answer = 0, asked = 0;
    static std::vector<int> flags;
    static int (*file_commit)(tag_sketch_window *, int, int) = nullptr;
    asked = 0;
    flags.clear();
    file_commit = m.ops.commit_view;
    m.ops.commit_view = [](tag_sketch_window *w, int mode, int flag) {
        flags.push_back(flag);
        return file_commit(w, mode, flag);
    };
    m.ops.choose_view_font = [](tag_sketch_window *w) {
        asked++;
        if (answer) view_record(sketch_window_view(w))->font.size = static_cast<int8_t>(10 + answer);
        return answer;
    };
    struct {
        int n, answer, flag;
    } rows[] = {{1, 0, -1}, {2, 1, 1}, {3, 2, 2}};
    for (const auto &r : rows) {
        flags.clear();
        answer = r.answer;
        EXPECT_EQ(m.command(329), 1) << r.n;
        EXPECT_EQ(flags, r.flag < 0 ? std::vector<int>{} : std::vector<int>{r.flag}) << r.n;
        if (r.answer) {
            // the view shown again is the model's, with the new font
            EXPECT_EQ(view_record(sketch_view_at(m.window.model, m.window.view_index))->font.size, 10 + r.answer) << r.n;
            EXPECT_EQ(view_record(m.view())->font.size, 10 + r.answer) << r.n;
        }
    }
    EXPECT_EQ(asked, 3);
}
