// The options dialog of a sensitivity-to-all analysis tool: its name, the results window's
// size, the measure and order it opens with, the chart's font, bar colours and switches,
// and the small graphs' count per row, line colours and fonts. Each option with a default
// has a "default" box that keeps it. The option block changes only on OK.
#pragma once

#include <wx/dialog.h>

#include "engine/files/sensitivity_option_set.h"
#include "engine/analysis/tool_registry.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxTextCtrl;
class wxPelgorWorkbenchToolNameOptionsPanel;

class wxPelgorSensToAllToolSettings : public wxDialog {
public:
    wxPelgorSensToAllToolSettings(tool_hnd tool, wxWindow *parent);

    // The colour options in their order on screen: minus bar, plus bar, base line, minus
    // line, plus line; the fonts: chart, graph title, graph label.
    struct tag_controls {
        wxTextCtrl *width, *height, *perRow;
        wxChoice *show, *order;
        wxCheckBox *hide, *values, *hover;
        wxCheckBox *colourDefault[5];
        wxColourPickerCtrl *colour[5];
        wxCheckBox *fontDefault[3];
        wxButton *font[3];
        wxButton *ok, *cancel;
    };
    const tag_controls &Controls() const { return m_c; }
    yfont &WorkingFont(int which) { return m_fonts[which]; }
    // What OK does, without closing (tests call it).
    void ReadControls();

private:
    void CreateControls();
    void FillControls();
    void EnableControls();
    void OnOK(wxCommandEvent &event);
    tag_sens_to_all_options *Options() const;

    tool_hnd m_tool;
    tag_sens_to_all_options m_defaults{};
    yfont m_fonts[3]{};
    wxPelgorWorkbenchToolNameOptionsPanel *m_namePanel = nullptr;
    tag_controls m_c{};
};
