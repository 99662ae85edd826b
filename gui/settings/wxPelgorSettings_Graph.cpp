// The Graph page of the preferences.
#include "gui/settings/wxPelgorSettings_Graph.h"

#include <wx/fontpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/settings/font_records.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/wxPelgorColourPickerControl.h"

namespace {
// The graph font is the fourth of the preference fonts.
constexpr int graph_font_index = 3;

// Makes a titled group and returns its grid; box receives the static box that must be the parent
// of the group's controls. No column stretches by itself, so each caller names its growable
// columns, counted from 0.
wxFlexGridSizer *add_group(wxWindow *page, wxSizer *top, long title, int columns, wxStaticBox **box)
{
    *box = new wxStaticBox(page, wxID_ANY, GetMessageText(title), wxDefaultPosition, wxDefaultSize, 0,
                           wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(*box, wxHORIZONTAL);
    top->Add(boxSizer, wxSizerFlags(0).Expand().Border(wxALL, 5));
    auto *grid = new wxFlexGridSizer(columns, 0, 0);
    boxSizer->Add(grid, wxSizerFlags(1));
    return grid;
}

// The suffix follows the message text directly; the line rows use it for their number, as "3 :".
wxStaticText *label(wxWindow *parent, long key, const wxString &suffix = wxString())
{
    return new wxStaticText(parent, wxID_STATIC, GetMessageText(key) + suffix, wxDefaultPosition, wxDefaultSize, 0,
                            wxS("staticText"));
}

// Shared by the labels, colour pickers and marker fields, so that they line up across the grids.
const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border(wxALL, 5);
}  // namespace

wxPelgorSettings_Graph::wxPelgorSettings_Graph(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    Create(parent, pos, size, style);
}

// The panel must exist before its controls, and the controls before the last call, which takes the
// size hints from their sizer.
bool wxPelgorSettings_Graph::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    create_settings_page(this, parent, wxID_ANY, pos, size, style);
    CreateControls();
    finish_settings_page(this);
    return true;
}

void wxPelgorSettings_Graph::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticBox *box = nullptr;
    // Eight columns are two halves of four: label, colour, marker and spacer. Columns 1, 2, 5 and
    // 6 are the colours and markers of both halves, and the eight cells added first form the
    // heading row.
    wxFlexGridSizer *lines = add_group(this, top, key_pp_gr_lines, 8, &box);
    for (int column : {1, 2, 5, 6}) lines->AddGrowableCol(column);
    lines->Add(5, 5);
    lines->Add(label(box, key_pp_gr_colour), cell);
    lines->Add(label(box, key_pp_gr_marker), cell);
    lines->Add(5, 5);
    lines->Add(5, 5);
    lines->Add(label(box, key_pp_gr_colour), cell);
    lines->Add(label(box, key_pp_gr_marker), cell);
    lines->Add(5, 5);
    // two lines to a row: the even indexes on the left
    for (int i = 0; i < n_lines; i++) AddLineRow(box, lines, i);

    wxFlexGridSizer *colours = add_group(this, top, key_pp_gr_colours, 4, &box);
    colours->AddGrowableCol(1);
    colours->AddGrowableCol(3);
    // Captures box by reference and so uses the group that box names at the time of the call. The
    // four calls must stay before the next add_group, which moves box on to the fonts group.
    auto picker = [&box]() { return new wxPelgorColourPickerControl(box, wxID_ANY, *wxBLACK); };
    m_axisColour = picker();
    m_gridColour = picker();
    m_backgroundColour = picker();
    m_outputBackgroundColour = picker();
    colours->Add(label(box, key_pp_gr_axis), cell);
    colours->Add(m_axisColour, cell);
    colours->Add(label(box, key_pp_gr_grid), cell);
    colours->Add(m_gridColour, cell);
    colours->Add(label(box, key_pp_gr_background), cell);
    colours->Add(m_backgroundColour, cell);
    colours->Add(label(box, key_pp_gr_output_background), cell);
    colours->Add(m_outputBackgroundColour, cell);

    wxFlexGridSizer *fonts = add_group(this, top, key_pp_gr_fonts, 2, &box);
    fonts->AddGrowableCol(1);
    // Created without a font; FillControls gives it the stored one.
    m_font = new wxFontPickerCtrl(box, wxID_ANY, wxNullFont, wxDefaultPosition, wxDefaultSize,
                                  wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL, wxDefaultValidator,
                                  wxS("fontpicker"));
    fonts->Add(label(box, key_pp_gr_font), cell);
    fonts->Add(m_font, wxSizerFlags(1).Expand().Border(wxALL, 5));

    FillControls();
}

void wxPelgorSettings_Graph::AddLineRow(wxStaticBox *box, wxFlexGridSizer *grid, int index)
{
    // the lines count from 0 on the page, as the engine counts them
    grid->Add(label(box, key_pp_gr_line, wxString::Format(wxS("%d :"), index)), cell);
    m_lineColours[index] = new wxPelgorColourPickerControl(box, wxID_ANY,
                                                           colour_from_packed(session_preferences().curve_colours[index]),
                                                           wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                                           wxS("button"));
    grid->Add(m_lineColours[index], cell);
    m_lineMarkers[index] = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                          wxSize(FromDIP(40), -1), wxTE_CENTRE, wxDefaultValidator, wxS("text"));
    m_lineMarkers[index]->SetValue(wxString::Format(wxS("%c"), session_preferences().curve_markers[index]));
    // Limits typing to one character, as the preference keeps one char for each line.
    m_lineMarkers[index]->SetMaxLength(1);
    grid->Add(m_lineMarkers[index], cell);
    grid->Add(5, 5);
}

// Fills what AddLineRow has not: the four general colours and the font. It runs last in
// CreateControls because it needs all these controls to exist.
void wxPelgorSettings_Graph::FillControls()
{
    const tag_engine_preferences &p = session_preferences();
    m_axisColour->SetColour(colour_from_packed(p.graph_axis_colour));
    m_gridColour->SetColour(colour_from_packed(p.graph_grid_colour));
    m_backgroundColour->SetColour(colour_from_packed(p.graph_background_colour));
    m_outputBackgroundColour->SetColour(colour_from_packed(p.output_background_colour));
    const wxFontData data = yfont_to_wxFontData(p.default_fonts[graph_font_index]);
    const wxFont font = data.GetChosenFont();
    // A record that yields no valid font leaves the picker with the font it has; its colour is
    // still set below.
    if (font.IsOk()) {
        m_font->SetFont(font);
        m_font->SetSelectedFont(font);
    }
    m_font->SetSelectedColour(data.GetColour());
    // Read back from the picker rather than taken from the record, so that OnDismiss compares two
    // values of the same source and a font the picker holds slightly differently does not pass for
    // a change.
    m_shownFont = m_font->GetSelectedFont();
    m_shownFontColour = m_font->GetSelectedColour();
}

// Stores lines and colours whether or not they were changed, but the font only after a change. The
// event is not used, so this page never asks for a restart.
void wxPelgorSettings_Graph::OnDismiss(wxCommandEvent &)
{
    tag_engine_preferences &p = session_preferences();
    for (int i = 0; i < n_lines; i++) {
        p.curve_colours[i] = colour_to_record(m_lineColours[i]->GetColour());
        // an emptied field puts no marker on its line; the engine draws a marker as one
        // byte of UTF-8 text, which only a character below 128 is
        const wxString marker = m_lineMarkers[i]->GetValue();
        // The test for an empty field comes first because marker[0] needs a character to read.
        const wxUniChar first = marker.empty() ? wxUniChar(' ') : marker[0];
        // An "x" is stored as it is; an "é", code 233, is not ASCII and becomes a space, which
        // means no marker. The cast loses nothing, as an ASCII code is below 128.
        p.curve_markers[i] = first.IsAscii() ? static_cast<char>(first.GetValue()) : ' ';
    }
    p.graph_axis_colour = colour_to_record(m_axisColour->GetColour());
    p.graph_grid_colour = colour_to_record(m_gridColour->GetColour());
    p.graph_background_colour = colour_to_record(m_backgroundColour->GetColour());
    p.output_background_colour = colour_to_record(m_outputBackgroundColour->GetColour());
    // The Fonts page stores the same font as soon as its own dialog closes; an untouched
    // picker here must not put back the font it showed when the dialog opened.
    if (m_font->GetSelectedFont() == m_shownFont && m_font->GetSelectedColour() == m_shownFontColour) return;
    // The font record holds a colour too, so font and colour travel together in one wxFontData,
    // the form the conversion takes.
    wxFontData data;
    data.SetInitialFont(m_font->GetSelectedFont());
    data.SetChosenFont(m_font->GetSelectedFont());
    data.SetColour(m_font->GetSelectedColour());
    // Writes straight into the preferences. The Fonts page edits the same record and is dismissed
    // later by the dialog, so a new choice made there replaces this one.
    wxFontData_to_yfont(data, p.default_fonts[graph_font_index]);
}
