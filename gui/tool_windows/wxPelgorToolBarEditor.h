// The toolbar editor: a catalogue of tool variants on the left, the current analysis tools
// on the right, buttons to add, remove, move and copy between them. Save writes the list
// as a tool-set file, has the engine load it and the tool bars rebuilt; Cancel leaves the
// tool set as it was.
#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include "engine/analysis/tool_registry.h"

class wxBitmapButton;
class wxButton;
class wxImageList;
class wxPelgorTreeControl;
class wxPelgorTreeControlData;

class wxPelgorToolBarEditor : public wxDialog {
public:
    // toolSetSelector 0 is the analysis tool set, the only one the editor fills. rebuild
    // runs after Save has had the engine load the written set.
    wxPelgorToolBarEditor(wxWindow *parent, int toolSetSelector, std::function<void()> rebuild,
                          wxWindowID id = wxID_ANY, const wxString &caption = wxS("Toolbar editor"),
                          const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(800, 600),
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~wxPelgorToolBarEditor() override;

    static constexpr int icon_count = 40;
    // The archive picture of each icon index.
    static const char *IconName(int index);
    // 6200 + 10 row + column of a tool's icon cell (16 by 15 pixel cells, 10 by 4); -1 outside.
    static int GetOldToolIconId(int64_t cell);
    // The icon index of an old icon id; -1 when none.
    static int GetImageListIDFromOldPelgorIcon(int id);
    // The type and tool names a new tool of an icon is written with; empty for other icons.
    static wxString GetToolTypeNameFromIcon(int index);
    static wxString GetToolNameFromIcon(int index);
    // Fills choice with the names of the tools a graph on the sketch can show.
    static void PopulateCurrentTools_Analysis(class wxItemContainer *choice);

    int CountCurrentTools() const;
    // The item data of the i-th current tool; null when i is out of range.
    wxPelgorTreeControlData *GetCurrentToolData(int i) const;
    // Writes the current list to path; the number of tools written, 0 on failure.
    int WriteToolsetToFile(const wxString &path);

    void OnAdd(wxCommandEvent &event);
    void OnDelete(wxCommandEvent &event);
    void OnMove(bool up);
    void OnCopy(wxCommandEvent &event);
    void OnSave(wxCommandEvent &event);

    wxTreeCtrl *GetCatalogue() const { return m_catalogue; }
    wxPelgorTreeControl *GetCurrentList() const { return m_current; }
    // The current tools' texts, in list order.
    wxArrayString CurrentToolNames() const;

private:
    void BuildImageList();
    void CreateControls();
    void PopulateAvailableTools();
    void PopulateCurrentTools();
    wxBitmapButton *ArtButton(const wxBitmap &bitmap, long labelKey);

    int m_selector;
    std::function<void()> m_rebuild;
    wxImageList *m_catalogueImages = nullptr;
    wxImageList *m_currentImages = nullptr;
    wxTreeCtrl *m_catalogue = nullptr;
    wxPelgorTreeControl *m_current = nullptr;
    wxButton *m_save = nullptr, *m_cancel = nullptr;
    wxBitmapButton *m_add = nullptr, *m_remove = nullptr, *m_up = nullptr, *m_down = nullptr, *m_copy = nullptr;
    int m_iconIndex[icon_count] = {};
};
