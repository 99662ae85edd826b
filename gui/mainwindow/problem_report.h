// A problem report kept as a file: the multipart form text a report server would take, with
// the program's version, the platform, the user's e-mail address and description, and the
// settings file when the user includes it. No dump is made and nothing is sent: the file
// is written in the settings folder for the user to pass on.
#pragma once

#include <string>
#include <vector>

struct tag_platform_info {
    std::string os_description, desktop, endianness, os_family, os_id, processor;
};

struct tag_problem_report {
    bool toolkit_gui = true;
    std::string email, description;
    bool copy_to_sender = false;
    std::string settings_path, settings_text;  // both empty when not included
};

struct tag_report_part {
    std::string name, value;
    bool is_file = false;
    std::string file_name, content_type;
};

// The six platform texts in their report order; the processor is "Intel" on this build.
tag_platform_info newgui_get_platform_info();

// The seventeen parts in order. The report server's access text is a setting; the dump
// part stays empty, as no dump is made.
std::vector<tag_report_part> problem_report_parts(const tag_problem_report &report, const tag_platform_info &platform,
                                                  const std::string &access_text);
// The parts as multipart form text with boundary.
std::string problem_report_text(const std::vector<tag_report_part> &parts, const std::string &boundary);

// Writes the report into folder as "problem-report-<stamp>.txt"; the path written, or
// empty when the file could not be written.
std::string write_problem_report(const tag_problem_report &report, const std::string &folder,
                                 const std::string &stamp);
