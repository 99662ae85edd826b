// Edit command 6061: replacing a piece of text in the names of the variables selected on
// the sketch.
#include <string>

#include "engine/sketch/name_replace.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/equations/wxPelgorFindReplaceInSelectedVarsDialog.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
constexpr unsigned char object_selected = 0x01;
}  // namespace

// The selection lives in the panel as a set of indices, so it is copied into the sketch records
// for the length of the engine call and wiped again afterwards. Nothing is touched when there is
// no panel, no view or no selection.
void wxPelgorTopWindow::FindReplaceInSelectedVariables()
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    tag_sketch_view *view = part_view(&m_part);
    if (!panel || !view || panel->IsSelectionEmpty()) return;
    wxPelgorFindReplaceInSelectedVarsDialog dialog(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 300),
                                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxOK) return;
    // The UTF-8 buffer is a temporary, so its bytes are copied into a string that lasts until the
    // engine call.
    std::string find(dialog.GetFindText().utf8_str());
    std::string replace(dialog.GetReplaceText().utf8_str());

    // the engine renames the variables of the words flagged as selected
    const std::set<int> &selection = panel->GetSelection();
    int next = part_next_index(&m_part);
    for (int i = 1; i < next; i++)
        if (unsigned char *record = GetSketchObject(view, i)) {
            // Bits other than the lowest stay as they are: 0x04 becomes 0x05 when selected, and
            // 0x05 goes back to 0x04 when not. Unselected records are cleared too, so a flag left
            // set earlier cannot widen the rename.
            if (selection.count(i)) record[3] |= object_selected;
            else record[3] &= static_cast<unsigned char>(~object_selected);
        }
    tag_sketch_edit edit = panel->MakeEdit();
    tag_name_replace_counts counts;
    replace_in_variable_names(&edit, find, replace, &counts);
    // This runs before the early return below, so no flag outlives the call even when nothing was
    // renamed.
    for (int i = 1; i < next; i++)
        if (unsigned char *record = GetSketchObject(view, i)) record[3] &= static_cast<unsigned char>(~object_selected);
    if (!counts.renamed) return;  // the model is as it was: no undo point

    // A new name may need a different width. Selected indices without a node are skipped, and the
    // geometry, caches and repaint follow once the sizes are settled.
    for (int i : selection)
        if (GetSketchNode(view, i)) panel->AutoSizeWord(i, false, false);
    refresh_working_geometry(&m_part);
    panel->ClearDrawingCaches();
    panel->Refresh();
    URPoint(GetMessageText(key_find_replace_undo), undo_kind_model, -1);
}
