// Writes the argument codes of every text in the text table that takes arguments, as C++
// table rows the engine compiles in: a language file's text is used as a format only
// when it takes what the program's own text of that number takes.
//
//   yrf_signatures messages.tsv out.inc
// Rows are "number TAB text", "number TAB name TAB text" or "number TAB name TAB keys TAB
// text"; the text is the last field.
// The table's own checks belong to yrfc, which runs on the same file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "engine/runtime/format_signature.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: yrf_signatures TEXT_TABLE OUTPUT_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "%s: cannot open: %s\n", argv[1], strerror(errno));
        return 1;
    }
    std::map<long, std::string> codes_of;  // sorted, as the engine looks them up
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); i++) {
            char c = line[i];
            if (c == '\\' && i + 1 < line.size()) {
                c = line[++i];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text += c;
        }
        std::string codes = format_signature(text.c_str());
        if (!codes.empty()) codes_of[atol(line.c_str())] = codes;
    }
    std::string rows;
    for (const auto &[number, codes] : codes_of) rows += "{" + std::to_string(number) + ", \"" + codes + "\"},\n";
    std::string temp = std::string(argv[2]) + ".part";
    FILE *out = fopen(temp.c_str(), "wb");
    if (!out || fputs(rows.c_str(), out) < 0 || fclose(out) != 0 || rename(temp.c_str(), argv[2]) != 0) {
        fprintf(stderr, "%s: cannot write: %s\n", argv[2], strerror(errno));
        return 1;
    }
    return 0;
}
