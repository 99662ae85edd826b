// Evaluation sections: what each of the nine sections holds, in which order, for small
// models worked out by hand.
#include "engine/model/eval_sections.h"

#include "engine/model/check_state.h"
#include "engine/model/tests/order_test_model.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Small models are loaded, their evaluation sections are built, and each section is compared as
// text, its blocks joined by bars in evaluation order. Most tests call attach_blocks after loading
// and then arrange_sections, which fills run_ctx->section_list; the last one calls build_sections
// without attaching blocks. Errors are checked through the message count and the delivered
// messages, because a faulty equation does not stop the build. Where null and empty must be told
// apart, a test looks at the section_list pointer itself.
class EvalSections : public OrderModel {
protected:
    std::string section(int index) { return section_text(run_ctx->section_list[index]); }
};

TEST_F(EvalSections, SectionsOfAWorkedModel)
{
    ASSERT_TRUE(load_file("check_order_sections.mdl"));
    // Set by hand before the sections are arranged. The test of a model without such slots finds
    // the stateful section null.
    model_head(model)->memory_slot_count = 1;  // the slot of the DELAY FIXED level
    attach_blocks();
    arrange_sections(model, 0);

    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(section(section_data), "demand");
    EXPECT_EQ(section(section_rate), "stock.rate | Time.rate");
    EXPECT_EQ(section(section_stateful), "shipped.rate");
    // A variable comes after those it reads, so quarter step stands before TIME STEP.
    EXPECT_EQ(section(section_time_step), "quarter step | TIME STEP");
    // change reads deaths, which the symbol list has after it; section 3 is not repeated
    EXPECT_EQ(section(section_auxiliary), "births | deaths | change | SAVEPER");
    EXPECT_EQ(section(section_initial), "shipped.init | stock start | stock.init");
    EXPECT_EQ(section(section_reinitial), "");
    EXPECT_EQ(section(section_initial_time), "Time.init");
    EXPECT_EQ(section(section_initial_time_step), "quarter step | TIME STEP");
    EXPECT_EQ(check_state.section_accum, nullptr) << "the accumulator is released";
    // The build leaves the working state at rest, so a later ordering pass does not start in
    // building mode.
    EXPECT_EQ(check_state.order_building, 0);
}

TEST_F(EvalSections, ControlVariablesShapeTheirSections)
{
    ASSERT_TRUE(load({"INITIAL TIME = first year + 1 ~~|", "first year = base * 2 ~~|", "base = 1000 ~~|",
                      "TIME STEP = 0.25 ~~|", "x = Time * 2 ~~|"}));
    attach_blocks();
    arrange_sections(model, 0);

    EXPECT_EQ(message_count(msg_error), 0);
    // INITIAL TIME reads first year, which reads base. The constant base has no place in the list,
    // and Time.init comes last.
    EXPECT_EQ(section(section_initial_time), "first year | INITIAL TIME | Time.init");
    // Asserted, not just expected, because the next line measures the section through this
    // pointer.
    ASSERT_NE(run_ctx->section_list[section_time_step], nullptr) << "a constant TIME STEP leaves it empty, not null";
    EXPECT_EQ(section_length(run_ctx->section_list[section_time_step]), 0);
    EXPECT_EQ(section_length(run_ctx->section_list[section_initial_time_step]), 0);
    EXPECT_EQ(run_ctx->section_list[section_stateful], nullptr) << "no stateful slots";
    // Unlike the time step variables of the worked model, those behind INITIAL TIME are listed in
    // the auxiliary section as well.
    EXPECT_EQ(section(section_auxiliary), "first year | INITIAL TIME | x");
}

TEST_F(EvalSections, MissingControlEquationsAreReportedAndTheirSectionsNotBuilt)
{
    ASSERT_TRUE(load({"x = Time * 2 ~~|"}));
    // new models name INITIAL TIME and TIME STEP without equations
    attach_blocks();
    arrange_sections(model, 0);

    EXPECT_EQ(message_count(msg_error), 2);
    std::vector<std::string> errors = messages_of_kind(take_delivered_messages(), msg_error);
    // One error per missing equation, INITIAL TIME first. The delivered text is the resource
    // string with a full stop and four blanks added.
    EXPECT_EQ(errors, (std::vector<std::string>{std::string(GetResourceString(msg_no_initial_time_equation)) + ".    ",
                                                std::string(GetResourceString(msg_no_time_step_equation)) + ".    "}));
    // Null marks a section that was not built, whereas a constant TIME STEP gives one that exists
    // and is empty.
    EXPECT_EQ(run_ctx->section_list[section_initial_time], nullptr);
    EXPECT_EQ(run_ctx->section_list[section_initial_time_step], nullptr);
    EXPECT_EQ(section(section_auxiliary), "x") << "the build goes on to the end";
}

TEST_F(EvalSections, PriorityVariablesComeFirstAndTheInitialAuxiliariesOptionAddsAuxiliaries)
{
    // Without priority the list order holds except where a variable reads a later one, so beta
    // precedes alpha. In row 3 stock.init keeps its list place between alpha and yankee. Row 2
    // shows that priority alone brings nothing into the initial section.
    const struct {
        int row;
        bool priority;
        uint8_t initial_auxiliaries;
        const char *auxiliary;
        const char *initial;
    } cases[] = {
        {1, false, 0, "beta | alpha | yankee | zulu", "beta | stock.init"},
        {2, true, 0, "yankee | zulu | beta | alpha", "beta | stock.init"},
        {3, false, 1, "beta | alpha | yankee | zulu", "beta | alpha | stock.init | yankee | zulu"},
        {4, true, 1, "yankee | zulu | beta | alpha", "yankee | zulu | beta | alpha | stock.init"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // Gives every row a new model, so flags set for one row cannot reach the next. The calls
        // stay paired with gtest's own SetUp before and TearDown after the test.
        TearDown();
        SetUp();
        ASSERT_TRUE(load({"alpha = beta * 2 ~~|", "beta = Time + 1 ~~|", "stock = INTEG(alpha, beta) ~~|",
                          "yankee = Time * 3 ~~|", "zulu = yankee + 1 ~~|", "INITIAL TIME = 0 ~~|",
                          "TIME STEP = 1 ~~|"}));
        if (c.priority) {
            model_head(model)->model_flags |= model_flag_priority;
            // Only zulu is flagged. yankee moves to the front with it because zulu reads it.
            entry("zulu")->flags |= sym_flag_priority;
        }
        model_head(model)->check_bytes_264[2] = c.initial_auxiliaries;  // byte 266
        attach_blocks();
        arrange_sections(model, 0);
        EXPECT_EQ(message_count(msg_error), 0);
        EXPECT_EQ(section(section_auxiliary), c.auxiliary);
        EXPECT_EQ(section(section_initial), c.initial);
    }
}

TEST_F(EvalSections, ReinitialSectionHoldsOnlyWhatTheInitialSectionLacks)
{
    // r is an initial value, so the initial pass already took it
    ASSERT_TRUE(load({"r = REINITIAL(a * 2) ~~|", "a = Time + 1 ~~|", "INITIAL TIME = 0 ~~|", "TIME STEP = 1 ~~|"}));
    attach_blocks();
    arrange_sections(model, 0);
    // r reads a, so a is taken into the initial section too and nothing remains for the reinitial
    // one.
    EXPECT_EQ(section(section_initial), "a | r");
    EXPECT_EQ(section(section_reinitial), "");
}

TEST_F(EvalSections, LoopsAreReportedAndTheBuildGoesOn)
{
    ASSERT_TRUE(load({"a = b + 1 ~~|", "b = a * 2 ~~|", "c = Time ~~|", "INITIAL TIME = 0 ~~|", "TIME STEP = 1 ~~|"}));
    attach_blocks();
    arrange_sections(model, 0);
    EXPECT_EQ(message_count(msg_error), 1);
    EXPECT_EQ(messages_of_kind(take_delivered_messages(), 23), std::vector<std::string>{numbered(526, "a")});
    // Ordering starts at a and goes on to b, which reads a again and closes the loop. The error is
    // reported at a, b is still appended, and c follows as usual.
    EXPECT_EQ(section(section_auxiliary), "b | c") << "a, where the loop began, is left out";
}

TEST_F(EvalSections, WithoutAnInstructionGeneratorTheBuildIsRefused)
{
    ASSERT_TRUE(load({"x = Time * 2 ~~|", "INITIAL TIME = 0 ~~|", "TIME STEP = 1 ~~|"}));
    // No blocks were attached, so the build ends with one error and every section pointer stays
    // null.
    build_sections(model, 0);
    EXPECT_EQ(message_count(msg_error), 1);
    EXPECT_EQ(messages_of_kind(take_delivered_messages(), msg_error),
              std::vector<std::string>{std::string(GetResourceString(msg_no_instruction_generator)) + ".    "});
    for (void **s : run_ctx->section_list) EXPECT_EQ(s, nullptr);
}

}  // namespace
