// The classic equation editor's message list: while an equation edit is in progress the
// engine's messages go into a program-wide list instead of the message window, each tied
// to the variable and equation it concerns, and the editor's message combo (1205) shows
// them while the dialog is up. Also the caret placed at a parse error. Main thread only,
// except classic_add_equation_message, which carries itself to the main thread.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

// The classic equation editor (template 209) while it is up, else null. Its dialog
// procedure sets it when the dialog starts and clears it when the dialog ends.
extern winemu::PelgorHandle classic_equation_dialog;

// One message of the list; entry i is item i of combo 1205.
struct tag_eqmsg_entry {
    uint32_t symbol;    // the variable the message concerns; 0 when not tied to one
    uint32_t equation;  // its equation number, A FUNCTION OF records not counted
    uint32_t kind;      // the message kind the dispatcher passed
};

// The entries held now (0 when empty) and entry index; null outside the list.
int equation_message_count();
const tag_eqmsg_entry *equation_message_at(int index);

// The classic entries of the GUI service table. The add appends an entry and, while 209 is
// up, the text (not the prefix) to combo 1205; the first entry after an empty list enables
// and empties the combo first. The entry takes the variable and equation of the message
// being reported (text_path.err_symbol and text_path.err_line, set before the report); set_error_position
// may still correct it. Any thread: a worker's call runs on the main thread while it waits.
void classic_add_equation_message(int kind, const char *prefix, const char *text);
// The editor window the dispatcher asks for: classic_equation_dialog.
void *classic_equation_editor_window();

// Writes symbol and equation into the newest entry; nothing when the list is empty.
void set_error_position(model_hnd model, uint32_t symbol, uint32_t equation);

// Empties the list and makes combo 1205 of dialog (may be null) show just text, disabled.
void set_equation_message(winemu::PelgorHandle dialog, const char *text);

// Puts the caret of dialog at the parse error recorded in the block's header (the
// equation boxes 1259, 1204, 1200, or the units combo 1255 for a units error) and shows
// the text of code (or of the code the parser left) alone in combo 1205. Nothing without
// a block.
void show_error_location(winemu::PelgorHandle dialog, int code, intptr_t *slot);

// Combo 1205's notifications in 209, on the block of session_equation_edit_slot(). Notification 1 (a message
// picked): from the picked item on, the first entry with a variable; a variable deleted or
// marked for redefinition meanwhile reports message 431; otherwise the editor moves to that
// variable (through the edit_variable_equation service when it is another one) and shows
// that equation. Notification 8 (list closed): with nothing selected and no variable
// edited, the editor is closed (close_equation_editor with 0). Other notifications do
// nothing. Returns 1.
int equation_messages_command(winemu::PelgorHandle dialog, int notification);

// Empties the list without touching a window (the editor closing, tests).
void clear_equation_messages();
