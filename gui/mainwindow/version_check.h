// The decisions of the latest-version check, apart from any window or network: the
// addresses made from the host setting, the version file's line, whether the start-up
// check is due, and whether the fetched release is newer than this build.
#pragma once

#include <string>

// A calendar date; the month counts 1 to 12.
struct tag_release_date {
    int year = 0, month = 0, day = 0;
};

struct tag_latest_version {
    int major = 0, minor = 0, patch = 0;
    tag_release_date date;
};

// The release date of the running build.
tag_release_date build_release_date();

// true for a real day of the Gregorian calendar between the years 1900 and 9999.
bool is_calendar_date(const tag_release_date &date);

// The version file's line "major.minor.patch:year-month-day" (anything after the six
// numbers is ignored, blanks before the first are skipped). false, with out unchanged,
// unless all six numbers were read and the date is a calendar date: such a text gives no
// result.
bool parse_latest_version(const std::string &text, tag_latest_version *out);

// true when latest was released after build. A newer number with an older or equal date
// counts as up to date: only the dates are compared.
bool newer_release_available(const tag_release_date &build, const tag_latest_version &latest);

// Whether the start-up check is due: always while the first-time question is unanswered;
// else when the stored date of the last check (year, month counted from 0, day) is no
// calendar date ("0,0,0" is none), or today is at least one day after it (or before it:
// the clock was set back).
bool update_check_due(int question_answered, const int stored[3], const tag_release_date &today);

// The https address of the version file on host, and of the host's page offered for the
// download. host is a bare host name, optionally with a port ("example.org",
// "example.org:8443"); anything else (a scheme, a path, blanks, user information) gives
// the empty text, and nothing is fetched.
std::string version_file_address(const std::string &host);
std::string download_page_address(const std::string &host);

// An address as the licence link shows it: without its "https://". The empty text for an
// address that is not https, which is then not offered.
std::string shown_licence_address(const std::string &address);
