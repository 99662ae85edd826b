// Constants whose values were set outside their equations: found against the values the
// run started from, and written back as their equations with units and comment kept.
#include "engine/edit/constant_writes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/tests/sketch_test_support.h"

namespace {

const char *const model_text =
    "birth rate = 0.03 ~ 1/Year ~ Births per person |\n"
    "lifetime = 70 ~ Year ~|\n"
    "births = birth rate * 1000 ~ person/Year ~|\n";

TEST(ConstantWrites, ChangedConstantsAreFoundAndWrittenAsTheirEquations)
{
    sketch_test::model_file file(model_text, "");
    ASSERT_NE(file.model, nullptr);
    const tag_model_block *m = model_head(file.model);
    const int64_t n = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    std::vector<double> base(m->value_vector, m->value_vector + n), values = base;
    auto slot = [&](const char *name) { return sym_entry(file.model, file.sym(name))->first_slot; };
    values[slot("birth rate")] = 0.06;
    values[slot("births")] = 60;  // no constant: a value the run computed

    std::vector<tag_constant_change> changes = changed_constants(file.model, values.data(), base.data());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sym, file.sym("birth rate"));
    EXPECT_EQ(constant_change_text(file.model, changes[0]), "birth rate 0.03 \u2192 0.06");

    // a slider moved back to the number the equation says is no change
    std::vector<double> back = base;
    back[slot("birth rate")] = 0.03;
    EXPECT_TRUE(changed_constants(file.model, back.data(), base.data()).empty());

    EXPECT_EQ(write_constant_values(file.model, changes), 1);
    EXPECT_EQ(file.equations("birth rate"), "birth rate = 0.06 ~ 1/Year ~ Births per person |");
    EXPECT_EQ(file.equations("lifetime"), "lifetime = 70 ~ Year ~ |");

    // whole numbers are written whole, not as 5e+01
    std::vector<double> whole = base;
    whole[slot("lifetime")] = 50;
    changes = changed_constants(file.model, whole.data(), base.data());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(constant_change_text(file.model, changes[0]), "lifetime 70 \u2192 50");

    // a slider's value between steps is shown as the tools show it; the equation keeps
    // the number as closely as its single precision does
    std::vector<double> dragged = base;
    dragged[slot("birth rate")] = 0.23 / 3;
    changes = changed_constants(file.model, dragged.data(), base.data());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(constant_change_text(file.model, changes[0]), "birth rate 0.03 \u2192 0.0766667");
    EXPECT_EQ(write_constant_values(file.model, changes), 1);
    EXPECT_EQ(file.equations("birth rate"), "birth rate = 0.07666667 ~ 1/Year ~ Births per person |");
}

}  // namespace
