// The Save As dialog's names: the start name and the extension a typed name gets.
#include "gui/mainwindow/save_as_name.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveAsName, NameRules)
{
    EXPECT_EQ(SaveAsStartName(wxString()), wxS("untitled.mdl"));
    EXPECT_EQ(SaveAsStartName(wxS("/m/plant.ymfx")), wxS("plant.ymfx"));
    struct row {
        int n;
        const char *chosen;
        int filter;
        const char *result;
    } rows[] = {
        {1, "/m/plant", 0, "/m/plant.mdl"},
        {2, "/m/plant", 1, "/m/plant.ymfx"},
        {3, "/m/plant.MDL", 1, "/m/plant.MDL"},
        {4, "/m/plant.Ymfx", 0, "/m/plant.Ymfx"},
        {5, "/m/plant.txt", 0, "/m/plant.txt.mdl"},
        {6, "/m/v1.2/plant", 1, "/m/v1.2/plant.ymfx"},
        // typed over the start name's stem, which the dialog selects without its extension
        {7, "/m/first.mdl.mdl", 0, "/m/first.mdl"},
        {8, "/m/first.YMFX.mdl", 0, "/m/first.YMFX"},
        {9, "/m/first.mdl.ymfx", 1, "/m/first.mdl"},
        {10, "/m/first.txt.mdl", 0, "/m/first.txt.mdl"},
    };
    for (const row &r : rows)
        EXPECT_EQ(SaveAsFileName(wxString::FromUTF8(r.chosen), r.filter), wxString::FromUTF8(r.result)) << "row " << r.n;
}

}  // namespace
