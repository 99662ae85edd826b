// Request slots: how worker threads get work done on the main thread. A worker fills a
// request on its own stack, places it in one of four slots, announces it and waits on the
// request's own completion; the main thread runs every waiting request when the
// announcement or an idle pass arrives, stores the result and completes the request.
// Several workers may wait at once; a fifth finds no slot and gets 0 at once; shut-down
// completes every waiting request with 0. The main thread never waits for a worker.
//
// The slots need no window toolkit: the window layer that serves them gives the way a
// request is announced and runs the requests of its own kinds (PelgorRequestLayer). The
// classic windows' emulation layer is that layer; the toolkit's windows only hand requests
// that carry their own main-thread call.
//
// Slot states (each transition by the function named):
//   free     busy 0, request null
//   owned    busy 1, request set, pending raised        MarshalGuiCall
//   taken    busy 1, request null, being run             PelgorServeRequestSlots / PelgorCloseRequestSlots
//   done     request completed with its result           PelgorServeRequestSlots / PelgorCloseRequestSlots
//   free     busy 0 again                                MarshalGuiCall, after its wait
// A worker whose announcement is refused takes its request back only while it is still
// owned (not taken), so a request is completed exactly once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

constexpr int request_slot_count = 4;

struct PelgorGuiRequest;
// Kinds the layers above define (sketch windows, busy text, questions, ...) carry their own
// main-thread function, which reads the arguments back from the request.
using PelgorRequestFn = int64_t (*)(PelgorGuiRequest *request);

struct PelgorGuiRequest {
    uint32_t kind = 0;
    uint64_t args[12] = {};
    PelgorRequestFn call = nullptr;  // set for kinds outside the serving layer's own table
    // The completion, written by the main thread once and read by the waiting worker.
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    int64_t result = 0;
};

// What the window layer that serves the slots gives them: how a request placed in a slot is
// announced to the main thread (false: the announcement is refused), and how a request
// without its own call is run there.
struct PelgorRequestLayer {
    bool (*announce)(const PelgorGuiRequest *request) = nullptr;
    int64_t (*run)(PelgorGuiRequest *request) = nullptr;
};

// True on the engine's main thread.
bool on_gui_thread();

// Off the main thread only: hands the request over and waits for its result. 0 when
// called on the main thread, when no slot is free, the announcement is refused (also when
// no layer has opened the slots), or the slots are closed (shut-down) before or while it
// waits.
int64_t MarshalGuiCall(PelgorGuiRequest *request);
// Main thread: runs every waiting request, whatever the pending flag says.
void PelgorServeRequestSlots();
// Completes every waiting request with 0 and refuses new ones until reopened.
void PelgorCloseRequestSlots();
// Opens the slots, announced and served through the layer given.
void PelgorOpenRequestSlotsWith(const PelgorRequestLayer &layer);
// Requests now waiting in slots (owned, not yet taken); for tests.
int PelgorWaitingRequestCount();
