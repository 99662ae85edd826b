// Payoff definitions: section headers and their options, policy and calibration lines
// with number and variable weights, comments, the class lists, and every message of a
// line in error.
#include <fstream>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/payoff_definition.h"
#include "engine/runtime/text_path.h"

namespace {

class PayoffDefinition : public RunModel {
protected:
    test_support::temp_folder folder{"ypd"};

    void TearDown() override
    {
        free_payoff_state();
        RunModel::TearDown();
    }
    bool load_model()
    {
        bool passed = run_test::parse_and_check_lines(
            model, {"stock = INTEG(flow, 1) ~~|", "flow = k * stock ~~|", "k = 0.5 ~~|", "w = 2 ~~|",
                    "other = INTEG(1, 0) ~~|"});
        run_ctx->n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
        session_use_model(model);
        run_ctx->value_vector = model_head(model)->value_vector;
        return passed;
    }
    // Reads the text as a payoff definition: the element count, and the message numbers
    // of the errors and warnings in order.
    int32_t read(const std::string &text, std::vector<std::string> *messages)
    {
        std::string path = folder.file("payoff.ypd");
        std::ofstream(path, std::ios::binary) << text;
        reset_messages();
        int32_t n = read_payoff_definition(nullptr, nullptr, 0, 0, path.c_str());
        while (text_path.input_kind != 0) pop_line_input();
        *messages = problem_first_lines();
        return n;
    }
    template <typename... Args>
    static std::string message(int number, Args... args)
    {
        return model_test::filled(number, args...);
    }
    // One line per element: kind, letters, source, e flag, text, and whether the weight
    // is a variable's slot.
    static std::string describe()
    {
        std::string out;
        for (tag_payoff_element *e = payoff_state()->elements; e; e = e->next) {
            char line[300];
            snprintf(line, sizeof line, "%c %c%c%c %d %d %s%s;", e->kind, e->distribution ? e->distribution : '-',
                     e->time_mode ? e->time_mode : '-', e->transform, e->source, e->e_flag, e->text,
                     e->weight == value_slot_by_name("w") ? " @w" : "");
            out += line;
        }
        return out;
    }
};

TEST_F(PayoffDefinition, LinesBecomeElements)
{
    ASSERT_TRUE(load_model());
    struct row {
        int n;
        std::string text;
        int32_t count;
        std::string elements;
        std::vector<std::string> messages;
    } rows[] = {
        // policy lines: a number or a weight variable, a slash with or without blanks
        {1, "*P\nstock/2\nflow / w\n", 2, "P -AN 0 0 stock/2;P -AN 0 0 flow/w @w;", {}},
        // time modes, log and E (upper case only) from the short form; the long form
        // gives the defaults
        {2, "*PIL\nstock/1\n*pfe\nflow/0.25\n*PE\nk/1\n*Policy\nother/1\n", 4,
         "P -IL 0 0 stock/1;P -FN 0 0 flow/0.25;P -AN 0 1 k/1;P -AN 0 0 other/1;",
         {message(msg_payoff_policy_option, 'e')}},
        // calibration against another model variable; the long form and the defaults
        {3, "*CGL\nstock|flow/0.5\n*Calibration\nflow | other / w\n", 2,
         "C G-L -1 0 stock|flow/0.5;C N-N -1 0 flow|other/w @w;", {}},
        // comments, braces and a stray punctuation character before a line
        {4, "! a note\n: another\n{a comment} *P\n\n  ;stock/3\n", 1, "P -AN 0 0 stock/3;", {}},
        // lines before any header are calibration lines with the defaults
        {5, "stock|flow/1\n", 1, "C N-N -1 0 stock|flow/1;", {}},
        // an unreadable or missing weight is 1
        {6, "*P\nstock/\nflow/w2x\n", 2, "P -AN 0 0 stock/1;P -AN 0 0 flow/1;",
         {message(msg_payoff_bad_weight), message(msg_payoff_policy_weight_unknown, "w2x")}},
        {7, "*CX\nstock|flow/1\n", 1, "C N-N -1 0 stock|flow/1;", {message(msg_payoff_calib_option, 'X')}},
        // errors drop the line; with nothing left the definition is empty
        {8, "*P\nnothing/1\n", 0, "", {message(msg_payoff_not_simulated, "nothing"), message(msg_payoff_empty)}},
        // a variable compared with itself has nothing to compare with
        {9, "*C\nstock/1\n", 0, "", {message(msg_payoff_no_data, "stock"), message(msg_payoff_empty)}},
        {10, "*X\nstock|stock/1\n", 0, "",
         {message(msg_payoff_bad_section), message(msg_payoff_no_data, "stock"), message(msg_payoff_empty)}},
        {11, "*\n*C\nstock|k/1\nstock|nothing/1\n", 1, "C N-N -1 0 stock|k/1;",
         {message(msg_payoff_bad_section), message(msg_payoff_no_data, "nothing")}},
        // an empty input changes no count
        {12, "", 0, "", {}},
    };
    for (const row &r : rows) {
        std::vector<std::string> messages;
        EXPECT_EQ(read(r.text, &messages), r.count) << "row " << r.n;
        EXPECT_EQ(describe(), r.elements) << "row " << r.n;
        EXPECT_TRUE(run_test::each_holds(messages, r.messages)) << "row " << r.n;
        if (!r.text.empty()) { EXPECT_EQ(payoff_state()->element_count, r.count) << "row " << r.n; }
    }
}

TEST_F(PayoffDefinition, ClassListsRunInReverseReadingOrder)
{
    ASSERT_TRUE(load_model());
    std::vector<std::string> messages;
    ASSERT_EQ(read("*P\nstock/1\nflow/1\n*PI\nk/1\n*PF\nw/1\n*C\nstock|flow/1\nflow|k/2\n", &messages), 6);
    tag_payoff_state *s = payoff_state();
    EXPECT_EQ(s->calib_count, 2);
    auto texts = [](tag_payoff_element *e) {
        std::string out;
        for (; e; e = e->next_in_class) out += std::string(e->text) + ";";
        return out;
    };
    EXPECT_EQ(texts(s->policy_always), "flow/1;stock/1;");
    EXPECT_EQ(texts(s->policy_initial), "k/1;");
    EXPECT_EQ(texts(s->policy_final), "w/1;");
    EXPECT_EQ(texts(s->calib_model), "flow|k/2;stock|flow/1;");
    EXPECT_EQ(texts(s->calib_data), "");
    EXPECT_EQ(s->elements->value, value_slot_by_name("stock"));
    EXPECT_EQ(*s->elements->weight, 1.0);
    EXPECT_NE(s->calib_values, nullptr);
}

TEST_F(PayoffDefinition, MissingInputAndReservedName)
{
    ASSERT_TRUE(load_model());
    reset_messages();
    EXPECT_EQ(read_payoff_definition(nullptr, nullptr, 0, 0, folder.file("absent.ypd").c_str()), 0);
    EXPECT_EQ(read_payoff_definition(nullptr, nullptr, 0, 0, ""), 0);
    // the sensitivity-to-all lines are the application's: without them there is nothing
    EXPECT_EQ(read_payoff_definition(nullptr, nullptr, 0, 0, "<<sensitivitytoall>>.ypd"), 0);
    collect_messages();
    int opened = 0;
    for (const tag_delivered_message &m : delivered)
        if (m.kind == msg_error && m.text.find("absent.ypd") != std::string::npos) opened++;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(payoff_state()->elements, nullptr);
}

}  // namespace
