// Numbered bitmaps and cursors: member names with the size prefix of the tool icons and the
// dark variant; numbers outside the tables give empty names.
#include "gui/app_support/numbered_bitmaps.h"

#include <gtest/gtest.h>

#include "gui/app_support/draw_helpers.h"

namespace {

TEST(NumberedBitmaps, MemberNamesBySizeAndAppearance)
{
    struct row {
        int n, id, size;
        bool dark;
        const char *name;
    } rows[] = {
        {1, 6001, 24, false, "24_new.bmp"},
        {2, 6001, 16, false, "16_new.bmp"},
        {3, 6001, 48, false, "32_new.bmp"},         // every larger size takes the 32 members
        {4, 6101, 16, true, "16_dark_arrow.bmp"},  // a bitmap with a dark variant
        {5, 6101, 16, false, "16_arrow.bmp"},
        {6, 6001, 24, true, "24_new.bmp"},          // no dark variant: the same member
        {7, 6104, 24, false, ""},                   // not in the table
        {8, 6017, 24, false, "24_open.bmp"},        // numbers may share a member
    };
    for (const row &r : rows) {
        SetToolIconSize(r.size);
        set_inverted_colours_option(r.dark);
        EXPECT_EQ(GetBitmapFileNameFromID(r.id), wxString::FromUTF8(r.name)) << "row " << r.n;
    }
    SetToolIconSize(24);
    set_inverted_colours_option(false);
}

TEST(NumberedBitmaps, CursorNamesCarryNoPrefix)
{
    SetToolIconSize(16);
    EXPECT_EQ(GetCursorFileNameFromID(101), wxS("delete.cur"));
    EXPECT_EQ(GetCursorFileNameFromID(124), wxS("clear_box_cursor.cur"));
    EXPECT_TRUE(GetCursorFileNameFromID(117).empty());
    wxString name = wxS("x.bmp");
    EXPECT_EQ(AddIconSizePrefix(name), wxS("16_x.bmp"));
    EXPECT_EQ(name, wxS("16_x.bmp"));
    SetToolIconSize(24);
}

}  // namespace
