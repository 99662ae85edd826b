// The payoff and measure strip of the sensitivity-to-all window.
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"

// Fills and runs two choices, the payoff variable and the measure, that decide what the chart area
// shows. UpdateFromChartArea copies the chart's state into the controls, and ApplyWhatToShow sends
// the selection back to the chart. A user's change in either choice applies both together. The
// measure's position in its list is its number, so the order of the message keys must match the
// chart's measure numbers.
void PopulateWhatToShowChoice(wxChoice *choice)
{
    static const long keys[] = {key_sa_measure_0, key_sa_measure_1, key_sa_measure_2, key_sa_measure_3, key_sa_measure_4,
                                key_sa_measure_5, key_sa_measure_6, key_sa_measure_7, key_sa_measure_8};
    static_assert(sizeof keys / sizeof keys[0] == sens_measure_count);
    choice->Clear();
    for (long key : keys) choice->Append(GetMessageText(key));
}

// Cuts at the last slash: "a/b/2" gives "a/b". Text without a slash, or with its only slash in
// front, comes back whole, so a cut never leaves an empty name.
wxString sens_payoff_element_name(const wxString &element)
{
    int slash = element.Find('/', true);
    return slash >= 1 ? element.Left(slash) : element;
}

wxPelgorSensToAllOutputConfig::wxPelgorSensToAllOutputConfig(wxPelgorSensToAllChartArea *chart, wxWindow *parent)
    : m_chart(chart)
{
    // Set before Create, as the base was default-constructed and has no window yet. The style
    // stops command events here instead of letting them rise to the parent windows.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    CreateControls();
}

void wxPelgorSensToAllOutputConfig::CreateControls()
{
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_sa_output_group), wxDefaultPosition,
                                  wxDefaultSize, 0, wxS("groupBox"));
    auto *payoffLabel = new wxStaticText(group, wxID_ANY, GetMessageText(key_sa_payoff_label));
    m_payoff = new wxChoice(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                            wxS("choice"));
    m_payoff->SetName(GetMessageText(key_sa_payoff_label));
    auto *showLabel = new wxStaticText(group, wxID_ANY, GetMessageText(key_sa_show_label));
    m_whatToShow = new wxChoice(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                wxS("choice"));
    PopulateWhatToShowChoice(m_whatToShow);

    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *box = new wxStaticBoxSizer(group, wxVERTICAL);
    // one row, so the chart below keeps the room
    auto *grid = new wxFlexGridSizer(1, 4, 0, 0);
    // Columns count from 0, so 1 and 3 are the two choices; they share spare width while the
    // labels keep theirs.
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    grid->Add(payoffLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_payoff, wxSizerFlags(1).Expand().Border());
    grid->Add(showLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_whatToShow, wxSizerFlags(1).Expand().Border());
    box->Add(grid, wxSizerFlags(1).Expand());
    top->Add(box, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP));
    SetSizerAndFit(top);

    m_payoff->Bind(wxEVT_CHOICE, &wxPelgorSensToAllOutputConfig::OnChoice, this);
    m_whatToShow->Bind(wxEVT_CHOICE, &wxPelgorSensToAllOutputConfig::OnChoice, this);
}

// Setting a selection from code sends no wxEVT_CHOICE, so this does not make the chart measure
// again; a caller that wants that calls ApplyWhatToShow.
void wxPelgorSensToAllOutputConfig::UpdateFromChartArea()
{
    wxWindowUpdateLocker freeze(this);
    const wxArrayString &lines = m_chart->GetPayoffArray();
    // With no payoff lines the old names and selection stay, and only the measure is updated.
    if (!lines.empty()) {
        m_payoff->Clear();
        for (const wxString &line : lines) {
            wxString name = sens_payoff_element_name(line);
            // Elements differing only after the last slash share one entry: "x/1" and "x/-2" add
            // "x" once. The comparison minds case.
            if (m_payoff->FindString(name, true) == wxNOT_FOUND) m_payoff->Append(name);
        }
        // the last element decides what is shown first
        m_payoff->SetStringSelection(sens_payoff_element_name(lines.Last()));
        // the choice shows names only: the lines with their weights are its hover text
        m_payoff->SetToolTip(m_chart->GetPayoffInfoString());
    }
    m_whatToShow->SetSelection(m_chart->GetWhatToShow());
}

void wxPelgorSensToAllOutputConfig::ApplyWhatToShow()
{
    int what = m_whatToShow->GetSelection();
    // No selected measure counts as measure 0, so wxNOT_FOUND (-1) never reaches the chart.
    m_chart->SetWhatToShow(what == wxNOT_FOUND ? 0 : what, GetPayoffName());
}

// Empty while no payoff is selected.
wxString wxPelgorSensToAllOutputConfig::GetPayoffName() const { return m_payoff->GetStringSelection(); }

void wxPelgorSensToAllOutputConfig::OnChoice(wxCommandEvent &) { ApplyWhatToShow(); }
