// The line input: the calling thread's stack of nested sources, reading physical and
// logical lines into its line buffer, and the two small token scanners that read from it.
#include "engine/runtime/line_input.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/code_pages.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/thread_exit.h"
#include "engine/runtime/utf8_text.h"

thread_local constinit tag_text_path text_path{};

namespace {

// A model file may be tens of megabytes: it is read in large pieces, not a call per line.
constexpr int file_buffer_bytes = 64 * 1024;
// How far line_input_line_start looks back for the start of the line read last.
constexpr int line_start_look_back = 1024;
constexpr int look_ahead_chunk_bytes = 64 * 1024;
constexpr size_t joined_start = 2049;
constexpr size_t joined_step = 1024;
constexpr int max_token = token_buffer_size - 1;

// One open file input (a sized block).
struct tag_line_file {
    tag_line_file *self;
    int64_t read_pos;      // next byte of data
    int64_t count;         // bytes in data
    int64_t buffer_start;  // file position of data[0]
    int64_t plain_end;     // data[0..plain_end) holds only bytes a line keeps, and line feeds
    int64_t start;         // file position where reading started
    int64_t line_start;    // file position where the line read last began
    int32_t file_index;
    int32_t code_page;     // -1 unknown (ask), 0 no conversion, else a code page
    bool ended_without_line_end;  // the last line read was given a line feed the file lacks
    // Lines that begin before this file position have had their NUL byte said: a text read
    // again from an earlier place (an item's text taken as written, the sections after the
    // equations) says each damage once.
    int64_t nul_said_before;
    bool read_failed;  // a read or seek of the file failed (said once): the input ends there
    uint8_t data[file_buffer_bytes];
};

struct tag_saved_level {
    int32_t line_number;
    int32_t input_kind;
    tag_line_file *record;
    char *input_name;
    char **lines;
    int no_copy;
};

// The stack of inputs behind the calling thread's text path (text_path.h): each thread
// reads its own. Constant-initialised and trivial, so reaching it costs no call.
struct tag_input_stack {
    int depth;
    tag_line_file *current_file;
    char **current_lines;
    int lines_no_copy;
    bool long_line;
    char *joined;
    size_t joined_capacity;
    size_t joined_length;  // the bytes of joined before its terminating zero
    tag_saved_level saved[line_input_max_depth + 1];
    std::string *capture;
    size_t capture_line_at;  // where the line in the line buffer begins in *capture
    // A capture of one file's lines is made only when asked for: the file's bytes from
    // capture_from up to where its reads go on are put into *capture then, as a read hands
    // them over (capture_file null: every line read is appended as it is read).
    tag_line_file *capture_file;
    int64_t capture_from;
    bool damage_unsaid;    // line_damage_unsaid_scope
    int text_errors_said;  // text_errors_said
    int read_errors_said;  // read_errors_said
};
thread_local constinit tag_input_stack input_stack{};

// Frees the joined line a thread leaves behind when it ends.
void release_joined()
{
    sized_free(input_stack.joined);
    input_stack.joined = nullptr;
    input_stack.joined_capacity = 0;
    input_stack.joined_length = 0;
}

void capture_line(const char *line, size_t n)
{
    input_stack.capture_line_at = input_stack.capture->size();
    input_stack.capture->append(line, n);
}

// Where the next read of the file begins.
int64_t next_read_at(const tag_line_file *rec) { return rec->buffer_start + rec->read_pos; }

// True when a read or seek of the file has failed; the first time, says so with the
// system's reason. What was read up to there is no whole text: the input ends, and the
// reader that counts read_errors_said fails, rather than take the rest for missing.
bool input_failed(tag_line_file *rec)
{
    if (rec->read_failed) return true;
    int error = file_error(rec->file_index);
    if (!error) return false;
    rec->read_failed = true;
    ++input_stack.read_errors_said;
    ++input_stack.text_errors_said;
    // the failure is the file's, at no variable
    const int64_t symbol_before = text_path.err_symbol;
    text_path.err_symbol = 0;
    report(0, msg_error, GetResourceString(msg_file_read_failed), text_path.input_name ? text_path.input_name : "",
           system_reason(error));
    text_path.err_symbol = symbol_before;
    return true;
}

// Appends the file's bytes from..to as the reads handed them over (read_file_line): NUL
// and end-of-file bytes gone, each line end (LF, CR, CR LF, LF CR) one line feed.
// *line_at gets where the text of the byte at line_start begins in *into, when it lies
// in the range. Bytes in the file buffer are taken from there; others are read from the
// file, whose position is put back for the next refill. False when they cannot be read.
bool append_as_read(tag_line_file *rec, int64_t from, int64_t to, std::string *into, int64_t line_start, size_t *line_at)
{
    std::vector<uint8_t> read_again;
    const uint8_t *bytes = nullptr;
    if (from >= rec->buffer_start && to <= rec->buffer_start + rec->count) {
        bytes = rec->data + (from - rec->buffer_start);
    } else {
        read_again.resize(static_cast<size_t>(to - from));
        bool read = file_seek(rec->file_index, from, 0) == from &&
                    file_read(rec->file_index, read_again.data(), to - from) == to - from;
        file_seek(rec->file_index, rec->buffer_start + rec->count, 0);
        if (input_failed(rec) || !read) return false;
        bytes = read_again.data();
    }
    const int64_t n = to - from;
    for (int64_t i = 0; i < n; ++i) {
        if (from + i == line_start) *line_at = into->size();
        uint8_t c = bytes[i];
        if (c == 0 || c == 0x1A) continue;
        if (c != '\n' && c != '\r') {
            into->push_back(static_cast<char>(c));
            continue;
        }
        into->push_back('\n');
        uint8_t partner = c == '\n' ? '\r' : '\n';
        if (i + 1 < n && bytes[i + 1] == partner) ++i;
    }
    return true;
}

// Brings a capture made only when asked for up to the last line read; with go_eager it
// appends every later line as it is read from then on, as the input is about to change.
void settle_capture(bool go_eager)
{
    tag_line_file *rec = input_stack.capture_file;
    if (!input_stack.capture || !rec) return;
    const int64_t to = next_read_at(rec);
    if (to > input_stack.capture_from) {
        size_t line_at = input_stack.capture_line_at;
        const int64_t line_start = rec->line_start >= input_stack.capture_from ? rec->line_start : -1;
        if (append_as_read(rec, input_stack.capture_from, to, input_stack.capture, line_start, &line_at)) {
            if (rec->ended_without_line_end) input_stack.capture->push_back('\n');
            input_stack.capture_line_at = line_at;
        }
        input_stack.capture_from = to;
    }
    if (go_eager) input_stack.capture_file = nullptr;
}

char *token() { return text_path.line_buffer + line_buffer_size; }

int end_of_input()
{
    text_path.line_buffer[0] = line_input_end_mark;
    text_path.line_buffer[1] = 0;
    text_path.cursor = text_path.current_line = text_path.line_buffer;
    return 0;
}

void save_level()
{
    input_stack.saved[input_stack.depth] = {text_path.line_number, text_path.input_kind, input_stack.current_file, text_path.input_name, input_stack.current_lines, input_stack.lines_no_copy};
    text_path.input_name = nullptr;
    input_stack.current_file = nullptr;
    input_stack.current_lines = nullptr;
    input_stack.lines_no_copy = 0;
    input_stack.long_line = false;
    ++input_stack.depth;
}

constexpr uint64_t byte_ones = 0x0101010101010101u, byte_highs = 0x8080808080808080u;

// The top bit of each of the eight bytes of w that equals b.
[[gnu::always_inline]] inline uint64_t bytes_equal(uint64_t w, uint8_t b)
{
    uint64_t x = w ^ (byte_ones * b);
    return (x - byte_ones) & ~x & byte_highs;
}

// Whether none of the eight bytes at p ends a plain run of a line: a byte with its top bit
// set, a line end, a NUL or the end-of-file mark. Eight at a time, as most bytes are plain;
// inlined, as the loops that call it run over every byte of a file.
[[gnu::always_inline]] inline bool eight_plain_bytes(const uint8_t *p)
{
    uint64_t w;
    memcpy(&w, p, sizeof w);
    return !((w & byte_highs) | bytes_equal(w, 0) | bytes_equal(w, '\n') | bytes_equal(w, '\r') | bytes_equal(w, 0x1A));
}

// Where the first byte of data[0..count) that a read must look at on its own stands (a
// byte with its top bit set, a carriage return, a NUL or the end-of-file mark), or count.
int64_t first_odd_byte(const uint8_t *data, int64_t count)
{
    int64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        memcpy(&w, data + i, sizeof w);
        if ((w & byte_highs) | bytes_equal(w, 0) | bytes_equal(w, '\r') | bytes_equal(w, 0x1A)) break;
    }
    for (; i < count; ++i) {
        uint8_t b = data[i];
        if (b >= 0x80 || b == '\r' || b == 0 || b == 0x1A) break;
    }
    return i;
}

bool refill(tag_line_file *rec)
{
    rec->buffer_start += rec->count;
    rec->read_pos = 0;
    int64_t got = input_failed(rec) ? 0 : file_read(rec->file_index, rec->data, file_buffer_bytes);
    if (input_failed(rec) || got < 0) got = 0;
    rec->count = got;
    rec->plain_end = first_odd_byte(rec->data, rec->count);
    return rec->count > 0;
}

// The next byte without taking it, or -1 at the end.
int peek(tag_line_file *rec)
{
    if (rec->read_pos >= rec->count && !refill(rec)) return -1;
    return rec->data[rec->read_pos];
}

// Whether each line read goes into the capture at once (capture_line).
bool capturing_each_line() { return input_stack.capture && !input_stack.capture_file; }

int read_file_line(tag_line_file *rec, int join)
{
    const int64_t begins_at = next_read_at(rec);
    char *line = text_path.line_buffer;
    // Most lines of a model lie among the plain bytes of the buffer, where their line feed
    // is all that ends them and they are taken whole. One that may be joined, and one whose
    // line end's partner would be read from past those bytes, takes the way below.
    if (rec->read_pos < rec->plain_end) {
        const uint8_t *from = rec->data + rec->read_pos;
        const int64_t most = std::min<int64_t>(rec->plain_end - rec->read_pos, line_input_max_line);
        if (const auto *feed = static_cast<const uint8_t *>(memchr(from, '\n', (size_t)most))) {
            const int64_t n = feed - from;
            if (rec->read_pos + n + 1 < rec->plain_end && !(join && n > 0 && from[n - 1] == '\\')) {
                memcpy(line, from, (size_t)n + 1);
                line[n + 1] = 0;
                rec->read_pos += n + 1;
                rec->line_start = begins_at;
                if (capturing_each_line()) capture_line(line, (size_t)n + 1);
                return 1;
            }
        }
    }
    int stored = 0;
    bool high_seen = false;
    bool nul_seen = false;
    int end_byte;
    for (;;) {
        // A run of plain bytes is copied at once; the byte that ends it, and the last
        // bytes before the length limit, take the careful way below.
        if (rec->read_pos < rec->count && stored < line_input_max_line - 1) {
            const uint8_t *from = rec->data + rec->read_pos;
            int64_t most = rec->count - rec->read_pos;
            if (most > line_input_max_line - 1 - stored) most = line_input_max_line - 1 - stored;
            int64_t n = 0;
            while (n + 8 <= most && eight_plain_bytes(from + n)) n += 8;
            while (n < most) {
                uint8_t b = from[n];
                if (b >= 0x80 || b == '\n' || b == '\r' || b == 0 || b == 0x1A) break;
                ++n;
            }
            memcpy(line + stored, from, (size_t)n);
            stored += (int)n;
            rec->read_pos += n;
        }
        int c = peek(rec);
        if (c < 0) {
            if (stored == 0) return end_of_input();
            line[stored++] = '\n';
            line[stored] = 0;
            rec->line_start = begins_at;
            rec->ended_without_line_end = true;
            if (capturing_each_line()) capture_line(line, (size_t)stored);
            return 1;
        }
        ++rec->read_pos;
        if (c == '\n' || c == '\r') {
            end_byte = c;
            break;
        }
        if (c == 0 && !nul_seen && !input_stack.damage_unsaid && begins_at >= rec->nul_said_before) {
            // a NUL has no place in a text: the file is damaged or no text at all
            nul_seen = true;
            rec->nul_said_before = begins_at + 1;
            ++input_stack.text_errors_said;
            // the damage is the file's, at no variable: a position earlier work left must not
            // name one
            const int64_t symbol_before = text_path.err_symbol;
            text_path.err_symbol = 0;
            report(0, msg_error, GetResourceString(msg_nul_in_text), text_path.line_number,
                   text_path.input_name ? text_path.input_name : "");
            text_path.err_symbol = symbol_before;
        }
        if (c == 0 || c == 0x1A) continue;
        if (c >= 0x80 && !high_seen) {
            high_seen = true;
            if (rec->code_page == -1) {
                int choice = choose_code_page(GetResourceString(msg_which_code_page), 0, 0);
                rec->code_page = choice > 1 ? code_page_of(choice) : 0;
            }
        }
        line[stored++] = (char)c;
        if (stored >= line_input_max_line) {
            int next = peek(rec);
            if (next == '\n' || next == '\r') continue;  // the line ends right here: not cut
            rec->line_start = begins_at;
            if (capturing_each_line()) capture_line(line, (size_t)stored);
            if (!join) line[stored++] = '\n';
            line[stored] = 0;
            input_stack.long_line = true;
            return -1;
        }
    }
    int partner = end_byte == '\n' ? '\r' : '\n';
    bool joined_line = join && stored > 1 && line[stored - 1] == '\\' &&
                       !(stored >= 3 && line[stored - 2] == '\\' && line[stored - 3] == '\\');
    if (joined_line) {
        line[stored - 1] = 0;
    } else {
        line[stored++] = '\n';
        line[stored] = 0;
    }
    rec->line_start = begins_at;
    const bool capture = capturing_each_line();
    if (capture) {
        capture_line(line, (size_t)(joined_line ? stored - 1 : stored));
        if (joined_line) input_stack.capture->append("\\\n");
    }
    if (peek(rec) == partner) ++rec->read_pos;
    if (joined_line) {
        for (int tabs = 0; tabs < 2 && peek(rec) == '\t'; ++tabs) {
            ++rec->read_pos;
            if (capture) input_stack.capture->push_back('\t');
        }
    }
    return 1;
}

int read_array_line(int join)
{
    int count = -text_path.input_kind;
    if (text_path.line_number >= count || !input_stack.current_lines[text_path.line_number]) return end_of_input();
    char *source = input_stack.current_lines[text_path.line_number];
    size_t n = strlen(source);
    if (input_stack.lines_no_copy || n >= (size_t)line_input_max_line) {
        text_path.cursor = text_path.current_line = source;
        return 1;
    }
    memcpy(text_path.line_buffer, source, n + 1);
    if (join && n > 0 && source[n - 1] == '\\') text_path.line_buffer[n - 1] = 0;
    else strcpy(text_path.line_buffer + n, "\n");
    return 1;
}

void ensure_joined(size_t need)
{
    if (need <= input_stack.joined_capacity) return;
    release_at_thread_exit<release_joined>();
    // grown by half again, not by a fixed step: a line of many megabytes is joined from
    // pieces of the line buffer's size, and a fixed step copied it once per piece
    size_t capacity = input_stack.joined_capacity ? input_stack.joined_capacity : joined_start;
    while (capacity < need) capacity += std::max(joined_step, capacity / 2);
    input_stack.joined = (char *)sized_realloc(input_stack.joined, capacity);
    input_stack.joined_capacity = capacity;
}

// The length is kept, not measured: measuring it at each piece made a long line's join
// quadratic.
void append_joined(const char *text, size_t n)
{
    size_t have = input_stack.joined ? input_stack.joined_length : 0;
    ensure_joined(have + n + 1);
    memcpy(input_stack.joined + have, text, n);
    input_stack.joined[have + n] = 0;
    input_stack.joined_length = have + n;
}

bool ends_with_continuation(const char *line, int continuation)
{
    if (!continuation) return false;
    size_t n = strlen(line);
    return n >= 2 && line[n - 1] == '\n' && line[n - 2] == (char)continuation;
}

bool is_blank_line(const char *line)
{
    for (; *line; ++line)
        if (*line != ' ' && *line != '\t' && *line != '\n') return false;
    return true;
}

bool is_class(int c, uint8_t bits) { return char_class_table[(uint8_t)c] & bits; }

// At the end of the line with more_lines set, the next logical line. False at the end.
bool next_line_if_needed(int more_lines)
{
    if (*text_path.cursor != 0) return true;
    if (!more_lines) return false;
    return read_nonblank_line(0, '\\') != 0;
}

// Skips a comment that starts at the cursor ('{'), nested, onto further lines when allowed.
void skip_comment(int more_lines)
{
    int level = 0;
    for (;;) {
        char c = *text_path.cursor;
        if (c == 0) {
            if (!more_lines || !read_nonblank_line(0, '\\')) return;
            continue;
        }
        ++text_path.cursor;
        if (c == '{') ++level;
        else if (c == '}' && --level == 0) return;
    }
}

void set_token(const char *start, size_t n)
{
    if (n > (size_t)max_token) n = max_token;
    memcpy(token(), start, n);
    token()[n] = 0;
}

}  // namespace

int push_line_input_file(const char *name, int, int64_t start, int code_page)
{
    settle_capture(true);  // a capture across inputs takes each line as it is read
    if (input_stack.depth >= line_input_max_depth) {
        report(0, 5, "%s", GetResourceString(msg_includes_too_deep));
        errno = 0;
        return 0;
    }
    save_level();

    // Without O_NONBLOCK a FIFO would hold the open until some writer came along.
    int index = name ? file_open(name, O_RDONLY | O_NONBLOCK) : -1;
    if (index < 0) {
        const int error = name ? errno : 0;  // the caller says the system's reason
        pop_line_input();
        errno = error;
        return 0;
    }
    // Only a regular file has an end: a device may never end, a folder reads as nothing.
    struct stat st;
    if (file_kind_of_entry(index) == file_entry_real &&
        (fstat(file_descriptor(index), &st) != 0 || !S_ISREG(st.st_mode))) {
        report(0, 5, GetResourceString(msg_not_a_regular_file), name);
        file_close_handle(index);
        pop_line_input();
        errno = 0;
        return 0;
    }
    uint8_t head[3] = {};
    if (start < 0) start = 0;
    file_seek(index, start, 0);
    int64_t got = file_read(index, head, 3);
    bool run_data = got == 3 && head[0] == 0x7F && head[1] == 0xF7 && head[2] == 0x17;
    bool binary_model = got == 3 && head[0] == 0xF2 && head[1] == 0x3D && head[2] == 0xA7;
    if (run_data || binary_model) {
        report(0, 5, GetResourceString(msg_binary_file), name);
        file_close_handle(index);
        pop_line_input();
        errno = 0;
        return 0;
    }
    if (start == 0 && got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        start = 3;
        code_page = -1;  // a signed UTF-8 file needs no conversion
    } else {
        file_seek(index, start, 0);
    }
    text_path.line_number = 0;
    text_path.input_kind = 1;
    size_t length = strlen(name);
    text_path.input_name = (char *)sized_alloc(length + 1);
    memcpy(text_path.input_name, name, length + 1);
    tag_line_file *rec = (tag_line_file *)sized_alloc(sizeof(tag_line_file));
    rec->self = rec;
    rec->file_index = index;
    rec->start = rec->buffer_start = start;
    rec->nul_said_before = 0;
    rec->read_failed = false;
    rec->code_page = code_page > 0 ? code_page : code_page == 0 ? -1 : 0;
    input_stack.current_file = rec;
    return 1;
}

void report_input_not_opened(int kind, int plain, int with_reason, const char *name)
{
    const int error = errno;
    if (error) report(0, kind, GetResourceString(with_reason), name, system_reason(error));
    else report(0, kind, GetResourceString(plain), name);
}

int push_line_input_lines(char **lines, int count, int no_copy)
{
    settle_capture(true);
    if (input_stack.depth >= line_input_max_depth) {
        report(0, 5, "%s", GetResourceString(msg_includes_too_deep));
        return 0;
    }
    save_level();
    input_stack.current_lines = lines;
    input_stack.lines_no_copy = no_copy;
    text_path.input_kind = -count;
    text_path.line_number = -1;
    return 1;
}

int pop_line_input()
{
    settle_capture(true);
    if (input_stack.depth == 0) {
        text_path.input_kind = 0;
        return 0;
    }
    text_path.data_reading = 0;
    if (input_stack.current_file) {
        file_close_handle(input_stack.current_file->file_index);
        sized_free(input_stack.current_file);
    }
    sized_free(text_path.input_name);
    // Long lines and uncopied lines are read where the caller keeps them, which may be
    // freed as soon as this returns: the cursor must not be left pointing there.
    char *buffer_end = text_path.line_buffer + sizeof text_path.line_buffer;
    auto outside = [&](const char *p) { return p && (p < text_path.line_buffer || p >= buffer_end); };
    if (text_path.input_kind < 0 && (outside(text_path.cursor) || outside(text_path.current_line))) {
        text_path.line_buffer[0] = 0;
        text_path.cursor = text_path.current_line = text_path.line_buffer;
    }
    --input_stack.depth;
    const tag_saved_level &s = input_stack.saved[input_stack.depth];
    text_path.line_number = s.line_number;
    text_path.input_kind = s.input_kind;
    input_stack.current_file = s.record;
    text_path.input_name = s.input_name;
    input_stack.current_lines = s.lines;
    input_stack.lines_no_copy = s.no_copy;
    input_stack.long_line = false;
    if (input_stack.depth > 0) return 1;
    text_path.input_kind = 0;
    return 0;
}

line_damage_unsaid_scope::line_damage_unsaid_scope() : before_(input_stack.damage_unsaid)
{
    input_stack.damage_unsaid = true;
}

line_damage_unsaid_scope::~line_damage_unsaid_scope() { input_stack.damage_unsaid = before_; }

int text_errors_said() { return input_stack.text_errors_said; }

int read_errors_said() { return input_stack.read_errors_said; }

void count_text_errors_said(int n) { input_stack.text_errors_said += n; }

int rewind_line_input()
{
    if (text_path.input_kind != 1 || !input_stack.current_file) return -1;
    tag_line_file *rec = input_stack.current_file;
    settle_capture(true);
    file_seek(rec->file_index, rec->start, 0);
    rec->buffer_start = rec->start;
    rec->read_pos = rec->count = rec->plain_end = 0;
    rec->ended_without_line_end = false;
    text_path.line_number = 0;
    input_stack.long_line = false;
    return 1;
}

int line_input_restart_at(int64_t offset)
{
    if (text_path.input_kind != 1 || !input_stack.current_file || offset < 0) return -1;
    input_stack.current_file->start = offset;
    return rewind_line_input();
}

int line_input_depth() { return input_stack.depth; }

int64_t line_input_line_start()
{
    if (text_path.input_kind != 1 || !input_stack.current_file) return -1;
    tag_line_file *rec = input_stack.current_file;
    int64_t here = rec->buffer_start + rec->read_pos;
    int64_t back = here - rec->start;
    if (back > line_start_look_back) back = line_start_look_back;
    int64_t from = here - back;
    if (file_seek(rec->file_index, from, 0) != from) return -1;
    int64_t got = file_read(rec->file_index, rec->data, back);
    if (input_failed(rec) || got < 0) {
        // the buffer holds what the read left: nothing of it is handed over
        rec->buffer_start = here;
        rec->count = rec->read_pos = rec->plain_end = 0;
        return -1;
    }
    rec->buffer_start = from;
    rec->count = rec->read_pos = got;
    rec->plain_end = 0;

    int64_t i = got;
    if (i > 0 && (rec->data[i - 1] == '\n' || rec->data[i - 1] == '\r')) {
        uint8_t end = rec->data[--i];
        uint8_t partner = end == '\n' ? '\r' : '\n';
        if (i > 0 && rec->data[i - 1] == partner) --i;
    }
    while (i > 0 && rec->data[i - 1] != '\n' && rec->data[i - 1] != '\r') --i;
    return from + i;
}

int line_input_code_page() { return text_path.input_kind == 1 && input_stack.current_file ? input_stack.current_file->code_page : 0; }

int read_line(int join)
{
    if (text_path.input_kind == 0) return end_of_input();
    if (input_stack.long_line) input_stack.long_line = false;
    else ++text_path.line_number;
    text_path.cursor = text_path.current_line = text_path.line_buffer;
    if (text_path.input_kind < 0) return read_array_line(join);
    if (!input_stack.current_file) return end_of_input();
    return read_file_line(input_stack.current_file, join);
}

namespace {

// Where the line at p (in a chunk up to end without a carriage return) ends, when its
// first byte after blanks, tabs and NULs is none of starts: the byte behind its line feed.
// Null when the line may be one the visitor wants, or runs past the chunk.
const char *unwanted_line_end(const char *p, const char *end, const char *starts)
{
    const char *q = p;
    while (q < end && (*q == ' ' || *q == '\t' || *q == 0)) ++q;
    if (q == end || *q == '\n') return nullptr;
    for (const char *s = starts; *s; ++s)
        if (*s == *q) return nullptr;
    const char *line_feed = static_cast<const char *>(memchr(q, '\n', (size_t)(end - q)));
    return line_feed ? line_feed + 1 : nullptr;
}

// The next byte of a chunk that is one of a few marks, each found by the library's search
// of its own and kept until the walk passes it, so that a chunk is searched once for each
// mark however many lines hold one.
struct tag_mark_search {
    static constexpr int most_marks = 4;
    const char *found[most_marks] = {};
    int n_marks = 0;
    char marks[most_marks] = {};
    const char *chunk_end = nullptr;

    // False when there are more marks than it keeps: the walk then looks at every line.
    bool start(const char *of)
    {
        for (n_marks = 0; of && *of; ++of) {
            if (n_marks == most_marks) return false;
            marks[n_marks++] = *of;
        }
        return n_marks > 0;
    }
    void new_chunk(const char *p, const char *end)
    {
        chunk_end = end;
        for (int k = 0; k < n_marks; k++) found[k] = static_cast<const char *>(memchr(p, marks[k], (size_t)(end - p)));
    }
    // The start of the first line from p (a line's start) that holds a mark; when none
    // does, of the chunk's last line if it runs on past the chunk, else the chunk's end.
    const char *next_marked_line(const char *p)
    {
        const char *first = nullptr;
        for (int k = 0; k < n_marks; k++) {
            if (found[k] && found[k] < p)
                found[k] = static_cast<const char *>(memchr(p, marks[k], (size_t)(chunk_end - p)));
            if (found[k] && (!first || found[k] < first)) first = found[k];
        }
        const char *upto = first ? first : chunk_end;
        const char *line_feed = static_cast<const char *>(memrchr(p, '\n', (size_t)(upto - p)));
        return line_feed ? line_feed + 1 : p;
    }
};

}  // namespace

void line_input_look_ahead(bool (*visit)(const char *line, void *context), void *context, const char *starts,
                           const char *marks)
{
    if (text_path.input_kind == 0) return;
    if (text_path.cursor && *text_path.cursor != line_input_end_mark) {
        std::string rest(text_path.cursor, strcspn(text_path.cursor, "\r\n"));
        if (!visit(rest.c_str(), context)) return;
    }
    if (text_path.input_kind < 0) {
        int count = -text_path.input_kind;
        for (int i = text_path.line_number + 1; i < count && input_stack.current_lines[i]; i++)
            if (!visit(input_stack.current_lines[i], context)) return;
        return;
    }
    tag_line_file *rec = input_stack.current_file;
    if (!rec) return;
    // The file position after the buffered bytes is where the next refill reads: it is
    // put back at the end, the buffer itself is not touched.
    int64_t resume = rec->buffer_start + rec->count;
    if (file_seek(rec->file_index, rec->buffer_start + rec->read_pos, 0) >= 0) {
        std::string line;
        // Large reads: the walk goes through the whole rest of a file that may be tens of
        // megabytes, and the buffer's small refills would make that many thousand calls.
        std::vector<char> chunk(look_ahead_chunk_bytes);
        bool go_on = true;
        int64_t got;
        tag_mark_search search;
        const bool by_marks = starts && search.start(marks);
        while (go_on && (got = file_read(rec->file_index, chunk.data(), (int64_t)chunk.size())) > 0) {
            // Whole runs between line ends at a time: this reads the rest of the file.
            char *p = chunk.data(), *end = p + got;
            // Lines the visitor does not want are passed by their line feeds alone; a
            // carriage return also ends a line, so a chunk holding one takes the full way.
            const bool by_line_feed = starts && !memchr(p, '\r', (size_t)got);
            if (by_line_feed && by_marks) search.new_chunk(p, end);
            while (p < end && go_on) {
                if (by_line_feed && line.empty()) {
                    // the lines that hold no mark are passed by at once
                    if (by_marks && (p = const_cast<char *>(search.next_marked_line(p))) == end) break;
                    if (const char *next = unwanted_line_end(p, end, starts)) {
                        p = const_cast<char *>(next);
                        continue;
                    }
                }
                char *stop = p;
                while (end - stop >= 8 && eight_plain_bytes(reinterpret_cast<const uint8_t *>(stop))) stop += 8;
                while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
                if (stop < end && line.empty() && stop - p <= line_input_max_line &&
                    !memchr(p, 0, (size_t)(stop - p))) {
                    // A whole line of the chunk, as the copy would hold it: visited in place.
                    if (stop > p) {
                        *stop = 0;
                        go_on = visit(p, context);
                    }
                    p = stop + 1;
                    continue;
                }
                for (const char *q = p; q < stop && line.size() < (size_t)line_input_max_line;) {
                    const char *nul = (const char *)memchr(q, 0, (size_t)(stop - q));
                    const char *run_end = nul ? nul : stop;
                    size_t room = (size_t)line_input_max_line - line.size();
                    size_t n = (size_t)(run_end - q);
                    line.append(q, n < room ? n : room);
                    q = nul ? nul + 1 : stop;
                }
                if (stop < end) {
                    if (!line.empty()) go_on = visit(line.c_str(), context);
                    line.clear();
                    ++stop;
                }
                p = stop;
            }
        }
        if (go_on && !line.empty()) visit(line.c_str(), context);
    }
    file_seek(rec->file_index, resume, 0);
    input_failed(rec);
}

int read_nonblank_line(int skip_blank, int continuation)
{
    release_joined();
    text_path.current_line = text_path.line_buffer;

    int first;
    for (;;) {
        first = read_line(0);
        if (first == 0) {
            text_path.cursor = text_path.current_line;
            return 0;
        }
        if (!skip_blank || !is_blank_line(text_path.cursor)) break;
    }
    char *line = text_path.cursor;
    bool cut = first == -1;
    if (cut || ends_with_continuation(line, continuation)) {
        ensure_joined(joined_start);
        input_stack.joined[0] = 0;
        input_stack.joined_length = 0;
        for (;;) {
            size_t n = strlen(line);
            append_joined(line, cut ? n - 1 : n - 2);
            int r = read_line(0);
            if (r == 0) break;
            line = text_path.cursor;
            cut = r == -1;
            if (!cut && !ends_with_continuation(line, continuation)) {
                append_joined(line, strlen(line));
                break;
            }
        }
        line = input_stack.joined;
    } else if (line != text_path.line_buffer) {
        // An array's own line: trimming must not write into the caller's text.
        append_joined(line, strlen(line));
        line = input_stack.joined;
    }
    size_t n = strlen(line);
    if (skip_blank) {
        while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t' || line[n - 1] == '\n')) --n;
    } else if (n > 0 && line[n - 1] == '\n') {
        --n;
    }
    line[n] = 0;
    text_path.cursor = text_path.current_line = line;
    return first;
}

int skip_char_if_next(int c)
{
    if (text_path.input_kind != 1 || !input_stack.current_file) return 0;
    if (peek(input_stack.current_file) != (uint8_t)c) return 0;
    settle_capture(false);
    ++input_stack.current_file->read_pos;
    // the byte is no part of a line a read handed over
    if (input_stack.capture_file == input_stack.current_file) input_stack.capture_from = next_read_at(input_stack.current_file);
    return 1;
}

// Steps the cursor over blanks, line feeds, tabs (unless stop_at_tab) and {comments},
// reading further lines when more_lines allows. False at the end of the input.
static bool skip_to_token(int more_lines, bool stop_at_tab)
{
    for (;;) {
        while (*text_path.cursor == ' ' || *text_path.cursor == '\n' || (*text_path.cursor == '\t' && !stop_at_tab)) ++text_path.cursor;
        if (*text_path.cursor == 0) {
            if (!next_line_if_needed(more_lines)) return false;
            continue;
        }
        if (*text_path.cursor != '{') return true;
        skip_comment(more_lines);
    }
}

int scan_name_or_number(int more_lines)
{
    token()[0] = 0;
    if (!skip_to_token(more_lines, false)) return 0;
    char *start = text_path.cursor;
    char c = *start;
    if (c == '~') return 0;
    if (c == '(') {
        set_token(start, 1);
        ++text_path.cursor;
        return '(';
    }
    tag_var_ref ref;
    if (scan_var_name(start, &ref, 1, 0) && ref.name && *ref.name && ref.cursor > start) {
        char *end = ref.cursor;
        while (end > start && end[-1] == ' ') --end;
        set_token(start, end - start);
        text_path.cursor = end;
        return token()[0];
    }
    const char *p = start;
    if ((*p == '+' || *p == '-') && (is_class(p[1], char_digit) || p[1] == '.')) ++p;
    const char *digits = p;
    while (is_class(*p, char_digit) || *p == '.') ++p;
    if (p == digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        while (is_class(*q, char_digit)) ++q;
        p = q;
    }
    set_token(start, p - start);
    text_path.cursor = const_cast<char *>(p);
    return token()[0];
}

int scan_operator(int more_lines, int stop_at_tab)
{
    token()[0] = 0;
    if (!skip_to_token(more_lines, stop_at_tab != 0)) return 0;
    char c = *text_path.cursor;
    if (c == '"' || c == '(' || c == '~' || is_class(c, char_name_continue)) return 0;
    if (c == '.' && is_class(text_path.cursor[1], char_digit)) return 0;
    int n = 1;
    if ((c == '<' || c == '>') && text_path.cursor[1] == '=') n = 2;
    set_token(text_path.cursor, n);
    text_path.cursor += n;
    return (uint8_t)c;
}

char *swap_decimal_separators(char *text)
{
    for (char *p = text; p && *p; ++p) {
        if (*p == ',') *p = '.';
        else if (*p == '.') *p = ',';
    }
    return text;
}

char *line_input_token() { return token(); }

void line_input_capture(std::string *into)
{
    if (!into) settle_capture(true);
    input_stack.capture = into;
    input_stack.capture_line_at = 0;
    // A file's lines are taken from the file when asked for: most captures are let go
    // unread, and copying each line as it is read cost a large model's load a good part.
    tag_line_file *rec = text_path.input_kind == 1 ? input_stack.current_file : nullptr;
    input_stack.capture_file = into ? rec : nullptr;
    if (rec) input_stack.capture_from = next_read_at(rec);
}

size_t line_input_captured()
{
    settle_capture(false);
    size_t at = input_stack.capture_line_at;
    if (text_path.cursor && text_path.current_line && text_path.cursor >= text_path.current_line) at += (size_t)(text_path.cursor - text_path.current_line);
    return input_stack.capture && at > input_stack.capture->size() ? input_stack.capture->size() : at;
}
