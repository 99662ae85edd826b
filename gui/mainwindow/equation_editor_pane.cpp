// The main window's equation editor pane: opening a variable in it (the equation tool,
// the error list, the editor's own pages), closing it with a save, the equation history,
// the editor's share of the edit commands and of undo and redo.
#include <algorithm>

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include "engine/edit/equation_edit_open.h"
#include "engine/model/edited_block.h"
#include "engine/model/display_names.h"
#include "engine/model/model_block.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/pane_beside.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/sketch_records.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int max_equation_history = 20;
constexpr int editor_min_side = 500;
constexpr int editor_start_width = 640;  // the name strip with its buttons fits
const wxString editor_pane_name = wxS("EquationEditor");

// Run modes in which the editor may open: editing (0) and the modes 10, 11, 12, 14 and
// 16 that leave the model alone.
// Where the pane first floats: 20 above the pointer that chose the variable.
constexpr int editor_offset_y = -20;

bool editor_allowed_in(int run_mode)
{
    switch (run_mode) {
    case run_mode_idle: case 10: case 11: case 12: case run_mode_sens_setup: case run_mode_save_list: return true;
    default: return false;
    }
}
}  // namespace

bool wxPelgorTopWindow::CanEquationEditorBeShown(bool warn)
{
    // Both conditions must hold: a run in progress keeps the editor shut even in a mode that would
    // allow it.
    if (editor_allowed_in(m_runMode) && !IsRunInProgress()) return true;
    if (warn) wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
    return false;
}

int wxPelgorTopWindow::EditVariableEquation(uint32_t symbol, int sketchObjectIndex, int)
{
    if (!CanEquationEditorBeShown(true)) return 16;
    if (!m_part.model || !LeaveLiveSimulation()) return 16;
    if (!sym_entry(m_part.model, symbol)) return 16;
    StoreViewState();
    set_unknown_name_mode(0);
    ShowEquationEditorPane(symbol, sketchObjectIndex);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->Refresh();
    // Success is judged by the variable the editor holds afterwards, not by the result of the call
    // above, so an editor that stayed on another variable is reported as 16.
    return m_equationEditor && m_equationEditor->GetSymbolTableIndex() == symbol ? 0 : 16;
}

uint32_t wxPelgorTopWindow::GetEditedSymbol()
{
    // With a deferred close the editor object lives on until the event loop destroys it. During
    // that time it already counts as gone, and the answer is 0.
    return m_equationEditor && !m_equationEditorClosing ? m_equationEditor->GetSymbolTableIndex() : 0;
}

// wxAUI returns a shared invalid record for a name it does not know, so callers test IsOk before
// changing a pane that may not have been added.
wxAuiPaneInfo &wxPelgorTopWindow::EquationEditorPaneInfo() { return m_auiManager.GetPane(editor_pane_name); }

int wxPelgorTopWindow::ShowEquationEditorPane(uint32_t symbol, int sketchObjectIndex)
{
    if (!m_part.model) return 16;
    // The pane is built once and reused for later variables until DestroyEquationEditorPane clears
    // the pointer. Size and first position are therefore worked out only here.
    if (!m_equationEditor) {
        int display = wxDisplay::GetFromWindow(this);
        wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        m_equationEditor = new wxPelgorEquationEditor(false, this, this);
        // as large as the last time, at least what the pages need and never larger than
        // the display
        wxSize best = m_equationEditor->GetBestSize();
        wxSize size = m_equationEditorSize;
        // The outer minimum wins, so the display limits even what the pages ask for. At normal
        // scaling a remembered width of 300 and a best width of 700 give 700, but 600 on a display
        // 600 wide.
        size.x = std::min(std::max({size.x, FromDIP(editor_start_width), best.x}), area.width);
        size.y = std::min(std::max({size.y, FromDIP(editor_min_side), best.y}), area.height);
        wxSize minimum(std::min(FromDIP(editor_min_side) / 2, area.width), std::min(FromDIP(editor_min_side) / 2, area.height));
        // first shown at the pointer that chose the variable, held on the display, and never
        // over the variable's word
        wxPoint at = wxGetMousePosition() + wxPoint(0, editor_offset_y);
        at = place_pane_beside(area, size, at, ObjectScreenRect(sketchObjectIndex));
        wxAuiPaneInfo info;
        // DestroyOnClose(false) keeps the manager from deleting the window. Its lifetime belongs
        // to DestroyEquationEditorPane, and a pane that was merely hidden can be shown again
        // below.
        info.Name(editor_pane_name).Caption(GetMessageText(key_eqed_pane)).Float().CloseButton(true)
            .DestroyOnClose(false).LeftDockable(true).RightDockable(true).TopDockable(false).BottomDockable(false)
            .FloatingSize(size).FloatingPosition(at).BestSize(size).MinSize(minimum);
        m_auiManager.AddPane(m_equationEditor, info);
        m_auiManager.Update();
    }
    // Callers without a sketch object pass -1, which arrives here as the largest 32-bit value.
    int result = m_equationEditor->OpenVariable(symbol, static_cast<uint32_t>(sketchObjectIndex));
    if (EquationEditorPaneInfo().IsOk() && !EquationEditorPaneInfo().IsShown()) {
        EquationEditorPaneInfo().Show();
        m_auiManager.Update();
    }
    // a floating editor comes to the front, where the variable just asked for is seen; it
    // grows when the variable's page needs more room (a lookup's editor)
    if (wxWindow *holder = wxGetTopLevelParent(m_equationEditor); holder && holder != this) {
        // Only a floating pane gets here. A docked one has the main window as its top-level
        // parent, and resizing that would change the whole program window. The cached best size is
        // dropped because the page may just have changed.
        m_equationEditor->InvalidateBestSize();
        wxSize best = m_equationEditor->GetBestSize(), now = m_equationEditor->GetSize();
        if (best.x > now.x || best.y > now.y) {
            // Each side only grows: a best size of 700 by 450 against 640 by 500 adds 60 by 0. The
            // difference is added to the frame's own size, so its borders and caption keep their
            // room.
            wxSize grow(std::max(0, best.x - now.x), std::max(0, best.y - now.y));
            holder->SetSize(holder->GetSize() + grow);
            EquationEditorPaneInfo().FloatingSize(holder->GetSize());
        }
        // a pane kept from an earlier variable moves off this one's word
        const wxRect word = ObjectScreenRect(sketchObjectIndex);
        // An empty rectangle means there is no word to keep clear of, and the pane then stays
        // where the user left it.
        if (!word.IsEmpty() && holder->GetScreenRect().Intersects(word)) {
            int display = wxDisplay::GetFromWindow(holder);
            wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
            wxPoint at = place_pane_beside(area, holder->GetSize(), holder->GetPosition(), word);
            holder->Move(at);
            // The frame was moved directly, so the pane record has to follow, or a later manager
            // update could put the frame back over the word.
            EquationEditorPaneInfo().FloatingPosition(at);
        }
        holder->Raise();
    }
    if (result == 4) UpdateCommandStates();
    return result;
}

wxRect wxPelgorTopWindow::ObjectScreenRect(int sketchObjectIndex)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    // Index 0 and the -1 of callers without an object are filtered out before the lookup, and they
    // give an empty rectangle.
    const tag_node_object *node = panel && sketchObjectIndex > 0 ? GetSketchNode(part_view(&m_part), sketchObjectIndex) : nullptr;
    if (!node || node->kind < sketch_kind_variable) return wxRect();
    // A node's x and y are its centre and its width and height are half extents: x 100 with width
    // 30 spans 70 to 130. The corners end up in screen coordinates because they are compared with
    // the display area and the floating frame.
    wxPoint top_left = panel->LogicalToDevice(wxPoint(node->x - node->width, node->y - node->height));
    wxPoint bottom_right = panel->LogicalToDevice(wxPoint(node->x + node->width, node->y + node->height));
    return wxRect(panel->ClientToScreen(top_left), panel->ClientToScreen(bottom_right));
}

bool wxPelgorTopWindow::CloseEquationEditorPanel(bool deferred)
{
    return CloseEquationEditor(deferred, false);
}

bool wxPelgorTopWindow::RequestEquationEditorClose()
{
    return CloseEquationEditor(true, true);
}

void wxPelgorTopWindow::EditVariableEquationLater(uint32_t symbol)
{
    // Runs from the event loop once the current handler has returned. The symbol is captured by
    // value and looked up again by EditVariableEquation, since the model may have changed
    // meanwhile.
    CallAfter([this, symbol] { EditVariableEquation(symbol, -1, 0); });
}

bool wxPelgorTopWindow::CloseEquationEditor(bool deferred, bool keepRefused)
{
    // Having no editor, or one whose close is already under way, counts as closed. False is
    // returned only when SaveBeforeClose refuses, and the editor then stays open.
    if (!m_equationEditor || m_equationEditorClosing) return true;
    // Taken while the window still exists; ShowEquationEditorPane starts the next editor from this
    // size.
    m_equationEditorSize = m_equationEditor->GetClientSize();
    if (!m_equationEditor->SaveBeforeClose(keepRefused)) return false;
    // Set only after the save has succeeded. From here on a second close, a save or a reload
    // leaves the editor alone.
    m_equationEditorClosing = true;
    // A deferred close lets the current handler finish first, so an editor that asks for its own
    // close is not deleted while its code is still running.
    if (deferred)
        CallAfter(&wxPelgorTopWindow::DestroyEquationEditorPane);
    else
        DestroyEquationEditorPane();
    return true;
}

void wxPelgorTopWindow::DestroyEquationEditorPane()
{
    m_equationEditorClosing = false;
    if (!m_equationEditor) return;
    wxPelgorEquationEditor *editor = m_equationEditor;
    // The member is cleared before the window is taken down, so code reached from the steps below
    // finds no editor instead of a dying one. Detaching comes before Destroy because the manager
    // would otherwise keep a pointer to a deleted window.
    m_equationEditor = nullptr;
    m_auiManager.DetachPane(editor);
    editor->Destroy();
    // While the main window itself is being torn down, the layout, model check and focus change
    // below are skipped.
    if (m_dying) return;
    m_auiManager.Update();
    // the model is checked again quietly once the editor has gone
    if (m_part.model) CheckModel(true, false);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->SetFocus();
    UpdateCommandStates();
}

void wxPelgorTopWindow::SaveShownEquation()
{
    if (m_equationEditor && !m_equationEditorClosing) m_equationEditor->SaveEquationToModel();
}

void wxPelgorTopWindow::ReloadEquationEditor()
{
    if (!m_equationEditor || m_equationEditorClosing) return;
    if (m_equationEditor->ReloadVariable()) return;
    // the variable is gone from the restored model: nothing is left to save
    m_equationEditorClosing = true;
    CallAfter(&wxPelgorTopWindow::DestroyEquationEditorPane);
}

void wxPelgorTopWindow::AfterEquationSaved()
{
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        // Without this the repaint could draw the sketch from what was cached before the equation
        // changed.
        panel->ClearDrawingCaches();
        panel->Refresh();
    }
    UpdateTitle();
    UpdateUndoRedoControls();
    RefreshSubscriptsPanel();
}

void wxPelgorTopWindow::SelectSketchObject(int index, uint32_t)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel || index <= 0 || !GetSketchObject(part_view(&m_part), index)) return;
    panel->SelectOnly(index);
    panel->SelectionChanged(true);
    panel->Refresh();
}

void wxPelgorTopWindow::EditEquationFromErrorList(uint64_t, uint32_t symbol)
{
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    EditVariableEquation(symbol, -1, 0);
}

void wxPelgorTopWindow::AddToEquationHistory(uint32_t symbol)
{
    // Only an immediate repeat is dropped: A, A is stored once, but A, B, A keeps three entries.
    // The position is left alone in that case.
    if (!m_equationHistory.empty() && m_equationHistory.back() == symbol) return;
    if (static_cast<int>(m_equationHistory.size()) >= max_equation_history)
        m_equationHistory.erase(m_equationHistory.begin());
    m_equationHistory.push_back(symbol);
    // The position jumps to the new entry, and entries ahead of the old position are kept: with A,
    // B, C and position 0, adding D gives A, B, C, D and position 3.
    m_equationHistoryPos = static_cast<int>(m_equationHistory.size()) - 1;
}

uint32_t wxPelgorTopWindow::MoveBackInEquationHistory()
{
    // Position 0 has nothing before it. The result 0 means there is no entry to go to, and the
    // position then stays unchanged.
    if (m_equationHistoryPos < 1 || m_equationHistoryPos >= static_cast<int>(m_equationHistory.size())) return 0;
    // The position moves first and the entry there is returned: from position 2 this gives entry
    // 1. Opening that variable is left to the caller.
    return m_equationHistory[--m_equationHistoryPos];
}

uint32_t wxPelgorTopWindow::MoveForwardInEquationHistory()
{
    if (m_equationHistoryPos < 0 || m_equationHistoryPos + 1 >= static_cast<int>(m_equationHistory.size())) return 0;
    return m_equationHistory[++m_equationHistoryPos];
}

uint32_t wxPelgorTopWindow::GetEquationHistoryEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_equationHistory.size())) return 0;
    return m_equationHistory[index];
}

void wxPelgorTopWindow::AppendEquationHistoryToMenu(wxMenu *menu, bool backward)
{
    if (!menu || !m_part.model) return;
    auto append = [&](int i) {
        uint32_t sym = m_equationHistory[i];
        wxString label = sym_entry(m_part.model, sym) ? wxString::FromUTF8(symbol_display_name(m_part.model, sym, 0))
                                                      : wxString();
        // The items get automatic ids, so the history index travels in the help text.
        // GetEquationHistoryEntry turns such an index back into a symbol.
        menu->Append(wxID_ANY, label, wxString::Format(wxS("%d"), i));
    };
    int n = static_cast<int>(m_equationHistory.size());
    if (backward) {
        // Both directions start next to the current entry: with five entries and position 3,
        // backward lists 2, 1, 0 and forward lists 4. The clamps keep the index inside the list.
        for (int i = std::min(m_equationHistoryPos - 1, n - 1); i >= 0; i--) append(i);
    } else {
        for (int i = std::max(m_equationHistoryPos + 1, 0); i < n; i++) append(i);
    }
}

bool wxPelgorTopWindow::PassEditCommandToEditor(int id)
{
    // False means the command was not taken, so the caller can apply it elsewhere; true means the
    // editor has it.
    if (!m_equationEditor || !m_equationEditor->DoesATextControlHaveFocus()) return false;
    wxWindow *focus = FindFocus();
    // The styled control does not derive from wxTextCtrl, so each kind needs its own cast and its
    // own set of calls.
    if (auto *stc = dynamic_cast<wxStyledTextCtrl *>(focus)) {
        switch (id) {
        case id_undo: stc->Undo(); break;
        case id_redo: stc->Redo(); break;
        case id_cut: stc->Cut(); break;
        case id_copy: stc->Copy(); break;
        case id_paste: stc->Paste(); break;
        // In the styled control Clear removes just the selection.
        case id_delete: stc->Clear(); break;
        case id_select_all: stc->SelectAll(); break;
        default: return false;
        }
        return true;
    }
    if (auto *text = dynamic_cast<wxTextCtrl *>(focus)) {
        switch (id) {
        case id_undo: text->Undo(); break;
        case id_redo: text->Redo(); break;
        case id_cut: text->Cut(); break;
        case id_copy: text->Copy(); break;
        case id_paste: text->Paste(); break;
        // For wxTextCtrl, Clear would empty the whole field, so the selected range is removed
        // instead. Equal ends mean nothing is selected, and the text is left as it is.
        case id_delete: {
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            if (from != to) text->Remove(from, to);
            break;
        }
        case id_select_all: text->SelectAll(); break;
        default: return false;
        }
        return true;
    }
    // another text window of the editor handles the key itself
    return true;
}
