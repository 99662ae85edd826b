// The main window's lookup editor pane (a lookup clicked during a simulation set-up, the
// reference-mode tool on a variable, the set-up's pending lookup points) and finding a
// variable picked by name.
#include <string>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/app_support/reference_tool_messages.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/settings/wxPelgorModelSettingsDialog_RefModes.h"

namespace {
// Keeps one floating lookup editor per window and reuses it: the first request builds the panel
// and its pane, later ones switch the mode if needed and load another variable. m_lookupEditor is
// the shared state, and the close handler clears it so that the next request builds a new panel.
// Pending points lie in a map by slot behind a mutex, apart from the editor's state.
const wxString lookup_pane_name = wxS("LookupEditor");

long pane_caption(int mode) { return mode == lookup_mode_refmode ? key_tool_refmode : key_tool_lookup; }
}  // namespace

void wxPelgorTopWindow::ShowLookupEditorPane(uint32_t symbol, int mode)
{
    // An unknown symbol returns before anything changes, so an editor already open keeps its
    // variable.
    if (!m_part.model || !sym_entry(m_part.model, symbol)) return;
    if (!m_lookupEditor) {
        m_lookupEditor = new wxPelgorLookupEditorPanel(this, this, wxDefaultPosition, mode, wxString());
        wxAuiPaneInfo info;
        // The pane is found again by its fixed name, because the caption changes with the mode.
        // DestroyOnClose lets the manager destroy the panel, so the pointer to it must be dropped
        // on close.
        info.Name(lookup_pane_name).Caption(GetMessageText(pane_caption(mode))).Float().Dockable(false)
            .FloatingSize(FromDIP(wxSize(760, 520))).DestroyOnClose(true);
        m_auiManager.AddPane(m_lookupEditor, info);
        Bind(wxEVT_AUI_PANE_CLOSE, &wxPelgorTopWindow::OnLookupPaneClose, this);
    } else if (m_lookupEditor->GetLookupMode() != mode) {
        m_lookupEditor->SetLookupMode(mode);
    }
    m_lookupEditor->LoadVariable(m_part.model, symbol, mode == lookup_mode_live, false);
    m_lookupEditor->Show();
    m_auiManager.GetPane(lookup_pane_name).Show();
    m_auiManager.Update();
}

void wxPelgorTopWindow::OnLookupPaneClose(wxAuiManagerEvent &event)
{
    event.Skip();
    // The event also comes for other panes of the manager, hence the comparison of windows before
    // the pointer is cleared.
    if (m_lookupEditor && event.GetPane()->window == m_lookupEditor) m_lookupEditor = nullptr;  // destroyed with its pane
}

void wxPelgorTopWindow::OnLookupEditorModeChanged(int mode)
{
    wxAuiPaneInfo &pane = m_auiManager.GetPane(lookup_pane_name);
    // GetPane returns an invalid pane info when no pane has the name, for instance after a close.
    if (!pane.IsOk()) return;
    pane.Caption(GetMessageText(pane_caption(mode)));
    m_auiManager.Update();
}

void wxPelgorTopWindow::EditVariableReferenceMode(uint32_t symbol)
{
    const tag_sym_entry *e = m_part.model ? sym_entry(m_part.model, symbol) : nullptr;
    if (!e || e->type == 0 || e->type > 25) return;  // only variables with values have reference modes
    tag_model_settings *settings = settings_of(m_part.model);
    if (!settings) return;
    if (refmode_set_count(settings) == 0) {
        // the points need a set to go into: the user names one now (cancel: nothing opens)
        const wxString name = AddNewReferenceMode(this, settings, m_part.model, wxString());
        // The count is read again because the name alone does not show that the settings now hold
        // a set.
        if (name.empty() || refmode_set_count(settings) == 0) return;
        URPoint(GetMessageText(key_lookup_new_refmode_set), 1, -1);
    }
    ShowLookupEditorPane(symbol, lookup_mode_refmode);
}

void wxPelgorTopWindow::EditLookupInSetup(uint32_t symbol) { ShowLookupEditorPane(symbol, lookup_mode_setup); }

void wxPelgorTopWindow::SetPendingLookupPoints(int64_t slot, const std::vector<lookupPt> &points)
{
    // Points for a slot already in the map replace the earlier ones. GetPendingLookupPoints takes
    // the same lock.
    wxMutexLocker guard(m_pendingValuesMutex);
    m_pendingLookupPoints[slot] = points;
}

std::map<long long, std::vector<lookupPt>> wxPelgorTopWindow::GetPendingLookupPoints()
{
    wxMutexLocker guard(m_pendingValuesMutex);
    // The copy is made while the lock is held, so the caller can walk it without the mutex.
    return m_pendingLookupPoints;
}

uint32_t wxPelgorTopWindow::PickSketchVariable()
{
    if (!m_part.model) return 0;
    // asked where the user clicked on the sketch
    wxPelgorAddOrFindVarDialog picker(0, this, m_part.model, false, wxString(), GetMessageText(key_place_variable_title),
                                      wxGetMousePosition());
    if (picker.ShowModal() != add_or_find_accepted) return 0;
    // Copied into a string of its own, so the bytes outlive the temporary buffer until the symbol
    // lookup is done.
    std::string name(picker.GetVariableName().utf8_str());
    return name.empty() ? 0 : find_symbol(m_part.model, name.data(), 0);
}

void wxPelgorTopWindow::OnFindVariableByName(wxCommandEvent &)
{
    if (!m_part.model) return;
    wxPelgorAddOrFindVarDialog picker(0, this, m_part.model, false, wxString(), GetMessageText(key_find_variable));
    picker.ShowModal();
    // The name decides here, not the dialog's result: an empty one ends the command without a
    // search.
    wxString name = picker.GetVariableName();
    if (!name.empty()) FindErrorVariableOnSketch(name);  // the workbench variable, then its word
}
