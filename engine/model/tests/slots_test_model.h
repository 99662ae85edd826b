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
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"

class SlotsModel : public ::testing::Test {
protected:
    model_hnd model = nullptr;

    static void SetUpTestSuite()
    {
        LoadResourceStrings(0, nullptr);
        init_keyword_texts();
        init_builtin_names();
        copy_function_table(0);
        if (!GV.engine_strings) GV.engine_strings = hblk_heap_create(0, 0, 0);
        init_recursive_mutex(&GV.input_mutex);
    }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        GV.continue_after_errors = 0;
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (GV.input_kind != 0) pop_line_input();
        if (GV.current_model == model) GV.current_model = nullptr;
        free_model(model, 0);
        model = nullptr;
        for (int &count : GV.message_counts) count = 0;
        take_delivered_messages();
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
        for (const char *control : {"INITIAL TIME = 0 ~~|", "FINAL TIME = 10 ~~|", "TIME STEP = 1 ~~|",
                                    "SAVEPER = TIME STEP ~~|"})
            text.push_back(control);
        std::vector<char *> lines;
        for (std::string &line : text) lines.push_back(line.data());
        lines.push_back(nullptr);
        if (!push_line_input_lines(lines.data(), static_cast<int>(text.size()), 0)) return false;
        return finish_load();
    }
    bool load_file(const char *name)
    {
        std::string path = std::string(PELGOR_TESTDATA_DIR) + "/models/" + name;
        if (!push_line_input_file(path.c_str(), 0, 0, -1)) return false;
        if (read_line(1) != 0 && std::strncmp(GV.cursor, "{UTF-8}", 7) == 0) GV.cursor += std::strlen(GV.cursor);
        return finish_load();
    }

    // The whole model check as the main window runs it (messages of every kind counted).
    void check(int mode = 1, int flags = 1)
    {
        cache_builtin_symbols(model);
        check_model(model, mode, flags);
    }

    uint32_t sym(const char *name)
    {
        std::string writable = name;
        return find_symbol(model, writable.data(), 0);
    }
    tag_sym_entry *entry(const char *name) { return sym_entry(model, sym(name)); }
    tag_model_block *head() { return model_head(model); }

    // The texts of the delivered messages of one kind, in order.
    std::vector<std::string> messages_of_kind(int kind)
    {
        std::vector<std::string> texts;
        for (const tag_delivered_message &m : delivered)
            if (m.kind == kind) texts.push_back(m.text);
        return texts;
    }
    void collect_messages()
    {
        for (tag_delivered_message &m : take_delivered_messages()) delivered.push_back(std::move(m));
    }
    std::vector<tag_delivered_message> delivered;

    // A numbered message as report delivers it, filled like printf.
    template <typename... Args>
    static std::string numbered(int number, Args... args)
    {
        char text[600];
        std::snprintf(text, sizeof text, GetResourceString(number), args...);
        return std::string(text) + ".    ";
    }

private:
    bool finish_load()
    {
        int result = parse_model_equations(model, 1);
        while (GV.input_kind != 0) pop_line_input();
        for (int &count : GV.message_counts) count = 0;
        take_delivered_messages();
        delivered.clear();
        return result == 0;
    }
};
