// The options dialog of a Table tool: name and auto flag, font, layout, number format and,
// in a collapsible section, transform, equilibrium test, values at one time, the listed
// variables and their kinds. The option block changes only on OK.
#pragma once

#include <wx/dialog.h>

#include "engine/runtime/yfont.h"
#include "engine/analysis/tool_registry.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCollapsiblePane;
class wxStaticText;
class wxTextCtrl;
class wxPelgorWorkbenchToolNameOptionsPanel;

class wxPelgorTableOptions : public wxDialog {
public:
    wxPelgorTableOptions(tool_hnd tool, wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                         const wxSize &size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    // The selection choice's entries stand for these stored codes, in order.
    static int table_selection_code(int entry);  // entries from 6 on give -1
    static int table_selection_entry(int code);  // 0 for a code not listed

    void FillControls();
    void EnableControls();
    void ReadControls();

    // For tests: the controls a user reaches.
    struct tag_controls {
        wxPelgorWorkbenchToolNameOptionsPanel *namePanel;
        wxCheckBox *transposed, *defaultFont, *intervalDefault, *firstDefault, *widthDefault;
        wxChoice *numberFormat, *transform, *atTime, *selection;
        wxTextCtrl *format, *interval, *firstWidth, *width, *parameter, *relative, *absolute, *time;
        wxCheckBox *equilibrium, *atTimeBox, *secondListing, *firstListing, *kinds[6];
        wxButton *fontButton, *ok, *cancel;
        wxCollapsiblePane *more;
    };
    tag_controls Controls() const;
    // The working copy of the font the font button shows.
    yfont &WorkingFont() { return m_font; }

private:
    void CreateControls();
    void OnControlChanged(wxCommandEvent &event);
    void OnChangeFont(wxCommandEvent &event);
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    tag_table_settings *Settings() const;

    tool_hnd m_tool;
    yfont m_font{};
    wxPelgorWorkbenchToolNameOptionsPanel *m_namePanel = nullptr;
    wxCheckBox *m_transposed = nullptr, *m_defaultFont = nullptr, *m_intervalDefault = nullptr,
               *m_firstDefault = nullptr, *m_widthDefault = nullptr, *m_equilibrium = nullptr,
               *m_atTimeBox = nullptr, *m_secondListing = nullptr, *m_firstListing = nullptr;
    wxCheckBox *m_kinds[6] = {};
    wxChoice *m_numberFormat = nullptr, *m_transform = nullptr, *m_atTime = nullptr, *m_selection = nullptr;
    wxStaticText *m_formatLabel = nullptr, *m_parameterLabel = nullptr, *m_relativeLabel = nullptr,
                 *m_absoluteLabel = nullptr, *m_atTimeLabel = nullptr, *m_timeLabel = nullptr,
                 *m_kindsLabel = nullptr;
    wxTextCtrl *m_format = nullptr, *m_interval = nullptr, *m_firstWidth = nullptr, *m_width = nullptr,
               *m_parameter = nullptr, *m_relative = nullptr, *m_absolute = nullptr, *m_time = nullptr;
    wxButton *m_fontButton = nullptr, *m_ok = nullptr, *m_cancel = nullptr;
    wxCollapsiblePane *m_more = nullptr;
};
