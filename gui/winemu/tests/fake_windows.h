// Window records without toolkit windows, whose procedure records every message: enough
// for the message queue and the request slots, which need no display.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

namespace winemu_test {

struct recorded_message {
    winemu::PelgorHandle window;
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
};

inline std::vector<recorded_message> &recorded()
{
    static std::vector<recorded_message> messages;
    return messages;
}

inline int64_t recording_procedure(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    recorded().push_back({window, message, wparam, lparam});
    return 0;
}

inline winemu::PelgorHandle make_fake_window()
{
    winemu::PelgorHandle h = winemu::PelgorAllocHandle(sizeof(winemu::PelgorWindowRecord), winemu::kind_window);
    winemu::PelgorWindowOf(h)->procedure = recording_procedure;
    return h;
}

}  // namespace winemu_test
