// The live controls over the input/output objects of classic model windows: input sliders
// over slider objects and the output windows of custom graph and tool output objects,
// their control state, the rectangle handed to an output window, and a control drawn into
// a print or picture context.
#include "gui/classic/main/io_object_controls.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <strings.h>

#include "gui/classic/outputs/analysis_palette.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/slider_control.h"
#include "engine/files/graph_definitions.h"
#include "engine/files/live_sliders.h"
#include "engine/files/selected_slot.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/scratch.h"
#include "engine/session/output_boxes_quiet.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/tool_sets.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t slider_style = 0x54000000;  // child, visible, sibling clipping
constexpr int8_t io_slider = 0, io_graph = 1, io_tool = 2;
constexpr uint64_t cmd_close = 492;
constexpr uint8_t results_on_screen = 2;
constexpr uint32_t io_request = 31;

struct io_control {
    PelgorHandle window = nullptr;
    int8_t type = io_slider;
};
struct io_window {
    int state = 0;
    std::map<int, io_control> controls;  // object number -> control window
};
std::map<classic_window_rec *, io_window> windows;  // main thread only
// set while controls are made: a tool's message box may repaint the sketch meanwhile
bool updating = false;


struct control_rect {
    int32_t x = 0, y = 0, width = -1, height = -1;
} last_rect;


bool is_io_object(const tag_node_object *n)
{
    return n && n->kind == sketch_kind_comment && (n->flags & node_flag_reference);
}

// The object's rectangle in window pixels, kept as the last control rectangle.
control_rect object_rect(const tag_sketch_state *s, const tag_node_object *n)
{
    control_rect r;
    r.x = static_cast<int32_t>((n->x - n->width) * s->zoom / 100 - s->scroll_x);
    r.y = static_cast<int32_t>((n->y - n->height) * s->zoom / 100 - s->scroll_y);
    r.width = static_cast<int32_t>(2 * n->width * s->zoom / 100);
    r.height = static_cast<int32_t>(2 * n->height * s->zoom / 100);
    return r;
}

// Binds the slider to the constant its text names while results are shown or the live
// mode runs, and gives it the range the text and the variable give.
void set_up_slider(PelgorHandle slider, model_hnd model, const tag_node_object *n)
{
    std::string reference;
    tag_typed_range typed{missing_value, missing_value, missing_value};
    uint32_t symbol = 0;
    int64_t slot = 0;
    if (input_slider_text_read(model, node_object_text(n), &reference, &typed)) {
        symbol = find_symbol(model, reference.data(), 0);
        int type = symbol ? selected_value_slot(model, symbol, &slot, nullptr) : -1;
        // bound while its value can change: results on screen, set-up and the live mode
        const bool live = run_ctx->simulation_state == results_on_screen || session_live_state() == 2 ||
                          classic_simulation_state() == classic_setup;
        if (!(live && type == CONSTANT)) slot = 0;
    }
    double v = slot && run_ctx->sess_vals ? run_ctx->sess_vals[slot] : 0;
    tag_slider_range range = input_slider_range(model, symbol, v, typed);
    SendMessageEmulation(slider, slider_msg_background, 0, -1);
    SendMessageEmulation(slider, slider_msg_set_minimum, 0, reinterpret_cast<int64_t>(&range.minimum));
    SendMessageEmulation(slider, slider_msg_set_maximum, 0, reinterpret_cast<int64_t>(&range.maximum));
    SendMessageEmulation(slider, slider_msg_set_increment, 0, reinterpret_cast<int64_t>(&range.step));
    SendMessageEmulation(slider, slider_msg_show_labels, 1, 0);
    SendMessageEmulation(slider, slider_msg_set_slot, 0, slot);
}

// A slider is ours to destroy; an output window closes itself (and frees its record). The
// close is sent, not posted: a custom graph shown again closes its old window itself, and
// the window made next may take the old handle before a posted close arrives.
void close_control(const io_control &control)
{
    if (!control.window || !PelgorIsWindow(control.window)) return;
    if (control.type == io_slider) PelgorSafeDestroyWindow(control.window);
    else SendMessageEmulation(control.window, wm_command, cmd_close, 0);
}

// The analysis tool of that name (letter case ignored), row by row; null when none.
tool_hnd find_analysis_tool(const std::string &name)
{
    tag_tool_set *table = tool_table(0);
    if (!table || !table->slots) return nullptr;
    for (int32_t i = 0; i < table->rows * table->per_row; i++)
        if (tool_hnd tool = table->slots[i]; tool && strcasecmp(tool_name(tool), name.c_str()) == 0) return tool;
    return nullptr;
}

// Shows what an output object names, with the sketch window as the embedded-output parent,
// so that the output's window comes over the object's rectangle: the new window, or null
// when the creator made none.
PelgorHandle show_embedded_output(PelgorHandle sketch, model_hnd model, const tag_node_object *n)
{
    const char *stored = node_object_text(n);
    if (!stored) return nullptr;
    const std::string plain = decode_comment_reference(model, stored);
    set_embedded_output_parent(sketch);
    if (n->label_position == io_graph) {
        find_custom_graph(model, plain.c_str(), 0, custom_graph_on_sketch, session_preferences(), session_live_state());
    } else {
        std::string variable, tool_name_text;
        io_settings_split(plain, &variable, &tool_name_text);
        if (tool_hnd tool = find_analysis_tool(tool_name_text); tool && !variable.empty()) {
            set_workbench_variable_from_text(variable.c_str(), 0, -1, -1, 1, 1, nullptr);
            run_tool_outputs(tool, 0);
        }
    }
    PelgorHandle made = embedded_output_parent();
    set_embedded_output_parent(nullptr);
    return made != sketch ? made : nullptr;
}

void close_controls(classic_window_rec *window)
{
    auto found = windows.find(window);
    if (found == windows.end() || found->second.state != 2) return;
    for (auto &[object, control] : found->second.controls) close_control(control);
    found->second.controls.clear();
    found->second.state = 1;
}

void update_controls(classic_window_rec *window, int keep)
{
    tag_sketch_state *s = model_window_state(window);
    io_window &io = windows[window];
    if (updating || !s || io.state == 0 || !s->model || s->model != session_model()) return;
    updating = true;
    std::optional<output_boxes_quiet> quiet;
    if (keep == io_keep_live) quiet.emplace();
    if (io.state == 2 && keep == 0) close_controls(window);
    int state = keep ? io.state : 0;
    io.state = 0;  // cleared while the controls are made
    // tool outputs change the workbench variable: it is put back afterwards
    tag_workbench_fields *workbench = model_workbench(s->model);
    const tag_workbench_fields kept = workbench ? *workbench : tag_workbench_fields{};
    scratch_held hold;
    auto sketch = static_cast<PelgorHandle>(s->sketch_child);
    tag_sketch_view *view = sketch_state_view(s);
    for (int i = 1; view && i < view->object_count; i++) {
        auto *n = reinterpret_cast<const tag_node_object *>(GetSketchObject(view, i));
        if (!is_io_object(n)) continue;
        control_rect r = object_rect(s, n);
        last_rect = r;
        io_control &control = io.controls[i];
        if (control.window && !PelgorIsWindow(control.window)) control = {};  // it closed itself
        if (n->label_position == io_slider) {
            const bool make = keep == 0 || !control.window;
            if (make)
                control = {PelgorSafeCreateWindow(0, classic_class_name(class_vslider), "10.0", slider_style, r.x, r.y,
                                                  r.width - 3, r.height - 3, sketch, 0, nullptr, nullptr),
                           io_slider};
            // a live result leaves a slider it finds alone: the user may be dragging it
            if (control.window && (make || keep != io_keep_live)) set_up_slider(control.window, s->model, n);
        } else if (n->label_position == io_graph || n->label_position == io_tool) {
            const int8_t type = n->label_position;
            if (PelgorHandle made = show_embedded_output(sketch, s->model, n)) {
                if (control.window != made) close_control(control);
                control = {made, type};
            }
            // the show may have moved the view's objects
            view = sketch_state_view(s);
        }
        state = 2;
    }
    if (workbench && (workbench = model_workbench(s->model))) *workbench = kept;
    io.state = state;
    updating = false;
}

}  // namespace

int view_has_output_objects(classic_window_rec *window)
{
    tag_sketch_state *s = model_window_state(window);
    tag_sketch_view *view = s ? sketch_state_view(s) : nullptr;
    for (int i = 1; view && i < view->object_count; i++) {
        auto *n = reinterpret_cast<const tag_node_object *>(GetSketchObject(view, i));
        if (is_io_object(n) && (n->label_position == io_graph || n->label_position == io_tool)) return 1;
    }
    return 0;
}

void reopen_output_controls(classic_window_rec *window)
{
    tag_sketch_state *s = model_window_state(window);
    const int mode = classic_simulation_state();
    // input sliders only while values are set up or live; outputs always
    const bool sliders_wanted = (mode == classic_setup || mode == classic_live) && view_has_io_objects(window);
    if (updating || !s || (!sliders_wanted && !view_has_output_objects(window))) return;
    io_window &io = windows[window];
    if (io.state == 0) io.state = 1;  // a view with outputs wants their controls
    if (io.state != 1 || (s->action_code != 0 && s->action_code != -1)) return;
    // an output that cannot be shown yet (no run) stays away
    output_boxes_quiet quiet;
    update_sketch_sliders(window, 0);
}

int view_has_io_objects(classic_window_rec *window)
{
    tag_sketch_state *s = model_window_state(window);
    tag_sketch_view *view = s ? sketch_state_view(s) : nullptr;
    for (int i = 1; view && i < view->object_count; i++)
        if (is_io_object(reinterpret_cast<const tag_node_object *>(GetSketchObject(view, i)))) return 1;
    return 0;
}

PelgorHandle io_object_control(classic_window_rec *window, int object)
{
    auto found = windows.find(window);
    if (found == windows.end()) return nullptr;
    auto control = found->second.controls.find(object);
    return control == found->second.controls.end() ? nullptr : control->second.window;
}

void forget_io_object_controls(classic_window_rec *window)
{
    close_io_object_controls(window);
    windows.erase(window);
}

int io_control_state(classic_window_rec *window)
{
    auto found = windows.find(window);
    return found == windows.end() ? 0 : found->second.state;
}

void set_io_control_state(classic_window_rec *window, int state) { windows[window].state = state; }

void update_sketch_sliders(classic_window_rec *window, int keep)
{
    run_on_main_thread(io_request, [&] {
        update_controls(window, keep);
        return 1;
    });
}

void close_io_object_controls(classic_window_rec *window)
{
    run_on_main_thread(io_request, [&] {
        close_controls(window);
        return 1;
    });
}

void refresh_input_slider_values(classic_window_rec *window, PelgorHandle except)
{
    auto found = windows.find(window);
    if (found == windows.end()) return;
    for (auto &[object, control] : found->second.controls)
        if (control.type == io_slider && control.window && control.window != except && PelgorIsWindow(control.window))
            SendMessageEmulation(control.window, slider_msg_set_value, 0, 0);
}

void refresh_classic_sketch_sliders()
{
    for (classic_window_rec *r : classic_model_windows())
        if (model_window_state(r) && model_window_state(r)->model == session_model() && io_control_state(r) != 0)
            update_sketch_sliders(r, 0);
}

int refresh_model_io_objects()
{
    for (classic_window_rec *r : classic_model_windows()) {
        tag_sketch_state *s = model_window_state(r);
        if (!s || s->model != session_model()) continue;
        if (io_control_state(r) == 0 && view_has_output_objects(r)) set_io_control_state(r, 1);
        update_sketch_sliders(r, 1);
    }
    return graph_open_outputs().empty() ? 0 : 1;
}

int take_io_object_rect(int32_t *x, int32_t *y, int32_t *width, int32_t *height)
{
    if (last_rect.width == -1 || last_rect.height == -1) return 0;
    *x = last_rect.x, *y = last_rect.y, *width = last_rect.width, *height = last_rect.height;
    last_rect.width = last_rect.height = -1;
    return 1;
}

int print_io_object(classic_window_rec *window, int object)
{
    auto found = windows.find(window);
    tag_sketch_state *s = model_window_state(window);
    auto *dc = window ? static_cast<tag_draw_context *>(window->draw_context) : nullptr;
    if (found == windows.end() || !s || !dc || !dc->drawing_device) return 0;
    auto control = found->second.controls.find(object);
    if (control == found->second.controls.end() || !control->second.window || !PelgorIsWindow(control->second.window))
        return 0;
    auto *n = reinterpret_cast<const tag_node_object *>(GetSketchObject(sketch_state_view(s), object));
    if (!n) return 0;
    control_rect r = object_rect(s, n);
    const bool printing = dc->printer_kind != 0;
    const double rx = printing ? static_cast<double>(cm_to_device(dc, 1, 2.54)) / std::max(1, cm_to_device(nullptr, 1, 2.54)) : 1;
    const double ry = printing ? static_cast<double>(cm_to_device(dc, 0, 2.54)) / std::max(1, cm_to_device(nullptr, 0, 2.54)) : 1;
    PelgorRect place{static_cast<int32_t>((r.x + 1) * rx), static_cast<int32_t>((r.y + 1) * ry),
                     static_cast<int32_t>((r.x + r.width - 1) * rx), static_cast<int32_t>((r.y + r.height - 1) * ry)};
    if (control->second.type != io_slider)
        return paint_output_into(output_record_of_window(control->second.window), dc, place);
    auto *slider = reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(control->second.window, 0));
    if (!slider) return 0;
    // laid out for the context, drawn, then laid out for its window again
    tag_slider_record copy = *slider;
    copy.edit = nullptr;
    copy.window = nullptr;
    layout_slider(nullptr, dc, &copy, &place);
    PelgorHandle device = dc->drawing_device;
    PelgorHandle track = PelgorCreateSolidBrush(PelgorGetSysColor(16));
    PelgorHandle old = PelgorSelectObject(device, track);
    PelgorRectangle(device, copy.track_left, copy.track_top, copy.track_left + copy.track_width, copy.track_top + copy.track_height);
    PelgorSelectObject(device, old);
    PelgorDeleteObject(track);
    PelgorRectangle(device, copy.thumb_left, copy.thumb_top, copy.thumb_left + copy.thumb_width, copy.thumb_top + copy.thumb_height);
    char text[16] = "";
    if (slider->edit) PelgorGetWindowText(slider->edit, text, sizeof text);
    PelgorSetBkMode(device, 1);
    PelgorRectangle(device, copy.edit_left, copy.edit_top, copy.edit_left + copy.edit_width, copy.edit_top + copy.edit_height);
    PelgorTextOut(device, copy.edit_left + static_cast<int32_t>(3 * rx), copy.edit_top + static_cast<int32_t>(ry), text, -1);
    PelgorInvalidateRect(control->second.window, nullptr, 1);
    return 1;
}
