// The main window's Edit and View commands on the sketch: undo and redo, the clipboard,
// delete, select all, zoom, hide levels and moving between views.
#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/numdlg.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Routes menu commands to the sketch panel or into the view record. The clipboard, delete and
// select-all handlers offer the command to the equation editor first and act on the sketch only if
// it is not taken. Zoom is kept in the view record as a whole percent or the fit code, and
// ResetVirtualSize follows each change. StoreViewState runs before a model is written and closes
// gaps in the object numbers, so it also drops panel state that depends on them.
constexpr int zoom_min_percent = 6;
constexpr int zoom_max_percent = 500;
}  // namespace

void wxPelgorTopWindow::BindEditCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommand(this, id_undo, &wxPelgorTopWindow::OnUndo);
    bar->BindCommand(this, id_redo, &wxPelgorTopWindow::OnRedo);
    // Fetches the panel at each command instead of once at binding, so m_sketchWindow must exist
    // whenever one of these commands arrives.
    auto panel = [this]() { return m_sketchWindow->GetSketchPanel(); };
    // with a text of the equation editor focused these commands are the text's
    bar->BindCommandTo(this, id_cut, [this, panel](wxCommandEvent &) {
        if (!PassEditCommandToEditor(id_cut)) panel()->CutCommand();
    });
    bar->BindCommandTo(this, id_copy, [this, panel](wxCommandEvent &) {
        if (!PassEditCommandToEditor(id_copy)) panel()->CopyCommand();
    });
    bar->BindCommandTo(this, id_paste, [this, panel](wxCommandEvent &) {
        if (!PassEditCommandToEditor(id_paste)) panel()->PasteCommand();
    });
    bar->BindCommandTo(this, id_delete, [this, panel](wxCommandEvent &) {
        if (!PassEditCommandToEditor(id_delete)) panel()->DeleteSelection(true);
    });
    bar->BindCommandTo(this, id_select_all, [this, panel](wxCommandEvent &) {
        if (!PassEditCommandToEditor(id_select_all)) panel()->SelectAllCommand();
    });
    // Select Marked is offered while its rule holds but has no action: choosing it does nothing
    bar->SetCommandBuilt(id_select_marked);
    bar->BindCommandTo(this, id_find_replace_names, [this](wxCommandEvent &) { FindReplaceInSelectedVariables(); });
    bar->BindCommandTo(this, id_fit_clear_boxes, [this](wxCommandEvent &) { FitClearBoxes(); });
    // Relies on the zoom ids being consecutive. A new one needs a place inside this range and a
    // case in OnZoomCommand, whose default does nothing.
    for (int id = id_zoom_fit; id <= id_zoom_percent; id++)
        bar->BindCommand(this, id, &wxPelgorTopWindow::OnZoomCommand);
    for (int id = id_hide_selection; id <= id_hide_level_last; id++)
        bar->BindCommand(this, id, &wxPelgorTopWindow::OnHideLevelCommand);
    for (int id = id_layout_first; id <= id_layout_last; id++) bar->BindCommand(this, id, &wxPelgorTopWindow::OnLayout);
}

void wxPelgorTopWindow::FitClearBoxes()
{
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    tag_sketch_view *view = part_view(&m_part);
    if (!view || !m_sketchWindow) return;
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    panel->FitClearBoxesToContent(&m_part);
    panel->RefreshGeometry();
    panel->Refresh();
    URPoint(wxS("Fit clear boxes to content"), undo_kind_model, -1);
}

void wxPelgorTopWindow::OnZoomCommand(wxCommandEvent &event)
{
    tag_sketch_view *view = part_view(&m_part);
    if (!view) return;
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    int percent = static_cast<int>(panel->GetZoom() * 100);
    switch (event.GetId()) {
    case id_zoom_fit:
        // Fit is stored as a code, not a percent, so it leaves before the clamp below; it is also
        // the one zoom choice here that sets an undo point.
        view_record(view)->zoom = view_zoom_fit;
        panel->ResetVirtualSize();
        URPoint(GetMessageText(key_zoom_fit).BeforeFirst('\t'), undo_kind_model, -1);
        return;
    // The added 1 makes up for integer division, so that zooming out returns to the start: 101
    // goes to 127 and back to 101, where without it 101 would go to 126 and back to 100.
    case id_zoom_in: percent = percent * 5 / 4 + 1; break;
    case id_zoom_out: percent = percent * 4 / 5; break;
    case id_zoom_100: percent = 100; break;
    case id_zoom_percent: {
        long value = wxGetNumberFromUser(GetMessageText(key_zoom_percent).BeforeFirst('\t'), wxS("%"),
                                         GetMessageText(key_caption), percent, zoom_min_percent, zoom_max_percent, this);
        // wxGetNumberFromUser returns -1 on cancel, and the zoom then stays as it was.
        if (value < 0) return;
        percent = static_cast<int>(value);
        break;
    }
    default: return;
    }
    // 5 means "fit to the window" in the view record
    percent = std::clamp(percent, zoom_min_percent, zoom_max_percent);
    if (percent == view_zoom_fit) percent++;
    view_record(view)->zoom = static_cast<int16_t>(percent);
    panel->ResetVirtualSize();
}

void wxPelgorTopWindow::OnHideLevelCommand(wxCommandEvent &event)
{
    int id = event.GetId();
    // Hiding the selection puts it one level above the current hide level, while the numbered
    // items count from 0: at hide level 3 the selection goes to 4, as it does with the fifth
    // numbered item.
    int level = id == id_hide_selection ? m_part.hide_level + 1 : id - id_hide_level_first;
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    // The clamp matters at the top: at hide level 17 the sum is 18 and the selection gets 17. The
    // selection is cleared only afterwards, since it names the objects to change.
    panel->SetHideLevelOfSelection(std::clamp(level, 0, 17), false);
    panel->SelectionClear();
    panel->SelectionChanged(true);
    panel->Refresh();
}

void wxPelgorTopWindow::StoreViewState()
{
    tag_sketch_view *view = part_view(&m_part);
    if (!view) return;
    // edits leave numbers free (a valve moved behind its new flow word); a file numbers
    // its objects without gaps
    bool gaps = false;
    // Numbers start at 1 and kind 0 marks a free one. With objects 1, 2 and 4 and a next index of
    // 5, the loop finds the gap at 3 and stops.
    for (int i = 1; i < part_next_index(&m_part) && !gaps; i++) gaps = view_object_kind(view, i) == 0;
    // Without gaps nothing is renumbered, so the selection and the caches survive the save.
    if (!gaps) return;
    renumber_view_objects(view, m_part.model);
    refresh_working_geometry(&m_part);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        // The selection holds object numbers, which may now belong to other objects; kept, it
        // would direct the next edit at the wrong ones.
        panel->SelectionClear();
        panel->ClearDrawingCaches();
        panel->Refresh();
    }
}
