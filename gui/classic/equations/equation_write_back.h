// The classic equation editor's side of writing an edit back into the model: the fields
// of dialog 209 turned into equation text, the one write-back (apply_edit_block) with the
// dialog's actions around it (accept, check the model in the background, write the ignore
// list), the editor state and how the dialog shows it, and the units check. Main thread,
// except check_model_in_background, which is a worker's body.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/model/edit_block.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

struct tag_sketch_window;

// Action codes: the command that asks for a write-back.
constexpr int eq_action_accept = 1232;        // apply and end the edit (the dialog closes)
constexpr int eq_action_after_check = 1183;   // apply after a failed check
constexpr int eq_action_check_model = 1184;   // apply, then check the model on a worker
constexpr int eq_action_ignore_list = 1213;   // removed causes go into an :IGNORE: list

// The dialog item that shows the editor state's status text (messages 394 to 396).
constexpr int32_t eq_item_status = 1225;

// The editor state last set by set_editor_state, 0 to 6 (see there).
extern uint32_t equation_editor_state;
// 0 normally; 1 while the background model check runs (every write-back returns at once);
// 2 when it has ended and command 1184 was posted to the dialog.
extern std::atomic<uint32_t> model_check_state;

// Stores state and, with a dialog, shows it: the status text (items of the table below),
// the accept button's text (1232), the check-model button (1184), the message combo
// (1205). 0 nothing to write (message 394), 1 the same with a placeholder or after a
// write-back in state 3 or 4 (395), 2 changed (396, combo disabled), 3 the last write-back
// failed (accept reads message 393, 1184 and the combo disabled), 4 like 3 with the combo
// left alone, 5 reached from the message list, 6 the check found errors (the first message
// is selected and acted on as if picked). A state above 6 is only stored. causes_changed:
// state 3 after a write-back stopped to show a change of causes, which is no failure, so
// the accept button reads "OK".
void set_editor_state(winemu::PelgorHandle dialog, uint32_t state, bool causes_changed = false);

// The sketch of the model window that asked for the edit, whose undo list records the
// edit's write-backs; null when the edit has no such window.
tag_sketch_window *edit_owner_sketch(const tag_seq_head *head);

// The sketch of the model window that asked for the edit, whose undo list records the
// edit's write-backs; null when the edit has no such window.
tag_sketch_window *edit_owner_sketch(const tag_seq_head *head);

// The text of Cancel (item 2, also the close box), which stays enabled in every state:
// "Revert" once the edit is no longer fresh or was completed automatically, as Cancel then
// opens the variable again from the model; "Cancel" while it still ends the editor.
int cancel_button_text(const tag_seq_head *head);

// The sub-type of the dialog's current equation: the group chosen in combo 1250 plus the
// entry of combo 1249 (with_subtype set), 11 when no group is chosen.
int current_equation_subtype(winemu::PelgorHandle dialog, int with_subtype);

// The equation text the dialog's fields make (name 1259, subscripts 1773, :EXCEPT: 1785,
// first text 1204, second 1200, by the current sub-type). With store set the text also
// becomes the block's current equation (text_changed 2); nothing is stored when the
// fields hold no change. lookup_form: a lookup written as its definition only.
std::string incorp_equation(winemu::PelgorHandle dialog, int no_store, int lookup_form, intptr_t *slot);

// The one write-back of the classic editor (action as above; mode the editor state, 3 or 4
// skipping the comparison of causes). Reads the fields, the units (1255) and the other
// items into the block, then apply_edit_block. A parse error is shown (show_error_location)
// and the state becomes 3; a change of causes is shown once and the edit stays open in
// state 3, so the next accept completes it. 0 when the dialog was reopened on another
// variable (after a failed background check), else 1.
int incorporate_edit_block(winemu::PelgorHandle dialog, int action, int mode, intptr_t *slot);

// Units check of the edited variable (command 1256): the combo shows message 419 when its
// first equation's units are consistent; else the computed units replace the typed ones
// (asking first with message 420 when units were typed; a refusal ends it) and the state
// becomes 2; without computed units message 421, but for a constant, whose number takes
// the units it is given, a message that says so. Nothing without a block.
void check_editor_units(model_hnd model, winemu::PelgorHandle dialog, intptr_t *slot);

// The fields' equation text cut at its first :IGNORE: and, with count above 0, followed by
// "\n:IGNORE: " and the removed causes' names joined by ","; loaded into the fields with
// the caret at 0 and recorded as a change.
void write_ignore_list(model_hnd model, winemu::PelgorHandle dialog, const uint32_t *removed, int count);
// The text part of it: text cut and extended as above (headless).
std::string ignore_list_text(model_hnd model, const char *text, const uint32_t *removed, int count);

// The background model check (the body run_in_thread gets, argument the model): checks the
// whole model, sets model_check_state to 2 and posts command 1184 to the dialog. 1.
int check_model_in_background(void *model);
