// Running a piece of classic window work on the main thread from any thread: a worker's
// call is handed over through a request slot and waits for its result. This is the one
// way classic code carries a call to the main thread; notices that must not make their
// sender wait are posted messages instead.
#pragma once

#include <cstdint>
#include <type_traits>

#include "winemu/request_slots.h"

// The request kind names the work only (the request carries its own function). On the
// main thread the call runs at once. From a worker: the call's result, or 0 when the
// request was not served (no free slot, shut-down); a call without a result gives 1 once
// it ran. The worker waits, so whatever the call captures by reference stays valid.
template <typename F>
int run_on_main_thread(uint32_t kind, F call)
{
    auto run = [&call]() -> int {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return 1;
        } else {
            return static_cast<int>(call());
        }
    };
    if (winemu::on_gui_thread()) return run();
    winemu::PelgorGuiRequest request;
    request.kind = kind;
    request.call = [](winemu::PelgorGuiRequest *r) -> int64_t { return (*reinterpret_cast<decltype(run) *>(r->args[0]))(); };
    request.args[0] = reinterpret_cast<uint64_t>(&run);
    return static_cast<int>(winemu::MarshalGuiCall(&request));
}
