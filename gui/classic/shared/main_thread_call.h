// Running a piece of classic window work on the main thread from any thread: a worker's
// call is handed over through a request slot and waits for its result. This is the one
// way classic code carries a call to the main thread; notices that must not make their
// sender wait are posted messages instead.
#pragma once

#include <cstdint>
#include <type_traits>

#include "gui/winemu/request_slots.h"

// The request kind names the work only (the request carries its own function). On the
// main thread the call runs at once. The result is the call's: a pointer as it is, any
// other value as an int, and 1 for a call without one once it ran; from a worker 0 (or
// null) when the request was not served (no free slot, shut-down). The worker waits, so
// whatever the call captures by reference stays valid.
template <typename F>
auto run_on_main_thread(uint32_t kind, F call)
{
    using result = decltype(call());
    auto run = [&call]() -> int64_t {
        if constexpr (std::is_void_v<result>) {
            call();
            return 1;
        } else if constexpr (std::is_pointer_v<result>) {
            return reinterpret_cast<int64_t>(call());
        } else {
            return static_cast<int64_t>(call());
        }
    };
    int64_t word = 0;
    if (winemu::on_gui_thread()) {
        word = run();
    } else {
        winemu::PelgorGuiRequest request;
        request.kind = kind;
        request.call = [](winemu::PelgorGuiRequest *r) -> int64_t { return (*reinterpret_cast<decltype(run) *>(r->args[0]))(); };
        request.args[0] = reinterpret_cast<uint64_t>(&run);
        word = winemu::MarshalGuiCall(&request);
    }
    if constexpr (std::is_pointer_v<result>)
        return reinterpret_cast<result>(word);
    else
        return static_cast<int>(word);
}
