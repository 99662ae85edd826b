// The settings lines through a save and reload: every line the writer writes is read back
// into the same value (display runs, texts, whole integers of any length, the kept
// blocks), and a second save of the reloaded settings gives the same bytes.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"
#include "engine/session/display_runs.h"
#include "settings_section_files.h"

namespace {

using test_support::read_file;
using test_support::write_file;

constexpr const char *file_head = settings_file_head;
const std::string &marker = settings_section_start;

// One value for every line the writer writes, in the form it writes them. Integers and
// numbers of more than six digits must come back whole.
const char *const every_line[] = {
    "1:base.ydfx",
    "1:second.ydfx",
    "4:Years",
    "5:Stock",
    "9:Current",
    "120:kept text",
    "19:150,3",
    "21:run information",
    "24:1990",
    "25:2050.125",
    "26:1234567.5",
    "57:1",
    "54:2",
    "55:3",
    "82:4",
    "86:5",
    "59:6",
    "56:7",
    "58:8",
    "71:1234567",
    "110:10",
    "111:11",
    "44:12",
    "46:13",
    "45:14",
    "49:15",
    "50:16",
    "51:short one",
    "52:short two",
    "53:short three",
    "43:long one",
    "47:long three",
    "48:long two",
    "60:block text",
    "61:-2147483647",
    "62:2",
    "63:3",
    "64:4",
    "65:5",
    "66:6",
    "67:7",
    "68:8",
    "69:9",
    "70:1",
    "22:Dollar,USD",
    "22:Year,Years,yr",
    "30:alias one",
    "30:alias two",
    "31:1,Observed",
    "32:2,Stock[north]",
    "33:(0,1),(1,0.12345679),",
    "11:payoff.vpd",
    "100:payoff2.vpd",
    "107:kalman.prm",
    "106:kalman.vpd",
    "12:optim.voc",
    "101:optim2.voc",
    "13:history.ydfx,prices.ydfx",
    "28:second.cmd",
    "29:first.cmd",
    "14:based on.ydfx",
    "23:0.12345679",
    "17:setup text",
    "18:sens.vsc",
    "20:sens.lst",
    "15:1,1,2,1,4,0",
    "27:9,",
    "34:3,",
    "99:5",
    "42:-1",
    "113:1",
    "72:2",
    "73:3",
    "35:Date",
    "36:%Y-%m",
    "37:12345678",
    "38:7",
    "39:9",
    "40:2",
    "41:1234567",
    "95:0",
    "96:2",
    "97:1234567",
    "98:7654321",
    "77:1",
    "78:2",
    "102:1",
    "108:1",
    "93:1",
    "94:2",
    "92:3",
    "91:5",
    "90:6",
    "87:99999999",
    "75:English",
    "103:1,2,3,4,5",
    "105:1,2,3,4,5,6,7,8,9,2000000000",
    "104:Arial|12|BI|0-0-0|1-2-3|4-5-6|7-8-9|10-11-12|13-14-15",
    "109:1-1-1|2-2-2|3-3-3|4-4-4",
    "74:Widgets",
    "74:Gadgets",
    "114:Courier|9|B|0-0-0",
};

class SettingsLines : public SettingsSectionFiles {
protected:
    // A model with the names the reference-mode lines use, its settings read from file.
    model_hnd read_settings(const std::string &name) { return read_settings_with(name, "Stock", "north"); }
};

std::set<std::string> lines_of(const std::string &text)
{
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

TEST_F(SettingsLines, EveryLineSurvivesSaveAndReload)
{
    write_standard_run("base.ydfx");
    write_standard_run("second.ydfx");
    std::string section = marker;
    for (const char *line : every_line) section += std::string(line) + "\n";
    write_file(path("given.mdl"), file_head + section);

    model_hnd first = read_settings("given.mdl");
    EXPECT_EQ(display_run_count(settings_of(first)), 2);
    std::string saved = save(first, "first.mdl");
    std::set<std::string> written = lines_of(saved);
    for (const char *line : every_line) EXPECT_TRUE(written.count(line)) << "lost: " << line << "\n" << saved;

    model_hnd second = read_settings("first.mdl");
    EXPECT_EQ(save(second, "second.mdl"), saved);
}

TEST_F(SettingsLines, DefaultSettingsSaveTheSameTwice)
{
    write_file(path("empty.mdl"), std::string(file_head) + marker);
    std::string saved = save(read_settings("empty.mdl"), "first.mdl");
    EXPECT_EQ(saved.substr(0, marker.size()), marker);
    EXPECT_EQ(save(read_settings("first.mdl"), "second.mdl"), saved);
}

}  // namespace
