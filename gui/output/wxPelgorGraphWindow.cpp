// The graph window: its menus and their commands, picture, clipboard and printing, and
// where it opens.
#include "gui/output/wxPelgorGraphWindow.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_options.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/output_printing.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/picture_export.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorLegend.h"
#include "gui/output/wxPelgorSelectableLabel.h"

wxRect wxPelgorGraphWindow::lastClosedRect(-1, -1, -1, -1);

namespace {
// rect moved, and shrunk where it must be, to lie on a display: a display taken away since
// the window closed must not swallow the next one
wxRect onto_display(wxRect rect)
{
    int index = wxDisplay::GetFromPoint(rect.GetTopLeft());
    if (index == wxNOT_FOUND) index = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + 10));
    wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    rect.width = std::min(std::max(rect.width, 1), area.width);
    rect.height = std::min(std::max(rect.height, 1), area.height);
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}

const wxString &text(long key) { return GetMessageText(key); }
}  // namespace

void update_all_output_menu_checks()
{
    std::vector<wxPelgorOutputWindow *> windows = get_output_windows_list();
    for (wxPelgorOutputWindow *window : windows) window->UpdateMenuChecks();
}

wxPelgorGraphWindow::wxPelgorGraphWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                         const wxString &title)
    : wxPelgorOutputWindow(parent, workbench, title)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel = new wxScrolled<wxPanel>(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                    wxS("panel"));
    panel->SetScrollRate(0, 10);
    panel->SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    graphWidget = new wxPelgorGraphWidget(panel, workbench, wxDefaultPosition, wxDefaultSize, 0, 1.0);
    graphWidget->ownerWindow = this;
    sizer->Add(graphWidget, 1, wxEXPAND);
    SetMenuBar(BuildMenuBar());
    BindCommands();
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_DELETE, id_output_close},
                                 {wxACCEL_NORMAL, WXK_BACK, id_output_close}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    if (lastClosedRect.x != -1) SetSize(onto_display(lastClosedRect));
}

wxMenuBar *wxPelgorGraphWindow::BuildMenuBar()
{
    auto *file = new wxMenu;
    file->AppendCheckItem(id_output_keep_open, text(key_keep_window), text(key_help_keep_window));
    file->Append(id_graph_save_picture, text(key_save_picture), text(key_help_save_picture));
    file->AppendSeparator();
    file->Append(id_graph_print, text(key_print), text(key_help_print_graph));
    file->Append(id_graph_print_preview, text(key_preview), text(key_help_preview_graph));
    file->Append(id_graph_page_setup, text(key_page_setup), text(key_help_page_setup));
    file->AppendSeparator();
    file->Append(id_output_close, text(key_close_window), text(key_help_close_window));

    auto *edit = new wxMenu;
    edit->Append(id_graph_copy, text(key_copy));

    auto *view = new wxMenu;
    view->Append(id_graph_zoom_in, text(key_zoom_in));
    view->Append(id_graph_zoom_out, text(key_zoom_out));
    view->Append(id_graph_reset_scaling, text(key_reset_scaling));
    view->AppendSeparator();
    view->Append(id_graph_invert_rows, text(key_invert_rows));

    auto *options = new wxMenu;
    auto heading = [options](long key) {
        options->AppendSeparator();
        options->Append(wxID_ANY, text(key))->Enable(false);
        options->AppendSeparator();
    };
    heading(key_graph_options_heading);
    const std::pair<int, std::pair<long, long>> own[] = {
        {id_graph_cumulative, {key_cumulative, key_help_cumulative}},
        {id_graph_difference, {key_difference, key_help_difference}},
        {id_graph_stacked, {key_stacked, key_help_stacked}},
        {id_graph_log_axes, {key_log_axes, key_help_log_axes}},
        {id_graph_legend, {key_legend, key_help_legend}},
        {id_graph_filled, {key_filled_areas, key_help_filled_areas}},
        {id_graph_markers, {key_point_markers, key_help_point_markers}},
        {id_graph_black_text, {key_black_text, key_help_black_text}},
        {id_graph_patterns, {key_patterns, key_help_patterns}},
        {id_graph_labels_between, {key_labels_between, key_help_labels_between}},
    };
    for (const auto &[id, keys] : own) options->AppendCheckItem(id, text(keys.first), text(keys.second));
    heading(key_all_graphs_heading);
    options->AppendCheckItem(id_graph_autozero, text(key_autozero), text(key_help_autozero));
    options->AppendCheckItem(id_graph_mouseover, text(key_mouseover), text(key_help_mouseover));

    auto *bar = new wxMenuBar;
    bar->Append(file, text(key_menu_file));
    bar->Append(edit, text(key_menu_edit));
    bar->Append(view, text(key_menu_view));
    bar->Append(options, text(key_graph_menu_options));
    return bar;
}

void wxPelgorGraphWindow::BindCommands()
{
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnSavePicture, this, id_graph_save_picture);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnPrint, this, id_graph_print);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnPrintPreview, this, id_graph_print_preview);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnPageSetup, this, id_graph_page_setup);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnCopy, this, id_graph_copy);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnZoom, this, id_graph_zoom_in, id_graph_zoom_out);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnResetScaling, this, id_graph_reset_scaling);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnInvertRows, this, id_graph_invert_rows);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnCumulative, this, id_graph_cumulative);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnDifference, this, id_graph_difference);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnStacked, this, id_graph_stacked);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnLogAxes, this, id_graph_log_axes);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnLegend, this, id_graph_legend);
    for (int id : {id_graph_filled, id_graph_markers, id_graph_patterns, id_graph_labels_between})
        Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnPlotOption, this, id);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnBlackText, this, id_graph_black_text);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnAutozero, this, id_graph_autozero);
    Bind(wxEVT_MENU, &wxPelgorGraphWindow::OnMouseover, this, id_graph_mouseover);
}

void wxPelgorGraphWindow::OnClose(wxCloseEvent &event)
{
    // remembered also when a kept window then refuses
    lastClosedRect = GetRect();
    wxPelgorOutputWindow::OnClose(event);
}

void wxPelgorGraphWindow::UpdateMenuChecks()
{
    wxMenuBar *bar = GetMenuBar();
    if (!bar) return;
    const bool bars = graphWidget->outputKind == output_bar_graph;
    bool cumulative = false, logarithmic = false;
    for (const GraphSeries &s : graphWidget->series) cumulative = cumulative || s.cumulative;
    for (wxPelgorGraph *graph : graphWidget->graphs)
        for (const Yaxis &axis : graph->yAxes) logarithmic = logarithmic || axis.logScale;
    auto check = [bar](int id, bool on) {
        if (wxMenuItem *item = bar->FindItem(id)) item->Check(on);
    };
    check(id_graph_cumulative, cumulative);
    check(id_graph_stacked, graphWidget->stackSeries);
    check(id_graph_log_axes, logarithmic);
    check(id_graph_legend, graphWidget->showLegend);
    check(id_graph_filled, graphWidget->fillAreas);
    check(id_graph_markers, graphWidget->showMarkers);
    check(id_graph_black_text, graphWidget->blackText);
    check(id_graph_patterns, graphWidget->usePatterns);
    check(id_graph_labels_between, graphWidget->xLabelsBetweenTicks);
    check(id_graph_autozero, !GraphOption_Autozero);
    check(id_graph_mouseover, GraphOption_Mouseover);
    // a bar graph has no cumulation, areas or markers; nothing enables them again
    if (bars)
        for (int id : {id_graph_cumulative, id_graph_filled, id_graph_markers}) bar->Enable(id, false);
}

void wxPelgorGraphWindow::DrawForPrinting(wxDC *dc, wxRect) { graphWidget->DrawToDC(*dc, false, true); }

void wxPelgorGraphWindow::FitToGraph(int largestWidth, int largestHeight)
{
    if (graphWidget->graphs.size() == 1) {
        wxPelgorGraph *graph = graphWidget->graphs[0];
        wxSize former = graph->GetMinSize();
        graph->SetMinSize(wxSize(600, 300));
        panel->FitInside();
        panel->SetVirtualSize(panel->GetBestSize());
        graph->SetMinSize(former);
    } else {
        panel->FitInside();
    }
    wxSize virtual_size = panel->GetVirtualSize();
    SetClientSize(std::min(largestWidth, virtual_size.x), std::min(largestHeight, virtual_size.y));
}

wxBitmap wxPelgorGraphWindow::RenderPicture()
{
    return render_picture_bitmap(GetClientSize(), GetContentScaleFactor(),
                                 [this](wxDC &dc) { graphWidget->DrawToDC(dc, false, false); });
}

bool wxPelgorGraphWindow::SavePicture(const wxString &path)
{
    picture_format format = picture_format_of(path);
    if (format == picture_format::unknown) format = picture_format::png;
    wxString error;
    bool saved = export_picture(path, format, GetClientSize(), GetContentScaleFactor(),
                                [this](wxDC &dc) { graphWidget->DrawToDC(dc, false, false); }, &error);
    if (!saved) wxMessageBox(error, text(key_caption), wxOK | wxICON_ERROR | wxCENTRE, this);
    return saved;
}

void wxPelgorGraphWindow::OnSavePicture(wxCommandEvent &)
{
    wxFileDialog dialog(this, wxStripMenuCodes(text(key_help_save_picture)), GetDefaultFolder(this), wxString(),
                        wxS("PNG files (*.png)|*.png"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (ShowFileDialog(dialog) != wxID_OK) return;
    SavePicture(ChosenFilePath(dialog));
}

void wxPelgorGraphWindow::OnCopy(wxCommandEvent &)
{
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxBitmapDataObject(RenderPicture()));
    wxTheClipboard->Close();
}

void wxPelgorGraphWindow::OnPrint(wxCommandEvent &)
{
    print_output(this, this, text(key_graph_print_title), true, wxRect());
}

void wxPelgorGraphWindow::OnPrintPreview(wxCommandEvent &)
{
    preview_output(this, this, text(key_graph_print_title), true, wxRect());
}

void wxPelgorGraphWindow::OnPageSetup(wxCommandEvent &) { set_up_output_page(this); }

void wxPelgorGraphWindow::OnZoom(wxCommandEvent &event)
{
    int steps = event.GetId() == id_graph_zoom_in ? 1 : -1;
    for (wxPelgorGraph *graph : graphWidget->graphs) {
        wxRect r = graph->GetPlotRect();
        graph->ZoomAt(steps, r.x + r.width / 2, r.y + r.height / 2, true, false, false, false);
    }
}

void wxPelgorGraphWindow::ResetScaling()
{
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (wxPelgorGraph *graph : graphWidget->graphs) {
        graph->CalculateAxisRanges(true);
        lo = std::min(lo, graph->xMin);
        hi = std::max(hi, graph->xMax);
        graph->ExpandAxisRanges();
    }
    graphWidget->SetXRangeAll(lo, hi);
    graphWidget->LayoutGraphs();
}

void wxPelgorGraphWindow::OnResetScaling(wxCommandEvent &) { ResetScaling(); }

void wxPelgorGraphWindow::RedrawGraphs()
{
    for (wxPelgorGraph *graph : graphWidget->graphs) {
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    graphWidget->Refresh();
    graphWidget->legend->Refresh();
}

void wxPelgorGraphWindow::OnInvertRows(wxCommandEvent &)
{
    wxPelgorLegend *legend = graphWidget->legend;
    for (size_t i = 0; i < legend->shownRows.size(); i++) {
        legend->shownRows[i] = !legend->shownRows[i];
        if (graphWidget->showLegend && i < legend->checkBoxes.size())
            legend->checkBoxes[i]->SetValue(!legend->checkBoxes[i]->GetValue());
    }
    RedrawGraphs();
}

void wxPelgorGraphWindow::OnCumulative(wxCommandEvent &event)
{
    for (GraphSeries &s : graphWidget->series) s.cumulative = event.IsChecked();
    graphWidget->RebuildGraph();
}

void wxPelgorGraphWindow::OnDifference(wxCommandEvent &event)
{
    graphWidget->showDifference = event.IsChecked();
    graphWidget->RebuildGraph();
}

void wxPelgorGraphWindow::OnStacked(wxCommandEvent &event)
{
    graphWidget->stackSeries = event.IsChecked();
    graphWidget->RebuildGraph();
}

void wxPelgorGraphWindow::OnLogAxes(wxCommandEvent &event)
{
    const bool on = event.IsChecked();
    std::vector<GraphSeries> &series = graphWidget->series;
    for (wxPelgorGraph *graph : graphWidget->graphs) {
        for (size_t a = 0; a < graph->yAxes.size(); a++) {
            if (graph->yAxes[a].logScale == on) continue;
            for (size_t k = 0; k < graph->seriesIndices.size(); k++) {
                // a series without an axis is skipped: only the range calculation makes axes
                if (graph->AxisOfEntry(k) == &graph->yAxes[a])
                    series[static_cast<size_t>(graph->seriesIndices[k])].logScale = on;
            }
        }
    }
    for (wxPelgorGraph *graph : graphWidget->graphs) {
        graph->CalculateAxisRanges(true);
        graph->ExpandAxisRanges();
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    Refresh();
}

void wxPelgorGraphWindow::OnLegend(wxCommandEvent &event)
{
    wxPelgorGraphWidget *widget = graphWidget;
    wxPelgorLegend *legend = widget->legend;
    widget->showLegend = event.IsChecked();
    if (widget->showLegend) {
        // the legend sizes its pane again, even after the user moved the sash
        widget->sashMoved = false;
        legend->SetMaxClientSize(wxSize(1, 1));
        legend->lastHeight = -1;
        legend->RebuildEntries();
        if (!widget->splitter->IsSplit()) {
            if (widget->legendFirst) widget->splitter->SplitHorizontally(legend, widget->panel, 0);
            else widget->splitter->SplitHorizontally(widget->panel, legend, 0);
        }
        widget->splitter->SetSashGravity(widget->legendFirst ? 0.0 : 1.0);
        widget->SetSelected(widget->selected);
        legend->SendSizeEvent();
    } else {
        legend->SetSize(0, 0);
        if (widget->splitter->IsSplit()) widget->splitter->Unsplit(legend);
    }
    widget->Layout();
}

void wxPelgorGraphWindow::OnPlotOption(wxCommandEvent &event)
{
    const bool on = event.IsChecked();
    switch (event.GetId()) {
    case id_graph_filled: graphWidget->fillAreas = on; break;
    case id_graph_markers: graphWidget->showMarkers = on; break;
    case id_graph_patterns: graphWidget->usePatterns = on; break;
    default: graphWidget->xLabelsBetweenTicks = on; break;
    }
    RedrawGraphs();
    Refresh();
}

void wxPelgorGraphWindow::OnBlackText(wxCommandEvent &event)
{
    graphWidget->blackText = event.IsChecked();
    for (wxWindow *parent : {static_cast<wxWindow *>(graphWidget->panel), static_cast<wxWindow *>(graphWidget->legend)})
        for (wxWindow *child : parent->GetChildren())
            if (auto *label = dynamic_cast<wxPelgorSelectableLabel *>(child)) {
                label->SetForegroundColour(graphWidget->blackText ? *wxBLACK : label->GetOwnColour());
                label->Refresh();
            }
    RedrawGraphs();
    Refresh();
}

void wxPelgorGraphWindow::OnAutozero(wxCommandEvent &event)
{
    GraphOption_Autozero = !event.IsChecked();
    ResetScaling();
    update_all_output_menu_checks();
}

void wxPelgorGraphWindow::OnMouseover(wxCommandEvent &event)
{
    GraphOption_Mouseover = event.IsChecked();
    update_all_output_menu_checks();
}
