// Live-mode entries of the engine's service tables, each handing its work to the main
// window on the main thread: no worker touches a window.
#include "gui/app/live_bridge.h"

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/session.h"
#include "engine/sim/test_inputs.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/live_steps.h"

namespace {

constexpr int live_mode_rerun = 1;
constexpr int code_rerun = 2;

void request_rerun(int mode)
{
    if (!wxTheApp) return;
    wxGetApp().CallAfter([mode]() {
        wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false);
        if (top && top->IsLiveSimulationOn()) top->RequestLiveRun(mode == live_mode_rerun ? code_rerun : mode, false);
    });
}

void refresh_sliders()
{
    if (!wxTheApp) return;
    wxGetApp().CallAfter([]() {
        wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false);
        if (top && top->GetSketchPanel()) top->GetSketchPanel()->UpdateDrevlinSliders();
    });
}

// On the run's worker: the step joins the live-data records; the main window is asked to
// show it only when no earlier request is still waiting, so the posts never pile up.
void live_step(const double *values, int at_initial, int at_final, double time, double half_step)
{
    if (!CollectLiveStep(session_model(), values, at_initial != 0, at_final != 0, time, half_step) || !wxTheApp)
        return;
    wxGetApp().CallAfter([]() {
        if (wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false)) top->RefreshLiveGraphs();
        else ApplyLiveSteps(nullptr, nullptr, nullptr);
    });
}

int start_live(int)
{
    if (!wxTheApp) return 0;
    return wxGetApp().RunOnMainThread([]() {
        wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false);
        return top && top->StartLiveSimulation(true) ? 1 : 0;
    });
}

}  // namespace

void post_live_results()
{
    if (!wxTheApp) return;
    wxGetApp().CallAfter([]() {
        if (wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false)) top->ApplyDrevlinResults();
    });
}

void install_live_bridge(tag_gui_services &services)
{
    services.request_simulation = request_rerun;
    services.apply_slider_inputs = apply_test_inputs;
    services.refresh_sketch_sliders = refresh_sliders;
    services.newgui_live_run_step = live_step;
    tag_tools_services tools = tools_services;
    tools.start_live_mode = start_live;
    services_install(tools);
}
