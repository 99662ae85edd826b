// The show queue of the start-up batch.
#include "gui/classic/shared/show_batch.h"

#include <chrono>
#include <vector>

#include "gui/classic/shared/main_thread_call.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

namespace {
// Decides for each show request whether to run it now, queue it or pass it to the main thread.
// Requests enter through show_window_deferred, which queues them while the batch is open;
// flush_batch takes the queue over and runs it. The queue and the open flag change under
// progress_lock, but windows are shown with the lock released.
constexpr uint32_t request_show_window_deferred = 14;
constexpr uint32_t main_window_shown_message = 1024;

struct tag_show_call {
    winemu::PelgorHandle window;
    int32_t show;
};
std::vector<tag_show_call> queue;
bool batch_open = false;
winemu::PelgorHandle exempt = nullptr;

int64_t hand_to_main_thread(winemu::PelgorHandle window, int32_t show)
{
    // The whole of show_window_deferred runs again over there, so a batch opened in the meantime
    // still queues the call.
    return run_on_main_thread(request_show_window_deferred, [=] { return show_window_deferred(window, show); });
}

int64_t flush_batch()
{
    std::vector<tag_show_call> calls;
    {
        std::unique_lock<std::timed_mutex> lock(progress_lock(), std::chrono::milliseconds(10));
        // Giving up here leaves the batch open and the queue whole, so a later flush can still run
        // it.
        if (!lock.owns_lock()) return 0;
        // The swap lets the loop below run unlocked; the mutex is not recursive, so a show that
        // led back into show_window_deferred would otherwise lock it twice.
        calls.swap(queue);
        batch_open = false;
    }
    for (const tag_show_call &c : calls) winemu::PelgorShowWindow(c.window, c.show);
    winemu::PelgorHandle main = winemu::PelgorMainFrame();
    if (main) {
        winemu::PostMessageEmulation(main, main_window_shown_message, 0, 0);
        winemu::PelgorInvalidateRect(main, nullptr, 1);
        winemu::PelgorRect client{};
        winemu::PelgorGetClientRect(main, &client);
        // Width goes in the low 16 bits and height above it: 800 by 600 gives 600 * 65536 + 800 =
        // 39322400.
        winemu::SendMessageEmulation(main, winemu::wm_size, 0,
                                     (client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16));
    }
    return static_cast<int64_t>(calls.size());
}
}  // namespace

std::timed_mutex &progress_lock()
{
    static std::timed_mutex lock;
    return lock;
}

void open_show_batch()
{
    std::lock_guard<std::timed_mutex> lock(progress_lock());
    batch_open = true;
}

bool show_batch_open()
{
    std::lock_guard<std::timed_mutex> lock(progress_lock());
    return batch_open;
}

void show_batch_exempt(winemu::PelgorHandle window) { exempt = window; }

int64_t show_window_deferred(winemu::PelgorHandle window, int32_t show)
{
    if (!window && show == show_batch_flush) {
        if (!winemu::on_gui_thread()) {
            return hand_to_main_thread(window, show);
        }
        return flush_batch();
    }
    {
        std::unique_lock<std::timed_mutex> lock(progress_lock(), std::chrono::milliseconds(10));
        if (!lock.owns_lock()) return 0;
        if (batch_open && window != exempt) {
            // the queue grows by ten calls at a time
            if (queue.size() == queue.capacity()) queue.reserve(queue.size() + 10);
            queue.push_back({window, show});
            return show_batch_queued;
        }
    }
    if (!winemu::on_gui_thread()) {
        return hand_to_main_thread(window, show);
    }
    return winemu::PelgorShowWindow(window, show);
}
