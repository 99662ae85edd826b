// The model window's command dispatcher and its command switch.
#include "engine/sketch/sketch_command.h"
#include "engine/runtime/scratch_record.h"

#include <string>
#include <vector>

#include "engine/model/units_check.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/sketch/sketch_edit_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_view_commands.h"
#include "engine/sketch/sketch_window.h"
#include "engine/sketch/sketch_zoom.h"
#include "engine/runtime/message_tally.h"

namespace {
// Runs on a worker: the record lives in scratch memory, which the job's hold keeps.
int run_command_job(void *argument)
{
    return sketch_command(static_cast<tag_sketch_command_rec *>(argument));
}

bool runs_on_worker(int32_t command)
{
    switch (command) {
    case 343: case 383: case 495: case 531: case 535: case 541: case 587: case 588: return true;
    default: return false;
    }
}

// The layer list's entries and the commands its choice sends (which only the classic
// sketch's own layer handling would act on).
constexpr int first_layer_command = 403;
constexpr int layer_entries = 18;
const tag_sketch_window_ops no_window_ops{};

bool run_is_active() { return sketch_run_active() != 0; }

bool guarded_by_live_end(int32_t command)
{
    switch (command) {
    case 322: case 323: case 324: case 366: case 424: case 425: case 433: case 487: case 494: case 496: case 497:
    case 531: case 541:
        return true;
    default: return false;
    }
}

int layer_list_command(tag_sketch_command_rec *record)
{
    auto *w = static_cast<tag_sketch_window *>(record->window);
    std::vector<std::string> texts;
    texts.emplace_back(GetResourceString(msg_layer_base));
    for (int i = 1; i <= layer_entries - 2; i++) {
        std::string format = GetResourceString(msg_layer_numbered);
        size_t at = format.find("%d");
        texts.push_back(at == std::string::npos ? format : format.substr(0, at) + std::to_string(i) + format.substr(at + 2));
    }
    texts.emplace_back(GetResourceString(msg_layer_all));
    std::vector<const char *> items;
    for (const std::string &text : texts) items.push_back(text.c_str());
    int chosen = choose_one_from_list(GetResourceString(msg_layer_list_title), items.data(), layer_entries, w->layer);
    // the toolkit's list answers later, through the reply command
    if (chosen < 0) return 1;
    return dispatch_sketch_command(record->caller, w, first_layer_command + chosen, sketch_command_from_engine);
}

// Saves the model again in the new binary form, the user choosing its file.
int new_binary_format_command(tag_sketch_window *w, const tag_sketch_window_ops *ops)
{
    if (!ops->save) return 0;
    if (get_sim_mode() > 0) {
        report(0, msg_box_error, "%s\n%s", GetResourceString(msg_convert_before_scripts), w->path.c_str());
        set_sim_mode(0, 0);
        return 1;
    }
    PelgorMessageBox(GetResourceString(msg_now_binary_format), GetResourceString(msg_save_warning_caption), 0);
    if (!model_head(w->model) || run_is_active()) return 1;
    // a plain reform first, its options dialog when that fails
    if (ops->reform && !ops->reform(w, 1) && !ops->reform(w, 0)) return 0;
    sketch_window_commit(w, 0, 0);
    ops->save(w, 1, 0);
    return 1;
}

// The view's default font: the words fit the new font when its extent may have changed.
int choose_view_font_command(tag_sketch_window *w, const tag_sketch_window_ops *ops)
{
    if (!ops->choose_view_font) return 0;
    if (run_is_active() || !sketch_window_view(w)) return 1;
    const int result = ops->choose_view_font(w);
    if (result <= 0) return 1;
    w->view_changed = 1;
    // commit flag 1 closes up the numbering; 2 also fits boxed words to their text anew
    sketch_window_commit(w, 0, result == 1 ? 1 : 2);
    load_sketch_window_view(w, w->view_index, 1, 1, 1);
    sketch_window_invalidate(w);
    return 1;
}

bool engine_busy()
{
    lock_with_timeout(&GV.counters_mutex, -1);
    bool busy = GV.worker_job_count != 0;
    pthread_mutex_unlock(&GV.counters_mutex);
    return busy;
}
}  // namespace

int sketch_command_is_ignored(int32_t command)
{
    if (command < first_sketch_command || command > last_sketch_command) return 1;
    struct {
        int32_t first, last;
    } const ignored[] = {{316, 321}, {325, 325}, {342, 344}, {347, 347}, {349, 353}, {355, 357},
                         {374, 374}, {383, 420}, {422, 423}, {437, 438}, {444, 486}, {493, 493},
                         {498, 530}, {533, 540}};
    for (const auto &range : ignored)
        if (command >= range.first && command <= range.last) return 1;
    return 0;
}

int sketch_command(tag_sketch_command_rec *record)
{
    if (!record) return 0;
    if (sketch_command_is_ignored(record->command)) return 1;
    auto *w = static_cast<tag_sketch_window *>(record->window);
    if (!w) return 0;
    const int command = record->command;
    const tag_sketch_window_ops *ops = w->ops ? w->ops : &no_window_ops;
    // commands that change the model or the file wait for the end of a live simulation
    if (guarded_by_live_end(command) && ops->end_live_simulation && !ops->end_live_simulation(w, 1)) return 1;
    if (is_sketch_edit_command(command)) return sketch_edit_command(record->caller, w, command, record->parameter);
    switch (command) {
    case 322: return new_view_command(w);
    case 323: return rename_view_command(w);
    case 324: return delete_view_command(w);
    case 326: return choose_view_command(w);
    case 439: return chosen_view_reply(w, static_cast<int>(record->parameter));
    case 327: return step_view_command(w, -1);
    case 328: return step_view_command(w, 1);
    case 359:
        if (!ops->set_tool) return 0;
        w->action_code = 0;
        ops->set_tool(w, 0);
        return 1;
    case 360: case 361: case 362: return find_variable_on_sketch(w, command);
    case 365:
        sketch_window_invalidate(w);
        if (ops->close_io_controls) ops->close_io_controls(w);
        return 1;
    case 366: return reorder_views_command(w);
    case view_font_command: return choose_view_font_command(w, ops);
    case 424: case 425:
        w->highlighted_object = 0;
        sketch_undo_redo(w, command == 425);
        return 1;
    case 367: case 368: case 369: case 370: case 371: case 372: case 436: return zoom_command(w, command);
    case 421: return layer_list_command(record);
    case 443:
        return dispatch_sketch_command(record->caller, w, first_layer_command + static_cast<int>(record->parameter),
                                       sketch_command_from_engine);
    case 430:
        if (!ops->show_reference_values) return 0;
        w->reference_values = !w->reference_values;
        if (ops->check_menu_item) ops->check_menu_item(w, 430, w->reference_values, 1);
        ops->show_reference_values(w, w->reference_values);
        sketch_window_invalidate(w);
        return 1;
    case 433:
        if (!ops->publish) return 0;
        if (model_head(w->model)) ops->publish(w);
        return 1;
    case 434: case 435: return set_view_list_mode(w, command);
    case 487:
        if (!ops->save) return 0;
        sketch_window_commit(w, 0, 1);
        ops->save(w, 0, 0);
        return 1;
    case 494:
        if (!ops->save) return 0;
        // a cancelled dialog leaves the old name, under which the second save writes
        sketch_window_commit(w, 0, 0);
        ops->save(w, 1, 0);
        sketch_window_commit(w, 0, 0);
        ops->save(w, 0, 0);
        return 1;
    case 488:
        if (!ops->print_view) return 0;
        ops->print_view(w);
        return 1;
    case 492: return ops->close_window ? ops->close_window(w) : 0;
    case 495:
        if (!ops->reform) return 0;
        if (!model_head(w->model) || run_is_active()) return 1;
        // the window's edits go into the model before it is written out and read back
        sketch_window_commit(w, 0, 1);
        ops->reform(w, 0);
        return 1;
    case 496: return new_binary_format_command(w, ops);
    case 497: return ops->document_model ? (ops->document_model(w), 1) : 0;
    case 531:
        if (!ops->recheck) return 0;
        if (!model_head(w->model) || run_is_active()) return 1;
        reset_message_counts();
        if (ops->recheck(w, 0) == 0 && message_count(msg_error) == 0 && message_count(msg_warning) == 0)
            report(0, msg_box_info, "%s", GetResourceString(msg_model_checks_out));
        return 1;
    case 532:
        if (!model_head(w->model)) return 1;
        check_units(w->model, nullptr);
        return 1;
    case 541:
        if (!ops->reload) return 0;
        if (model_head(w->model)) ops->reload(w);
        return 1;
    default:
        // actions that come with the sketch editor and later windows: not available yet
        return 0;
    }
}

int dispatch_sketch_command(void *caller, void *window, int32_t command, int64_t parameter)
{
    if (parameter != sketch_command_from_engine && engine_busy()) return 0;
    auto *record = scratch_record<tag_sketch_command_rec>();
    if (!record) return 0;
    *record = tag_sketch_command_rec{caller, window, command, parameter};
    if (runs_on_worker(command)) {
        // from the main thread the command goes to a worker; elsewhere it runs here
        return run_in_thread(run_command_job, record, 0);
    }
    return sketch_command(record);
}
