// Line input: every engine reader of text takes its lines from a stack of up to five
// nested inputs (files, or in-memory arrays of lines) through a line buffer and cursor
// (text_path.h). Each thread has its own stack, buffer and cursor: an input pushed on a
// thread is read on that thread, and no thread waits for another's inputs (the file
// table that file inputs read through takes its own lock).
//
// Reading handles CR, LF, CR LF and LF CR line ends, drops NUL and Ctrl-Z bytes, joins
// lines ending in a backslash (when asked), cuts over-long lines at 1022 bytes, skips a
// UTF-8 signature, refuses run data and binary model files, and asks once per file for
// its code page at the first non-ASCII byte when the code page is unknown.
#pragma once

#include <cstdint>
#include <string>

constexpr int line_input_max_depth = 5;
constexpr int line_input_max_line = 1022;  // bytes stored before a line is cut
constexpr char line_input_end_mark = 0x01; // the line buffer after the end of the input

// Makes the file the current input, reading from byte offset start. code_page 0: unknown
// (ask at the first non-ASCII byte); negative: no conversion; positive: as given.
// 1, or 0 when the file cannot be opened (no message, errno the system's reason), is a
// run data or binary model file (message 2190), or would be the sixth nested input
// (message 1832); after a refusal that said why, errno is 0.
int push_line_input_file(const char *name, int ignored, int64_t start, int code_page);
// Reports, once, that push_line_input_file refused NAME, as it left errno: message
// with_reason (NAME, then the system's reason) when the system refused the open, else
// message plain (NAME), the refusal itself having been said. Kind as for report.
void report_input_not_opened(int kind, int plain, int with_reason, const char *name);
// Makes count zero-terminated lines the current input; with no_copy the cursor points
// into the caller's lines, which must then stay valid and writable. 1, or 0 when the
// stack is full (message 1832).
int push_line_input_lines(char **lines, int count, int no_copy);
// Closes the current input: 1 when an enclosing one remains, 0 when the stack is empty.
int pop_line_input();
// Restarts the current file input at its start offset: 1, or -1 when it is no file.
int rewind_line_input();
// Restarts the current file input at byte offset, as a new input of the same open file
// pushed at that offset would start (line number 0): 1, or -1 when it is no file. The
// rest of a model is read this way from the open its equations were read from, so that a
// file replaced meanwhile cannot give the model parts of two files.
int line_input_restart_at(int64_t offset);
// How many inputs are pushed (0: none).
int line_input_depth();
// File offset at which the line read last begins, or -1 when the input is no file.
int64_t line_input_line_start();
// The code page of the current file input (0 none, -1 not yet known), or 0.
int line_input_code_page();

// While one is held, the lines the calling thread reads leave a NUL byte unsaid: for a
// look ahead at a text that is rewound and read again, whose second reading says it (and
// counts it for the work that reads it).
class line_damage_unsaid_scope {
public:
    line_damage_unsaid_scope();
    ~line_damage_unsaid_scope();
    line_damage_unsaid_scope(const line_damage_unsaid_scope &) = delete;
    line_damage_unsaid_scope &operator=(const line_damage_unsaid_scope &) = delete;

private:
    bool before_;
};

// How many errors of the text itself the calling thread's reads have said so far (a
// damaged byte, an #INCLUDE line that fails): a parse tells by it the text's errors from
// those of the item they stand in.
int text_errors_said();
// How many file inputs of the calling thread have failed to read (a read or a seek the
// system refused, said once with its reason): such an input ends where the failure
// came, so a reader that compares the count before and after its reading fails rather
// than take the part it got for the whole text.
int read_errors_said();
// Counts n more errors of the text itself, said by a reader above the line input.
void count_text_errors_said(int n);

// Next physical line into text_path.line_buffer: 1 a line, 0 the end (the buffer holds 0x01),
// -1 a line cut at 1022 bytes. join removes a trailing backslash and joins the next line.
int read_line(int join);
// Next logical line: cut lines, and lines ending in continuation (when not 0), are joined
// without that character; skip_blank passes over blank lines and trims trailing white
// space, otherwise only the final line feed goes. text_path.cursor and text_path.current_line point at
// the result. The result of the first physical line (1 or -1), or 0 at the end.
int read_nonblank_line(int skip_blank, int continuation);
// Shows visit the rest of the current line and then every later line of the current input
// (file or array; line ends removed, bytes as stored) until visit returns false or the
// input ends. Reading then goes on where it was: nothing is consumed. With starts, a later
// line of a file whose first byte after blanks, tabs and NULs is none of those characters
// may be passed over unseen, so a look-ahead for a few kinds of line reads the rest of a
// large file fast; visit still passes by such lines itself, as some reach it. With marks
// (up to four bytes) as well, a later line of a file that holds none of them may also be
// passed over unseen: a visitor that acts only on lines holding one of a few rare bytes
// then costs the rest of a file about a search of it for each byte.
void line_input_look_ahead(bool (*visit)(const char *line, void *context), void *context,
                           const char *starts = nullptr, const char *marks = nullptr);
// While a capture is set, every file line that a read hands over is appended to *into as
// it stood in the file: its line end as one line feed, a continuation backslash and the
// indent that joining skipped kept, nothing added to a line cut at the length limit. The
// caller puts the current line into *into first (it is taken to begin there). Null ends
// the capture. The caller owns the string and ends the capture before it goes.
// The lines of the file read when the capture was set are appended when they are asked
// for: by line_input_captured, and by ending the capture with null. A capture replaced by
// another is left holding what was asked for of it.
void line_input_capture(std::string *into);
// The length of the captured text up to the line cursor (the capture brought up to the
// last line read first).
size_t line_input_captured();

// Consumes the next byte of the current file when it equals c: 1 when consumed.
int skip_char_if_next(int c);

// Next name (with subscripts) or number at the cursor into the token buffer (behind the
// line buffer). The token's first character, '(' for a parenthesis, or 0 ('~', the end
// of the line, or nothing that starts a token). more_lines continues onto the next line.
int scan_name_or_number(int more_lines);
// Next operator character at the cursor into the token buffer ('<' and '>' take a
// following '='): the character, or 0 for the end, '"', a name character, '(', '.' with a
// digit, or '~' (not consumed). stop_at_tab makes a TAB end the scan.
int scan_operator(int more_lines, int stop_at_tab);

// In place: ',' and '.' change places. Returns text.
char *swap_decimal_separators(char *text);

// The token buffer that the scanners fill.
char *line_input_token();
