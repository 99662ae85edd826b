// The engine's About dialog: the version text, the translator's credit of the template and
// the toolkit's acknowledgement.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t about_dialog_template = 246;

// Runs the About dialog of template (the About command uses about_dialog_template); its
// result, 1 after OK, 0 when the template is missing.
int64_t show_about_dialog(int32_t template_id);

int64_t about_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// The one-line acknowledgement of the toolkit, in the About dialog and on the splash.
const char *toolkit_acknowledgement();
