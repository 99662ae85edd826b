// The problem report's parts and their text: the order and names a report server takes, an
// empty settings part when the settings are not included, and the file in the folder.
#include "gui/mainwindow/problem_report.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/version_text.h"

namespace {

// Checks a problem report in three stages: the list of named parts, the multipart text built from
// them, and the file that holds the text. The first test feeds the parts from crash_report_parts
// into problem_report_text, so the order checked in the list is also the order of the text. The
// other two tests stand alone: one turns a host setting into an upload address, the other writes a
// report to a temporary folder and reads it back.
TEST(ProblemReport, PartsComeInOrderWithTheirValues)
{
    tag_problem_report report;
    report.email = "a@example.org";
    report.description = "It stopped.";
    tag_platform_info platform{"Linux 6", "GNOME", "Little endian", "Unix", "Linux", "Intel"};
    std::vector<tag_report_part> parts = crash_report_parts(report, platform, "");
    const char *names[] = {"SOFTWARE_PROD", "BUILD_NUMBER", "RESVERSIONID", "YVERSION", "GUI", "CRASH_REPORT_PASSWORD",
                           "OS_Description", "DesktopEnviron", "Endianess", "OSFamily", "OSSystemID", "Processor",
                           "EmailAddress", "Report", "CopyTo", "dumpFileObject", "pelgorINIFile"};
    // An ASSERT, because the loop below indexes names by the size of parts: an eighteenth part
    // would read past the array.
    ASSERT_EQ(parts.size(), 17u);
    for (size_t i = 0; i < parts.size(); i++) EXPECT_EQ(parts[i].name, names[i]) << "part " << i + 1;
    // Parts are numbered from 1 here, so part 13 is parts[12], the EmailAddress.
    struct {
        int part;
        std::string value;
    } values[] = {
        {1, "Pelgor Nilo"}, {3, std::string("9,4,0,") + version_build_id}, {4, "9.4.0 x64"}, {5, "NEW"},
        {7, "Linux 6"}, {12, "Intel"}, {13, "a@example.org"}, {14, "It stopped."}, {15, ""}, {16, ""}, {17, ""},
    };
    for (const auto &v : values) EXPECT_EQ(parts[v.part - 1].value, v.value) << "part " << v.part;
    // no dump and no settings: both file parts are there, empty
    EXPECT_TRUE(parts[15].is_file && parts[15].file_name.empty());
    EXPECT_TRUE(parts[16].is_file && parts[16].file_name.empty());

    // The same report with settings and the other GUI flag: only parts 5 and 17 are checked again.
    report.settings_path = "/home/u/.pelnil.ini";
    report.settings_text = "[pelgor]\nDarkMode=0\n";
    report.toolkit_gui = false;
    parts = crash_report_parts(report, platform, "");
    EXPECT_EQ(parts[4].value, "OLD");
    EXPECT_EQ(parts[16].file_name, "/home/u/.pelnil.ini");
    EXPECT_EQ(parts[16].value, report.settings_text);

    std::string text = problem_report_text(parts, "B");
    // Position 0 means that nothing precedes the first boundary.
    EXPECT_EQ(text.find("--B\r\nContent-Disposition: form-data; name=\"SOFTWARE_PROD\"\r\n\r\nPelgor Nilo\r\n"), 0u);
    // The settings text keeps its own final newline, and the part's CRLF follows it, hence \n\r\n
    // before the closing --B--.
    EXPECT_NE(text.find("name=\"pelgorINIFile\"; filename=\"/home/u/.pelnil.ini\"\r\nContent-Type: text/plain\r\n\r\n"
                        "[pelgor]\nDarkMode=0\n\r\n--B--\r\n"),
              std::string::npos);
}

TEST(ProblemReport, TheFileGoesWhereTheHostSettingSays)
{
    const struct {
        int row;
        const char *host, *address;
    } rows[] = {
        {1, "", ""},  // no setting: nowhere to send it
        {2, "reports.example.org", "https://reports.example.org/php-bin/breakpad/index.php"},
        {3, "reports.example.org:8443", "https://reports.example.org:8443/php-bin/breakpad/index.php"},
        {4, "example.org/other", ""},  // a path of its own is no host
        {5, "evil.example.org@x", ""},
    };
    // A refused host gives an empty address, the same result as no setting. A port is kept, as row
    // 3 shows.
    for (const auto &r : rows) EXPECT_EQ(problem_report_address(r.host), r.address) << "row " << r.row;
}

TEST(ProblemReport, TheFileIsWrittenInTheFolder)
{
    test_support::temp_folder folder{"problem_report"};
    tag_problem_report report;
    report.description = "Crashed on save";
    // The stamp goes into both the file name and the boundary checked below.
    std::string path = write_problem_report(report, folder.path().string(), "20260101-120000");
    ASSERT_EQ(path, (folder.path() / "problem-report-20260101-120000.txt").string());
    std::string text = test_support::read_file(path);
    EXPECT_EQ(text.find("Content-Type: multipart/form-data; boundary=pelgor-report-20260101-120000\r\n"), 0u);
    EXPECT_NE(text.find("Crashed on save"), std::string::npos);
    // The parent folder does not exist, so the write fails and the returned path is empty.
    EXPECT_TRUE(write_problem_report(report, folder.path().string() + "/missing/folder", "x").empty());
}

}  // namespace
