// The model file's path of a model window and the window's title, with the two title names
// the main window's title shares.
#pragma once

#include <cstddef>

#include "gui/classic/main/model_window_record.h"

// The window's stored directory directly followed by its file name (the directory keeps
// its closing "/"), as a new scratch text; "" (the shared empty text) when the window has
// no file name.
char *model_file_path(tag_sketch_state *state, model_hnd model);

// The title of a model window: the file name (the full path when the model has no file
// name of its own ... then "" becomes message 1555), as message 1558 for a read-only
// window, else message 647 with the name and the name of the view shown.
void format_model_window_title(classic_window_rec *record, char *out, size_t size);

// Brings the window's title up to date and, when it is the active model window
// (is_active), the two title names; then the main window's title is rebuilt. The classic
// window's own title is left alone while the toolkit GUI is in use, which titles its
// windows itself. Main thread.
void update_window_title(classic_window_rec *record, int mode, int is_active);

// The title names: the model's file name (empty for a packaged model or one without a
// file), and the second name.
const char *model_title_name();
const char *second_title_name();
