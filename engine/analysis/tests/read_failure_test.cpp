// Text readers whose file read fails part way: each says the system's reason and gives no
// result, rather than take what it read before the failure for the whole file. Every
// read or seek of the file is failed in turn until the reader runs through unhurt.
#include <cerrno>
#include <fstream>
#include <functional>

#include "engine/analysis/optimization_control.h"
#include "engine/analysis/payoff_definition.h"
#include "engine/analysis/save_list.h"
#include "engine/analysis/sensitivity_control_text.h"
#include "engine/files/import/sheet_format.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/text_path.h"
#include "engine/session/session.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

// More lines than one buffer of the line input holds, so that a read fails in the middle
// (blank lines, which every reader passes over, and then the line that counts).
constexpr int many_lines = 70000;

class ReadFailure : public RunModel {
protected:
    test_support::temp_folder folder{"read_failure"};

    void TearDown() override
    {
        file_table_fail_call(0, 0);
        free_payoff_state();
        RunModel::TearDown();
    }
    bool load_model()
    {
        bool passed = run_test::parse_and_check_lines(model, {"stock = INTEG(flow, 1) ~~|", "flow = k * stock ~~|",
                                                              "k = 0.5 ~~|", "w = 2 ~~|"});
        run_ctx->n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
        session_use_model(model);
        run_ctx->value_vector = model_head(model)->value_vector;
        return passed;
    }
    std::string write(const char *name, const std::string &text)
    {
        std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string repeated(const std::string &line, const std::string &last)
    {
        std::string text;
        for (int i = 0; i < many_lines; i++) text += line;
        return text + last;
    }
};

// A model text whose last equation lies past the first buffer: it names the one before.
constexpr int model_lines = 6000;
std::string model_text()
{
    std::string text = "{UTF-8}\n";
    for (int i = 0; i < model_lines; i++) text += "x" + std::to_string(i) + " = " + std::to_string(i) + " ~~|\n";
    return text + "last = x" + std::to_string(model_lines - 1) + " ~~|\nINITIAL TIME = 0 ~~|\nFINAL TIME = 1 ~~|\n"
                  "TIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n";
}

TEST_F(ReadFailure, EachReaderFailsWithTheSystemsReason)
{
    ASSERT_TRUE(load_model());
    // Each reader is given its file and says whether it read it whole.
    struct row {
        int n;
        const char *name;
        std::string text;
        std::function<bool(const std::string &)> read;
    } rows[] = {
        {1, "model.mdl", model_text(), [](const std::string &p) { return check_model_file(p.c_str()) == 0; }},
        {2, "keep.lst", repeated("\n", "stock\n"),
         // its failure is the error it says, which fails the run that reads it
         [this](const std::string &p) {
             std::vector<uint8_t> flags(run_ctx->n_slots, 0);
             tools_read_save_list(p.c_str(), flags.data());
             return std::count(flags.begin(), flags.end(), 0) < static_cast<long>(flags.size()) &&
                    texts_of_kind(msg_error).empty();
         }},
        {3, "control.ysc", "3,G\n" + repeated("\n", "k=VECTOR(0,1,0.5)\n"),
         [](const std::string &p) {
             tag_sens_control_text text;
             return read_sensitivity_control_text(p.c_str(), &text) && text.parameters.size() == 1;
         }},
        {4, "payoff.ypd", "*P\n" + repeated("\n", "stock/1\n"),
         [](const std::string &p) { return read_payoff_definition(nullptr, nullptr, 0, 0, p.c_str()) == 1; }},
        {5, "bounds.yoc", repeated("\n", "0 <= k <= 1\n"),
         [this](const std::string &p) { return read_optimization_control(model, p.c_str()).size() == 1; }},
        {6, "layout.yfm", repeated("\n", ""),
         [](const std::string &p) {
             tag_import_grid grid;
             return read_format_file(&grid, p.c_str()) == 1;
         }},
    };
    for (row &r : rows) {
        const std::string path = write(r.name, r.text);
        reset_messages();
        ASSERT_TRUE(r.read(path)) << "row " << r.n << ": the file does not read without a fault";
        ASSERT_TRUE(texts_of_kind(msg_error).empty()) << "row " << r.n;
        int trial = 1;
        for (; trial < 50; trial++) {
            reset_messages();
            file_table_fail_call(trial, EIO);
            bool whole = r.read(path);
            while (text_path.input_kind != 0) pop_line_input();
            if (file_table_fail_call(0, 0) > 0) {
                EXPECT_TRUE(whole) << "row " << r.n << ", trial " << trial << ": no fault, yet not read";
                break;
            }
            EXPECT_FALSE(whole) << "row " << r.n << ", trial " << trial << ": a failed read taken for the end";
            std::vector<std::string> errors = texts_of_kind(msg_error);
            EXPECT_TRUE(!errors.empty() && errors[0].find("Reading " + path + " failed: Input/output error") == 0)
                << "row " << r.n << ", trial " << trial << ": " << (errors.empty() ? "no error" : errors[0]);
        }
        // the file is opened, sniffed, read in two buffers: several calls fail in turn
        EXPECT_GT(trial, 3) << "row " << r.n;
        EXPECT_LT(trial, 50) << "row " << r.n;
    }
}

}  // namespace
