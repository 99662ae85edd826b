// The settings section: its lines read into the settings record and written back, the
// reference-mode sets, the working-settings file, and the guards of the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/ptr_list.h"
#include "engine/sim/run_driver.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Eight bytes long, newline included. The writes, the section offset and section_of all use that
// 8, so a change to this text must change them too.
constexpr const char *file_head = "{UTF-8}\n";
const std::string marker = std::string(":L\x7f<%^E!@") + "\n";

// The fixture gives both halves of a round trip: write_section saves a model's settings behind the
// head line, and read_back loads such a file into a new model. Either way the section starts at
// byte 8. Models made here belong to the fixture, which frees them after the test, so a test must
// not free them itself.
class SettingsSection : public ::testing::Test {
protected:
    temp_folder folder{"settings"};
    std::vector<model_hnd> models;

    // Messages left by an earlier test would upset the counts, so they are taken away first.
    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        for (model_hnd m : models) free_model(m, 0);
    }

    // The reference-mode lines refer to variables by name, and a slot whose name is not found is
    // skipped. Stock and north must therefore exist before any settings are read, for lines such
    // as 32:5,Stock[north].
    model_hnd make_model()
    {
        model_hnd model = new_model(nullptr, 1, 0);
        char stock[] = "Stock", region[] = "north";
        add_symbol(model, stock, 0, 0);
        add_symbol(model, region, 0, 0);
        models.push_back(model);
        return model;
    }

    // A file of one head line and the section; the model's section offset points at it.
    std::string write_section(model_hnd model, const std::string &name)
    {
        std::string path = folder.file(name);
        int file = file_create(path.c_str(), 0, 0);
        EXPECT_GE(file, 0);
        file_write(file, file_head, 8);
        // Tells the model where its section begins, which is right after the eight bytes just
        // written.
        set_settings_value<int64_t>(settings_of(model), settings_section_offset_byte, 8);
        tag_replacement working;
        EXPECT_EQ(write_model_settings(model, file, path.c_str(), settings_via_file_table, &working), 1);
        file_close_handle(file);
        // A working-settings file, if one was begun, is put in place only after the model file is
        // closed. Without the commit a test would not find the new lines beside the model.
        if (working.fd >= 0) {
            EXPECT_EQ(replacement_commit(&working), 1);
        }
        return path;
    }

    // A new model whose settings are read from a file of the head line and the lines.
    model_hnd read_lines(const std::string &lines, const std::string &name = "m.mdl")
    {
        write_file(folder.file(name), file_head + marker + lines);
        return read_back(name);
    }
    model_hnd read_back(const std::string &name)
    {
        // A new model for each reading, because a model takes its settings once and refuses a
        // second read.
        model_hnd model = make_model();
        // Must precede the read, which looks for the marker at this offset. The result is 1 even
        // when no settings are found there, so tests for that case look at the messages.
        set_settings_value<int64_t>(settings_of(model), settings_section_offset_byte, 8);
        EXPECT_EQ(read_model_settings(model, folder.path().c_str(), name.c_str(), 1, 0), 1);
        return model;
    }
};

// Drops the head line, so that two files can be compared by their sections alone.
std::string section_of(const std::string &file) { return file.substr(8); }

TEST_F(SettingsSection, WrittenSettingsReadBackTheSame)
{
    model_hnd model = make_model();
    tag_model_settings *s = settings_of(model);
    read_model_settings(model, "", "", 0, 0);
    tag_settings_lines *f = settings_lines(s);
    tag_run_request *request = model_run_request(model);
    set_settings_text(s, &request->run_name, "Base run", 10);
    set_settings_text(s, &request->data_runs, "history.ydfx,prices.ydfx", 10);
    request->integration = 1;
    set_settings_text(s, &f->workbench_name, "Stock", 0);
    set_settings_value<double>(s, settings_axis_start_byte, 1990);
    set_settings_value<double>(s, settings_axis_end_byte, 2050.5);
    f->zoom_percent = 150;
    f->current_view = 3;
    f->payoff_flag = 1;
    f->payoff_number = 4;
    f->byte_42 = 0xFF;  // a byte field goes out signed and comes back as the same byte
    f->equation_order = 1;
    f->appearance[0] = 8;
    f->after_run_actions[9] = 77;
    f->colours[0] = 0x0000FF;
    f->colours[4] = 0xFF0000;
    f->more_colours[3] = 0x00FF00;
    strcpy(f->sketch_font.face, "Arial");
    f->sketch_font.size = 12;
    f->sketch_font.style = 3;
    strcpy(f->dictionary, "English");
    model_head(model)->model_options = 0x09;
    tag_kept_block_a *a = kept_block_a(s, 1);
    a->values[0] = 1;    // line 57: the block is present
    a->values[12] = -7;  // line 71
    strcpy(a->long_texts[2], "kept text 47");
    string_list_add(s->spell_words, "Widgets");
    set_settings_text(s, settings_field<uint32_t>(s, settings_date_label_byte), "Date", 0);
    f->base_year = 2001;

    tag_refmode_set *set = new_refmode_set(s, "Observed", 10);
    // Takes the next free slot and counts it as used in the same step.
    tag_refmode_slot *slot = refmode_slot(set, set->n_used++);
    char stock[] = "Stock";
    slot->variable = find_symbol(model, stock, 0);
    slot->n_points = 25;
    // Each point needs two four-byte floats, hence 25 * 8 bytes. The block holds all the times
    // first and then all the values, so the value of point i is at 25 + i.
    slot->points = hblk_heap_alloc(set->store, 25 * 8, 1, 0);
    float *points = refmode_points(set, slot);
    for (int i = 0; i < 25; i++) {
        points[i] = static_cast<float>(i);
        // Values are half their times, so the last point, at time 24, has the value 12 that is
        // looked for in the copy.
        points[25 + i] = 0.5f * static_cast<float>(i);
    }

    std::string first = read_file(write_section(model, "first.mdl"));
    // 25 points: one line 32, then lines 33 of 11, 10 and 4 items, each closed by a comma
    size_t at = first.find("\n32:25,Stock\n");
    ASSERT_NE(at, std::string::npos) << first;
    std::string line1 = first.substr(first.find("33:", at), first.find('\n', first.find("33:", at)) - first.find("33:", at));
    EXPECT_EQ(std::count(line1.begin(), line1.end(), '('), 11);
    EXPECT_EQ(line1.substr(0, 13), "33:(0,0),(1,0");
    // The first two lines take points 0 to 20, so the last one opens with time 21 and its value
    // 10.5.
    EXPECT_NE(first.find("\n33:(21,10.5),(22,11),(23,11.5),(24,12),\n"), std::string::npos);
    EXPECT_NE(first.find("\n9:Base run\n"), std::string::npos);
    EXPECT_NE(first.find("\n15:1,0,0,1,4,0\n"), std::string::npos);
    EXPECT_NE(first.find("\n42:-1\n"), std::string::npos);
    // A colour goes out lowest byte first: 0x0000FF in colours[0] becomes 255-0-0 and closes the
    // line, while 0xFF0000 in colours[4] becomes 0-0-255 just before it. Style 3 is written as BI.
    EXPECT_NE(first.find("\n104:Arial|12|BI|0-0-0|0-0-0|0-0-0|0-0-0|0-0-255|255-0-0\n"), std::string::npos);

    model_hnd copy = read_back("first.mdl");
    tag_model_settings *c = settings_of(copy);
    tag_settings_lines *g = settings_lines(c);
    EXPECT_STREQ(settings_heap_text(c, model_run_request(copy)->run_name), "Base run");
    EXPECT_EQ(model_run_request(copy)->integration, 1);
    EXPECT_EQ(settings_value<double>(c, settings_axis_end_byte), 2050.5);
    EXPECT_EQ(g->zoom_percent, 150);
    EXPECT_EQ(g->current_view, 3);
    EXPECT_EQ(g->byte_42, 0xFF);
    EXPECT_EQ(g->colours[0], 0x0000FF);
    EXPECT_EQ(g->colours[4], 0xFF0000);
    EXPECT_EQ(g->sketch_font.style, 3);
    EXPECT_EQ(g->appearance_set, 1);
    EXPECT_EQ(kept_block_a(c, 0)->values[12], -7);
    // These options are kept in the model's head and not in the settings record, yet they travel
    // with the section.
    EXPECT_EQ(model_head(copy)->model_options, 0x09);
    ASSERT_EQ(refmode_set_count(c), 1);
    tag_refmode_set *back = refmode_set(c, 0);
    ASSERT_EQ(back->n_used, 1);
    EXPECT_EQ(refmode_slot(back, 0)->n_points, 25);
    EXPECT_EQ(refmode_points(back, refmode_slot(back, 0))[25 + 24], 12.0f);

    // and the copy writes the same section again
    std::string second = read_file(write_section(copy, "second.mdl"));
    // Equal text also covers the fields that have no check of their own above.
    EXPECT_EQ(section_of(second), section_of(first));
}

TEST_F(SettingsSection, ReferenceModeLimitsAreReported)
{
    std::string lines = "31:0,Empty\n";  // no set: its count must be 1 or more
    // Seventeen valid sets, one more than the reader keeps.
    for (int k = 1; k <= 17; k++) lines += "31:1,Set" + std::to_string(k) + "\n32:1,Stock\n33:(0,1),\n";
    model_hnd model = read_lines(lines);
    auto messages = take_delivered_messages();
    tag_model_settings *s = settings_of(model);
    EXPECT_EQ(files_test::count_delivered(messages, 1734), 1);
    EXPECT_EQ(files_test::count_delivered(messages, 1735), 1);
    ASSERT_EQ(refmode_set_count(s), 16);
    // The refused set with count 0 took no place, so Set1 is the first.
    EXPECT_STREQ(hblk_text(refmode_set(s, 0)->store, refmode_set(s, 0)->name), "Set1");
    // The seventeenth set's slot is dropped along with it. Had it gone to the last set kept, this
    // count would be 2.
    EXPECT_EQ(refmode_set(s, 15)->n_used, 1);
    EXPECT_EQ(*settings_field<int32_t>(s, settings_refmode_current_byte), -1);

    // The line asks for 12 slots and 21 follow. The set ends with room for 20, and the last slot
    // is reported once and left out.
    lines = "31:12,Wide\n";
    for (int k = 0; k < 21; k++) lines += "32:1,Stock\n";
    model = read_lines(lines, "wide.mdl");
    messages = take_delivered_messages();
    tag_refmode_set *set = refmode_set(settings_of(model), 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->room, 20);
    EXPECT_EQ(set->n_used, 20);
    EXPECT_EQ(files_test::count_delivered(messages, 1736), 1);
}

TEST_F(SettingsSection, SlotsKeepThePointsTheyWereGiven)
{
    model_hnd model = read_lines("31:4,Points\n"
                                 "32:5,Stock\n33:(0,10),(1,11),\n"              // 2 of 5, then another slot
                                 "32:2,Missing variable\n33:(0,1),(1,2),\n"     // skipped with its points
                                 "32:5,Stock[north]\n33:(0,1),(1,2),(2,3),(3,4),(4,5),(5,6),(6,7),\n"
                                 "32:5,Stock\n33:(0,20),(1,-1.29807e+33),(2,22),(3,23),\n");
    tag_refmode_set *set = refmode_set(settings_of(model), 0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->n_used, 3);
    struct expect {
        int n;
        // One row for each slot kept. The slot with the unknown variable has none, so its points
        // must not turn up in a neighbour.
        std::vector<float> times, values;
    } rows[] = {
        {2, {0, 1}, {10, 11}},
        {5, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}},
        {3, {0, 2, 3}, {20, 22, 23}},  // the missing value is no point
    };
    for (int i = 0; i < 3; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        ASSERT_EQ(slot->n_points, rows[i].n) << "slot " << i;
        float *p = refmode_points(set, slot);
        for (int k = 0; k < rows[i].n; k++) {
            EXPECT_EQ(p[k], rows[i].times[k]) << "slot " << i << " point " << k;
            // Values start right after the points actually kept, not after the number declared: in
            // the first slot they begin at p[2], though its line said 5.
            EXPECT_EQ(p[rows[i].n + k], rows[i].values[k]) << "slot " << i << " point " << k;
        }
    }
    EXPECT_EQ(refmode_slot(set, 1)->n_elements, 1u);
}

TEST_F(SettingsSection, LinesKeepFieldsTheyCannotFill)
{
    model_hnd model = read_lines("24:5\n25:9\n"
                                 "24:-1.29807e+33\n"  // the missing value as it is written
                                 "25:\n"
                                 "19:150,3\n"
                                 "6:ignored\n112:ignored\n"
                                 "no number:here\n"
                                 "104:|||1-2-3|4-5-6|7-8-9|10-11-12|13-14-15|300-0-0\n");
    tag_model_settings *s = settings_of(model);
    tag_settings_lines *f = settings_lines(s);
    EXPECT_EQ(settings_value<double>(s, settings_axis_start_byte), 5);
    EXPECT_EQ(settings_value<double>(s, settings_axis_end_byte), 9);
    EXPECT_EQ(f->zoom_percent, 150);
    EXPECT_EQ(f->current_view, 3);
    // colours are written in the order 2, 4, 3, 5, 1
    EXPECT_EQ(f->colours[1], 0x060504);
    EXPECT_EQ(f->colours[3], 0x090807);
    // 300 does not fit in a byte, so the last group is refused and the colour stays as it was.
    EXPECT_EQ(f->colours[0], 0x0000FF);
}

TEST_F(SettingsSection, NoMarkerGivesDefaultsAndSettingsAreReadOnce)
{
    write_file(folder.file("plain.mdl"), std::string(file_head) + "9:Not settings\n");
    model_hnd model = read_back("plain.mdl");
    tag_model_settings *s = settings_of(model);
    EXPECT_EQ(model_run_request(model)->run_name, 0u);

    // The first read may have left messages, and the check below is about the second read alone.
    take_delivered_messages();
    // The second read of the same model returns 0 and leaves the settings as they were.
    EXPECT_EQ(read_model_settings(model, folder.path().c_str(), "plain.mdl", 1, 0), 0);
    auto messages = take_delivered_messages();
    bool internal = false;
    for (auto &m : messages) internal |= m.text.find("RMS3321") != std::string::npos;
    EXPECT_TRUE(internal);
    EXPECT_EQ(model_run_request(model)->run_name, 0u);
    (void)s;
}

TEST_F(SettingsSection, WorkingSettingsFileIsToldMissingAndWins)
{
    read_lines("95:1\n9:From model\n", "work.mdl");
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 2682), 1);
    EXPECT_FALSE(file_exists(folder.file("work.mdls").c_str(), 1)) << "reading writes no file";

    write_file(folder.file("work.mdls"), "9:From working file\n19:200,1\n");
    model_hnd model = read_back("work.mdl");
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 2682), 0);
    EXPECT_STREQ(settings_heap_text(settings_of(model), model_run_request(model)->run_name), "From working file");
    EXPECT_EQ(settings_lines(settings_of(model))->zoom_percent, 200);

    // a save writes the working lines beside the model, not into it, once it is put in place
    std::string saved = read_file(write_section(model, "work.mdl"));
    // The run name has moved out of the model file, so it is stored in one place and the two files
    // cannot disagree.
    EXPECT_EQ(saved.find("\n9:"), std::string::npos);
    EXPECT_NE(read_file(folder.file("work.mdls")).find("9:From working file\n"), std::string::npos);
}

// A section that is not where its file's header says, or a file gone before its settings
// are read, is said: the model would otherwise run on default settings unannounced.
TEST_F(SettingsSection, SettingsThatCannotBeReadAreSaid)
{
    // Byte 8 holds an ordinary line where the marker should be. The other case, gone.mdl, is never
    // written at all.
    write_file(folder.file("moved.mdl"), std::string(file_head) + "9:Not settings\n");
    struct {
        int row;
        const char *name;
        int message;
    } const cases[] = {{1, "moved.mdl", msg_settings_not_found}, {2, "gone.mdl", msg_settings_not_read}};
    for (const auto &c : cases) {
        model_hnd model = read_back(c.name);
        EXPECT_EQ(model_run_request(model)->run_name, 0u) << "row " << c.row;
        EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), c.message), 1) << "row " << c.row;
    }
}

TEST_F(SettingsSection, OverlongDataFileListIsCut)
{
    model_hnd model = make_model();
    read_model_settings(model, "", "", 0, 0);
    // Longer than a settings line may be, so the writer has to cut it. The save still counts as a
    // success, since write_section expects 1.
    std::string list(1100, 'd');
    set_settings_text(settings_of(model), &model_run_request(model)->data_runs, list.c_str(), 10);
    std::string file = read_file(write_section(model, "long.mdl"));
    size_t at = file.find("\n13:");
    ASSERT_NE(at, std::string::npos);
    std::string line = file.substr(at + 1, file.find('\n', at + 1) - at - 1);
    // The limit covers the 13: in front but not the newline, so the list itself keeps three
    // characters fewer than settings_line_max.
    EXPECT_EQ(line.size(), static_cast<size_t>(settings_line_max));
    // With -1 as the file handle nothing can be written, and the result is 0.
    EXPECT_EQ(write_settings_line(-1, 13, list.c_str(), settings_via_file_table), 0);
}

}  // namespace
