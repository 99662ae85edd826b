// Splitting and joining the data-file list.
#include "gui/experiments/data_file_list.h"

// Converts between the comma-joined text and its list of names, with no quoting or trimming.
std::vector<std::string> split_data_files(const std::string &text)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        // "a,,b" gives "a", "" and "b"; for "a," the start reaches the end after the comma and the
        // loop stops with "a" alone.
        if (comma == std::string::npos) {
            names.push_back(text.substr(start));
            break;
        }
        names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

std::string join_data_files(const std::vector<std::string> &names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); i++) {
        if (i) text += ',';
        text += names[i];
    }
    return text;
}

bool is_storable_data_file(const std::string &name) { return name.find(',') == std::string::npos; }
