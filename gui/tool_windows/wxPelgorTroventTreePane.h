// The floating window of a Trovent tree: the tree widget as the centre pane of its own
// docking manager, the window as large as the tree. Its title stays "Pelgor Trovent Tree"
// whatever the tool is called.
#pragma once

#include "engine/model/model_block.h"
#include "gui/output/wxPelgorAuiManager.h"
#include "gui/tool_windows/wxPelgorOutputToolWindow.h"

struct tag_tool_set;
class wxPelgorTroventTree;

class wxPelgorTroventTreePane : public wxPelgorOutputToolWindow {
public:
    // The tree of the tool at slot of table over model (the engine's current model).
    wxPelgorTroventTreePane(model_hnd model, wxWindow *parent, const wxSize &size, const tag_tool_set *table, int slot);
    ~wxPelgorTroventTreePane() override;

    wxPelgorTroventTree *GetTree() const { return m_tree; }

private:
    // Sizes the window so that the whole tree shows, at least at least and at most nine
    // tenths of its screen.
    void FitToTree(const wxSize &least);

    wxPelgorAuiManager m_manager;
    wxPelgorTroventTree *m_tree = nullptr;
};
