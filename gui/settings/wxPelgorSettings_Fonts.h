// The Fonts page of the preferences: one button per font the system draws text in. A font
// chosen in the font dialog is kept in the page's copy of the fonts; at dismissal the copy
// is stored, the variable face is given to the fonts that follow it, and any change asks
// for a restart and for new tool bars.
#pragma once

#include <functional>

#include <wx/fontdata.h>

#include "engine/runtime/yfont.h"
#include "gui/settings/wxPelgorSettings_Base.h"

class wxButton;

class wxPelgorSettings_Fonts : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_Fonts() = default;
    wxPelgorSettings_Fonts(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                           const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);

    // Stores the page's fonts and gives the variable face to the fonts that follow it; when
    // anything on the page changed, sets the event's integer to 1.
    void OnDismiss(wxCommandEvent &event);
    // True once a font was accepted or a face copied: the tool bars are to be rebuilt.
    bool FontsChanged() const { return m_changed; }

    // Runs the font dialog on data; true when it was accepted. Tests answer it themselves.
    using font_dialog_runner = std::function<bool(wxWindow *parent, wxFontData &data)>;
    void SetFontDialogRunner(font_dialog_runner runner) { m_runFontDialog = std::move(runner); }

    // In row order: DefaultFont2 1, the variable face, DefaultFonts 2, the second face,
    // DefaultFonts 3, GraphFonts 1 and 2, GraphLegendFonts 0 to 2, PrintFonts 2.
    enum { n_rows = 11 };
    wxButton *m_buttons[n_rows] = {};

private:
    void CreateControls();
    void UpdateFontButton(wxButton *button, const yfont *font, const char *face);
    // Runs the font dialog for a record or, with a face only, for a face name; an accepted
    // record is kept in font, an accepted face is returned in face_out.
    bool OnChangeFont(wxButton *button, yfont *font, const char *face, wxString *face_out);
    // true when a face was chosen
    bool ChangeFace(wxButton *button, char *face);

    // The page's copy of each row's font record, or of its face name for a face row.
    yfont m_fonts[n_rows] = {};
    char m_faces[n_rows][font_face_bytes] = {};
    // rows chosen anew: only they are stored, so that a font another page changed stays
    bool m_rowChanged[n_rows] = {};
    bool m_changed = false;
    font_dialog_runner m_runFontDialog;
};
