// Start and release of the layer's program-wide state.
#include "gui/winemu/layer.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

#include <clocale>

#include "gui/winemu/dc.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

namespace winemu {

void PelgorForgetWindowState();
void PelgorReleaseCursors();

namespace {
wxStopWatch *stopwatch = nullptr;
}

int PelgorInitLayer()
{
    if (!stopwatch) stopwatch = new wxStopWatch();
    stopwatch->Start();
    if (wxTheApp) wxTheApp->SetExitOnFrameDelete(true);
    // Numbers are written and read with a decimal point whatever the user's locale; the
    // other categories keep the user's settings, so texts and sorting stay as the user has them.
    setlocale(LC_NUMERIC, "C");
    {
        wxScreenDC screen;
        wxSize ppi = screen.GetPPI();
        PelgorSetScreenPpi(ppi.x, ppi.y);
    }
    wxLog::SetLogLevel(wxLOG_Error);
    wxDisableAsserts();
    PelgorOpenRequestSlots();
    return 1;
}

void PelgorInitEngineHook() {}

void PelgorQuitApplication()
{
    if (!wxTheApp) return;
    if (wxWindow *top = wxTheApp->GetTopWindow()) top->Destroy();
    wxTheApp->ExitMainLoop();
}

int release_window_resources()
{
    wxWakeUpIdle();
    PelgorCloseRequestSlots();
    PelgorKillTimer(reinterpret_cast<PelgorHandle>(-1), UINT32_MAX);
    PelgorReleaseMessageQueue();
    PelgorReleaseStockObjects();
    PelgorReleaseCursors();
    PelgorForgetWindowState();
    int left_behind = PelgorLiveHandleCount();
    PelgorReleaseHandleTable();
    PelgorReleaseClassTable();
    return left_behind;
}

uint32_t PelgorGetTickCount() { return stopwatch ? static_cast<uint32_t>(stopwatch->Time()) : 0; }

}  // namespace winemu
