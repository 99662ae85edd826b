// The encoding question of a model text file answered without asking, as it offers itself.
#include "engine/files/model_text_encoding.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/runtime/code_pages.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {

// The rows of the code-page table the question offers: UTF-8 for a line that reads as
// UTF-8, the Latin code page for any other.
constexpr int row_utf8 = 1;
constexpr int row_latin = 2;

bool valid_utf8(const std::string &line)
{
    for (size_t i = 0; i < line.size();) {
        auto c = static_cast<unsigned char>(line[i]);
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || i + n >= line.size()) return false;  // a stray byte, or a character cut off
        for (int k = 1; k <= n; k++)
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

bool has_high_byte(const std::string &line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

int unasked_model_text(const char *path, std::string *copy)
{
    copy->clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return 1;
    // A file marked as UTF-8 is decided by its first bytes: a large model is not read twice.
    char head[9] = {};
    file.read(head, sizeof head);
    const std::string start(head, static_cast<size_t>(file.gcount()));
    if (start.compare(0, 3, "\xEF\xBB\xBF") == 0 || start.compare(0, 8, "{UTF-8}\n") == 0 ||
        start.compare(0, 9, "{UTF-8}\r\n") == 0)
        return 1;
    file.clear();
    file.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    size_t first = 0;
    while (first < lines.size() && !has_high_byte(lines[first])) first++;
    if (first == lines.size() || valid_utf8(lines[first])) return 1;

    const int code_page = code_page_of(row_latin);
    for (size_t i = 0; i < lines.size(); i++) {
        int64_t at = first_unconverted_byte(code_page, lines[i]);
        if (at < 0) continue;
        if (static_cast<unsigned char>(lines[i][static_cast<size_t>(at)]) < 0x80) break;  // no conversion at all
        report(0, msg_error, GetResourceString(msg_legacy_text_refused), path, static_cast<int>(i + 1),
               static_cast<unsigned char>(lines[i][static_cast<size_t>(at)]), code_page_name(row_latin));
        return 0;
    }
    const char *made = convert_text_encoding(path, row_latin, row_utf8);
    if (!made) {
        report(0, msg_error, GetResourceString(msg_legacy_text_unconverted), path, code_page_name(row_latin));
        return 0;
    }
    *copy = made;
    report(0, msg_info, GetResourceString(msg_legacy_text_read), path, static_cast<int>(first + 1),
           code_page_name(row_latin));
    return 1;
}
