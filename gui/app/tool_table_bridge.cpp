// The bridge entry through which the Table tool shows its table: the builder runs on the
// main thread (a worker's call waits for it there), then a new window joins the list of
// output windows after the earlier ones have been put in order.
#include "gui/app/tool_table_bridge.h"

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/tool_table_builder.h"
#include "gui/output/wxPelgorTableWindow.h"

namespace {
int create_tool_table(model_hnd model, void *tool)
{
    if (!tool || !wxTheApp) return 0;
    wxGetApp().RunOnMainThread([model, tool]() {
        newgui_create_tool_table_now(model, tool);
        return 1;
    });
    return 1;
}
}  // namespace

wxPelgorTableWindow *newgui_create_tool_table_now(model_hnd model, void *tool)
{
    wxWindow *parent = wxGetApp().GetMainTopWindow(false);
    wxPelgorTableWindow *window = CreateToolTable(parent, tool, app_workbench_setter(), model);
    if (!window) return nullptr;
    lower_latest_output_windows(nullptr);
    output_window_append(window);
    return window;
}

void install_tool_table_bridge(tag_gui_services &services) { services.newgui_create_tool_table = create_tool_table; }
