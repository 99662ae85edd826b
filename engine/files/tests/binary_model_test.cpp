// Binary model conversion: a binary model becomes a complete model text file again, the
// command picks the written kind, and a source that cannot be loaded gives 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/binary_model.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/files/settings_section.h"
#include "engine/model/model_check.h"
#include "engine/rundata/run_export.h"
#include "engine/runtime/file_kinds.h"
#include "engine/session/session.h"
#include "files_test_support.h"
#include "window_stand_ins.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

class BinaryModel : public ::testing::Test {
protected:
    temp_folder folder{"binmodel"};
    files_test::keep_directory directory;
    files_test::window_stand_ins windows;
    void TearDown() override { session_use_model(nullptr); }

    // The growth model written in binary form under name.
    std::string binary_copy(const std::string &name)
    {
        std::string text = folder.file("growth.mdl");
        write_file(text, read_file(files_test::fixture("run_growth.mdl")));
        model_hnd model = load_model_text(text.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        EXPECT_NE(model, nullptr);
        if (!model) return "";
        read_model_settings(model, folder.file("").c_str(), "growth.mdl", 1, 0);
        std::string path = folder.file(name);
        EXPECT_EQ(export_run_file(model, -1, path.c_str(), 4), 0);
        session_use_model(nullptr);
        free_model(model, 0);
        return path;
    }
};

TEST_F(BinaryModel, CommandsPickTheWrittenKind)
{
    EXPECT_EQ(binary_conversion_kind("YMF2MDL"), file_kind_model_text);
    EXPECT_EQ(binary_conversion_kind("ymfx2mdl"), file_kind_model_text);
    EXPECT_EQ(binary_conversion_kind("ymf2xml"), extension_kind("xml", -1));
    EXPECT_EQ(binary_conversion_kind("OTHER"), extension_kind("xmile", -1));
}

TEST_F(BinaryModel, SideCopyBecomesACompleteTextModel)
{
    std::string side = binary_copy("plant.3ymfx");
    ASSERT_FALSE(side.empty());
    std::string target = folder.file("plant.mdl");
    ASSERT_EQ(convert_binary_model("YMF2MDL", side.c_str(), target.c_str(), binary_source_as_given), 1);
    std::string text = read_file(target);
    EXPECT_EQ(text.rfind("{UTF-8}", 0), 0u);
    EXPECT_NE(text.find("growth rate"), std::string::npos);
    EXPECT_NE(text.find(settings_marker), std::string::npos);

    model_hnd again = load_model_text(target.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(model_head(again)->check_passed, 1);
    session_use_model(nullptr);
    free_model(again, 0);
}

TEST_F(BinaryModel, SourceModesAndUnreadableSources)
{
    std::string binary = binary_copy("plant.ymfx");
    ASSERT_FALSE(binary.empty());
    // Mode 0 reads the ".ymfx" beside the given name; no target: beside the source.
    ASSERT_EQ(convert_binary_model("YMFX2MDL", folder.file("plant.ymf").c_str(), nullptr, binary_source_x_extension), 1);
    EXPECT_NE(read_file(folder.file("plant.mdl")).find("growth rate"), std::string::npos);

    write_file(folder.file("broken.ymfx"), "not a binary model");
    EXPECT_EQ(convert_binary_model("YMF2MDL", folder.file("broken.ymfx").c_str(), nullptr, binary_source_as_given), 0);
    EXPECT_EQ(convert_binary_model("YMF2MDL", binary.c_str(), nullptr, 7), 0);
}

// A side copy beside the file is offered; the answer's name is what opens: a ".mdl" name
// gets the side copy converted to text, another name gets the side copy itself. No name
// ends the open; in quiet mode nothing is asked and the file opens as named, and a tool
// that cannot ask is told which copy is there and what to do, and opens the file.
TEST_F(BinaryModel, SideCopyBesideTheFileOpensUnderTheNameGiven)
{
    const struct {
        int row;
        bool quiet;
        const char *answer;  // in the folder; "" cancels
        const char *opened;  // the file the model comes from; null: no model
        bool side_copy_stays;
        bool tool = false;   // a caller that cannot ask
    } rows[] = {
        {1, false, "", nullptr, true},
        {2, false, "kept.mdl", "kept.mdl", true},
        {3, false, "kept.ymfx", "kept.ymfx", false},
        {4, true, "kept.mdl", "plant.mdl", true},
        {5, false, "kept.mdl", "plant.mdl", true, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        std::string side = binary_copy("plant.3ymfx");
        ASSERT_FALSE(side.empty());
        std::string plant = folder.file("plant.mdl");
        write_file(plant, read_file(files_test::fixture("run_growth.mdl")));
        std::remove(folder.file("kept.mdl").c_str());
        std::remove(folder.file("kept.ymfx").c_str());
        files_test::prompt_answer = *r.answer ? folder.file(r.answer) : "";

        model_hnd model;
        take_delivered_messages();
        {
            std::optional<files_test::loud> shown;
            if (!r.quiet) shown.emplace();
            set_open_answers(r.tool ? open_keeps_syntax_errors : open_asks);
            model = open_model_file(1, -1, plant.data(), session_preferences());
            set_open_answers(open_asks);
        }
        std::string said;
        for (const auto &m : take_delivered_messages()) said += m.text + "\n";
        if (r.tool) {
            EXPECT_NE(said.find("The recovery copy " + side + " beside " + plant), std::string::npos) << said;
        }
        if (r.tool) {
            EXPECT_NE(said.find("save the model in that window"), std::string::npos) << said;
        }
        EXPECT_EQ(model != nullptr, r.opened != nullptr);
        EXPECT_EQ(std::filesystem::exists(side), r.side_copy_stays);
        if (r.opened) {
            EXPECT_TRUE(std::filesystem::exists(folder.file(r.opened)));
            if (model) {
                EXPECT_EQ(model_head(model)->opened, 1);
            }
        }
        if (r.row == 2) {
            EXPECT_EQ(read_file(folder.file("kept.mdl")).rfind("{UTF-8}", 0), 0u) << "converted to text";
        }
        session_use_model(nullptr);
        if (model) free_model(model, 0);
    }
}

}  // namespace
