// A control's text line: where the settings part ends, and the items of a choice or list.
#include "engine/sketch/control_text.h"

#include <gtest/gtest.h>

namespace {

const std::string sep = "\x7C\xA3\xAC\x24";

TEST(ControlText, PartsSplitAtTheFirstSeparatorOnly)
{
    struct row {
        int n;
        std::string line, settings, display;
    } rows[] = {
        {1, "Price = 3" + sep + "High", "Price = 3", "High"},
        {2, "scenario", "scenario", ""},  // no separator: no display part
        {3, sep, "", ""},
        {4, "a" + sep + "b" + sep + "c", "a", "b" + sep + "c"},
        {5, "x" + sep + "one|<<NnN>>|two", "x", "one|<<NnN>>|two"},
        // the alternate separator does not split a control's line
        {6, "x\x7C\xE3\xEC\x24y", "x\x7C\xE3\xEC\x24y", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        std::string settings = "old", display = "old";
        split_control_text(r.line, &settings, &display);
        EXPECT_EQ(settings, r.settings);
        EXPECT_EQ(display, r.display);
    }
}

TEST(ControlText, ItemsOnePerLine)
{
    struct row {
        int n;
        std::string display;
        std::vector<std::string> items;
    } rows[] = {
        {1, "a|<<NnN>>||<<NnN>>|b|<<NnN>>|", {"a", "b"}},
        {2, " low |<<NnN>>|high", {" low ", "high"}},
        {3, "", {}},
        {4, "only", {"only"}},
        {5, "a\nb", {"a", "b"}},  // line feeds a reader already restored
        {6, "|<<NnN>>|", {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(control_list_items(r.display), r.items);
    }
}

}  // namespace
