// The small image buttons of the experiment windows: an archive SVG or a stock picture at
// 16 by 16 pixels, with its tooltip (which is also its name for screen readers).
#pragma once

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>

wxBitmapButton *MakeSvgButton(wxWindow *parent, const char *svg, long tipKey);
// A stock picture of the art provider (wxART_HELP, wxART_PLUS, wxART_EDIT).
wxBitmapButton *MakeArtButton(wxWindow *parent, const wxArtID &artId, long tipKey);
// A help button: disabled while no documentation address is set, since it has no page to
// open.
wxBitmapButton *MakeHelpButton(wxWindow *parent);
