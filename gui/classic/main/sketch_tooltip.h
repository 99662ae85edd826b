// The sketch drawing window's answer to the tooltip query (message 1073): a variable's
// units, comment and chosen element as text, or, while the live mode shows behaviour, the
// variable itself for the tooltip to draw as its behaviour graph.
#pragma once

#include "gui/classic/main/model_window_record.h"
#include "gui/classic/shared/tooltip_window.h"

// Fills query for the object it names (0 names none) of the model window record: 1 when
// a text (wrap set) or the owner record (owner-drawn set, the window's own tooltip value
// record, kept in owned_block) was given, else 0. The place is the object's bottom-left
// corner in window pixels.
int sketch_tooltip_text(classic_window_rec *record, tag_tooltip_query *query);
