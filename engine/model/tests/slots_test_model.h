// Test fixture of the range, uses-table, value-slot and constant tests: parses a small
// model (in-memory lines or a testdata file), runs the model check or single steps of it,
// and reads back symbols and the messages that were delivered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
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
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

class SlotsModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // The check stops at the structure's errors unless a test asks it to go on.
    model_test::keep_going_after_errors keep_going{0};

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        if (current_model() == model) engine_test::use_model(nullptr);
        free_model(model, 0);
        model = nullptr;
        model_test::clear_messages();
    }
    void reload()
    {
        TearDown();
        SetUp();
    }

    // Parses the lines (each a whole item) with the four control variables into the model;
    // true when they parse.
    bool load(std::vector<std::string> text)
    {
        model_test::add_control_lines(text);
        return finish_load(model_test::parse_lines(model, std::move(text)));
    }
    bool load_file(const char *name) { return finish_load(model_test::parse_testdata_model(model, name)); }

    // The whole model check as the main window runs it (messages of every kind counted).
    void check(int mode = 1, int flags = 1)
    {
        cache_builtin_symbols(model);
        check_model(model, mode, flags);
    }

    uint32_t sym(const char *name) { return model_test::find_name(model, name); }
    tag_sym_entry *entry(const char *name) { return sym_entry(model, sym(name)); }
    tag_model_block *head() { return model_head(model); }

    // The texts of the delivered messages of one kind, in order.
    std::vector<std::string> messages_of_kind(int kind) { return model_test::texts_of_kind(delivered, kind); }
    void collect_messages()
    {
        for (tag_delivered_message &m : take_delivered_messages()) delivered.push_back(std::move(m));
    }
    std::vector<tag_delivered_message> delivered;

    // A numbered message as report delivers it, filled like printf.
    template <typename... Args>
    static std::string numbered(int number, Args... args)
    {
        return model_test::numbered(number, args...);
    }

private:
    bool finish_load(int parsed)
    {
        model_test::clear_messages();
        delivered.clear();
        return parsed == 0;
    }
};
