// Settings snapshots judged by the settings writer: a snapshot of one model put into
// another makes it save the same carried lines, reference modes among them, while the
// lines that belong to the window (display runs, workbench, zoom and view, time axis,
// spelling words) stay as the receiving model had them; a snapshot of the defaults takes
// every carried line back out again.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/settings_snapshot.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/hblk.h"
#include "settings_section_files.h"

namespace {

using test_support::read_file;
using test_support::write_file;


// Carried lines, each differing from the defaults.
const char *const carried[] = {
    "4:Years",          "9:Current",         "120:kept text",    "21:run information",
    "57:1",             "54:2",              "51:short one",     "43:long one",
    "60:block text",    "61:-2147483647",    "70:1",             "22:Dollar,USD",
    "22:Year,Years,yr", "30:alias one",      "30:alias two",     "11:payoff.vpd",
    "100:payoff2.vpd",  "107:kalman.prm",    "106:kalman.vpd",   "12:optim.voc",
    "101:optim2.voc",   "13:history.ydfx",   "28:second.cmd",    "29:first.cmd",
    "14:based on.ydfx", "23:12.5",           "17:setup text",    "18:sens.vsc",
    "20:sens.lst",      "15:1,1,2,3,4,0",    "99:5",             "113:1",
    "35:Date",          "36:%Y-%m",          "37:2001",          "41:1",
    "97:1234567",       "98:7654321",        "93:1",             "91:5",
    "75:English",       "103:1,2,3,4,5",     "105:1,2,3,4,5,6,7,8,9,10",
    "104:Arial|12|BI|0-0-0|1-2-3|4-5-6|7-8-9|10-11-12|13-14-15",
    "109:1-1-1|2-2-2|3-3-3|4-4-4",           "114:Courier|9|B|0-0-0",
    "31:1,Observed",    "32:1,Stock",        "33:(0,1),(2,3),",
};
// Lines of the window, given to the receiving model and different in the source.
const char *const window_source[] = {"5:Stock", "19:150,1", "24:1990", "25:2050", "26:2000", "74:Widgets"};
const char *const window_target[] = {"5:Flow", "19:80,0", "24:5", "25:6", "26:5.5", "74:Gadgets"};

// The section's lines grouped by line number, in the order written.
std::map<int, std::vector<std::string>> by_number(const std::string &text)
{
    std::map<int, std::vector<std::string>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && isdigit(static_cast<unsigned char>(line[0]))) out[std::stoi(line)].push_back(line);
    return out;
}

const int window_lines[] = {1, 5, 19, 24, 25, 26, 74};

class SettingsSnapshot : public SettingsSectionFiles {
protected:
    model_hnd read_settings(const std::string &name, const std::vector<const char *> &lines)
    {
        std::string section = settings_section_start;
        for (const char *line : lines) section += std::string(line) + "\n";
        write_file(path(name), settings_file_head + section);
        return read_settings_with(name, "Stock", "Flow");
    }
    // The saved lines of target must be those of source, except the window's lines, which
    // must be those target saved before.
    void expect_carried_from(model_hnd target, const std::string &source_text, const std::string &target_before)
    {
        auto got = by_number(save(target, "check.mdl"));
        auto want = by_number(source_text);
        auto window = by_number(target_before);
        for (int n : window_lines) {
            want.erase(n);
            if (window.count(n)) want[n] = window[n];
        }
        EXPECT_EQ(got, want);
    }
};

TEST_F(SettingsSnapshot, CarriedLinesMoveAndWindowLinesStay)
{
    std::vector<const char *> source_lines(std::begin(carried), std::end(carried));
    source_lines.insert(source_lines.end(), std::begin(window_source), std::end(window_source));
    model_hnd source = read_settings("source.mdl", source_lines);
    model_hnd target = read_settings("target.mdl", {std::begin(window_target), std::end(window_target)});
    std::string source_text = save(source, "source_saved.mdl");
    std::string target_text = save(target, "target_saved.mdl");
    tag_settings_snapshot defaults = settings_snapshot_take(target);

    settings_snapshot_restore(target, settings_snapshot_take(source));
    expect_carried_from(target, source_text, target_text);

    // and back: texts, lists and kept blocks the defaults lack are taken out again
    settings_snapshot_restore(target, defaults);
    EXPECT_EQ(save(target, "back.mdl"), target_text);
}

TEST_F(SettingsSnapshot, RestoringBackAndForthFreesWhatTheSnapshotLacks)
{
    std::vector<const char *> source_lines(std::begin(carried), std::end(carried));
    model_hnd source = read_settings("source.mdl", source_lines);
    model_hnd target = read_settings("target.mdl", {});
    tag_settings_snapshot full = settings_snapshot_take(source), empty = settings_snapshot_take(target);
    std::string source_text = save(source, "source_saved.mdl");
    std::string empty_text = save(target, "empty_saved.mdl");
    tag_model_settings *s = settings_of(target);
    for (int i = 0; i < 3; i++) {
        settings_snapshot_restore(target, full);
        EXPECT_EQ(save(target, "full.mdl"), source_text) << i;
        settings_snapshot_restore(target, empty);
        EXPECT_EQ(save(target, "empty.mdl"), empty_text) << i;
        // nothing of the full settings is left referenced from the record
        const uint32_t *fields[] = {&settings_lines(s)->kept_block_a, &settings_lines(s)->kept_block_b,
                                    &settings_lines(s)->run_info, &settings_lines(s)->setup_text,
                                    settings_field<uint32_t>(s, settings_alias_list_byte),
                                    settings_field<uint32_t>(s, settings_units_equivalences_byte),
                                    settings_field<uint32_t>(s, settings_date_label_byte)};
        for (const uint32_t *field : fields) EXPECT_EQ(*field, 0u) << i;
        EXPECT_EQ(refmode_set_count(s), 0) << i;
    }
    // the source's record is untouched by all of it
    EXPECT_EQ(save(source, "source_again.mdl"), source_text);
}

// A step back from stepped to base puts back what the step changed (run name, integration
// method, a kept block it added) and leaves what it did not change as it is now.
TEST_F(SettingsSnapshot, StepBackRestoresOnlyWhatTheStepChanged)
{
    model_hnd base = read_settings("base.mdl", {"9:Old", "13:a.ydfx", "15:0,0,0,0,0,0"});
    model_hnd stepped = read_settings("stepped.mdl", {"9:New", "13:a.ydfx", "15:0,0,0,3,0,0", "60:block", "70:1"});
    model_hnd live = read_settings("live.mdl", {"9:New", "13:live.ydfx", "15:0,0,0,3,0,0", "60:block", "70:1", "35:Date"});
    std::string expected = save(read_settings("expected.mdl", {"9:Old", "13:live.ydfx", "15:0,0,0,0,0,0", "35:Date"}),
                                "expected_saved.mdl");
    tag_settings_snapshot since = settings_snapshot_take(stepped);
    settings_snapshot_restore(live, settings_snapshot_take(base), &since);
    EXPECT_EQ(save(live, "live_saved.mdl"), expected);
}

TEST_F(SettingsSnapshot, ModelsWithoutRecordGiveAndTakeNothing)
{
    model_hnd bare = duplicate_model(read_settings("with.mdl", {"9:Run"}), 0);
    models.push_back(bare);
    tag_settings_snapshot none = settings_snapshot_take(bare);
    EXPECT_FALSE(none.taken);
    model_hnd with = models.front();
    std::string before = save(with, "before.mdl");
    settings_snapshot_restore(with, none);
    EXPECT_EQ(save(with, "after.mdl"), before);
    settings_snapshot_restore(bare, settings_snapshot_take(with));
    EXPECT_EQ(settings_of(bare), nullptr);
    EXPECT_GT(settings_snapshot_bytes(settings_snapshot_take(with)), sizeof(tag_settings_snapshot));
}

// Undo and redo of an import and of a delete on the reference modes page: each step puts
// the sets back as they were, points included, from copies the record never shares.
TEST_F(SettingsSnapshot, ReferenceModeSetsComeBackOnUndoAndRedo)
{
    model_hnd model = read_settings("model.mdl", {"31:1,Observed", "32:1,Stock", "33:(0,1),(5,2.5),"});
    tag_model_settings *s = settings_of(model);
    auto sets_saved = [&] {
        auto lines = by_number(save(model, "sets.mdl"));
        return std::vector<std::vector<std::string>>{lines[31], lines[32], lines[33]};
    };
    auto one = sets_saved();
    ASSERT_EQ(one[0], std::vector<std::string>{"31:1,Observed"});
    tag_settings_snapshot before = settings_snapshot_take(model);

    // the import: a new set, current, with points for Flow
    ASSERT_NE(new_refmode_set(s, "Imported", 10), nullptr);
    tag_var_element flow{};
    flow.variable = find_symbol(model, const_cast<char *>("Flow"), 0);
    const float times[] = {0, 1, 2}, values[] = {7, 8, 9.5f};
    ASSERT_EQ(store_refmode_points(s, &flow, times, values, 3), 0);
    auto two = sets_saved();
    ASSERT_NE(two, one);
    tag_settings_snapshot imported = settings_snapshot_take(model);

    settings_snapshot_restore(model, before, &imported);  // undo
    EXPECT_EQ(sets_saved(), one);
    EXPECT_EQ(current_refmode_set_index(s), 0);
    settings_snapshot_restore(model, imported, &before);  // redo
    EXPECT_EQ(sets_saved(), two);
    EXPECT_EQ(current_refmode_set_index(s), 1);
    tag_settings_snapshot redone = settings_snapshot_take(model);

    // the delete of the first set, undone and redone
    ASSERT_EQ(remove_refmode_set(s, 0), 1);
    auto only_imported = sets_saved();
    tag_settings_snapshot deleted = settings_snapshot_take(model);
    settings_snapshot_restore(model, imported, &deleted);
    EXPECT_EQ(sets_saved(), two);
    settings_snapshot_restore(model, deleted, &imported);
    EXPECT_EQ(sets_saved(), only_imported);

    // a step between points with the same sets keeps the sets the record holds now
    settings_snapshot_restore(model, redone, &imported);
    EXPECT_EQ(sets_saved(), only_imported);
    // and a record that does not own its sets never has them freed or replaced
    s->owns_runs = 0;
    settings_snapshot_restore(model, before);
    s->owns_runs = 1;
    EXPECT_EQ(sets_saved(), only_imported);
    settings_snapshot_restore(model, before);
    EXPECT_EQ(sets_saved(), one);
}

}  // namespace
