// Live overrides in the main window: the floating override pane that follows the sketch's
// selection while live mode is on, the modal override dialog the slider menu opens, the
// removal of every override, and the slider settings dialog of a live slider.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

#include "engine/files/live_overrides.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/override_messages.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideDialog.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideParameterPanel.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

constexpr int code_rerun = 2;

// The main window as the override panel sees it.
class TopWindowOverrideHost : public wxPelgorDrevlinOverrideHost {
public:
    explicit TopWindowOverrideHost(wxPelgorTopWindow *top) : m_top(top) {}
    model_hnd GetOverrideModel() override { return m_top->GetSketchSpecific() ? m_top->GetSketchSpecific()->model : nullptr; }
    tag_sketch_view *GetOverrideView() override { return part_view(m_top->GetSketchSpecific()); }
    int GetOverrideCurrentObject() override
    {
        wxPelgorSketchPanel *panel = m_top->GetSketchPanel();
        return panel && !panel->GetSelection().empty() ? *panel->GetSelection().begin() : 0;
    }
    void OverrideApplied(int index) override
    {
        if (!m_top->IsLiveSimulationOn()) return;
        if (wxPelgorSketchPanel *panel = m_top->GetSketchPanel()) panel->ApplyDrevlinOverride(index);
        m_top->RequestLiveRun(code_rerun, false);
    }

private:
    wxPelgorTopWindow *m_top;
};

}  // namespace

void wxPelgorTopWindow::ShowDrevlinOverridePanel(bool force_show)
{
    if (!IsLiveSimulationOn()) {
        m_auiManager.Update();
        return;
    }
    if (!m_overrideHost) m_overrideHost = std::make_unique<TopWindowOverrideHost>(this);
    const wxString name = GetMessageText(key_ovr_pane_caption);
    if (!m_drevlinOverridePane1) {
        const wxPoint at = wxGetMousePosition();
        m_drevlinOverridePane1 = new wxPelgorDrevlinOverrideParameterPanel(this, m_overrideHost.get(), true, at);
        m_drevlinOverridePane1->PopulateFromSketchObject(0, false);
        m_drevlinOverridePane1->Layout();
        m_drevlinOverridePane1->Fit();
        const int border = 2 * m_auiManager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
        const wxSize size = m_drevlinOverridePane1->GetSize() + wxSize(border, border);
        // the pane opens at the pointer, moved in so that all of it shows
        int display = wxDisplay::GetFromPoint(at);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : static_cast<unsigned>(display)).GetClientArea();
        const wxRect on_screen(wxPoint(std::max(area.x, std::min(at.x, area.GetRight() - size.x)),
                                       std::max(area.y, std::min(at.y, area.GetBottom() - size.y))),
                               size);
        // closing the pane only hides it: the next opening shows the same panel
        m_auiManager.AddPane(m_drevlinOverridePane1, wxAuiPaneInfo()
                                                         .Name(name)
                                                         .Caption(name)
                                                         .CloseButton(true)
                                                         .Float()
                                                         .Dockable(false)
                                                         .DestroyOnClose(false)
                                                         .FloatingSize(size)
                                                         .BestSize(size)
                                                         .MinSize(size)
                                                         .FloatingPosition(on_screen.GetPosition()));
        m_drevlinOverridePane1->Show();
    } else if (force_show) {
        m_drevlinOverridePane1->PopulateFromSketchObject(0, false);
        m_auiManager.GetPane(m_drevlinOverridePane1).Show();
    } else {
        wxAuiPaneInfo &pane = m_auiManager.GetPane(m_drevlinOverridePane1);
        pane.Show(!pane.IsShown());
    }
    m_auiManager.Update();
}

void wxPelgorTopWindow::UpdateDrevlinOverridePanel(int index)
{
    // an emptied selection (a live run names its workbench variable, which clears it)
    // leaves the pane on its object, so an edit under way is not lost
    if (!IsLiveSimulationOn() || !m_drevlinOverridePane1 || index <= 0) return;
    if (index != m_drevlinOverridePane1->GetObjectIndex()) m_drevlinOverridePane1->PopulateFromSketchObject(index, false);
}

void wxPelgorTopWindow::CloseDrevlinOverridePanes()
{
    if (!m_drevlinOverridePane1) return;
    m_auiManager.DetachPane(m_drevlinOverridePane1);
    m_drevlinOverridePane1->Destroy();
    m_drevlinOverridePane1 = nullptr;
    m_auiManager.Update();
}

void wxPelgorTopWindow::ShowDrevlinOverrideDialog(int index)
{
    if (!IsLiveSimulationOn()) return;
    if (!m_overrideHost) m_overrideHost = std::make_unique<TopWindowOverrideHost>(this);
    if (show_drevlin_override_dialog(this, index, m_overrideHost.get()) != 1) return;
    if (m_drevlinFreezeLevelsCheck) m_drevlinFreezeLevelsCheck->SetValue(get_hold_levels() != 0);
    // the pane shows what the dialog stored
    if (m_drevlinOverridePane1) m_drevlinOverridePane1->PopulateFromSketchObject(m_drevlinOverridePane1->GetObjectIndex(), false);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->ApplyDrevlinOverride(index);
    RequestLiveRun(code_rerun, false);
}

void wxPelgorTopWindow::OnDrevlinOverride(wxCommandEvent &) { ShowDrevlinOverridePanel(false); }

void wxPelgorTopWindow::OnDrevlinResetOverrides(wxCommandEvent &)
{
    if (live_overrides_in_force() == 0) return;
    if (wxMessageBox(GetMessageText(key_ovr_reset_question), GetMessageText(key_ovr_override_question_caption),
                     wxYES_NO | wxCENTRE, this) != wxYES)
        return;
    live_overrides_clear();
    CloseDrevlinOverridePanes();
    RequestLiveRun(code_rerun, false);
    if (m_sketchWindow) m_sketchWindow->OnDrevlinOverridesReset();
}
