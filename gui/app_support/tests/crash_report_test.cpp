// The crash report against a web host of the test's own (https, its certificate trusted by
// this program alone): the form's parts arrive in order with their names, values, file
// names and types; the server's answer decides the message the user sees; without a
// trusted server, or without a valid address, the user is told it failed.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/version_text.h"
#include "gui/app_support/crash_report_sender.h"
#include "gui/app_support/https_client.h"
#include "gui/app_support/message_maps.h"
#include "gui/app/tests/local_https_host.h"

namespace {

// Drives SendCrashReport end to end against a host that stores what it is sent and answers as
// told. The two sides meet in files under served(): answer_with leaves the status and body to
// give, and take_post reads the stored request, deletes it and splits it into parts. The settings
// file names the host, so write_settings has to come before the send. The host is made on the
// first call and then shared by the tests until the program ends.
local_https_host &report_host()
{
    static local_https_host host("crash_report_host");
    return host;
}

// One part of a multipart form as it arrived.
struct received_part {
    std::string name, file_name, content_type, value;
    bool has_file_name = false;
};

// What the host received: the path posted to and the form's parts in order; empty parts
// when nothing came or the form does not parse.
struct received_post {
    std::string path;
    std::vector<received_part> parts;
};

// Returns what stands between the quotes after the field, or an empty string when the field is
// absent. A search for name also matches the tail of filename, so the result is right only while
// name comes first in the headers.
std::string header_field(const std::string &headers, const std::string &field)
{
    const std::string key = field + "=\"";
    size_t at = headers.find(key);
    if (at == std::string::npos) return std::string();
    at += key.size();
    return headers.substr(at, headers.find('"', at) - at);
}

received_post take_post()
{
    received_post post;
    const std::filesystem::path posted = report_host().served() / "posted";
    if (!std::filesystem::exists(posted)) return post;
    std::string all = test_support::read_file(posted);
    // Removed once read, so that the next call sees a new request or nothing, not this one again.
    std::filesystem::remove(posted);
    // The stored file holds the path on line one, the content type on line two and the untouched
    // body after that.
    const size_t first_line = all.find('\n'), second_line = all.find('\n', first_line + 1);
    post.path = all.substr(0, first_line);
    const std::string type = all.substr(first_line + 1, second_line - first_line - 1);
    const std::string body = all.substr(second_line + 1);
    const size_t b = type.find("boundary=");
    if (type.rfind("multipart/form-data", 0) != 0 || b == std::string::npos) return post;
    // The 9 skips the word boundary and its equals sign. All that follows on the line is taken as
    // the boundary, so it has to be the last parameter and unquoted.
    const std::string delimiter = "--" + type.substr(b + 9);
    size_t at = body.find(delimiter);
    // At the top of each turn at stands on a delimiter; the closing one is followed by two dashes
    // and ends the loop.
    while (at != std::string::npos && body.compare(at + delimiter.size(), 2, "--") != 0) {
        const size_t head = at + delimiter.size() + 2;  // past the line end
        const size_t content = body.find("\r\n\r\n", head);
        // The line end before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the value.
        const size_t next = body.find("\r\n" + delimiter, content);
        if (content == std::string::npos || next == std::string::npos) return received_post{post.path, {}};
        const std::string headers = body.substr(head, content - head);
        received_part part;
        part.name = header_field(headers, "name");
        part.has_file_name = headers.find("filename=\"") != std::string::npos;
        part.file_name = header_field(headers, "filename");
        const size_t t = headers.find("Content-Type: ");
        if (t != std::string::npos) part.content_type = headers.substr(t + 14, headers.find("\r\n", t) - t - 14);
        // The 4 skips the blank line after the headers. With content at 50 and next at 60 the
        // value starts at 54 and is 6 bytes long.
        part.value = body.substr(content + 4, next - content - 4);
        post.parts.push_back(part);
        // Steps over the line end only, which puts at on the next delimiter.
        at = next + 2;
    }
    return post;
}

// Each stream is a temporary that closes at the end of its statement, so both files are complete
// when this returns and a send may follow at once.
void answer_with(int status, const std::string &body)
{
    std::ofstream(report_host().served() / "answer_status") << status;
    std::ofstream(report_host().served() / "answer", std::ios::binary) << body;
}

// Answers every message box shown with OK, unseen, keeping each caption and text.
class shown_messages : public wxModalDialogHook {
public:
    shown_messages() { Register(); }
    ~shown_messages() override { Unregister(); }
    std::vector<std::pair<std::string, std::string>> shown;  // caption, text
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog))
            shown.emplace_back(box->GetCaption().utf8_string(), box->GetMessage().utf8_string());
        // Any result but wxID_NONE makes wxWidgets skip the dialog and use that result, so no test
        // blocks on a box. Other dialogs are answered too, but not recorded.
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

// Loads the language texts once for the suite, as the expected captions and messages come from
// them. Each test then starts with the host trusted, no stored request and a plain 200 answer, and
// ends with the settings file deleted.
class CrashReport : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        RebuildMessageMaps();
    }
    void SetUp() override
    {
        set_https_authorities_for_test(report_host().certificate());
        std::filesystem::remove(report_host().served() / "posted");
        answer_with(200, "OK");
        char path[1100];
        settings_path = engine_ini_path(path, 0);
    }
    void TearDown() override
    {
        set_https_authorities_for_test(std::string());
        std::filesystem::remove(settings_path);
    }
    void write_settings(const std::string &host)
    {
        // The text is kept in settings_text so that a test can compare the uploaded settings with
        // it byte for byte.
        settings_text = "[pelgor]\nCrashReportHost=" + host + "\nCrashReportAccess=" + std::string(64, 'k') + "\n";
        std::ofstream(settings_path, std::ios::binary) << settings_text;
    }
    std::string settings_path, settings_text;
};

const std::string success = "Success", sent = "The error report was sent to us. Thank you.";
const std::string failure = "Failure", not_sent = "Could not send error report. Thank you for trying though.";

TEST_F(CrashReport, TheFormArrivesWithItsPartsInOrder)
{
    test_support::temp_folder dumps("crash_dumps");
    // The length is given because the bytes contain a zero: without it the string would end after
    // the first 4 of its 8 bytes.
    const std::string dump_bytes("MDMP\0\1\2\xff", 8);
    std::ofstream(dumps.file("run-17.dmp"), std::ios::binary) << dump_bytes;
    write_settings(report_host().host());
    shown_messages messages;
    // The folder is passed with its closing slash and the dump by its bare name; the form is
    // expected to show it as run-17.dmp.
    SendCrashReport(1, true, true, "a@example.org", "It stopped while saving.", "run-17", dumps.path().string() + "/");
    received_post post = take_post();
    EXPECT_EQ(post.path, crash_report_path);
    tag_platform_info platform = newgui_get_platform_info();
    struct row {
        int n;
        const char *name;
        // A std::string rather than a pointer, so that the dump in row 16 is compared past its
        // zero byte.
        std::string value;
        const char *file_name;  // null: a text part without file name or type
        const char *type;
    } rows[] = {
        {1, "SOFTWARE_PROD", "Pelgor Nilo", nullptr, nullptr},
        {2, "BUILD_NUMBER", version_build_id, nullptr, nullptr},
        {3, "RESVERSIONID", version_resource_id(), nullptr, nullptr},
        {4, "YVERSION", "9.4.0 x64", nullptr, nullptr},
        {5, "GUI", "NEW", nullptr, nullptr},
        {6, "CRASH_REPORT_PASSWORD", std::string(64, 'k'), nullptr, nullptr},
        {7, "OS_Description", platform.os_description, nullptr, nullptr},
        {8, "DesktopEnviron", platform.desktop, nullptr, nullptr},
        {9, "Endianess", platform.endianness, nullptr, nullptr},
        {10, "OSFamily", platform.os_family, nullptr, nullptr},
        {11, "OSSystemID", platform.os_id, nullptr, nullptr},
        {12, "Processor", "Intel", nullptr, nullptr},
        {13, "EmailAddress", "a@example.org", nullptr, nullptr},
        {14, "Report", "It stopped while saving.", nullptr, nullptr},
        {15, "CopyTo", "a@example.org", nullptr, nullptr},
        {16, "dumpFileObject", dump_bytes, "run-17.dmp", "application/dmp"},
        {17, "pelgorINIFile", settings_text, settings_path.c_str(), "text/plain"},
    };
    // Must stop the test on a mismatch, because the loop indexes parts by row number: row 17 reads
    // parts[16].
    ASSERT_EQ(post.parts.size(), std::size(rows));
    for (const row &r : rows) {
        const received_part &p = post.parts[r.n - 1];
        EXPECT_EQ(p.name, r.name) << "part " << r.n;
        EXPECT_EQ(p.value, r.value) << "part " << r.n;
        EXPECT_EQ(p.has_file_name, r.file_name != nullptr) << "part " << r.n;
        EXPECT_EQ(p.file_name, r.file_name ? r.file_name : "") << "part " << r.n;
        EXPECT_EQ(p.content_type, r.type ? r.type : "") << "part " << r.n;
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, success);
    EXPECT_EQ(messages.shown[0].second, sent);

    // without the copy, the settings and a readable dump: the parts stay, empty
    SendCrashReport(0, false, false, "a@example.org", "Again.", "missing", dumps.path().string() + "/");
    post = take_post();
    // The count stays at 17 although three values are now empty. The indexes below are one less
    // than the row numbers above, so parts[4] is the GUI row.
    ASSERT_EQ(post.parts.size(), std::size(rows));
    EXPECT_EQ(post.parts[4].value, "OLD");
    EXPECT_EQ(post.parts[14].value, "") << "no copy asked for";
    EXPECT_EQ(post.parts[15].value, "") << "the dump cannot be read";
    EXPECT_EQ(post.parts[15].file_name, "missing.dmp");
    EXPECT_EQ(post.parts[16].value, "") << "settings not included";
    EXPECT_EQ(post.parts[16].file_name, "");
    EXPECT_EQ(post.parts[16].content_type, "text/plain");
}

TEST_F(CrashReport, TheAnswersBodyDecidesWhatTheUserIsTold)
{
    write_settings(report_host().host());
    struct row {
        int n;
        int status;
        const char *body;
        // References to the constants above, which outlive the rows.
        const std::string &caption, &text;
    } rows[] = {
        {1, 200, "PELGOR_INVALID", failure, not_sent},
        {2, 403, "PELGOR_INVALID", failure, not_sent},
        {3, 500, "", success, sent},  // the status code is not looked at
        {4, 200, "Thanks", success, sent},
    };
    for (const row &r : rows) {
        answer_with(r.status, r.body);
        // A new hook for each row, so the count of one message below covers this send alone.
        shown_messages messages;
        SendCrashReport(1, false, false, "", "", "none", "/nonexistent/");
        // Shows that the form did arrive, so a failure message in this row comes from the answer
        // and not from a lost connection.
        EXPECT_FALSE(take_post().parts.empty()) << "row " << r.n;
        ASSERT_EQ(messages.shown.size(), 1u) << "row " << r.n;
        EXPECT_EQ(messages.shown[0].first, r.caption) << "row " << r.n;
        EXPECT_EQ(messages.shown[0].second, r.text) << "row " << r.n;
    }
}

TEST_F(CrashReport, NothingGoesOutWithoutAValidTrustedServer)
{
    struct row {
        int n;
        std::string host;
        bool trusted;
    } rows[] = {
        {1, "", true},                                       // no server configured
        {2, report_host().host(), false},                    // its certificate is not trusted
        {3, report_host().host() + "/elsewhere?x=", true},   // not an address alone
        {4, "user@" + report_host().host(), true},
        {5, "127.0.0.1:1", true},                            // nobody listens
    };
    for (const row &r : rows) {
        write_settings(r.host);
        // Replaces the trust given in SetUp, for this row's send only; the next row sets its own.
        set_https_authorities_for_test(r.trusted ? report_host().certificate() : std::string());
        shown_messages messages;
        SendCrashReport(1, false, false, "", "", "none", "/nonexistent/");
        // SetUp cleared any stored request and each row takes its own, so parts found here could
        // only come from this send.
        EXPECT_TRUE(take_post().parts.empty()) << "row " << r.n;
        ASSERT_EQ(messages.shown.size(), 1u) << "row " << r.n;
        EXPECT_EQ(messages.shown[0].first, failure) << "row " << r.n;
        EXPECT_EQ(messages.shown[0].second, not_sent) << "row " << r.n;
    }
    // The counterpart to the rejected rows: a host name with a port and a bracketed IPv6 address
    // with a port are both accepted.
    EXPECT_TRUE(crash_report_host_is_valid("reports.example.org:8443"));
    EXPECT_TRUE(crash_report_host_is_valid("[::1]:8443"));
}

}  // namespace
