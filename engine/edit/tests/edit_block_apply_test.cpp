// The frame's save path without windows: every equation loaded into an editor's fields and
// written back as text parses into the model as it was; a check changes nothing; a save
// without a change parses nothing; the other pages' settings reach the symbol entry; an
// edited variable keeps its place in the saved file, also when a write-back stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/edit/edit_block_apply.h"
#include "engine/runtime/session_record.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_rebuild.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/model/display_names.h"
#include "engine/model/edited_block.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/macros.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/model/units_records.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/session/equation_editor_opened.h"

namespace {

const char *const model_text =
    "Stock = INTEG(inflow - outflow, 100) ~ Widgets ~ What is kept |\n"
    "inflow = 5 ~ Widgets/Month ~|\n"
    "outflow = Stock * fraction ~ Widgets/Month ~|\n"
    "fraction = -0.5 ~ 1/Month ~|\n"
    "fixed == 3 ~~|\n"
    "start = INITIAL(Stock * 2) ~~|\n"
    "active = ACTIVE INITIAL(Stock * 2, 5) ~~|\n"
    "looked = WITH LOOKUP(Time, ((0,0),(10,1))) ~~|\n"
    "effect table((0,0),(10,1)) ~~|\n"
    "check :THE CONDITION: Stock > 0 :IMPLIES: inflow < 10 ~~|\n"
    "probe :TEST INPUT: inflow > 10 ~~|\n"
    "long sum = inflow\n + outflow\n + Stock ~~|\n"
    "\"größe\" = IF THEN ELSE(Stock > 1, 1, 0) ~~|\n"
    "********************************************************\n"
    "\t.Stocks\n"
    "********************************************************~\n"
    "\t\tThe stock and its flows\n"
    "\t|\n";

std::string without_blanks(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

class EditBlockApply : public ::testing::Test {
protected:
    void TearDown() override
    {
        edit_block_free(&slot);
        take_delivered_messages();
    }
    tag_hblk_head **block() { return reinterpret_cast<tag_hblk_head **>(slot); }
    tag_seq_head *head() { return seq_head(block()); }
    bool open(sketch_test::model_file &file, const char *name)
    {
        return build_edit_block(file.model, 0, file.sym(name), 0, &slot) == 1;
    }
    void store(uint32_t i, const std::string &text)
    {
        uint32_t off = hblk_add_string(block(), text.c_str());
        hblk_ptr(block(), head()->equations)[i] = off;
    }

    intptr_t slot = 0;
    // opening an edit sets it for the process: put back after each test
    setting_scope<uint8_t, session_set_equation_editor_opened> editor_opened_{0};
};

TEST_F(EditBlockApply, LoadedFieldsWrittenBackParseAsBefore)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    const char *names[] = {"Stock", "inflow", "outflow", "fraction", "fixed", "start", "active", "looked",
                           "effect table", "check", "probe", "long sum", "größe"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        std::string before = file.equations(name);
        ASSERT_TRUE(open(file, name));
        for (uint32_t i = 0; i < head()->neq; i++) {
            tag_equation_fields fields;
            split_equation_text(head(), seq_equation_text(block(), i), 0, &fields);
            EXPECT_NE(fields.subtype, eq_subtype_unknown) << seq_equation_text(block(), i);
            store(i, rebuild_equation_text(fields));
        }
        head()->text_changed = 2;
        bool changed = false;
        EXPECT_EQ(apply_edit_block(file.model, &slot, 2, tag_edited_settings{}, &changed), 0);
        // the stored text may be spaced differently; what it says must not change
        EXPECT_EQ(without_blanks(file.equations(name)), without_blanks(before));
        EXPECT_FALSE(changed) << "fields written back as loaded are no change";
    }
}

TEST_F(EditBlockApply, TheSameTextAgainIsNoChange)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    ASSERT_TRUE(open(file, "Stock"));
    const std::string loaded = seq_equation_text(block(), 0);
    tag_edited_settings settings;
    settings.has_comment = true;
    settings.comment = "What is kept";
    struct row {
        int n;
        const char *equation;  // null: the loaded text
        const char *comment;
        bool changed;
    } rows[] = {{1, nullptr, "What is kept", false},
                // laid out as the editor writes its fields back
                {2, "Stock=\n\tINTEG (inflow-outflow,\n\t\t100)", "What is kept", false},
                {3, "Stock = INTEG(inflow - outflow, 200)", "What is kept", true},
                {4, "Stock = INTEG(inflow - outflow, 200)", "What is kept", false},
                {5, "Stock = INTEG(inflow - outflow, 200)", "Another comment", true}};
    for (const row &r : rows) {
        store(0, r.equation ? r.equation : loaded);
        head()->text_changed = 1;
        head()->header_changed = 1;
        settings.comment = r.comment;
        bool changed = !r.changed;
        EXPECT_EQ(apply_edit_block(file.model, &slot, 2, settings, &changed), 0) << "row " << r.n;
        EXPECT_EQ(changed, r.changed) << "row " << r.n;
    }
    EXPECT_EQ(file.equations("Stock"), "Stock = INTEG(inflow - outflow, 200) ~ Widgets ~ Another comment |");
}

TEST_F(EditBlockApply, RebuiltTextsKeepTheirForm)
{
    struct row {
        int n;
        const char *text;
        const char *rebuilt;
    } rows[] = {
        {1, "Stock= INTEG (\n\tinflow - outflow,\n\t\t100)", "Stock= INTEG (\n\tinflow - outflow,\n\t\t100)"},
        {2, "x[a, b] :EXCEPT: [a1, b1], [a2, b2] = 3", "x[a, b] :EXCEPT: [a1, b1], [a2, b2]=\n\t3"},
        {3, "c :THE CONDITION: a > 0 :IMPLIES: b < 1", "c:THE CONDITION:\n\ta > 0 :IMPLIES: b < 1"},
        {4, "y = a\n\t+ b", "y=\n\ta\n\t+ b"},
        // a form the split does not recognise keeps its whole rest
        {5, "y = INTEG(a + b 10)", "y = INTEG(a + b 10)"},
        {6, "d", "d"},
    };
    for (const row &r : rows) {
        tag_equation_fields fields;
        split_equation_text(nullptr, r.text, 0, &fields);
        EXPECT_EQ(rebuild_equation_text(fields), r.rebuilt) << "row " << r.n;
    }
    // line breaks typed as CR LF are written as line feeds, each continued line indented
    tag_equation_fields typed;
    typed.name = "y";
    typed.subtype = eq_subtype_level;
    typed.first = "a\r\n+ b";
    typed.second = "1\r2";
    EXPECT_EQ(rebuild_equation_text(typed), "y= INTEG (\n\ta\n\t+ b,\n\t\t1\n\t\t2)");
}

// The "with Lookup" box takes its lookup as a lookup's own text is written, or in the
// parentheses the WITH LOOKUP form puts around it: both parse as the same lookup.
TEST_F(EditBlockApply, AWithLookupTakesItsLookupWithOrWithoutParentheses)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    ASSERT_TRUE(open(file, "looked"));
    struct row {
        int n;
        const char *typed;
        const char *written;  // the second text as it stands in the stored equation
    } rows[] = {
        {1, "([(0,0)-(2,1)],(0,1),(2,0))", "([(0,0)-(2,1)],(0,1),(2,0))"},
        {2, "[(0,0)-(2,1)],(0,1),(2,0)", "([(0,0)-(2,1)],(0,1),(2,0))"},
        {3, "(0,1),(2,0)", "((0,1),(2,0))"},
        {4, "((0,1),(2,0))", "((0,1),(2,0))"},
        {5, " ( (0,1),(2,0) ) ", " ( (0,1),(2,0) ) "},
    };
    for (const row &r : rows) {
        tag_equation_fields fields;
        fields.name = "looked";
        fields.subtype = eq_subtype_with_lookup;
        fields.first = "Time";
        fields.second = r.typed;
        size_t second = 0;
        const std::string text = rebuild_equation_text(fields, &second);
        EXPECT_EQ(text.substr(second), std::string(r.written) + ")") << "row " << r.n;
        store(0, text);
        EXPECT_LT(check_edit_block(file.model, &slot), 1000) << "row " << r.n << ": " << text;
    }
    // an empty box is left empty, and the check refuses it
    tag_equation_fields empty;
    empty.name = "looked";
    empty.subtype = eq_subtype_with_lookup;
    empty.first = "Time";
    store(0, rebuild_equation_text(empty));
    EXPECT_GE(check_edit_block(file.model, &slot), 1000);
    size_t none = 0;
    EXPECT_EQ((rebuild_equation_text(tag_equation_fields{}, &none), none), std::string::npos) << "one text only";
}

TEST_F(EditBlockApply, ACheckLeavesTheVariableAsItWas)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    uint32_t sym = file.sym("outflow");
    std::string before = file.equations("outflow");
    const tag_sym_entry entry = *sym_entry(file.model, sym);
    ASSERT_TRUE(open(file, "outflow"));

    store(0, "outflow = Stock * fraction * 2");
    EXPECT_LT(check_edit_block(file.model, &slot), 1000);
    EXPECT_EQ(file.equations("outflow"), before);

    store(0, "outflow = Stock * * fraction");
    EXPECT_GE(check_edit_block(file.model, &slot), 1000);
    EXPECT_EQ(head()->error_equation, 0);
    EXPECT_EQ(file.equations("outflow"), before);

    // a name typed differently is checked under the variable's own name: nothing renamed
    store(0, "drain = Stock * fraction");
    EXPECT_LT(check_edit_block(file.model, &slot), 1000);
    EXPECT_EQ(std::string(symbol_display_name(file.model, sym, 0)), "outflow");
    EXPECT_EQ(memcmp(sym_entry(file.model, sym), &entry, sizeof entry), 0);
    EXPECT_STREQ(seq_equation_text(block(), 0), "drain = Stock * fraction") << "the block keeps the typed text";
}

// A name that is no variable of the model fails the check with the message that names it,
// wherever it stands; a text that fails for another reason keeps the grammar's message.
TEST_F(EditBlockApply, ANameThatIsNoVariableIsWhatTheCheckSays)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    ASSERT_TRUE(open(file, "outflow"));
    const char *const unknown = "The name average life span is not a variable of this model";
    const struct {
        int row;
        const char *text, *message;
    } rows[] = {
        {1, "outflow = Stock / average life span", unknown},
        {2, "outflow = average life span * Stock", unknown},
        {3, "outflow = MAX(Stock, average life span)", unknown},
        {4, "outflow = Stock * * fraction", "Expecting an operand after the operator"},
        {5, "outflow = Stock / average life span", unknown},  // once more: nothing was added
    };
    for (const auto &r : rows) {
        store(0, r.text);
        const int code = check_edit_block(file.model, &slot);
        EXPECT_GE(code, 1000) << "row " << r.row;
        EXPECT_STREQ(code_text_1000(code), r.message) << "row " << r.row;
    }
    std::string name = "average life span";
    EXPECT_EQ(find_symbol(file.model, name.data(), 0), 0u);
}

// The classic editor keeps its block in the session while it is open, so the check after
// its write-back runs with the block open. A WITH LOOKUP's lookup is a variable of the
// model's own that every check makes again: the refusal of names an edited equation may not
// make is not for it. It was refused (with a box that named it with its markers), and the
// model failed its check without its lookup.
TEST_F(EditBlockApply, AWriteBackWithTheEditorOpenKeepsTheLookupOfAWithLookup)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    ASSERT_TRUE(open(file, "inflow"));
    store(0, "inflow = 6");
    head()->text_changed = 2;
    {
        edited_block_scope open_in_session(slot);
        tag_apply_form form;
        bool changed = false;
        EXPECT_LT(apply_edit_block(file.model, &slot, 3, tag_edited_settings{}, &changed, &form), 1000);
        EXPECT_TRUE(changed);
        std::string lookup = "#looked#";
        EXPECT_NE(find_symbol(file.model, lookup.data(), 0), 0u) << "the WITH LOOKUP's own lookup";
        // the editor's Check Model: the whole check, as its worker runs it
        purge_marked_symbols(file.model);
        expand_macros(file.model);
        check_model(file.model, 1, 1);
        EXPECT_EQ(model_head(file.model)->check_passed, 1);
    }
    EXPECT_EQ(file.equations("inflow"), "inflow = 6 ~ Widgets/Month ~ |");
}

// Units are names of their own: a unit the model has not used yet is typed as freely as a
// known one, checked and saved without being taken for an unknown variable, and is then
// one of the model's units.
TEST_F(EditBlockApply, NewUnitsAreCheckedAndSavedAndJoinTheModelsUnits)
{
    struct row {
        int n;
        const char *variable, *units, *equation;
    } rows[] = {
        {1, "Stock", "person", "Stock= INTEG (\n\tinflow - outflow,\n\t\t100)"},
        {2, "inflow", "person/Year", "inflow = 5"},
        {3, "fraction", "1/Year", "fraction = -0.5"},
        {4, "fixed", "Year", "fixed == 3"},
        {5, "start", "gadgets/Month", "start = INITIAL(Stock * 2)"},
    };
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        ASSERT_TRUE(open(file, r.variable));
        store(0, r.equation);
        head()->units = hblk_add_string(block(), r.units);
        head()->units_changed = 2;
        head()->text_changed = 1;
        EXPECT_LT(check_edit_block(file.model, &slot), 1000);
        bool changed = false;
        EXPECT_EQ(apply_edit_block(file.model, &slot, 2, tag_edited_settings{}, &changed), 0);
        for (const tag_delivered_message &m : take_delivered_messages())
            EXPECT_EQ(m.text.find("not a variable"), std::string::npos) << m.text;
        std::string written = file.equations(r.variable);
        EXPECT_NE(written.find(std::string("~ ") + r.units + " ~"), std::string::npos) << written;
        bool listed = false;
        for (uint32_t off = units_list_first(file.model); off && !listed; off = units_record(file.model, off)->next)
            listed = std::string(units_text(file.model, off)) == r.units;
        EXPECT_TRUE(listed) << "the units offered for the next variable hold " << r.units;
    }
    // the units check knows them: a person stock drained at 1/Year gives person/Year
    ASSERT_TRUE(open(file, "outflow"));
    head()->units = hblk_add_string(block(), "person/Year");
    head()->units_changed = 2;
    EXPECT_EQ(apply_edit_block(file.model, &slot, 2, tag_edited_settings{}, nullptr), 0);
    EXPECT_EQ(check_equation_units(file.model, sym_entry(file.model, file.sym("outflow"))->first_equation, nullptr, 0), 1);
}

// A variable whose text in the model file did not parse opens with that text, units and
// comment; a change of its comment alone keeps the text as it was, and a corrected
// equation replaces it.
TEST_F(EditBlockApply, TextThatDidNotParseOpensAsWrittenUntilACorrectedEquationReplacesIt)
{
    sketch_test::model_file fixture(model_text, "");  // the engine parts, and a folder
    std::string path = fixture.folder.file("kept.mdl");
    test_support::write_file(path, "{UTF-8}\na = 1 ~ person ~|\nb = a + * 2\n\t~\tperson/Year\n\t~\tTyped badly.\n\t|\n"
                                   "INITIAL TIME = 0 ~~|\nFINAL TIME = 1 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    model_hnd model = load_model_text(path.c_str(), 1, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    take_delivered_messages();
    std::string b_name = "b";
    uint32_t b = find_symbol(model, b_name.data(), 0);
    ASSERT_NE(b, 0u);
    ASSERT_EQ(build_edit_block(model, 0, b, 0, &slot), 1);
    ASSERT_EQ(head()->neq, 1u);
    EXPECT_STREQ(seq_equation_text(block(), 0), "b = a + * 2");
    EXPECT_STREQ(seq_text(block(), head()->units), "person/Year");
    EXPECT_STREQ(seq_text(block(), head()->comment), "Typed badly.");

    tag_edited_settings settings;
    settings.has_comment = true;
    settings.comment = "Typed badly, still.";
    head()->header_changed = 1;
    EXPECT_EQ(apply_edit_block(model, &slot, 2, settings, nullptr), 0);
    EXPECT_TRUE(kept_syntax_error_of(model, b, nullptr)) << "nothing parsed: the text stays";
    // checked, the text is refused, and the save after it too: the text still stays
    EXPECT_GE(check_edit_block(model, &slot), 1000);
    EXPECT_GE(apply_edit_block(model, &slot, 2, settings, nullptr), 1000);
    EXPECT_TRUE(kept_syntax_error_of(model, b, nullptr));

    store(0, "b = a * 2");
    head()->text_changed = 1;
    EXPECT_EQ(apply_edit_block(model, &slot, 2, settings, nullptr), 0);
    EXPECT_FALSE(kept_syntax_error_of(model, b, nullptr));
    ASSERT_NE(sym_entry(model, b)->first_equation, 0u);
    std::string a_name = "a";
    uint32_t a_first = sym_entry(model, find_symbol(model, a_name.data(), 0))->first_equation;
    // the line is where the reader stood when the item began: a's item ended on the line
    // from which b's began, and equal lines keep the order of the names
    EXPECT_GE(equation_record(model, sym_entry(model, b)->first_equation)->line, equation_record(model, a_first)->line)
        << "b keeps its place after a in the file";
    edit_block_free(&slot);
    session_replace_model(model, fixture.model);
    free_model(model, 0);
    take_delivered_messages();
}

TEST_F(EditBlockApply, SavesParseOnlyWhatChangedAndWriteTheSettings)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    uint32_t sym = file.sym("inflow");
    ASSERT_TRUE(open(file, "inflow"));
    uint32_t first_equation = sym_entry(file.model, sym)->first_equation;

    // browsing: no flag set, nothing parsed, nothing written
    tag_edited_settings settings;
    settings.has_comment = true;
    settings.comment = "ignored";
    bool changed = true;
    EXPECT_EQ(apply_edit_block(file.model, &slot, 2, settings, &changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(sym_entry(file.model, sym)->first_equation, first_equation);
    EXPECT_EQ(sym_entry(file.model, sym)->comment, 0u);

    // a parse error keeps the old equation, yet the comment and range are written
    store(0, "inflow = (");
    head()->text_changed = 1;
    head()->header_changed = 1;
    settings.comment = "Line one\r\nline two";
    settings.supplementary = true;
    settings.has_range = true;
    settings.range_min = "0";
    settings.range_max = "abc";
    settings.range_step = " 0.5 ";
    EXPECT_GE(apply_edit_block(file.model, &slot, 2, settings, &changed), 1000);
    EXPECT_TRUE(changed);
    EXPECT_EQ(file.equations("inflow"), "inflow = 5 ~ Widgets/Month [0,?,0.5] ~ Line one line two ~ :SUPPLEMENTARY |");
    const tag_sym_entry *e = sym_entry(file.model, sym);
    EXPECT_STREQ(display_name_text(file.model, e->comment, 0), "Line one\nline two");
    EXPECT_TRUE(e->flags & sym_flag_supplementary);
    EXPECT_EQ(e->range_min, 0.0f);
    EXPECT_EQ(e->range_max, static_cast<float>(missing_value));
    EXPECT_EQ(e->range_step, 0.5f);
    EXPECT_EQ(head()->header_changed, 0);

    // the corrected text goes in, and the flags are cleared
    store(0, "inflow = 7");
    EXPECT_EQ(apply_edit_block(file.model, &slot, 2, settings, &changed), 0);
    EXPECT_EQ(file.equations("inflow"), "inflow = 7 ~ Widgets/Month [0,?,0.5] ~ Line one line two ~ :SUPPLEMENTARY |");
    EXPECT_EQ(head()->text_changed, 0);

    // a group chosen on the documentation page is written when the group was changed;
    // a name that is no group leaves the old one
    settings.has_group = true;
    settings.group = symbol_display_name(file.model, file.sym(".Stocks"), 1);
    ASSERT_NE(file.sym(".Stocks"), 0u);
    head()->group_changed = 1;
    EXPECT_LT(apply_edit_block(file.model, &slot, 2, settings, &changed), 1000);
    EXPECT_EQ(sym_entry(file.model, sym)->group, file.sym(".Stocks"));
    settings.group = "inflow";
    head()->group_changed = 1;
    apply_edit_block(file.model, &slot, 2, settings, &changed);
    EXPECT_EQ(sym_entry(file.model, sym)->group, file.sym(".Stocks"));

    // a constraint's two Plausor settings take the range words
    ASSERT_TRUE(open(file, "check"));
    tag_edited_settings plausor;
    plausor.has_plausor = true;
    plausor.plausor_first = "12";
    plausor.plausor_second = "";
    head()->header_changed = 1;
    EXPECT_EQ(apply_edit_block(file.model, &slot, 2, plausor, &changed), 0);
    EXPECT_EQ(sym_entry(file.model, file.sym("check"))->range_min, 12.0f);
    EXPECT_EQ(sym_entry(file.model, file.sym("check"))->range_max, static_cast<float>(missing_value));
}

TEST_F(EditBlockApply, AWriteBackStoppedAtAChangeOfCausesKeepsTheVariablesPlaceInTheFile)
{
    // laid out as a save writes it, so that a save writes the variables in this order
    sketch_test::model_file file("Stock = INTEG(inflow - outflow, 100)\n\t~\tWidgets\n\t~\t\t|\n\n"
                                 "inflow = 5\n\t~\tWidgets/Month\n\t~\t\t|\n\n"
                                 "outflow = Stock * fraction\n\t~\tWidgets/Month\n\t~\t\t|\n\n"
                                 "fraction = 0.5\n\t~\t1/Month\n\t~\t\t|\n\n",
                                 "");
    ASSERT_NE(file.model, nullptr);
    // where the names of the first four variables begin their lines in the saved file
    auto places = [&] {
        const std::string path = file.folder.file("saved.mdl");
        EXPECT_EQ(write_model_text(file.model, path.c_str(), 0, 0, 0), 1);
        const std::string text = test_support::read_file(path);
        std::vector<size_t> at;
        for (const char *name : {"\nStock", "\ninflow", "\noutflow", "\nfraction"}) at.push_back(text.find(name));
        return at;
    };
    const std::vector<size_t> before = places();
    ASSERT_TRUE(std::is_sorted(before.begin(), before.end()));
    ASSERT_EQ(std::count(before.begin(), before.end(), std::string::npos), 0);

    // Stock is no longer a cause of outflow: the classic form stops after the parse,
    // with the new equation in the model already
    ASSERT_TRUE(open(file, "outflow"));
    store(0, "outflow = inflow * fraction");
    head()->text_changed = 2;
    tag_apply_form form;
    bool changed = false;
    EXPECT_LT(apply_edit_block(file.model, &slot, 2, tag_edited_settings{}, &changed, &form), 1000);
    EXPECT_TRUE(form.stopped);
    EXPECT_EQ(file.equations("outflow"), "outflow = inflow * fraction ~ Widgets/Month ~ |");
    const std::vector<size_t> stopped = places();
    EXPECT_TRUE(std::is_sorted(stopped.begin(), stopped.end())) << "after the stopped write-back";

    // the edit opened again on what the model holds now, and written back
    ASSERT_TRUE(open(file, "outflow"));
    store(0, "outflow = inflow * fraction * 2");
    head()->text_changed = 2;
    EXPECT_LT(apply_edit_block(file.model, &slot, 3, tag_edited_settings{}, &changed, &form), 1000);
    EXPECT_EQ(file.equations("outflow"), "outflow = inflow * fraction * 2 ~ Widgets/Month ~ |");
    const std::vector<size_t> written = places();
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end())) << "after the second write-back";
    take_delivered_messages();
}

}  // namespace
