// The classic lookup dialog (template 176): the lookup edit buffer (engine/model/lookup_edit.h)
// as an eleven-row point table beside its plot, the four axis bounds, the comment parts
// and the point tools; and the point edit that the table and the plot share.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t lookup_dialog_template = 176;
constexpr int lookup_table_rows = 11;
constexpr uint16_t lookup_no_point = 65535;

// What the open dialog works on besides the buffer (one dialog at a time, main thread).
struct tag_lookup_dialog_state {
    winemu::PelgorHandle dialog;  // null while no lookup dialog is open
    int32_t first_row;            // the point the table's first row shows
    uint32_t delete_mode;         // 1: a click on a point in the plot deletes it
    int32_t margin_x, margin_y;   // the plot's margins in pixels
    int updating;                 // the dialog itself is writing the bound combos
};
extern tag_lookup_dialog_state lookup_dialog_state;

// The reference-mode side of the dialog, filled by the reference-mode editor: the set
// combo's items (810) and its commands. Null entries: the combo stays empty.
struct tag_lookup_refmode_hooks {
    void (*fill_set_combo)(winemu::PelgorHandle dialog);
    void (*set_command)(winemu::PelgorHandle dialog, uint32_t notification);
};
extern tag_lookup_refmode_hooks lookup_refmode_hooks;

int64_t lookup_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// Runs the dialog modally on the buffer as it was loaded; 1 when accepted (the buffer then
// holds the edited points), 0 when cancelled or when the template is missing.
int run_lookup_dialog();

// Point edits: operation -1 inserts (x, y) before the first point whose x is not smaller
// (index ignored), 0 moves point index to (x, y) leaving the x order as it becomes, 1 deletes
// point index. The open dialog's table and scroll bar follow, an insert or move outside the
// axis bounds marks the bounds to widen, the plot is repainted and, in the live mode, the
// running model takes the points (with drag and "run only at release" set, without a new
// run). The index of the point afterwards; index unchanged when an insert found no memory
// or index names no point.
int32_t edit_lookup_point(winemu::PelgorHandle plot, int reserved, int32_t index, int operation, int drag, float x,
                          float y);

// Fills the table from point 0, sets the scroll bar, repaints the plot and passes the points
// to a live run (with a new run when push is set).
void refresh_point_table(winemu::PelgorHandle dialog, int push);

// A bound combo's notification (1 choice, 4 focus lost, 5 text changed): a value that keeps
// the range non-empty takes effect at once; one that does not waits in the combo as
// "?value|maximum" on focus lost until the partner bound makes room.
void apply_axis_bound(winemu::PelgorHandle dialog, uint32_t notification, int32_t control, int32_t partner,
                      int maximum, float *min, float *max);

// New bounds from the points' extremes: all four with all, else only those the last edits
// went past. The combos show them and the plot (when given) is repainted.
void autoscale_lookup_axes(winemu::PelgorHandle plot, int all);
