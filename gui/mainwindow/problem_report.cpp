// The problem report's parts, their multipart text and the file they go to.
#include "gui/mainwindow/problem_report.h"

#include <fstream>

#include <wx/platinfo.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/version_text.h"

tag_platform_info newgui_get_platform_info()
{
    const wxPlatformInfo &info = wxPlatformInfo::Get();
    tag_platform_info platform;
    platform.os_description = std::string(info.GetOperatingSystemDescription().utf8_str());
    platform.desktop = std::string(info.GetDesktopEnvironment().utf8_str());
    platform.endianness = std::string(info.GetEndiannessName().utf8_str());
    platform.os_family = std::string(info.GetOperatingSystemFamilyName().utf8_str());
    platform.os_id = std::string(info.GetOperatingSystemIdName().utf8_str());
    platform.processor = version_processor;
    return platform;
}

std::vector<tag_report_part> problem_report_parts(const tag_problem_report &report, const tag_platform_info &platform,
                                                  const std::string &access_text)
{
    std::string long_version = long_version_text();
    return {
        {"SOFTWARE_PROD", "Pelgor Nilo"},
        {"BUILD_NUMBER", version_build_id},
        {"RESVERSIONID", version_resource_id()},
        {"YVERSION", long_version},
        {"GUI", report.toolkit_gui ? "NEW" : "OLD"},
        {"CRASH_REPORT_PASSWORD", access_text},
        {"OS_Description", platform.os_description},
        {"DesktopEnviron", platform.desktop},
        {"Endianess", platform.endianness},
        {"OSFamily", platform.os_family},
        {"OSSystemID", platform.os_id},
        {"Processor", platform.processor},
        {"EmailAddress", report.email},
        {"Report", report.description},
        {"CopyTo", report.copy_to_sender ? report.email : std::string()},
        {"dumpFileObject", "", true, "", "application/dmp"},
        {"pelgorINIFile", report.settings_text, true, report.settings_path, "text/plain"},
    };
}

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
        text += "\r\n\r\n" + part.value + "\r\n";
    }
    return text + "--" + boundary + "--\r\n";
}

std::string write_problem_report(const tag_problem_report &report, const std::string &folder,
                                 const std::string &stamp)
{
    std::string access = get_profile_string("CrashReportAccess", "") ? GV.line_buffer : "";
    std::string boundary = "pelgor-report-" + stamp;
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "problem-report-" + stamp + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::string();
    out << "Content-Type: multipart/form-data; boundary=" << boundary << "\r\n\r\n";
    out << problem_report_text(problem_report_parts(report, newgui_get_platform_info(), access), boundary);
    out.close();
    return out ? path : std::string();
}
