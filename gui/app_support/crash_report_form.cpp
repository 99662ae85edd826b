// The report's parts and the platform texts they carry.
#include "gui/app_support/crash_report_form.h"

#include <wx/platinfo.h>

#include "engine/runtime/version_text.h"

// Turns a filled-in report into the ordered list of named parts that post_crash_report sends,
// without reading files or using the network. newgui_get_platform_info gathers the platform texts
// from wxWidgets as UTF-8 and takes the processor text from the version constants. The caller
// hands that record, the report and the access text to crash_report_parts, which adds the version
// texts.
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

// A request for a copy travels as an address: CopyTo repeats the email when copy_to_sender is set
// and is otherwise empty, but still present. Only the last two entries set is_file, which makes
// the sender add a file name and content type.
std::vector<tag_report_part> crash_report_parts(const tag_crash_report &report, const tag_platform_info &platform,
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
        {"dumpFileObject", report.dump_bytes, true, report.dump_name, "application/dmp"},
        {"pelgorINIFile", report.settings_text, true, report.settings_path, "text/plain"},
    };
}
