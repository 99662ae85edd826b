// The latest-version check's decisions on fetched texts and stored dates: which texts give
// a result, newer or up to date by date only, when the start-up check is due, and which
// host settings give an address at all.
#include <gtest/gtest.h>

#include "gui/mainwindow/version_check.h"

namespace {

TEST(VersionCheck, FetchedTextsAgainstTheBuildsDate)
{
    const tag_release_date build = build_release_date();
    ASSERT_EQ(build.year, 2023);
    ASSERT_EQ(build.month, 4);
    ASSERT_EQ(build.day, 25);
    struct row {
        int n;
        const char *text;
        bool parsed;
        bool newer;
    } rows[] = {
        {1, "9.4.0:2023-04-25", true, false},          // the build's own date: up to date
        {2, "9.4.1:2023-04-26\n", true, true},         // one day newer
        {3, "12.0.0:2023-04-24", true, false},         // a higher number with an older date
        {4, "9.4.0:2024-01-01 and more text", true, true},
        {5, "  9.5.0:2023-05-01", true, true},         // blanks before the numbers
        {6, "9.4.0:2022-12-31", true, false},          // across the year
        {7, "9.4.0:2024-02-29", true, true},           // a leap day
        {8, "9.4.0:2023-02-29", false, false},         // no such day
        {9, "9.4.0:0-0-0", false, false},              // no date
        {10, "9.4.0:2023-13-01", false, false},
        {11, "9.4.0:2023-04", false, false},           // five numbers
        {12, "9.4:2023-04-25", false, false},
        {13, "", false, false},
        {14, "<html><body>Not Found</body></html>", false, false},
    };
    for (const row &r : rows) {
        tag_latest_version latest;
        latest.major = -7;
        bool parsed = parse_latest_version(r.text, &latest);
        EXPECT_EQ(parsed, r.parsed) << "row " << r.n;
        if (!parsed) {
            EXPECT_EQ(latest.major, -7) << "row " << r.n << ": a text without a result changes nothing";
            continue;
        }
        EXPECT_EQ(newer_release_available(build, latest), r.newer) << "row " << r.n;
    }
    tag_latest_version latest;
    ASSERT_TRUE(parse_latest_version("10.2.1:2024-05-17", &latest));
    EXPECT_EQ(latest.major, 10);
    EXPECT_EQ(latest.minor, 2);
    EXPECT_EQ(latest.patch, 1);
    EXPECT_EQ(latest.date.year, 2024);
    EXPECT_EQ(latest.date.month, 5);
    EXPECT_EQ(latest.date.day, 17);
}

TEST(VersionCheck, StartupCheckIsDueByTheStoredDate)
{
    const tag_release_date today{2024, 3, 1};
    struct row {
        int n;
        int answered;
        int stored[3];  // year, month counted from 0, day
        bool due;
    } rows[] = {
        {1, 0, {2024, 2, 1}, true},     // the question was never answered: due whatever the date
        {2, 1, {2024, 2, 1}, false},    // checked today already
        {3, 1, {2024, 1, 29}, true},    // yesterday (a leap year's 29 February)
        {4, 1, {2024, 1, 30}, true},    // no calendar date: due
        {5, 1, {0, 0, 0}, true},        // no date stored yet
        {6, 1, {2023, 11, 31}, true},   // the last day of the year before
        {7, 1, {2024, 2, 2}, true},     // tomorrow: the clock was set back
        {8, 1, {2024, 12, 1}, true},    // a month beyond December is no date
    };
    for (const row &r : rows) EXPECT_EQ(update_check_due(r.answered, r.stored, today), r.due) << "row " << r.n;
}

TEST(VersionCheck, OnlyPlainHostsGiveHttpsAddresses)
{
    EXPECT_EQ(version_file_address("example.org"), "https://example.org/PelgorLatestVersion.txt");
    EXPECT_EQ(version_file_address("updates.example.org:8443"),
              "https://updates.example.org:8443/PelgorLatestVersion.txt");
    EXPECT_EQ(download_page_address("example.org"), "https://example.org/");
    for (const char *host : {"", "http://example.org", "https://example.org", "example.org/path", "user@example.org",
                             "example .org", "example.org:", "example.org:99999", "example.org:80a", "-x.org",
                             ".org", "example.org;rm"}) {
        EXPECT_EQ(version_file_address(host), "") << host;
        EXPECT_EQ(download_page_address(host), "") << host;
    }
    EXPECT_EQ(shown_licence_address("https://example.org/licence"), "example.org/licence");
    EXPECT_EQ(shown_licence_address("HTTPS://example.org/l"), "example.org/l");
    for (const char *address : {"", "https://", "http://example.org/licence", "file:///etc/passwd",
                                "javascript:alert(1)", "https://example.org/a b"})
        EXPECT_EQ(shown_licence_address(address), "") << address;
}

}  // namespace
