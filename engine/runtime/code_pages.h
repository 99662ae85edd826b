// Code pages: the table of code pages a text file may be written in, the question that
// picks one, and the conversion of a text file from one code page to another.
#pragma once

#include <cstdint>
#include <string>

constexpr int n_code_pages = 19;
constexpr int code_page_utf8 = 65001;

struct tag_code_page_row {
    int code_page;
    const char *name;
};
// Row choice (1 to 19) is code_page_table[choice - 1]; row 1 is the default.
extern const tag_code_page_row code_page_table[n_code_pages];

// Asks for a row of the table (skip_first leaves UTF-8 out of the offer) and returns its
// number counted from 1, or -1 when cancelled. In quiet mode nothing is asked: the
// default row (default_choice, or 1 when it is no row number) is the answer.
int choose_code_page(const char *prompt, int skip_first, int default_choice);
// The code page of row choice; any other value itself when it is a code page of the
// table, else 65001.
int code_page_of(int choice);
// The name of row choice, else that of row 1.
const char *code_page_name(int choice);

// Converts a text file line by line from code-page choice from to choice to (1 to 19)
// into "tempNNN.tmp" beside it (the first free number below 1000) and returns that
// name, or null. Converting to UTF-8 drops a leading "{UTF-8}" line. Without a path the
// file is asked for, and each code page that is no row number (0) too; the converted file
// replaces the original, which is kept as name + ".bak".
char *convert_text_encoding(const char *path, int from, int to);

// The text converted from the code page to UTF-8, bytes that do not convert written as
// "?"; the text itself for 65001 or a code page the system cannot convert from.
std::string codepage_to_utf8(int code_page, const std::string &text);

// Where text stops converting from the code page to UTF-8: the offset of the first byte
// that is no character of it (or ends the text inside one), -1 when all of it converts;
// 0 when the system cannot convert from the code page at all.
int64_t first_unconverted_byte(int code_page, const std::string &text);
