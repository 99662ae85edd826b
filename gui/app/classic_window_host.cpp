// The docked output window that hosts a classic engine window: made on the main thread
// with the application's workbench setter; a worker's request waits for it there.
#include "gui/app/classic_window_host.h"

#include <algorithm>

#include "gui/app/wxPelgorApp.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/wxPelgorOutputWindow.h"

namespace {
constexpr int smallest_side = 200;  // pixels, whatever size the request asks for
}  // namespace

void PelgorApp::HostClassicWindow(PELGOR_CLASSIC_WINDOW_HOST_CLASS *record)
{
    auto *window = new wxPelgorOutputWindow(GetMainTopWindow(false), app_workbench_setter(),
                                            FromEngineText(record->title), FromEngineText(record->className), true);
    window->SetSize(wxSize(std::max(smallest_side, static_cast<int>(record->width)),
                           std::max(smallest_side, static_cast<int>(record->height))));
    record->window = window;
}

wxPelgorOutputWindow *newgui_host_classic_window(const char *class_name, const char *title, int width, int height)
{
    if (!wxTheApp) return nullptr;
    PELGOR_CLASSIC_WINDOW_HOST_CLASS record;
    record.className = class_name;
    record.title = title;
    record.width = width;
    record.height = height;
    PelgorApp &app = wxGetApp();
    app.RunOnMainThread([&]() {
        app.HostClassicWindow(&record);
        return 1;
    });
    return record.window;
}
