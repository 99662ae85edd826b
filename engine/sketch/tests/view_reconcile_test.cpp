// A stored view reconciled with the equations on load: stale arrows go, missing links get
// arrows (and words), the per-object rules, and a view that matches stays byte for byte.
#include "engine/sketch/view_reconcile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/files/model_text_file.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gui_services.h"
#include "engine/sketch/sketch_edit.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

int find_arrow(tag_sketch_view *view, int from, int to)
{
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (a && a->from == from && a->to == to) return i;
    }
    return 0;
}

// The first two objects (words, valves, comments, pictures) whose boxes overlap, as
// "i and j", or "" when none do.
std::string overlapping_pair(tag_sketch_view *view)
{
    for (int i = 1; i < view_record(view)->object_count; i++)
        for (int j = i + 1; j < view_record(view)->object_count; j++) {
            const tag_node_object *a = sketch_node(view, i), *b = sketch_node(view, j);
            if (!a || !b || a->kind < sketch_kind_variable || b->kind < sketch_kind_variable) continue;
            if (std::abs(a->x - b->x) < a->width + b->width && std::abs(a->y - b->y) < a->height + b->height)
                return std::to_string(i) + " and " + std::to_string(j);
        }
    return "";
}

std::string saved_text(const model_file &m, const char *name)
{
    std::string path = m.folder.file(name);
    EXPECT_EQ(write_model_text(m.model, path.c_str(), 0, 0, 0), 1);
    return test_support::read_file(path);
}

// c's equation no longer uses a, but uses b (shown, no arrow), d (no equation, no word)
// and f (an equation, no word).
const char *const stale_equations = "a = 1 ~~|\nb = a * 2 ~~|\nc = b + d + f ~~|\nf = 3 ~~|\n";
const char *const stale_objects =
    "10,1,a,0,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,2,b,100,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,3,c,200,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,4,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(50,0)|\n"
    "1,5,1,3,0,0,0,0,0,0,0,-1--1--1,,1|(100,-20)|\n";

TEST(ViewReconcile, StaleArrowsGoAndMissingLinksArrive)
{
    model_file m(stale_equations, stale_objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_sketch_view *view = m.edit.view;
    int line_width = 0, line_height = 0;
    measure_sketch_text(&view_record(view)->font, "n", &line_width, &line_height);

    tag_view_reconcile done;
    EXPECT_EQ(reconcile_sketch_view(m.model, view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour), 1);
    EXPECT_EQ(done.dropped_arrows, 1);
    EXPECT_EQ(done.dropped_words, 0);
    EXPECT_EQ(done.added_words, 2);
    EXPECT_EQ(done.added_arrows, 3);
    EXPECT_TRUE(done.primary_created);

    // renumbered after the drop: a 1, b 2, c 3, the kept arrow 4, then the new objects
    EXPECT_EQ(find_arrow(view, 1, 2), 4);
    EXPECT_EQ(find_arrow(view, 1, 3), 0);
    EXPECT_NE(find_arrow(view, 2, 3), 0);
    int d = find_variable_word(view, m.sym("d")), f = find_variable_word(view, m.sym("f"));
    ASSERT_NE(d, 0);
    ASSERT_NE(f, 0);
    for (int word : {d, f}) {
        int arrow = find_arrow(view, word, 3);
        ASSERT_NE(arrow, 0) << word;
        tag_arrow_object *a = sketch_arrow(view, arrow);
        int display = a->byte14, polarity = a->name_flag, line_kind = a->byte11, link = a->byte15;
        EXPECT_EQ(display, 64);
        EXPECT_EQ(polarity, 0);
        EXPECT_EQ(line_kind, 0);
        EXPECT_EQ(link, 0);
    }
    // d, added first, goes under the fed word c (y 0, half height 10), two lines below
    // it; f takes the next free place beside d instead of the same point
    const tag_node_object *dw = sketch_node(view, d), *fw = sketch_node(view, f);
    EXPECT_EQ(dw->x, 200);
    EXPECT_EQ(dw->y - dw->height, 10 + 2 * line_height);
    EXPECT_EQ(fw->y, dw->y);
    EXPECT_EQ(overlapping_pair(view), "");
    // d had no equation: a primary word and A FUNCTION OF; f has one: a shadow word
    int d_flags = sketch_node(view, d)->flags, f_flags = sketch_node(view, f)->flags;
    EXPECT_EQ(d_flags & node_flag_primary, node_flag_primary);
    EXPECT_EQ(f_flags & node_flag_primary, 0);
    EXPECT_EQ(m.equations("d"), "d = A FUNCTION OF( ) ~ ~ |");
    EXPECT_EQ(m.equations("c"), "c = b + d + f ~ ~ |");

    // a second load finds nothing left to do
    EXPECT_EQ(reconcile_sketch_view(m.model, view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour), 0);
    EXPECT_EQ(done.dropped_arrows + done.added_arrows + done.added_words, 0);
}

// An undo step puts a view back as it was shown, words a user removed from it alone staying
// away: the stale arrow still goes, but d and f get no word and c no new arrow.
TEST(ViewReconcile, AViewPutBackAsShownGetsNoMissingLinks)
{
    model_file m(stale_equations, stale_objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_view_reconcile done;
    EXPECT_EQ(reconcile_sketch_view(m.model, m.edit.view, 0, reconcile_keep_selection | reconcile_no_new_links, &done,
                                    session_preferences().shadow_word_colour),
              0);
    EXPECT_EQ(done.dropped_arrows, 1);
    EXPECT_EQ(done.added_words + done.added_arrows, 0);
    EXPECT_EQ(find_variable_word(m.edit.view, m.sym("f")), 0);
    EXPECT_EQ(m.equations("d"), "") << "d gets no A FUNCTION OF either";
}

// b's equation does not parse and is kept as written: what it uses is unknown, so its
// arrow from a stays, and a save writes it back.
TEST(ViewReconcile, AnEquationThatDidNotParseKeepsItsArrows)
{
    model_file m("a = 1 ~~|\nb = a * * 2 ~~|\nc = a ~~|\n",
                 "10,1,a,0,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                 "10,2,b,100,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                 "10,3,c,200,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                 "1,4,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(50,0)|\n"
                 "1,5,2,3,0,0,0,0,0,0,0,-1--1--1,,1|(150,0)|\n",
                 true);
    ASSERT_NE(m.model, nullptr);
    ASSERT_NE(m.edit.view, nullptr);
    tag_view_reconcile done;
    reconcile_sketch_view(m.model, m.edit.view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour);
    // c's equation does not use b: that arrow goes, as for any model
    EXPECT_EQ(done.dropped_arrows, 1);
    EXPECT_EQ(find_arrow(m.edit.view, 1, 2), 4);
    EXPECT_NE(saved_text(m, "saved.mdl").find("\n1,4,1,2,"), std::string::npos);
}

// The view shows only the stock; its two flows come in as words of their own, each in a
// free place under it, not drawn over each other.
TEST(ViewReconcile, AddedWordsEachGetAFreePlace)
{
    std::string whole = test_support::read_file(files_test::fixture("graphs_model.mdl"));
    files_test::start_engine_parts();
    test_support::temp_folder folder("reconcile_places");
    test_support::write_file(folder.file("graphs.mdl"), whole);
    model_hnd model = load_model_text(folder.file("graphs.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    take_delivered_messages();
    tag_sketch_view *view = sketch_view_at(model, 0);
    ASSERT_NE(view, nullptr);
    tag_view_reconcile done;
    reconcile_sketch_view(model, view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour);
    EXPECT_EQ(done.added_words, 2);
    EXPECT_EQ(overlapping_pair(view), "");
    const tag_node_object *population = sketch_node(view, 1);
    for (int i = 2; i < view_record(view)->object_count; i++) {
        const tag_node_object *word = sketch_node(view, i);
        if (!word) continue;
        SCOPED_TRACE(i);
        EXPECT_GT(word->y, population->y) << "under the word they feed";
        EXPECT_LT(std::abs(word->x - population->x), 4 * population->width) << "near it";
    }
    free_model(model, 0);
}

// A stock filled by a flow from a cloud, the flow's name attached to its valve, auxiliaries
// with every link drawn (one only into the stock's initial value), and a comment. The
// stock also drains itself: a link of a variable to itself is never drawn.
const char *const full_equations =
    "stock = INTEG(flow - stock / 100, init) ~~|\n"
    "flow = rate * stock ~~|\n"
    "rate = 0.1 ~~|\n"
    "init = 5 ~~|\n";
const char *const full_objects =
    "10,1,stock,300,100,40,20,3,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "12,2,48,50,100,10,8,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "11,3,48,175,100,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "10,4,flow,175,125,20,10,40,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,5,3,1,4,0,0,22,0,0,0,-1--1--1,,1|(240,100)|\n"
    "1,6,3,2,100,0,0,22,0,0,0,-1--1--1,,1|(110,100)|\n"
    "10,7,rate,175,200,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,8,7,4,0,0,0,0,0,64,0,-1--1--1,,1|(175,160)|\n"
    "1,9,1,4,0,0,0,0,0,64,0,-1--1--1,,1|(240,130)|\n"
    "10,10,init,300,200,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,11,10,1,0,0,0,0,0,64,1,-1--1--1,,1|(300,150)|\n"
    "12,12,0,400,50,40,10,8,5,0,0,-1,0,0,0,0,0,0,0,0,0\nA note\n";

TEST(ViewReconcile, AMatchedViewSavesUnchanged)
{
    model_file m(full_equations, full_objects);
    ASSERT_NE(m.edit.view, nullptr);
    std::string before = saved_text(m, "before.mdl");
    tag_view_reconcile done;
    EXPECT_EQ(reconcile_sketch_view(m.model, m.edit.view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour), 0);
    EXPECT_EQ(done.dropped_arrows + done.dropped_words + done.added_arrows + done.added_words, 0);
    EXPECT_EQ(saved_text(m, "after.mdl"), before);
    // the box word declares its variable a stock, the attached word its flow
    int stock_type = sym_entry(m.model, m.sym("stock"))->sketch_byte;
    int flow_type = sym_entry(m.model, m.sym("flow"))->sketch_byte;
    EXPECT_EQ(stock_type, LEVEL);
    EXPECT_EQ(flow_type, RATE);
}

// Objects that the per-object rules touch: a lookup word, a shadow word, layers out of
// range, a valve whose name word does not follow it, a word of a deleted variable, and an
// initial-only link drawn without its flag.
const char *const rule_equations =
    "tab( (0,0),(1,1) ) ~~|\n"
    "x = tab(y) ~~|\n"
    "y = 2 ~~|\n"
    "s = INTEG(0, y) ~~|\n"
    "gone = 1 ~~|\n";
const char *const rule_objects =
    "10,1,tab,0,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,2,x,100,0,20,10,8,3,25,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,3,y,200,0,20,10,8,2,35,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,4,s,300,0,20,10,3,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "11,5,48,400,0,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "10,6,gone,500,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,7,y,200,100,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,8,1,2,0,0,0,0,0,64,0,-1--1--1,,1|(50,0)|\n"
    "1,9,3,2,0,0,0,0,0,64,0,-1--1--1,,1|(150,0)|\n"
    "1,10,7,4,0,0,0,0,0,64,0,-1--1--1,,1|(250,50)|\n"
    "1,11,6,2,0,0,0,0,0,64,0,-1--1--1,,1|(300,0)|\n";

TEST(ViewReconcile, PerObjectRulesAndViewOptions)
{
    model_file m(rule_equations, rule_objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_sketch_view *view = m.edit.view;
    sym_entry(m.model, m.sym("gone"))->flags |= sym_flag_delete;
    model_head(m.model)->model_options |= model_option_hide_lookups | model_option_hide_shadows |
                                          model_option_hide_initial_links;
    tag_view_reconcile done;
    reconcile_sketch_view(m.model, view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour);
    EXPECT_EQ(done.dropped_words, 1);
    EXPECT_EQ(done.dropped_arrows, 1);  // gone's arrow, which no equation holds either
    EXPECT_EQ(done.added_arrows, 0);
    EXPECT_EQ(find_variable_word(view, m.sym("gone")), 0);

    struct row {
        int n;
        int index;  // after renumbering: gone's word 6 and its arrow 11 went
        int layer;
    } rows[] = {
        {1, 1, 0x40},  // a lookup with lookups hidden
        {2, 2, 17},    // 25 is cut to 17
        {3, 3, 0x63},  // 35 = bit 5 + 3 stays, hidden as a shadow word
        {4, 4, 0},
        {5, 6, 0},     // y's own word
    };
    for (const row &r : rows) {
        tag_node_object *node = sketch_node(view, r.index);
        ASSERT_NE(node, nullptr) << "row " << r.n;
        int layer = node->option7;
        EXPECT_EQ(layer, r.layer) << "row " << r.n;
    }
    int valve_shape = sketch_node(view, 5)->shape;
    EXPECT_EQ(valve_shape & node_shape_attached, 0);  // no name word follows it

    // y feeds s's initial value only: flagged, and hidden by the option; the arrow from the
    // hidden lookup's word is not hidden (its head is shown)
    int initial = find_arrow(view, 6, 4);
    ASSERT_NE(initial, 0);
    int link = sketch_arrow(view, initial)->byte15, initial_layer = sketch_arrow(view, initial)->byte9;
    EXPECT_EQ(link, 1);
    EXPECT_EQ(initial_layer, 0x40);
    int into_x = find_arrow(view, 1, 2);
    ASSERT_NE(into_x, 0);
    int into_x_layer = sketch_arrow(view, into_x)->byte9;
    EXPECT_EQ(into_x_layer, 0);

    // the hidden bits stay out of the saved file
    std::string text = saved_text(m, "rules.mdl");
    EXPECT_NE(text.find("\n10,1,tab,0,0,20,10,8,3,0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1,9,6,4,0,0,0,0,0,64,1,"), std::string::npos) << text;
}

}  // namespace

TEST(ViewReconcile, StoredZoomsLoadAsPercentOrFit)
{
    const struct {
        int16_t stored, loaded;
    } cases[] = {{0, 0}, {-7, 0}, {1, view_zoom_fit}, {3, view_zoom_fit}, {view_zoom_fit, view_zoom_fit},
                 {6, 6},  {150, 150}, {2000, 2000}, {2001, view_zoom_fit}, {2500, view_zoom_fit}};
    for (const auto &c : cases) EXPECT_EQ(loaded_view_zoom(c.stored), c.loaded) << "stored " << c.stored;
}
