// The save path of the equation editor frame, without windows: checking an edit block's
// equations without changing the model, and putting the block into the model with the
// variable's comment, group, range and supplementary flag, then checking the model again.
// The frame stores its fields into the block first (rebuild_equation_text).
#pragma once

#include <cstdint>
#include <string>

#include "engine/edit/causal_links.h"
#include "engine/model/model_block.h"

// Parses the block's equations and units as a save would and puts the variable back
// exactly as it was (equations, units, type, flags, range). The parse code: below 1000
// the equations are correct; else the block records the failing equation and position.
// A name typed for the first time stays in the model as a new, undefined variable, as it
// would after the save.
int check_edit_block(model_hnd model, intptr_t *slot);

// What the editor's other pages hold for the symbol entry. Texts are UTF-8.
struct tag_edited_settings {
    bool has_comment = false;      // the documentation page exists: comment and flag apply
    std::string comment;
    bool supplementary = false;
    bool has_group = false;        // a group was chosen on the documentation page
    std::string group;             // its name; empty: no group
    bool has_range = false;        // the simulation page exists
    std::string range_min, range_max, range_step;  // "%g" texts; empty or not a number: none
    bool has_plausor = false;      // a constraint or test input: its two settings
    std::string plausor_first, plausor_second;
};

// How the classic equation editor writes back, where it differs from the frame's save:
// a change of the variable's causes stops the write-back after the parse, shown once in a
// message box with message 403 in the editor's list, so that the user sees it and accepts
// it with the next write-back (in a mode other than 2, which skips the comparison); with
// ignore_list the causes the equations no longer use are only listed (in links), for the
// caller to write as the equation's :IGNORE: list, and the write-back stops too. A stopped
// write-back leaves the settings unwritten, the change flags set and the model unchecked;
// the equations it parsed stand in the model, in the variable's place in the file.
struct tag_apply_form {
    int ignore_list = 0;
    bool check_model = true;   // false: the caller checks the model itself
    tag_link_changes links;    // out: the causes compared
    bool stopped = false;      // out: the write-back stopped after the parse
};

// Puts the block of slot into model. Parses only when an equation or the units changed or
// the block needs a parse (an A FUNCTION OF form, a failed parse before); after a correct
// parse in mode 2 the sketch's links are brought into line (a change of causes is
// reported once and the save goes on). The settings are written when the block says
// they changed; the model is checked again quietly. The parse code (0 when nothing was
// parsed); a parse error leaves the variable's old equations in the model. *changed
// (when given) tells whether the variable now reads otherwise than before in the model
// file (its equations, units, range, comment, options or group): the same text typed
// again is no change. form (when given) asks for the classic editor's form.
int apply_edit_block(model_hnd model, intptr_t *slot, int mode, const tag_edited_settings &settings, bool *changed,
                     tag_apply_form *form = nullptr);

// The number a range or Plausor text stands for; the missing value for an empty text or
// one that is not a number.
float edited_range_value(const std::string &text);
