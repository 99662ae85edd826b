// Test fixture of the run tests: parses and checks a model (of testdata/models or given as
// lines), sets up a run
// the way the run driver does, runs its initialisation and time loop under the run's
// floating-point trap, and reads the saved-value chain back as one series per variable.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/fp_control.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/sim/time_loop.h"

namespace run_test {

// Success when there are as many texts as expected and each holds its expected text; the
// failure names the first text that does not, or lists them all when the counts differ.
inline ::testing::AssertionResult each_holds(const std::vector<std::string> &got,
                                             const std::vector<std::string> &expected)
{
    if (got.size() != expected.size()) {
        auto failure = ::testing::AssertionFailure() << got.size() << " messages, expected " << expected.size();
        for (const std::string &g : got) failure << "\n  " << g;
        return failure;
    }
    for (size_t i = 0; i < got.size(); i++)
        if (got[i].find(expected[i]) == std::string::npos)
            return ::testing::AssertionFailure() << "message " << i << ": '" << got[i] << "' lacks '" << expected[i] << "'";
    return ::testing::AssertionSuccess();
}

}  // namespace run_test

class RunModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::vector<tag_delivered_message> delivered;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        reset_messages();
        set_quiet_messages(0);  // the messages are what the tests read, whatever the program starts with
    }
    void TearDown() override
    {
        if (run_ctx->run_pool) end_run();
        while (text_path.input_kind != 0) pop_line_input();
        engine_test::use_model(nullptr);
        run_ctx->value_vector = nullptr;
        run_ctx->lookup_records = nullptr;
        run_ctx->lookup_data = nullptr;
        run_ctx->integration = 0;
        run_ctx->n_slots = 0;
        run_ctx->cur_target = nullptr;
        run_ctx->rate_dest = 0;
        run_ctx->rk_substeps = 0;
        set_stop_request(0);
        free_model(model, 0);
        model = nullptr;
        reset_messages();
    }

    void reload_model()
    {
        TearDown();
        SetUp();
    }
    void reset_messages()
    {
        model_test::clear_messages();
        delivered.clear();
    }
    void collect_messages()
    {
        for (tag_delivered_message &m : take_delivered_messages()) delivered.push_back(std::move(m));
    }
    // Delivered texts of one kind, in order.
    std::vector<std::string> texts_of_kind(int kind)
    {
        collect_messages();
        return model_test::texts_of_kind(delivered, kind);
    }
    // The texts of the errors and warnings delivered so far, in order, each cut at its
    // first line (the input line shown below a message is left out).
    std::vector<std::string> problem_first_lines()
    {
        collect_messages();
        std::vector<std::string> out;
        for (const tag_delivered_message &m : delivered)
            if (m.kind == msg_error || m.kind == msg_warning) out.push_back(m.text.substr(0, m.text.find('\n')));
        return out;
    }
    // A numbered message as report delivers it, filled like printf.
    template <typename... Args>
    static std::string numbered(int number, Args... args)
    {
        return model_test::numbered(number, args...);
    }

    // Parses and checks a testdata model, or whole-item lines (the control variables
    // among them), and makes it current; true when it passed.
    bool load_file(const char *name) { return checked(model_test::parse_testdata_model(model, name)); }
    bool load_lines(std::vector<std::string> text) { return checked(model_test::parse_lines(model, std::move(text))); }

    // Sets up a run and prepares it as simulate does; false when the set-up was refused.
    bool set_up(int integration) { return run_test::prepare_run(model, integration); }

    // Initialisation and time loop under the run's trap, as the run body makes them,
    // without writing results; the chain stays for reading.
    int run(int integration = 0)
    {
        if (!set_up(integration)) return -100;
        return run_test::run_under_trap();
    }

    // The saved values of a variable, one per saved time, as a results reader expands the
    // chain (a value not stored repeats the previous one).
    std::vector<double> saved(const char *name)
    {
        int64_t slot = entry_slot(name);
        int64_t k = -1;
        for (int64_t i = 0, n = 0; i < run_ctx->n_slots; i++) {
            uint8_t t = run_ctx->save_types[i];
            bool is_saved = t != 0 && t != EXG && t != EXG_DYNAMIC && t != DATA_EQ && t != INITIAL &&
                            t != CONSTANT && t != UNCHANGABLE_CONSTANT;
            if (!is_saved) continue;
            if (i == slot) k = n;
            n++;
        }
        std::vector<double> series;
        if (k < 0) return series;
        double current = missing_value;
        for (save_record *r = run_ctx->save_head; r; r = r->next) {
            int64_t before = 0;  // values stored ahead of slot k in this record
            for (int64_t j = 0; j < k; j++)
                if (r->change_map[j] & r->change_bit) before++;
            if (r->change_map[k] & r->change_bit) current = r->values[before];
            series.push_back(current);
        }
        return series;
    }

    int record_count()
    {
        int n = 0;
        for (save_record *r = run_ctx->save_head; r; r = r->next) n++;
        return n;
    }

    int64_t entry_slot(const char *name)
    {
        uint32_t s = model_test::find_name(model, name);
        return s ? sym_entry(model, s)->first_slot : -1;
    }
    double *value_of(const char *name) { return run_test::value_of(model, name); }

private:
    bool checked(int parsed)
    {
        if (parsed != 0) return false;
        bool passed = run_test::check_loaded_model(model);
        reset_messages();
        return passed;
    }
};

// Compares two series within a relative tolerance; the message names the first row that
// differs.
inline ::testing::AssertionResult series_near(const std::vector<double> &actual, const std::vector<double> &expected,
                                              double tolerance = 1e-9)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); i++) {
        double scale = std::max(1.0, std::fabs(expected[i]));
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance * scale))
            return ::testing::AssertionFailure() << "row " << i << ": " << actual[i] << ", expected " << expected[i];
    }
    return ::testing::AssertionSuccess();
}
