// The equation scanner: characters of the shared line input to tokens, with the token log
// and the few keywords the scanner acts on at once (:MACRO:, :END OF MACRO:, #INCLUDE and
// the sketch and settings markers). Names are classified in scanner_names.cpp.
#include "engine/model/scanner.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/model/builtin_table.h"
#include "engine/model/macros.h"
#include "engine/model/model_file_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner_state.h"
#include "engine/model/sketch_marker.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/thread_exit.h"

thread_local constinit tag_scan_state scan_state{};

namespace {

void release_scanner_buffer() { reset_scanner(1); }

// The next byte under the line cursor, reading a new line when the current one is used up;
// 0 at the end of the input, without moving the cursor.
int input_char()
{
    if (!text_path.cursor) return 0;
    if (text_path.cursor == text_path.line_buffer && text_path.line_buffer[0] == line_input_end_mark) return 0;
    while (*text_path.cursor == 0) {
        if (read_line(1) == 0 || text_path.cursor[0] == line_input_end_mark) return 0;
    }
    return static_cast<uint8_t>(*text_path.cursor++);
}

// A character that the stack gives again stands where the cursor is; move it on. Pushed-back
// characters from before the start of the current line are only counted (cursor_lag), so
// the cursor never leaves the line.
void cursor_forward()
{
    if (scan_state.cursor_lag > 0) --scan_state.cursor_lag;
    else if (text_path.cursor) ++text_path.cursor;
}

void cursor_back()
{
    if (text_path.cursor && text_path.cursor > text_path.current_line) --text_path.cursor;
    else ++scan_state.cursor_lag;
}

void ensure_buffer()
{
    if (scan_state.chars) return;
    release_at_thread_exit<release_scanner_buffer>();  // the buffer a thread leaves behind when it ends
    scan_state.size = scan_buffer_step;
    scan_state.chars = static_cast<char *>(sized_alloc(2 * static_cast<size_t>(scan_state.size)));
    scan_state.count = scan_state.n_pushed = scan_state.cursor_lag = 0;
}

int raw_char()
{
    if (scan_state.n_pushed > 0) {
        int c = static_cast<uint8_t>(scan_state.chars[scan_state.size + --scan_state.n_pushed]);
        cursor_forward();
        return c;
    }
    return input_char();
}

// Collects a run of blanks: one SPACE_TOKEN, or MSPACE_TOKEN runs of at most 255 (a count
// byte of 0 would end the stored text).
void log_blanks()
{
    int n = 1;
    int c;
    while ((c = peek_plain()) == ' ') {
        take_plain();
        ++n;
    }
    if (c < 0) {
        while ((c = next_char()) == ' ') ++n;
        unget_char();
    }
    while (n > 255) {
        token_log_append_blank(MSPACE_TOKEN);
        token_log_append_blank(255);
        n -= 255;
    }
    if (n == 1) {
        token_log_append_blank(SPACE_TOKEN);
    } else {
        token_log_append_blank(MSPACE_TOKEN);
        token_log_append_blank(n);
    }
}

int bad_character(int c)
{
    if ((parse_state.scan_mode == 0 || parse_state.scan_mode == 1) && scan_error_listed())
        report_formatted(msg_error, scan_column(), GetResourceString(msg_illegal_character), c);
    parse_state.syntax_error_code = parse_state.reported_error_code = 1037;
    token_log_append_code(BAD_TOKEN);
    token_log_append_code(c);
    return BAD_TOKEN;
}

int end_marker()
{
    read_sketch_sections(parse_state.model);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Colon keywords

// The row of the colon keyword that starts with first and ends at a ":" (consumed), or -1
// with every character after first pushed back. Letters fold to upper case; a run of blanks
// and underscores counts as one blank.
int match_colon_keyword(int first)
{
    static_assert(n_colon_keywords <= 32);
    uint32_t candidates = (1u << n_colon_keywords) - 1;
    int pos = 0;
    int read = 0;
    int c = fold_letter(first);
    for (;;) {
        for (int row = 0; row < n_colon_keywords; row++)
            if ((candidates >> row & 1) && (colon_keywords[row].text[pos] == 0 || colon_keywords[row].text[pos] != c))
                candidates &= ~(1u << row);
        if (!candidates) break;
        ++pos;
        int d = next_char();
        ++read;
        if (d == ':') {
            for (int row = 0; row < n_colon_keywords; row++)
                if ((candidates >> row & 1) && colon_keywords[row].text[pos] == 0) return row;
            break;
        }
        if (d == ' ' || d == '_') {
            while ((d = next_char()) == ' ' || d == '_') ++read;
            unget_char();
            c = ' ';
        } else {
            c = fold_letter(d);
        }
    }
    while (read-- > 0) unget_char();
    return -1;
}

int colon_keyword(int row)
{
    int code = colon_keywords[row].code;
    switch (code) {
    case MACRO:
        if (parse_state.scan_mode == 1) break;
        // A definition inside a definition is refused; either way the header's parse error
        // abandons the definition in progress.
        if (parse_state.in_macro) code = BAD_TOKEN;
        parse_state.syntax_error_code = parse_state.reported_error_code = 1036;
        begin_macro_definition();
        if (code == BAD_TOKEN) return code;  // a bad token carries a raw byte: log nothing
        break;
    case NUMBER:
        parse_state.token_value.number = static_cast<float>(missing_value);
        token_log_append_code(LITERAL_TOKEN);
        token_log_append_text(":NA:");
        return NUMBER;
    case END_OF_MACRO:
        if (parse_state.in_macro && parse_state.scan_mode != 1) end_macro_definition();
        break;
    default:
        break;
    }
    token_log_append_code(code);
    return code;
}

int colon()
{
    int c = next_char();
    if (c == '=') {
        token_log_append_code(DATA_EQ);
        return DATA_EQ;
    }
    if (c < 128 && (char_class_table[c] & char_letter)) {
        int row = match_colon_keyword(c);
        if (row >= 0) return colon_keyword(row);
        if (c == 'L' && match_exact("\x7f<%^E!@")) return end_marker();
    }
    // A plain colon: subscript range definitions, mappings and macro outputs.
    unget_char();
    token_log_append_code(COLON);
    return COLON;
}

// ---------------------------------------------------------------------------------------
// Numbers, literals, comments, INCLUDE

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int number(int first)
{
    int n = 0;
    bool too_long = false;
    auto put = [&](int c) {
        if (n < scan_name_max) scan_state.text[n++] = static_cast<char>(c);
        else too_long = true;
    };
    // The digits straight from the line as long as they stand there; the rest, if any, the
    // long way. Inline at each of its uses, so that what it counts stays in registers.
    auto digits = [&]() __attribute__((always_inline)) {
        int c;
        while (is_digit(c = peek_plain())) {
            take_plain();
            put(c);
        }
        if (c >= 0) return;
        while (is_digit(c = next_char())) put(c);
        unget_char();
    };
    // Where the number began, for the message of one too long: the column is worked out
    // only then, from the cursor as it stood here.
    const char *start_cursor = text_path.cursor, *start_line = text_path.current_line;
    const int32_t start_lag = scan_state.cursor_lag;
    put(first);
    if (first != '.') {
        digits();
        int c = peek_plain();
        if (c == '.') take_plain();
        if (c == '.' || (c < 0 && match_exact("."))) {
            put('.');
            digits();
        }
    } else {
        digits();
    }
    int c = peek_plain();
    if (c >= 0 && c != 'E' && c != 'e') {
        // no exponent, and nothing to read for it
    } else if ((c = next_char()) == 'E' || c == 'e') {
        put(c);
        c = next_char();
        if (c == '+' || c == '-') put(c);
        else unget_char();
        digits();
    } else {
        unget_char();
    }
    scan_state.text[n] = 0;
    if (too_long) {
        long column = start_cursor && start_line ? start_cursor - start_line - start_lag : 0;
        int start_column = (column < 0 ? 0 : static_cast<int>(column)) - 1;
        if (scan_error_listed())
            report_formatted(msg_error, start_column < 0 ? 0 : start_column, GetResourceString(msg_number_too_long),
                             scan_name_max);
        parse_state.syntax_error_code = parse_state.reported_error_code = 1053;
        return BAD_TOKEN;
    }
    float value = number_text_value(scan_state.text);
    if (std::isinf(value) || std::isnan(value)) {
        parse_state.syntax_error_code = 1053;
        return BAD_TOKEN;
    }
    parse_state.token_value.number = value;
    uint32_t bits;
    memcpy(&bits, &value, 4);
    token_log_append_value(NUMBER, bits);
    if (parse_state.tab_state) parse_state.tab_state = 3;
    return NUMBER;
}

int literal()
{
    char text[scan_name_max + 1];
    int n = 0;
    bool closed = false;
    while (n < scan_name_max) {
        int c = next_char();
        if (c == 0) {
            unget_char();
            break;
        }
        if (c == '\'') {
            closed = true;
            break;
        }
        if (c == '\\') {
            int d = next_char();
            if (d == '\'') {
                text[n++] = '\'';
                continue;
            }
            unget_char();  // the character after the backslash is read next
        }
        text[n++] = static_cast<char>(c);
    }
    text[n] = 0;
    if (!closed && scan_error_listed())
        report_formatted(msg_error, scan_column(), "%s", GetResourceString(msg_literal_not_closed));
    parse_state.token_value.text = scratch_strdup(text);
    token_log_append_code(LITERAL);
    token_log_append_text(text);
    return LITERAL;
}

int last_node_code()
{
    auto *node = static_cast<tag_parse_node *>(parse_state.buffers.last_parse_node);
    return node ? static_cast<int>(node->code) : 0;
}

// Line number of the current input line as messages show it.
int message_line() { return text_path.input_kind == 1 ? text_path.line_number : text_path.line_number + 1; }

// Puts n "{" into the token log at offset at, moving what follows.
void log_insert_braces(uint32_t at, int n)
{
    if (n <= 0) return;
    const uint32_t tail = parse_state.token_log_length - at;
    for (int i = 0; i < n; i++) token_log_append_code('{');
    char *log = parse_state.buffers.token_log;
    memmove(log + at + n, log + at, tail);
    memset(log + at, '{', static_cast<size_t>(n));
}

// One piece of a comment, logged with its braces and recorded in front of the node made
// last; carried: the brace levels open in the text when it starts (1 for a new comment).
// Returns the levels still open when the piece was split (the rest of the text is the next
// piece), or 0 when the comment closed or the input ended inside it.
//
// A piece that is split goes on as a new comment that opens again every level still open,
// and those braces count towards its 30000 characters. They are counted here instead of
// read again, so that deep nesting costs its length and no more (a piece can open at most
// 30000 levels, so the count never passes 30000 among them). The log opens again only the
// carried levels the piece's text closes and closes at a split those its log opened: every
// piece reads back as one comment.
int comment_piece(int carried)
{
    token_log_append_code(COMMENT);
    // A comment read before the first node is recorded once it has been read; it is placed
    // at its "{" all the same.
    uint32_t comment_at = parse_state.token_log_length;
    if (last_node_code() != 0) insert_comment_node(comment_at);
    token_log_append_code('{');
    int first_line = message_line();
    int count = carried - 1;
    int opened = 0;  // levels this piece opened that are open still
    int closed = 0;  // carried levels this piece closed
    int still_open = 0;
    for (;;) {
        scan_state.count = 0;  // a comment is no token: its characters need not pile up
        int c = next_char();
        if (c == 0) {
            report(0, msg_error, GetResourceString(msg_comment_not_closed), first_line);
            unget_char();
            // Close the logged braces so that readers of the stored text find the end.
            for (int i = 0; i <= opened; i++) token_log_append_code('}');
            break;
        }
        if (count >= scan_comment_split && c != '}') {
            // a "{" here opens no level of the text; the log closes it all the same
            token_log_append_code(c);
            if (c == '{') token_log_append_code('}');
            for (int i = 0; i <= opened; i++) token_log_append_code('}');
            still_open = carried + opened - closed;
            break;
        }
        token_log_append_code(c);
        ++count;
        if (c == '{') {
            ++opened;
        } else if (c == '}') {
            if (opened > 0) --opened;
            else ++closed;
            if (closed == carried) break;
        }
    }
    log_insert_braces(comment_at + 1, closed < carried ? closed : carried - 1);
    if (last_node_code() == 0) insert_comment_node(comment_at);
    return still_open;
}

// A comment in scan mode 0, its "{" read. Very long comments are split into pieces, said
// once for the comment however many pieces it makes (a deep one makes one per character);
// an unclosed one ends the input.
void comment()
{
    bool said = false;
    for (int carried = 1; carried > 0;) {
        carried = comment_piece(carried);
        if (carried > 0 && !said) {
            report(0, msg_warning, "%s", GetResourceString(msg_comment_split));
            said = true;
        }
    }
}

// Scan mode 5: the comment's first characters go to the line input's token buffer.
int comment_token()
{
    char *keep = text_path.line_buffer + line_buffer_size;
    int n = 0;
    int level = 1;
    for (;;) {
        int c = next_char();
        if (c == 0) {
            unget_char();
            keep[n] = 0;
            return BAD_TOKEN;
        }
        if (c == '{') ++level;
        else if (c == '}' && --level == 0) break;
        if (n < scan_comment_token_max) keep[n++] = static_cast<char>(c);
    }
    keep[n] = 0;
    return COMMENT;
}

int brace()
{
    switch (parse_state.scan_mode) {
    case 0:
        comment();
        return -1;
    case 2:
        token_log_append_value(NAME, parse_state.token_value.symbol);
        return NAME;
    case 5:
        return comment_token();
    default:
        parse_state.syntax_error_code = parse_state.reported_error_code = 1037;
        token_log_append_code(BAD_TOKEN);
        token_log_append_code('{');
        return BAD_TOKEN;
    }
}

thread_local std::string ended_file;
thread_local int include_lines_failed = 0;

// "#INCLUDE name": the rest of the line names a file that becomes the current input; when
// it ends, scanning goes on after this line.
void include_file()
{
    char name[1024];
    int n = 0;
    int c;
    int column = scan_column();
    while ((c = raw_char()) == ' ' || c == '\t') {}
    while (c != 0 && c != '\n' && c != '\r') {
        if (n < static_cast<int>(sizeof name) - 1) name[n++] = static_cast<char>(c);
        c = raw_char();
    }
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t')) --n;
    name[n] = 0;
    reset_scanner(0);
    const int32_t errors = error_count();
    unnamed_error_place the_texts_own;
    if (n == 0)
        report_formatted(msg_error, column, "%s", GetResourceString(msg_include_no_name));
    else if (!push_line_input_file(name, 1, 0, -1))
        report_formatted(msg_error, column, GetResourceString(msg_include_not_opened), name);
    if (error_count() != errors) include_lines_failed++;
    // the file's error, not the item's after the line
    count_text_errors_said(error_count() - errors);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Character buffer primitives shared with the name rules (scanner_state.h)

// The float of a plain decimal text ("12", "0.25", "3."): its digits as an integer below
// 2^24 and at most ten digits after the point, so both that integer and the power of ten
// are exact floats and their quotient, rounded once in double and once to float, is the
// correctly rounded value strtof gives. False for anything else (exponents, long texts),
// which strtof then reads.
static bool plain_decimal_value(const char *text, float *value)
{
    uint32_t digits = 0;
    int after_point = -1;
    const char *p = text;
    for (; *p; ++p) {
        if (*p == '.') {
            if (after_point >= 0) return false;
            after_point = 0;
            continue;
        }
        if (!is_digit(*p)) return false;
        digits = digits * 10 + static_cast<uint32_t>(*p - '0');
        if (digits >= (1u << 24)) return false;
        if (after_point >= 0 && ++after_point > 10) return false;
    }
    if (p == text || (p == text + 1 && after_point == 0)) return false;  // "" or "."
    *value = plain_decimal(digits, after_point);
    return true;
}

float number_text_value(const char *text)
{
    float value;
    if (!plain_decimal_value(text, &value)) value = strtof(text, nullptr);
    return value;
}

int next_char_slow()
{
    ensure_buffer();
    int c = raw_char();
    if (scan_state.count + 1 >= scan_state.size) grow_token_buffer();
    scan_state.chars[scan_state.count++] = static_cast<char>(c);
    return c;
}

void unget_char()
{
    if (scan_state.count <= 0) return;
    auto c = static_cast<uint8_t>(scan_state.chars[--scan_state.count]);
    // Pushing a character back also steps the cursor back over it. With nothing pushed back
    // and the character itself before the cursor, the step alone gives the same characters
    // again, and the next read stays on next_char's quick path.
    const char *cursor = text_path.cursor;
    if (scan_state.n_pushed == 0 && scan_state.cursor_lag == 0 && cursor && cursor > text_path.current_line &&
        static_cast<uint8_t>(cursor[-1]) == c && c > static_cast<uint8_t>(line_input_end_mark)) {
        --text_path.cursor;
        return;
    }
    push_char(c);
}

void push_char(int c)
{
    ensure_buffer();
    if (scan_state.n_pushed + 1 >= scan_state.size) grow_token_buffer();
    scan_state.chars[scan_state.size + scan_state.n_pushed++] = static_cast<char>(c);
    cursor_back();
}

bool match_exact(const char *text)
{
    // Most calls are settled by the first byte, an operator's second character or a
    // marker's: one that does not match, seen straight on the line, is left there as
    // next_char and unget_char would leave it.
    if (text[0]) {
        int c = peek_plain();
        if (c >= 0 && c != static_cast<uint8_t>(text[0])) return false;
    }
    int read = 0;
    for (; text[read]; ++read) {
        if (next_char() != static_cast<uint8_t>(text[read])) {
            ++read;
            while (read-- > 0) unget_char();
            return false;
        }
    }
    return true;
}

bool match_word(const char *text)
{
    int read = 0;
    for (; text[read]; ++read) {
        if (fold_letter(next_char()) != static_cast<uint8_t>(text[read])) {
            ++read;
            while (read-- > 0) unget_char();
            return false;
        }
    }
    return true;
}

int scan_column()
{
    if (!text_path.cursor || !text_path.current_line) return 0;
    long column = text_path.cursor - text_path.current_line - scan_state.cursor_lag;
    return column < 0 ? 0 : static_cast<int>(column);
}

// ---------------------------------------------------------------------------------------
// Interface

void grow_token_buffer()
{
    ensure_buffer();
    int32_t size = scan_state.size + scan_buffer_step;
    char *chars = static_cast<char *>(sized_alloc(2 * static_cast<size_t>(size)));
    memcpy(chars, scan_state.chars, scan_state.count);
    memcpy(chars + size, scan_state.chars + scan_state.size, scan_state.n_pushed);
    sized_free(scan_state.chars);
    scan_state.chars = chars;
    scan_state.size = size;
}

void reset_scanner(int release)
{
    scan_state.count = scan_state.n_pushed = scan_state.cursor_lag = 0;
    if (release) {
        sized_free(scan_state.chars);
        scan_state.chars = nullptr;
        scan_state.size = 0;
    }
}

void unget_token()
{
    while (scan_state.count > 0) unget_char();
}

const char *scan_token_chars()
{
    ensure_buffer();
    scan_state.chars[scan_state.count] = 0;
    return scan_state.chars;
}

namespace {

// scanner_starts_name, inline in the scanner's own dispatch, which meets a name at nearly
// every other token.
[[gnu::always_inline]] inline bool starts_name(int c)
{
    // keep in step with the switch of scan_token: every character it takes for a token of
    // its own, whatever its class
    static constexpr auto own_token = [] {
        std::array<bool, 256> own{};
        for (const char *p = "\t\n\r !\"#$'()*+,-./:;<=>?[\\]^{|}~"; *p; ++p) own[static_cast<uint8_t>(*p)] = true;
        return own;
    }();
    c = static_cast<uint8_t>(c);
    if (c == 0 || is_digit(c) || own_token[c]) return false;
    return c > 126 || (char_class_table[c] & char_name_begin);
}

}  // namespace

bool scanner_starts_name(int c) { return starts_name(c); }

const std::string &scanner_ended_file() { return ended_file; }

int scanner_include_lines_failed() { return include_lines_failed; }


namespace {

int scan_one_token()
{
    ensure_buffer();
    for (;;) {
        scan_state.count = 0;
        int c = next_char();
        int code;
        switch (c) {
        case 0:
            if (text_path.input_kind == 1) ended_file = text_path.input_name ? text_path.input_name : "";
            if (pop_line_input() == 1) {
                // An included file has ended: go on with the next line of the includer.
                text_path.line_buffer[0] = 0;
                text_path.cursor = text_path.current_line = text_path.line_buffer;
                continue;
            }
            return 0;
        case '\t':
            token_log_append_blank(TAB_TOKEN);
            if (parse_state.tab_state > 2) return TAB_TOKEN;
            continue;
        case '\n':
        case '\r':
            if (parse_state.tab_state >= 2) {
                token_log_append_blank(EOL_TOKEN);
                parse_state.tab_state = 2;
                return EOL_TOKEN;
            }
            if (parse_state.tab_state == 0 && parse_state.scan_mode >= 2 && parse_state.scan_mode <= 4) {
                unget_char();  // the line end stays unread for the caller
                return EOL_TOKEN;
            }
            token_log_append_blank(EOL_TOKEN);
            continue;
        case ' ':
            log_blanks();
            continue;
        case '!':
            token_log_append_code(EXCLAIM);
            return EXCLAIM;
        case '"':
            return quoted_name();
        case '#':
            if (match_word("INCLUDE")) {
                include_file();
                continue;
            }
            return BAD_TOKEN;
        case '$':
            if (parse_state.units_mode == units_mode_field) return units_dollar_name();
            parse_state.syntax_error_code = parse_state.reported_error_code = 1037;
            token_log_append_code(BAD_TOKEN);
            token_log_append_code('$');
            return BAD_TOKEN;
        case '\'':
            return literal();
        case '(':
        case ')':
            code = c == '(' ? LEFT_PAREN : RIGHT_PAREN;
            break;
        case '*':
            if (match_exact("***")) {
                while (next_char() == '*') {}
                unget_char();
                if (parse_state.in_macro) return BAD_TOKEN;
                code = GROUP;
            } else {
                code = TIMES;
            }
            break;
        case '+':
            code = PLUS;
            break;
        case ',':
            code = COMMA;
            break;
        case '-':
            code = match_exact(">") ? MAP : MINUS;
            break;
        case '.':
            if (!is_digit(next_char())) {
                unget_char();
                return bad_character(c);  // a point that begins no number
            }
            unget_char();
            return number(c);
        case '/':
            if (match_exact("//---\\\\\\")) return end_marker();
            code = DIVIDE;
            break;
        case ':':
            return colon();
        case ';':
            code = SEMICOLON;
            break;
        case '<':
            if (match_exact(">")) code = NE;
            else if (match_exact("=")) code = LE;
            else if (match_exact("->")) code = EQUIVALENCE;
            else code = LT;
            break;
        case '=':
            code = match_exact("=") ? UEQUALS : EQUALS;
            break;
        case '>':
            code = match_exact("=") ? GE : GT;
            break;
        case '?':
            code = QUESTION_MARK;
            break;
        case '[':
            if (parse_state.bracket_state == 0) parse_state.bracket_state = 2;
            token_log_mark_units_end();
            code = LEFT_BRACKET;
            break;
        case '\\': {
            // the sketch marker, whatever number of backslashes stands before its mark
            int extra = 0;
            while (match_exact("\\")) ++extra;
            if (match_exact(sketch_marker_mark)) return end_marker();
            while (extra-- > 0) unget_char();
            return BAD_TOKEN;
        }
        case ']':
            if (parse_state.bracket_state == 2) parse_state.bracket_state = 0;
            code = RIGHT_BRACKET;
            break;
        case '^':
            code = EXPON;
            break;
        case '{':
            code = brace();
            if (code < 0) continue;
            return code;
        case '|':
            token_log_end_part();
            return PIPE;
        case '~':
            token_log_end_part();
            if (parse_state.token_log_units_start == 0) parse_state.token_log_units_start = parse_state.token_log_length;
            return EOEQ;
        default:
            if (is_digit(c)) {
                if (parse_state.units_mode == units_mode_field && c == '1' && (code = units_one()) >= 0) return code;
                return number(c);
            }
            if (starts_name(c)) return name_token(c);
            return bad_character(c);
        }
        token_log_append_code(code);
        return code;
    }
}

}  // namespace

int scan_token()
{
    int token = scan_one_token();
    if (token > 0 && scan_state.item_line_pending) {
        scan_state.item_line_pending = false;
        parse_state.equation_line = message_line() - 1;
    }
    return token;
}

void scanner_mark_item_start()
{
    scan_state.item_line_pending = true;
    scan_state.item_errors_bounded = true;
    scan_state.item_errors = 0;
}

int scanner_end_item()
{
    int left_out = scan_state.item_errors_bounded ? scan_state.item_errors - scan_item_errors_listed : 0;
    scan_state.item_errors_bounded = false;
    scan_state.item_errors = 0;
    return left_out > 0 ? left_out : 0;
}

bool scan_error_listed()
{
    if (!scan_state.item_errors_bounded) return true;
    return ++scan_state.item_errors <= scan_item_errors_listed;
}
