// Which road a file opened from inside the program takes, by its extension.
#include <gtest/gtest.h>

#include "gui/mainwindow/open_by_kind.h"

// Checks open_road_of against a table of paths and then with its second argument false, where the
// extension no longer counts.
TEST(OpenByKind, TheExtensionChoosesTheRoad)
{
    const struct {
        const char *path;
        int road;
    } cases[] = {
        {"/p/run.ydf", open_road_dataset},       {"/p/RUN.YDFX", open_road_dataset},
        {"/p/m.mdl", open_road_model},           {"/p/M.MDL", open_road_model},
        {"/p/m.ymfx", open_road_model},          {"/p/m.ypmx", open_road_model},
        {"/p/m.ypa", open_road_model},           {"/p/m.xmile", open_road_model},
        {"/p/m.Stmx", open_road_model},          {"/p/notes.txt", open_road_desktop},
        {"/p/sheet.xlsx", open_road_desktop},    {"/p/README", open_road_desktop},
        {"/p.d/README", open_road_desktop},      {"/p/m.mdlmdlmdl", open_road_desktop},
        {"/p/trailing.", open_road_desktop},
    };
    // The rows fix the edge cases: letter case is ignored, the whole extension must match
    // (.mdlmdlmdl goes to the desktop), and a dot in a folder name, as in /p.d/README, is not an
    // extension. The path is printed on failure to tell the rows apart.
    for (const auto &c : cases) EXPECT_EQ(open_road_of(c.path, true), c.road) << c.path;
}

TEST(OpenByKind, WithoutAModelEveryFileGoesToTheDesktop)
{
    for (const char *path : {"/p/m.mdl", "/p/run.ydfx", "/p/notes.txt"})
        EXPECT_EQ(open_road_of(path, false), open_road_desktop) << path;
}
