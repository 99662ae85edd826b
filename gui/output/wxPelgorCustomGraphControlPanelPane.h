// The control panel's custom graph page: the custom graphs, tables and bar graphs of the
// current model's current definition set in a list; definition files made, opened, saved
// and chosen as the current set; definitions added, edited and copied in the custom graph
// editor, deleted, put in another order (Ctrl held while dragging) and shown in windows.
#pragma once

#include <string>
#include <vector>

#include <wx/treectrl.h>
#include <wx/window.h>

#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/wxPelgorAuiManager.h"

class wxPelgorControlPanelHost;
class wxAuiToolBar;
class wxChoice;
class wxPelgorGraphWindow;
class wxPelgorOutputWindow;

class wxPelgorCustomGraphControlPanelPane : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorCustomGraphControlPanelPane);

public:
    wxPelgorCustomGraphControlPanelPane() = default;
    // The caption is not used.
    wxPelgorCustomGraphControlPanelPane(wxPelgorControlPanelHost *owner, wxWindow *parent, wxWindowID id = wxID_ANY,
                                        const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                                        const wxSize &size = wxSize(400, 300));
    ~wxPelgorCustomGraphControlPanelPane() override;

    // Lists the definitions of the owner's model's current set, in the set's order;
    // nothing changes without a model.
    void PopulateGraphList();
    // Item 0 the model's own set, then every loaded definition file; the current set chosen.
    void PopulateFileChoice();
    // Opens a definition file (asked for when path is empty) as a set and makes it the
    // current set. false when the user cancelled.
    bool OpenGraphFile(const wxString &path);

    // The definition actions; those but add act on the selected item.
    void AddDefinition();
    void EditDefinition(bool copy);
    void DeleteDefinition();
    wxPelgorOutputWindow *ShowDefinition();
    // Puts the definition of item from before the one of item to, in the list and in the
    // set; nothing while a definition is being shown. true when the order changed.
    bool MoveDefinition(const wxTreeItemId &from, const wxTreeItemId &to);

    // For tests.
    wxTreeCtrl *GetTree() const { return m_tree; }
    wxChoice *GetSetChoice() const { return m_setChoice; }
    wxAuiToolBar *GetActionsBar() const { return m_actionsBar; }
    wxAuiToolBar *GetFilesBar() const { return m_filesBar; }
    // Tool ids of the actions bar.
    enum { tool_add = wxID_HIGHEST + 1, tool_edit, tool_copy, tool_delete, tool_show, tool_record, tool_repeat,
           tool_new_file, tool_open_file, tool_save_file };
    // The names in the list, in order.
    std::vector<wxString> GetListedNames() const;

private:
    // A variable picked in a shown graph becomes the owner's workbench variable.
    class owner_workbench_setter : public SetWorkBenchVarCallbackClass {
    public:
        explicit owner_workbench_setter(wxPelgorControlPanelHost *owner) : m_owner(owner) {}
        void SetWorkBenchVar(const wxString &variable) override;

    private:
        wxPelgorControlPanelHost *m_owner;
    };

    void CreateControls();
    void CreateFilesBar();
    void CreateActionsBar();
    // The label of the selected item; empty when none is selected.
    wxString SelectedName() const;
    void Refill();
    // The model's own definitions as text, to see whether an action changed them.
    std::string OwnSetText() const;
    // A change of the model's own definitions is a change of the model: it gets an undo
    // point, so that the window counts the model as modified.
    void NoteChange(const std::string &before);

    void OnTool(wxCommandEvent &event);
    void OnSetChoice(wxCommandEvent &event);
    void OnNewFile();
    void OnSaveFile();
    void OnItemActivated(wxTreeEvent &event);
    void OnBeginDrag(wxTreeEvent &event);
    void OnEndDrag(wxTreeEvent &event);
    void OnRightDown(wxMouseEvent &event);

    bool m_busy = false;  // the show action runs: a drop changes no order
    wxPelgorControlPanelHost *m_owner = nullptr;
    owner_workbench_setter m_setter{nullptr};
    wxPelgorAuiManager m_manager;
    wxTreeCtrl *m_tree = nullptr;
    wxChoice *m_setChoice = nullptr;
    wxAuiToolBar *m_filesBar = nullptr;
    wxAuiToolBar *m_actionsBar = nullptr;
    int m_lineImage = -1, m_barImage = -1, m_horizontalBarImage = -1, m_tableImage = -1;
    wxTreeItemId m_dragged;
};

// Opens the custom graph editor on the definition of that name (copy: on a copy under a
// new free name), owned by the window of owner; a table definition is refused with a
// message. true when the model's definitions changed (one undo point is recorded then).
bool edit_custom_graph_definition(wxPelgorControlPanelHost *owner, wxWindow *parent, const wxString &name, bool copy);
