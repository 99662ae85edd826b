// Opening model text files with their views, graph definitions and settings, writing them
// back through a temporary file, and the clean refusal of files that cannot be read.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/runtime/file_table.h"
#include "engine/runtime/temp_file.h"

#include <filesystem>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/model_save.h"
#include "engine/files/model_text_file.h"
#include "engine/files/save_model_as.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_section.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/model/writer.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/gui_services.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/model/symbol_table.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "files_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// What the event loop's idle step does while a dialog is up, made visible: scratch memory
// emptied and its old place written over.
void idle_step_empties_scratch()
{
    scratch_free_all();
    memset(scratch_alloc(scratch_chunk_bytes / 2), 'x', scratch_chunk_bytes / 2);
}

class ModelFile : public ::testing::Test {
protected:
    temp_folder folder{"mfile"};
    files_test::keep_directory directory;
    std::vector<model_hnd> models;

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        session_use_model(nullptr);
        for (model_hnd m : models) free_model(m, 0);
    }

    model_hnd open(const std::string &path)
    {
        std::string text = path;
        model_hnd model = open_model_file(1, 0, text.data(), session_preferences());
        if (model) models.push_back(model);
        return model;
    }
    // A copy of the fixture in the test's folder, so that saves and backups stay there.
    std::string fixture_copy(const std::string &name = "growth.mdl")
    {
        std::string path = folder.file(name);
        write_file(path, read_file(files_test::fixture("files_settings.mdl")));
        return path;
    }
};

TEST_F(ModelFile, OpensTextModelWithItsSettings)
{
    model_hnd model = open(fixture_copy());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(session_model(), model);
    EXPECT_EQ(model_head(model)->check_passed, 1);
    EXPECT_EQ(model_head(model)->stamp_mark, 13);
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    EXPECT_STREQ(settings_heap_text(s, request->run_name), "Growth");
    EXPECT_EQ(request->integration, 1);
    EXPECT_EQ(settings_lines(s)->zoom_percent, 150);
    EXPECT_EQ(settings_value<double>(s, settings_current_time_byte), 1);

    std::string bytes = read_file(folder.file("growth.mdl"));
    int64_t section = settings_value<int64_t>(s, settings_section_offset_byte);
    EXPECT_EQ(bytes.compare(static_cast<size_t>(section), 9, ":L\x7f<%^E!@"), 0);
    ASSERT_EQ(model_head(model)->sketch_view_count, 1);
    EXPECT_STREQ(view_record(sketch_view_at(model, 0))->name, "View 1");
    EXPECT_EQ(view_record(sketch_view_at(model, 0))->object_count, 3);
    EXPECT_NE(model_head(model)->tool_entry, 0) << "the graph definitions behind the end marker are read";

    const char *aliases = hblk_text(s->heap, *settings_field<uint32_t>(s, settings_alias_list_byte));
    EXPECT_STREQ(aliases, "prices=prices.xlsx");
    EXPECT_NE(packed_units_equivalences(model), nullptr);
    ASSERT_EQ(refmode_set_count(s), 1);
    EXPECT_EQ(refmode_slot(refmode_set(s, 0), 0)->n_points, 3);
    EXPECT_STREQ(string_list_get(s->spell_words, 0), "Widgets");
}

// Another program may save over a model while it is being read (a run or a save reads it
// whole). Every part of the model, its settings too, comes from the one open its equations
// were read from: here the file goes, or is replaced, while the character-set question is
// up, after the equations' open and before the views and the settings are read.
TEST_F(ModelFile, ModelReplacedWhileReadKeepsItsOwnSettings)
{
    static std::string path, other;
    static int row;
    path = folder.file("growth.mdl");
    other = folder.file("other.mdl");
    // a byte above 127 and no first UTF-8 line: the question is asked
    std::string own = read_file(files_test::fixture("files_settings.mdl")).substr(8) + "74:caf\xe9\n";
    std::string theirs = own;
    theirs.replace(theirs.find("9:Growth\n"), 9, "9:Theirs\n");
    theirs.replace(theirs.find("15:0,0,0,1,"), 11, "15:0,0,0,0,");  // Euler
    theirs.replace(theirs.find("19:150,"), 7, "19:90,");
    tag_gui_services gui{};
    gui.message_box = [](const char *, const char *, int) {
        if (row == 1) unlink(path.c_str());
        else rename(other.c_str(), path.c_str());
        return answer_no;  // read as it is
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    for (row = 1; row <= 2; row++) {
        write_file(path, own);
        write_file(other, theirs);
        model_hnd model = load_model_text(path.c_str(), 1, nullptr, 0, nullptr, session_preferences());
        ASSERT_NE(model, nullptr) << "row " << row;
        models.push_back(model);
        read_model_settings(model, folder.path().c_str(), "growth.mdl", 1, 0);
        tag_model_settings *s = settings_of(model);
        EXPECT_STREQ(settings_heap_text(s, model_run_request(model)->run_name), "Growth") << "row " << row;
        EXPECT_EQ(model_run_request(model)->integration, 1) << "row " << row;
        EXPECT_EQ(settings_lines(s)->zoom_percent, 150) << "row " << row;
        EXPECT_EQ(model_head(model)->sketch_view_count, 1) << "row " << row;
        EXPECT_STREQ(hblk_text(s->heap, *settings_field<uint32_t>(s, settings_alias_list_byte)), "prices=prices.xlsx")
            << "row " << row;
        EXPECT_EQ(settings_section_kept(s), "") << "the kept lines go once read";
        take_delivered_messages();
    }
}

// A model with syntax errors whose keeping the user declines in the toolkit's window is not
// opened at all: nothing takes the file's name, and no settings are read for it.
TEST_F(ModelFile, ADeclinedModelIsNotOpenedAndItsSettingsAreNotRead)
{
    std::string text = read_file(files_test::fixture("files_settings.mdl"));
    text.insert(8, "bad = (1 +\n\t~\t\n\t~\t\t|\n\n");
    write_file(folder.file("bad.mdl"), text);
    static std::string said;
    said.clear();
    tag_gui_services gui{};
    gui.message_box = [](const char *text, const char *, int) {
        said += std::string(text) + "\n";
        return answer_no;
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    struct toolkit_scope {
        uint8_t saved = session_preferences().toolkit_gui;
        toolkit_scope() { set_preference(&tag_engine_preferences::toolkit_gui, 1); }
        ~toolkit_scope() { set_preference(&tag_engine_preferences::toolkit_gui, saved); }
    } toolkit;
    model_hnd before = session_model();
    std::string path = folder.file("bad.mdl");
    EXPECT_EQ(open_model_file(1, 0, path.data(), session_preferences()), nullptr);
    for (const auto &m : take_delivered_messages()) said += m.text + "\n";
    EXPECT_NE(said.find("Keep it anyway"), std::string::npos) << said;
    EXPECT_EQ(said.find("RMS3321"), std::string::npos) << said;
    EXPECT_EQ(session_model(), before) << "the model shown before stays current";
}

TEST_F(ModelFile, SavedModelReadsBackAndSavesTheSame)
{
    model_hnd model = open(fixture_copy());
    ASSERT_NE(model, nullptr);
    std::string out = folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    std::string first = read_file(out);
    EXPECT_EQ(first.compare(0, 8, "{UTF-8}\n"), 0);
    size_t views = first.find("\\\\\\---///");
    ASSERT_NE(views, std::string::npos);
    EXPECT_LT(first.find("SAVEPER"), views) << "the views follow the equations";
    EXPECT_EQ(first.find("*View 1\n", views), first.find('\n', first.find("V300", views)) + 1);
    EXPECT_NE(first.find("\n10,1,Stock,420,220,", views), std::string::npos);
    EXPECT_LT(first.find("10,2,growth rate", views), first.find("///---\\\\\\\n"));
    EXPECT_NE(first.find(":GRAPH Stock_graph\n:TITLE Stock over time\n"), std::string::npos)
        << "the graph definitions are written back";

    model_hnd again = open(out);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(settings_heap_text(settings_of(again), model_run_request(again)->run_name), "Growth");
    ASSERT_EQ(write_model_text(again, out.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(read_file(out), first);
    EXPECT_EQ(read_file(folder.file("saved.2mdl")), first) << "the replaced file is kept as the backup";
}

// Every named symbol but the groups with its kind, and every equation of it in the form the writer gives
// in the current equation text mode, with its units and comment: two models that read
// back equal give the same lines.
std::vector<std::string> model_contents(model_hnd model)
{
    std::vector<std::string> lines;
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        // the root group is named after the file
        if (!e || !e->name || e->type == sym_type_emptied || e->type == GROUP) continue;
        std::string line = std::string(symbol_name_text(model, sym)) + " " + std::to_string(e->type);
        // a macro header names the entries of its own record, which only the writer sets
        for (uint32_t eq = e->first_equation; eq && e->type != MACRO; eq = equation_record(model, eq)->next)
            line += " | " + equation_record_text(model, eq);
        if (e->comment) line += " ~ " + std::string(pool_text(model_head(model)->comment_pool, e->comment));
        if (e->units_text) line += " ~ units " + std::to_string(e->units != 0);
        // the range fields to the bit (for a time base the check's offset and step)
        if (e->type != GROUP && e->type < NAME_EXP) {
            char range[64];
            uint32_t bits[3];
            memcpy(&bits[0], &e->range_min, 4);
            memcpy(&bits[1], &e->range_max, 4);
            memcpy(&bits[2], &e->range_step, 4);
            snprintf(range, sizeof range, " [%08x,%08x,%08x]", bits[0], bits[1], bits[2]);
            line += range;
        }
        if (e->flags & sym_flag_supplementary) line += " supplementary";
        lines.push_back(line);
    }
    return lines;
}

uint32_t symbol_named(model_hnd model, const char *name)
{
    std::string writable = name;
    return find_symbol(model, writable.data(), 0);
}

std::string equations_section(const std::string &text) { return text.substr(0, text.find("\\\\\\---///")); }

// A model with subscript ranges (named and numbered elements, sub-ranges, an equivalence,
// mappings) and subscripted equations (several for one variable, :EXCEPT:, a lookup, a
// level, a table of constants) is saved whole although its check refuses it, in the stored
// text and in the tree form: it reads back equal and saves again to the same bytes.
TEST_F(ModelFile, SubscriptedModelIsSavedWhole)
{
    std::string original = read_file(files_test::fixture("subscripts_whole.mdl"));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        std::string path = folder.file("subscripts" + std::to_string(mode) + ".mdl");
        write_file(path, original);
        model_hnd model = open(path);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model_head(model)->check_passed, 0) << "ranges have no elements here";
        for (const char *element : {"north", "south", "east", "west", "d1", "d2", "d4"})
            EXPECT_NE(symbol_named(model, element), 0u) << element << " is kept for the range that lists it";
        settings_lines(settings_of(model))->equation_text_mode = mode;

        std::string out = folder.file("saved" + std::to_string(mode) + ".mdl");
        ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
        std::string first = read_file(out);
        if (mode == 0) { EXPECT_EQ(equations_section(first), equations_section(original)); }
        EXPECT_NE(first.find(": (d1-d4)\n"), std::string::npos) << "the numbered range keeps its ends";

        model_hnd again = open(out);
        ASSERT_NE(again, nullptr);
        int saved_mode = model_test::set_equation_text_mode(mode);
        EXPECT_EQ(model_contents(again), model_contents(model));
        model_test::set_equation_text_mode(saved_mode);
        ASSERT_EQ(write_model_text(again, out.c_str(), 0, 0, 0), 1);
        EXPECT_EQ(read_file(out), first);
    }
}

// The fixture's sketch section is in the written form, so every save writes it back as it
// stands; its picture's side file must be beside it.
// Every model of the test data, those that do not parse or check too, reads back after a
// save as it was read: the same symbols with the same equations (numbers to the bit),
// units, ranges and comments, the same views; and what a save writes saves again to the
// same bytes.
TEST_F(ModelFile, EveryTestModelReadsBackAsItWasRead)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(PELGOR_TESTDATA_DIR) + "/models")) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::copy_file(entry.path(), folder.file(entry.path().filename().string()));
        if (entry.path().extension() == ".mdl" && entry.path().stem() != "include_part") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    set_open_answers(open_keeps_syntax_errors);
    for (const auto &file : files) {
        std::string name = file.filename().string();
        SCOPED_TRACE(name);
        model_hnd model = open(folder.file(name));
        ASSERT_NE(model, nullptr);
        std::string first_path = folder.file("first_" + name), second_path = folder.file("second_" + name);
        ASSERT_EQ(write_model_text(model, first_path.c_str(), 0, 0, 0), 1);
        model_hnd again = open(first_path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(model_contents(again), model_contents(model));
        EXPECT_EQ(model_head(again)->sketch_view_count, model_head(model)->sketch_view_count);
        ASSERT_EQ(write_model_text(again, second_path.c_str(), 0, 0, 0), 1);
        EXPECT_EQ(read_file(second_path), read_file(first_path));
        take_delivered_messages();
    }
    set_open_answers(open_asks);
}

TEST_F(ModelFile, ViewsSurviveOpenSaveOpenSave)
{
    set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the toolkit GUI writes some object fields differently
    std::string original = read_file(files_test::fixture("sketch_views.mdl"));
    std::string path = folder.file("sketch_views.mdl");
    write_file(path, original);
    std::string bitmap = "BM\x1e";  // the 14-byte file header (size 30), then 16 pixel bytes
    bitmap.append(11, '\0');
    bitmap.append(16, '\x5a');
    write_file(folder.file("sketch_views0000.bmp"), bitmap);
    auto sketch_part = [](const std::string &text) {
        size_t from = text.find("\\\\\\---///");
        return text.substr(from, text.find("///---\\\\\\") - from);
    };
    auto counts = [](model_hnd m) {
        std::vector<int> n;
        for (int i = 0; i < model_head(m)->sketch_view_count; i++)
            n.push_back(view_record(sketch_view_at(m, i))->object_count);
        return n;
    };

    model_hnd model = open(path);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(counts(model), (std::vector<int>{11, 5}));
    // saved under its own name, so that the picture's side file keeps its name too
    std::string out = path;
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    std::string first = read_file(out);
    EXPECT_EQ(sketch_part(first), sketch_part(original));
    EXPECT_EQ(read_file(folder.file("sketch_views0000.bmp")), bitmap);

    model_hnd again = open(out);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(counts(again), counts(model));
    ASSERT_EQ(write_model_text(again, out.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(read_file(out), first);

    // the digest form is read back as such and saved again in it
    ASSERT_EQ(write_model_text(again, out.c_str(), 0, sketch_version_digest, 0), 1);
    std::string digest = read_file(out);
    EXPECT_NE(digest.find("\nV301 "), std::string::npos);
    model_hnd third = open(out);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(model_sketch_version(third), sketch_version_digest);
    EXPECT_EQ(counts(third), counts(model));
    ASSERT_EQ(write_model_text(third, out.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(read_file(out), digest);
}

// The end-marker line ends in a backslash; the line after it is still a graph definition.
TEST_F(ModelFile, GraphsRightAfterTheEquationsAreRead)
{
    std::string whole = read_file(files_test::fixture("files_settings.mdl"));
    size_t views = whole.find("\\\\\\---///");
    write_file(folder.file("no_views.mdl"), whole.substr(0, views) + whole.substr(whole.find("///---\\\\\\")));
    model_hnd model = open(folder.file("no_views.mdl"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model_head(model)->sketch_view_count, 0);
    EXPECT_STREQ(settings_heap_text(settings_of(model), model_run_request(model)->run_name), "Growth");
    std::string out = folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    std::string saved = read_file(out);
    EXPECT_EQ(saved.find("\\\\\\---///"), std::string::npos);
    EXPECT_NE(saved.find("///---\\\\\\\n:GRAPH Stock_graph\n:TITLE Stock over time\n"), std::string::npos);
}

// Files written by other tools put another number of backslashes before the mark that
// opens a view. Each view line is taken whatever the count, and the model is written back
// with three; the views' text otherwise stays as read.
TEST_F(ModelFile, ViewMarkerWithAnyNumberOfBackslashes)
{
    std::string whole = read_file(files_test::fixture("files_settings.mdl"));
    size_t views = whole.find("\\\\\\---///");
    size_t end = whole.find("///---\\\\\\");
    std::string view = whole.substr(views + 3, end - views - 3);  // from the mark on
    std::string second = view;
    second.replace(second.find("*View 1"), 7, "*View 2");
    auto with_marks = [&](int first_count, int second_count) {
        return whole.substr(0, views) + std::string(first_count, '\\') + view + std::string(second_count, '\\') +
               second + whole.substr(end);
    };
    std::string reference_path = folder.file("reference.mdl");
    write_file(reference_path, with_marks(3, 3));
    model_hnd reference = open(reference_path);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(write_model_text(reference, reference_path.c_str(), 0, 0, 0), 1);
    std::string expected = read_file(reference_path);

    const struct {
        int first, second;
    } rows[] = {{2, 2}, {1, 3}, {3, 2}, {4, 1}};
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        std::string path = folder.file("marks" + std::to_string(i) + ".mdl");
        write_file(path, with_marks(rows[i].first, rows[i].second));
        model_hnd model = open(path);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model_head(model)->check_passed, 1);
        ASSERT_EQ(model_head(model)->sketch_view_count, 2);
        EXPECT_STREQ(view_record(sketch_view_at(model, 1))->name, "View 2");
        EXPECT_STREQ(settings_heap_text(settings_of(model), model_run_request(model)->run_name), "Growth");
        ASSERT_EQ(write_model_text(model, path.c_str(), 0, 0, 0), 1);
        EXPECT_EQ(read_file(path), expected);
    }

    // without a backslash it is no marker: the equations end in a syntax error
    write_file(folder.file("no_mark.mdl"), with_marks(0, 3));
    EXPECT_EQ(load_model_text(folder.file("no_mark.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences()), nullptr);
}

TEST_F(ModelFile, UnknownSketchVersionDropsTheViewsOnly)
{
    files_test::loud messages_shown;
    std::string whole = read_file(files_test::fixture("files_settings.mdl"));
    whole.replace(whole.find("V300"), 4, "V999");
    write_file(folder.file("v999.mdl"), whole);
    model_hnd model = open(folder.file("v999.mdl"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1895));
    EXPECT_EQ(model_head(model)->sketch_view_count, 0);
    EXPECT_EQ(model_head(model)->check_passed, 1);
}

TEST_F(ModelFile, FailedWriteLeavesNoFile)
{
    model_hnd model = open(fixture_copy());
    ASSERT_NE(model, nullptr);
    take_delivered_messages();
    std::string out = folder.file("missing_folder/saved.mdl");
    files_test::loud messages_shown;
    EXPECT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 0);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, 9871));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const auto &m) {
        return m.text.find(strerror(ENOENT)) != std::string::npos;
    })) << "the system's reason is given";
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A failure at each step of a save (the temporary, its sync, its mode, the rename): the
// model file keeps its old text, no temporary is left, and the reason is given.
TEST_F(ModelFile, FailedStepOfASaveKeepsTheOldModel)
{
    model_hnd model = open(fixture_copy());
    ASSERT_NE(model, nullptr);
    std::string out = folder.file("saved.mdl");
    const std::string old_text = "old model text\n";
    files_test::loud messages_shown;
    for (int call = 1;; call++) {
        write_file(out, old_text);
        take_delivered_messages();
        temp_file_fail_call(call, EIO);
        int result = write_model_text(model, out.c_str(), 0, 0, 0);
        if (temp_file_fail_call(0, 0) > 0) {
            EXPECT_EQ(result, 1);
            EXPECT_GT(call, 3) << "the steps were reached";
            EXPECT_NE(read_file(out), old_text);
            EXPECT_EQ(read_file(folder.file("saved.2mdl")), old_text) << "the old model is the backup";
            break;
        }
        if (result == 1) continue;  // an unnamed temporary fell back to a named one
        EXPECT_EQ(read_file(out), old_text) << call;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << call << ": " << entry.path();
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 9871)) << call;
    }
}

// With the working settings in a file of their own, a save changes that file only after
// the model file: a save that fails at any step leaves both as they were. Reading the
// model writes neither.
TEST_F(ModelFile, WorkingSettingsFileIsReplacedOnlyWithTheModel)
{
    std::string text = read_file(files_test::fixture("files_settings.mdl"));
    text.replace(text.find("\n95:0\n"), 6, "\n95:1\n");
    write_file(folder.file("growth.mdl"), text);
    files_test::loud messages_shown;
    model_hnd model = open(folder.file("growth.mdl"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 2682));
    EXPECT_FALSE(std::filesystem::exists(folder.file("growth.mdls"))) << "reading makes no file";

    std::string out = folder.file("saved.mdl"), working = folder.file("saved.mdls");
    const std::string old_model = "old model text\n", old_working = "9:Old run\n";
    for (int call = 1;; call++) {
        write_file(out, old_model);
        write_file(working, old_working);
        take_delivered_messages();
        temp_file_fail_call(call, EIO);
        int result = write_model_text(model, out.c_str(), 0, 0, 0);
        bool all_steps = temp_file_fail_call(0, 0) > 0;
        if (result == 0) {
            EXPECT_EQ(read_file(out), old_model) << call;
            EXPECT_EQ(read_file(working), old_working) << call;
            for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << call << ": " << entry.path();
            continue;
        }
        if (!all_steps) continue;  // a fallback, or the working file's own last step
        EXPECT_EQ(read_file(out).find("\n9:"), std::string::npos) << "the working lines are not in the model";
        EXPECT_NE(read_file(working).find("9:Growth\n"), std::string::npos);
        break;
    }
}

// A working-settings file that is there but fails to read gave the model default working
// settings, which a save then wrote in its place: the save now fails and the file stays.
TEST_F(ModelFile, UnreadWorkingSettingsAreNotSavedOver)
{
    std::string text = read_file(files_test::fixture("files_settings.mdl"));
    text.replace(text.find("\n95:0\n"), 6, "\n95:1\n");
    const std::string path = folder.file("growth.mdl"), working = folder.file("growth.mdls");
    write_file(path, text);
    const std::string old_working = "9:Old run\n";
    write_file(working, old_working);
    files_test::loud messages_shown;
    int unread = 0;
    for (int call = 1; call < 100; call++) {
        file_table_fail_call(call, EIO);
        model_hnd model = open(path);
        if (file_table_fail_call(0, 0) > 0) {
            ASSERT_NE(model, nullptr);
            EXPECT_FALSE(settings_lines(settings_of(model))->working_unread);
            break;
        }
        // a failed read of the model text itself opens nothing
        if (!model || !settings_lines(settings_of(model))->working_unread) continue;
        unread++;
        take_delivered_messages();
        EXPECT_EQ(write_model_text(model, path.c_str(), 0, 0, 0), 0) << call;
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_working_file_unread)) << call;
        EXPECT_EQ(read_file(working), old_working) << call;
        EXPECT_EQ(read_file(path), text) << call;
    }
    EXPECT_GT(unread, 0) << "no trial failed a read of the working settings";
}

TEST_F(ModelFile, EncodingQuestionOnlyForHighBytesWithoutMarker)
{
    // quiet mode answers the question and reports it as information
    std::string question = GetResourceString(msg_encoding_question);
    question = question.substr(0, question.find('%'));
    auto asked = [&]() {
        bool found = false;
        for (auto &m : take_delivered_messages()) {
            if (m.text.find(question) == std::string::npos) continue;
            found = true;
            // the question is shown with Yes, No and Cancel: it asks something they
            // answer and says what each does
            EXPECT_NE(m.text.find('?'), std::string::npos) << m.text;
            for (const char *button : {"Yes", "No", "Cancel"}) EXPECT_NE(m.text.find(button), std::string::npos) << m.text;
        }
        return found;
    };
    std::string plain = read_file(files_test::fixture("files_settings.mdl")).substr(8);
    write_file(folder.file("ascii.mdl"), plain);
    model_hnd model = load_model_text(folder.file("ascii.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    models.push_back(model);
    EXPECT_FALSE(asked());
    EXPECT_EQ(model_head(model)->check_passed, 1) << "read from its first line";

    // the only byte above 127 stands on the last line
    write_file(folder.file("accent.mdl"), plain + "74:caf\xc3\xa9\n");
    int converted = 0;
    model = load_model_text(folder.file("accent.mdl").c_str(), 0, &converted, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr) << "valid UTF-8 is read unchanged";
    models.push_back(model);
    EXPECT_TRUE(asked());
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(model_head(model)->check_passed, 1);
}

// The character-set question and the code-page list run the event loop, whose idle step
// empties scratch memory (here: empties it and writes over what it held). Answered Yes and
// OK, the file is converted from the offered code page and read; the converted copy goes.
TEST_F(ModelFile, TextInALatinCodePageIsConvertedAfterTheDialogs)
{
    static int asked, listed;
    asked = listed = 0;
    tag_gui_services gui{};
    gui.message_box = [](const char *, const char *, int) {
        asked++;
        idle_step_empties_scratch();
        return 6;
    };
    gui.list_dialog = [](const char *, const char *const *, int, int selected) {
        listed++;
        idle_step_empties_scratch();
        return selected;
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the classic list dialog, which the stand-in answers

    std::string text = read_file(files_test::fixture("files_settings.mdl")).substr(8);  // no {UTF-8} line
    for (std::string from = "growth rate"; text.find(from) != std::string::npos;)
        text.replace(text.find(from), from.size(), "caf\xe9 rate");
    write_file(folder.file("latin.mdl"), text);
    int converted = 0;
    model_hnd model = load_model_text(folder.file("latin.mdl").c_str(), 0, &converted, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    models.push_back(model);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(converted, 1);
    char name[] = "caf\xc3\xa9 rate";
    EXPECT_NE(find_symbol(model, name, 0), 0u) << "read in UTF-8";
    EXPECT_EQ(model_head(model)->check_passed, 1);
    // the settings too come from the converted text, whose offsets are not the file's
    read_model_settings(model, folder.path().c_str(), "latin.mdl", 1, 0);
    EXPECT_STREQ(settings_heap_text(settings_of(model), model_run_request(model)->run_name), "Growth");
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"latin.mdl"});
}

// The check keeps a time base's offset and step in its range fields; the file keeps the
// equation only, however often it is checked and saved.
// The window that takes a model is made while the open still counts, so that the program
// switches no current model meanwhile: a new empty model's open as much as a file's.
TEST_F(ModelFile, AnOpenCountsUntilItsWindowHasTheModel)
{
    static int counted_in_window;
    tag_gui_services gui{};
    gui.has_model_windows = [] { return 1; };
    gui.create_sketch_window = [](model_hnd, const char *, const char *, int, int, int, int, int, int) {
        counted_in_window = model_open_in_progress();
    };
    services_scope<tag_gui_services> scope(gui);
    counted_in_window = -1;
    char empty[] = "";
    model_hnd model = open_model_file(0, 0, empty, session_preferences());
    ASSERT_NE(model, nullptr);
    models.push_back(model);
    EXPECT_EQ(counted_in_window, 1) << "a new empty model";
    EXPECT_EQ(model_open_in_progress(), 0);
    counted_in_window = -1;
    EXPECT_NE(open(fixture_copy()), nullptr);
    EXPECT_EQ(counted_in_window, 1) << "a file";
    EXPECT_EQ(model_open_in_progress(), 0);
}

TEST_F(ModelFile, TimeBaseIsWrittenWithoutItsOffsetAndStep)
{
    write_file(folder.file("base.mdl"), "{UTF-8}\nt = TIME BASE(1990, 0.25)\n\t~\tYear\n\t~\t\t|\n\n"
                                          "INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    model_hnd model = open(folder.file("base.mdl"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model_head(model)->check_passed, 1);
    std::string out = folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    std::string written = read_file(out);
    EXPECT_NE(written.find("t = TIME BASE(1990, 0.25)\n\t~\tYear\n\t~\t\t|\n"), std::string::npos) << written;
}

// Equations that do not parse: with the answer "keep" the model is opened unasked, its
// check refuses it naming each such variable and line (not as a data variable), and a save
// writes each as it was read, with a warning naming it; the saved file reads back and saves
// to the same bytes. With "refuse" the model is not opened; text that could not be kept
// refuses the save, which leaves the output as it was.
TEST_F(ModelFile, EquationsThatDoNotParseAreKeptAsWritten)
{
    const std::string bad_items = "y = x + FOO(1, 2)\n\t~\tDmnl [0,10]\n\t~\tno such function\n\t|\n\n"
                                  "z = SUM(w[d!])\n\t~\tDmnl\n\t~\t\t|\n\n";
    write_file(folder.file("bad.mdl"), "{UTF-8}\ng = 1\n\t~\tDmnl\n\t~\t\t|\n\n" + bad_items +
                                         "INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    struct answer_scope {
        explicit answer_scope(int answer) { set_open_answers(answer); }
        ~answer_scope() { set_open_answers(open_asks); }
    };
    files_test::loud messages_shown;
    // every message of the read shown, as a batch caller sees them
    every_message_scope shown(1);
    auto said = [] {
        std::string text;
        for (const auto &m : take_delivered_messages()) text += m.text + "\n";
        return text;
    };
    {
        answer_scope keep(open_keeps_syntax_errors);
        model_hnd model = open(folder.file("bad.mdl"));
        ASSERT_NE(model, nullptr);
        std::string messages = said();
        EXPECT_EQ(messages.find("Keep it anyway"), std::string::npos) << "nothing is asked";
        EXPECT_EQ(messages.find("values must come from data"), std::string::npos) << messages;
        EXPECT_EQ(model_head(model)->check_passed, 0);
        for (const char *text : {"The equation of y in line 6 did not parse", "The equation of z in line 11 did not parse"})
            EXPECT_NE(messages.find(text), std::string::npos) << messages;
        EXPECT_TRUE(model_text_read_whole(model));

        std::string out = folder.file("saved.mdl");
        ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
        EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), msg_unparsed_written), 2);
        std::string first = read_file(out);
        EXPECT_NE(first.find(bad_items), std::string::npos) << first;
        model_hnd again = open(out);
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(write_model_text(again, out.c_str(), 0, 0, 0), 1);
        EXPECT_EQ(read_file(out), first);
    }
    {
        answer_scope refuse(open_refuses_syntax_errors);
        // the parse made the refused model current for a while: the one before comes back
        model_hnd current = session_model();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(open(folder.file("bad.mdl")), nullptr);
        EXPECT_EQ(session_model(), current);
        std::string messages = said();
        EXPECT_NE(messages.find(GetResourceString(msg_syntax_errors)), std::string::npos) << messages;
        EXPECT_EQ(messages.find("Keep it anyway"), std::string::npos) << messages;
    }
    answer_scope keep(open_keeps_syntax_errors);
    write_file(folder.file("lost.mdl"), "{UTF-8}\ng = 1 ~~|\n123 = 4 ~~|\n");
    write_file(folder.file("out.mdl"), "before");
    EXPECT_EQ(save_model_file(folder.file("lost.mdl").c_str(), folder.file("out.mdl").c_str(), session_preferences()), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_text_left_out));
    EXPECT_EQ(read_file(folder.file("out.mdl")), "before");
}

// The questions an open asks while one is held, each answered Yes: keep the model.
class questions_answered_yes {
public:
    questions_answered_yes() : scope_(answering_yes()) { text().clear(); }
    static std::string &text()
    {
        static std::string asked;
        return asked;
    }

private:
    static tag_gui_services answering_yes()
    {
        tag_gui_services gui = gui_services;
        gui.message_box = [](const char *question, const char *, int) {
            text() += std::string(question) + "\n";
            return 6;
        };
        return gui;
    }
    services_scope<tag_gui_services> scope_;
};

// A file of a model's name that holds no model text (a NUL byte among others), kept at
// the question: the question says why its text cannot be read, the model knows it lacks
// that text (a save over the file would lose it), and a file written from it lacks none.
TEST_F(ModelFile, AModelKeptWithoutTextItCouldNotReadSaysWhyAndKnowsIt)
{
    questions_answered_yes asked;
    const std::string &questions = questions_answered_yes::text();
    files_test::loud messages_shown;
    const std::string junk = folder.file("junk.mdl");
    write_file(junk, std::string("abc\0def\x01\x02 garbage\n", 19));
    const std::string why = "Line 1 of " + junk + " holds a NUL byte";
    model_hnd model = nullptr;
    {
        // the scans for the text's encoding, and the item taken as written, read the line
        // again: its damage is said once
        every_message_scope shown(1);
        take_delivered_messages();
        model = open(junk);
        int said = 0;
        for (const tag_delivered_message &m : take_delivered_messages()) said += m.text.rfind(why, 0) == 0;
        EXPECT_EQ(said, 1);
    }
    for (const std::string &said : {std::string("junk.mdl cannot be read whole: "), why})
        EXPECT_NE(questions.find(said), std::string::npos) << questions;
    EXPECT_FALSE(model_text_read_whole(model));

    char copy[1024];
    snprintf(copy, sizeof copy, "%s", folder.file("copy.ymfx").c_str());
    ASSERT_EQ(save_model_to_file(model, copy, sizeof copy, nullptr), 1);
    model_hnd again = open(copy);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(model_text_read_whole(again)) << "the binary copy lacks nothing of its own";
    EXPECT_FALSE(model_text_read_whole(model));
    forget_text_left_out(model);
    EXPECT_TRUE(model_text_read_whole(model));

    // a model whose equation did not parse is kept as written: whole, and asked about by name
    questions_answered_yes::text().clear();
    write_file(folder.file("typo.mdl"), "{UTF-8}\ng = (1 +\n\t~\tDmnl\n\t~\t\t|\n\n");
    model_hnd typo = open(folder.file("typo.mdl"));
    ASSERT_NE(typo, nullptr);
    EXPECT_NE(questions.find("the first is in g"), std::string::npos) << questions;
    EXPECT_TRUE(model_text_read_whole(typo));
}

// A NUL byte in the line of an equation is left out and said as the file's damage: the
// equation itself parses, so nothing is kept as written for it, and the question names
// the damage, at no variable (not one an earlier check left as its position).
TEST_F(ModelFile, ANulByteIsTheFilesErrorNotTheEquationsOfItsLine)
{
    questions_answered_yes asked;
    const std::string &questions = questions_answered_yes::text();
    write_file(folder.file("nul.mdl"), "{UTF-8}\ng = 1 ~~|\nh = g + 1 ~~|" + std::string(1, '\0') + "\nk = h ~~|\n" +
                                           "INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    files_test::loud messages_shown;
    every_message_scope shown(1);
    take_delivered_messages();
    text_path.err_symbol = 3;  // as the check of another model leaves it
    model_hnd model = open(folder.file("nul.mdl"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(kept_syntax_errors(model).empty());
    std::string said;
    for (const tag_delivered_message &m : take_delivered_messages()) said += m.text + "\n";
    EXPECT_NE(said.find("Line 3 of "), std::string::npos) << said;
    EXPECT_EQ(said.find("Syntax error"), std::string::npos) << said;
    EXPECT_NE(questions.find("cannot be read whole: Line 3 of "), std::string::npos) << questions;
    EXPECT_FALSE(model_text_read_whole(model)) << "the NUL is no part of what a save writes";
}

// A binary file read as model text: the equations that did not parse are kept as
// written, but without the NUL bytes of their lines, so a save over the file would put a
// fraction of it in its place. The model knows it lacks them, and pelgor-cli save
// refuses it.
TEST_F(ModelFile, AnEquationKeptAsWrittenWithoutItsNulBytesIsNotReadWhole)
{
    questions_answered_yes asked;
    const std::string &questions = questions_answered_yes::text();
    const std::string path = folder.file("binary.mdl");
    write_file(path, "{UTF-8}\ng = (1 +" + std::string("\0\0\x01", 3) + "\n\t~\tDmnl\n\t~\t\t|\n");
    files_test::loud messages_shown;
    model_hnd model = open(path);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(questions.find("the first is in g"), std::string::npos) << questions;
    EXPECT_FALSE(model_text_read_whole(model));

    write_file(folder.file("out.mdl"), "before");
    EXPECT_EQ(save_model_file(path.c_str(), folder.file("out.mdl").c_str(), session_preferences()), 0);
    EXPECT_EQ(read_file(folder.file("out.mdl")), "before");
}

// An error of the text itself, not of a variable's equation: the end of the file cuts its
// last item short, or an #INCLUDE line fails. The open says where, and its question names
// that error at no variable (not the one whose equation was stored before it). Neither
// text is kept whole: the model has no place for the line it could not read.
TEST_F(ModelFile, AnErrorOfTheTextIsSaidAndAskedAboutAtNoVariable)
{
    const std::string bounds = "{UTF-8}\nINITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n";
    const struct {
        const char *name;
        std::string text;
        int line;
        const char *asked;
        bool read_whole;
    } rows[] = {{"cut.mdl", bounds + "z = 1 +\n", 6, "cut.mdl cannot be read whole: Expecting an operand", false},
                {"include.mdl", bounds + "#INCLUDE no such file.txt\nz = 1 ~~|\n", 6,
                 "include.mdl cannot be read whole: Cannot open the included file no such file.txt", false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        questions_answered_yes asked;
        const std::string &questions = questions_answered_yes::text();
        const std::string path = folder.file(r.name);
        write_file(path, r.text);
        files_test::loud messages_shown;
        every_message_scope shown(1);
        take_delivered_messages();
        model_hnd model = open(path);
        ASSERT_NE(model, nullptr);
        std::string said;
        for (const tag_delivered_message &m : take_delivered_messages()) said += m.text + "\n";
        EXPECT_NE(said.find("Found in line " + std::to_string(r.line) + " of " + path), std::string::npos) << said;
        EXPECT_NE(questions.find(r.asked), std::string::npos) << questions;
        EXPECT_EQ(questions.find("SAVEPER"), std::string::npos) << questions;
        EXPECT_EQ(model_text_read_whole(model), r.read_whole);
    }
}

TEST_F(ModelFile, SyntaxErrorsWithoutAskDropTheModel)
{
    write_file(folder.file("bad.mdl"), "{UTF-8}\nx = (1 +\n\t~\t\n\t~\t\t|\n");
    EXPECT_EQ(load_model_text(folder.file("bad.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences()), nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1893));
}

TEST_F(ModelFile, BrokenFilesAreRefusedOrReadWithoutCrash)
{
    std::string whole = read_file(files_test::fixture("files_settings.mdl"));
    struct row {
        std::string name, bytes;
        bool model, error_shown;
    } rows[] = {
        // quiet mode keeps a model with syntax errors (the question is answered yes), but
        // says that it has errors
        {"cut_equation.mdl", whole.substr(0, whole.find("inflow, 100") + 7), true, true},
        {"cut_sketch.mdl", whole.substr(0, whole.find("10,2,growth")), true, false},
        {"cut_marker.mdl", whole.substr(0, whole.find(":L\x7f") + 4), true, false},
        {"cut_settings.mdl", whole.substr(0, whole.find("31:1,Obs") + 4), true, true},
        {"cut_view.mdl", whole.substr(0, whole.find("*View 1") + 4), true, false},
        {"empty.mdl", "", true, false},
        {"binary.mdl", std::string("\x7f\xf7\x17R\0\0garbage", 13), false, true},
    };
    for (auto &r : rows) {
        write_file(folder.file(r.name), r.bytes);
        model_hnd model = open(folder.file(r.name));
        bool error_shown = false;
        for (auto &m : take_delivered_messages()) error_shown |= m.kind == msg_error || m.kind == msg_box_error;
        EXPECT_EQ(model != nullptr, r.model) << r.name;
        EXPECT_EQ(error_shown, r.error_shown) << r.name;
        session_use_model(nullptr);
    }
}

// A binary model whose model part is damaged is refused with that reason alone, not also
// as a run data file that holds no model.
TEST_F(ModelFile, ADamagedBinaryModelIsNamedDamagedAtOpen)
{
    std::string bytes = read_file(files_test::fixture("growth.ymfx"));
    ASSERT_GT(bytes.size(), 4903u);
    bytes[4903] = 0x21;  // an expression node's sibling link far past its record
    write_file(folder.file("damaged.ymfx"), bytes);
    files_test::loud messages_shown;
    EXPECT_EQ(open(folder.file("damaged.ymfx")), nullptr);
    std::vector<tag_delivered_message> said = take_delivered_messages();
    EXPECT_EQ(files_test::count_delivered(said, msg_binary_model_damaged), 1);
    std::string no_model = GetResourceString(msg_run_without_model);
    no_model = no_model.substr(no_model.find("%s") + 2);  // the text begins with the name
    for (const tag_delivered_message &m : said) EXPECT_EQ(m.text.find(no_model), std::string::npos) << m.text;
}

// A model cut short before (or inside) its control section is told at the open which of
// the variables a run needs have no equation; a whole one is told nothing.
TEST_F(ModelFile, MissingTimeBoundsAreNamedAtOpen)
{
    const std::string front = "{UTF-8}\nstock = INTEG(inflow, 100)\n\t~\tWidget\n\t~\t\t|\n\n"
                              "inflow = 5\n\t~\tWidget/Year\n\t~\t\t|\n\n";
    struct row {
        const char *control;
        const char *lacking;  // null: nothing said
    } rows[] = {
        /* 1 */ {"INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n", nullptr},
        /* 2 */ {"", "INITIAL TIME, FINAL TIME, TIME STEP, SAVEPER"},
        /* 3 */ {"INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\n", "TIME STEP, SAVEPER"},
        /* 4 */ {"INITIAL TIME = 0 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = TIME STEP ~~|\n", "FINAL TIME"},
    };
    files_test::loud messages_shown;
    int number = 0;
    for (const row &r : rows) {
        ++number;
        std::string path = folder.file("cut" + std::to_string(number) + ".mdl");
        write_file(path, front + r.control);
        ASSERT_NE(open(path), nullptr) << "row " << number;
        std::vector<tag_delivered_message> said = take_delivered_messages();
        EXPECT_EQ(files_test::count_delivered(said, msg_no_time_bounds), r.lacking ? 1 : 0) << "row " << number;
        session_use_model(nullptr);
        if (!r.lacking) continue;
        std::string expected = GetResourceString(msg_no_time_bounds);
        expected.replace(expected.find("%s"), 2, r.lacking);
        bool named = false;
        for (const tag_delivered_message &m : said) named |= m.kind == msg_warning && m.text.find(expected) == 0;
        EXPECT_TRUE(named) << "row " << number << ": " << expected;
    }
}

TEST_F(ModelFile, NamesThatAreNoModelFiles)
{
    files_test::loud messages_shown;
    write_file(folder.file("notes.foo"), "text");
    EXPECT_EQ(open(folder.file("notes.foo")), nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1932));

    EXPECT_EQ(open(folder.file("absent.mdl")), nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1941));

    // a folder and a pipe are said to be what they are, and the pipe is never opened
    std::filesystem::create_directory(folder.file("folder.mdl"));
    ASSERT_EQ(mkfifo(folder.file("pipe.mdl").c_str(), 0600), 0);
    for (const char *name : {"folder.mdl", "pipe.mdl"}) {
        EXPECT_EQ(open(folder.file(name)), nullptr) << name;
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_model_not_regular)) << name;
    }

    model_hnd empty = open(folder.file("()"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(session_model(), empty);
    EXPECT_EQ(model_run_request(empty)->run_name, 0u);
}

TEST_F(ModelFile, ModelDirectoryMustExist)
{
    files_test::loud messages_shown;
    EXPECT_EQ(set_model_directory(folder.file("nowhere").c_str(), 0, session_preferences()), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1928));
    EXPECT_EQ(set_model_directory(folder.path().c_str(), 0, session_preferences()), 1);
    EXPECT_STREQ(model_directory(), (folder.path().string() + "/").c_str());
}

}  // namespace
