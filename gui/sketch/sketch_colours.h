// The default colours of a view for sketch drawing: each from the view, else the panel's
// default; white means "no colour" unless white is allowed.
#pragma once

#include <wx/colour.h>

#include "gui/sketch/model_window_part.h"

wxColour GetViewBorderColour(tag_sketch_view *view, model_hnd model, bool white_allowed);
wxColour GetViewArrowColour(tag_sketch_view *view, model_hnd model, bool white_allowed);
wxColour GetViewAlternateArrowColour(tag_sketch_view *view, model_hnd model, bool white_allowed);
wxColour GetViewFillColour(tag_sketch_view *view, model_hnd model, bool white_allowed);
wxColour GetViewTextColour(tag_sketch_view *view, model_hnd model, bool white_allowed);

// The base fill of a word: its own fill, else the view's; transparent for none.
wxColour GetWordFillColour(tag_model_window_part *part, const tag_node_object *record,
                           const wxColour &background);
