// Timers of the emulation: each is a repeating toolkit timer that posts message 275 to its
// window; the table grows by five entries and is freed when every entry is empty.
#include <wx/timer.h>

#include <cstdlib>

#include "gui/winemu/messages.h"

namespace winemu {

namespace {

// Holds one running entry of the timer table. Each expiry is only posted, so the callback's
// address travels in lparam and is not called from here.
class PelgorTimer : public wxTimer {
public:
    PelgorTimer(PelgorTimerProc callback, PelgorHandle window, uint32_t id)
        : callback_(callback), window_(window), id_(id) {}
    void Notify() override
    {
        // A refused post (no main frame) loses this expiry only.
        PostMessageEmulation(window_, wm_timer, id_, reinterpret_cast<int64_t>(callback_));
    }
    PelgorHandle window() const { return window_; }
    uint32_t id() const { return id_; }

private:
    PelgorTimerProc callback_;
    PelgorHandle window_;
    uint32_t id_;
};

PelgorTimer **timers = nullptr;
// Counts slots, empty ones included, not running timers. It is 0 exactly when there is no table,
// which makes the next PelgorSetTimer allocate one.
uint32_t timer_count = 0;
constexpr uint32_t timer_step = 5;

void free_table_when_empty()
{
    for (uint32_t i = 0; i < timer_count; ++i) {
        if (timers[i]) return;
    }
    free(timers);
    timers = nullptr;
    timer_count = 0;
}

}  // namespace

uint32_t PelgorSetTimer(PelgorHandle window, uint32_t id, uint32_t milliseconds, PelgorTimerProc callback)
{
    if (timer_count == 0) {
        timers = static_cast<PelgorTimer **>(calloc(timer_step, sizeof(PelgorTimer *)));
        if (!timers) return 0;
        timer_count = timer_step;
    }
    uint32_t slot = 0;
    while (slot < timer_count && timers[slot]) ++slot;
    // Every slot is taken, so 5 slots become 10. realloc leaves the added memory unset, so it is
    // nulled before a scan can read it; on failure the old table stays in use.
    if (slot == timer_count) {
        auto *grown = static_cast<PelgorTimer **>(realloc(timers, sizeof(PelgorTimer *) * (timer_count + timer_step)));
        if (!grown) return 0;
        for (uint32_t i = timer_count; i < timer_count + timer_step; ++i) grown[i] = nullptr;
        timers = grown;
        timer_count += timer_step;
    }
    // Without a window the id is the slot number plus one: slot 0 gives 1, and 0 stays free to
    // mean failure. PelgorKillTimer turns it back with id - 1.
    uint32_t timer_id = window ? id : slot + 1;
    timers[slot] = new PelgorTimer(callback, window, timer_id);
    timers[slot]->Start(static_cast<int>(milliseconds), wxTIMER_CONTINUOUS);
    return timer_id;
}

int PelgorKillTimer(PelgorHandle window, uint32_t id)
{
    // Window -1 together with the highest id stops every timer and drops the table at once.
    if (window == reinterpret_cast<PelgorHandle>(-1) && id == UINT32_MAX) {
        for (uint32_t i = 0; i < timer_count; ++i) {
            if (!timers[i]) continue;
            PelgorPurgeTimerMessages(timers[i]->window(), timers[i]->id());
            timers[i]->Stop();
            delete timers[i];
        }
        free(timers);
        timers = nullptr;
        timer_count = 0;
        return 1;
    }
    uint32_t slot = 0;
    if (window) {
        while (slot < timer_count && !(timers[slot] && timers[slot]->window() == window && timers[slot]->id() == id)) ++slot;
        if (slot == timer_count) return 0;
    } else {
        if (id == 0 || id > timer_count) return 0;
        slot = id - 1;
    }
    if (timers[slot]) {
        timers[slot]->Stop();
        delete timers[slot];
        timers[slot] = nullptr;
    }
    // Purged after the timer has stopped, so that no expiry can be queued behind the purge. A
    // windowless id whose slot is already empty also gets here and returns 1.
    PelgorPurgeTimerMessages(window, id);
    free_table_when_empty();
    return 1;
}

int PelgorTimerTableSize() { return static_cast<int>(timer_count); }

}  // namespace winemu
