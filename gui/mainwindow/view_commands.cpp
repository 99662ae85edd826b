// The main window's view commands: switching views, the previous and next view, adding,
// renaming and deleting a view, and bringing the selection to the front.
#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "engine/session/gui_switch.h"
#include "engine/session/session.h"
#include "engine/runtime/settings_file.h"
#include "engine/sketch/sketch_view_list.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorVariableList.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Moves the window between the views of m_part.model and adds, renames, deletes and restacks.
// BindViewCommands ties the menu ids to handlers; previous, next and new end in SetCurrentView,
// while deletion calls ShowView itself, as the view left is gone by then. An edit goes to the
// model first and is recorded with URPoint afterwards, so a refused edit leaves no undo step. The
// methods share m_visitedViews, the indices of views whose words need no more fitting; code that
// renumbers the views has to rebuild it.
int view_count(model_hnd model) { return model ? model_head(model)->sketch_view_count : 0; }

// The text of a menu message as a caption or an undo description: no mnemonic, no
// accelerator, no trailing dots.
wxString plain_text(long key)
{
    // For instance "&Rename View...\tF2" first becomes "Rename View...", and the loop then takes
    // the three dots one by one.
    wxString text = wxStripMenuCodes(GetMessageText(key));
    while (text.EndsWith(wxS("."))) text.RemoveLast();
    return text;
}
}  // namespace

void wxPelgorTopWindow::BindViewCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommand(this, id_previous_view, &wxPelgorTopWindow::OnPreviousView);
    bar->BindCommand(this, id_next_view, &wxPelgorTopWindow::OnNextView);
    bar->BindCommand(this, id_new_view, &wxPelgorTopWindow::OnNewView);
    bar->BindCommand(this, id_rename_view, &wxPelgorTopWindow::OnRenameView);
    bar->BindCommand(this, id_delete_view, &wxPelgorTopWindow::OnDeleteView);
    bar->BindCommand(this, id_bring_forward, &wxPelgorTopWindow::OnBringForward);
    bar->BindCommand(this, id_rescale_sketches, &wxPelgorTopWindow::OnRescaleSketches);
    bar->BindCommand(this, id_find_variable, &wxPelgorTopWindow::OnFindVariableByName);
    bar->BindCommand(this, id_find_next, &wxPelgorTopWindow::FindVariableOnSketch);
    bar->BindCommand(this, id_find_previous, &wxPelgorTopWindow::FindVariableOnSketch);
    // every level shown, or only level 0
    bar->BindCommandTo(this, id_toggle_display_level,
                       [this](wxCommandEvent &) { SetHideLevel(m_part.hide_level != 0 ? 0 : 17); });
    bar->BindCommand(this, id_dark_mode, &wxPelgorTopWindow::OnToggleDarkMode);
    // The mark is set here for the start; later RebuildToolBars keeps it in step with the option.
    if (wxMenuItem *dark = bar->FindItem(id_dark_mode)) dark->Check(inverted_colours_option());
    // the classic look of this model's sketch, kept with the model
    bar->BindCommandTo(this, id_old_sketch, [this](wxCommandEvent &) {
        bool on = toggle_model_old_sketch(m_part.model);
        if (wxMenuItem *item = m_menuBar->FindItem(id_old_sketch)) item->Check(on);
        // Drawings cached in the other look are dropped before the repaint, which could otherwise
        // use them again.
        if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->ClearDrawingCaches();
        RefreshSketch();
    });
    BindViewListCommands();
    // One lambda serves the whole id range, the kind being told by the event's id. The panel is
    // asked for at each click, and without one nothing happens.
    for (int id = id_select_kind_first; id <= id_select_kind_last; id++)
        bar->BindCommandTo(this, id, [this](wxCommandEvent &event) {
            if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->SelectByKind(event.GetId());
        });
}

// Drops what was gathered under the indices and symbols of another model. m_part must already hold
// the new model and view, because its view_index goes into the visited set.
void wxPelgorTopWindow::ForgetViewState()
{
    m_visitedViews.clear();
    m_visitedViews.insert(m_part.view_index);
    m_findAgainWordIndex = 1;
    m_workbenchSymbol = 0;
    m_workbench.clear();
    m_workbenchHistory.clear();
    m_workbenchHistoryPos = -1;
    m_selectionHistoryPaused = false;
    // an open history pane stays, listing the new model's history
    if (m_variableListPane) m_variableListPane->UpdateControls(true);
    // nothing of the model shown before stays in the status bar
    ShowWorkbenchInStatusBar();
}

// Takes an index from 0, or -1 to make a new view: with 3 views, -1 to 2 are accepted and 3 is
// ignored without a message. storeOld keeps the state of the view left, autosize fits the words on
// a first visit, and clearSelection is handed on to ShowView.
void wxPelgorTopWindow::SetCurrentView(int view, bool storeOld, bool autosize, bool clearSelection)
{
    if (!m_part.model || !m_sketchWindow || view < -1 || view >= view_count(m_part.model)) return;
    if (view == -1 && IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_view_in_run), GetMessageText(key_caption), wxOK, this);
        return;
    }
    // the object panes show objects of the view left
    if (view != m_part.view_index) CloseObjectPanes();
    // Each Freeze needs its Thaw: the early return below thaws too, or the window would stay
    // unpainted.
    Freeze();
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    // Has to run while the old view is still the current one, so before a view is made or shown.
    if (storeOld) StoreViewState();
    // Remembered because view is overwritten with the new index, and the end of the method must
    // still know whether to record an undo step.
    const bool created = view == -1;
    if (created) {
        view = sketch_view_new(m_part.model, view_look_of(session_preferences()));
        if (view < 0) {
            Thaw();
            return;
        }
    }
    ShowView(view, clearSelection);
    m_findAgainWordIndex = 1;
    panel->LockAllClouds();
    // Fitting happens once for a view. A call with autosize false does not mark the view as
    // visited, so a later visit can still fit it.
    if (autosize && !m_visitedViews.count(view)) {
        m_visitedViews.insert(view);
        bool sized = false;
        for (int i = 1; i < part_next_index(&m_part); i++) {
            const tag_node_object *record = GetSketchNode(part_view(&m_part), i);
            if (!record || record->kind != sketch_kind_variable || record->shape != 0) continue;
            int w = record->width, h = record->height;
            panel->AutoSizeWord(i, false, false);
            // The record is looked up anew by number, in case AutoSizeWord has moved it; w and h
            // still hold the size before.
            record = GetSketchNode(part_view(&m_part), i);
            sized = sized || record->width != w || record->height != h;
        }
        // One rebuild serves all the words together, and none is done if every word kept its size.
        if (sized) {
            panel->RefreshGeometry();
            panel->ClearDrawingCaches();
        }
    }
    panel->ResetVirtualSize();
    panel->Refresh();
    if (m_sketchToolBar) UpdateSketchTool6191();
    Thaw();
    if (created) URPoint(GetMessageText(key_undo_new_view), undo_kind_model, -1);
}

// Stops at the first view: from 2 it goes to 1, while from 0 the target is 0 again and nothing
// happens.
void wxPelgorTopWindow::OnPreviousView(wxCommandEvent &)
{
    if (!m_part.model) return;
    int target = std::max(0, m_part.view_index - 1);
    if (target != m_part.view_index) SetCurrentView(target, true, true, true);
}

// With 3 views, view 1 leads to 2, and view 2 gives min(3, 2) = 2, so no move. Without views the
// target would be -1, which SetCurrentView reads as a request for a new view; the test target >= 0
// prevents that.
void wxPelgorTopWindow::OnNextView(wxCommandEvent &)
{
    if (!m_part.model) return;
    int target = std::min(m_part.view_index + 1, view_count(m_part.model) - 1);
    if (target != m_part.view_index && target >= 0) SetCurrentView(target, true, true, true);
}

void wxPelgorTopWindow::OnNewView(wxCommandEvent &)
{
    if (!m_part.model) return;
    // Tested here although SetCurrentView tests it too, so that a refusal also skips RefreshAll.
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_view_in_run), GetMessageText(key_caption), wxOK, this);
        return;
    }
    SetCurrentView(-1, true, true, true);
    RefreshAll(0);
}

void wxPelgorTopWindow::OnRenameView(wxCommandEvent &)
{
    tag_sketch_view *view = part_view(&m_part);
    if (!view) return;
    wxTextEntryDialog dialog(this, GetMessageText(key_rename_view_prompt), plain_text(key_rename_view),
                             FromEngineText(view_record(view)->name), wxOK | wxCANCEL | wxCENTRE);
    dialog.SetMaxLength(view_name_max);
    if (dialog.ShowModal() == wxID_OK) {
        wxString name = dialog.GetValue();
        if (sketch_view_rename(m_part.model, m_part.view_index, name.utf8_str())) {
            m_sketchWindow->ReloadViewList();
            URPoint(plain_text(key_rename_view), undo_kind_model, -1);
        }
    }
    RefreshAll(0);
}

void wxPelgorTopWindow::OnDeleteView(wxCommandEvent &)
{
    if (!part_view(&m_part) || IsRunInProgress()) return;
    int index = m_part.view_index;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    // The selection consists of object numbers of the view about to go, so it is cleared while
    // they still have a meaning.
    panel->SelectionClear();
    if (!sketch_view_remove(m_part.model, index, view_look_of(session_preferences()))) return;
    // the views after it moved down: what was learnt about them no longer holds
    m_visitedViews.clear();
    // Shows the view that moved into the gap, or the last one: of 4 views, deleting 1 gives min(1,
    // 2) = 1, and deleting 3 gives min(3, 2) = 2.
    ShowView(std::min(index, view_count(m_part.model) - 1), true);
    m_visitedViews.insert(m_part.view_index);
    m_findAgainWordIndex = 1;
    URPoint(plain_text(key_delete_view), undo_kind_model, -1);
    RefreshAll(0);
    panel->Refresh();
}

// Bit 0 of byte 3 in an object's record serves as a passing mark: set on the selected objects and
// cleared on the others, so that no stale mark raises an object nobody chose, then read by
// raise_flagged_objects.
void wxPelgorTopWindow::OnBringForward(wxCommandEvent &)
{
    tag_sketch_view *view = part_view(&m_part);
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!view || !panel || panel->IsSelectionEmpty()) return;
    const std::set<int> &selection = panel->GetSelection();
    for (int i = 1; i < part_next_index(&m_part); i++)
        if (unsigned char *record = GetSketchObject(view, i)) {
            if (selection.count(i)) record[3] |= 0x01;
            else record[3] &= static_cast<unsigned char>(~0x01);
        }
    int moved = raise_flagged_objects(view);
    // Wipes the mark under every number, not just the selected ones, since raised objects may now
    // have other numbers. The selection is cleared next for the same reason.
    for (int i = 1; i < part_next_index(&m_part); i++)
        if (unsigned char *record = GetSketchObject(view, i)) record[3] &= static_cast<unsigned char>(~0x01);
    panel->SelectionClear();
    panel->SelectionChanged(true);
    refresh_working_geometry(&m_part);
    panel->ClearDrawingCaches();
    panel->Refresh();
    if (moved) URPoint(plain_text(key_bring_forward), undo_kind_model, -1);
}

void wxPelgorTopWindow::OnToggleDarkMode(wxCommandEvent &)
{
    const bool dark = !inverted_colours_option();
    // the program writes the preference from the option when it ends
    set_inverted_colours_option(dark);
    if (ini_table_loaded()) write_profile_string("DarkMode", dark ? "1" : "0");
    // The option holds for the whole program, so every open main window is rebuilt; the cast
    // passes over dialogs and other frames.
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *frame = dynamic_cast<wxPelgorTopWindow *>(window)) frame->RebuildToolBars();
}

// Reads the option itself, so set_inverted_colours_option has to be called first.
void wxPelgorTopWindow::RebuildToolBars()
{
    RebuildSimulationToolBar();
    RefreshSketchToolIcons();
    if (wxMenuItem *dark = m_menuBar->FindItem(id_dark_mode)) dark->Check(inverted_colours_option());
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        panel->SwitchTool(sketch_tool_lock);
        panel->ClearDrawingCaches();
    }
    // The manager lays out changed panes only when told to.
    m_auiManager.Update();
    if (m_sketchWindow) {
        m_sketchWindow->RefreshViewToolIcons();
        m_sketchWindow->Refresh();
    }
}

bool wxPelgorTopWindow::IsOldSketchActive() { return model_old_sketch_active(m_part.model); }
