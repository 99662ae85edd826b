// A floating tool window around a lookup editor panel that shows the lookup the engine's
// edit buffer holds. It has no buttons: its panel writes nothing back, so what is edited
// in it stays in it.
#pragma once

#include <wx/minifram.h>

class wxPelgorLookupEditorHost;
class wxPelgorLookupEditorPanel;

class wxPelgorLookupEditorWindow : public wxMiniFrame {
public:
    // owner may be null; the window floats on parent.
    wxPelgorLookupEditorWindow(wxPelgorLookupEditorHost *owner, wxWindow *parent);

    wxPelgorLookupEditorPanel *panel = nullptr;
    wxPelgorLookupEditorHost *owner;
};
