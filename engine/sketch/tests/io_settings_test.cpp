// Settings texts of input/output objects: the stored reference form and the plain parts.
#include "engine/sketch/io_settings.h"

#include <gtest/gtest.h>

#include "engine/model/symbol_table.h"
#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_view.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

// Settings texts are taken from their plain form through the encoder, which puts a symbol number
// in place of a leading variable name, and back through the decoder or the slider and tool
// readers, which put in the name that symbol has now. A stored text therefore depends on the model
// it was encoded with, and each of those tests loads its own. The control tables at the end are
// checked by kind and action alone, with neither model nor text.
const char *const equations = "Population = 10 ~~|\n"
                              "Sales = 1 ~~|\n";

TEST(IoSettings, StoredFormFollowsTheVariable)
{
    model_file f(equations, "");
    ASSERT_NE(f.model, nullptr);
    // Symbol numbers are asked from the loaded model, since they depend on how its symbol table
    // was filled.
    const std::string pop = std::to_string(f.sym("Population")), sales = std::to_string(f.sym("Sales"));
    // Row 1 has two commas because one ends the number and the other is the plain text's own, kept
    // with the rest. In row 2 the name is found without its trailing blank, yet the blank is
    // stored after the number's comma, so nothing of the typed text is lost. A leading 0 marks
    // text that is tied to no variable.
    struct row {
        int n;
        const char *plain, *stored;
        std::string expected;
    } rows[] = {
        // a plain name: the number, then the rest from the comma on (two commas)
        {1, "Population,0,100,1", nullptr, pop + ",,0,100,1"},
        {2, "Sales ,Graph tool", nullptr, sales + ", ,Graph tool"},
        {3, "SPECIAL TIME,0,0,0", nullptr, "0,SPECIAL TIME,0,0,0"},
        {4, "Unknown,tool", nullptr, "0,Unknown,tool"},
        // no comma: stored whole even when it names a variable
        {5, "Population", nullptr, "0,Population"},
        {6, "", nullptr, "0,"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        std::string stored = encode_comment_reference(f.model, r.plain);
        EXPECT_EQ(stored, r.expected);
        // The way back must give the plain text exactly, also for the rows stored behind a 0 and
        // for the empty text.
        EXPECT_STREQ(decode_comment_reference(f.model, stored.c_str()), r.plain);
    }
    // reading: a number names the symbol's current name, 0 drops itself, no comma gives ""
    EXPECT_STREQ(decode_comment_reference(f.model, "0,Graph"), "Graph");
    EXPECT_STREQ(decode_comment_reference(f.model, "17"), "");
    // a number that names no symbol any more keeps only the rest
    EXPECT_STREQ(decode_comment_reference(f.model, "999999,x"), "x");
}

TEST(IoSettings, RenamedVariableIsShownByItsNewName)
{
    model_file f(equations, "");
    ASSERT_NE(f.model, nullptr);
    // Encoded before the renaming and not touched afterwards, so the new name can only come from
    // the symbol number in it.
    std::string stored = encode_comment_reference(f.model, "Population,0,100,1");
    std::string renamed = "Inhabitants";
    uint32_t sym = f.sym("Population");
    ASSERT_NE(sym, 0u);
    rename_symbol(f.model, sym, renamed.data());
    // The renaming must keep the symbol's number; otherwise stored texts would lose their
    // variable.
    ASSERT_EQ(f.sym("Inhabitants"), sym);
    tag_slider_settings s = slider_settings_read(f.model, stored.c_str());
    EXPECT_EQ(s.name, "Inhabitants");
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, 100);
    EXPECT_EQ(s.step, 1);
}

TEST(IoSettings, SliderAndToolTextsReadBack)
{
    model_file f(equations, "");
    ASSERT_NE(f.model, nullptr);
    // In row 3 the first number fails, so 7 and 8 are ignored although they would read. In row 4
    // the 3 is kept, the empty maximum stops the reading, and the step stays 1 instead of 8. Row 5
    // drops the blanks behind the name.
    struct row {
        int n;
        std::string plain, name;
        float minimum, maximum, step;
    } rows[] = {
        {1, slider_settings_text("Population", "2", "50", "0.5"), "Population", 2, 50, 0.5f},
        {2, slider_settings_text(special_time_name, "0", "0", "0"), "SPECIAL TIME", 0, 0, 0},
        // reading stops at the first number that does not read; the rest keep 0, 100, 1
        {3, slider_settings_text("Population", "x", "7", "8"), "Population", 0, 100, 1},
        {4, slider_settings_text("Population", "3", "", "8"), "Population", 3, 100, 1},
        {5, "Sales  ,1,2,3", "Sales", 1, 2, 3},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        std::string stored = encode_comment_reference(f.model, r.plain.c_str());
        tag_slider_settings s = slider_settings_read(f.model, stored.c_str());
        EXPECT_EQ(s.name, r.name);
        EXPECT_EQ(s.minimum, r.minimum);
        EXPECT_EQ(s.maximum, r.maximum);
        EXPECT_EQ(s.step, r.step);
    }
    // A null text is accepted: it is reported through has_text and leaves the default range.
    tag_slider_settings none = slider_settings_read(f.model, nullptr);
    EXPECT_FALSE(none.has_text);
    EXPECT_EQ(none.maximum, 100);

    std::string variable, tool;
    tool_output_read(f.model, encode_comment_reference(f.model, tool_output_text("Population", "Causes").c_str()),
                     &variable, &tool);
    EXPECT_EQ(variable, "Population");
    EXPECT_EQ(tool, "Causes");
    // This text is read without being encoded first. The graph's name arrives in variable, and the
    // empty tool shows that "Causes" from the call before was cleared.
    tool_output_read(f.model, custom_graph_text("My graph").c_str(), &variable, &tool);
    EXPECT_EQ(variable, "My graph");
    EXPECT_EQ(tool, "");
}

TEST(ControlKinds, PanelGroupsByKindAndAction)
{
    // The result and the flags are separate: rows 5 and 7 are refused, yet their flags are still
    // set for the kind. Only the unknown kind 67 in row 11 keeps all the starting values. For a
    // text box the action matters too, as action 1 takes the target away and action 0 leaves it.
    struct row {
        int n, kind, action;
        bool ok, no_picture, has_action, has_target, has_text;
    } rows[] = {
        // start: no_picture false, the rest true; "unchanged" cells keep the start
        {1, control_button, 3, true, false, true, true, true},
        {2, control_static_text, 0, true, true, false, false, true},
        {3, control_text_box, 0, true, true, true, true, false},
        {4, control_text_box, 1, true, true, true, false, false},
        {5, control_text_box, 4, false, true, true, true, false},
        {6, control_list_box, 1, true, true, true, true, false},
        {7, control_choice, 2, false, true, true, true, true},
        {8, control_radio_button, 9, true, true, true, true, true},
        {9, control_grid, 0, true, true, false, false, true},
        {10, control_gauge, 0, true, true, true, true, false},
        {11, 67, 0, false, false, true, true, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        tag_control_properties p;
        EXPECT_EQ(control_object_properties(r.kind, r.action, &p), r.ok);
        EXPECT_EQ(p.no_picture, r.no_picture);
        EXPECT_EQ(p.has_action, r.has_action);
        EXPECT_EQ(p.has_target, r.has_target);
        EXPECT_EQ(p.has_text, r.has_text);
    }
    // One variable serves all the calls, so it shows internal being written both ways: action 6 of
    // a button sets it, and the list box call must clear it again.
    bool internal = false;
    EXPECT_EQ(control_on_click_caption(control_button, 4, &internal), caption_web);
    EXPECT_EQ(control_on_click_caption(control_button, 6, &internal), caption_none);
    EXPECT_TRUE(internal);
    EXPECT_EQ(control_on_click_caption(control_list_box, 1, &internal), caption_range);
    EXPECT_FALSE(internal);
    EXPECT_EQ(control_on_click_caption(control_reserved, 3, &internal), caption_variable);
    EXPECT_EQ(control_on_click_caption(68, 0, &internal), caption_none);
    EXPECT_TRUE(internal);
    EXPECT_EQ(control_default_text(control_button), default_text_button);
    EXPECT_EQ(control_default_text(control_group_box), default_text_static);
    EXPECT_EQ(control_default_text(control_last_kind), default_text_empty);
    // Kind 4 has a result of its own, distinct from the empty default text of the last kind.
    EXPECT_EQ(control_default_text(4), default_text_unknown);
}

}  // namespace
