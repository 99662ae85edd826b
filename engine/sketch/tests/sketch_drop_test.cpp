// A dragged word dropped on another word of its variable, and copying one picture or
// on-sketch control on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/memory.h"
#include "engine/sketch/sketch_drop.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/tests/undo_test_support.h"

using undo_test::undo_window;

namespace {

// These are record numbers in the fixture's view, so they hold only while the fixture keeps its
// records in the same order.
constexpr int inventory = 1, production_valve = 3, production_word = 4, shipping_time = 12, shadow = 18,
              shadow_link = 19;
// They are negative so that they cannot clash with a record number; the loop replaces them with
// the number the new record gets.
constexpr int new_production = -1, new_production_shadow = -2;  // words the row adds first

TEST(SketchDrop, ADroppedWordMergesIntoAnotherWordOfItsVariable)
{
    struct row {
        int n;
        const char *what;
        int dragged;
        int x, y;
        int merged;
        int gone;        // the word removed, 0 none
        bool keeps_dragged;
    };
    const std::vector<row> rows = {
        {1, "a shadow onto its primary word", shadow, 640, 330, 1, shadow, false},
        {2, "the primary word onto its shadow", shipping_time, 700, 420, 1, shadow, true},
        {3, "onto a word of another variable", shadow, 400, 200, 0, 0, true},
        {4, "onto nothing", shadow, 900, 520, 0, 0, true},
        {5, "onto a valve", shadow, 270, 200, 0, 0, true},
        {6, "a shadow of a flow onto the flow word at its valve", new_production_shadow, 270, 228, 1,
         new_production_shadow, false},
        {7, "a second primary word onto the flow word at its valve", new_production, 270, 228, 0, 0, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.n) + " " + r.what);
        undo_window m;
        int dragged = r.dragged;
        if (dragged < 0) {
            // The two added words differ only in these flags, 3 for the primary word of row 7 and
            // 2 for the shadow of row 6. Dropped at the same point, the shadow merges and the
            // primary word does not.
            const int flags = dragged == new_production ? 3 : 2;
            dragged = new_word_record(m.view(), sketch_kind_variable, 100, 500, m.sym("production"), 8, flags, 0, session_preferences().shadow_word_colour);
            ASSERT_GT(dragged, 0);
            move_sketch_object(m.edit(), dragged, 0, 0, 0, 0);
        }
        // A negative entry means the word this row added, whose number is known only now.
        const int gone = r.gone < 0 ? dragged : r.gone;
        // Link 19 has to start at word 12 in both merges with the shadow: in row 1 the dragged 18
        // goes and 12 stays, in row 2 the dragged word is 12 itself. Rows without a merge never
        // read this value.
        const int kept = r.dragged == shadow && r.merged ? shipping_time : dragged;
        // the drag has moved the word to the drop point
        move_sketch_object(m.edit(), dragged, 3, r.x, r.y, 0);
        // A non-zero value here gives the check for row 7 its meaning, since that row expects the
        // call to clear it.
        m.window.current_object = dragged;
        // The start value matches no row, so a call that never writes the flag fails the
        // comparison.
        int merged = -1;
        const int result = merge_dropped_word(&m.window, r.x, r.y, &merged);
        EXPECT_EQ(merged, r.merged);
        // The result names the dragged word while it survives and is 0 once it has merged away.
        // Row 2 therefore returns 12 although 18 was removed.
        EXPECT_EQ(result, r.keeps_dragged ? dragged : 0);
        if (gone) {
            EXPECT_EQ(view_object_kind(m.view(), gone), 0);
            if (gone == shadow) {
                EXPECT_EQ(sketch_arrow(m.view(), shadow_link)->from, kept);
            }
        }
        if (r.n == 7) {
            EXPECT_EQ(m.window.current_object, 0);  // the flow word stays at its valve
        }
        EXPECT_EQ(view_object_kind(m.view(), production_word), sketch_kind_variable);
        EXPECT_EQ(view_object_kind(m.view(), production_valve), sketch_kind_valve);
    }
}

// The two callbacks have no object of their own to write to, so they report through these
// counters, which the test zeroes for every row.
int pictures_put = 0, picture_format = 0, controls_copied = 0;
int put_picture(tag_sketch_window *, const void *, int format)
{
    pictures_put++;
    picture_format = format;
    return 1;
}
// the window side answers for the control windows it made: here every object but those of
// control type 1 has one
int copy_control(tag_sketch_window *window, int object)
{
    const tag_node_object *n = sketch_node(sketch_window_view(window), object);
    // The 0 is returned before the count goes up, which is why row 6 expects neither a result nor
    // a copied control.
    if (!n || n->label_position == 1) return 0;
    controls_copied++;
    return 1;
}

TEST(SketchDrop, OnePictureOrControlCopiesItself)
{
    struct row {
        int n;
        const char *what;
        int result, pictures, controls;
    };
    const std::vector<row> rows = {
        {1, "nothing selected", 0, 0, 0},
        {2, "a word", 0, 0, 0},
        {3, "a picture and a word", 0, 0, 0},
        {4, "a metafile picture", 1, 1, 0},
        {5, "an input/output object with its control", 1, 0, 1},
        {6, "an input/output object without a control window", 0, 0, 0},
        {7, "an input slider with its control", 0, 0, 0},
    };
    const tag_single_copy_ops ops{put_picture, copy_control};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.n) + " " + r.what);
        undo_window m;
        pictures_put = picture_format = controls_copied = 0;
        const int picture = new_word_record(m.view(), sketch_kind_metafile, 50, 500, 0, 0, 0, 0, session_preferences().shadow_word_colour);
        // The picture needs a block to refer to, but its contents do not matter because
        // put_picture ignores the data it is handed.
        m.node(picture)->reference = reinterpret_cast<uintptr_t>(sized_alloc(32));
        const int control = new_word_record(m.view(), sketch_kind_comment, 300, 500, 0, 0, 0x08, 0, session_preferences().shadow_word_colour);
        // Row 5 gets type 2, row 7 type 0 and the others type 1. The callback would accept type 0,
        // so the zero count in row 7 shows that copy_single_object turns the slider down before
        // asking it.
        m.node(control)->label_position = r.n == 5 || r.n == 7 ? (r.n == 5 ? 2 : 0) : 1;
        switch (r.n) {
        case 2: m.select(inventory); break;
        case 3: m.select(inventory); m.select(picture); break;
        case 4: m.select(picture); break;
        case 5: case 6: case 7: m.select(control); break;
        default: break;
        }
        EXPECT_EQ(copy_single_object(&m.window, &ops), r.result);
        EXPECT_EQ(pictures_put, r.pictures);
        EXPECT_EQ(controls_copied, r.controls);
        if (r.pictures) {
            EXPECT_EQ(picture_format, clipboard_metafile);
        }
    }
}

}  // namespace
