// Bringing a model's lookup into the lookup edit buffer (engine/model/lookup_edit.h) and
// taking the edited points back: into the model's lookup table, or into the running model
// of the live mode. The lookup dialog is the GUI's (gui_services lookup_dialog); these
// entry points load, run it and store.
#pragma once

#include <cstdint>

#include "engine/model/lookup_edit.h"
#include "engine/model/model_block.h"

// Loads the lookup named name (a variable reference) of model into the buffer: the points
// of the model's lookup table, the range and reference line of its equation's text, the
// comment parts and units as the buffer record's labels, and the lookup index in that
// record. Mode 1 reads the model's table; mode 2 the live mode's start
// copy when there is one. 0 when loaded; -1 when a run is paused (nothing happens), when
// name is no lookup ("Lost Lookup %s", kind 8: the buffer is emptied and named name), or
// for another mode. Mode 0 loads as mode 1 and runs the lookup dialog; when it is accepted
// the model's lookup (and, when the run context holds the model, the context's copy, which
// set-up runs start from) takes the points as install_lookup_from_edit does, with
// live_state: 1; 0 when cancelled, refused or not loaded.
int32_t edit_lookup(const char *name, int mode, model_hnd model, int live_state);

// Mode 1: loads the buffer from a lookup definition ("name(points)" or "name ([range],..)")
// and returns its name part in scratch memory; the record becomes the buffer's record when
// given. Other modes load the same way and run the lookup dialog: the edited definition
// text (the given text's part before its "(" as the name, "    (" without a text) in
// scratch memory, the empty text after reference-mode editing, null when cancelled.
char *lookup_to_text(const char *text, tag_lookup_edit_rec *rec, void *host, int mode);

// Model's lookup index takes the buffer's points: new arrays at the end of the lookup data
// block when it has fewer points than the buffer (the old ones are abandoned). In live mode
// (live_state, the caller's session's, not 0) a re-simulation is asked for. Nothing for an
// index outside the table.
void install_lookup_from_edit(model_hnd model, int64_t lookup_index, int live_state);

// In live mode (live_state, the caller's session's, 2) with at least two points and no
// pause asked for, the running model's lookup of the buffer's record takes the points, its
// arrays made with room for ten more when too small; with resimulate a re-simulation is
// asked for. Else nothing.
void apply_live_lookup(int resimulate, int live_state);
