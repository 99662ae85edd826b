// The decisions of the latest-version check.
#include "gui/mainwindow/version_check.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/runtime/version_text.h"

namespace {
const char version_file_path[] = "/PelgorLatestVersion.txt";
const char https_scheme[] = "https://";

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table unchecked; is_calendar_date tests the month
// before it calls this.
int days_in_month(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : days[month - 1];
}

// Days since 1 March of year 0 of the proleptic calendar: differences are day counts.
long day_number(const tag_release_date &date)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last. (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31 for
    // April, 61 for May. From 28 February of a leap year (337 + 27 = 364) to 1 March (0, one year
    // of 366 days on) the difference is 2.
    long y = date.month <= 2 ? date.year - 1 : date.year;
    long m = date.month <= 2 ? date.month + 9 : date.month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + date.day - 1;
}

// Only letters, digits, dots and hyphens pass, so a slash, a blank or an "@" cannot turn the host
// into another address.
bool plain_host(const std::string &host)
{
    if (host.empty() || host.size() > 253) return false;
    size_t colon = host.find(':');
    std::string name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    // A second colon lands in this part and fails the digit test. At most five digits keep strtol
    // in range; 0 and 65536 are refused, 65535 passes.
    std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    long number = strtol(port.c_str(), nullptr, 10);
    return number > 0 && number < 65536;
}
}  // namespace

tag_release_date build_release_date()
{
    return {version_release_date[0], version_release_date[1], version_release_date[2]};
}

bool is_calendar_date(const tag_release_date &date)
{
    if (date.year < 1900 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
    return date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

bool parse_latest_version(const std::string &text, tag_latest_version *out)
{
    // sscanf may fill some fields before it fails, so the numbers go to a local and reach out only
    // when complete.
    tag_latest_version read;
    if (sscanf(text.c_str(), "%d.%d.%d:%d-%d-%d", &read.major, &read.minor, &read.patch, &read.date.year,
               &read.date.month, &read.date.day) != 6)
        return false;
    if (!is_calendar_date(read.date)) return false;
    *out = read;
    return true;
}

bool newer_release_available(const tag_release_date &build, const tag_latest_version &latest)
{
    // day_number checks nothing, so both dates must be calendar dates already;
    // parse_latest_version ensures that for latest.
    return day_number(build) < day_number(latest.date);
}

bool update_check_due(int question_answered, const int stored[3], const tag_release_date &today)
{
    if (!question_answered) return true;
    // The stored month 11 becomes 12, December; "0,0,0" becomes year 0, which the range check
    // refuses.
    tag_release_date last{stored[0], stored[1] + 1, stored[2]};
    if (!is_calendar_date(last) || !is_calendar_date(today)) return true;
    // a last check "after" today means the clock was set back: checking again is harmless,
    // waiting for that day could take years
    long days = day_number(today) - day_number(last);
    return days >= 1 || days < 0;
}

std::string version_file_address(const std::string &host)
{
    return plain_host(host) ? https_scheme + host + version_file_path : std::string();
}

std::string download_page_address(const std::string &host)
{
    return plain_host(host) ? https_scheme + host + "/" : std::string();
}

std::string shown_licence_address(const std::string &address)
{
    const size_t n = sizeof https_scheme - 1;
    if (address.size() <= n || strncasecmp(address.c_str(), https_scheme, n) != 0) return std::string();
    for (char c : address)
        if (isspace(static_cast<unsigned char>(c)) || iscntrl(static_cast<unsigned char>(c))) return std::string();
    return address.substr(n);
}
