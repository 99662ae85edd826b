// The run-name fields of the classic model window's toolbar, seen from the engine: the run
// name (with the pause interval in it while a run pauses) and the second run text, copied
// between the fields and the model; the toolbar gives its fields through a small table.
#pragma once

#include "engine/model/model_block.h"

constexpr int run_name_field = 101;
constexpr int second_run_field = 100;

// The toolbar's fields. read fills out (size bytes, always terminated) with the field's
// text; write puts text into the field; focus gives it the keyboard focus.
struct tag_run_fields {
    void (*read)(int field, char *out, int size);
    void (*write)(int field, const char *text);
    void (*focus)(int field);
};

// The current toolbar's fields, or null when there is no current toolbar (the default).
void set_classic_run_fields(const tag_run_fields *fields);
const tag_run_fields *classic_run_fields();

// The classic form of sync_run_name_fields. Direction below 1 reads the fields into the
// model: a run name (leading blanks skipped) replaces the model's, blanks alone clear it,
// an empty field leaves it, except that direction -1 then reports message 2127 and gives
// the field the focus (0); the second field's text replaces the second run text, an empty
// one clears it. Direction 1 or more writes the model's run name (when it has one) and
// the second run text into the fields. 1, also without a toolbar or a model.
int classic_sync_run_name_fields(model_hnd model, int direction);

// Puts name (leading blanks skipped) into the run-name field and makes it the model's run
// name, leaving the second run text as it is. 0, changing nothing, without a toolbar, a
// model or a name.
int classic_set_run_name(model_hnd model, const char *name);

// The pause field (the run-name field read as a number while a run pauses). parse: a
// number above 0 becomes the pause interval (1); anything else reports message 2128 with
// the text and gives the field the focus (0). Without parse the run name is checked
// (classic_sync_run_name_fields with -1). 1 when toolkit_gui (the caller's program runs the
// toolkit windows, which have no such field); 0 without a toolbar.
int check_pause_field(model_hnd model, int parse, bool toolkit_gui);
