// After an edited variable's equations were parsed into the model: which causes it gained
// and lost against the uses list its edit block took when the edit began, and the one
// report of that change, so the sketch's arrows can be brought up to date.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_link_changes {
    std::vector<uint32_t> removed;  // causes the equations no longer use
    std::vector<uint32_t> added;    // new causes, lookups left out
};

// Compares the block's uses list with the causes the variable's equations in model use
// now. With ignore_list, references after :IGNORE: do not count, and the removed causes
// are only listed (for the caller to write as the equation's ignore list): result 0.
// Otherwise, a change is reported (report_link_changes, then message 403 as a note, no
// error) and the result is 0, so the caller can show it before it goes on; 1 when nothing
// changed or there is no block. A cause that moved into or out of an initial value, or
// an edited A FUNCTION OF variable, marks the model's sketch for refreshing. as_rows
// reports the lists and message 403 as plain error messages (rows of the syntax-error
// list) instead of an information box and a note.
int update_causal_links(model_hnd model, int ignore_list, intptr_t *slot, tag_link_changes *changes,
                        bool as_rows = false);

// One information box: message 400 and the removed causes' names, then message 401 and the
// added ones, each list joined by ", " and ended by a line feed; a part without names is
// left out. as_rows: each part is an error message of its own instead. Always 0.
int report_link_changes(model_hnd model, const uint32_t *removed, int n_removed, const uint32_t *added, int n_added,
                        bool as_rows = false);
