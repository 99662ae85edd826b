// The sketch's side of placeholders in shown texts: the values a comment or a control's
// caption shows for the workbench variable, the run status and model variables, read from
// the last run outside live mode and from the live run in it.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "gui/sketch/model_window_part.h"

class wxPelgorSketchHost;

// The placeholders of text, each with its two at signs.
void CollectPlaceholders(const wxString &text, wxArrayString &list);
// Replaces the placeholders of list in text by their values now.
void ExpandPlaceholderList(wxPelgorSketchHost *host, tag_model_window_part *part, const wxArrayString &list,
                           wxString &text);
// Expands text in place; false (text unchanged) when it holds no placeholder, so a caller
// need not draw it again when values change.
bool ExpandPlaceholders(wxPelgorSketchHost *host, tag_model_window_part *part, wxString &text);
