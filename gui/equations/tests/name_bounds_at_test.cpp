// The name under a column: blanks inside a name, quotes, subscripts and the stretch
// between tabs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/equations/name_bounds_at.h"

namespace {

TEST(NameBoundsAt, FindsTheWholeNameAroundAColumn)
{
    struct row {
        int n;
        const char *line;
        int column;
        const char *name;  // "" when none
    } rows[] = {
        {1, "a + Big Stock Level * 2", 10, "Big Stock Level"},   // inside the middle word
        {2, "a + Big Stock Level * 2", 3, "Big Stock Level"},    // on the blank before it
        {3, "(Big Stock Level)", 0, "Big Stock Level"},          // on the bracket before it
        {4, "x[north, south] + 1", 0, "x[north, south]"},        // with its subscript
        {5, "2 * \"a + b\" - c", 6, "\"a + b\""},                 // quoted, operator inside
        {6, "\"say \\\"hi\\\"\" + 1", 3, "\"say \\\"hi\\\"\""},   // escaped quotes
        {7, "a\tBig Name", 5, "Big Name"},                       // the tab ends the stretch
        {8, "a + b", 2, ""},                                     // on the operator
        {9, "Größe * 2", 2, "Größe"},                            // bytes of non-ASCII letters
        {10, "abc", 9, "abc"},                                   // a column past the end
    };
    for (const row &r : rows) {
        int start = -1, end = -1;
        name_bounds_at(r.line, r.column, static_cast<int>(strlen(r.line)), &start, &end);
        EXPECT_EQ(std::string(r.line + start, r.line + end), r.name) << "row " << r.n;
    }
}

}  // namespace
