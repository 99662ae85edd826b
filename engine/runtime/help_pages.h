// Where the help pages lie: at the user's documentation address (the "DocumentationAddress"
// setting) when one is set; else those the program ships in its data folder, the help
// index and its pages in the shared documentation folder (Help/HTML/), the read-me in the
// help folder (Help/). Both roads' help items and buttons open pages through these.
#pragma once

#include <string>

// The documentation address of the settings file as it is on disk, blanks around it cut;
// empty when none is set.
std::string documentation_address();

// Where the shipped help index and read-me lie (whether or not they are there).
std::string help_index_file();
std::string help_read_me_file();
bool help_file_exists(const std::string &path);

// The path of a shipped page (relative to the shared documentation folder; a "?" or "#"
// part is not part of the file) when the folder holds it, else the help index's path when
// that is there, else empty.
std::string help_page_path(const std::string &page);

// The page both equation editors' help buttons open: the kinds of variable and their forms.
constexpr const char *variable_types_help_page = "documentation/ref_variable_types.html";
