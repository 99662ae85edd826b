// The engine's publish dialog (template 271): what goes into a packaged model, its kind,
// options, password and description, then the package written; publish settings files
// keep the choices between sessions.
#pragma once

#include <cstdint>

#include "engine/files/publish_settings.h"
#include "gui/winemu/handles.h"

constexpr int32_t publish_dialog_template = 271;

// Publishes the current model through the dialog over parent (null: the main window);
// model_file is the model's file (null: the engine's remembered model path). A model
// opened from a package is refused (message box, nothing else); so is a model that is not
// ready to simulate (check_model_ready reports why). 1 when a package was written, 0
// otherwise.
int publish_model_command(winemu::PelgorHandle parent, const char *model_file = nullptr);

// The dialog's procedure; it ends with 1 after a package was written, 2 when cancelled.
int64_t publish_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// The record the dialog's fields give, in scratch memory; null (after a message) while
// the password is refused, a data package lacks its data file, or the user goes back to a
// list without a model.
tag_publish_settings *read_publish_dialog(winemu::PelgorHandle dialog);
// Shows record in the dialog; null shows the defaults of the model published.
void fill_publish_dialog(winemu::PelgorHandle dialog, const tag_publish_settings *record);
// Lays the dialog out for the package kind: model_layout 1 (a model package), 0 (an
// archive or a data package, as the radios say), below 0 the model package with the
// remembered layout forgotten. Extensions and option defaults change only when the layout
// does; record (or null for every option on) gives the options then.
void update_publish_kind(winemu::PelgorHandle dialog, int model_layout, const tag_publish_settings *record);
