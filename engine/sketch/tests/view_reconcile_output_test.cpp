// What a reconcile makes of a view, to the byte: the saved model of each case is compared
// with the one kept in testdata, so that a faster way of finding words and free places
// adds the same arrows and words at the same places. And a view the links would push past
// the objects a view holds is told so before anything is added.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/model_text_file.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/view_reconcile.h"
#include "engine/runtime/message_tally.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

std::string word(int id, const std::string &name, int x, int y, int flags)
{
    return "10," + std::to_string(id) + "," + name + "," + std::to_string(x) + "," + std::to_string(y) +
           ",20,10,8," + std::to_string(flags) + ",0,0,-1,0,0,0,0,0,0,0,0,0\n";
}

// A close grid of words fed by the word before, a constant, a lookup and a variable
// without equation; every third word of the chain is not shown, the lookup only by two
// shadow words, and nothing by an arrow. Two words stand at the bottom edge of the
// sketch, where no place below them is left. A stock reads a word for its initial value.
struct crowd_model {
    std::string equations, objects;
    crowd_model()
    {
        equations = "tab( (0,0),(10,10) ) ~~|\nk = 2 ~~|\nw 0 = 1 ~~|\n";
        for (int i = 1; i < 40; i++)
            equations += "w " + std::to_string(i) + " = w " + std::to_string(i - 1) +
                         (i % 2 ? " * k" : " + tab(w 0)") + (i % 5 == 0 ? " + d" : "") + " ~~|\n";
        equations += "s = INTEG(w 39, w 1) ~~|\nedge a = w 2 + k ~~|\nedge b = edge a * k ~~|\n";
        int id = 0;
        for (int i = 0; i < 40; i++) {
            if (i % 3 == 0) continue;
            objects += word(++id, "w " + std::to_string(i), 100 + (i % 8) * 60, 100 + (i / 8) * 30, 3);
        }
        objects += word(++id, "tab", 40, 40, 2);
        objects += word(++id, "tab", 600, 40, 2);
        objects += word(++id, "s", 300, 400, 3);
        objects += word(++id, "edge a", 1000, 31985, 3);
        objects += word(++id, "edge b", 1100, 31985, 3);
    }
};

struct output_case {
    const char *name;  // of the expected file under testdata/models/reconcile
    std::string equations, objects;
    uint8_t model_options;
    int options, layer;
};

const char *const stale_equations = "a = 1 ~~|\nb = a * 2 ~~|\nc = b + d + f ~~|\nf = 3 ~~|\n";
const char *const stale_objects =
    "10,1,a,0,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,2,b,100,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "10,3,c,200,0,20,10,8,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,4,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(50,0)|\n"
    "1,5,1,3,0,0,0,0,0,0,0,-1--1--1,,1|(100,-20)|\n";

TEST(ViewReconcileOutput, EachCaseSavesAsKept)
{
    const crowd_model crowd;
    const uint8_t hide_all = model_option_hide_lookups | model_option_hide_shadows | model_option_hide_initial_links;
    const output_case cases[] = {
        {"stale.mdl", stale_equations, stale_objects, 0, reconcile_keep_selection, 0},
        {"crowd.mdl", crowd.equations, crowd.objects, 0, reconcile_keep_selection, 0},
        {"crowd_hidden.mdl", crowd.equations, crowd.objects, hide_all, reconcile_keep_selection, 0},
        {"crowd_raised.mdl", crowd.equations, crowd.objects, model_option_hide_lookups,
         reconcile_raise_new | reconcile_select_new, 4},
    };
    for (const output_case &c : cases) {
        SCOPED_TRACE(c.name);
        model_file m(c.equations, c.objects);
        ASSERT_NE(m.edit.view, nullptr);
        model_head(m.model)->model_options |= c.model_options;
        tag_view_reconcile done;
        ASSERT_GE(reconcile_sketch_view(m.model, m.edit.view, c.layer, c.options, &done, session_preferences().shadow_word_colour), 0);
        EXPECT_GT(done.added_arrows, 0);
        const std::string saved = m.folder.file(c.name);
        ASSERT_EQ(write_model_text(m.model, saved.c_str(), 0, 0, 0), 1);
        const std::string kept = std::string(PELGOR_TESTDATA_DIR) + "/models/reconcile/" + c.name;
        EXPECT_EQ(test_support::read_file(saved), test_support::read_file(kept));
    }
}

// A chain of 16,000 words, each reading the word before and a constant that the view
// does not show: each word needs an arrow, and a shadow word of the constant with an arrow
// of its own, 64,000 objects in all. The links are added in the order of the words until
// the view is full; then the user is told once, and the load goes on without the rest.
TEST(ViewReconcileOutput, AViewPastTheLimitIsToldSoOnce)
{
    constexpr int n = 16000;
    std::string equations = "k = 2 ~~|\nw 0 = 1 ~~|\n", objects;
    for (int i = 1; i < n; i++)
        equations += "w " + std::to_string(i) + " = w " + std::to_string(i - 1) + " * k ~~|\n";
    for (int i = 0; i < n; i++)
        objects += word(i + 1, "w " + std::to_string(i), 100 + (i % 120) * 250, 100 + (i / 120) * 200, 3);
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_view_reconcile done;
    const int32_t errors = message_count(msg_box_error);
    EXPECT_EQ(reconcile_sketch_view(m.model, m.edit.view, 0, reconcile_keep_selection, &done, session_preferences().shadow_word_colour), 0);
    EXPECT_EQ(message_count(msg_box_error) - errors, 1);  // the box is not shown in tests
    const int count = view_record(m.edit.view)->object_count - 1;
    EXPECT_EQ(count, n + done.added_words + done.added_arrows);
    EXPECT_GT(count, view_max_objects - 25);
    EXPECT_LT(done.added_arrows, 2 * n);
}

}  // namespace
