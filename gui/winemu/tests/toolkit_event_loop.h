// Test support for real toolkit windows: an application object that opens nothing, a loop
// that dispatches the toolkit's events (idle passes included) until a condition holds, and
// a main that runs the tests inside the window layer and checks that no handle is left.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <functional>
#include <thread>
#include <vector>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/messages.h"

namespace winemu_test {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// false when limit passed first.
inline bool run_until(const std::function<bool()> &done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        loop.ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs call on a thread of its own while the main thread serves the events, as a command
// runs on an engine worker; false when it had not ended by limit.
template <typename F>
bool on_worker(F call, std::chrono::milliseconds limit = std::chrono::milliseconds(30000))
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const bool ended = run_until([&] { return done.load(); }, limit);
    worker.join();
    return ended;
}

// The X server's colours over a screen area, row by row, each 0x00BBGGRR (empty when they
// cannot be read); the toolkit's screen context does not read back what the server shows.
inline std::vector<uint32_t> screen_colours(const wxRect &area)
{
    std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                          std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) +
                          " -depth 8 rgb:-";
    FILE *grab = popen(command.c_str(), "r");
    if (!grab) return {};
    std::vector<unsigned char> rgb(static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 3);
    size_t got = fread(rgb.data(), 1, rgb.size(), grab);
    pclose(grab);
    if (got != rgb.size()) return {};
    std::vector<uint32_t> out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); i++) out[i] = rgb[3 * i] | rgb[3 * i + 1] << 8 | rgb[3 * i + 2] << 16;
    return out;
}

// The X server's picture of a screen area as an image (not ok when it cannot be read).
inline wxImage screen_image(const wxRect &area)
{
    const std::vector<uint32_t> colours = screen_colours(area);
    if (colours.empty()) return wxImage();
    wxImage image(area.width, area.height);
    for (int y = 0; y < area.height; y++)
        for (int x = 0; x < area.width; x++) {
            const uint32_t c = colours[static_cast<size_t>(y) * static_cast<size_t>(area.width) + static_cast<size_t>(x)];
            image.SetRGB(x, y, c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
        }
    return image;
}

// The colour at one screen point, UINT32_MAX when it cannot be read.
inline uint32_t screen_colour(wxPoint at)
{
    std::vector<uint32_t> one = screen_colours(wxRect(at, wxSize(1, 1)));
    return one.empty() ? UINT32_MAX : one.front();
}

// The tests' main: starts the engine's locks and events (this thread becomes its main
// thread, as in the program), the toolkit and the window layer, runs the tests, then
// before_exit; fails when a handle outlives the layer's release.
inline int run_window_layer_tests(int argc, char **argv, const std::function<void()> &before_exit = {})
{
    // (the engine's test fixture is not included here: its service calls share names with
    // the window layer's, which these tests use unqualified)
    if (!GV.worker_park_event) create_engine_sync_objects();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    winemu::PelgorInitLayer();
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent &) { winemu::PelgorIdle(nullptr); });
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // at exit every handle goes: windows, stock objects, cursors
    int left_behind = winemu::release_window_resources();
    if (left_behind != 0 || winemu::PelgorLiveHandleCount() != 0) {
        fprintf(stderr, "handle table not empty at exit: %d records left behind\n", left_behind);
        result = 1;
    }
    if (before_exit) before_exit();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace winemu_test
