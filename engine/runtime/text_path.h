// The text path of the calling thread: the line buffer, the cursor and the current source
// of the line input (line_input.h), which every engine reader of text uses; the text
// output channel (text_output.h) every engine writer of text uses; and the place of the
// equation a message concerns.
//
// The rule: each thread owns its own text path. A worker that opens a model and the main
// thread that reads the settings or writes an export meanwhile each read their own stack
// of inputs through their own buffer and write through their own channel, so neither can
// see the other's lines, and no lock is needed. A text pushed on one thread is read on that
// thread only. The scanner's record (engine/model/scanner_state.h) follows the same rule.
//
// A job handed to a worker (run_in_thread) is the one exception: it starts with its
// hander's channel and error place (tag_handed_text) and, to a main-thread hander, gives
// back what it changed of them when it ends; the main thread takes that in itself
// (collect_handed_text, sync.h), so no other thread ever writes its text path.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/runtime/gv.h"

struct tag_var_node;

// Where the output channel's lines go and the line it is assembling (text_output.cpp).
struct tag_output_destination {
    char *line;        // null until the first set-up
    int32_t capacity;  // text bytes the line may hold, NUL included
    int32_t position;
    int32_t line_end_mode;
    int32_t kind;
    void *window;
    int32_t window_flag;
    FILE *file;
    tag_var_node *first;
    tag_var_node *last;
    bool operator==(const tag_output_destination &) const = default;
};

// The output channel and the error place: what a job handed to a worker takes from the
// thread that handed it and gives back. Zero until a thread sets them.
struct tag_handed_text {
    output_printf_fn output_printf;  // where engine text is printed; null: the standard output
    int32_t output_indent;
    int32_t output_width;
    uint8_t docprint_spacing;  // 0 as written, 1 blanks only between letters/digits, 2 runs to one blank
    // stored with each line kept in memory; also the symbol being parsed (a parse's own)
    uint32_t docprint_line_tag;
    tag_output_destination output;
    // line and symbol offset of the equation a message concerns, plus 1 (the line); 0 when
    // none: written by checks and runs, read when the thread reports its first error
    int64_t err_line;
    int64_t err_symbol;
};

struct tag_text_path : tag_handed_text {
    char *input_name;  // the current file input's name; null for none or an array of lines
    // the current physical or logical line, with the token buffer directly behind it
    char line_buffer[line_buffer_size + token_buffer_size];
    char *cursor;        // the next character to read
    char *current_line;  // the start of the current line
    int32_t line_number;
    int32_t input_kind;  // 1 file, -n array of n lines, 0 none
    uint8_t data_reading;  // a data import reads the current input (its messages say where)
};

// Constant-initialised, so reaching it from any file costs no call.
extern thread_local constinit tag_text_path text_path;

// While it lives, a message names no variable: for an error of the text itself (an item
// that does not parse, an #INCLUDE line that fails), which the message position would
// otherwise give to the equation stored last.
class unnamed_error_place {
public:
    unnamed_error_place() : symbol_(text_path.err_symbol) { text_path.err_symbol = 0; }
    ~unnamed_error_place() { text_path.err_symbol = symbol_; }
    unnamed_error_place(const unnamed_error_place &) = delete;
    unnamed_error_place &operator=(const unnamed_error_place &) = delete;

private:
    int64_t symbol_;
};
