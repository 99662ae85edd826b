// The program's version texts: the full one for the About box and reports, the short one
// for window titles, and the long version number. The product and version words are fixed
// here; the wording around them is message 1805 of the language file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The words themselves, for callers that need them apart (the problem report).
extern const char version_edition_name[];  // "Pelgor® Nilo"
extern const char version_number[];        // "9.4.0"
extern const char version_long_number[];   // "9.4.0 x64"
extern const char version_processor[];     // "Intel"
extern const char version_build_id[];      // fixed when the program is built
// The release date of this version: year, month (1 to 12), day. The latest-version check
// compares dates only, never version numbers.
extern const int version_release_date[3];

// Message 1805 with the edition name, the long version, the processor and the build id.
std::string version_string();
// The edition name, a blank and "9.4.0".
std::string short_version_string();
// "9.4.0 x64"
std::string long_version_text();
// The version's four numbers joined by commas: major,minor,patch,build.
std::string version_resource_id();
// "--version" of both programs: version_string() and a line feed on `to`, in the language
// file's wording (the file is loaded for the call when none is, and released again).
// 0 when written, 1 when the stream failed.
int print_version_line(FILE *to);
