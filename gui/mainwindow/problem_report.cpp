// The problem report's multipart text and the file it goes to.
#include "gui/mainwindow/problem_report.h"

#include <fstream>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/crash_report_sender.h"

// Values go in verbatim, so boundary must not occur inside any of them.
std::string problem_report_text(const std::vector<tag_report_part> &parts, const std::string &boundary)
{
    std::string text;
    for (const tag_report_part &part : parts) {
        text += "--" + boundary + "\r\n";
        text += "Content-Disposition: form-data; name=\"" + part.name + "\"";
        if (part.is_file) {
            text += "; filename=\"" + part.file_name + "\"\r\n";
            text += "Content-Type: " + part.content_type;
        }
        // The first line end closes whichever header came last, which is why the headers above
        // leave theirs off; the second makes the blank line before the value.
        text += "\r\n\r\n" + part.value + "\r\n";
    }
    // The trailing hyphens mark the end of the form; an empty parts list gives this line alone.
    return text + "--" + boundary + "--\r\n";
}

std::string write_problem_report(const tag_problem_report &report, const std::string &folder,
                                 const std::string &stamp)
{
    std::string access = get_profile_string("CrashReportAccess", "") ? text_path.line_buffer : "";
    std::string boundary = "pelgor-report-" + stamp;
    // Folder "/a" with stamp "7" gives "/a/problem-report-7.txt"; an empty folder gives a path
    // relative to the working directory.
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "problem-report-" + stamp + ".txt";
    // Binary mode keeps the "\r\n" pairs from being translated on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::string();
    out << "Content-Type: multipart/form-data; boundary=" << boundary << "\r\n\r\n";
    out << problem_report_text(crash_report_parts(report, newgui_get_platform_info(), access), boundary);
    out.close();
    // Closing flushes the buffer, so a late write failure, such as a full disk, shows here.
    return out ? path : std::string();
}

std::string problem_report_address(const std::string &host)
{
    return crash_report_host_is_valid(host) ? "https://" + host + crash_report_path : std::string();
}
