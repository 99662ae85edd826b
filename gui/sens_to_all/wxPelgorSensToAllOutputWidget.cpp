// The sensitivity-to-all output widget: the notebook, the main page with its tool bar,
// and the rule for closing tabs.
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"

#include <wx/aui/auibar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputConfig.h"

// Builds the sensitivity-to-all panel and hands its commands to the chart area, which does the
// loading, selecting, sorting and reporting. Construction has a fixed order: the notebook, then
// the main page with chart, strip and tool bars, and last the load of the run, which needs chart
// and strip already joined. The check boxes set flags on the chart and repaint it, without a new
// load. Size changes only raise a flag, which the next idle event turns into one layout.
wxPelgorSensToAllOutputWidget::wxPelgorSensToAllOutputWidget(const wxString &runName, wxPelgorSensToAllHost *host,
                                                             wxWindow *parent, const tag_sens_to_all_options &settings,
                                                             const wxSize &size)
    : m_host(host), m_settings(settings), m_runName(runName)
{
    // With this style, command events that rise from child windows stop at this panel and do not
    // reach the frame around it.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL, wxS("panel"));
    outputKind = output_tool_output;
    CreateControls();
}

void wxPelgorSensToAllOutputWidget::CreateControls()
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // The style puts a close button on every tab, the main page's included, so OnPageClose has to
    // refuse that one.
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                       wxAUI_NB_CLOSE_ON_ALL_TABS);
    m_notebook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_mainPage = CreateSensTab(m_notebook);
    m_notebook->AddPage(m_mainPage, GetMessageText(key_sa_results_tab), false);
    sizer->Add(m_notebook, wxSizerFlags(1).Expand().Border());
    m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &wxPelgorSensToAllOutputWidget::OnPageClose, this);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_END_DRAG, [this](wxAuiNotebookEvent &event) {
        m_chart->Refresh();
        event.Skip();
    });
    // The menu commands of windows inside the notebook rise to this panel, so one binding over the
    // id range serves each graph page, including those added later.
    Bind(wxEVT_MENU, &wxPelgorSensToAllOutputWidget::OnGraphMenu, this, id_sa_simulate_both,
         id_sa_simulate_plus_selected);
    // Comes last because the load works on m_chart, which CreateSensTab sets.
    LoadSensRun();
}

wxWindow *wxPelgorSensToAllOutputWidget::CreateSensTab(wxAuiNotebook *notebook)
{
    auto *page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             wxS("panel"));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(sizer);
    // The chart is made before the strip, whose constructor takes it. The sizer decides what is
    // seen on top, so the strip still comes first there.
    m_chart = new wxPelgorSensToAllChartArea(m_host, this, page, m_settings, m_runName);
    m_config = new wxPelgorSensToAllOutputConfig(m_chart, page);
    sizer->Add(m_config, wxSizerFlags().Expand());
    // Closes the loop between the two: the strip knows the chart from its constructor, the chart
    // learns of the strip here. This must happen before LoadSensRun.
    m_chart->SetOutputConfig(m_config);
    // A rate of 0 turns horizontal scrolling off. Vertically one step is 10 pixels, so the
    // starting height of 500 makes 50 steps.
    m_chart->SetScrollRate(0, 10);
    m_chart->SetVirtualSize(600, 500);
    m_chart->SetName(GetMessageText(key_sa_window_title));
    CreateSensToolBar(page, sizer);
    // The rows above have proportion 0, so the chart takes all the height that is left.
    sizer->Add(m_chart, wxSizerFlags(4).Expand());
    Bind(wxEVT_SIZE, &wxPelgorSensToAllOutputWidget::OnSize, this);
    Bind(wxEVT_IDLE, &wxPelgorSensToAllOutputWidget::OnIdle, this);
    // The boxes exist only after CreateSensToolBar. SetValue sends no check box event, so copying
    // the chart's flags does not trigger the repaint handlers.
    m_checks[0]->SetValue(m_chart->hideUnchanged);
    m_checks[1]->SetValue(m_chart->showValueLabels);
    m_checks[2]->SetValue(m_chart->toolTipsOn);
    return page;
}

void wxPelgorSensToAllOutputWidget::CreateSensToolBar(wxWindow *page, wxSizer *sizer)
{
    long style = wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_HORIZONTAL | wxAUI_TB_OVERFLOW;
    auto *bar = new wxAuiToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | toolbar_label_style());
    const int icon = 16;
    // A picture that does not load is replaced by a new 16 by 16 bitmap, so the tool still has a
    // valid one and keeps its place.
    auto svg = [icon](const char *name) {
        wxBitmap bitmap = LoadSvgBitmap(wxString::FromUTF8(name), icon, icon);
        return bitmap.IsOk() ? bitmap : wxBitmap(icon, icon);
    };
    const wxString runLabel = GetMessageText(key_sa_run_label) + wxS(" : ") + m_runName;
    // The width is measured with three extra spaces, which leaves a margin after the run's name.
    bar->AddLabel(wxID_ANY, runLabel, bar->GetTextExtent(runLabel + wxS("   ")).x);
    bar->AddSeparator();
    bar->AddTool(id_sa_select_all, GetMessageText(key_sa_select_all), svg("select_all.svg"),
                 GetMessageText(key_sa_select_all));
    bar->AddTool(id_sa_deselect_all, GetMessageText(key_sa_deselect_all), svg("deselect_all.svg"),
                 GetMessageText(key_sa_deselect_all));
    bar->AddSeparator();
    const struct {
        int id;
        long key;
        const char *icon;
    } sorts[] = {{id_sa_sort_largest, key_sa_sort_largest, "go_down_to_bottom.svg"},
                 {id_sa_sort_smallest, key_sa_sort_smallest, "go_up_to_top.svg"},
                 {id_sa_sort_az, key_sa_sort_az, "sort_az.svg"},
                 {id_sa_sort_za, key_sa_sort_za, "sort_za.svg"}};
    for (const auto &s : sorts) bar->AddTool(s.id, GetMessageText(s.key), svg(s.icon), GetMessageText(s.key));
    bar->AddSeparator();
    bar->AddTool(id_sa_report, GetMessageText(key_sa_report), svg("document.svg"), GetMessageText(key_sa_report));
    // Realize lays out the tools added so far, so it follows the last AddTool.
    bar->Realize();
    sizer->Add(bar, wxSizerFlags().Expand().Border());

    // the display switches on a row of their own, so a narrow window keeps them all
    auto *switches = new wxAuiToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    // The position in this list is the index in m_checks, and both the handler below and
    // CreateSensTab rely on it: 0 hides unchanged constants, 1 shows values, 2 shows hover texts.
    const long labels[] = {key_sa_hide_unchanged, key_sa_show_values, key_sa_hover_texts};
    for (int i = 0; i < 3; i++) {
        if (i > 0) switches->AddSeparator();
        m_checks[i] = new wxCheckBox(switches, wxID_ANY, GetMessageText(labels[i]), wxDefaultPosition, wxDefaultSize,
                                     0, wxDefaultValidator, wxS("check"));
        switches->AddControl(m_checks[i], wxString());
        // i is captured by value, so each box keeps its own number after the loop ends. The switch
        // changes the chart's flag only; m_settings stays as it was.
        m_checks[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent &event) {
            bool on = event.IsChecked();
            if (i == 0) m_chart->hideUnchanged = on;
            else if (i == 1) m_chart->showValueLabels = on;
            else m_chart->toolTipsOn = on;
            m_chart->Refresh();
        });
    }
    switches->Realize();
    sizer->Add(switches, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));

    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &event) { m_chart->SelectAllConstants(event); }, id_sa_select_all);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &event) { m_chart->DeselectAllConstants(event); }, id_sa_deselect_all);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &event) { m_chart->WriteReport(event); }, id_sa_report);
    // The numbers are SortResults' own codes. They differ from the options' constant_order, which
    // counts the same four orders from 0: largest first is 5 here and 0 there.
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { m_chart->SortResults(5); }, id_sa_sort_largest);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { m_chart->SortResults(6); }, id_sa_sort_smallest);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { m_chart->SortResults(3); }, id_sa_sort_az);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &) { m_chart->SortResults(4); }, id_sa_sort_za);
}

int wxPelgorSensToAllOutputWidget::LoadSensRun() { return m_chart->LoadResultsFromRun(m_runName); }

void wxPelgorSensToAllOutputWidget::OnPageClose(wxAuiNotebookEvent &event)
{
    // The veto comes first and holds in all cases, so the notebook does not close the page itself;
    // what happens to it is decided below.
    event.Veto();
    const int index = event.GetSelection();
    if (index == wxNOT_FOUND) return;
    wxWindow *page = m_notebook->GetPage(static_cast<size_t>(index));
    // Compared by pointer, because tabs can be dragged and the main page need not stay at index 0.
    if (page == m_mainPage) return;
    // RemovePage only detaches the page, so it has to be destroyed separately, once the notebook
    // no longer holds it.
    m_notebook->RemovePage(static_cast<size_t>(index));
    page->Destroy();
}

// The event is not skipped, so no layout follows directly. Ten size events during one drag of the
// frame, with no idle time between them, cost a single layout.
void wxPelgorSensToAllOutputWidget::OnSize(wxSizeEvent &) { m_needsLayout = true; }

void wxPelgorSensToAllOutputWidget::OnIdle(wxIdleEvent &event)
{
    event.Skip();
    if (!m_needsLayout) return;
    // Cleared before the layout, so a size event arriving meanwhile asks for another pass and is
    // not lost.
    m_needsLayout = false;
    Layout();
    m_chart->Refresh();
    // Update paints at once what Refresh has only marked as stale.
    m_chart->Update();
}
