// The four request slots.
#include "engine/runtime/request_slots.h"

#include <atomic>

#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"

namespace {

struct request_slot {
    std::atomic<uint32_t> busy{0};
    std::atomic<PelgorGuiRequest *> request{nullptr};
};

request_slot slots[request_slot_count];
std::atomic<uint32_t> pending{0};
std::atomic<uint32_t> closed{0};
// The serving layer's entries, set when it opens the slots; workers read them at any time.
std::atomic<bool (*)(const PelgorGuiRequest *)> layer_announce{nullptr};
std::atomic<int64_t (*)(PelgorGuiRequest *)> layer_run{nullptr};

// The main thread's last touch of a request: after it the worker may return and the
// record is gone. The condition is signalled under the lock for that reason.
void complete(PelgorGuiRequest *request, int64_t result)
{
    std::lock_guard<std::mutex> lock(request->mutex);
    request->result = result;
    request->done = true;
    request->condition.notify_one();
}

int64_t run_request(PelgorGuiRequest *request)
{
    if (request->call) return request->call(request);
    auto run = layer_run.load();
    return run ? run(request) : 0;
}

}  // namespace

bool on_gui_thread() { return on_main_thread(); }

int64_t MarshalGuiCall(PelgorGuiRequest *request)
{
    if (!request || on_gui_thread() || closed.load()) return 0;
    request_slot *slot = nullptr;
    for (request_slot &s : slots) {
        uint32_t free_flag = 0;
        if (s.busy.compare_exchange_strong(free_flag, 1)) {
            slot = &s;
            break;
        }
    }
    if (!slot) return 0;
    change_scratch_hold(1);  // scratch texts handed over stay valid while the request is outstanding
    request->done = false;
    request->result = 0;
    slot->request.store(request);
    pending.store(1);

    // Take the request back unless the main thread already holds it; then it completes it.
    auto withdraw = [&]() {
        PelgorGuiRequest *expected = request;
        return slot->request.compare_exchange_strong(expected, nullptr);
    };
    auto announce = layer_announce.load();
    bool refused = closed.load() || !announce || !announce(request);
    int64_t result = 0;
    if (refused && withdraw()) {
        result = 0;
    } else {
        std::unique_lock<std::mutex> lock(request->mutex);
        request->condition.wait(lock, [&] { return request->done; });
        result = request->result;
    }
    slot->busy.store(0);
    change_scratch_hold(-1);
    return result;
}

void PelgorServeRequestSlots()
{
    collect_handed_text();  // the idle pass: what ended jobs gave back reaches the main thread here
    pending.store(0);
    for (request_slot &s : slots) {
        if (!s.request.load()) continue;
        PelgorGuiRequest *request = s.request.exchange(nullptr);
        if (!request) continue;
        int64_t result = 0;
        try {
            result = run_request(request);
        } catch (...) {
            result = 0;
        }
        complete(request, result);
    }
}

void PelgorCloseRequestSlots()
{
    closed.store(1);
    for (request_slot &s : slots) {
        if (PelgorGuiRequest *request = s.request.exchange(nullptr)) complete(request, 0);
    }
}

void PelgorOpenRequestSlotsWith(const PelgorRequestLayer &layer)
{
    layer_announce.store(layer.announce);
    layer_run.store(layer.run);
    closed.store(0);
}

int PelgorWaitingRequestCount()
{
    int n = 0;
    for (request_slot &s : slots) n += s.request.load() ? 1 : 0;
    return n;
}
