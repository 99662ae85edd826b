// Where the remembered classic windows stand, kept in the settings file from one start to
// the next: one row per window, "Control Dlg" the control panel's.
#pragma once

// Reads each row's setting and, when it holds a whole placement, makes the window there,
// shown or hidden as it was. Main thread, with the settings loaded.
void read_window_placements();
// Writes each row whose window exists: whether it is shown and its rectangle (on the
// screen: the rows are windows of their own). Main thread, into the settings being written.
void write_window_placements();
