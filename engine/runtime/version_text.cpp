// The program's version texts.
#include "engine/runtime/version_text.h"

#include <cstdarg>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/text_format.h"

#ifndef PELGOR_BUILD_ID
// Takes effect only when the build sets no id. A replacement must be a string literal too, since
// it initialises a char array.
#define PELGOR_BUILD_ID "0"
#endif

// Builds the program's version texts from fixed words and, for the full text, a format from the
// language file. The blank after \xAE also ends that hex escape.
const char version_edition_name[] = "Pelgor\xC2\xAE Nilo";
const char version_number[] = "9.4.0";
const char version_long_number[] = "9.4.0 x64";
const char version_processor[] = "Intel";
const char version_build_id[] = PELGOR_BUILD_ID;
const int version_release_date[3] = {2023, 4, 25};

static std::string format_text(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    return text;
}

std::string version_string()
{
    const char *format = GetResourceString(msg_version_text);
    // A missing or empty message falls back to a built-in format with the same four arguments.
    return format_text(format && *format ? format : "%s %s (%s) %s", version_edition_name, version_long_number,
                         version_processor, version_build_id);
}

std::string short_version_string() { return std::string(version_edition_name) + " " + version_number; }

std::string long_version_text() { return version_long_number; }

std::string version_resource_id() { return std::string("9,4,0,") + version_build_id; }

int print_version_line(FILE *to)
{
    bool load = !language_file_block();
    if (load) LoadResourceStrings(0, nullptr);
    std::string line = version_string() + "\n";
    // The line is already a string of its own, so the language texts can be released before it is
    // written.
    if (load) LoadResourceStrings(1, nullptr);
    return fputs(line.c_str(), to) >= 0 && fflush(to) == 0 ? 0 : 1;
}
