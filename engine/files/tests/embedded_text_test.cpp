// A binary model read again from the text it carries: the text wins, the scratch file goes
// and the model keeps the name it was opened under; the refusals when the text cannot be
// written or read, or the keyword-attribute store is in use; and new models made current.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/runtime/temp_file.h"
#include "engine/runtime/session_record.h"
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/embedded_text_file.h"
#include "engine/files/model_file_open.h"
#include "engine/files/new_model.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
namespace fs = std::filesystem;

const char *control_equations =
    "INITIAL TIME = 0\n\t~\tMonth\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\tMonth\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\tMonth\n\t~\t\t|\n\nTIME STEP = 1\n\t~\tMonth\n\t~\t\t|\n\n";

// The lines of a model text whose x is the given equation.
std::vector<std::string> model_lines(const std::string &x_equation)
{
    std::vector<std::string> lines{"{UTF-8}", x_equation, "\t~\twidgets", "\t~\t\t|", ""};
    std::string rest = control_equations;
    for (size_t start = 0, end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(rest.substr(start, end - start));
    return lines;
}

float value_of(model_hnd model, const char *name)
{
    float value = -1;
    return control_equation_value(model, name, nullptr, &value, 1, 0) ? value : -1;
}

class EmbeddedText : public ::testing::Test {
protected:
    temp_folder folder{"embedded"};
    files_test::keep_directory directory;
    std::vector<model_hnd> models;
    const int kind_ymfx = extension_kind("ymfx", -1);

    void SetUp() override
    {
        // the scratch file is made in the model directory: this test's folder
        ASSERT_EQ(set_model_directory(folder.path().c_str(), 0, session_preferences()), 1);
        take_delivered_messages();
    }
    void TearDown() override
    {
        session_use_model(nullptr);
        for (model_hnd m : models) free_model(m, 0);
    }
    model_hnd keep(model_hnd model)
    {
        if (model) models.push_back(model);
        return model;
    }

    // plant.ymfx written from a model text (default: x = 5, no views); keyword_word and
    // text_read go into the model block, which the file keeps word for word.
    std::string binary_model(uint32_t keyword_word = 0, std::string text = "", uint8_t text_read = 2)
    {
        if (text.empty())
            for (const std::string &line : model_lines("x = 5")) text += line + "\n";
        write_file(folder.file("plant.mdl"), text);
        model_hnd model = load_model_text(folder.file("plant.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences());
        EXPECT_NE(model, nullptr);
        if (!model) return "";
        read_model_settings(model, folder.file("").c_str(), "plant.mdl", 1, 0);
        model_head(model)->keyword_attr_word = keyword_word;
        model_head(model)->text_read = text_read;
        std::string path = folder.file("plant.ymfx");
        EXPECT_EQ(export_run_file(model, -1, path.c_str(), 4), 0);
        session_forget_model(model);
        free_model(model, 0);
        take_delivered_messages();
        return path;
    }
    // The binary model of path carrying the given text.
    model_hnd binary_with_text(const std::string &path, const std::vector<std::string> &lines)
    {
        model_hnd model = load_run_file(path.c_str(), 2, kind_ymfx, 0, kind_ymfx);
        EXPECT_NE(model, nullptr);
        std::vector<const char *> pointers;
        for (const std::string &line : lines) pointers.push_back(line.c_str());
        EXPECT_EQ(set_embedded_model_text(model, pointers.data(), static_cast<int>(pointers.size())), 1);
        return model;
    }
    // The scratch model files in the test's folder.
    std::vector<std::string> scratch_names()
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("mdl-", 0) == 0 && entry.path().extension() == ".tmp") names.push_back(entry.path().string());
        }
        return names;
    }
    size_t scratch_files() { return scratch_names().size(); }
    std::string stamped_name(model_hnd model) { return model_info_file_name(model_head(model)->settings->model_info); }
};

TEST_F(EmbeddedText, BinaryModelIsReadAgainFromItsText)
{
    std::string path = binary_model();
    ASSERT_FALSE(path.empty());
    model_hnd binary = binary_with_text(path, model_lines("x = 7"));
    ASSERT_EQ(value_of(binary, "x"), 5);

    model_hnd model = keep(reread_embedded_model_text(binary, path.c_str(), session_preferences()));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(value_of(model, "x"), 7) << "the equations of the text win";
    EXPECT_EQ(model_head(model)->text_read, 2);
    EXPECT_EQ(model_head(model)->stamp_mark, 13);
    EXPECT_EQ(stamped_name(model), "plant.ymfx") << "stamped with the file opened, not the scratch file";
    EXPECT_EQ(scratch_files(), 0u);
    EXPECT_EQ(embedded_model_text(model), nullptr);
}

TEST_F(EmbeddedText, TextIsUsedOnlyWithoutViewsOrWhenNeverReadAsText)
{
    std::string with_views = read_file(files_test::fixture("files_settings.mdl"));
    struct {
        const char *name;
        std::string text;
        uint8_t text_read;
        bool reread;
    } rows[] = {
        {"1 no views", "", 2, true},
        {"2 views, read as text", with_views, 2, false},
        {"3 views, never read as text", with_views, 0, true},
    };
    for (auto &r : rows) {
        std::string path = binary_model(0, r.text, r.text_read);
        ASSERT_FALSE(path.empty()) << r.name;
        model_hnd binary = binary_with_text(path, model_lines("x = 7"));
        EXPECT_EQ(model_head(binary)->sketch_view_count > 0, !r.text.empty()) << r.name;
        model_hnd model = keep(reread_embedded_model_text(binary, path.c_str(), session_preferences()));
        ASSERT_NE(model, nullptr) << r.name;
        EXPECT_EQ(value_of(model, "x") == 7, r.reread) << r.name;
        if (!r.reread) {
            EXPECT_EQ(model, binary) << r.name;
        }
    }
}

TEST_F(EmbeddedText, KeywordAttributesKeepTheBinaryModel)
{
    files_test::loud messages_shown;
    std::string path = binary_model(1);
    ASSERT_FALSE(path.empty());

    // the whole open: reported, and the binary model is the one opened
    std::string text = path;
    model_hnd opened = keep(open_model_file(1, 0, text.data(), session_preferences()));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1936));
    EXPECT_EQ(model_head(opened)->keyword_attr_word, 1u);
    EXPECT_EQ(model_head(opened)->opened, 1);
    EXPECT_EQ(session_model(), opened);

    // and its text, when it carries one, is not read
    model_hnd binary = binary_with_text(path, model_lines("x = 7"));
    EXPECT_EQ(keep(reread_embedded_model_text(binary, path.c_str(), session_preferences())), binary);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1936));
    EXPECT_EQ(value_of(binary, "x"), 5);
    EXPECT_EQ(scratch_files(), 0u);
}

TEST_F(EmbeddedText, TextThatCannotBeWrittenOrReadGivesNone)
{
    files_test::loud messages_shown;
    std::string path = binary_model();
    ASSERT_FALSE(path.empty());
    struct {
        const char *name;
        bool scratch_blocked;
        std::vector<std::string> lines;
        int message;
    } rows[] = {
        // the scratch file cannot be created
        {"1 no scratch file", true, model_lines("x = 7"), 1939},
        {"2 text with a syntax error", false, model_lines("x = (1 +"), 1940},
    };
    for (auto &r : rows) {
        model_hnd binary = binary_with_text(path, r.lines);
        if (r.scratch_blocked) temp_file_fail_call(1, EACCES);
        EXPECT_EQ(reread_embedded_model_text(binary, path.c_str(), session_preferences()), nullptr) << r.name;
        temp_file_fail_call(0, 0);
        auto messages = take_delivered_messages();
        EXPECT_TRUE(files_test::delivered(messages, r.message)) << r.name;
        if (!r.scratch_blocked) {
            // the unreadable text stays for the user to look at, and the message names it
            ASSERT_EQ(scratch_files(), 1u) << r.name;
            std::string kept = scratch_names().front();
            bool named = false;
            for (auto &m : messages) named |= m.text.find(kept) != std::string::npos;
            EXPECT_TRUE(named) << r.name;
        }
    }
}

// Each scratch file is new and of its own: a file or link already there is left alone, and
// two extractions (as by two programs in one folder) never share a file.
TEST_F(EmbeddedText, ScratchFilesAreNewAndNeverShared)
{
    write_file(folder.file("elsewhere.txt"), "keep me");
    fs::create_symlink(folder.file("elsewhere.txt"), folder.file("mdl.tmp"));
    tag_embedded_text text{{"a = 1", "", "~~|"}};
    std::string first = extract_model_text(nullptr, &text);
    std::string second = extract_model_text(nullptr, &text);
    EXPECT_NE(first, second);
    for (const std::string &name : {first, second}) {
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(folder.path())) << name;
        EXPECT_EQ(fs::path(name).extension(), ".tmp") << name;
        EXPECT_EQ(read_file(name), "a = 1\n\n~~|\n");
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(name);
    }
    EXPECT_EQ(read_file(folder.file("elsewhere.txt")), "keep me");
    EXPECT_EQ(extract_model_text(nullptr, nullptr), nullptr) << "no text, no file";
}

TEST_F(EmbeddedText, NewModelsAreCurrentWithTheControlEquations)
{
    // a model the caller holds (current, owned by no window) survives the new model
    std::string held_path = folder.file("held.mdl");
    std::string text;
    for (const std::string &line : model_lines("x = 5")) text += line + "\n";
    write_file(held_path, text);
    model_hnd held = keep(open_model_file(1, 0, held_path.data(), session_preferences()));
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(session_model(), held);

    struct {
        const char *name;
        int from_file;
        std::string path;
    } rows[] = {{"1 from file 0", 0, ""}, {"2 the name ()", 1, folder.file("()")}};
    for (auto &r : rows) {
        model_hnd model = keep(open_model_file(r.from_file, 0, r.path.data(), session_preferences()));
        ASSERT_NE(model, nullptr) << r.name;
        EXPECT_EQ(session_model(), model) << r.name;
        EXPECT_EQ(model_head(model)->opened, 1) << r.name;
        EXPECT_EQ(model_head(model)->text_read, 2) << r.name;
        EXPECT_EQ(value_of(model, "FINAL TIME"), 100) << r.name;
        EXPECT_EQ(value_of(model, "INITIAL TIME"), 0) << r.name;
        EXPECT_EQ(value_of(model, "TIME STEP"), 1) << r.name;
        std::string saveper = "SAVEPER";
        EXPECT_NE(find_symbol(model, saveper.data(), 0), 0u) << r.name;
    }
    bool held_alive = false;
    for (int i = 0; i < registered_model_count(); ++i) held_alive |= registered_model(i) == held;
    EXPECT_TRUE(held_alive);
}

}  // namespace
