// The crash report's post through libcurl and the message that tells the user its outcome.
#include "gui/app_support/crash_report_sender.h"

#include <fstream>
#include <sstream>

#include <wx/msgdlg.h>

#include "engine/runtime/settings_file.h"
#include "gui/app_support/crash_report_messages.h"
#include "gui/app_support/https_client.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/settings_value.h"

namespace {

// Gathers, posts and judges one crash report in a single blocking pass. SendCrashReport reads the
// dump, the optional settings file and the server settings, and passes the ordered parts to
// post_crash_report, where libcurl hands the reply to keep_answer piece by piece.
// crash_report_accepted then decides which message is shown. A default outcome counts as
// unanswered, so an early return needs no error handling of its own.
size_t keep_answer(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<std::string *>(user);
    const size_t n = size * count;
    // The body never grows past the limit, so this subtraction cannot wrap. With 4000 bytes kept
    // and 200 arriving, room is 96: 96 are appended and 200 returned, since libcurl aborts a
    // transfer whose callback reports fewer bytes than it was given.
    const size_t room = crash_report_answer_limit - body->size();
    body->append(data, n < room ? n : room);
    return n;  // the rest is read and dropped, so that a long answer is still an answer
}

std::string whole_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string setting(const char *key) { return std::string(read_setting_value(key).utf8_str()); }

}  // namespace

bool crash_report_host_is_valid(const std::string &host)
{
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return false;
    }
    return host.front() != ':' && host.front() != '.' && host.front() != '-';
}

tag_crash_send_outcome post_crash_report(const std::string &host, const std::vector<tag_report_part> &parts)
{
    tag_crash_send_outcome outcome;
    if (!crash_report_host_is_valid(host)) return outcome;
    https_library_start();
    CURL *curl = curl_easy_init();
    if (!curl) return outcome;
    curl_mime *form = curl_mime_init(curl);
    for (const tag_report_part &part : parts) {
        curl_mimepart *p = curl_mime_addpart(form);
        curl_mime_name(p, part.name.c_str());
        // The size is passed explicitly because a dump can contain zero bytes, which would end a C
        // string early.
        curl_mime_data(p, part.value.data(), part.value.size());
        if (part.is_file) {
            curl_mime_filename(p, part.file_name.c_str());
            curl_mime_type(p, part.content_type.c_str());
        }
    }
    const std::string address = "https://" + host + crash_report_path;
    https_request_options(curl, address, 30L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_answer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &outcome.body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_easy_cleanup(curl);
    // The form is separate from the handle and must outlive the transfer that reads it.
    curl_mime_free(form);
    // a transfer cut off after the status line is no answer either: its body is not whole
    outcome.answered = code == CURLE_OK && outcome.status != 0;
    if (!outcome.answered) outcome.body.clear();
    return outcome;
}

// The answered test is essential: a failed transfer leaves an empty body, which differs from the
// refusal text and would otherwise count as accepted.
bool crash_report_accepted(const tag_crash_send_outcome &outcome)
{
    return outcome.answered && outcome.body != crash_report_refused;
}

void SendCrashReport(int new_gui, bool copy_to_sender, bool include_settings, const std::string &email,
                     const std::string &report, const std::string &dump_name, const std::string &dump_folder)
{
    tag_crash_report r;
    r.toolkit_gui = new_gui != 0;
    r.copy_to_sender = copy_to_sender;
    r.email = email;
    r.description = report;
    r.dump_name = dump_name + ".dmp";
    // The suffix is already in r.dump_name here: folder "/tmp/" and name "a1" read "/tmp/a1.dmp",
    // while the report carries just "a1.dmp".
    r.dump_bytes = whole_file(dump_folder + r.dump_name);
    if (include_settings) {
        char path[1100];
        engine_ini_path(path, 0);
        r.settings_path = path;
        r.settings_text = whole_file(path);
    }
    const std::string host = setting("CrashReportHost");
    tag_crash_send_outcome outcome;
    // Checked before the call so that the access text is not read and no parts are built when
    // there is nowhere to send them.
    if (crash_report_host_is_valid(host))
        outcome = post_crash_report(host,
                                    crash_report_parts(r, newgui_get_platform_info(), setting("CrashReportAccess")));
    const bool sent = crash_report_accepted(outcome);
    wxMessageBox(GetMessageText(sent ? key_crash_report_sent : key_crash_report_not_sent),
                 GetMessageText(sent ? key_crash_report_success : key_crash_report_failure),
                 wxOK | (sent ? wxICON_INFORMATION : wxICON_WARNING));
}
