// Colour and font dialogs of the object panels.
#include "gui/sketch/object_panel_dialogs.h"

#include <wx/colour.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/utils.h>

#include "gui/settings/wxPelgorColourDialog.h"

namespace {
panel_colour_answer s_colourAnswer;
panel_font_answer s_fontAnswer;
}  // namespace

void set_panel_dialog_answers_for_test(panel_colour_answer colour, panel_font_answer font)
{
    s_colourAnswer = std::move(colour);
    s_fontAnswer = std::move(font);
}

bool choose_panel_colour(wxWindow *parent, wxColour &colour)
{
    if (s_colourAnswer) {
        // The answer function works on a copy, so whatever it writes is dropped unless it returns
        // wxID_OK.
        wxColour chosen = colour;
        if (s_colourAnswer(chosen) != wxID_OK) return false;
        colour = chosen;
        return true;
    }
    // Stands before the dialog so that the dialog, made later, is not among the disabled windows.
    // It is also destroyed after the dialog, which is when the others are enabled again.
    wxWindowDisabler others(parent);
    wxPelgorColourDialog dialog(parent, colour);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}

bool choose_panel_font(wxWindow *parent, wxFontData &data)
{
    if (s_fontAnswer) {
        // As with the colour, a copy keeps data unchanged when the answer is not wxID_OK.
        wxFontData chosen = data;
        if (s_fontAnswer(chosen) != wxID_OK) return false;
        data = chosen;
        return true;
    }
    wxWindowDisabler others(parent);
    wxFontDialog dialog(parent, data);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    data = dialog.GetFontData();
    return true;
}
