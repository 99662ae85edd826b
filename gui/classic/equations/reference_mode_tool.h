// The classic windows' side of reference-mode editing: the Reference Mode tool on a
// variable word, and the set combo that the lookup dialog shows while it edits a
// reference mode.
#pragma once

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// The set combo of the lookup dialog and its label; shown only while a reference mode is
// edited.
constexpr int32_t refmode_set_combo_item = 810;
constexpr int32_t refmode_set_label_item = 821;

// The combo lists the model's reference-mode sets in order, then the new-set entry; the
// current set is selected.
void fill_refmode_set_combo(winemu::PelgorHandle dialog);

// Another entry chosen in the set combo: the points go into the set that was current, the
// chosen set (or a new one, named by the user) becomes current and the buffer is loaded
// from it, and the combo is filled again. 1 when the buffer was loaded again (the dialog
// then shows the points anew), 0 when the current set was chosen again.
int refmode_set_chosen(winemu::PelgorHandle dialog);

// The lookup dialog's reference-mode hooks: the set combo filled, and another set chosen
// (the table then shows the points anew).
void install_refmode_dialog_hooks();

// The Reference Mode tool released on the current word: its variable's reference mode is
// edited over time. 1 stored, 0 cancelled or nothing done, -1 when no set could be made.
int reference_mode_at_click(classic_window_rec *record);
