// The main window's floating object panes: one pane of each kind of sketch object panel,
// made near the pointer and kept on the screen, found again by its kind, closed at once or
// after the handler that asked, and filled again after an undo.
#include <algorithm>

#include <wx/display.h>

#include "gui/app_support/gui_text.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorArrowOptionsDialog.h"
#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"
#include "gui/sketch/wxPelgorValveEditorDialog.h"
#include "gui/sketch/wxPelgorVariableOptionsDialog.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// The pane name and caption of each kind; 0 for kinds that are no object pane.
long object_pane_name_key(int kind)
{
    switch (kind) {
    case property_pane_io_object: return key_pane_io_object;
    case property_pane_comment: return key_pane_comment_editor;
    case property_pane_variable: return key_pane_variable_options;
    case property_pane_arrow: return key_pane_arrow_options;
    case property_pane_valve: return key_pane_valve_options;
    default: return 0;
    }
}

bool is_object_pane_kind(int kind) { return object_pane_name_key(kind) != 0; }

// The place nearest to rect's that keeps it inside the display's client area, raised by 50
// pixels when it had to move (the pointer stays clear of the pane's top).
wxPoint keep_on_screen(const wxRect &rect)
{
    int display = wxDisplay::GetFromPoint(rect.GetTopLeft());
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : static_cast<unsigned>(display)).GetClientArea();
    wxPoint place = rect.GetTopLeft();
    if (area.Contains(rect)) return place;
    place.x = std::max(area.x, std::min(place.x, area.GetRight() - rect.width + 1));
    place.y = std::max(area.y, std::min(place.y, area.GetBottom() - rect.height + 1) - 50);
    return place;
}

}  // namespace

wxWindow *wxPelgorTopWindow::GetObjectPane(int kind) const
{
    return is_object_pane_kind(kind) ? m_objectPanes[kind] : nullptr;
}

int wxPelgorTopWindow::ObjectPaneKindOf(const wxWindow *window) const
{
    for (int kind = 1; kind < 9; kind++)
        if (window && m_objectPanes[kind] == window) return kind;
    return 0;
}

void wxPelgorTopWindow::AddFloatingObjectPane(int kind, wxWindow *panel)
{
    m_objectPanes[kind] = panel;
    panel->Layout();
    panel->Fit();
    const int border = 2 * m_auiManager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const wxSize size = panel->GetSize() + wxSize(border, border);
    panel->SetMinSize(size);
    panel->Move(keep_on_screen(wxRect(panel->GetPosition(), size)));
    const wxString name = GetMessageText(object_pane_name_key(kind));
    wxAuiPaneInfo info;
    info.Name(name).Caption(name).CloseButton(true).Float().Dockable(false).DestroyOnClose(true)
        .FloatingSize(size).BestSize(size).MinSize(size).FloatingPosition(panel->GetPosition());
    m_auiManager.AddPane(panel, info);
    if (!m_objectPaneCloseBound) {
        Bind(wxEVT_AUI_PANE_CLOSE, &wxPelgorTopWindow::OnObjectPaneClose, this);
        m_objectPaneCloseBound = true;
    }
    panel->Show();
    m_auiManager.Update();
    panel->SetFocus();
}

void wxPelgorTopWindow::RevealObjectPane(int kind, bool fit)
{
    wxWindow *panel = GetObjectPane(kind);
    if (!panel) return;
    // shown again before a close its panel asked for has run: the user wants it now
    m_objectPaneClosePending[kind] = false;
    wxAuiPaneInfo &pane = m_auiManager.GetPane(panel);
    if (!pane.IsOk()) return;
    if (!pane.IsShown()) pane.Show();
    if (fit) {
        panel->Layout();
        const wxSize best = panel->GetBestSize();
        panel->SetSize(best);
        pane.MinSize(best).MaxSize(wxSize(-1, best.y));
    }
    m_auiManager.Update();
    panel->SetFocus();
}

void wxPelgorTopWindow::CloseObjectPaneNow(int kind)
{
    wxWindow *panel = GetObjectPane(kind);
    if (!panel) return;
    // forgotten first: the close request may ask for this close again
    m_objectPanes[kind] = nullptr;
    m_objectPaneClosePending[kind] = false;
    m_auiManager.DetachPane(panel);
    m_auiManager.Update();
    panel->Close(false);
    panel->Destroy();
}

void wxPelgorTopWindow::CloseObjectPane(int kind, bool deferred)
{
    if (!deferred) {
        CloseObjectPaneNow(kind);
        return;
    }
    // the kind, not the panel, is remembered: a pane closed in between is not closed twice,
    // and one shown again in between stays
    m_objectPaneClosePending[kind] = true;
    CallAfter([this, kind]() {
        if (m_objectPaneClosePending[kind]) CloseObjectPaneNow(kind);
    });
}

void wxPelgorTopWindow::ClosePropertyPane(int kind)
{
    if (is_object_pane_kind(kind)) {
        CloseObjectPaneNow(kind);
    } else if (kind == property_pane_equation) {
        CloseEquationEditorPanel(false);
    } else if (m_lookupEditor && (kind == property_pane_lookup || kind == property_pane_reference_graph) &&
               (m_lookupEditor->GetLookupMode() == lookup_mode_refmode) == (kind == property_pane_reference_graph)) {
        m_auiManager.DetachPane(m_lookupEditor);
        m_auiManager.Update();
        m_lookupEditor->Destroy();
        m_lookupEditor = nullptr;
    }
}

void wxPelgorTopWindow::CloseAllPropertyPanes()
{
    // the order the panes have always been closed in; a refusal of the equation editor
    // stops none of the others
    static const int order[] = {property_pane_lookup, property_pane_io_object, property_pane_comment,
                                property_pane_equation, property_pane_variable, property_pane_arrow,
                                property_pane_valve, property_pane_reference_graph};
    for (int kind : order) ClosePropertyPane(kind);
}

void wxPelgorTopWindow::OnObjectPaneClose(wxAuiManagerEvent &event)
{
    const int kind = event.GetPane() ? ObjectPaneKindOf(event.GetPane()->window) : 0;
    if (!kind) {
        event.Skip();
        return;
    }
    if (!event.CanVeto()) {
        // the manager destroys the pane itself
        m_objectPanes[kind] = nullptr;
        event.Skip();
        return;
    }
    // closed here, with the close request to the panel, instead of by the manager
    event.Veto();
    CloseObjectPaneNow(kind);
}

void wxPelgorTopWindow::RefreshSketchObject(int index)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel) return;
    panel->RefreshObject(index);
    if (int partner = GetAttachedObjectIndex(&m_part, index)) panel->InvalidateObjectCaches(partner);
}

void wxPelgorTopWindow::RefreshFloatingPanels()
{
    wxPelgorSketchPanel *sketch = GetSketchPanel();
    for (int kind = 1; kind < 9; kind++) {
        auto *panel = dynamic_cast<wxPelgorFloatingPropertiesPanelBase *>(GetObjectPane(kind));
        if (!panel) continue;
        const uint32_t index = panel->Repopulate();
        if (sketch && index != no_sketch_object && index < static_cast<uint32_t>(part_next_index(&m_part))) {
            sketch->SelectionClear();
            sketch->SelectionAdd(static_cast<int>(index), false);
            sketch->Refresh();
        }
    }
}

void wxPelgorTopWindow::ShowObjectPane(int kind, int index)
{
    switch (kind) {
    case property_pane_variable: ShowVariableOptionsPane(index, &m_part); break;
    case property_pane_arrow: ShowArrowOptionsPane(index, &m_part); break;
    case property_pane_valve: ShowValveOptionsPane(index, &m_part, IsOldSketchActive()); break;
    case property_pane_comment: ShowCommentEditorPane(index, false); break;
    case property_pane_io_object: ShowIOObjectPropertiesPane(index); break;
    default: break;
    }
}

bool wxPelgorTopWindow::IsPropertyPaneOpen(int kind) { return IsObjectPaneOpen(kind); }

void wxPelgorTopWindow::ShowViewDefaults()
{
    // after the mouse event that asked has ended: the dialog runs its own loop
    CallAfter([this]() {
        wxCommandEvent event(wxEVT_MENU, id_view_defaults);
        OnViewDefaults(event);
    });
}

void wxPelgorTopWindow::ShowVariableOptionsPane(int index, tag_model_window_part *part)
{
    if (!m_part.model) return;
    MakeShownModelCurrent();
    auto *panel = FloatingOptionsPaneCommon<wxPelgorVariableOptionsDialog>(property_pane_variable, wxSize(400, 300));
    panel->Populate(part, static_cast<uint32_t>(index));
    RevealObjectPane(property_pane_variable, true);
}

void wxPelgorTopWindow::ShowArrowOptionsPane(int index, tag_model_window_part *part)
{
    if (!m_part.model) return;
    MakeShownModelCurrent();
    auto *panel = FloatingOptionsPaneCommon<wxPelgorArrowOptionsDialog>(property_pane_arrow, wxSize(400, 400));
    panel->Populate(part, static_cast<uint32_t>(index));
    RevealObjectPane(property_pane_arrow, false);
}

void wxPelgorTopWindow::ShowValveOptionsPane(int index, tag_model_window_part *part, bool colourEditing)
{
    if (!m_part.model) return;
    MakeShownModelCurrent();
    auto *panel = FloatingOptionsPaneCommon<wxPelgorValveEditorDialog>(property_pane_valve, wxSize(50, 50));
    panel->Populate(part, static_cast<uint32_t>(index), colourEditing);
    RevealObjectPane(property_pane_valve, false);
}

void wxPelgorTopWindow::CloseObjectPanes()
{
    for (int kind = 1; kind < 9; kind++)
        if (is_object_pane_kind(kind)) CloseObjectPaneNow(kind);
}
