// The classic model window's side of the sketch's window-free state.
#include "gui/classic/main/model_window_view.h"

#include "gui/classic/dialogs/delete_choice.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/dialogs/publish_dialog.h"
#include "gui/classic/dialogs/rescale_dialog.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_painter.h"
#include "gui/classic/main/sketch_print.h"
#include "gui/classic/main/sketch_single_copy.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "engine/files/sketch_window_files.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_zoom.h"
#include "gui/winemu/geometry.h"

using namespace winemu;

namespace {

constexpr uint8_t selected_by_find = 2;

classic_window_rec *host_of(tag_sketch_window *w) { return static_cast<classic_window_rec *>(w->host); }

// The sketch's commands run on the engine's thread; what they ask of the window is done on
// the main thread, which owns it and paints from its state.
constexpr uint32_t window_side_request = 33;  // the kind only names the work

void invalidate(tag_sketch_window *w)
{
    run_on_main_thread(window_side_request, [w] {
        classic_window_rec *record = host_of(w);
        show_model_window_sketch(record);
        if (tag_sketch_state *s = model_window_state(record))
            if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 1);
    });
}

void update_scrollbars(tag_sketch_window *w, int reset)
{
    run_on_main_thread(window_side_request, [w, reset] {
        show_model_window_sketch(host_of(w));
        set_sketch_scroll_ranges(host_of(w), reset);
    });
}

void update_title(tag_sketch_window *w)
{
    run_on_main_thread(window_side_request, [w] {
        classic_window_rec *record = host_of(w);
        show_model_window_sketch(record);
        // the title names the view shown
        tag_sketch_state *s = model_window_state(record);
        if (s && s->ready) update_window_title(record, 0, active_model_window() == record);
        // the style bar follows the view shown
        refresh_style_bar(record);
    });
}

int name_edit_open(tag_sketch_window *w)
{
    tag_sketch_state *s = model_window_state(host_of(w));
    return s && s->edit_box && PelgorIsWindowVisible(static_cast<PelgorHandle>(s->edit_box)) ? 1 : 0;
}

int delete_choice(tag_sketch_window *w) { return ask_delete_choice(host_of(w)); }

void select_rectangle(tag_sketch_window *w, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    classic_window_rec *record = host_of(w);
    tag_sketch_state *s = model_window_state(record);
    if (!s) return;
    s->selection_x1 = left, s->selection_y1 = top, s->selection_x2 = right, s->selection_y2 = bottom;
    select_sketch_objects(record, 1, -1);
    w->selection_state = s->selection_state;
}

// The paste items of every model window follow the kept structure.
void structure_kept(tag_sketch_window *)
{
    for (classic_window_rec *record : classic_model_windows()) update_model_window_menus(record);
}

// Reform and clean through the model file's road; the window's record then holds the
// rewritten model, which took the old one's place.
int reform_window_model(tag_sketch_window *w, int mode)
{
    static const auto file_reform = [] {
        tag_sketch_window_ops file{};
        sketch_window_file_ops(&file);
        return file.reform;
    }();
    const int result = file_reform(w, mode);
    if (tag_sketch_state *s = model_window_state(host_of(w)); s && s->model != w->model) s->model = w->model;
    invalidate(w);
    return result;
}

const tag_sketch_window_ops &window_ops()
{
    static const tag_sketch_window_ops ops = [] {
        tag_sketch_window_ops o{};
        o.invalidate = invalidate;
        o.update_scrollbars = update_scrollbars;
        o.update_title = update_title;
        o.record_undo = record_undo_step;
        o.commit_view = commit_sketch_view;
        o.accept_name_edit = [](tag_sketch_window *w) {
            tag_sketch_state *s = model_window_state(host_of(w));
            return s && s->edit_font ? finish_name_entry(host_of(w), 1, 0) : 0;
        };
        o.name_edit_open = name_edit_open;
        o.pick_colour = pick_style_colour;
        o.font_faces = sketch_font_faces;
        o.ask_delete_choice = delete_choice;
        o.select_rectangle = select_rectangle;
        o.structure_kept = structure_kept;
        o.rescale = [](tag_sketch_window *w) { return rescale_window_sketch(host_of(w)); };
        o.reform = reform_window_model;
        // the model check (Ctrl+T) re-checks the window's model as the model file's road does
        tag_sketch_window_ops file{};
        sketch_window_file_ops(&file);
        o.recheck = file.recheck;
        o.choose_view_font = [](tag_sketch_window *w) { return choose_view_font(host_of(w)); };
        o.publish = [](tag_sketch_window *w) { return publish_model_command(model_frame(host_of(w))); };
        o.print_view = [](tag_sketch_window *w) {
            classic_window_rec *record = host_of(w);
            if (!print_setup_dialog(model_frame(record))) return 0;
            return print_or_copy_sketch(record, 0);
        };
        o.copy_picture = [](tag_sketch_window *w, int whole) { print_or_copy_sketch(host_of(w), whole ? 2 : 1); };
        o.copy_single_object = copy_single_sketch_object;
        return o;
    }();
    return ops;
}

}  // namespace

void attach_model_window_sketch(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || s->sketch) return;
    s->sketch = new tag_sketch_window;
    s->sketch->model = s->model;
    s->sketch->ops = &window_ops();
    s->sketch->preferences = &session_preferences();
    s->sketch->host = record;
    attach_style_bar(record);
}

tag_sketch_window *model_window_sketch(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = s ? s->sketch : nullptr;
    if (!w) return nullptr;
    w->client_width = s->client_width;
    w->client_height = s->client_height;
    w->scroll_x = s->scroll_x;
    w->scroll_y = s->scroll_y;
    w->zoom = static_cast<int32_t>(s->zoom);
    set_sketch_zoom_mode(&w->edit, s->zoom_mode);
    w->selection_state = s->selection_state;
    w->current_object = s->current_object;
    w->highlighted_object = s->highlighted_object;
    w->layer = s->current_layer;
    w->protection_level = s->lock_level;
    w->read_only = s->read_only;
    return w;
}

void show_model_window_sketch(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = s ? s->sketch : nullptr;
    if (!w) return;
    // an undo or redo that exchanges models leaves the window with the other one: the
    // window saves, closes and frees the model it shows
    if (w->model) s->model = w->model;
    // a view loaded anew starts without a selection, unless a find selected its word there
    bool new_view = s->view_index != w->view_index;
    s->view_index = w->view_index;
    s->zoom = w->zoom;
    s->zoom_mode = static_cast<uint8_t>(get_sketch_zoom_mode(&w->edit));
    s->scroll_x = w->scroll_x;
    s->scroll_y = w->scroll_y;
    // the controls over the old view's input/output objects go; the new view's come with
    // its next paint
    if (new_view) {
        close_io_object_controls(record);
        set_io_control_state(record, view_has_io_objects(record) ? 1 : 0);
    }
    s->selection_state = new_view && w->selection_state != selected_by_find ? 0 : w->selection_state;
    w->selection_state = s->selection_state;
    s->current_object = static_cast<int16_t>(w->current_object);
    s->highlighted_object = static_cast<int16_t>(w->highlighted_object);
    const tag_sketch_extents &e = w->edit.extents;
    if (e.min_x > e.max_x) {
        s->extent_left = s->extent_top = 0;
        s->extent_right = s->client_width;
        s->extent_bottom = s->client_height;
    } else {
        // the drawing starts at the sketch's origin at the latest
        s->extent_left = e.min_x < 0 ? e.min_x : 0;
        s->extent_top = e.min_y < 0 ? e.min_y : 0;
        s->extent_right = e.max_x;
        s->extent_bottom = e.max_y;
    }
    if (w->model_changed || w->view_changed) mark_model_window_changed(record);
    w->model_changed = w->view_changed = 0;
}
