// The Fonts page of the preferences.
#include "gui/settings/wxPelgorSettings_Fonts.h"

#include <cstring>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/fontdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/settings/font_records.h"

namespace {

// A face name alone is chosen at this one size.
constexpr int face_only_size = 12;

// One line of the page. Exactly one of the two pointers is set, and that choice decides everywhere
// whether the row edits a whole font record or only a face name. The pointers lead into the
// session preferences themselves, so writing through them stores the preference.
struct font_row {
    long label;
    yfont *font;  // null for a face-name row
    char *face;   // null for a record row
};

// Builds the table anew on each call, so the pointers come from the current preferences. The index
// is not checked and must lie in 0 to n_rows - 1; it is also the index into m_fonts, m_faces,
// m_buttons and m_rowChanged. When a row is removed, n_rows must shrink with it, or the last row
// has both pointers null and the copy in CreateControls reads from null.
font_row row_of(int index)
{
    tag_engine_preferences &p = session_preferences();
    const font_row rows[wxPelgorSettings_Fonts::n_rows] = {
        {key_eqed_pane, &p.default_fonts2[1], nullptr},
        {key_pref_variable_face, nullptr, p.proportional_face},
        {key_pref_dialog_font, &p.default_fonts[2], nullptr},
        {key_pref_second_face, nullptr, p.fixed_face},
        {key_pref_graph_font, &p.default_fonts[3], nullptr},
        {key_pref_sketch_graph_title_font, &p.graph_fonts[1], nullptr},
        {key_pref_sketch_graph_font, &p.graph_fonts[2], nullptr},
        {key_pref_legend_font, &p.graph_legend_fonts[0], nullptr},
        {key_pref_legend_font_2, &p.graph_legend_fonts[1], nullptr},
        {key_pref_legend_font_3, &p.graph_legend_fonts[2], nullptr},
        {key_pref_text_output_font, &p.print_fonts[2], nullptr},
    };
    return rows[index];
}

// The default runner. data goes in as the starting choice and is overwritten only on OK, so a
// cancelled dialog leaves the caller's data as it was.
bool run_font_dialog(wxWindow *parent, wxFontData &data)
{
    wxFontDialog dialog(parent, data);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    data = dialog.GetFontData();
    return true;
}

}  // namespace

wxPelgorSettings_Fonts::wxPelgorSettings_Fonts(wxWindow *parent, wxWindowID id, const wxPoint &pos,
                                               const wxSize &size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxPelgorSettings_Fonts::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                    long style)
{
    // Create sets the runner, so a replacement given through SetFontDialogRunner has to come after
    // it or it is overwritten.
    m_runFontDialog = run_font_dialog;
    create_settings_page(this, parent, id, pos, size, style);
    CreateControls();
    finish_settings_page(this);
    return true;
}

void wxPelgorSettings_Fonts::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pref_fonts));
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    top->Add(boxSizer, wxSizerFlags().Expand().Border(wxALL, 5));
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    boxSizer->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 5));

    for (int index = 0; index < n_rows; index++) {
        const font_row row = row_of(index);
        // The page edits these copies, and the preferences keep their values until OnDismiss. The
        // face copy always reads font_face_bytes bytes, so each face field in the table must be at
        // least that long.
        if (row.font) m_fonts[index] = *row.font;
        else std::memcpy(m_faces[index], row.face, font_face_bytes);
        auto *label = new wxStaticText(box, wxID_STATIC, GetMessageText(row.label));
        m_buttons[index] = new wxButton(box, wxID_ANY, wxString());
        m_buttons[index]->SetName(GetMessageText(row.label));
        grid->Add(label, wxSizerFlags().CentreVertical().Border(wxALL, 5));
        grid->Add(m_buttons[index], wxSizerFlags(1).Expand().Border(wxALL, 5));
        if (index == 0) {
            // kept in its place for the help the row will have; nothing to press yet
            auto *help = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16)));
            help->Disable();
            grid->Add(help, wxSizerFlags().Centre().Border(wxALL, 5));
        } else {
            // Fills the third column, so that every row adds three cells and the next label starts
            // a new line of the grid.
            grid->Add(5, 5);
        }
        wxButton *button = m_buttons[index];
        if (row.font) {
            button->Bind(wxEVT_BUTTON, [this, button, index](wxCommandEvent &) {
                // An accepted dialog marks the row even if the same font was chosen again; a
                // cancelled one does not.
                if (OnChangeFont(button, &m_fonts[index], nullptr, nullptr)) m_rowChanged[index] = true;
            });
        } else {
            button->Bind(wxEVT_BUTTON, [this, button, index](wxCommandEvent &) {
                if (ChangeFace(button, m_faces[index])) m_rowChanged[index] = true;
            });
        }
    }
    for (int index = 0; index < n_rows; index++) {
        const font_row row = row_of(index);
        UpdateFontButton(m_buttons[index], row.font ? &m_fonts[index] : nullptr, row.font ? nullptr : m_faces[index]);
    }
}

// Shows a row's choice on its button, drawn in that very font. A record gives face, size and
// colour, for example "Sans(10)"; with font null, face must be set and appears alone, in black at
// size 12.
void wxPelgorSettings_Fonts::UpdateFontButton(wxButton *button, const yfont *font, const char *face)
{
    wxFont shown;
    wxString label;
    wxColour colour = *wxBLACK;
    if (font) {
        shown = yfont_to_wxFontData(*font).GetChosenFont();
        label = shown.GetFaceName() + wxString::Format(wxS("(%d)"), shown.GetPointSize());
        colour = record_to_colour(font->colour);
    } else {
        shown = wxFont(wxFontInfo(face_only_size).FaceName(wxString::FromUTF8(face)));
        label = wxString::FromUTF8(face);
    }
    button->SetFont(shown);
    button->SetLabel(label);
    button->SetForegroundColour(colour);
}

// Works in two modes. With font set, the dialog starts from the record and the result goes back
// into it; with font null, face gives the start and face_out, which must then not be null,
// receives the name. Acceptance in either mode sets m_changed, which later asks for the restart.
bool wxPelgorSettings_Fonts::OnChangeFont(wxButton *button, yfont *font, const char *face, wxString *face_out)
{
    wxFontData data;
    if (font) {
        data = yfont_to_wxFontData(*font);
        data.EnableEffects(true);
    } else {
        const wxFont initial(wxFontInfo(face_only_size).FaceName(wxString::FromUTF8(face)));
        data.SetInitialFont(initial);
        data.SetChosenFont(initial);
        data.SetColour(*wxBLACK);
        data.EnableEffects(false);
        // A face row has no size of its own, so the range is narrowed to 12 alone; only the face
        // name is taken from the result.
        data.SetRange(face_only_size, face_only_size);
    }
    data.SetAllowSymbols(false);
    // Leaving here on cancel keeps the record, the button and m_changed untouched.
    if (!m_runFontDialog(this, data)) return false;
    if (font) {
        wxFontData_to_yfont(data, *font);
        UpdateFontButton(button, font, nullptr);
    } else {
        *face_out = data.GetChosenFont().GetFaceName();
        UpdateFontButton(button, nullptr, face_out->utf8_str().data());
    }
    m_changed = true;
    return true;
}

// face is both the starting name and the place for the result. The new name arrives in a separate
// string, so the old one stays whole if the dialog is cancelled.
bool wxPelgorSettings_Fonts::ChangeFace(wxButton *button, char *face)
{
    UpdateFontButton(button, nullptr, face);
    wxString chosen;
    if (!OnChangeFont(button, nullptr, face, &chosen)) return false;
    // at most 31 bytes and a closing zero; a longer name is cut
    const wxScopedCharBuffer bytes = chosen.utf8_str();
    // strncpy writes no closing zero when the name fills its limit. Clearing the field first
    // leaves its last byte zero: of a 40-byte name, 31 bytes are copied and the zero after them
    // remains.
    std::memset(face, 0, font_face_bytes);
    std::strncpy(face, bytes.data(), font_face_bytes - 1);
    return true;
}

void wxPelgorSettings_Fonts::OnDismiss(wxCommandEvent &event)
{
    // This loop must come before the next one, which reads proportional_face: row 1 may just have
    // stored a new variable face there, and the fonts that follow it have to get the new name.
    for (int index = 0; index < n_rows; index++) {
        if (!m_rowChanged[index]) continue;
        const font_row row = row_of(index);
        if (row.font) *row.font = m_fonts[index];
        else std::memcpy(row.face, m_faces[index], font_face_bytes);
    }
    tag_engine_preferences &p = session_preferences();
    // these fonts always draw in the variable face
    for (yfont *font : {&p.print_fonts[1], &p.print_fonts[0], &p.graph_fonts[0]}) {
        // Names that differ only in case count as equal and cause no restart. Otherwise only the
        // face is replaced, and the font keeps its other values. This can set m_changed even if
        // the user pressed nothing on the page.
        if (compare_nocase(font->face, p.proportional_face) == 0) continue;
        std::memcpy(font->face, p.proportional_face, font_face_bytes);
        font->face[font_face_bytes - 1] = 0;
        m_changed = true;
    }
    // Only ever raises the integer to 1 and never clears it, so a request made by an earlier page
    // survives.
    if (m_changed) event.SetInt(1);
}
