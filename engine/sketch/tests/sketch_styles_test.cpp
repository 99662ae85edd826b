// The style bar's record: taking the view's defaults, picking an object's style, applying
// the bar's style to words, valves, comments and arrows, and the records growing by a face.
#include "engine/sketch/sketch_styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/tests/sketch_window_support.h"

using sketch_window_test::shown_model;

namespace {

// gui_two_stocks.mdl's view "Water": Courier 12 bold by default; 17 total water a plain
// word, 3 a valve, 20 a comment with its own font colour and a text, 18 an arrow "+" with
// its own colour, 13 an arrow "+" without a style, 16 one without polarity.
struct styled_window : shown_model {
    std::vector<int> undo_kinds;
    int bar_repaints = 0;
    tag_style_bar bar;
    styled_window() : shown_model("gui_two_stocks.mdl")
    {
        ops.record_undo = [](tag_sketch_window *w, int kind) {
            static_cast<styled_window *>(host(w))->undo_kinds.push_back(kind);
        };
        bar.host = this;
        bar.invalidate = [](tag_style_bar *b) { static_cast<styled_window *>(b->host)->bar_repaints++; };
        update_style_bar(&bar, &window);
        style_choices = tag_style_choices{};
    }
    const tag_view_record *defaults() { return view_record(view()); }
    void select(std::initializer_list<int> objects)
    {
        select_view_objects_of_kind(view(), 0);
        for (int i : objects) view_object(view(), i)[3] |= object_state_selected;
    }
};

}  // namespace

TEST(StyleBar, TakesTheViewsDefaults)
{
    styled_window m;
    EXPECT_STREQ(m.bar.view_name, "Water");
    EXPECT_STREQ(m.bar.face, "Courier");
    EXPECT_STREQ(m.bar.size_text, "12");
    EXPECT_EQ(m.bar.style_bits, font_bold);
    EXPECT_STREQ(m.bar.style_letters, "B i u s");
    EXPECT_EQ(m.bar.line_colour, m.defaults()->colours[1]);
    EXPECT_EQ(m.bar.arrow_colour, m.defaults()->colours[2]);
    EXPECT_EQ(m.bar.font_colour, m.defaults()->font.colour);
    EXPECT_STREQ(m.bar.layer_text, GetResourceString(msg_layer_base));
    EXPECT_STREQ(m.bar.workbench_text, "");
    EXPECT_EQ(m.bar_repaints, 1);

    toggle_style_bit(&m.bar, font_italic);
    toggle_style_bit(&m.bar, font_bold);
    EXPECT_STREQ(m.bar.style_letters, "b I u s");

    // the size shown stops at 99; layers 17 and 5 have their texts; the workbench variable
    view_record(m.view())->font.size = 120;
    m.window.layer = 17;
    model_workbench(m.window.model)->sym_off = find_symbol(m.window.model, const_cast<char *>("inflow"), 0);
    update_style_bar(&m.bar, &m.window);
    EXPECT_EQ(m.bar.size, 99);
    EXPECT_STREQ(m.bar.size_text, "99");
    EXPECT_STREQ(m.bar.layer_text, GetResourceString(msg_layer_all));
    EXPECT_STREQ(m.bar.workbench_text, "WB Var : inflow");
    m.window.layer = 5;
    update_style_bar(&m.bar, &m.window);
    EXPECT_STREQ(m.bar.layer_text, "Layer 5");

    // a name that does not fit leaves the text empty rather than cut
    set_style_bar_workbench_text(&m.bar, std::string(292, 'a').c_str());
    EXPECT_STREQ(m.bar.workbench_text, "");
    set_style_bar_workbench_text(&m.bar, std::string(290, 'a').c_str());
    EXPECT_EQ(std::string(m.bar.workbench_text).size(), 299u);
    // the selected object's top left corner; nothing selected empties it
    set_style_bar_position(&m.bar, m.view(), 1);
    EXPECT_STREQ(m.bar.position_text, "230,185");
    set_style_bar_position(&m.bar, m.view(), 0);
    EXPECT_STREQ(m.bar.position_text, "");
}

TEST(StyleBar, PicksAnObjectsOwnStyle)
{
    styled_window m;
    const tag_style_bar before = m.bar;
    // no style of its own: a word gives only its shape and text position, an arrow nothing
    EXPECT_EQ(pick_style_from_object(&m.bar, m.view(), 0, 13), 0);
    EXPECT_EQ(std::memcmp(&before, &m.bar, sizeof before), 0);
    m.node(1)->label_position = 2;
    EXPECT_EQ(pick_style_from_object(&m.bar, m.view(), 1, 0), 0);
    EXPECT_EQ(style_choices.shape, 3);
    EXPECT_EQ(style_choices.text_position, 2);
    EXPECT_EQ(std::memcmp(&before, &m.bar, sizeof before), 0);
    m.node(4)->shape |= 0x40;  // a shape that follows the type
    pick_style_from_object(&m.bar, m.view(), 4, 0);
    EXPECT_EQ(style_choices.shape, shape_follows_type_choice);

    // the comment's own font colour, the arrow's own colour
    EXPECT_EQ(pick_style_from_object(&m.bar, m.view(), 20, 0), 1);
    EXPECT_EQ(m.bar.font_colour, 0x0000C0);  // 192-0-0
    EXPECT_STREQ(m.bar.face, "Courier");     // the comment's face is not its own
    EXPECT_EQ(pick_style_from_object(&m.bar, m.view(), 0, 18), 1);
    EXPECT_EQ(m.bar.arrow_colour, 0x008000);
}

TEST(ApplyStyle, OwnPartsStayOnlyWhileTheyDiffer)
{
    struct row {
        int line;
        uint32_t mask;
        void (*set_bar)(tag_style_bar *bar);
        uint8_t extras_after;  // of total water (17), which starts with none
    } const rows[] = {
        {1, style_size, [](tag_style_bar *b) { b->size = 14; }, own_size},
        {2, style_size, [](tag_style_bar *b) { b->size = 12; }, 0},  // the view's size
        {3, style_italic, [](tag_style_bar *b) { b->style_bits = font_bold | font_italic; }, own_style},
        {4, style_bold | style_italic, [](tag_style_bar *b) { b->style_bits = font_bold; }, 0},
        {5, style_bold, [](tag_style_bar *b) { b->style_bits = 0; }, own_style},
        {6, style_font_colour, [](tag_style_bar *b) { b->font_colour = 0x0000FF; }, own_font_colour},
        {7, style_font_colour, [](tag_style_bar *b) { b->font_colour = -1; }, 0},
        {8, style_line_colour, [](tag_style_bar *b) { b->line_colour = 0x00FF00; }, own_line_colour},
        {9, style_face, [](tag_style_bar *b) { std::strcpy(b->face, "Helvetica"); }, own_face},
        {10, style_face, [](tag_style_bar *b) { b->face[0] = 0; }, 0},  // an empty face changes nothing
        {11, style_face | style_size, [](tag_style_bar *b) { std::strcpy(b->face, "Courier"); }, 0},
    };
    for (const row &r : rows) {
        styled_window m;
        r.set_bar(&m.bar);
        ASSERT_EQ(m.node(17)->extras, 0) << r.line;
        ASSERT_EQ(apply_style_to_object(&m.window, &m.bar, 17, r.mask), 1) << r.line;
        EXPECT_EQ(m.node(17)->extras, r.extras_after) << r.line;
        EXPECT_EQ(m.node(17)->size, node_record_bytes(r.extras_after)) << r.line;
    }

    // bold applied and then taken off again leaves no style of the word's own
    styled_window m;
    m.bar.style_bits = 0;
    apply_style_to_object(&m.window, &m.bar, 17, style_bold);
    EXPECT_EQ(m.node(17)->font.style, 0);
    m.bar.style_bits = font_bold;
    apply_style_to_object(&m.window, &m.bar, 17, style_bold);
    EXPECT_EQ(m.node(17)->extras, 0);
    // a valve takes the line colour and nothing else
    m.bar.size = 20;
    m.bar.line_colour = 0x00FF00;
    apply_style_to_object(&m.window, &m.bar, 3, style_size | style_line_colour);
    EXPECT_EQ(m.node(3)->extras, own_line_colour);
    EXPECT_EQ(m.node(3)->colour_a, 0x00FF00);
}

TEST(ApplyStyle, AFaceGrowsTheRecordAndTheTextFollows)
{
    styled_window m;
    const std::string text = node_object_text(m.node(20));
    ASSERT_EQ(m.node(20)->extras, own_font_colour);
    ASSERT_EQ(m.node(20)->size, node_short_font_bytes + text.size() + 1);
    std::strcpy(m.bar.face, "Helvetica");
    ASSERT_EQ(apply_style_to_object(&m.window, &m.bar, 20, style_face), 1);
    EXPECT_EQ(m.node(20)->size, node_full_bytes + text.size() + 1);
    EXPECT_STREQ(m.node(20)->font.face, "Helvetica");
    EXPECT_EQ(node_object_text(m.node(20)), text);
    EXPECT_EQ(m.node(20)->font.colour, 0x0000C0);
    // the view's own face takes it away again and the text moves back
    std::strcpy(m.bar.face, "Courier");
    apply_style_to_object(&m.window, &m.bar, 20, style_face);
    EXPECT_EQ(m.node(20)->extras, own_font_colour);
    EXPECT_EQ(m.node(20)->size, node_short_font_bytes + text.size() + 1);
    EXPECT_EQ(node_object_text(m.node(20)), text);

    // an arrow: its style block and the face come behind the points, the label behind them
    const int labelled = new_arrow_record(&m.window.edit, 15, 12, nullptr, 0, "more", 0);
    ASSERT_NE(labelled, 0);
    const uint32_t bare = sizeof(tag_arrow_object) + 4 * sketch_arrow(m.view(), labelled)->n_points;
    ASSERT_EQ(sketch_arrow(m.view(), labelled)->size, bare + 5);
    tag_arrow_object *a = set_arrow_face_name(m.view(), labelled, "Helvetica");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size, bare + 4 + sizeof(yfont) + 5);
    EXPECT_STREQ(arrow_name(a), "more");
    yfont font;
    arrow_font(a, &font);
    EXPECT_STREQ(font.face, "Helvetica");
    EXPECT_EQ(arrow_colour(a), -1);
    // without the face it owns nothing, and the style block goes too
    a = set_arrow_face_name(m.view(), labelled, nullptr);
    EXPECT_EQ(a->size, bare + 5);
    EXPECT_STREQ(arrow_name(a), "more");
    EXPECT_EQ(set_arrow_face_name(m.view(), 17, "Helvetica"), nullptr);  // no arrow
}

TEST(ApplyStyle, ArrowsTakePolarityColourLineKindAndLabelFont)
{
    styled_window m;
    tag_arrow_object *a = sketch_arrow(m.view(), 18);
    ASSERT_EQ(a->name_flag, '+');
    ASSERT_EQ(a->extras, own_line_colour);
    style_choices.polarity = '-';
    style_choices.line_kind = 2;
    m.bar.arrow_colour = m.defaults()->colours[2];  // the view's colour: no own colour
    m.bar.size = 16;
    ASSERT_EQ(apply_style_to_arrow(&m.window, &m.bar, 18, style_polarity | style_line_kind | style_arrow_colour | style_size), 1);
    a = sketch_arrow(m.view(), 18);
    EXPECT_EQ(a->name_flag, '-');
    EXPECT_EQ(a->byte11, 2);
    EXPECT_EQ(a->extras, own_size);
    yfont font;
    arrow_font(a, &font);
    EXPECT_EQ(font.size, 16);
    // without a polarity the label's font is left alone
    ASSERT_EQ(sketch_arrow(m.view(), 16)->name_flag, 0);
    apply_style_to_arrow(&m.window, &m.bar, 16, style_size);
    EXPECT_EQ(sketch_arrow(m.view(), 16)->extras, 0);
}

TEST(ApplyStyle, SelectionIsOneUndoStepAndTheNameEditorComesFirst)
{
    styled_window m;
    m.select({17, 18, 20});
    view_object(m.view(), 20)[3] |= object_state_background;
    m.bar.font_colour = 0x00FF00;
    m.bar.arrow_colour = 0x0000FF;
    ASSERT_EQ(apply_style_to_selection(&m.window, &m.bar, style_font_colour | style_arrow_colour), 1);
    EXPECT_EQ(m.undo_kinds, std::vector<int>{undo_kind_view_copy});
    EXPECT_EQ(m.node(17)->extras, own_font_colour);
    EXPECT_EQ(arrow_colour(sketch_arrow(m.view(), 18)), 0x0000FF);
    EXPECT_EQ(m.node(20)->font.colour, 0x0000C0);  // a background object keeps its style
    EXPECT_EQ(m.window.view_changed, 1);
    EXPECT_EQ(m.bar.applied, 1);

    // an open name editor takes the face and size; the selection is left alone
    static yfont given;
    m.ops.restyle_name_edit = [](tag_sketch_window *, const yfont *font) {
        given = *font;
        return 1;
    };
    std::strcpy(m.bar.face, "Helvetica");
    m.bar.size = 18;
    ASSERT_EQ(apply_style_to_selection(&m.window, &m.bar, style_face | style_size), 1);
    EXPECT_STREQ(given.face, "Helvetica");
    EXPECT_EQ(given.size, 18);
    EXPECT_EQ(given.style, 0);
    EXPECT_EQ(m.node(17)->extras, own_font_colour);
    EXPECT_EQ(m.undo_kinds.size(), 1u);

    m.ops.restyle_name_edit = nullptr;
    m.select({});
    EXPECT_EQ(apply_style_to_selection(&m.window, &m.bar, style_size), 0);
    EXPECT_EQ(m.undo_kinds.size(), 1u);
}

TEST(ApplyStyle, ShapeAndTextPosition)
{
    styled_window m;
    style_choices.shape = 2;
    style_choices.text_position = 4;
    m.select({17});
    ASSERT_EQ(apply_style_to_selection(&m.window, &m.bar, style_shape | style_text_position), 1);
    EXPECT_EQ(m.node(17)->shape & 0x1F, 2);
    EXPECT_EQ(m.node(17)->label_position, 4);
    EXPECT_EQ(m.node(17)->width, default_round_size / 2);  // sized again for the new shape
    // back to the shape of its type: an auxiliary's word is boxed text again
    style_choices.shape = shape_follows_type_choice;
    apply_style_to_selection(&m.window, &m.bar, style_shape);
    EXPECT_EQ(m.node(17)->shape & 0x5F, 0x40 | 8);
}
