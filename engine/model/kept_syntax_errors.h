// The items of a model text that did not parse, kept with a model the user keeps in spite
// of its syntax errors: the item as written, its variable and where the error stands. The
// model check lists them, the writer writes them back as they were and the equation editor
// opens them; they live beside the model until it is freed, as the model block has no room
// for text that is no equation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_kept_syntax_error {
    uint32_t sym = 0;        // the variable the item defines; 0 while the item is not read back
    uint32_t group = 0;      // the group the item stood in
    int32_t line = 0;        // line of the error in the model text, from 1
    int32_t column = 0;      // byte column of the error on that line, from 0
    int32_t item_line = 0;   // line at which the item begins, from 1 (read back: its first character)
    int32_t item_column = 0; // byte column there
    int code = 0;            // the parser's code, 1000 or more
    std::string text;        // the item from its first character to its "|"
};

// Records an error of the model's text as the parser met it (text and sym still empty).
void kept_syntax_error_add(model_hnd model, const tag_kept_syntax_error &error);

// Reads every recorded item back out of the model text at path: its text, and its variable
// (made when the failed parse left none), which then belongs to the item's group. Items
// that cannot be found in the file, or name no variable, are dropped. Reports nothing.
void kept_syntax_errors_read_items(model_hnd model, const char *path);

// The items that still stand for their variable: the variable exists and has no equation
// (an equation the editor stored since replaces the item). In the order of the text.
std::vector<tag_kept_syntax_error> kept_syntax_errors(model_hnd model);

// The item kept for sym, or false when none stands for it.
bool kept_syntax_error_of(model_hnd model, uint32_t sym, tag_kept_syntax_error *out);

// The item's equation part, units part and comment part, split at the "~" that are not
// inside braces or quotes; the "|" is dropped. Blank ends are trimmed.
void kept_syntax_error_parts(const std::string &text, std::string *equation, std::string *units,
                             std::string *comment);

// "VARIABLE (line N): message", the way a kept item is named to the user; scratch memory.
const char *kept_syntax_error_description(model_hnd model, const tag_kept_syntax_error &error);

// Forgets the model's items (sym 0: all of them); free_model forgets all.
void kept_syntax_errors_forget(model_hnd model, uint32_t sym);
