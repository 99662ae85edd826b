// Saving, closing and the recovery copies of classic model windows.
#pragma once

#include "gui/classic/main/model_window_record.h"

// Marks the window's model as changed since its last save (every edit does).
void mark_model_window_changed(classic_window_rec *record);
// Marks every model window that shows model: for edits made outside a window's sketch
// (the equation editor, the settings dialogs), which know the model, not the window.
void mark_model_changed(model_hnd model);
// 1 when the window's model or one of its views changed since it was opened or saved, an
// edit its sketch made and has not handed to the window yet included: the one answer to
// whether closing, exiting and the recovery copies have something to save. Only a
// successful save_model_window clears it.
int model_window_changed(classic_window_rec *record);

// How save_model_window treats the window's title: a recovered model's save leaves it.
constexpr int model_save_plain = 0;
constexpr int model_save_recovered = 2;

// Writes the window's model to its file, its view stored first as the window shows it;
// ask_name (or a model without a file, or one kept without text its file held) asks for
// the name first, and the file such a model came from is written over only after a
// question. 1 saved (the change mark and the recovery copy go, the title follows unless
// mode is model_save_recovered), 0 not saved (refused for a read-only model, cancelled,
// or the write failed, reported).
int save_model_window(classic_window_rec *record, int ask_name, int mode = model_save_plain);

// The close command: a changed model asks first (Yes saves, No goes on unsaved, Cancel
// keeps the window); then the window goes. 0 closed, -1 kept open.
int close_model_window(classic_window_rec *record);
// Closes every model window the same way: 1 when all closed, 0 when one stayed.
int close_all_model_windows();

// Writes a recovery copy of every changed model window with a file; unnamed or unchanged
// ones are left alone. The gui_services entry save_all_changed_models of the classic road.
void autosave_model_windows();
