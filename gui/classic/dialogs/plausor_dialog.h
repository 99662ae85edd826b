// The classic model-test dialog (template 154), modeless: test inputs chosen by hand for
// one simulation, one constraint or all of them tested, and which checks get graphs. At
// most one exists; the report choice and the filters outlive it.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t plausor_dialog_template = 154;

// Opens the dialog, or refreshes the one open, and brings it to the front; the test list
// is built first when it must be, and a model that has no test (or is not ready) closes
// the dialog instead. Any thread: another thread's call is carried out on the main one.
// The classic road's open_plausor_dialog service.
void open_classic_plausor_dialog();
// Invalidates the test list and destroys the dialog when it is open: the classic road's
// close_plausor_dialog service, called whenever the model's variables change.
void close_classic_plausor_dialog();
// The open dialog, or null.
winemu::PelgorHandle classic_plausor_dialog();

int64_t plausor_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// The report choice (the first checked of the three graph radios, else the default) and
// the two filters (missing when empty or not a number) into the test settings.
void save_plausor_dialog_settings(winemu::PelgorHandle dialog);
// Places the controls for the dialog's current size.
void layout_plausor_dialog(winemu::PelgorHandle dialog);
