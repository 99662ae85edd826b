// The printed date's form, the run-file names of print titles and the drawing area
// without the classic windows, without a display.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "gui/classic/outputs/print_job.h"

namespace {

// The hour is cut to twelve in the afternoon but not raised at midnight: 16 reads as 4:00PM, 12
// stays 12:05PM and 0 stays 0:05AM.
TEST(PrintDate, HoursReadOnATwelveHourClock)
{
    struct row {
        int number, hour, minute;
        const char *expected;
    } const rows[] = {
        {1, 16, 0, "Wed Dec 16, 2026 4:00PM"},
        {2, 12, 5, "Wed Dec 16, 2026 12:05PM"},
        {3, 0, 5, "Wed Dec 16, 2026 0:05AM"},
        {4, 10, 45, "Wed Dec 16, 2026 10:45AM"},
    };
    for (const row &r : rows) {
        struct tm t {};
        // A struct tm counts years from 1900, months from 0 and weekdays from Sunday, so 11 is
        // December and 3 is Wednesday.
        t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 16, t.tm_wday = 3;
        t.tm_hour = r.hour, t.tm_min = r.minute;
        EXPECT_EQ(print_date_text(t), r.expected) << "row " << r.number;
    }
    struct tm early {};
    early.tm_year = 2027 - 1900, early.tm_mon = 0, early.tm_mday = 5, early.tm_wday = 2, early.tm_hour = 9;
    EXPECT_EQ(print_date_text(early), "Tue Jan  5, 2027 9:00AM") << "a one-digit day keeps its blank";
}

// The cut ignores case and applies at the end of the name: "my.ydfx.mdl" keeps its inner part, and
// the shorter "base.ydf" stays whole.
TEST(PrintTitles, OnlyTheExtendedRunExtensionIsCut)
{
    struct row {
        int number;
        const char *name, *expected;
    } const rows[] = {
        {1, "base.ydfx", "base"},
        {2, "runs/Base.YDFX", "runs/Base"},
        {3, "base.ydf", "base.ydf"},
        {4, "base", "base"},
        {5, "my.ydfx.mdl", "my.ydfx.mdl"},
    };
    for (const row &r : rows) {
        EXPECT_STREQ(strip_run_extension(r.name), r.expected) << "row " << r.number;
    }
    // Null comes back as null, so a caller without a run name needs no test of its own before the
    // call.
    EXPECT_EQ(strip_run_extension(nullptr), nullptr);
}

TEST(DrawingArea, WithoutTheClassicWindowsTheRequestStands)
{
    int width = 0, height = 0;
    // With no context the request is handed back unchanged, 640 by 480, and this is the baseline
    // for the two contexts below.
    get_drawing_area_size(nullptr, 640, 480, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    tag_draw_context fixed{};
    fixed.fixed_width = 300, fixed.fixed_height = 200;
    get_drawing_area_size(&fixed, 640, 480, &width, &height);
    EXPECT_EQ(width, 300) << "a fixed size wins";
    EXPECT_EQ(height, 200);
    tag_draw_context recording{};
    recording.recording = 1;
    get_drawing_area_size(&recording, 5000, 4000, &width, &height);
    EXPECT_EQ(width, 5000) << "a recording takes the request";
}

}  // namespace
