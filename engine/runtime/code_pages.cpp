// The code-page table, the code-page question and the line-by-line conversion of a text
// file between code pages (through the C library's character-set conversion).
#include "engine/runtime/code_pages.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"

// Choice numbers elsewhere are 1-based positions in this table, so moving a row changes what a
// stored choice means. UTF-8 has to stay first: choice 1 is the fallback of choose_code_page in
// quiet mode and of code_page_name.
const tag_code_page_row code_page_table[n_code_pages] = {
    {65001, "Unicode UTF-8 (Pelgor Standard)"},
    {1252, "ANSI Standard (ASCII + Latin)"},
    {1256, "Arabic"},
    {1257, "Baltic (Windows)"},
    {28592, "Central European"},
    {1250, "Central European (Windows)"},
    {936, "Chinese, Simplified"},
    {950, "Chinese, Traditional (BIG5)"},
    {866, "Cyrillic (DOS)"},
    {20866, "Cyrillic (KO18-R)"},
    {1251, "Cyrillic (Windows)"},
    {1253, "Greek (Windows)"},
    {1255, "Hebrew (ISO-Visual)"},
    {932, "Japanese (Shift JIS)"},
    {949, "Korean"},
    {50225, "Korean (ISO)"},
    {874, "Thai"},
    {1254, "Turkish (Windows)"},
    {1258, "Vietnamese"},
};

namespace {

// The C library's name of a code page of the table.
std::string charset_name(int code_page)
{
    switch (code_page) {
    case 65001: return "UTF-8";
    case 28592: return "ISO-8859-2";
    case 20866: return "KOI8-R";
    case 50225: return "ISO-2022-KR";
    case 936: return "CP936";
    case 950: return "CP950";
    case 932: return "CP932";
    case 949: return "CP949";
    case 866: return "CP866";
    case 874: return "CP874";
    default: break;
    }
    return "CP" + std::to_string(code_page);
}

// Converts text through cd; bytes that do not convert are written as "?".
std::string convert_line(iconv_t cd, const char *text)
{
    std::string out;
    char buffer[4096];
    char *in = const_cast<char *>(text);
    size_t in_left = strlen(text);
    while (in_left > 0) {
        char *put = buffer;
        size_t put_left = sizeof buffer;
        size_t r = iconv(cd, &in, &in_left, &put, &put_left);
        out.append(buffer, put - buffer);
        // E2BIG only means that the buffer is full: iconv has moved in forward, and the next pass
        // goes on with an empty buffer. Any other error, a character cut off at the end of the
        // text included, costs one byte and writes one "?", so the loop always advances.
        if (r == (size_t)-1 && errno != E2BIG) {
            out += '?';
            ++in;
            --in_left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char *put = buffer;
    size_t put_left = sizeof buffer;
    // This also puts cd back into its initial state, so the same converter can serve the next
    // line.
    iconv(cd, nullptr, nullptr, &put, &put_left);  // a stateful target ends its shift state
    out.append(buffer, put - buffer);
    return out;
}

}  // namespace

// Returns a 1-based table position, or -1 when the list gives no pick. Quiet mode asks nothing and
// takes the default, or 1 if that is out of range.
int choose_code_page(const char *prompt, int skip_first, int default_choice)
{
    if (get_quiet_messages()) return default_choice >= 1 && default_choice <= n_code_pages ? default_choice : 1;
    int first = skip_first ? 1 : 0;
    const char *items[n_code_pages];
    for (int i = first; i < n_code_pages; ++i) items[i - first] = code_page_table[i].name;
    // List positions start at 0 and shift by one more when the first row is left out: with
    // skip_first, default 3 preselects item 1, and picking item 1 returns 3 again.
    int selected = default_choice >= 1 + first && default_choice <= n_code_pages ? default_choice - 1 - first : -1;
    int picked = choose_one_from_list(prompt, items, n_code_pages - first, selected);
    return picked < 0 ? -1 : picked + 1 + first;
}

// Takes either a table position or a code page number. The two cannot be confused, as the smallest
// code page in the table, 866, is far above the row count. Anything else counts as UTF-8.
int code_page_of(int choice)
{
    if (choice >= 1 && choice <= n_code_pages) return code_page_table[choice - 1].code_page;
    for (const tag_code_page_row &row : code_page_table)
        if (row.code_page == choice) return choice;
    return code_page_utf8;
}

const char *code_page_name(int choice)
{
    if (choice < 1 || choice > n_code_pages) choice = 1;
    return code_page_table[choice - 1].name;
}

// With a path, the converted text stays in a new temporary file, whose name is returned, and the
// source is left alone. With a null path the user is asked for the file, and the result is renamed
// over it. Here from and to must be table positions; a code page number such as 1252 is refused.
char *convert_text_encoding(const char *path, int from, int to)
{
    bool interactive = !path;
    if (interactive) {
        path = prompt_text_line(GetResourceString(msg_choose_text_file), "");
        if (!path || !*path) return nullptr;
        // A trial opening, closed again at once, so that an unreadable file is reported before the
        // code pages are asked for.
        if (!push_line_input_file(path, 0, 0, -1)) {
            report(0, 8, "%s", GetResourceString(msg_cannot_open_text_file));
            return nullptr;
        }
        pop_line_input();
        // code pages the caller already chose are not asked again
        if (from < 1 || from > n_code_pages) from = choose_code_page(GetResourceString(msg_choose_code_page), 0, 0);
        if (from < 0) return nullptr;
        if (to < 1 || to > n_code_pages) to = choose_code_page(GetResourceString(msg_target_code_page), 0, 0);
        if (to < 0) return nullptr;
    }
    if (from < 1 || from > n_code_pages || to < 1 || to > n_code_pages) return nullptr;
    int source = code_page_of(from), target = code_page_of(to);

    char *folder = nullptr;
    join_path(nullptr, path, &folder, nullptr, nullptr);
    // the first free name this program creates: another converting in the same folder at
    // once takes another
    char *output = nullptr;
    FILE *out = nullptr;
    for (int n = 0; n < 1000 && !output; ++n) {
        char name[16];
        snprintf(name, sizeof name, "temp%3.3d.tmp", n);
        char *candidate = expand_path(folder, name);
        if (file_exists(candidate, 0)) continue;
        // The "x" makes creation fail if the file already exists, so this call, not the check
        // above, decides who owns the name.
        out = fopen(candidate, "wx");
        if (out) output = candidate;
    }
    if (!output) return nullptr;

    iconv_t cd = iconv_open(charset_name(target).c_str(), charset_name(source).c_str());
    // The input is pushed only once the converter exists, so the failure branch has no input to
    // pop.
    bool opened = cd != (iconv_t)-1 && push_line_input_file(path, 0, 0, -1);
    if (!opened) {
        if (cd != (iconv_t)-1) iconv_close(cd);
        fclose(out);
        file_delete(output, 1);
        return nullptr;
    }
    bool first = true, ok = true;
    while (read_nonblank_line(0, 0)) {
        // The marker would be wrong to convert as text, so a first line that begins with it is
        // left out whole when the target is UTF-8.
        bool drop = first && target == code_page_utf8 && strncmp(text_path.current_line, "{UTF-8}", 7) == 0;
        first = false;
        if (drop) continue;
        std::string line = convert_line(cd, text_path.current_line);
        if (fputs(line.c_str(), out) < 0 || fputc('\n', out) == EOF) ok = false;
    }
    pop_line_input();
    iconv_close(cd);
    // Buffered text may be written only here, so a full disk can first show up as a failing
    // fclose.
    if (fclose(out) != 0) ok = false;
    if (!ok) {
        file_delete(output, 1);
        return nullptr;
    }
    if (interactive) {
        // The rename runs only after file_backup has reported success.
        if (!file_backup(path) || !file_rename(output, path)) return nullptr;
    }
    return output;
}

std::string codepage_to_utf8(int code_page, const std::string &text)
{
    if (code_page == code_page_utf8 || text.empty()) return text;
    iconv_t cd = iconv_open("UTF-8", charset_name(code_page).c_str());
    // Without a converter the text comes back as it was, with no report.
    if (cd == (iconv_t)-1) return text;
    // convert_line stops at a NUL: the text is converted piece by piece around them
    std::string out;
    size_t start = 0;
    // The test is <= so that a text ending in NUL gets one last, empty piece: "a" plus NUL sets
    // start to 2, equal to the size, and the search then ends the loop.
    while (start <= text.size()) {
        size_t nul = text.find('\0', start);
        std::string piece = text.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        out += convert_line(cd, piece.c_str());
        if (nul == std::string::npos) break;
        out += '\0';
        start = nul + 1;
    }
    iconv_close(cd);
    return out;
}

// Returns the offset of the first byte that iconv rejects, or -1 if all convert. UTF-8 text is not
// examined and gives -1; a missing converter gives 0.
int64_t first_unconverted_byte(int code_page, const std::string &text)
{
    if (code_page == code_page_utf8) return -1;
    iconv_t cd = iconv_open("UTF-8", charset_name(code_page).c_str());
    if (cd == (iconv_t)-1) return 0;
    char *in = const_cast<char *>(text.data());
    size_t in_left = text.size();
    int64_t at = -1;
    while (in_left > 0) {
        char buffer[4096];
        char *put = buffer;
        size_t put_left = sizeof buffer;
        // On an error iconv leaves in at the start of the offending sequence: for code page 932,
        // "ab" followed by a lone lead byte gives 2. The converted output is thrown away.
        if (iconv(cd, &in, &in_left, &put, &put_left) == (size_t)-1 && errno != E2BIG) {
            at = in - text.data();
            break;
        }
    }
    iconv_close(cd);
    return at;
}
