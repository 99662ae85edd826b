// Test fixture of the ordering and section tests: parses a small model (in-memory lines or
// a testdata file), settles the variable kinds the way the model check does for these
// simple models, and hangs labelled stand-ins for compiled blocks on every equation so
// that a section can be read back as a list of names.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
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
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

class OrderModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // The check's modes as a check without the main window has them, put back after a test.
    model_test::keep_going_after_errors keep_going{0};
    model_test::building_order order_building{false};

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        // tests of other suites may leave counts and delivered messages behind
        model_test::clear_messages();
        model = new_model(nullptr, 1, 0);
        run_ctx->run_pool = create_block_pool(0);
    }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        free_block_pool(run_ctx->run_pool);
        run_ctx->run_pool = nullptr;
        free_model(model, 0);
        model_test::clear_messages();
    }

    // Parses the lines into the model and settles the kinds; true when they parse.
    bool load(std::vector<std::string> text) { return finish_load(model_test::parse_lines(model, std::move(text))); }
    bool load_file(const char *name) { return finish_load(model_test::parse_testdata_model(model, name)); }

    uint32_t sym(const char *name) { return model_test::find_name(model, name); }
    tag_sym_entry *entry(const char *name) { return sym_entry(model, sym(name)); }

    // Every symbol of the list in stored order, as the model check walks it.
    template <typename F>
    void each_symbol(F f)
    {
        for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
            uint32_t s = model_head(model)->sorted_symbols[i];
            tag_sym_entry *e = sym_entry(model, s);
            if (e && e->name && e->type != sym_type_emptied) f(s, e);
        }
    }

    // One ordering pass of the model check over the variables of the given types.
    void run_check_pass(int pass, std::vector<int> types)
    {
        order_building.set(0);
        model_test::set_order_pass(pass);
        each_symbol([&](uint32_t s, tag_sym_entry *e) {
            for (int t : types)
                if (e->type == t && s != builtin_symbols(model).time) order_variable(model, s);
        });
    }

    // Stand-ins for compiled blocks: each equation gets "name" (single block) or the pair
    // "name.dyn" / "name.init" ("name.rate" / "name.init" for a level).
    void attach_blocks()
    {
        each_symbol([&](uint32_t s, tag_sym_entry *e) {
            std::string name = symbol_name_text(model, s);
            for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
                const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, eq));
                if (!top) continue;
                if (is_pair_equation(top, node_next(top))) {
                    bool level = expr_node_code(top) == LEVEL;
                    void **pair = pairs.emplace_back().data();
                    pair[0] = label(name + (level ? ".rate" : ".dyn"));
                    pair[1] = label(name + ".init");
                    set_equation_compiled_form(model, eq, pair);
                } else {
                    set_equation_compiled_form(model, eq, label(name));
                }
            }
        });
    }

    // A section as names; an iterated block shows as SIM(members).
    std::string section_text(void **section)
    {
        if (!section) return "null";
        std::string text;
        for (int i = 0; section[i]; i++) {
            if (i) text += " | ";
            text += block_text(section[i]);
        }
        return text;
    }

    // The texts of the delivered messages of the given kind.
    static std::vector<std::string> messages_of_kind(const std::vector<tag_delivered_message> &messages, int kind)
    {
        return model_test::texts_of_kind(messages, kind);
    }
    // A numbered message as report delivers it with the name.
    static std::string numbered(int number, const char *name) { return model_test::numbered(number, name); }
    static std::string trace_line(const char *name)
    {
        return std::string(32, ' ') + ":  " + name + ".    ";
    }

private:
    std::deque<std::string> labels;
    std::deque<std::array<void *, 2>> pairs;

    void *label(const std::string &text) { return const_cast<char *>(labels.emplace_back(text).c_str()); }

    std::string block_text(void *block)
    {
        for (const std::string &l : labels)
            if (l.c_str() == block) return l;
        auto *words = static_cast<uint64_t *>(block);
        if (words[1] != opcode_simultaneous) return "?";
        void **members;
        std::memcpy(&members, &words[2], sizeof members);
        std::string text = "SIM(";
        for (int i = 0; members[i]; i++) text += (i ? " " : "") + block_text(members[i]);
        return text + ")";
    }

    bool finish_load(int parsed)
    {
        if (parsed != 0) return false;
        settle_kinds();
        cache_builtin_symbols(model);
        return true;
    }

    // The kinds the model check gives these simple models: the head of the first equation
    // decides; a variable without an equation is data.
    void settle_kinds()
    {
        each_symbol([&](uint32_t s, tag_sym_entry *e) {
            if (e->type >= first_leaf_code || e->type == TIME_BASE) return;
            if (!e->first_equation) {
                e->type = EXG;
                return;
            }
            const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, e->first_equation));
            switch (top ? expr_node_code(top) : 0) {
            case LEVEL: e->type = LEVEL; break;
            case AUXILIARY:
            case GAMEF:
            case HALFLEV:
            case ULFUNCTION:
            case A_FUNCTION_OF: e->type = AUXILIARY; break;
            case INITIAL:
            case REINIT: e->type = INITIAL; break;
            case CONSTANT: e->type = CONSTANT; break;
            case UNCHANGABLE_CONSTANT: e->type = UNCHANGABLE_CONSTANT; break;
            case DATA_EQ: e->type = EXG; break;
            default: break;
            }
        });
    }
};
