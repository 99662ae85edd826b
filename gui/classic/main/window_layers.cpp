// Window layers, activation and the message filter of the classic windows.
#include "gui/classic/main/window_layers.h"

#include <algorithm>
#include <cstring>

#include <wx/event.h>
#include <wx/utils.h>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_window_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "gui/winemu/drawing_strip.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// The numbers carry meaning beyond naming. bring_window_to_front turns from layer to layer with
// ((current + i) % 3) + 1, so the three real layers must stay 1 to 3, and 0 serves both as "no
// layer yet" and, as the mode given to cycle, as "the current layer".
constexpr int layer_none = 0, layer_models = 1, layer_panels = 2, layer_outputs = 3;
constexpr uint8_t option_models_behind = 4;
constexpr uint32_t request_bring_to_front = 27, request_switch_layer = 49;
constexpr uint32_t request_toggle_models_behind = 61601;  // a kind of ours, naming the work
constexpr uint32_t swp_no_size = 0x0001, swp_no_move = 0x0002, swp_no_zorder = 0x0004;
constexpr uint32_t wm_deactivate = 134, wm_key_up = 257, wm_sys_key_down = 260, wm_sys_key_up = 261;
constexpr int simulation_running = 4;
constexpr int show_normal = 5;
constexpr uint64_t key_escape = 283, key_tab = 265, key_f1 = 368, key_help = 303, key_period = 190;

// Holds a direct child of the container, the frame, even when a window deeper inside was
// activated. The window may be destroyed while its handle is still kept here, so read it through
// live(), which drops a dead handle.
PelgorHandle active_window = nullptr;
PelgorHandle last_panel = nullptr, last_wrapper = nullptr;
int current_layer = layer_none;
// Zero outside the span between start_window_layers and end_window_layers, in which case
// place_model_window puts model windows on top.
uint8_t window_order_options = 0;
int32_t cascade_x = 0, cascade_y = 0;  // in the free area
constexpr int32_t free_area_minimum = 100;
tag_window_pair_list pairs;

bool alive(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w && !w->destroyed;
}

// Takes the handle by reference so that a stale one is cleared in the static itself, and later
// plain reads of that static see null as well.
PelgorHandle live(PelgorHandle &window)
{
    if (window && !alive(window)) window = nullptr;
    return window;
}

bool has_class(PelgorHandle window, int which)
{
    char name[64] = "";
    PelgorGetClassName(window, name, sizeof name);
    return strcmp(name, classic_class_name(which)) == 0;
}

PelgorHandle first_child(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->first_child : nullptr;
}
PelgorHandle next_sibling(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->next_sibling : nullptr;
}

// A window counts as inside itself. A null window or a null ancestor gives false, which the
// message filter relies on when no window is active.
bool is_inside(PelgorHandle window, PelgorHandle ancestor)
{
    for (PelgorHandle w = window; w; w = PelgorGetParent(w))
        if (w == ancestor) return true;
    return false;
}

// The first child of the container after `after` (null: from the top) in layer, shown
// ones only when visible_only; null when none.
PelgorHandle find_in_layer(int layer, PelgorHandle after, bool visible_only)
{
    // Siblings run from the top of the stack downwards. Passing the previous result as `after`
    // continues the search, as switch_window_layer does to walk all the outputs.
    PelgorHandle child = after ? next_sibling(after) : first_child(classic_container_window());
    for (; child; child = next_sibling(child)) {
        if (window_layer_of(child) != layer) continue;
        if (visible_only && !PelgorIsWindowVisible(child)) continue;
        return child;
    }
    return nullptr;
}

// Gives the lowest window of the layer from `from` down to, but not including, `before`; a null
// `before` means down to the bottom. With `before` set to a window of that layer, the result is
// its nearest neighbour above.
PelgorHandle last_in_layer(int layer, PelgorHandle from, PelgorHandle before)
{
    PelgorHandle last = nullptr;
    for (PelgorHandle c = from; c && c != before; c = next_sibling(c))
        if (window_layer_of(c) == layer) last = c;
    return last;
}

void restack(PelgorHandle frame, int layer)
{
    // With both flags set, the zeros passed as position and size are not applied, so just the
    // stacking order changes.
    constexpr uint32_t keep = swp_no_move | swp_no_size;
    if (layer == layer_models) place_model_window(frame, 0, 0, 0, 0, keep);
    else if (layer == layer_panels) place_panel_window(frame, 0, 0, 0, 0, keep);
    else place_output_window(frame, 0, 0, 0, 0, keep);
}

// Finds the container's child that holds window and makes it active, with its layer and menus.
// Null means window is the main window or a direct child of it, such as the container. A negative
// mode leaves out the layer's stacking rule; 0 and above apply it. The frame is also returned when
// nothing had to change, so a result is no proof of a switch.
PelgorHandle activate(PelgorHandle window, int mode)
{
    PelgorHandle main = classic_main_window();
    PelgorHandle below = nullptr, frame = nullptr, w = window;
    int steps = 0;
    // frame trails w by two steps, so it ends as the grandchild of the main window on the path.
    // For a button in a frame, the path is button, frame, container, main: after three steps below
    // is the container and frame is the frame.
    while (w && w != main) {
        frame = below;
        below = w;
        w = PelgorGetParent(w);
        steps++;
    }
    if (steps < 2) return nullptr;
    // The walk ran out of parents without meeting the main window, so this window belongs to
    // another top-level window and the layers are left as they are.
    if (w != main) return frame;
    // a window brought forward is one the user sees: a hidden one (an output the model
    // windows stepped aside for, a tool's window it runs into again) is shown, and its
    // menus go on the bar only with it
    if (!PelgorIsWindowVisible(frame)) PelgorShowWindow(frame, show_normal);
    // Placed after the show above, so an active frame that was hidden still reappears, while its
    // menus, stacking and focus are left alone.
    if (frame == live(active_window)) return frame;
    int layer = window_layer_of(frame);
    if (layer == layer_outputs) {
        last_wrapper = frame;
        // The status line is cleared on entering the layer only, so moving between two outputs
        // keeps its text.
        if (current_layer != layer_outputs) {
            current_layer = layer_outputs;
            set_window_status_text(nullptr);
        }
        set_output_layer_menus(main);
    } else if (layer == layer_panels) {
        current_layer = layer_panels;
        reset_main_menus(main);
        last_panel = frame;
    } else {
        current_layer = layer_models;
        // its menus, toolbar, model and title become the current ones, unless the user
        // keeps a simulation of another model going
        if (reset_sketch_window_menus(frame))
            if (classic_window_rec *record = model_record_of(frame)) set_active_model_window(record);
    }
    if (mode >= 0) restack(frame, layer);
    // Set before the calls below, so that whatever they set off already finds this frame as the
    // active one and does not start a second activation.
    active_window = frame;
    PelgorSetWindowPos(window, nullptr, 0, 0, 0, 0, swp_no_move | swp_no_size);
    PelgorSetFocus(window);
    return frame;
}

// Goes from window to another of the same layer, wrapping round at the end, and returns null when
// the layer has none. The models and outputs include hidden windows, which activate then shows;
// the panels count shown ones only. The direction matters for outputs alone.
PelgorHandle cycle(PelgorHandle window, int direction, int mode)
{
    int layer = mode ? mode : current_layer;
    PelgorHandle found = nullptr, last = nullptr;
    PelgorHandle top = first_child(classic_container_window());
    switch (layer) {
    case layer_models:
        found = find_in_layer(layer_models, window, false);
        if (!found) found = find_in_layer(layer_models, nullptr, false);
        break;
    case layer_panels:
        found = find_in_layer(layer_panels, window, true);
        if (!found) found = find_in_layer(layer_panels, nullptr, true);
        break;
    case layer_outputs:
        // Backwards is the nearest output above, or else the lowest one. With A, B, C from the
        // top, going back from B gives A, and from A gives C.
        if (direction == -1) {
            found = last_in_layer(layer_outputs, top, window);
            if (!found) found = last_in_layer(layer_outputs, next_sibling(window), nullptr);
        } else {
            found = find_in_layer(layer_outputs, window, false);
            if (!found) found = find_in_layer(layer_outputs, nullptr, false);
        }
        break;
    default: return nullptr;
    }
    if (!found) return nullptr;
    // Must be worked out before activate changes the order. With A, B, C and A in front, B comes
    // forward and A goes behind C, giving B, C, A. Going backwards needs no such move: raising the
    // lowest, A, turns B, C, A into A, B, C again.
    if (!(layer == layer_outputs && direction == -1)) last = last_in_layer(layer, found, nullptr);
    // With a single window in the layer the search wraps round to that window itself, and it ends
    // here without restacking.
    if (found == live(active_window)) return found;
    activate(found, 0);
    // the window left goes behind the last of its layer, so cycling visits them all
    if (last && last != window) PelgorSetWindowPos(window, last, 0, 0, 0, 0, swp_no_move | swp_no_size);
    return found;
}

void post_command(uint64_t command)
{
    if (PelgorHandle main = classic_main_window()) PostMessageEmulation(main, wm_command, command, 0);
}

void dispatch(PelgorMessage *m)
{
    PelgorTranslateMessage(m);
    PelgorDispatchMessage(m);
}

// Messages that carry no wx key event fall back on the present state of the keyboard. The raw form
// means the physical Control key on macOS too, where wx otherwise reports Command as Control.
bool control_held(const wxKeyEvent *key) { return key ? key->RawControlDown() : wxGetKeyState(WXK_RAW_CONTROL); }
bool shift_held(const wxKeyEvent *key) { return key ? key->ShiftDown() : wxGetKeyState(WXK_SHIFT); }

// The Control keys of the classic windows; true when the key was one of them.
bool control_key(PelgorMessage *m, const wxKeyEvent *key)
{
    switch (m->wparam) {
    case 'L': post_command(536); return true;
    case 'N': post_command(523); return true;
    case 'O': post_command(524); return true;
    case 'Q': post_command(526); return true;
    case 'S': post_command(487); return true;
    case 'T': post_command(531); return true;
    case 'U': post_command(532); return true;
    // Ctrl+W closes the window in front, an output window too (File > Close Model closes
    // the model)
    case 'W':
        if (PelgorHandle front = classic_command_window()) PostMessageEmulation(front, wm_command, 492, 0);
        return true;
    // Shift+Tab passes direction 0 and mode 1, which moves to the next layer; plain Tab passes
    // direction 1 and mode 0, which cycles within the current one. With no active window both pass
    // null, and a shown window is brought forward instead.
    case key_tab:
        if (shift_held(key)) bring_window_to_front(live(active_window), 0, 1);
        else bring_window_to_front(live(active_window), 1, 0);
        return true;
    default: return false;
    }
}

bool is_press(uint32_t message)
{
    return message == wm_left_down || message == wm_right_down || message == wm_middle_down;
}

// Each message ends in one of three ways: swallowed by a return, passed to the default procedure,
// or dispatched. The order of the key tests is a priority: stopping a simulation, the Control
// shortcuts, the system keys, then the registered pairs.
void filter_main_message(PelgorMessage *m)
{
    bool key_message = m->message == wm_key_down || m->message == wm_key_up || m->message == wm_sys_key_down ||
                       m->message == wm_sys_key_up;
    if (!key_message) {
        // Mode -1 keeps the stacking as it is. live() has to come first in the condition, because
        // it clears a dead handle before is_inside reads active_window directly.
        if (m->message == wm_activate && m->wparam && m->window != live(active_window) &&
            !is_inside(m->window, active_window))
            bring_window_to_front(m->window, 0, -1);
        // a press in another of the container's windows makes it the active one, stacked
        // by its layer's rule, as the toolkit's own frames do: its menus take the bar,
        // and the commands of the menus go to it
        else if (is_press(m->message) && m->window && !is_inside(m->window, live(active_window)) &&
                 is_inside(m->window, classic_container_window()))
            bring_window_to_front(m->window, 0, 0);
        // The message goes on after the activation, so the press that brings a window forward also
        // acts on the control under it.
        dispatch(m);
        return;
    }
    auto *key = dynamic_cast<wxKeyEvent *>(m->event);
    // Comes before control_key and the pairs, so no shortcut or field can take the stop keys.
    // Below this state, and at it, Escape and the others are ordinary keys.
    if (run_ctx->simulation_state > simulation_running) {
        bool stop = m->wparam == key_escape || (control_held(key) && (m->wparam == 'C' || m->wparam == key_period));
        if (stop) {
            set_stop_request(1);
            return;
        }
    }
    // Only the key going down triggers a shortcut; its release passes on to the tests below.
    if (m->message == wm_key_down && control_held(key) && control_key(m, key)) return;
    if (m->wparam == key_f1 || m->wparam == key_help) post_command(599);
    if (m->message == wm_sys_key_down || m->message == wm_sys_key_up) {
        // Skip lets wx carry on with its own handling of the event. The default procedure is
        // called for the main window whichever window had the key, and the pairs never see system
        // keys.
        if (key) key->Skip();
        PelgorDefWindowProc(classic_main_window(), m->message, m->wparam, m->lparam);
        return;
    }
    for (int i = 0; i < pairs.count; i++) {
        // A handler that returns nonzero has dealt with the message, dispatching included, so it
        // must not be dispatched again here. One that returns 0 may have changed it:
        // toolbar_field_key_hook readdresses Page Up and Page Down to the sketch, and the later
        // handlers and the final dispatch see the new window.
        window_pair_handler handler = pairs.handlers[i];
        // a modeless dialog's own test never consumes a message
        if (handler && handler(pairs.windows[i], m, i, &pairs)) return;
    }
    dispatch(m);
}

}  // namespace

// Packs the corner as y * 65536 + x; x = 30, y = 40 gives 2621470. place_panel_window takes it
// apart with & 0xFFFF and >> 16, which returns the same numbers for x from 0 to 65535. With a null
// parent the corner stays in screen coordinates.
int64_t window_origin_in_parent(PelgorHandle window, PelgorHandle parent)
{
    PelgorRect at{};
    PelgorGetWindowRect(window, &at);
    PelgorPoint corner{at.left, at.top};
    if (parent) PelgorScreenToClient(parent, &corner);
    return (static_cast<int64_t>(corner.y) << 16) + corner.x;
}

PelgorHandle classic_command_window()
{
    if (PelgorHandle active = live(active_window)) return active;
    return PelgorGetActiveChild();
}

// Panels are the remainder: a window of any other class, or one whose class name cannot be read,
// lands there. A new kind of model or output window therefore needs its class tested here.
int window_layer_of(PelgorHandle frame)
{
    if (has_class(frame, class_sketch_parent)) return layer_models;
    if (has_class(frame, class_toolwrap)) return layer_outputs;
    return layer_panels;
}

PelgorHandle classic_active_window() { return live(active_window); }
int classic_current_layer() { return current_layer; }

PelgorHandle bring_window_to_front(PelgorHandle window, int direction, int mode)
{
    // Activation changes the layer statics, menus and focus, so another thread hands the whole
    // call over and gets its result back.
    if (!on_gui_thread()) {
        return run_on_main_thread(request_bring_to_front,
                                  [=] { return bring_window_to_front(window, direction, mode); });
    }
    if (!window) {
        // something else comes forward once a window went away
        PelgorHandle active = live(active_window);
        // While the models are the current layer, only another model window may follow; otherwise
        // any shown window will do. The window still recorded as active is passed over, since it
        // is the one being left.
        PelgorHandle next = nullptr;
        // only a shown window: a hidden one would put its menus on the bar unseen
        for (PelgorHandle c = first_child(classic_container_window()); c && !next; c = next_sibling(c))
            if (c != active && PelgorIsWindowVisible(c) &&
                (current_layer != layer_models || window_layer_of(c) == layer_models))
                next = c;
        if (next) return activate(next, 0);
        // Sent while the window is still recorded as active; the record is cleared afterwards.
        if (active) SendMessageEmulation(active, wm_deactivate, 0, 0);
        active_window = nullptr;
        current_layer = layer_none;
        reset_main_menus(classic_main_window());
        PelgorSetFocus(classic_main_window());
        return nullptr;
    }
    if (direction != 0) return cycle(window, direction, mode);
    if (mode < 1) return activate(window, mode);
    // Starts with the layer after the current one and tries the current one last: from layer 2 the
    // order is 3, 1, 2, and from none it is 1, 2, 3. A layer that brings nothing forward returns 0
    // and is passed over.
    for (int i = 0; i < 3; i++)
        if (switch_window_layer(((current_layer + i) % 3) + 1)) return live(active_window);
    return nullptr;
}

int switch_window_layer(int layer)
{
    if (!on_gui_thread()) {
        return run_on_main_thread(request_switch_layer, [=] { return switch_window_layer(layer); });
    }
    // Only shown windows count at first. Outputs may all be hidden because a switch to the models
    // hid them, so they get a second chance below.
    PelgorHandle front = find_in_layer(layer, nullptr, true);
    if (layer == layer_outputs && !front) {
        // every output window is shown, the last one comes forward
        for (PelgorHandle c = find_in_layer(layer_outputs, nullptr, false); c; c = find_in_layer(layer_outputs, c, false)) {
            PelgorShowWindow(c, 5);
            front = c;
        }
    }
    if (!front) return 0;
    if (layer == layer_models) {
        // the panels and outputs step aside for the model windows
        for (PelgorHandle c = first_child(classic_container_window()); c; c = next_sibling(c))
            if (window_layer_of(c) != layer_models && PelgorIsWindowVisible(c)) PelgorShowWindow(c, 0);
        // The top model window is in front already, so the next one of its layer is brought
        // forward.
        if (front == live(active_window)) return cycle(front, 1, layer_models) ? 1 : 1;
    }
    // The panel used last wins over the topmost one. It may be hidden, as activate shows it.
    if (layer == layer_panels && live(last_panel)) front = last_panel;
    bring_window_to_front(front, 0, 0);
    return 1;
}

int toggle_models_behind()
{
    if (!on_gui_thread()) {
        // the menu items change with it, on the main thread
        return run_on_main_thread(request_toggle_models_behind, [] { return toggle_models_behind(); });
    }
    // Flips this one bit and leaves the rest. start_window_layers sets it, so the first toggle
    // turns the rule off.
    window_order_options ^= option_models_behind;
    int on = models_kept_behind();
    if (PelgorHandle bar = classic_menu_bar()) {
        PelgorCheckMenuItem(bar, 502, on ? 8 : 0);
        PelgorEnableMenuItem(bar, 504, on ? 1 : 0);
    }
    return on;
}

int models_kept_behind() { return (window_order_options & option_models_behind) ? 1 : 0; }

int place_model_window(PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags)
{
    PelgorHandle after = nullptr;  // the top
    if (window_order_options && models_kept_behind()) {
        // behind the other kinds of window, but in front of the other model windows: the
        // window brought forward is the model window seen (a window of another kind that
        // lies below a model window, a hidden one among them, does not take it down there)
        PelgorHandle top_model = nullptr;
        for (PelgorHandle c = first_child(classic_container_window()); c && !top_model; c = next_sibling(c))
            if (c != window && window_layer_of(c) == layer_models) top_model = c;
        // The window goes below the last non-model window above the topmost other model. With
        // panel P1, model M1, panel P2, model M2 from the top, placing M2 gives P1, M2, M1, P2.
        // Without another model the scan runs to the bottom; with nothing above that model, after
        // stays null and the window goes on top.
        for (PelgorHandle c = first_child(classic_container_window()); c && c != top_model; c = next_sibling(c))
            if (c != window && window_layer_of(c) != layer_models) after = c;
    }
    int result = PelgorSetWindowPos(window, after, x, y, w, h, flags);
    PelgorUpdateWindow(window);
    return result;
}

int place_output_window(PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags)
{
    // the control dialog, which alone could stay above outputs, is not among the panels yet
    return PelgorSetWindowPos(window, nullptr, x, y, w, h, flags);
}

int place_panel_window(PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags)
{
    PelgorRect area{}, at{};
    PelgorGetClientRect(classic_container_window(), &area);
    int32_t width = static_cast<int32_t>(area.right), height = static_cast<int32_t>(area.bottom);
    PelgorGetWindowRect(window, &at);
    // An x of -1 asks to keep the window where it is. If its corner is more than 20 pixels clear
    // of the right and bottom edges (x below 780 in a container 800 wide), nothing is done and 0
    // is returned, with neither size nor stacking changed.
    if (x == -1 && !(flags & swp_no_move)) {
        int32_t origin = static_cast<int32_t>(window_origin_in_parent(window, classic_container_window()));
        x = origin & 0xFFFF;
        y = origin >> 16;
        if (x < width - 20 && y < height - 20) return 0;
    }
    // The size passed in is not meant here, but the position is clamped against the size, so the
    // real one is read from the window.
    if (flags & swp_no_size) {
        w = static_cast<int32_t>(at.right - at.left);
        h = static_cast<int32_t>(at.bottom - at.top);
    }
    // The size is fitted to the container first, because the two clamps of the position use the
    // fitted values.
    w = clamp_to_extent(w, 0, width);
    h = clamp_to_extent(h, 0, height);
    x = clamp_to_extent(x, w, width);
    y = clamp_to_extent(y, h, height);
    // The no-z-order flag is removed, so placing a panel also raises it.
    return PelgorSetWindowPos(window, nullptr, x, y, w, h, flags & ~swp_no_zorder);
}

PelgorRect free_output_area()
{
    PelgorHandle container = classic_container_window();
    PelgorRect area{};
    PelgorGetClientRect(container, &area);
    tag_sketch_state *s = model_window_state(active_model_window());
    auto sketch = s ? static_cast<PelgorHandle>(s->sketch_child) : nullptr;
    PelgorRect at{};
    if (!sketch || !PelgorIsWindowVisible(sketch) || !PelgorGetWindowRect(sketch, &at)) return area;
    PelgorPoint corner{at.left, at.top}, far{at.right, at.bottom};
    PelgorScreenToClient(container, &corner);
    PelgorScreenToClient(container, &far);
    // The part of the sketch inside the container. A sketch from 150 to 1000 in a container 800
    // wide leaves 150 to 800. One lying wholly outside gives a negative width or height, which the
    // minimum test below also turns into the whole container.
    const PelgorRect drawing{std::max(corner.x, area.left), std::max(corner.y, area.top), std::min(far.x, area.right),
                             std::min(far.y, area.bottom)};
    // a drawing area squeezed to a strip leaves the windows the whole container
    if (drawing.right - drawing.left < free_area_minimum || drawing.bottom - drawing.top < free_area_minimum) return area;
    return drawing;
}

PelgorRect text_output_area()
{
    const PelgorRect area = free_output_area();
    classic_window_rec *record = active_model_window();
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *sketch = s && s->sketch_child ? model_window_sketch(record) : nullptr;
    if (!sketch) return area;
    const tag_sketch_extents &e = sketch->edit.extents;
    // A minimum above its maximum marks extents that hold no drawing, so there is nothing to keep
    // clear of.
    if (e.min_x > e.max_x || e.min_y > e.max_y) return area;
    // the drawing's corners from sketch units to the sketch window's pixels, then to the
    // container's client coordinates
    PelgorPoint corner{}, far{};
    int32_t x = 0, y = 0;
    sketch_to_window(s, e.min_x, e.min_y, &x, &y);
    corner = {x, y};
    sketch_to_window(s, e.max_x, e.max_y, &x, &y);
    far = {x, y};
    const auto child = static_cast<PelgorHandle>(s->sketch_child);
    PelgorHandle container = classic_container_window();
    PelgorClientToScreen(child, &corner);
    PelgorClientToScreen(child, &far);
    PelgorScreenToClient(container, &corner);
    PelgorScreenToClient(container, &far);
    // wxRect built from two points puts them in order itself, so it does not matter which corner
    // of the drawing comes out higher in the window.
    const wxRect strip = free_area_beside_drawing(
        wxRect(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right - area.left),
               static_cast<int>(area.bottom - area.top)),
        wxRect(wxPoint(static_cast<int>(corner.x), static_cast<int>(corner.y)),
               wxPoint(static_cast<int>(far.x), static_cast<int>(far.y))),
        least_drawing_strip, drawing_strip_gap);
    // GetRight and GetBottom name the last pixel inside, while PelgorRect ends one past it: x = 10
    // and width 100 give 109, hence 110.
    return PelgorRect{strip.x, strip.y, strip.GetRight() + 1, strip.GetBottom() + 1};
}

void next_cascade_position(int32_t w, int32_t h, int32_t *x, int32_t *y)
{
    const PelgorRect area = free_output_area();
    // The offsets are shared by all callers and kept relative to the free area, so the cascade
    // moves along with that area. Call this once for each window placed.
    cascade_step(&cascade_x, &cascade_y, w, h, static_cast<int32_t>(area.right - area.left),
                 static_cast<int32_t>(area.bottom - area.top));
    *x = static_cast<int32_t>(area.left) + cascade_x;
    *y = static_cast<int32_t>(area.top) + cascade_y;
}

// The filter hands the stored window to its handler without testing whether it still exists, so a
// pair has to be removed when its window goes.
int add_window_pair(PelgorHandle window, window_pair_handler handler, int to_front)
{
    return window_pair_add(&pairs, window, handler, to_front);
}
int remove_window_pair(PelgorHandle window) { return window_pair_remove(&pairs, window); }

void engine_message_hook(PelgorMessage *message) { filter_main_message(message); }

void start_window_layers()
{
    window_order_options = option_models_behind;
    cascade_x = cascade_y = 0;
    PelgorSetMessagePump(engine_message_hook);
}

void end_window_layers()
{
    // The pump is taken out first, so that no message reaches the filter while the pair list it
    // walks is being freed.
    PelgorSetMessagePump(nullptr);
    window_pair_free(&pairs);
    active_window = last_panel = last_wrapper = nullptr;
    current_layer = layer_none;
    window_order_options = 0;
}
