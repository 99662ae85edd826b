// The analysis tool bar of a main window: one button per tool of the engine's analysis
// tool set, which runs that tool on the workbench variable; Shift makes a tool sticky, so
// that it runs again whenever the workbench variable changes.
#pragma once

#include <cstdint>

#include <wx/aui/auibar.h>

#include "engine/analysis/tool_sets.h"

class wxAuiManager;
class wxPelgorTopWindow;

class wxPelgorToolBar : public wxAuiToolBar {
public:
    wxPelgorToolBar(wxWindow *parent, wxAuiManager *manager, int toolSetSelector, wxPelgorTopWindow *owner,
                    wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                    const wxSize &size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE);

    int GetToolSetSelector() const { return m_toolSetSelector; }
    wxPelgorTopWindow *GetOwnerWindow() const { return m_owner; }

    // Refills the bar from the analysis tool set, having the engine load the set again
    // first when reload is set. Every sticky state goes. Returns 0.
    int RebuildFromToolSet(bool reload);
    // Kind 1: the workbench variable changed; sticky tools and tools marked auto that work
    // on it run once each, in bar order. Other kinds do nothing.
    void OnWorkbenchVariableChanged(int kind);
    // Clicks the item at position (0 the first), as a user click would; none: nothing.
    void ClickTool(int position);
    // Sets each tool by the command table's rule for analysis tools: the window's
    // conditions in holding, and the tool's own (whether this program shows its output).
    void UpdateToolStates(uint64_t holding);

    // The slot of the first tool named name (letter case ignored) of table, and its handle
    // in *tool when given; -1 when none.
    static int FindToolByName(const wxString &name, tool_hnd *tool, const tag_tool_set *table);
    static int FindAnalysisToolByName(const wxString &name, tool_hnd *tool);
    static int FindSketchToolByName(const wxString &name, tool_hnd *tool);
    // Whether a tool of this tool number works on the workbench variable.
    static bool UsesWorkbenchVariable(int toolNumber);
    // The icon id of a tool's icon cell: -2000, -1 for none, or 6200 + 10 row + column.
    static int GetToolIconId(int64_t iconCell);
    // 6200 + 10 row + column of the old icon sheet (10 by 4 cells); -1 outside.
    static int GetOldToolIconId(int row, int column);
    // The archive picture of an icon id; empty when the id has none.
    static wxString IconFileOfId(int id);
    // Whether a tool of this number has an output window in this program.
    static bool HasOutputWindow(int toolNumber);

    // The slot an item stands for; -1 when none.
    int GetItemSlot(wxAuiToolBarItem *item) const;
    bool IsItemSticky(wxAuiToolBarItem *item) const { return item && item->IsSticky(); }
    // Test hook: the Shift state clicks read (1 down, 0 up); -1 reads the keyboard.
    static void SetShiftStateForTest(int state);

    // Opens the toolbar editor over the owner; after Save the bar is rebuilt and its pane
    // takes the bar's new size.
    void OpenToolbarEditor();
    // The options of the tool the event's id (else the last right click) names: the Table
    // and Runs Compare tools have dialogs; others say they have no options.
    void OnToolRightClickWorkerFunction(wxCommandEvent &event);

    void OnToolClicked(wxCommandEvent &event);
    void OnToolRightClick(wxAuiToolBarEvent &event);

private:
    tag_tool_set *ToolSet() const { return tool_table(0); }
    tool_hnd ToolOfSlot(int slot) const;

    int m_lastRightClickedToolId = -1;
    int m_toolSetSelector;
    wxPelgorTopWindow *m_owner;
    wxAuiManager *m_manager;
};
