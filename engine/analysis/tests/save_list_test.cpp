// Save lists: which slots a list flags for saving, the lines it warns about, and a run
// that saves only what its list names.
#include <fstream>
#include <random>

#include "engine/model/var_lookup.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/save_list.h"
#include "engine/runtime/text_path.h"

namespace {

class SaveList : public RunModel {
protected:
    test_support::temp_folder folder{"save_list"};

    // Levels stock and other, auxiliaries flow and ratio, a constant k and a lookup. (The
    // model check takes no subscripted variables, so none can be flagged by element.)
    bool load_model()
    {
        bool passed = run_test::parse_and_check_lines(
            model, {"stock = INTEG(flow, 1) ~~|", "other = INTEG(1, 0) ~~|", "flow = stock * k ~~|",
                    "ratio = flow / stock + shape(k) ~~|", "k = 0.5 ~~|", "shape((0,0),(1,1)) ~~|"});
        run_ctx->n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
        return passed;
    }
    std::string write_list(const std::string &text)
    {
        std::string path = folder.file("chosen.lst");
        std::ofstream(path) << text;
        return path;
    }
    // The flags a list gives, over a start of "not saved" everywhere but TIME.
    std::vector<uint8_t> flags_of(const std::string &path)
    {
        std::vector<uint8_t> flags(run_ctx->n_slots, 0);
        flags[0] = TIME_BASE;
        tools_read_save_list(path.c_str(), flags.data());
        return flags;
    }
    std::vector<std::string> flagged(const std::vector<uint8_t> &flags)
    {
        std::vector<std::string> names;
        const char *all[] = {"stock", "other", "flow", "ratio", "k"};
        for (const char *name : all) {
            int64_t slot = -1;
            var_slot_from_name(model, name, nullptr, &slot, 0, 0);
            if (slot > 0 && flags[slot] != 0) names.push_back(name);
        }
        return names;
    }
};

using names = std::vector<std::string>;

TEST_F(SaveList, LinesDecideWhichSlotsAreFlagged)
{
    ASSERT_TRUE(load_model());
    struct row {
        int n;
        const char *text;
        names expected;
    } rows[] = {
        {1, "flow\n", {"flow"}},
        {2, "*level\n", {"stock", "other"}},
        {3, "  *LEVELS and more\n", {"stock", "other"}},
        {4, "! stock\n\n\tratio  \n", {"ratio"}},
        {5, "\"flow\"\r\nstock\r\n", {"stock", "flow"}},
        {6, "k\nTime\n", {"k"}},  // a listed constant keeps its one value; TIME is always saved
    };
    for (const row &r : rows) {
        reset_messages();
        EXPECT_EQ(flagged(flags_of(write_list(r.text))), r.expected) << "row " << r.n;
        EXPECT_TRUE(texts_of_kind(msg_warning).empty()) << "row " << r.n;
    }
    // a flagged slot holds its own type, which the run file writer stores
    std::vector<uint8_t> flags = flags_of(write_list("*LEVEL\nflow\n"));
    EXPECT_EQ(flags[entry_slot("stock")], model_head(model)->slot_types[entry_slot("stock")]);
    EXPECT_EQ(flags[entry_slot("flow")], model_head(model)->slot_types[entry_slot("flow")]);
    EXPECT_EQ(flags[0], TIME_BASE);
}

TEST_F(SaveList, LinesInErrorAreWarnedAboutAndSkipped)
{
    ASSERT_TRUE(load_model());
    std::string long_name(200, 'q');
    std::vector<uint8_t> flags =
        flags_of(write_list("nosuch\n*TIMES\nshape\nflow[west]\n" + long_name + "\n flow \n(\n"));
    EXPECT_EQ(flagged(flags), names{"flow"}) << "the good line between the bad ones still counts";
    EXPECT_EQ(texts_of_kind(msg_warning),
              (names{numbered(1165, "nosuch"), numbered(1165, "*TIMES"), numbered(1164, "shape"),
                     numbered(1165, "flow[west]"), numbered(1165, (std::string(100, 'q') + "...").c_str()),
                     numbered(1165, "(")}));
    EXPECT_TRUE(texts_of_kind(msg_error).empty());

    reset_messages();
    flags = flags_of(folder.file("missing.lst"));
    EXPECT_TRUE(flagged(flags).empty());
    EXPECT_EQ(texts_of_kind(msg_error),
              names{numbered(msg_save_list_not_opened, folder.file("missing.lst").c_str(), "No such file or directory")});
    EXPECT_EQ(text_path.input_kind, 0) << "the line input is left as it was";
}

// Damaged lists: bytes changed, dropped, repeated; long lines. Messages only: no crash, no
// flag outside the model's slots, the line input left empty.
TEST_F(SaveList, MutatedLists)
{
    ASSERT_TRUE(load_model());
    const std::string seed = "! comment\n*LEVEL\nflow\n\"ratio\"\nstock[a,b]\n  k\n";
    const char specials[] = {'[', ']', ',', '"', '*', '!', '\n', '\r', '\t', ' ', '\\', '(', '\0', '\xff'};
    std::mt19937 gen(99);
    for (int trial = 0; trial < 400; trial++) {
        std::string text = test_support::mutated_text(seed, gen, std::string(specials, sizeof specials), 'x');
        std::vector<uint8_t> flags(run_ctx->n_slots + 16, 0xee);
        std::ofstream(folder.file("chosen.lst"), std::ios::binary) << text;
        tools_read_save_list(folder.file("chosen.lst").c_str(), flags.data());
        for (size_t i = run_ctx->n_slots; i < flags.size(); i++) ASSERT_EQ(flags[i], 0xee) << "trial " << trial;
        ASSERT_EQ(text_path.input_kind, 0) << "trial " << trial;
        reset_messages();
    }
}

TEST_F(SaveList, ARunSavesOnlyWhatItsListNames)
{
    ASSERT_TRUE(run_test::parse_and_check_lines(
        model, {"stock = INTEG(flow, 1) ~~|", "flow = stock * k ~~|", "ratio = flow / stock ~~|", "k = 0.5 ~~|"}, 2));
    tag_tools_services tools{};
    tools.read_save_list = tools_read_save_list;
    services_scope<tag_tools_services> scope(tools);
    std::string list = write_list("*LEVEL\nratio\n");
    ASSERT_TRUE(run_test::prepare_run(model, 0, list.c_str()));
    ASSERT_EQ(run_test::run_under_trap(), 0);
    EXPECT_TRUE(series_near(saved("stock"), {1, 1.5, 2.25}));
    EXPECT_TRUE(series_near(saved("ratio"), {0.5, 0.5, 0.5}));
    EXPECT_TRUE(saved("flow").empty());
    EXPECT_TRUE(texts_of_kind(msg_warning).empty());
}

}  // namespace
