// View list commands and the search for a variable's words across the views.
#include "engine/sketch/sketch_view_commands.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/session_record.h"
#include "engine/sketch/sketch_view_list.h"
#include "engine/sketch/view_links.h"
#include "engine/sketch/view_reconcile.h"

namespace {

// Carries out the menu commands that make, rename, delete, choose, reorder and hide views, and
// finds a variable's words across them. The commands work on a window that holds the model, the
// index of the shown view and its address in edit.view; the last two must be kept in step whenever
// the view list changes. Pending edits are committed before another view is loaded or the order
// changes, and changes to the model set model_changed. Each command returns 1, also when the user
// cancels or there is nothing to do.
constexpr uint8_t state_selected = 0x01;

int view_count(tag_sketch_window *w) { return model_head(w->model) ? model_head(w->model)->sketch_view_count : 0; }

const char *view_name(tag_sketch_window *w, int index)
{
    tag_sketch_view *view = sketch_view_at(w->model, index);
    return view ? view_record(view)->name : "";
}

// The number of a variable word of sym in view after start, or 0.
int next_word_of(tag_sketch_view *view, uint32_t sym, int start)
{
    // The search begins behind start, so 0 covers the whole view. No object has number 0, which
    // leaves it free to mean "not found".
    int count = view ? view_record(view)->object_count : 0;
    for (int i = start + 1; i < count; i++)
        if (word_symbol(view, i) == sym) return i;
    return 0;
}

// The one selected variable word of the view, or 0 (none, or more than one).
int single_selected_word(tag_sketch_view *view)
{
    int found = 0;
    int count = view ? view_record(view)->object_count : 0;
    for (int i = 1; i < count; i++) {
        tag_node_object *node = sketch_node(view, i);
        if (!node || node->kind != sketch_kind_variable || !(node->spare_3 & state_selected)) continue;
        // A second selected word makes the choice unclear, so the answer is 0 and the find command
        // asks for a name instead.
        if (found) return 0;
        found = i;
    }
    return found;
}

void clear_selection(tag_sketch_view *view)
{
    int count = view ? view_record(view)->object_count : 0;
    for (int i = 1; i < count; i++) {
        unsigned char *object = GetSketchObject(view, i);
        // Only the selection bit is cleared; the other state bits, such as the background bit
        // 0x02, stay. Records of kind 0 are passed over.
        if (object && object[2]) object[3] &= static_cast<uint8_t>(~state_selected);
    }
}

// Scrolls so that the object's box shows when its centre lies outside the window.
void scroll_to_object(tag_sketch_window *w, const tag_node_object *node)
{
    // Object positions are scaled by the zoom in percent and then shifted by the scroll position.
    // At zoom 100, x 500, width 40, a client width of 400 and no scroll, cx is 500, so scroll_x
    // becomes 540 - 400 = 140 and the centre lands at 360. Each axis is treated alone, and one
    // whose centre already shows is left as it is.
    const int z = w->zoom;
    const int cx = node->x * z / 100 - w->scroll_x, cy = node->y * z / 100 - w->scroll_y;
    if (cx < 0) w->scroll_x = (node->x - node->width) * z / 100;
    else if (cx > w->client_width) w->scroll_x = (node->x + node->width) * z / 100 - w->client_width;
    if (cy < 0) w->scroll_y = (node->y - node->height) * z / 100;
    else if (cy > w->client_height) w->scroll_y = (node->y + node->height) * z / 100 - w->client_height;
}

void load_view(tag_sketch_window *w, int index, int step)
{
    sketch_window_commit(w, 0, 0);
    load_sketch_window_view(w, index, step, 0, 0);
}

}  // namespace

int new_view_command(tag_sketch_window *w)
{
    tag_sketch_view *shown = sketch_window_view(w);
    // The font is copied by value before anything else happens, since making a view can invalidate
    // the address of the shown one. The new view thus takes over the shown view's font, or the
    // default font when none is shown.
    yfont font = shown ? view_record(shown)->font : sketch_default_font(w->preferences->proportional_face);
    sketch_window_commit(w, 0, 0);
    if (!load_sketch_window_view(w, -1, 0, 0, 0)) return 1;
    view_record(w->edit.view)->font = font;
    w->model_changed = 1;
    return 1;
}

int rename_view_command(tag_sketch_window *w)
{
    if (!sketch_window_view(w)) return 1;
    const char *answer =
        prompt_text_input(w->host, GetResourceString(msg_rename_view_title), view_name(w, w->view_index), nullptr);
    // Cancelling and an empty answer both leave the name alone.
    if (!answer || !*answer) return 1;
    if (sketch_view_rename(w->model, w->view_index, answer)) {
        w->view_changed = 1;
        w->model_changed = 1;
        sketch_window_update_title(w);
    }
    return 1;
}

int delete_view_command(tag_sketch_window *w)
{
    if (!sketch_window_view(w)) return 1;
    // The name is copied because it lies inside the view record that is about to be removed.
    std::string name = view_name(w, w->view_index);
    if (message_box_printf(GetResourceString(msg_delete_view_ask), name.c_str()) != 1) return 1;
    if (!sketch_view_remove(w->model, w->view_index, view_look_of(*w->preferences))) return 1;
    // The window must let go of the removed view before view 0 is loaded. The load is called
    // directly, not through load_view, which would first commit edits to a view that is gone.
    w->edit.view = nullptr;
    w->view_index = -1;
    w->model_changed = 1;
    load_sketch_window_view(w, 0, 0, 0, 0);
    return 1;
}

int choose_view_command(tag_sketch_window *w)
{
    if (!model_head(w->model)) return 1;
    int count = view_count(w);
    std::vector<const char *> items;
    for (int i = 0; i < count; i++) items.push_back(view_name(w, i));
    // The extra entry stands at index count, right behind the views, and chosen_view_reply relies
    // on that place: with three views, 0 to 2 choose a view and 3 makes a new one.
    items.push_back(GetResourceString(msg_new_view_entry));
    int chosen = choose_one_from_list(GetResourceString(msg_choose_view_title), items.data(),
                                      static_cast<int>(items.size()), w->view_index);
    // the toolkit's list answers later, through the reply command
    if (chosen >= 0) chosen_view_reply(w, chosen);
    return 1;
}

// Takes the answer of choose_view_command, at once or later. The views are counted afresh, so the
// index is checked against the list as it is now; a view with an empty name is not loaded.
int chosen_view_reply(tag_sketch_window *w, int index)
{
    int count = view_count(w);
    if (!model_head(w->model) || index < 0 || index > count) return 1;
    if (index == count) return new_view_command(w);
    if (!*view_name(w, index)) return 1;
    load_view(w, index, 0);
    return 1;
}

int step_view_command(tag_sketch_window *w, int step)
{
    int target = w->view_index + step;
    // A step past either end of the list does nothing.
    if (!valid_view_index(w, target)) return 1;
    load_view(w, target, step);
    return 1;
}

int reorder_views_command(tag_sketch_window *w)
{
    int count = view_count(w);
    if (count < 1) return 1;
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) names.emplace_back(view_name(w, i));
    std::vector<char *> pointers;
    // The pointers are collected in a second loop, once names has stopped growing; growth could
    // move the strings and leave earlier pointers dangling.
    for (std::string &name : names) pointers.push_back(name.data());
    int *order = order_names_dialog(GetResourceString(msg_view_order_title), pointers.data(), count);
    if (!order) return 1;
    std::vector<int> new_order(order, order + count);
    free(order);
    sketch_window_commit(w, 0, 0);
    int shown_at = -1;
    for (int k = 0; k < count; k++)
        if (new_order[static_cast<size_t>(k)] == w->view_index) shown_at = k;
    if (!apply_view_order(w->model, new_order)) return 1;
    if (shown_at >= 0) {
        w->view_index = shown_at;
        // The address is taken again because the same index may now stand for another view.
        w->edit.view = sketch_view_at(w->model, shown_at);
    }
    w->view_changed = 1;
    w->model_changed = 1;
    sketch_window_update_title(w);
    return 1;
}

// Command 434 switches between hidden and shown; any other command switches the unlinked flag, and
// only while the view is not hidden.
int set_view_list_mode(tag_sketch_window *w, int command)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!view) return 1;
    int index = w->view_index;
    if (command == 434) {
        if (!view_is_hidden(w->model, index)) {
            // one view is shown beneath the others at a time
            for (int hidden : hidden_views(w->model))
                if (hidden != index) sketch_view_show(w->model, hidden);
            sketch_view_hide(w->model, index);
        } else {
            sketch_view_show(w->model, index);
        }
    } else if (!view_is_hidden(w->model, index)) {
        tag_view_record *v = view_record(sketch_view_at(w->model, index));
        v->option = (v->option & view_flag_unlinked) ? 0 : view_flag_unlinked;
    }
    w->view_changed = 1;
    w->model_changed = 1;
    sketch_window_commit(w, 1, 0);
    load_sketch_window_view(w, index, 0, 1, 1);
    // The flags are read after the reload and through the window's current index, so the menu
    // marks reflect the view now loaded.
    uint8_t flags = view_record(sketch_view_at(w->model, w->view_index))->option;
    if (w->ops && w->ops->check_menu_item) {
        w->ops->check_menu_item(w, 434, flags & view_flag_hidden, 1);
        w->ops->check_menu_item(w, 435, !(flags & view_flag_unlinked), !(flags & view_flag_hidden));
    }
    return 1;
}

// Command 361 looks for the workbench variable from the start of the view, and 362 goes on from
// the one selected word. Any other command, or either of these without a symbol, asks for a name.
int find_variable_on_sketch(tag_sketch_window *w, int command)
{
    if (!model_head(w->model) || !sketch_window_view(w)) return 1;
    uint32_t sym = 0;
    int start = 0;
    if (command == 361) {
        tag_workbench_fields *bench = model_workbench(w->model);
        sym = bench ? bench->sym_off : 0;
    } else if (command == 362) {
        start = single_selected_word(w->edit.view);
        sym = start ? word_symbol(w->edit.view, start) : 0;
    }
    sketch_window_clear_feedback(w);
    if (!sym) {
        start = 0;
        char *name = choose_variable_name(0, GetResourceString(msg_find_variable_title), nullptr, 0, 0, 0, nullptr);
        if (!name || !*name) return 1;
        sym = find_symbol(w->model, name, 0);
        if (!sym) return 1;
    }
    w->search_symbol = sym;

    int found = next_word_of(w->edit.view, sym, start);
    if (!found) {
        // the later views, wrapping round, and at last this view from its start
        int count = view_count(w);
        for (int k = 1; k <= count && !found; k++) {
            // With three views and view 1 shown, the order is 2, 0, 1. The last round searches the
            // shown view from its start, so words at or before start are found too and a sole word
            // is found again.
            int index = (w->view_index + k) % count;
            tag_sketch_view *view = sketch_view_at(w->model, index);
            if (!*view_record(view)->name || !view_record(view)->pool) continue;
            if (!next_word_of(view, sym, 0)) continue;
            if (index != w->view_index) load_view(w, index, 0);
            // The search is repeated on edit.view, since the number used below must belong to the
            // view the window holds after loading.
            found = next_word_of(w->edit.view, sym, 0);
        }
    }
    if (!found) {
        report(0, msg_box_error, GetResourceString(msg_variable_on_no_view), symbol_display_name(w->model, sym, 0));
        return 1;
    }
    tag_node_object *node = sketch_node(w->edit.view, found);
    scroll_to_object(w, node);
    sketch_window_update_scrollbars(w, 0);
    clear_selection(w->edit.view);
    node->spare_3 |= state_selected;
    // A word with the attached shape is selected together with its valve, which is expected at the
    // number just before it.
    tag_node_object *valve = sketch_node(w->edit.view, found - 1);
    if ((node->shape & node_shape_attached) && valve && valve->kind == sketch_kind_valve) valve->spare_3 |= state_selected;
    w->current_object = 0;
    w->selection_state = 2;
    sketch_window_invalidate(w);
    return 1;
}
