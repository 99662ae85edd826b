// The base of the floating output tool windows: an output window (so it is listed, raised
// and closed with the others) made as a small tool window over its main window.
#pragma once

#include "gui/output/wxPelgorOutputWindow.h"

class wxPelgorOutputToolWindow : public wxPelgorOutputWindow {
public:
    wxPelgorOutputToolWindow(wxWindow *parent, const wxString &title) : wxPelgorOutputWindow(parent, nullptr, title) {}
    ~wxPelgorOutputToolWindow() override = default;
};
