#include "engine/runtime/help_pages.h"

#include <sys/stat.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"

namespace {

std::string data_folder()
{
    char folder[4096];
    shared_data_dir(folder, sizeof folder);
    std::string text(folder);
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string documentation_address()
{
    // from the file: the program lets its settings table go after its start, and a table
    // loaded for a moment may hold changes not yet written
    if (!ini_table_loaded()) return trimmed(ini_file_value("DocumentationAddress"));
    return get_profile_string("DocumentationAddress", "") ? trimmed(text_path.line_buffer) : std::string();
}

std::string help_index_file() { return data_folder() + "Help/HTML/index.html"; }

std::string help_read_me_file() { return data_folder() + "Help/readme.html"; }

bool help_file_exists(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string help_page_path(const std::string &page)
{
    const std::string file = page.substr(0, page.find_first_of("?#"));
    // a page is a name below the folder: never absolute, never a way out of it
    if (!file.empty() && file[0] != '/' && file.find("..") == std::string::npos) {
        const std::string path = data_folder() + "Help/HTML/" + file;
        if (help_file_exists(path)) return path;
    }
    const std::string index = help_index_file();
    return help_file_exists(index) ? index : std::string();
}
