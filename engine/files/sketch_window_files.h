// The model file's side of a classic model window: committing the view shown into the
// model and its settings, compacting the views, checking after an edit, saving and
// re-reading the model, and the table entries that give the window's commands these.
#pragma once

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_window.h"

// Commit flags.
constexpr int commit_compact = 1;        // renumber the view's objects, closing up gaps
constexpr int commit_fit_boxed_words = 2;  // as 1, and boxed (shape 8) words fit their text anew

// Brings the model up to date with the view shown: an open name edit is accepted (modes 0
// and 1; mode 0 also removes drag feedback), the settings take the zoom (5 while fitted)
// and the view index, the view takes its zoom, and with a flag (mode 0) the view is
// compacted (unresolved names kept). While the origin follows the scrolls (the default
// sketch mode, sketch_origin.h), a mode 0 commit of an edited view moves every object by
// the scroll offset and scrolls back to 0, unless the model fixes its sketch coordinates
// or the objects would leave -32000..32000. Mode -1 only clears the view's selection and brings
// the zoom in line. 1 when the model differs from its file (the view was edited since the
// last commit, or the model since the last save), 0 otherwise and without a model.
int commit_sketch_view(tag_sketch_window *window, int mode, int flag);

// Accepts an open in-place name edit and then commits with mode 1: 1; 0 when no edit was
// open (nothing committed).
int commit_after_name_edit(tag_sketch_window *window);

// Renumbers every view of model, closing up gaps; unresolved names become words of the
// variables they name, or go. Opening a model file does this once its settings are read.
inline void compact_all_views(model_hnd model) { resolve_view_names(model); }

// Saves the window's model to its file (ask_name, or no file name: the user chooses one,
// mode 1 restricting the choice to model text). Refused with message 61705 for a read-only
// window. 1 saved (the window's model counts as unchanged), 0 not.
int save_sketch_window(tag_sketch_window *window, int ask_name, int mode);

// Reads the window's model file again: the new model takes the old one's place (and its
// place as the current model), the old one is freed and the view shown is loaded again.
// 1, or 0 when the file could not be read (the old model stays).
int reload_sketch_window(tag_sketch_window *window);

// Fills the model-file entries of a window's table (commit, save, reload, recheck,
// reform); the display entries stay as they are.
void sketch_window_file_ops(tag_sketch_window_ops *ops);
