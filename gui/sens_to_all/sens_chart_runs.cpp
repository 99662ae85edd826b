// Runs and graphs started from the chart area: one constant at -10 % or +10 %, batches
// of the selected constants, a further sensitivity-to-all run over chosen constants, and
// the requests for graph pages.
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/sens_to_all/sens_batch_scope.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"

namespace {

// Turns commands from the chart into requests to the host, or into parallel lists handed to the
// output widget. Every simulation goes through the first OnSimulateThisConstant, which reads its
// constant from m_contextRow, so the overload and the batch set that row before calling it. An
// event integer of 0 marks a single run and 1 a run within a batch. Selection and row visibility
// decide which results a batch, a further run or a graph page takes.
wxString without_extension(const wxString &runName)
{
    wxFileName file(runName);
    return file.GetName();
}

}  // namespace

bool wxPelgorSensToAllChartArea::RefuseWhileBusy()
{
    if (!m_host->IsRunBusy()) return false;
    wxMessageBox(GetMessageText(key_sa_run_busy), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
    return true;
}

wxString wxPelgorSensToAllChartArea::ConstantRunName(const wxString &constant, int direction) const
{
    // With the run "base.ydfx", the constant "Birth rate" and direction -1 this gives "base_Birth
    // rate-10%". The extension goes first, or it would end up in the middle of the name.
    wxString name = without_extension(m_runName) + wxS("_") + constant + (direction < 0 ? wxS("-10%") : wxS("+10%"));
    // Cleaned only after joining, since the constant's own name may hold characters a file name
    // cannot.
    remove_forbidden_filename_chars(name);
    return name;
}

void wxPelgorSensToAllChartArea::OnSimulateThisConstant(wxCommandEvent &event)
{
    const int id = event.GetId();
    // The test needs the command ids to be numbered with id_sa_simulate_minus lowest and
    // id_sa_live_plus highest. Within that range, an id that is not one of the two minus commands
    // counts as +10 %.
    if (id < id_sa_simulate_minus || id > id_sa_live_plus) return;
    if (RefuseWhileBusy()) return;
    wxCHECK_RET(m_contextRow >= 0 && static_cast<size_t>(m_contextRow) < m_results.size(),
                wxS("OnSimulateThisConstant: no constant"));
    const wxPelgorSensToAllResult &result = *m_results[m_contextRow];
    const int direction = id == id_sa_simulate_minus || id == id_sa_live_minus ? -1 : 1;
    const bool live = id == id_sa_live_minus || id == id_sa_live_plus;
    model_hnd model = m_host->GetCurrentModel();
    wxCHECK_RET(model, wxS("OnSimulateThisConstant: no model"));
    const wxString name = result.GetParameter();
    int64_t slot = -1;
    // The row holds only a name, so it is looked up in the current model, which may have changed
    // since the run. The lookup gives both the symbol, 0 when unknown, and the value slot the host
    // will set.
    uint32_t symbol = find_run_element(model, name.utf8_str(), &slot);
    if (!symbol) {
        wxMessageBox(GetMessageText(key_sa_unknown_head) + name + GetMessageText(key_sa_unknown_tail),
                     GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
        return;
    }
    tag_sym_entry *entry = sym_entry(model, symbol);
    // Only a constant has a value that can be replaced for a whole run; a name that now belongs to
    // another kind of variable is refused.
    if (!entry || entry->type != CONSTANT) {
        wxMessageBox(name + GetMessageText(key_sa_not_constant), GetMessageText(key_sa_caption),
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Uses the value the sensitivity run itself used, so the new run repeats that bar even if the
    // model's constant has been changed since.
    const double value = direction < 0 ? result.GetConstantValueUsedMinus() : result.GetConstantValueUsedPlus();
    if (live) m_host->LiveWithConstant(ConstantRunName(name, direction), slot, value, m_runName);
    else m_host->SimulateWithConstant(ConstantRunName(name, direction), slot, value, m_runName);
    // a single run shows its constant on the sketch; a batch's runs do not
    if (event.GetInt() == 0) {
        wxCommandEvent find(wxEVT_MENU, id_sa_find);
        OnFindThisConstant(find);
    }
}

void wxPelgorSensToAllChartArea::OnSimulateThisConstant(wxCommandEvent &event, const wxString &constant)
{
    const int row = FindResult(constant);
    wxCHECK_RET(row >= 0, wxS("OnSimulateThisConstant: unknown constant"));
    // The row stays the context row afterwards; this overload does not put the old one back.
    m_contextRow = row;
    wxCommandEvent single(wxEVT_MENU);
    // Passes on the caller's batch mark, so a batch started from a graph menu does not move the
    // sketch.
    single.SetInt(event.GetInt());
    const int id = event.GetId();
    if (id == id_sa_simulate_both || id == id_sa_simulate_minus_selected) {
        single.SetId(id_sa_simulate_minus);
        OnSimulateThisConstant(single);
    }
    if (id == id_sa_simulate_both || id == id_sa_simulate_plus_selected) {
        single.SetId(id_sa_simulate_plus);
        OnSimulateThisConstant(single);
    }
}

void wxPelgorSensToAllChartArea::OnSimulateSelectedConstants(wxCommandEvent &event)
{
    const int id = event.GetId();
    wxCHECK_RET(id == id_sa_simulate_both || id == id_sa_simulate_minus_selected || id == id_sa_simulate_plus_selected,
                wxS("OnSimulateSelectedConstants: unknown command"));
    if (RefuseWhileBusy()) return;
    // Only the command for both directions falls back to the context constant; the one-sided
    // commands do nothing without a selection.
    const bool contextToo = id == id_sa_simulate_both && GetSelectedCount() == 0;
    // Kept because the loop moves m_contextRow to each constant in turn; it is put back once the
    // batch scope has ended.
    const int context = m_contextRow;
    {
        sens_batch_scope scope(m_host);
        wxCommandEvent single(wxEVT_MENU);
        single.SetInt(1);
        for (size_t i = 0; i < m_results.size(); i++) {
            const int index = static_cast<int>(i);
            // A selected constant whose row is hidden is left out.
            if (!IsResultShown(*m_results[i])) continue;
            if (!IsSelected(index) && !(contextToo && index == context)) continue;
            m_contextRow = index;
            // Each one-sided command skips the other's branch, so the command for both passes
            // through the two, -10 % before +10 %.
            if (id != id_sa_simulate_plus_selected) {
                single.SetId(id_sa_simulate_minus);
                OnSimulateThisConstant(single);
            }
            if (id != id_sa_simulate_minus_selected) {
                single.SetId(id_sa_simulate_plus);
                OnSimulateThisConstant(single);
            }
        }
    }
    m_contextRow = context;
}

void wxPelgorSensToAllChartArea::OnSensSelectedConstants(wxCommandEvent &event)
{
    const int id = event.GetId();
    if (RefuseWhileBusy() || !m_host->GetCurrentModel()) return;
    if (id == id_sa_sens_this && m_contextRow < 0) {
        wxMessageBox(GetMessageText(key_sa_need_context), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (id == id_sa_sens_selected && GetSelectedCount() == 0) {
        wxMessageBox(GetMessageText(key_sa_need_selection), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
        return;
    }
    if (id != id_sa_sens_this && id != id_sa_sens_selected && id != id_sa_sens_shown) {
        wxFAIL_MSG("OnSensSelectedConstants: unknown command");
        return;
    }
    wxString runName = without_extension(m_runName) + wxS("_") + GetMessageText(key_sa_further_run_suffix);
    remove_forbidden_filename_chars(runName);
    std::vector<wxString> constants;
    for (size_t i = 0; i < m_results.size(); i++) {
        const int index = static_cast<int>(i);
        // The context constant is taken whether or not its row is shown; the other two commands
        // take shown rows only.
        bool chosen = id == id_sa_sens_this ? index == m_contextRow
                                            : IsResultShown(*m_results[i]) && (id == id_sa_sens_shown || IsSelected(index));
        if (chosen) constants.push_back(m_results[i]->GetParameter());
    }
    m_host->PrepareSensToAllRun(runName, constants);
}

void wxPelgorSensToAllChartArea::OnGraphThisConstant(wxCommandEvent &event)
{
    wxCHECK_RET(m_contextRow >= 0 && static_cast<size_t>(m_contextRow) < m_results.size(),
                wxS("OnGraphThisConstant: no constant"));
    const wxPelgorSensToAllResult &r = *m_results[m_contextRow];
    // One constant over all payoff lines, the reverse of GraphConstants, which takes one output
    // over many constants.
    wxArrayString names, outputs = m_payoffLines;
    names.Add(r.GetParameter());
    wxArrayInt rows, minus, plus;
    rows.Add(m_contextRow);
    minus.Add(r.GetRunNumberMinus());
    plus.Add(r.GetRunNumberPlus());
    if (m_widget) m_widget->OnGraphThisConstant(event, names, outputs, rows, minus, plus, 2);
}

void wxPelgorSensToAllChartArea::GraphConstants(wxCommandEvent &event, bool selectedOnly)
{
    wxArrayString names, outputs;
    wxArrayInt rows, minus, plus;
    for (size_t i = 0; i < m_results.size(); i++) {
        const wxPelgorSensToAllResult &r = *m_results[i];
        if (!IsResultShown(r) || (selectedOnly && !IsSelected(static_cast<int>(i)))) continue;
        names.Add(r.GetParameter());
        // A run number of -1 tells the graph page to draw no line for that side, so a run that
        // ended on a floating point error leaves only the base and the other side.
        minus.Add(r.GetRunHadFPErrorMinus() ? -1 : r.GetRunNumberMinus());
        plus.Add(r.GetRunHadFPErrorPlus() ? -1 : r.GetRunNumberPlus());
        // names, rows, minus and plus are matched by position, so each constant adds one entry to
        // all four.
        rows.Add(static_cast<int>(i));
    }
    outputs.Add(m_config ? m_config->GetPayoffName() : wxString());
    // The last argument picks the page's title and whether an open page may be reused: 0 for all
    // constants, 1 for the selected, 2 for a single one.
    if (m_widget) m_widget->OnGraphThisConstant(event, names, outputs, rows, minus, plus, selectedOnly ? 1 : 0);
}
