// Loading variables of a model into an equation edit block: the texts the editors start
// from, uses and their flags, starting texts for variables without an equation, and the
// completion of a drawn level's flows.
#include <gtest/gtest.h>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/model/node_codes.h"
#include "engine/sketch/tests/sketch_test_support.h"

namespace {

const char *const model_text =
    "Stock = INTEG(inflow - outflow, 100) ~ Widgets ~ What is kept |\n"
    "inflow = 5 ~ Widgets/Month ~|\n"
    "outflow = Stock * fraction ~ Widgets/Month ~|\n"
    "fraction = 0.1 ~~|\n"
    "effect = effect table(Time) ~~|\n"
    "effect table((0,0),(10,1)) ~~|\n"
    "start = INITIAL(Stock * 2) ~~|\n"
    "region : north, south ~~|\n"
    "s[region] = INTEG(f[region], 0) ~~|\n"
    "f[region] = 1, 2 ~~|\n"
    "x[north] = 1 ~~|\n"
    "x[south] = 2 ~~|\n"
    "d ~ Widgets ~ data from elsewhere |\n";

class EquationEditBlock : public ::testing::Test {
protected:
    void TearDown() override { edit_block_free(&slot); }

    // Loads the variable into a new block as the editors do: the header filled in a working
    // copy, then copied into the block.
    tag_seq_head *load(sketch_test::model_file &file, const char *name, uint8_t rewritten = 0)
    {
        edit_block_free(&slot);
        slot = reinterpret_cast<intptr_t>(edit_block_create());
        tag_seq_head head{};
        head.rewritten = rewritten;
        load_variable_into_edit_block(file.model, file.sym(name), &head, &slot);
        *seq_head(block()) = head;
        return seq_head(block());
    }
    tag_hblk_head **block() { return reinterpret_cast<tag_hblk_head **>(slot); }
    std::vector<uint32_t> uses()
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < seq_head(block())->uses_count; i++)
            out.push_back(seq_word(block(), seq_head(block())->uses, i));
        return out;
    }
    uint8_t use_flag(uint32_t i) { return hblk_bytes(block(), seq_head(block())->use_flags)[i]; }

    intptr_t slot = 0;
};

// Every kind of variable gives its texts, and each splits back into the editor's parts.
TEST_F(EquationEditBlock, VariablesLoadAsTextsThatSplitIntoTheirParts)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    const int32_t symbols = model_head(file.model)->symbol_count;
    struct row {
        int n;
        const char *name;
        std::vector<std::vector<std::string>> parts;  // per equation
        int subtype;                                  // of the first equation
        const char *units;
    } rows[] = {
        {1, "Stock", {{"Stock", "inflow - outflow", "100"}}, eq_subtype_level, "Widgets"},
        {2, "inflow", {{"inflow", "5"}}, eq_subtype_constant, "Widgets/Month"},
        {3, "outflow", {{"outflow", "Stock * fraction"}}, eq_subtype_normal, "Widgets/Month"},
        {4, "effect table", {{"effect table", "(0,0),(10,1)"}}, eq_subtype_lookup, ""},
        {5, "start", {{"start", "Stock * 2"}}, eq_subtype_initial, ""},
        {6, "s", {{"s", "region", "f[region]", "0"}}, eq_subtype_level, ""},
        {7, "f", {{"f", "region", "1, 2"}}, eq_subtype_constant, ""},
        {8, "x", {{"x", "north", "1"}, {"x", "south", "2"}}, eq_subtype_constant, ""},
        // data: the record holds the name alone, a form no editor type has
        {9, "d", {{"d", ""}}, eq_subtype_unknown, "Widgets"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        tag_seq_head *head = load(file, r.name);
        ASSERT_EQ(head->neq, r.parts.size());
        EXPECT_EQ(head->symbol, file.sym(r.name));
        EXPECT_EQ(head->has_function_of, 0u);
        EXPECT_EQ(std::string(seq_text(block(), head->units)), r.units);
        for (uint32_t i = 0; i < head->neq; i++) {
            std::vector<std::string> parts;
            int subtype = load_equation_into_editor(seq_head(block()), seq_equation_text(block(), i), 0, &parts, nullptr);
            EXPECT_EQ(parts, r.parts[i]) << "equation " << i << ": " << seq_equation_text(block(), i);
            if (i == 0) {
                EXPECT_EQ(subtype, r.subtype);
            }
        }
    }
    EXPECT_EQ(model_head(file.model)->symbol_count, symbols);

    // the comment, and the uses in equation order with the outflow subtracted
    tag_seq_head *head = load(file, "Stock");
    EXPECT_STREQ(seq_text(block(), head->comment), "What is kept");
    EXPECT_EQ(uses(), (std::vector<uint32_t>{file.sym("Stock"), file.sym("inflow"), file.sym("outflow")}));
    EXPECT_EQ(use_flag(1), 0);
    EXPECT_EQ(use_flag(2), seq_use_subtracted);
    EXPECT_EQ(seq_word(block(), head->uses, head->uses_count), 0u);  // the list ends in 0
    EXPECT_EQ(head->function_of_number, static_cast<float>(missing_value));
}

TEST_F(EquationEditBlock, VariablesWithoutEquationsGetStartingTexts)
{
    // a, b and c are drawn as rates, L and M as levels; u is a plain new variable
    sketch_test::model_file file(
        "L = A FUNCTION OF(100, a, b, -c) ~~|\n"
        "M = A FUNCTION OF(a, b, -c) ~~|\nM = INTEG(a-c, 10) ~~|\n"
        "u = A FUNCTION OF(7) ~~|\n"
        "w = A FUNCTION OF(q) ~~|\n"
        "v = A FUNCTION OF(a) ~~|\nk = A FUNCTION OF(a) ~~|\n"
        "a = 1 ~~|\nb = 2 ~~|\nc = 3 ~~|\n",
        "");
    ASSERT_NE(file.model, nullptr);
    for (const char *rate : {"a", "b", "c"}) sym_entry(file.model, file.sym(rate))->sketch_byte = RATE;
    for (const char *level : {"L", "M"}) sym_entry(file.model, file.sym(level))->sketch_byte = LEVEL;
    sym_entry(file.model, file.sym("v"))->sketch_byte = FVAR;
    sym_entry(file.model, file.sym("k"))->sketch_byte = LOOKUP;
    struct row {
        int n;
        const char *name;
        uint8_t rewritten_before;
        const char *text;
        uint8_t rewritten_after;
    } rows[] = {
        {1, "L", 0, "L = INTEG(a+b-c,{100})\n", 0},
        {2, "M", 0, "M = INTEG(a+b-c, 10)\n", 1},
        {3, "M", 2, "M = INTEG(a-c, 10)", 0},
        {4, "u", 0, "u = {7}\n", 0},
        {5, "q", 0, "q =\n", 0},
        {6, "w", 0, "w =\n", 0},
        {7, "v", 0, "v :\n", 0},
        {8, "k", 0, "k ()\n", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        tag_seq_head *head = load(file, r.name, r.rewritten_before);
        ASSERT_EQ(head->neq, 1u);
        EXPECT_EQ(std::string(seq_equation_text(block(), 0)), r.text);
        EXPECT_EQ(head->rewritten, r.rewritten_after);
        EXPECT_EQ(head->has_function_of, std::string(r.name) == "q" ? 0u : 1u);
    }
    tag_seq_head *head = load(file, "u");
    EXPECT_EQ(head->function_of_number, 7.0f);
}

}  // namespace
