// The preferences dialog: a list book of the preference pages, OK, which applies every page
// and closes it, and Cancel, which closes it leaving the preferences as they were (as do
// Escape and the close box). When a page reports a change that needs a restart, OK says so.
// The pages change nothing before OK.
#pragma once

#include <functional>
#include <memory>

#include <wx/dialog.h>

class wxImageList;
class wxListbook;
class wxPelgorModelSettingsDialog_Units;
class wxPelgorSettings_General;
class wxPelgorSettings_Fonts;
class wxPelgorSettings_Graph;
class wxPelgorSettings_Paths;
class wxPelgorSettings_Sketch;
class wxPelgorSettings_Toolbars;
class wxPelgorSettings_VariableAppearance;

// Which pages the dialog shows.
enum : int {
    preferences_all_pages = -1,
    preferences_toolbar_page = 1,
};

class wxPelgorSettings_Dialog : public wxDialog {
public:
    wxPelgorSettings_Dialog(wxWindow *parent, int page_mode = preferences_all_pages,
                            const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(600, 550),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~wxPelgorSettings_Dialog() override;
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Applies the pages in their fixed order, tells of a needed restart, ends with wxID_OK.
    void OnOK(wxCommandEvent &event);

    // Tests see the restart notice here instead of in a message box.
    void SetNoticeHandler(std::function<void(const wxString &)> handler) { m_showNotice = std::move(handler); }

    wxListbook *GetBook() const { return m_book; }
    wxPelgorSettings_General *GetGeneralPage() const { return m_general; }
    wxPelgorSettings_VariableAppearance *GetVariableAppearancePage() const { return m_variableAppearance; }
    wxPelgorSettings_Fonts *GetFontsPage() const { return m_fonts; }
    wxPelgorSettings_Paths *GetPathsPage() const { return m_paths; }
    wxPelgorSettings_Graph *GetGraphPage() const { return m_graph; }
    wxPelgorSettings_Sketch *GetSketchPage() const { return m_sketch; }
    wxPelgorSettings_Toolbars *GetToolbarsPage() const { return m_toolbars; }
    wxPelgorModelSettingsDialog_Units *GetUnitsPage() const { return m_units; }

private:
    void CreateControls();

    int m_pageMode;
    wxPelgorSettings_General *m_general = nullptr;
    wxPelgorSettings_VariableAppearance *m_variableAppearance = nullptr;
    wxPelgorSettings_Fonts *m_fonts = nullptr;
    wxPelgorSettings_Paths *m_paths = nullptr;
    wxPelgorSettings_Graph *m_graph = nullptr;
    wxPelgorSettings_Sketch *m_sketch = nullptr;
    wxPelgorSettings_Toolbars *m_toolbars = nullptr;
    wxPelgorModelSettingsDialog_Units *m_units = nullptr;
    // the book does not own its image list
    std::unique_ptr<wxImageList> m_images;
    wxListbook *m_book = nullptr;
    std::function<void(const wxString &)> m_showNotice;
};
