// Making a model current, re-deriving its state, the graph sets' life cycle and the
// engine-wide model globals.
#include "engine/session/model_state.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/tools_services.h"

#include <cstring>
#include <string>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_files.h"
#include "engine/files/graph_sets.h"
#include "engine/files/model_file_open.h"
#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_commit.h"
#include "engine/model/equation_order.h"
#include "engine/model/model_services.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/value_caches.h"
#include "engine/session/workbench.h"
#include "engine/sim/linearisation_trace.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/run_driver.h"

namespace {

constexpr int main_frame_state_message = 1026;
constexpr int main_frame_command_message = 273;
constexpr intptr_t command_run_script = 496;
constexpr int model_open_lock_ms = 5000;
constexpr uint8_t owner_window = 0;
constexpr uint8_t owner_empty = 2;
constexpr uint8_t owner_engine = 3;

constexpr int workbench_kinds[] = {LEVEL, AUXILIARY, DATA_RAW, EXG, CONSTANT, UNCHANGABLE_CONSTANT, INITIAL};

// --- freeing a model releases its graph set: the model store reaches the table here ---

void *graph_set_entry(int index)
{
    tag_graph_set *set = graph_set_at(index);
    return set && !set->free ? set : nullptr;
}

void release_graph_set_entry(void *entry)
{
    for (int i = 1; i < graph_set_count(); ++i)
        if (graph_set_at(i) == entry) {
            release_graph_set(i);
            return;
        }
}

}  // namespace

void install_tool_entry_services()
{
    tag_engine_services table = engine_services;
    table.analysis_tool_entry = graph_set_entry;
    table.free_tool_entry = release_graph_set_entry;
    services_install(table);
}

namespace {

tag_model_state_fields *state_of(model_hnd model) { return model_state_fields(settings_of(model)); }

void forget_model_path()
{
    if (this_session().model_file_name && GV.engine_strings) hblk_heap_free(GV.engine_strings, this_session().model_file_name);
    this_session().model_file_name = 0;
}

void remember_model_path(const char *path)
{
    forget_model_path();
    if (path && *path) {
        this_session().model_file_name = hblk_heap_add_string(engine_string_heap(), path, 0);
    }
}

void retitle_main_window()
{
    update_main_window_title(format_workbench_variable(-1));
}

// An engine-owned empty model with default settings; null when it could not be made.
model_hnd make_empty_model()
{
    model_hnd model = create_empty_model("", 0);
    if (!model) return nullptr;
    read_model_settings(model, "", "", 0, 0);
    if (!settings_of(model)) {
        free_model(model, 0);
        return nullptr;
    }
    return model;
}

bool is_workbench_kind(uint8_t type)
{
    for (int k : workbench_kinds)
        if (type == k) return true;
    return false;
}

// The first variable of the ordered list that can be the workbench variable, or 0.
uint32_t first_workbench_candidate(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->sorted_symbols) return 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; ++i) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
        if (!e || !e->name || e->type == sym_type_emptied || (e->flags & sym_flag_delete)) continue;
        if (is_workbench_kind(e->type)) return sym;
    }
    return 0;
}

// In scratch memory, as every record handed to run_in_thread (sync.h): nobody frees it.
struct tag_open_request {
    int from_file;
    int ask_level;
    char *path;
};

int open_model_job(void *argument)
{
    auto *request = static_cast<tag_open_request *>(argument);
    int opened = 0;
    if (lock_with_timeout(&GV.model_open_mutex, model_open_lock_ms)) {
        opened = open_model_file(request->from_file, request->ask_level, request->path, session_preferences()) != nullptr;
        pthread_mutex_unlock(&GV.model_open_mutex);
    }
    this_session().startup_state = 0;  // the first opening job has run
    return opened;
}

}  // namespace

void set_current_model(model_hnd model, void *window, int /*unused*/, const char *name, const char *path)
{
    model_hnd old = current_model();
    bool same_window = false;
    bool free_old = false;
    // The run buffers are images of the arrays of the model they were made from. With no
    // model current they are left over from one that was freed directly, and a run of the
    // new model must not start from them.
    reset_run_buffers();
    if (old) {
        tag_model_state_fields *st = state_of(old);
        same_window = window && st && st->sketch_window == window;
        uint8_t ownership = st ? st->ownership : owner_engine;
        if (ownership == owner_engine) save_changed_tool_sets(0);
        show_variable_names(old, nullptr, 0, 1);
        set_control_time_axis(-1, -1);
        close_plausor_dialog();
        free_old = ownership != owner_window && old != model;
    }

    if (model) {
        make_current_model(model);
        if (tag_model_state_fields *st = state_of(model)) st->sketch_window = window;
        view_change_check = sketch_commit_check;
        if (name && *name) {
            // the folder is the name up to its last part (path_copy takes the whole text)
            std::string folder(name, std::strlen(name) - std::strlen(path_basename(name)));
            if (!folder.empty()) set_model_directory(folder.c_str(), 0, session_preferences());
        }
        remember_model_path(path);
        retitle_main_window();
        relink_display_runs(settings_of(model));
    } else {
        view_change_check = nullptr;
        forget_model_path();
        model = make_empty_model();
        make_current_model(model);
        if (tag_model_state_fields *st = state_of(model)) {
            st->sketch_window = nullptr;
            st->ownership = owner_empty;
        }
        reset_main_menus();
        set_window_status_text("");
    }

    if (free_old) free_model(old, 0);

    if (!same_window) {
        reset_display_values(-1, values_drop, 0);
        if (tag_model_state_fields *st = state_of(model)) st->values_reset = 1;
    }
    refresh_model_state();
    retitle_main_window();
}

void refresh_model_state()
{
    model_hnd model = current_model();
    tag_model_settings *s = settings_of(model);
    if (!s) return;
    if (!on_main_thread()) {
        // The flag stays set until the main frame's handler runs, so a busy main thread
        // loses nothing.
        lock_with_timeout(value_cache_lock(), -1);
        sketch_values.deferred_work |= deferred_state_refresh;
        pthread_mutex_unlock(value_cache_lock());
        post_main_frame_message(main_frame_state_message, 0);
        return;
    }
    if (!toolkit_gui_active()) reset_control_window(-1);

    if (tag_workbench_fields *wb = model_workbench(model)) std::memset(wb, 0, sizeof *wb);
    tag_settings_lines *lines = settings_lines(s);
    // The toolkit window takes the saved name and resolves it itself, so the engine's own
    // field stays empty: that name is kept, or a model saved unchanged would lose it.
    bool saved_name_handed_over = false;
    if (const char *saved = settings_heap_text(s, lines->workbench_name); saved && *saved) {
        char *text = scratch_strdup(saved);
        set_workbench_variable_from_text(text, 0, -1, -2, 1, 0, nullptr);
        saved_name_handed_over = toolkit_gui_active();
    }
    tag_workbench_fields *wb = model_workbench(model);
    if (wb && !wb->sym_off) {
        if (uint32_t sym = first_workbench_candidate(model)) {
            set_workbench(model, sym);
            if (!saved_name_handed_over)
                set_settings_text(settings_of(model), &settings_lines(settings_of(model))->workbench_name,
                                  format_workbench_variable(-1), 0);
        } else if (!message_target()) {
            report(0, msg_error, "%s", GetResourceString(msg_no_workbench_variable));
        }
    }

    resolve_time_base_variable(model);
    show_variable_names(model, nullptr, 0, 1);
    tag_model_state_fields *st = state_of(model);
    set_control_time_axis(st ? static_cast<int32_t>(st->time_base_symbol) : -1, 0);
    close_plausor_dialog();
}

void resolve_time_base_variable(model_hnd model)
{
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *st = model_state_fields(s);
    if (!st) return;
    uint32_t sym = 0;
    if (const char *name = settings_heap_text(s, *settings_field<uint32_t>(s, settings_time_base_name_byte));
        name && *name) {
        sym = find_symbol(model, scratch_strdup(name), 0);
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != TIME_BASE) sym = 0;
    }
    if (!sym) sym = find_symbol(model, scratch_strdup("Time"), 0);
    state_of(model)->time_base_symbol = sym;
}

int open_model_in_worker(int from_file, int ask_level, const char *path)
{
    auto *request = scratch_record<tag_open_request>();
    if (!request) return 0;
    *request = tag_open_request{from_file, ask_level, scratch_strdup(path)};
    if (!request->path) return 0;
    return run_in_thread(open_model_job, request, 0);
}

int save_changed_tool_sets(int ask)
{
    for (int i = 1; i < graph_set_count(); ++i) {
        tag_graph_set *set = graph_set_at(i);
        if (!set || set->free || set->owner) continue;
        if (!ask && set->state != -1) continue;
        if (set->state > 0) {
            const char *file = graph_set_file_name(set);
            const char *shown = file && *file ? file : GetResourceString(msg_unnamed_set);
            int answer = ask_yes_no_cancel(GetResourceString(msg_save_set), shown);
            if (answer < 0) return 0;
            if (answer == 1 && write_tool_definitions(nullptr, i, -1, 0, nullptr) <= 0) return 0;
        }
        release_graph_set(i);
    }
    return 1;
}

int new_tool_set_entry(int index, const char *name, model_hnd owner)
{
    install_tool_entry_services();
    if (!index) index = find_or_alloc_graph_set(nullptr);
    if (index <= 0) return 0;
    return init_graph_set(index, name, owner);
}

char *model_path_text(int name_only)
{
    if (!this_session().model_file_name || !GV.engine_strings) return scratch_strdup("");
    const char *path = hblk_text(GV.engine_strings, this_session().model_file_name);
    char *full = change_extension(path, file_kind_binary_model, 0);
    if (!full) full = scratch_strdup(path);
    return name_only ? path_is_below(nullptr, full) : full;
}

char *model_path_with_suffix(const char *suffix)
{
    if (!this_session().model_file_name || !GV.engine_strings) return nullptr;
    const char *bare = change_extension(hblk_text(GV.engine_strings, this_session().model_file_name), file_kind_none, 1);
    if (!suffix) suffix = "";
    size_t length = strlen(bare);
    char *name = static_cast<char *>(scratch_alloc(length + strlen(suffix) + 2));
    memcpy(name, bare, length);
    name[length] = '_';
    strcpy(name + length + 1, suffix);
    return name;
}

int check_script_model_format()
{
    if (get_sim_mode() >= 1) {
        PelgorMessageBox(
            "Please open your model in Pelgor and convert to the new file format before running command scripts.",
            "Script aborted!", 0);
        set_report_context(nullptr);
        count_message(msg_error);
        return 0;
    }
    post_main_frame_message(main_frame_command_message, command_run_script);
    return 1;
}

void release_engine_globals()
{
    // A run still set up (live mode) gives the current model its own arrays back and frees
    // its pools and the saved live-mode start values.
    if (run_ctx->run_pool || run_ctx->drevlism_start_level_hndl || run_ctx->drevlism_start_tab_hndl || run_ctx->drevlin_start_lookup_block ||
        run_ctx->drevlin_start_text_block)
        end_run();
    release_run_buffers();
    reset_display_values(-1, values_drop, 0);

    model_hnd model = current_model();
    make_current_model(nullptr);
    view_change_check = nullptr;
    if (model) free_model(model, 0);
    // Freeing a model releases its own graph set through the table, so the table goes last.
    release_graph_edit();
    release_graph_set_table();
    // Every run, also those flagged to keep: the table that knows them goes with them.
    release_run_table();
    series_cache_release();

    discard_random_streams(0);
    release_matrix_pool();
    section_accum_clear(1);
    set_report_window_title(nullptr);

    // The engine's own texts: the remembered path, the folders and the graph-set names.
    hblk_free(GV.engine_strings);
    GV.engine_strings = nullptr;
    this_session().model_file_name = GV.program_folder = 0;
    session_preferences().struxel_path = session_preferences().io_object_tool = session_preferences().lumadoc_path = 0;
    session_preferences().model_folder = session_preferences().backup_folder = 0;
    close_file_table();
}
