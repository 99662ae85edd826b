// The fields the classic model settings pages edit, through a save and reload of the
// settings section: what was changed is written into its lines, what was not stays as it
// was read, and a write without changes changes nothing.
#include <set>
#include <sstream>
#include <string>

#include "engine/files/model_settings_fields.h"
#include "engine/files/settings_record.h"
#include "settings_section_files.h"

namespace {

std::set<std::string> lines_of(const std::string &text)
{
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

class ModelSettingsFields : public SettingsSectionFiles {};

TEST_F(ModelSettingsFields, ChangedFieldsReachTheirLinesAndTheRestStays)
{
    test_support::write_file(path("given.mdl"),
                             std::string(settings_file_head) + settings_section_start +
                                 "30:?old=old.xlsx\n27:2,\n34:0,\n91:0.5\n90:0.25\n93:0\n94:2\n95:0\n");
    model_hnd model = read_settings_with("given.mdl", "Stock", "north");
    const tag_settings_fields was = read_settings_fields(model);
    EXPECT_EQ(was.tolerance[0], 0.5);
    EXPECT_EQ(was.tolerance[1], 0.25);
    EXPECT_EQ(was.aliases, std::vector<std::string>{"?old=old.xlsx"});
    EXPECT_EQ(was.equation_text_mode, 2);
    // bit 0x02 hides the links of initial values: its box, which shows them, is clear
    EXPECT_FALSE(option_box_checked(sketch_option_boxes[0], was.options));
    EXPECT_TRUE(option_box_checked(sketch_option_boxes[1], was.options)) << "lookups shown";

    EXPECT_FALSE(write_settings_fields(model, was, was)) << "nothing changed, nothing written";

    tag_settings_fields now = was;
    now.aliases.push_back(alias_line("??prices", "prices.xlsx"));
    set_option_box(sketch_option_boxes[1], false, now.options);  // the lookups hidden: bit 0x04
    set_option_box(notes_at_start_box, true, now.options);
    now.tolerance[0] = 0.001;
    now.equation_order = 1;
    now.separate_working = true;
    now.settings_path = "model.ini";
    EXPECT_TRUE(write_settings_fields(model, was, now));

    const std::set<std::string> written = lines_of(save(model, "saved.mdl"));
    for (const char *line : {"30:?old=old.xlsx", "30:?prices=prices.xlsx", "27:7,", "91:0.001", "90:0.25", "93:1",
                             "94:2", "95:1", "43:model.ini"})
        EXPECT_TRUE(written.count(line)) << "missing " << line;

    model_hnd again = read_settings_with("saved.mdl", "Stock", "north");
    const tag_settings_fields read = read_settings_fields(again);
    EXPECT_EQ(read.aliases, now.aliases);
    EXPECT_EQ(read.settings_path, "model.ini");
    EXPECT_EQ(read.options[0], 7);
}

TEST_F(ModelSettingsFields, AliasLinesKeepOneLeadingQuestionMark)
{
    struct row {
        int n;
        const char *name, *value, *line;
    } rows[] = {
        {1, "prices", "a.xlsx", "?prices=a.xlsx"},
        {2, "???prices", "a.xlsx", "?prices=a.xlsx"},
        {3, "?", "", "?="},
    };
    for (const row &r : rows) EXPECT_EQ(alias_line(r.name, r.value), r.line) << "row " << r.n;
    std::string name, value;
    split_alias_line("?prices=dir/a=b.xlsx", &name, &value);
    EXPECT_EQ(name, "?prices");
    EXPECT_EQ(value, "dir/a=b.xlsx") << "the value runs from the first equals sign";
    split_alias_line("?lonely", &name, &value);
    EXPECT_EQ(name, "?lonely");
    EXPECT_EQ(value, "");
}

}  // namespace
