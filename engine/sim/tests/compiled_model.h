// Test fixture of the compiler and interpreter tests: parses and checks a small model, sets
// up the run vectors a run would (the model's own values, a rate vector, the lookup and
// string tables), compiles variables and reads their blocks back as listings in which
// value slots carry the names of their variables.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/equation_order.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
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
#include "engine/sim/disassembler.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/instruction_gen.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

class CompiledModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::vector<tag_delivered_message> delivered;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        run_ctx->run_pool = create_block_pool(0);
        // a run of another test leaves the counter where its section build ended
        model_test::set_state_counter(0);
        reset_messages();
    }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        free_block_pool(run_ctx->run_pool);
        run_ctx->run_pool = nullptr;
        engine_test::use_model(nullptr);
        run_ctx->value_vector = nullptr;
        run_ctx->rates = nullptr;
        run_ctx->lookup_records = nullptr;
        run_ctx->lookup_data = nullptr;
        run_ctx->data_words = nullptr;
        set_live_state(live_off);
        run_ctx->slider_mode = 0;
        run_ctx->held_levels = nullptr;
        run_ctx->slider_table = nullptr;
        model_test::set_state_counter(0);
        sized_free(run_ctx->work_vec[5]);
        run_ctx->work_vec[5] = run_ctx->work_ptr[5] = nullptr;
        for (void **&section : run_ctx->section_list) section = nullptr;
        run_ctx->cur_target = nullptr;
        run_ctx->cur_constraint = 0;
        run_ctx->rate_dest = 0;
        run_ctx->n_slots = 0;
        set_stop_request(0);
        free_model(model, 0);
        model = nullptr;
        reset_messages();
    }

    // Parses the lines with the four control variables, checks the model and sets up the
    // run vectors; true when the model passed its check.
    bool load(std::vector<std::string> text)
    {
        model_test::add_control_lines(text);
        if (model_test::parse_lines(model, std::move(text)) != 0) return false;
        bool passed = run_test::check_loaded_model(model);
        set_up_run();
        reset_messages();
        return passed;
    }

    void set_up_run()
    {
        tag_model_block *m = model_head(model);
        engine_test::use_model(model);
        model_test::set_order_pass(order_pass_aux);  // as the section builder leaves it for the compiler
        run_ctx->value_vector = m->value_vector;
        n_levels = static_cast<int64_t>(m->level_slot_count);
        run_ctx->n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
        run_ctx->rates = static_cast<double *>(block_pool_alloc(run_ctx->run_pool, (n_levels + 1) * sizeof(double), 0));
        run_ctx->rates[0] = 1.0;
        run_ctx->lookup_records = m->lookup_records;
        run_ctx->lookup_data = m->run_structure ? reinterpret_cast<float *>(hblk_ptr(m->run_structure, 0)) : nullptr;
        run_ctx->data_words = m->run_heap ? hblk_ptr(m->run_heap, 0) : nullptr;
    }

    uint32_t sym(const char *name) { return model_test::find_name(model, name); }
    int64_t slot(const char *name) { return sym_entry(model, sym(name))->first_slot; }
    double &value(const char *name) { return run_ctx->value_vector[slot(name)]; }

    // Compiles one variable; its first equation's block (which: -1 the single block,
    // 0 / 1 the main / initial block of a pair).
    const instruction_word *compile(const char *name, int which = -1)
    {
        crt_instr(model, sym(name));
        collect_messages();
        return block_of(name, which);
    }
    const instruction_word *block_of(const char *name, int which = -1)
    {
        void *form = equation_compiled_form(model, sym_entry(model, sym(name))->first_equation);
        if (which < 0 || !form) return static_cast<const instruction_word *>(form);
        return static_cast<const instruction_word *const *>(form)[which];
    }

    // The listing of a block, vals[i] and rates[i] written with the variable's name.
    std::string listing(const instruction_word *block)
    {
        if (!block) return "(no block)";
        tag_disasm_bases bases{run_ctx->value_vector, run_ctx->n_slots, run_ctx->rates, n_levels};
        std::string text(disassemble_block(block, &bases, nullptr, 0) + 1, '\0');
        disassemble_block(block, &bases, text.data(), text.size());
        text.pop_back();
        std::string named;
        std::smatch m;
        std::regex slot_ref(R"((vals|rates)\[(\d+)\])");
        while (std::regex_search(text, m, slot_ref)) {
            named += m.prefix().str() + m[1].str() + "[" + slot_name(std::stoll(m[2].str())) + "]";
            text = m.suffix().str();
        }
        return named + text;
    }

    // Runs a compiled aux-style block and returns what it stored in the variable.
    double evaluate(const char *name)
    {
        const instruction_word *block = compile(name);
        if (!block) return -12345.0;
        run_instructions(block);
        collect_messages();
        return value(name);
    }

    void collect_messages()
    {
        for (tag_delivered_message &m : take_delivered_messages()) delivered.push_back(std::move(m));
    }
    void reset_messages()
    {
        model_test::clear_messages();
        delivered.clear();
    }
    // True when a delivered message of the kind starts as message `number` does.
    bool has_message(int number, int kind)
    {
        std::string pattern = std::regex_replace(GetResourceString(number), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                 R"(\$&)");
        pattern = std::regex_replace(pattern, std::regex("%(l*d|s|g)"), ".*");
        std::regex re("^" + pattern);
        for (const tag_delivered_message &m : delivered)
            if (m.kind == kind && std::regex_search(m.text, re)) return true;
        return false;
    }
    int errors() const { return message_count(msg_error); }
    std::vector<std::string> messages_of_kind(int kind) { return model_test::texts_of_kind(delivered, kind); }

    int64_t n_levels = 0;

private:
    std::string slot_name(int64_t s)
    {
        for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
            uint32_t candidate = model_head(model)->sorted_symbols[i];
            const tag_sym_entry *e = sym_entry(model, candidate);
            if (e && e->name && e->type < first_leaf_code && e->type != LOOKUP && e->type != STRING_VARIABLE &&
                e->first_slot == s)
                return symbol_name_text(model, candidate);
        }
        return std::to_string(s);
    }
};
