// Test support for real toolkit windows: an application object that opens nothing and a
// loop that dispatches the toolkit's events (idle passes included) until a condition holds.
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <functional>
#include <thread>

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

}  // namespace winemu_test
