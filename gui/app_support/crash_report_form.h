// The parts of a crash or problem report in the order a report server takes them: the
// program's version, the platform, the user's e-mail address and description, the crash
// dump and the settings file when the user includes it.
#pragma once

#include <string>
#include <vector>

struct tag_platform_info {
    std::string os_description, desktop, endianness, os_family, os_id, processor;
};

struct tag_crash_report {
    bool toolkit_gui = true;
    std::string email, description;
    bool copy_to_sender = false;
    std::string settings_path, settings_text;  // both empty when not included
    std::string dump_name, dump_bytes;         // the dump's file name without folder; both empty without a dump
};

struct tag_report_part {
    std::string name, value;
    bool is_file = false;
    std::string file_name{}, content_type{};
};

// The six platform texts in their report order; the processor is "Intel" on this build.
tag_platform_info newgui_get_platform_info();

// The seventeen parts in order; access_text is the report server's access text (a
// setting). The two file parts are always there, empty when there is nothing to send.
std::vector<tag_report_part> crash_report_parts(const tag_crash_report &report, const tag_platform_info &platform,
                                                const std::string &access_text);
