// The bridge entries through which the Graph and Strip Graph tools, and the bar graph at a
// time, show their graphs: the builders run on the main thread (a worker's call waits for
// them there), then the new windows take their place, are shown and join the list of
// output windows.
#include "gui/app/tool_graph_bridge.h"

#include <wx/display.h>

#include "engine/runtime/gui_services.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/output_helpers.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/tool_graphs.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

// A variable picked in a tool's graph window becomes the main window's workbench variable.
class main_window_workbench_setter : public SetWorkBenchVarCallbackClass {
public:
    void SetWorkBenchVar(const wxString &variable) override
    {
        if (wxPelgorTopWindow *main = wxGetApp().GetMainTopWindow(false)) main->SetWorkBenchVar(variable, true);
    }
};
main_window_workbench_setter workbench_setter;

std::vector<wxWindow *> listed_windows()
{
    std::vector<wxWindow *> listed;
    for (wxPelgorOutputWindow *window : get_output_windows_list()) listed.push_back(window);
    return listed;
}

// Grows the client area, dimension by dimension, to at least the widget's scrolled content.
void fit_to_content(wxPelgorGraphWindow *window)
{
    wxPelgorGraphWidget *widget = window->graphWidget;
    widget->SetSize(widget->GetBestSize());
    window->panel->FitInside();
    wxSize content = window->panel->GetVirtualSize(), client = window->GetClientSize();
    window->SetClientSize(std::max(client.x, content.x), std::max(client.y, content.y));
}

// A worker's request is copied and served on the main thread while the worker waits: 1
// once served, 0 without a request or an application.
template <typename Request, typename Serve>
int serve_on_main_thread(const Request *request, Serve serve)
{
    if (!request || !wxTheApp) return 0;
    Request copy = *request;
    wxGetApp().RunOnMainThread([&copy, &serve]() {
        serve(copy);
        return 1;
    });
    return 1;
}

int show_tool_graph(const tag_tool_graph_request *request)
{
    return serve_on_main_thread(request, newgui_show_tool_graph_now);
}

int create_tool_graphs(const tag_strip_graph_request *request)
{
    return serve_on_main_thread(request, newgui_create_tool_graphs_now);
}

int show_bar_graph_at_time(const tag_bar_graph_request *request)
{
    return serve_on_main_thread(request, newgui_show_bar_graph_at_time_now);
}

}  // namespace

wxPelgorGraphWindow *newgui_show_tool_graph_now(const tag_tool_graph_request &request)
{
    wxWindow *parent = wxGetApp().GetMainTopWindow(false);
    wxPelgorGraphWindow *window = CreateToolGraph(parent, &workbench_setter, request.model, request);
    if (!window) return nullptr;
    PlaceLikeSameTitledWindow(window, GetRecordedTitle(window), listed_windows(), GetRecordedTitle);
    window->Show();
    window->graphWidget->RebuildGraph();
    if (wxPelgorGraphWindow::lastClosedRect.x != -1) fit_to_content(window);
    window->UpdateMenuChecks();
    lower_latest_output_windows(nullptr);
    output_window_append(window);
    return window;
}

std::vector<wxPelgorGraphWindow *> newgui_create_tool_graphs_now(const tag_strip_graph_request &request)
{
    wxWindow *parent = wxGetApp().GetMainTopWindow(false);
    std::vector<wxPelgorGraphWindow *> windows = CreateStripGraphs(parent, &workbench_setter, request.model, request);
    if (windows.empty()) return windows;
    lower_latest_output_windows(nullptr);
    for (wxPelgorGraphWindow *window : windows) output_window_append(window);
    return windows;
}

wxPelgorGraphWindow *newgui_show_bar_graph_at_time_now(const tag_bar_graph_request &request)
{
    wxWindow *parent = wxGetApp().GetMainTopWindow(false);
    wxPelgorGraphWindow *window = CreateBarGraphAtTime(parent, &workbench_setter, request.model, request);
    if (!window) return nullptr;
    PlaceLikeSameTitledWindow(window, GetRecordedTitle(window), listed_windows(), GetRecordedTitle);
    window->Show();
    window->graphWidget->RebuildGraph();
    // the bars' labels may need more room than the 6 x 4 inches
    fit_to_content(window);
    window->UpdateMenuChecks();
    lower_latest_output_windows(nullptr);
    output_window_append(window);
    return window;
}

void install_tool_graph_bridge(tag_gui_services &services)
{
    services.newgui_show_tool_graph = show_tool_graph;
    services.newgui_create_tool_graphs = create_tool_graphs;
    services.newgui_show_bar_graph_at_time = show_bar_graph_at_time;
}
