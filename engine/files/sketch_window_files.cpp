// Commit, save and reload of a classic model window's model.
#include "engine/files/sketch_window_files.h"

#include <cstdio>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/model_recheck.h"
#include "engine/files/model_reform.h"
#include "engine/files/model_save.h"
#include "engine/files/save_model_as.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_origin.h"
#include "engine/sketch/sketch_records.h"

namespace {

constexpr uint8_t state_selected = 0x01;
constexpr uint8_t shape_boxed_word = 8;
constexpr int path_room = 4096;

// A fitted window stores view_zoom_fit in place of its current percentage. The commit writes this
// one value to both the settings and the view record, so the two agree.
int16_t stored_zoom(const tag_sketch_window *w)
{
    return static_cast<int16_t>(w->edit.zoom_mode ? view_zoom_fit : w->zoom);
}

void clear_view_selection(tag_sketch_view *view)
{
    // Numbering starts at 1, and a slot may be null, so each lookup is tested before use.
    for (int i = 1; i < view_record(view)->object_count; i++) {
        unsigned char *object = GetSketchObject(view, i);
        // Only bit 0 is cleared; the other state bits keep their values.
        if (object && object[2]) object[3] &= static_cast<uint8_t>(~state_selected);
    }
}

// Boxed words size themselves again from their text on the next load.
void unsize_boxed_words(tag_sketch_view *view)
{
    for (int i = 1; i < view_record(view)->object_count; i++) {
        tag_node_object *node = sketch_node(view, i);
        // The shape number sits in the low five bits, so the upper three are masked off first:
        // 0x28 & 0x1F gives 8 and matches.
        if (!node || node->kind != sketch_kind_variable || (node->shape & 0x1F) != shape_boxed_word) continue;
        node->width = 0;
        node->height = 0;
    }
}

// Farther out the 16-bit positions of the objects would have no room left.
constexpr int32_t folded_extent_limit = 32000;

bool fits_after_shift(const tag_sketch_extents &e, int32_t dx, int32_t dy)
{
    if (e.min_x > e.max_x) return true;  // nothing placed
    // The sums run in 64 bits, so a large shift cannot wrap around and seem to fit. With min_x
    // -31900 and dx 200 the result is -32100, and the shift is refused.
    auto inside = [](int64_t v) { return v >= -folded_extent_limit && v <= folded_extent_limit; };
    return inside(int64_t{e.min_x} - dx) && inside(int64_t{e.max_x} - dx) && inside(int64_t{e.min_y} - dy) &&
           inside(int64_t{e.max_y} - dy);
}

// Results are narrowed to 16 bits without a test here, so the caller must have passed
// fits_after_shift first. An arrow moves by all its points, a node by its one position, and
// anything else is left alone.
void shift_view_objects(tag_sketch_view *view, int32_t dx, int32_t dy)
{
    for (int i = 1; i < view_record(view)->object_count; i++) {
        if (tag_arrow_object *arrow = sketch_arrow(view, i)) {
            tag_arrow_point *points = arrow_points(arrow);
            for (int p = 0; p < arrow->n_points; p++) {
                points[p].x = static_cast<int16_t>(points[p].x - dx);
                points[p].y = static_cast<int16_t>(points[p].y - dy);
            }
        } else if (tag_node_object *node = sketch_node(view, i)) {
            node->x = static_cast<int16_t>(node->x - dx);
            node->y = static_cast<int16_t>(node->y - dy);
        }
    }
}

// With the origin following the scrolls, what the window scrolled to becomes the view's
// origin: every object moves by the scroll offset (sketch units) and the scroll goes back
// to 0, so the file holds the view as it was seen. A model that fixes its sketch
// coordinates keeps them, and so does a view that would leave the room of the positions.
void fold_scroll_offset(tag_sketch_window *w, tag_sketch_view *view)
{
    // The zoom is a divisor below, so zero or less ends the fold here.
    if (!sketch_origin_follows_scrolls(*w->preferences) || w->zoom <= 0) return;
    if (tag_model_settings *s = settings_of(w->model); s && settings_lines(s)->option_98) return;
    // Scroll 150 at zoom 200 gives 75 sketch units. The division drops the fraction, so scroll 1
    // at zoom 200 gives 0 and by itself moves nothing.
    const auto dx = static_cast<int32_t>(int64_t{w->scroll_x} * 100 / w->zoom);
    const auto dy = static_cast<int32_t>(int64_t{w->scroll_y} * 100 / w->zoom);
    tag_sketch_extents &e = w->edit.extents;
    // Every test comes before the first change: either objects, extents and scroll all move, or
    // none does.
    if ((dx == 0 && dy == 0) || !fits_after_shift(e, dx, dy)) return;
    shift_view_objects(view, dx, dy);
    if (e.min_x <= e.max_x) {
        e.min_x -= dx;
        e.max_x -= dx;
        e.min_y -= dy;
        e.max_y -= dy;
    }
    // Once the shift is in the objects the scroll must be 0, or the next fold would apply it a
    // second time.
    w->scroll_x = 0;
    w->scroll_y = 0;
    sketch_window_invalidate(w);
    sketch_window_update_scrollbars(w, 0);
}

int commit_locked(tag_sketch_window *w, int mode, int flag);

int commit_entry(tag_sketch_window *w, int mode, int flag) { return commit_sketch_view(w, mode, flag); }
int recheck_entry(tag_sketch_window *w, int mode) { return recheck_model_after_edit(w, mode); }
int reform_entry(tag_sketch_window *w, int mode)
{
    model_hnd rewritten = nullptr;
    if (!write_model_from_window(*w->preferences, w->model, mode == 0 ? reform_ask : reform_plain, &rewritten)) return 0;
    // A null or unchanged handle means the window keeps its model and view, and the call still
    // returns 1.
    if (rewritten && rewritten != w->model) {
        w->model = rewritten;
        // The view pointer belongs to the former model, so it is dropped before the same view
        // index is loaded from the new one.
        w->edit.view = nullptr;
        load_sketch_window_view(w, w->view_index, 0, 1, 1);
    }
    return 1;
}

}  // namespace

int commit_sketch_view(tag_sketch_window *w, int mode, int flag)
{
    // A null window or a refused lock gives 0, the same answer as "nothing changed".
    if (!w || !sketch_window_lock(w)) return 0;
    int result = commit_locked(w, mode, flag);
    sketch_window_unlock(w);
    return result;
}

namespace {
// Runs with the window locked by commit_sketch_view. Its early returns need no cleanup, as the
// caller unlocks after each of them.
int commit_locked(tag_sketch_window *w, int mode, int flag)
{
    // This comes before the change flags are read, so a change made by accepting the name counts
    // in this commit. Mode -1 is below 2 and accepts it too.
    if (mode < 2 && w->ops && w->ops->accept_name_edit) w->ops->accept_name_edit(w);
    if (mode == 0) sketch_window_clear_feedback(w);
    tag_model_block *m = model_head(w->model);
    if (!m) return 0;
    // these are what the settings section writes for the window
    if (tag_model_settings *s = settings_of(w->model)) {
        // Recording the zoom and view index does not mark the model as changed.
        settings_lines(s)->zoom_percent = stored_zoom(w);
        settings_lines(s)->current_view = static_cast<int16_t>(w->view_index);
    }
    tag_sketch_view *view = sketch_window_view(w);
    if (view) view_record(view)->zoom = stored_zoom(w);
    if (mode == -1) {
        if (view) clear_view_selection(view);
        // Both flags are tested because this mode returns before view_changed is carried over into
        // model_changed.
        return w->model_changed || w->view_changed ? 1 : 0;
    }
    if (view && w->view_changed) {
        w->model_changed = 1;
        if (flag & commit_fit_boxed_words) unsize_boxed_words(view);
        if (mode == 0) fold_scroll_offset(w, view);
        // the window's own names are resolved by the load; a commit only closes up
        if (mode == 0 && flag) reorder_view_objects(view, 0, nullptr);
        // The edit now lives on in model_changed, which stays set until a save or reload; a second
        // commit therefore still returns 1 but does not fold or renumber again.
        w->view_changed = 0;
    }
    return w->model_changed ? 1 : 0;
}
}  // namespace

int commit_after_name_edit(tag_sketch_window *w)
{
    if (!w || !w->ops || !w->ops->accept_name_edit || !w->ops->accept_name_edit(w)) return 0;
    // Mode 1 leaves scroll, numbering and drag feedback alone. The commit's own result is dropped,
    // since 1 here means a name was accepted.
    commit_sketch_view(w, 1, 0);
    return 1;
}

int save_sketch_window(tag_sketch_window *w, int ask_name, int mode)
{
    if (!w || !model_head(w->model)) return 0;
    if (w->read_only) {
        report(0, msg_box_error, "%s", GetResourceString(msg_read_only_model));
        return 0;
    }
    char path[path_room];
    snprintf(path, sizeof path, "%s", w->path.c_str());
    if (ask_name || !path[0] || !model_file_savable(path)) {
        int form = save_model_as_prompt(w->model, path, sizeof path, mode == 1 ? save_as_ask_text : save_as_ask, *w->preferences);
        // Giving up at the prompt leaves the window's name and change flags untouched.
        if (form == save_as_nothing) return 0;
        w->path = path;
        sketch_window_update_title(w);
    }
    int converted = 0;
    // The save may write another name into path; converted tells the window to take it over.
    if (!save_model_to_file(w->model, path, sizeof path, &converted)) return 0;
    if (converted) {
        w->path = path;
        sketch_window_update_title(w);
    }
    // The name is derived after both possible renames, and the copy goes only once the save has
    // succeeded, so a failed save leaves it on disk.
    std::string recovery = recovery_copy_name(w->path.c_str());
    if (!recovery.empty()) std::remove(recovery.c_str());
    w->model_changed = 0;
    w->protection_level = 0;
    return 1;
}

int reload_sketch_window(tag_sketch_window *w)
{
    if (!w || w->path.empty()) return 0;
    // The new model is loaded before the old one is touched, so a failure leaves the window as it
    // was.
    model_hnd fresh = load_model_text(w->path.c_str(), 1, nullptr, 0, nullptr, *w->preferences);
    if (!fresh) return 0;
    if (!sketch_window_lock(w)) {
        // No window holds the new model yet, so it must be freed here.
        free_model(fresh, 0);
        return 0;
    }
    std::string full = expand_path(nullptr, w->path.c_str());
    size_t slash = full.rfind('/');
    // The folder keeps its closing slash: "/a/b.mdl" gives "/a/", and a name without a slash gives
    // an empty folder.
    std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    read_model_settings(fresh, folder.c_str(), path_basename(full.c_str()), 1, 0);
    model_hnd old = w->model;
    w->model = fresh;
    w->edit.model = fresh;
    w->edit.view = nullptr;
    // The current model is switched before the old one is freed, so it never refers to freed
    // memory.
    replace_current_model(old, fresh);
    free_model(old, 0);
    w->model_changed = 0;
    load_sketch_window_view(w, w->view_index, 0, 1, 0);
    sketch_window_unlock(w);
    return 1;
}

void sketch_window_file_ops(tag_sketch_window_ops *ops)
{
    // accept_name_edit is not filled here, and the commits test it for null before calling it.
    ops->commit_view = commit_entry;
    ops->save = save_sketch_window;
    ops->reload = reload_sketch_window;
    ops->recheck = recheck_entry;
    ops->reform = reform_entry;
}
