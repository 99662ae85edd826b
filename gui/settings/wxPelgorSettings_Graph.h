// The Graph page of the preferences: the colour and marker of each of the twelve lines a
// graph draws, the colours of the plot and of output windows, and the graph font. Only the
// font has a settings key; the colours and markers last until the program ends.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include "gui/settings/wxPelgorSettings_Base.h"

class wxFlexGridSizer;
class wxFontPickerCtrl;
class wxStaticBox;
class wxTextCtrl;
class wxPelgorColourPickerControl;

class wxPelgorSettings_Graph : public wxPelgorSettings_Base {
public:
    static constexpr int n_lines = 12;

    wxPelgorSettings_Graph() = default;
    wxPelgorSettings_Graph(wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                           const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Writes every control into the preferences (the font only when its picker changed, so
    // the Fonts page's choice of the same font stays); needs no restart.
    void OnDismiss(wxCommandEvent &event);

    wxPelgorColourPickerControl *m_lineColours[n_lines] = {};
    wxTextCtrl *m_lineMarkers[n_lines] = {};
    wxPelgorColourPickerControl *m_axisColour = nullptr;
    wxPelgorColourPickerControl *m_gridColour = nullptr;
    wxPelgorColourPickerControl *m_backgroundColour = nullptr;
    wxPelgorColourPickerControl *m_outputBackgroundColour = nullptr;
    wxFontPickerCtrl *m_font = nullptr;

private:
    void CreateControls();
    void AddLineRow(wxStaticBox *box, wxFlexGridSizer *grid, int index);
    void FillControls();

    // the picker's font as the page opened
    wxFont m_shownFont;
    wxColour m_shownFontColour;
};
