// Creating, laying out, activating and taking down classic model windows, the frame's
// procedure, and the service entries through which the engine reaches them.
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/classic/outputs/analysis_palette.h"
#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_window_menu.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/rescale_dialog.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "gui/classic/main/sketch_window_services.h"
#include "gui/classic/dialogs/spell_check_dialog.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/main/tool_palette.h"
#include "gui/classic/main/window_layers.h"
#include "engine/files/classic_run_fields.h"
#include "engine/files/model_save.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/sketch_command.h"
#include "engine/sketch/sketch_zoom.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// No visible bit here (0x10000000): the frame stays hidden while create_classic_sketch_window
// fills and lays it out, and is shown once that is done.
constexpr uint32_t frame_style = 0x44CF0000;    // child of the container, with frame and system menu
constexpr uint32_t bar_style = 0x46000000;      // child, clip siblings and children
constexpr uint32_t palette_style = 0x50000000;  // child, visible
constexpr uint32_t sketch_style = 0x44B00000;   // child with border and both scroll bars
constexpr uint32_t locked_sketch_style = 0x40B00000;
constexpr uint32_t edit_box_style = 0x40800080;  // child with border, hidden
constexpr int32_t frame_origin = 50;
// The part of a requested outer size that the sketch can't have. Creation subtracts them to get
// the sketch's extent, and adds the caption height back for the frame.
constexpr int32_t caption_height = 20, border_width = 4;
constexpr int show_normal = 5;
constexpr uint32_t request_create_sketch_window = 33, request_bring_to_front = 27;
constexpr uint32_t message_proc_address = 2023;
constexpr uint32_t sys_close = 0xF060, sys_maximise = 0xF030;
constexpr int style_index = -16;
constexpr int64_t maximised_style = 0x54000000;  // a visible child, clipping its siblings, without a frame
constexpr uint32_t wm_close = 16;
constexpr uint32_t box_exclamation = 0x30;
constexpr int edit_menu_id = 86, view_menu_id = 90, layout_menu_id = 99;
constexpr uint32_t request_equations_tool = 36;
constexpr int32_t equations_tool = 7;
constexpr int32_t cmd_select_pointer = 359, cmd_save = 487, cmd_close = 492, cmd_save_as = model_window_save_as_command;
constexpr int32_t cmd_spell_check = 597;

// The window the user works in, null when there is none. set_active_model_window sets it and
// destroy_model_window clears it, so it doesn't outlive its record.
classic_window_rec *active = nullptr;

// The model frame that fills the container, with the place and style it had before.
struct maximised_frame {
    PelgorHandle frame = nullptr;
    PelgorRect rect{};  // in the container's client coordinates
    uint64_t style = 0;
} maximised;

// Over the whole container as a plain child; the place and style it had are kept.
void maximise_model_frame(PelgorHandle frame)
{
    PelgorHandle container = classic_container_window();
    PelgorRect outer{}, area{};
    PelgorGetWindowRect(frame, &outer);
    // The window rectangle is in screen coordinates, but a child is placed in its parent's client
    // coordinates. With the container's client area starting at screen (200, 150), a frame at
    // (250, 200) to (850, 600) is kept as (50, 50) to (650, 450).
    PelgorPoint corner{outer.left, outer.top};
    PelgorScreenToClient(container, &corner);
    maximised.frame = frame;
    maximised.rect = {corner.x, corner.y, corner.x + (outer.right - outer.left), corner.y + (outer.bottom - outer.top)};
    // Read before the next call overwrites it; afterwards the frame's own style could no longer be
    // found out.
    maximised.style = static_cast<uint64_t>(PelgorGetWindowLong(frame, style_index));
    PelgorSetWindowLong(frame, style_index, maximised_style);
    PelgorGetClientRect(container, &area);
    // Flag 4 leaves the stacking order alone, so the null window before it is ignored. The new
    // size comes back as wm_size, which lays out the children.
    PelgorSetWindowPos(frame, nullptr, 0, 0, static_cast<int32_t>(area.right), static_cast<int32_t>(area.bottom), 4);
}

PelgorHandle handle(void *h) { return static_cast<PelgorHandle>(h); }

// Tells model frames from the container's other children by their window procedure. A frame
// already marked destroyed doesn't count, even while its record can still be looked up.
bool is_model_frame(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w && w->procedure == model_window_proc && !w->destroyed;
}

// Moves and sizes a child without restacking it. A null window is skipped and a negative size
// becomes 0, so layout_model_window can subtract bar heights without checking whether the frame is
// large enough.
void place(void *window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (window) PelgorSetWindowPos(handle(window), nullptr, x, y, width > 0 ? width : 0, height > 0 ? height : 0, 4);
}

// The record travels as the creation parameter, which the window's procedure can pick up in
// wm_create as model_window_proc does. Null makes a child without an owner.
PelgorHandle make_child(const char *class_name, const char *name, uint32_t style, int32_t x, int32_t y,
                        int32_t width, int32_t height, PelgorHandle parent, classic_window_rec *record)
{
    return PelgorSafeCreateWindow(0, class_name, name, style, x, y, width, height, parent, 0, nullptr, record);
}

// Commands of the window itself return straight from the switch. Everything else goes to the
// sketch and is followed by a refresh of sliders, sketch, style bar and arrange menu.
int64_t window_command(classic_window_rec *record, uint64_t wparam, int64_t lparam)
{
    // The low word is the command id; the high word can carry a notification code and must not
    // take part in the comparison.
    int32_t command = static_cast<int32_t>(wparam & 0xFFFF);
    switch (command) {
    case cmd_save: return save_model_window(record, 0);
    case cmd_save_as: return save_model_window(record, 1);
    // close_model_window answers 0 for success, which is turned round here: 1 means closed.
    // Nothing after this may touch the record, so the case returns at once.
    case cmd_close: return close_model_window(record) == 0 ? 1 : 0;
    case cmd_select_pointer: select_palette_tool(record, 0, 0); return 1;
    case cmd_spell_check: {
        tag_sketch_state *s = model_window_state(record);
        return ShowSpellCheckDialog(s ? s->model : nullptr);
    }
    default: break;
    }
    // the sketch's own commands work on the record's sketch window
    tag_sketch_window *sketch = model_window_sketch(record);
    // Remembered before the command runs, because the command may switch the view. The sliders are
    // moved over only if the index differs afterwards.
    const int view = sketch ? sketch->view_index : -1;
    int64_t result = dispatch_sketch_command(record, sketch, command, lparam);
    if (sketch && sketch->view_index != view) sketch_sliders_follow_view(record);
    show_model_window_sketch(record);
    style_bar_follow_selection(record);
    update_arrange_menu(record);
    return result;
}

}  // namespace

// Stands in for a window without a record, and also paints live frames, whose area is covered by
// their children. Begin and end paint draw nothing but mark the area as painted; without them
// wm_paint would be sent again and again.
int64_t model_window_gone(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message != wm_paint) return PelgorDefWindowProc(window, message, wparam, lparam);
    PelgorPaintStruct ps{};
    if (PelgorHandle dc = PelgorBeginPaint(window, &ps)) PelgorEndPaint(window, dc);
    return 0;
}

// The record pointer lies in the window's extra data at offset 0. destroy_model_window sets it to
// 0 before the record goes, and model_window_state has the last word, so callers get a live record
// or null.
classic_window_rec *model_record_of(PelgorHandle window)
{
    if (!window || !PelgorWindowOf(window)) return nullptr;
    auto *record = reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0));
    return model_window_state(record) ? record : nullptr;
}

// Walks the container's children with relations 5 (first child) and 2 (next sibling), so the list
// runs from the topmost window down. Frames whose record has been cleared are left out.
std::vector<classic_window_rec *> classic_model_windows()
{
    std::vector<classic_window_rec *> out;
    for (PelgorHandle child = PelgorGetWindowRelative(classic_container_window(), 5); child;
         child = PelgorGetWindowRelative(child, 2))
        if (is_model_frame(child))
            if (classic_window_rec *record = model_record_of(child)) out.push_back(record);
    return out;
}

classic_window_rec *active_model_window() { return active; }

// Points the shared state at this window: active record, current toolbar, status bar and session
// model. A record without state changes nothing.
void set_active_model_window(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return;
    classic_window_rec *before = active;
    active = record;
    set_current_toolbar(toolbar_record_of(handle(s->toolbar_window)));
    // the engine's status texts go to the bar of the window the user works in
    set_service_status_bar(handle(s->status_window));
    // Skipped when the session already has this model, so activating a window again doesn't set
    // the model anew. A model without a file passes null rather than an empty path.
    if (s->model && session_model() != s->model) {
        std::string path = model_file_path(s, s->model);
        set_current_model(s->model, record, 0, path.empty() ? nullptr : path.c_str(),
                          path.empty() ? nullptr : path.c_str());
    }
    // Both palettes are repainted, the one that gains the active window and the one that loses it.
    // On the first window, or after the active one was destroyed, before is null and has no
    // palette to repaint.
    if (before != record) {
        update_window_title(record, 0, 1);
        if (s->palette_window) PelgorInvalidateRect(handle(s->palette_window), nullptr, 1);
        if (tag_sketch_state *b = model_window_state(before))
            if (b->palette_window) PelgorInvalidateRect(handle(b->palette_window), nullptr, 1);
    }
}

void create_classic_sketch_window(model_hnd model, const char *path, const char *title, int x, int y, int width,
                                  int height, int library, int reserved)
{
    // Windows are made on the GUI thread, so another thread hands the whole call over. The lambda
    // copies the pointers and not the text: path and title must stay valid until it has run.
    if (!on_gui_thread()) {
        run_on_main_thread(request_create_sketch_window, [=] {
            create_classic_sketch_window(model, path, title, x, y, width, height, library, reserved);
        });
        return;
    }
    load_sketch_resources();
    load_sketch_pictures();
    classic_window_rec *record = make_model_window_record(model, path, title, library);
    tag_sketch_state *s = model_window_state(record);
    if (model) resolve_time_base_variable(model);

    PelgorHandle container = classic_container_window();
    if (width > 0 && height > 0) {
        // A given size is that of the frame. With a palette 40 high, 800 by 600 leaves 600 - 40 -
        // 20 = 540 for the height and 800 - 4 = 796 for the width.
        s->extent_bottom = height - sketch_palette_height() - caption_height;
        s->extent_right = width - border_width;
    } else {
        PelgorRect client{};
        PelgorGetClientRect(container, &client);
        s->extent_right = static_cast<int32_t>(client.right * 5 / 6);
        // a tall tool palette (large icons) would push the status bar out of a short container
        const int32_t room = static_cast<int32_t>(client.bottom) - frame_origin - sketch_palette_height() - caption_height;
        // In a container 900 high, a palette of 40 leaves room for 900 - 50 - 40 - 20 = 790, so
        // five sixths, 750, wins; a palette of 120 leaves 710, which is taken. A container too
        // short for even the bars gives 0.
        s->extent_bottom = std::clamp(room, 0, static_cast<int32_t>(client.bottom * 5 / 6));
    }
    s->client_width = s->extent_right;
    s->client_height = s->extent_bottom;
    // the frame holds the tool bar and the status bar within this height: the sketch gives
    // them their room, and the frame stays inside the container at the default size
    int32_t frame_height = s->client_height + sketch_palette_height() + caption_height;

    PelgorHandle frame = make_child(classic_class_name(class_sketch_parent), "sketch", frame_style, frame_origin,
                                    frame_origin, s->client_width, frame_height, container, record);
    record->window = frame;
    PelgorSetWindowLong(frame, 0, reinterpret_cast<int64_t>(record));
    // Both bars start with no size; layout_model_window gives them their place once the other
    // children exist.
    s->status_window = make_child(classic_class_name(class_bottom), "", bar_style, 0, 0, 0, 0, frame, record);
    PelgorShowWindow(handle(s->status_window), show_normal);
    s->toolbar_window = make_child(classic_class_name(class_toolbar), "", bar_style, 0, 0, 0, 0, frame, record);
    PelgorShowWindow(handle(s->toolbar_window), show_normal);

    PelgorHandle sketch;
    if (s->library_window || s->lock_level) {
        // A library or locked sketch has no palettes and no name box, so it also takes the height
        // the palette would have had.
        s->client_height += sketch_palette_height();
        sketch = make_child(classic_class_name(class_sketch), "", locked_sketch_style, 0, 0, s->client_width,
                            s->client_height, frame, record);
    } else {
        PelgorHandle palette = make_child(classic_class_name(class_tools), "", palette_style, 0, 0, s->client_width,
                                          sketch_palette_height(), frame, record);
        PelgorSetWindowLong(palette, 0, reinterpret_cast<int64_t>(record));
        s->palette_window = palette;
        // the second palette has no owner: it shows the analysis tools, in a column right of
        // the sketch
        s->tool_bar_window = make_child(classic_class_name(class_tools), "", palette_style, 0, sketch_palette_height(),
                                        analysis_palette_width(), s->client_height, frame, nullptr);
        // No record here marks the analysis palette as ownerless, which is why
        // destroy_model_window has nothing to clear in it.
        PelgorSetWindowLong(handle(s->tool_bar_window), 0, 0);
        sketch = make_child(classic_class_name(class_sketch), "", sketch_style, 0, sketch_palette_height(),
                            s->client_width, s->client_height, frame, record);
        int32_t base = PelgorGetDialogBaseUnits();
        // The low word is the horizontal base unit, the high word the vertical one. The box is 60
        // by 12 dialog units: with a base of 8 by 16 that is 120 by 24 pixels.
        int32_t bx = base & 0xFFFF, by = (base >> 16) & 0xFFFF;
        s->edit_box = PelgorSafeCreateWindow(0, "Edit", "pelgor_new_parameter_box", edit_box_style, 0, 0,
                                             bx * 60 / 4, by * 12 / 8, sketch, 0, nullptr, nullptr);
        // Index -4 replaces the edit control's window procedure, so name_box_proc sees its
        // messages first.
        if (s->edit_box) PelgorSetWindowLong(handle(s->edit_box), -4, reinterpret_cast<int64_t>(&name_box_proc));
    }
    PelgorSetWindowLong(sketch, 0, reinterpret_cast<int64_t>(record));
    s->sketch_child = sketch;
    PelgorShowWindow(sketch, show_normal);
    s->view_index = -1;

    // Each window loads menus of its own and owns them until destroy_model_window takes them off
    // the bar and destroys them.
    s->edit_menu = PelgorLoadMenuResource(edit_menu_id, 0);
    s->view_menu = PelgorLoadMenuResource(view_menu_id, 0);
    s->layout_menu = PelgorLoadMenuResource(layout_menu_id, 0);

    attach_model_window_sketch(record);
    // a library or a locked sketch is laid out for this screen without a question
    if (model && rescale_views_for_screen(model, record, !(s->library_window || s->lock_level)))
        if (tag_sketch_window *sketch = model_window_sketch(record)) sketch->model_changed = 1;
    // Loaded after any rescaling, so the first view shown already has its final scale.
    load_sketch_window_view(model_window_sketch(record), s->initial_view, 0, 0, 0);
    s->ready = 1;
    // Replaces the provisional places from creation while the frame is still hidden, so the user
    // doesn't see the children jump.
    layout_model_window(frame);
    PelgorShowWindow(frame, show_normal);
    PelgorMoveToFront(frame);
    // the new window is the active one of the model layer too, where Ctrl+Tab starts from
    bring_window_to_front(frame, 0, -1);
    set_active_model_window(record);
    if (model) {
        std::string file = model_file_path(s, model);
        // set_active_model_window leaves a model alone that is already current. This call is
        // unconditional, so such a model is tied to the new record too.
        set_current_model(model, record, 0, file.empty() ? nullptr : file.c_str(), file.empty() ? nullptr : file.c_str());
    }
    classic_sync_run_name_fields(model, 1);
    update_window_title(record, 0, 1);
    // the Window menu lists the window under its own title
    add_window_menu_entry(frame, nullptr);
    PelgorSetFocus(sketch);
}

// Stacks toolbar, palette, sketch and status bar, with the analysis palette at the right. For a
// 900 by 600 client with heights 30, 40 and 20 and an analysis palette 50 wide, the sketch gets
// (0, 70), 850 by 510, and the status bar starts at 580.
void layout_model_window(PelgorHandle frame)
{
    classic_window_rec *record = model_record_of(frame);
    tag_sketch_state *s = model_window_state(record);
    // wm_size can arrive while the window is still being built or already being taken down.
    // Without state there is nothing to lay out, and children not yet made are skipped one by one
    // below.
    if (!s) return;
    PelgorRect client{};
    PelgorGetClientRect(frame, &client);
    int32_t w = static_cast<int32_t>(client.right), h = static_cast<int32_t>(client.bottom);
    int32_t x = 0, y = 0;
    // A library window gives no room to the toolbar or either palette; a locked one keeps the
    // toolbar but not the palettes.
    if (!s->library_window) {
        if (s->toolbar_window) {
            place(s->toolbar_window, 0, 0, w, toolbar_height());
            y = toolbar_height();
        }
        if (!s->lock_level && s->palette_window) {
            place(s->palette_window, x, y, w - x, sketch_palette_height());
            y += sketch_palette_height();
        }
    }
    int32_t status = s->status_window ? classic_status_height : 0;
    int32_t right = w;
    if (!s->library_window && !s->lock_level && s->tool_bar_window) {
        // In a client narrower than the analysis palette the edge stays at 0 instead of going
        // negative, and the sketch ends up with no width.
        right = std::max<int32_t>(x, w - analysis_palette_width());
        place(s->tool_bar_window, right, y, w - right, h - y - status);
    }
    place(s->sketch_child, x, y, right - x, h - y - status);
    if (s->status_window) place(s->status_window, 0, h - status, w, status);
    // The fitted zoom depends on the sketch's size, so it is worked out after the sketch has been
    // placed, and the scroll ranges after the zoom.
    if (s->zoom_mode) {
        if (tag_sketch_window *sketch = model_window_sketch(record)) fit_view_to_window(sketch);
        show_model_window_sketch(record);
        set_sketch_scroll_ranges(record, 1);
    }
}

// Takes the window down in a fixed order: detach the shared pointers, give back menus and font,
// close the sketch, destroy the frame, then activate another window. A record without state counts
// as done and also returns 1.
int destroy_model_window(classic_window_rec *record, int free_model)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 1;
    // Fetched while the record is alive, since the frame is still needed after
    // close_sketch_window.
    PelgorHandle frame = model_frame(record);
    // asked first: the model that stops being current takes the main window's own menus
    // back onto the bar
    bool menus_shown = model_window_menus_shown(handle(s->edit_menu));
    // The path has to be read before the model may be freed. A model without a file has no
    // recovery copy to remove.
    std::string path = model_file_path(s, s->model);
    if (!path.empty())
        if (char *copy = recovery_copy_name(path.c_str())) remove(copy);
    // late messages find no record
    PelgorSetWindowLong(frame, 0, 0);
    if (s->sketch_child) PelgorSetWindowLong(handle(s->sketch_child), 0, 0);
    if (s->palette_window) PelgorSetWindowLong(handle(s->palette_window), 0, 0);
    // The session lets go of the model only if it is this window's; closing a window in the
    // background leaves the current model in place.
    if (s->model && session_model() == s->model) set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    if (tag_toolbar_record *toolbar = toolbar_record_of(handle(s->toolbar_window)); toolbar == current_toolbar())
        set_current_toolbar(nullptr);
    if (active == record) {
        active = nullptr;
        set_service_status_bar(nullptr);
    }
    // the bar gives the menus back before they go
    withdraw_model_window_menus(handle(s->edit_menu));
    for (void **menu : {&s->edit_menu, &s->view_menu, &s->layout_menu}) {
        if (*menu) PelgorSafeDestroyMenu(handle(*menu));
        *menu = nullptr;
    }
    // a box still open when the window goes takes nothing with it
    if (s->edit_font) PelgorDeleteObject(handle(s->edit_font));
    s->edit_font = nullptr;
    forget_sketch_sliders(record);
    // free_model is passed on to decide the model's fate. From here on the record is not used
    // again, just the frame handle and the locals taken above.
    close_sketch_window(record, free_model);
    remove_window_menu_entry(frame);
    PelgorSafeDestroyWindow(frame);
    // another model window becomes the active one
    std::vector<classic_window_rec *> left = classic_model_windows();
    if (!left.empty()) {
        set_active_model_window(left.front());
        // and its menus stand on the bar where the closed window's stood
        if (menus_shown) reset_sketch_window_menus(model_frame(left.front()));
    }
    return 1;
}

int64_t model_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Answers with the procedure's own address, before any record is looked up, so it works at any
    // stage of the window's life.
    if (message == message_proc_address) return reinterpret_cast<int64_t>(&model_window_proc);
    if (message == wm_create) {
        auto *create = reinterpret_cast<PelgorCreateStruct *>(lparam);
        // Stores the record given to make_child, so that later messages find it through
        // model_record_of.
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(create ? create->create_param : nullptr));
        return 0;
    }
    classic_window_rec *record = model_record_of(window);
    if (!record) {
        // Without a record there is no sketch to command or to focus, so these two end here
        // instead of reaching the default procedure.
        if (message == wm_command || message == wm_set_focus) return 0;
        return model_window_gone(window, message, wparam, lparam);
    }
    tag_sketch_state *s = model_window_state(record);
    switch (message) {
    case wm_size: layout_model_window(window); return 0;
    case wm_activate:
        // A low word of 0 means the window is being deactivated; the active record then stays
        // until another window takes over.
        if (wparam & 0xFFFF) set_active_model_window(record);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_set_focus:
        // Focus on the frame is passed on to the name box while it is open, otherwise to the
        // sketch, so that keys land where the user types.
        if (s->edit_box && PelgorIsWindowVisible(handle(s->edit_box))) PelgorSetFocus(handle(s->edit_box));
        else if (s->sketch_child) PelgorSetFocus(handle(s->sketch_child));
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_paint: return model_window_gone(window, message, wparam, lparam);
    case wm_command: return window_command(record, wparam, lparam);
    case wm_close:
    case wm_sys_command:
        // The system uses the low four bits of the code itself, so they are masked off: a double
        // click on the caption sends 0xF032, which still compares as 0xF030.
        if (message == wm_sys_command && (wparam & 0xFFF0) == sys_maximise) {
            maximise_model_frame(window);
            return 0;
        }
        if (message == wm_sys_command && (wparam & 0xFFF0) != sys_close)
            return PelgorDefWindowProc(window, message, wparam, lparam);
        // A close request becomes the same command the menu sends, but only when no simulation
        // mode is on and no engine job runs. Otherwise a message box says so and the window stays.
        if (classic_simulation_state() == classic_idle && !engine_job_running()) {
            SendMessageEmulation(window, wm_command, cmd_close, 0);
            return 0;
        }
        PelgorMessageBox(GetResourceString(msg_close_while_simulating), GetResourceString(msg_classic_caption),
                         box_exclamation);
        return 1;
    case wm_init_menu_popup:
        // The menus are brought up to date just before one opens, so they needn't follow each
        // change of the selection.
        update_model_window_menus(record);
        update_arrange_menu(record);
        return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

// Looks for the open window of a file, topmost first; null for an empty path or no match. Negative
// flags just look, others also bring the window to the front.
void *find_classic_model_window(const char *path, int flags, int)
{
    if (!path || !*path) return nullptr;
    struct stat wanted {};
    bool have = stat(path, &wanted) == 0;
    for (classic_window_rec *record : classic_model_windows()) {
        tag_sketch_state *s = model_window_state(record);
        std::string mine = model_file_path(s, s->model);
        struct stat st {};
        // Equal text is enough. Otherwise device and inode are compared, so a link or a relative
        // path finds the window too; for a file that doesn't exist only the text can match.
        bool same = mine == path || (have && !mine.empty() && stat(mine.c_str(), &st) == 0 &&
                                     st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino);
        if (!same) continue;
        // Restacked as the Window menu brings it, not only moved in the list of windows
        // (the title named this model while another model's window stayed in front), and
        // on the main thread: a model's open asks from its worker.
        if (flags >= 0)
            run_on_main_thread(request_bring_to_front, [record] {
                bring_window_to_front(model_frame(record), 0, 0);
                set_active_model_window(record);
            });
        return record;
    }
    return nullptr;
}

void invalidate_classic_sketch_window(void *window)
{
    auto *record = static_cast<classic_window_rec *>(window);
    // The pointer comes in untyped and is checked through model_window_state before use. Only the
    // sketch is repainted, not the bars round it.
    if (tag_sketch_state *s = model_window_state(record))
        if (s->sketch_child) PelgorSafeInvalidateRect(handle(s->sketch_child), nullptr, 1);
}

int classic_command_may_go_on(int ask)
{
    // idle goes on as it is: leaving idle would drop the run buffers a tool may still read
    return !ask || classic_simulation_state() == classic_idle || end_simulation_mode(1);
}

// Writes to the status bar of the window given, which need not be the active one. With no active
// window, or a handle that isn't a model frame, the text is dropped.
void sketch_window_status(PelgorHandle window, int kind, const char *text)
{
    if (!is_model_frame(window) || !active) return;
    tag_sketch_state *s = model_window_state(model_record_of(window));
    if (!s || !s->status_window) return;
    set_window_status_text(status_record_of(handle(s->status_window)), kind, text, 0);
}

// Sets or clears the equations tool of a window. The result is 1 only for the active window; for
// another one the tool is still changed but 0 is returned.
int set_equations_tool(int equations, PelgorHandle window)
{
    if (!on_gui_thread()) {
        return run_on_main_thread(request_equations_tool, [=] { return set_equations_tool(equations, window); });
    }
    classic_window_rec *record = is_model_frame(window) ? model_record_of(window) : nullptr;
    tag_sketch_state *s = model_window_state(record);
    if (!s || !active) return 0;
    // Any value but 0 selects tool 7 with kind -1, and 0 resets both to 0. The value 2 selects
    // like 1 but leaves out the repaint.
    s->tool = equations ? equations_tool : 0;
    s->tool_kind = equations ? -1 : 0;
    if (equations != 2) PelgorInvalidateRect(window, nullptr, 1);
    if (record != active) return 0;
    set_window_status_text("");
    return 1;
}
