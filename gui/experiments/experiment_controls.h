// The small controls every experiment page makes alike: picture buttons from the resource
// archive or the toolkit's art, the help button, labels, the settings record of the model
// a page edits and the file name a browse dialog gives.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>

#include "engine/files/settings_record.h"

class wxPelgorSimControlHost;

// A 16 x 16 picture button ("button") showing an SVG member of the resource archive.
wxBitmapButton *new_svg_button(wxWindow *parent, const wxString &svg, const wxString &tooltip = wxString());
// A 16 x 16 picture button showing the toolkit's stock art (wxART_PLUS ...).
wxBitmapButton *new_art_button(wxWindow *parent, const char *art, const wxString &tooltip = wxString());
// The help button of a documentation page: disabled while no documentation address is
// configured, so it never opens a page that is not there.
wxBitmapButton *new_help_button(wxWindow *parent);
// A label ("staticText") with the text of a message, " : " after it when asked.
wxStaticText *new_label(wxWindow *parent, long key, bool colon);

// The settings record of the host's current model; null without one.
tag_model_settings *host_settings(wxPelgorSimControlHost *host);
// A text of the settings heap as a toolkit string; empty for offset 0.
wxString settings_wxstring(tag_model_settings *s, uint32_t off);
// Replaces the text at *field with text (UTF-8); an empty text frees it and stores 0.
void store_settings_wxstring(tag_model_settings *s, uint32_t *field, const wxString &text, uint32_t spare);
// path without the folder and the one separator after it when it lies inside folder.
wxString path_relative_to_folder(const wxString &folder, const wxString &path);
