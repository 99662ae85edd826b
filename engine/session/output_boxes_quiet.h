// A scope in which the message boxes an output may raise (kinds 5, 7 and 8) are dropped:
// for outputs a sketch makes of its objects, whose graph simply stays empty when there is
// nothing to show, and which a repaint or a live result remakes without asking anything.
// Main thread only; the kinds' modes are put back at its end.
#pragma once

#include <cstdint>
#include <iterator>

#include "engine/runtime/report.h"
#include "engine/session/message_routing.h"

class output_boxes_quiet {
public:
    output_boxes_quiet()
    {
        for (size_t k = 0; k < std::size(kinds); k++) {
            kept[k] = session_message_mode(kinds[k]);
            set_message_kind_mode(kinds[k], message_mode_suppressed);
        }
    }
    ~output_boxes_quiet()
    {
        for (size_t k = 0; k < std::size(kinds); k++) set_message_kind_mode(kinds[k], kept[k]);
    }
    output_boxes_quiet(const output_boxes_quiet &) = delete;
    output_boxes_quiet &operator=(const output_boxes_quiet &) = delete;

private:
    static constexpr int kinds[] = {msg_error, msg_box_warning, msg_box_error};
    int32_t kept[std::size(kinds)];
};
