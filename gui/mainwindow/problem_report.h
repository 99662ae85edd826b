// A problem report kept as a file: the multipart form text a report server would take, with
// the program's version, the platform, the user's e-mail address and description, and the
// settings file when the user includes it. No dump is made and nothing is sent: the file
// is written in the settings folder for the user to pass on.
#pragma once

#include <string>
#include <vector>

#include "gui/app_support/crash_report_form.h"

// A problem report carries no dump.
using tag_problem_report = tag_crash_report;

// The parts as multipart form text with boundary.
std::string problem_report_text(const std::vector<tag_report_part> &parts, const std::string &boundary);

// Writes the report into folder as "problem-report-<stamp>.txt"; the path written, or
// empty when the file could not be written.
std::string write_problem_report(const tag_problem_report &report, const std::string &folder,
                                 const std::string &stamp);

// Where the user sends the file: the https address of the report server on host (the
// CrashReportHost setting), or the empty text when host names none or no valid host.
std::string problem_report_address(const std::string &host);
