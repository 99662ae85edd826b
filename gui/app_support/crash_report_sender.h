// Sending a crash report: its parts posted as one multipart form over https to the report
// server a setting names, and the user told how it went. Nothing in the program starts it,
// and no server is configured by default: without one nothing is sent.
#pragma once

#include <string>
#include <vector>

#include "gui/app_support/crash_report_form.h"

// Where on the report server the form goes.
constexpr char crash_report_path[] = "/php-bin/breakpad/index.php";
// The report server's answer when it refuses a report (for instance a wrong access text).
constexpr char crash_report_refused[] = "PELGOR_INVALID";

struct tag_crash_send_outcome {
    bool answered = false;  // false: no answer at all (the address, connection, secure channel or transfer failed)
    long status = 0;        // the answer's status code, when answered
    std::string body;       // its first bytes (at most crash_report_answer_limit)
};
constexpr size_t crash_report_answer_limit = 4096;

// host[:port] as a report server's address can be: a name or address and a port, nothing
// that would change the path or the scheme.
bool crash_report_host_is_valid(const std::string &host);

// Posts the parts (in order) to https://host + crash_report_path and waits for the answer,
// at most 30 s: https only, the server's certificate and name verified, no redirect
// followed. Nothing of the report is logged. An invalid host is not asked.
tag_crash_send_outcome post_crash_report(const std::string &host, const std::vector<tag_report_part> &parts);

// Whether the user is told the report arrived: an answer whose body is not the refusal,
// whatever its status code.
bool crash_report_accepted(const tag_crash_send_outcome &outcome);

// Sends a crash report and shows its outcome ("Success" or "Failure", OK only) on the main
// thread, which waits for the server meanwhile. The dump is dump_folder (ending in a
// separator) + dump_name + ".dmp"; an unreadable dump sends an empty part. With
// include_settings the per-user settings file goes along. The server is the setting
// "CrashReportHost" (host[:port]), its access text the setting "CrashReportAccess"; without
// a valid host nothing is sent and the failure is shown.
void SendCrashReport(int new_gui, bool copy_to_sender, bool include_settings, const std::string &email,
                     const std::string &report, const std::string &dump_name, const std::string &dump_folder);

