// Test fixture of the run tests: parses and checks a model of testdata/models, sets up a run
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
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/time_loop.h"

class RunModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::vector<tag_delivered_message> delivered;

    static void SetUpTestSuite()
    {
        LoadResourceStrings(0, nullptr);
        init_keyword_texts();
        init_builtin_names();
        copy_function_table(0);
        if (!GV.engine_strings) GV.engine_strings = hblk_heap_create(0, 0, 0);
        init_recursive_mutex(&GV.input_mutex);
        init_recursive_mutex(&GV.stop_mutex);
        init_recursive_mutex(&GV.run_values_mutex);
    }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        reset_messages();
    }
    void TearDown() override
    {
        if (GV.run_pool) end_run();
        while (GV.input_kind != 0) pop_line_input();
        GV.current_model = nullptr;
        GV.value_vector = nullptr;
        GV.lookup_records = nullptr;
        GV.lookup_data = nullptr;
        GV.integration = 0;
        GR.n_slots = 0;
        GR.cur_target = nullptr;
        GR.rate_dest = 0;
        GR.rk_substeps = 0;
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
        for (int &count : GV.message_counts) count = 0;
        take_delivered_messages();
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
        std::vector<std::string> texts;
        for (const tag_delivered_message &m : delivered)
            if (m.kind == kind) texts.push_back(m.text);
        return texts;
    }
    // A numbered message as report delivers it, filled like printf.
    template <typename... Args>
    static std::string numbered(int number, Args... args)
    {
        char text[600];
        std::snprintf(text, sizeof text, GetResourceString(number), args...);
        return std::string(text) + ".    ";
    }

    // Parses and checks a testdata model and makes it current; true when it passed.
    bool load_file(const char *name)
    {
        std::string path = std::string(PELGOR_TESTDATA_DIR) + "/models/" + name;
        if (!push_line_input_file(path.c_str(), 0, 0, -1)) return false;
        if (read_line(1) != 0 && std::strncmp(GV.cursor, "{UTF-8}", 7) == 0) GV.cursor += std::strlen(GV.cursor);
        int parsed = parse_model_equations(model, 1);
        while (GV.input_kind != 0) pop_line_input();
        if (parsed != 0) return false;
        cache_builtin_symbols(model);
        check_model(model, 1, 1);
        GV.current_model = model;
        bool passed = model_head(model)->check_passed == 1 && GV.message_counts[msg_error] == 0;
        reset_messages();
        return passed;
    }

    // Sets up a run and prepares it as simulate does; false when the set-up was refused.
    bool set_up(int integration)
    {
        GV.integration = static_cast<uint8_t>(integration);
        run_setup(0, nullptr, nullptr, model_run_request(model));
        if (GV.message_counts[msg_error] != 0) return false;
        bind_lookup_records();
        GV.time_step = *GR.time_step_ptr;
        GV.initial_time = *GR.initial_time_ptr;
        GV.final_time = *GR.final_time_ptr;
        GV.saveper = *GR.saveper_ptr;
        return true;
    }

    // Initialisation and time loop under the run's trap, as the run body makes them,
    // without writing results; the chain stays for reading.
    int run(int integration = 0)
    {
        if (!set_up(integration)) return -100;
        int r;
        {
            fp_run_scope exceptions;
            fp_trap_install();
            r = trapped_run();
            fp_trap_restore();
        }
        return r;
    }

    // The saved values of a variable, one per saved time, as a results reader expands the
    // chain (a value not stored repeats the previous one).
    std::vector<double> saved(const char *name)
    {
        std::string writable = name;
        uint32_t s = find_symbol(model, writable.data(), 0);
        int64_t slot = s ? sym_entry(model, s)->first_slot : -1;
        int64_t k = -1;
        for (int64_t i = 0, n = 0; i < GR.n_slots; i++) {
            uint8_t t = GV.save_types[i];
            bool is_saved = t != EXG && t != EXG_DYNAMIC && t != DATA_EQ && t != INITIAL && t != CONSTANT &&
                            t != UNCHANGABLE_CONSTANT;
            if (!is_saved) continue;
            if (i == slot) k = n;
            n++;
        }
        std::vector<double> series;
        if (k < 0) return series;
        double current = missing_value;
        for (save_record *r = GR.save_head; r; r = r->next) {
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
        for (save_record *r = GR.save_head; r; r = r->next) n++;
        return n;
    }

    int64_t entry_slot(const char *name)
    {
        std::string writable = name;
        uint32_t s = find_symbol(model, writable.data(), 0);
        return s ? sym_entry(model, s)->first_slot : -1;
    }
    double *value_of(const char *name)
    {
        std::string writable = name;
        uint32_t s = find_symbol(model, writable.data(), 0);
        return s ? GV.value_vector + sym_entry(model, s)->first_slot : nullptr;
    }

private:
    // Holds nothing with a destructor: the trap jumps into it.
    int trapped_run()
    {
        tag_abort_point point;
        int r;
        fp_arm_run_point(&point);
        GV.simulation_state = 5;
        if (sigsetjmp(point.env, 1) == 0) {
            r = initialise_run('R');
        } else {
            fp_report_trap();
            r = run_failure(1);
        }
        fp_disarm_run_point(&point);
        GV.simulation_state = 4;
        return r;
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
