// The text path of the calling thread: the line buffer, the cursor and the current source
// of the line input (line_input.h), which every engine reader of text uses.
//
// The rule: each thread owns its own text path. A worker that opens a model and the main
// thread that reads the settings meanwhile each read their own stack of inputs through
// their own buffer, so neither can see the other's lines, and no lock is needed. A text
// pushed on one thread is read on that thread only. The scanner's record
// (engine/model/scanner_state.h) follows the same rule.
#pragma once

#include <cstdint>

#include "engine/runtime/gv.h"

struct tag_text_path {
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
