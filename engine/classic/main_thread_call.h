// Running a piece of classic window work on the main thread from any thread: a worker's
// call is handed over through a request slot and waits for its result.
#pragma once

#include <cstdint>

#include "winemu/request_slots.h"

// The request kind names the work only (the request carries its own function).
template <typename F>
int run_on_main_thread(uint32_t kind, F call)
{
    if (winemu::on_gui_thread()) return call();
    winemu::PelgorGuiRequest request;
    request.kind = kind;
    request.call = [](winemu::PelgorGuiRequest *r) -> int64_t { return (*reinterpret_cast<F *>(r->args[0]))(); };
    request.args[0] = reinterpret_cast<uint64_t>(&call);
    return static_cast<int>(winemu::MarshalGuiCall(&request));
}
