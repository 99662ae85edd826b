// The classic lookup dialog (template 176): the lookup edit buffer (engine/model/lookup_edit.h)
// as an eleven-row point table beside its plot. Only what reference-mode editing hands the
// dialog is declared here.
#pragma once

#include <cstdint>

#include "winemu/handles.h"

// The reference-mode side of the dialog, filled by the reference-mode editor: the set
// combo's items (810) and its commands. Null entries: the combo stays empty.
struct tag_lookup_refmode_hooks {
    void (*fill_set_combo)(winemu::PelgorHandle dialog);
    void (*set_command)(winemu::PelgorHandle dialog, uint32_t notification);
};
extern tag_lookup_refmode_hooks lookup_refmode_hooks;

// Fills the table from point 0, sets the scroll bar, repaints the plot and passes the points
// to a live run (with a new run when push is set).
void refresh_point_table(winemu::PelgorHandle dialog, int push);
