// The life of an edit in an equation edit block: opening it on a variable (refusing those
// no editor may change), moving between the variable's equations or adding one, and
// handing the current equation to an editor's fields. Headless: an editor window takes
// what these give it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

// (How the symbol table treats names not in the model while an editor works:
// set_unknown_name_mode of engine/model/edited_block.h.)

// (Whether an equation editor has opened, which opening an edit block sets:
// engine/session/equation_editor_opened.h.)

// True when symbol may be opened in an equation editor: not marked for redefinition or
// deleted, and of an editable type (Time itself is not).
bool variable_is_editable(model_hnd model, uint32_t symbol);

// Builds a new edit block in *slot for symbol (0: an editor without a variable) with
// equation index current. A block already in the slot hands over its history (its
// variable pushed on it unless no_history_push was set), fresh, jump_origin, rewritten,
// select_on_load and owner window, and is freed. A variable no editor may change is
// reported (kind 8) and refused: the slot keeps what it held and the result is 0.
// Otherwise 1; the variable becomes the model's workbench variable.
int build_edit_block(model_hnd model, uint64_t owner_window, uint32_t symbol, int32_t current, intptr_t *slot);

// The symbols of the history, newest first.
std::vector<uint32_t> edit_block_history(intptr_t *slot);

// What an editor shows for the current equation.
struct tag_shown_equation {
    std::vector<std::string> parts;  // as load_equation_into_editor splits the text
    int subtype = -1;
    int level = 0;
    size_t caret = 0;                // byte offset into the equation's text
    std::string title;               // message 399, the name and " (i/n)" with several
};

// The block's current equation split into an editor's fields: an index outside the
// equations becomes 0; an entry without text shows "Error" with the caret at 0, else
// the caret is at its end. Clears bit 0 of text_changed. 0 without a block.
int show_equation_in_editor(intptr_t *slot, tag_shown_equation *shown);

// Commands of select_equation_slot (the control ids of the editors' equation buttons).
constexpr int eq_command_new = 1178;
constexpr int eq_command_pick = 1201;  // with notification 1: the index chosen in the list
constexpr int eq_command_next = 1229;
constexpr int eq_command_previous = 1230;

// Mode 0: command (low 16 bits the control id, high 16 bits the notification) moves to
// another equation of the block, or with eq_command_new adds one (with its starting text)
// and makes it current; index is the chosen one for eq_command_pick. The caller has
// stored the editor's fields into the current equation first. shown, when given, gets the
// new current equation. A target past either end changes nothing.
// Mode 1: a new block is built in the slot for symbol of model, equation index current.
// 1, or 0 when no block could be made.
int select_equation_slot(int mode, uint32_t command, model_hnd model, uint32_t symbol, int32_t index,
                         intptr_t *slot, tag_shown_equation *shown);
