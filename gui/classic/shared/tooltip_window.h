// The classic tooltip window: one bordered pop-up owned by the main frame that shows what
// the sketch object, toolbar item or palette tool under the resting mouse is, a second
// after the mouse came to rest, and explicit warnings. Targets say what to show by
// answering message 1073 with a tag_tooltip_query.
//
// States (tooltip_state): 0 hidden; 1 the delay timer runs (update_sketch_tooltip);
// 2 hidden because the last target had nothing to show (show_tooltip); 3 shown for the
// object under the mouse, the target holding the capture (show_tooltip); 4 shown with an
// explicit text (show_tooltip); back to 0 by hide_tooltip.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

struct tag_tooltip_query {
    const char *text;  // out: the text to show
    void *owner;       // out: handed to the tooltip when the target draws the contents (a
                       // tag_tooltip_value, drawn as the variable's behaviour graph)
    int32_t object;    // in: the object or hit code
    int64_t x, y;      // out: the wanted place in the target's client coordinates
    uint8_t above, right, wrap, owner_drawn;  // out
};
constexpr uint32_t wm_tooltip_query = 1073;

// Targets call it on every mouse move.
void update_sketch_tooltip(winemu::PelgorHandle target, int32_t object, int32_t kind);
// Shows the tooltip for target's object now, or text when given.
void show_tooltip(winemu::PelgorHandle tooltip, winemu::PelgorHandle target, int32_t object, const char *text);
// Hides it; forget also clears the remembered target.
void hide_tooltip(int forget);
int64_t tooltip_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

int tooltip_state();
winemu::PelgorHandle tooltip_window();
// The show delay in milliseconds (tests shorten it).
void set_tooltip_delay(uint32_t milliseconds);
