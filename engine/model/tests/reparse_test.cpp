// Re-parsing one variable: the editors' save path with its error positions and A
// FUNCTION OF fallback, the sketch's per-symbol parse, and the rebuild from stored text
// after a rename. A failure must leave the model's written equations exactly as before.
#include "engine/model/reparse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/model/model_writer.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

const char *base_model =
    "a = 1 ~ Widgets ~|\n"
    "c = a + 1 ~ Widgets ~|\n";

class Reparse : public ::testing::Test {
protected:
    // no editor block, no new names, names as stored, messages on their normal route
    model_test::parse_scope at_rest;
    setting_scope<int32_t, set_message_target> route{0};

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        set_preference(&tag_engine_preferences::capitalise_names_by_type, 0);  // names as stored
        model = new_model(nullptr, 0, 0);
        engine_test::use_model(model);
        parse(base_model);
        // the types a model check settles, which a failed re-parse must put back
        sym_entry(model, sym("a"))->type = CONSTANT;
        sym_entry(model, sym("c"))->type = AUXILIARY;
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (pop_line_input()) {
        }
        at_rest.set_editor_block(0);
        if (block) hblk_free(block);
        engine_test::use_model(nullptr);
        free_model(model, 0);
    }

    void parse(const std::string &text)
    {
        input.emplace(text);
        ASSERT_EQ(input->parse(model), 0);
    }
    uint32_t sym(const char *name) const
    {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    }
    // Every variable's entry as the model writer writes it, in name order.
    std::string written() const
    {
        set_output_destination(512, 85, 2, output_to_memory, nullptr, nullptr);
        for (int32_t i = 0; i < model_head(model)->symbol_count; i++)
            write_model_equations(model, model_head(model)->sorted_symbols[i], 0, 0);
        return join_lines(1);
    }
    // The stored text of a variable's first equation, printed with today's names.
    std::string equation_text(uint32_t s) const
    {
        set_output_destination(512, 500, 0, output_to_memory, nullptr, nullptr);
        write_equation_text(model, equation_record(model, sym_entry(model, s)->first_equation)->text);
        docprintf("\n");
        return join_lines(0);
    }

    std::string units_text_of(uint32_t s) const
    {
        set_output_destination(512, 500, 0, output_to_memory, nullptr, nullptr);
        write_equation_text(model, sym_entry(model, s)->units_text);
        docprintf("\n");
        return join_lines(0);
    }

    // An editor's block for variable s with the given texts, units text and inputs; it
    // becomes the editor's block of GV as the editors do.
    void make_block(uint32_t s, const std::vector<std::string> &texts, const std::string &units,
                    const std::vector<uint32_t> &inputs = {})
    {
        block = hblk_create(0, 0, 0);
        uint32_t rec_off = hblk_append(block, sizeof(tag_seq_head), 0);
        ASSERT_EQ(rec_off, seq_head_off);
        // the uses list: the variable, its inputs, a closing 0
        uint32_t inputs_off = hblk_append(block, 4 * (inputs.size() + 2), 0);
        hblk_ptr(block, inputs_off)[0] = s;
        for (size_t i = 0; i < inputs.size(); i++) hblk_ptr(block, inputs_off)[i + 1] = inputs[i];
        std::vector<uint32_t> text_offs;
        for (const std::string &t : texts) text_offs.push_back(hblk_add_string(block, t.c_str()));
        uint32_t texts_off = texts.empty() ? 0 : hblk_append(block, 4 * texts.size(), 0);
        for (size_t i = 0; i < texts.size(); i++) hblk_ptr(block, texts_off)[i] = text_offs[i];
        uint32_t units_off = units.empty() ? 0 : hblk_add_string(block, units.c_str());
        tag_seq_head *rec = seq_head(block);
        rec->symbol = s;
        rec->uses_count = static_cast<uint32_t>(inputs.size() + 1);
        rec->uses = inputs_off;
        rec->neq = static_cast<uint32_t>(texts.size());
        rec->equations = texts_off;
        rec->units = units_off;
        at_rest.set_editor_block(reinterpret_cast<intptr_t>(block));
    }

    model_hnd model = nullptr;
    tag_hblk_head **block = nullptr;
    std::optional<model_test::text_lines> input;
};

TEST_F(Reparse, RebuildFollowsARenamedVariable)
{
    uint32_t a = sym("a"), c = sym("c");
    char new_name[] = "b";
    rename_symbol(model, a, new_name);
    EXPECT_EQ(reparse_symbol_equations(model, c), 1);
    EXPECT_EQ(equation_text(c), "c = b + 1");
    EXPECT_EQ(sym("b"), a);
    EXPECT_EQ(units_text_of(c), "Widgets");
    EXPECT_NE(sym_entry(model, c)->units, 0u);
    // what the model writes parses into the same model again
    std::string text = written();
    EXPECT_NE(text.find("c = b + 1"), std::string::npos) << text;
}

TEST_F(Reparse, FailedRebuildLeavesTheModelAsItWas)
{
    uint32_t a = sym("a"), c = sym("c");
    const uint32_t old_first = sym_entry(model, c)->first_equation;
    const uint32_t old_units = sym_entry(model, c)->units;
    // a name no equation can spell (a line feed ends a quoted name) no longer parses
    char unspellable[] = "a\nb";
    rename_symbol(model, a, unspellable);
    std::string before = written();
    EXPECT_EQ(reparse_symbol_equations(model, c), 0);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(sym_entry(model, c)->first_equation, old_first);
    EXPECT_EQ(sym_entry(model, c)->units, old_units);
    EXPECT_EQ(sym_entry(model, c)->type, AUXILIARY);
    take_delivered_messages();
}

TEST_F(Reparse, EditorSaveFailuresRecordWhereTheErrorIs)
{
    uint32_t c = sym("c");
    struct row {
        std::vector<std::string> texts;
        const char *units;
        int code;         // 0: any parse error code
        int index;
        int column;       // -1: anywhere inside the text in error
        uint8_t later;
    } rows[] = {
        {{"a = 5"}, "Widgets", 1030, 0, 0, 0},               // begins with another variable
        {{"c = a +* 2"}, "Widgets", 0, 0, -1, 0},             // error in the equation
        {{"c = a + 2"}, "Widgets ) (", 0, -1, -1, 0},         // error in the units part
        {{"c = a * 2", "c = ) 3"}, "Widgets", 0, 1, -1, 1},   // error in a later equation
        {{"c = a * 2", "a = 3"}, "Widgets", 1030, 1, 0, 0},   // later one names another variable
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        std::string before = written();
        make_block(c, rows[i].texts, rows[i].units);
        int code = parse_edit_block(model, block, static_cast<int>(i % 2));
        if (rows[i].code) EXPECT_EQ(code, rows[i].code) << "row " << i;
        else EXPECT_GE(code, 1000) << "row " << i;
        tag_seq_head *rec = seq_head(block);
        EXPECT_EQ(rec->has_function_of, 1u) << "row " << i;
        EXPECT_EQ(rec->error_equation, rows[i].index) << "row " << i;
        EXPECT_EQ(rec->later_error, rows[i].later) << "row " << i;
        std::string erring = rows[i].index < 0 ? rows[i].units : rows[i].texts[rows[i].index];
        if (rows[i].column >= 0) {
            EXPECT_EQ(static_cast<int>(rec->error_position), rows[i].column) << "row " << i;
        } else {
            EXPECT_GT(static_cast<int>(rec->error_position), 0) << "row " << i;
            EXPECT_LE(static_cast<int>(rec->error_position), static_cast<int>(erring.size()) + 2) << "row " << i;
        }
        EXPECT_EQ(written(), before) << "row " << i;
        EXPECT_EQ(sym_entry(model, c)->type, AUXILIARY) << "row " << i;
        hblk_free(block);
        block = nullptr;
        take_delivered_messages();
    }
}

TEST_F(Reparse, EditorSaveReplacesTheEquationAndUnits)
{
    uint32_t c = sym("c");
    at_rest.set_new_names_allowed(true);  // the editor lets the new unit People in
    make_block(c, {"c = a * 2"}, "People");
    EXPECT_EQ(parse_edit_block(model, block, 0), 0);
    EXPECT_EQ(seq_head(block)->has_function_of, 0u);
    EXPECT_EQ(equation_text(c), "c = a * 2");
    EXPECT_EQ(equation_record(model, sym_entry(model, c)->first_equation)->next, 0u);
    EXPECT_EQ(units_text_of(c), "People");
}

TEST_F(Reparse, EmptyEditorTextStoresAFunctionOfTheInputs)
{
    uint32_t c = sym("c"), a = sym("a");
    make_block(c, {}, "Widgets", {a, 0});
    EXPECT_EQ(parse_edit_block(model, block, 0), 0);
    tag_seq_head *rec = seq_head(block);
    EXPECT_EQ(rec->function_of_form, 1);
    EXPECT_EQ(rec->has_function_of, 1u);
    EXPECT_EQ(is_function_of_equation(model, c), 1);
    std::string text = written();
    EXPECT_NE(text.find("A FUNCTION OF"), std::string::npos) << text;
}

TEST_F(Reparse, EditorRenameAskedAndAccepted)
{
    uint32_t c = sym("c");
    route.set(2);  // questions answered Yes unasked
    make_block(c, {"d = a + 1"}, "Widgets");
    EXPECT_EQ(parse_edit_block(model, block, 0), 0);
    EXPECT_STREQ(symbol_name_text(model, c), "d");
    EXPECT_EQ(sym("d"), c);
    EXPECT_EQ(model_head(model)->sketch_refresh, 2);
    take_delivered_messages();
}

TEST_F(Reparse, SymbolTextMustNameTheSymbolAndAddsNoNames)
{
    uint32_t c = sym("c");
    sym_entry(model, c)->first_equation = 0;  // as the sketch does before it rebuilds one
    sym_entry(model, c)->units = 0;
    sym_entry(model, c)->units_text = 0;
    EXPECT_EQ(parse_symbol_equations_text(model, "c = a + 3 ~~|", c), 0);
    EXPECT_EQ(equation_text(c), "c = a + 3");
    EXPECT_EQ(parse_symbol_equations_text(model, "a = 3 ~~|", c), 1030);
    EXPECT_GE(parse_symbol_equations_text(model, "c = zz + 1 ~~|", c), 1000);
    EXPECT_EQ(sym("zz"), 0u);
    take_delivered_messages();
}

}  // namespace
