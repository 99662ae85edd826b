// The engine's start-up and shutdown: the synchronisation objects, the preference
// defaults, the headless part of the start sequence (language file, log file, settings,
// start-up command text), the SIGFPE handler and the end routine.
#include "engine/runtime/engine_start.h"

#include "engine/runtime/abort.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"

#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int path_buffer_size = 1025;

bool running = false;
bool stopped = false;
bool stop_pause_made = false;  // the stop and pause locks outlive engine_end
intptr_t stored_instance = 0;
char *startup_path = nullptr;  // what the start-up file record points at
char program_folder_text[path_buffer_size];

// The engine's recursive mutexes other than the stop and pause locks.
pthread_mutex_t *engine_mutexes[] = {
    &GV.scratch_mutex, &GV.counters_mutex, &GV.save_question_mutex,
    &GV.model_open_mutex, &GV.run_values_mutex, &GV.gui_request_mutex, &GV.progress_mutex,
    &GV.extra_mutexes[0], &GV.extra_mutexes[1], &GV.extra_mutexes[2], &GV.extra_mutexes[3],
    &GV.extra_mutexes[4],
};

tag_event_object **engine_events[] = {
    &GV.request_slot_events[0], &GV.request_slot_events[1], &GV.request_slot_events[2],
    &GV.request_slot_events[3], &GV.run_request_event, &GV.run_done_event,
    &GV.worker_park_event, &GV.extra_events[0], &GV.extra_events[1],
};

void destroy_engine_sync_objects()
{
    // The parked worker waits on its event and uses the engine lock: end it first, and
    // keep its event when it is still busy with a job.
    bool worker_gone = stop_parked_worker(1000);
    for (pthread_mutex_t *m : engine_mutexes) {
        destroy_mutex(m);
        pthread_mutex_destroy(m);
    }
    for (tag_event_object **e : engine_events) {
        if (e == &GV.worker_park_event && !worker_gone) continue;
        delete_event(*e);
        *e = nullptr;
    }
}

void record_startup_file(const char *path)
{
    set_startup_file(nullptr);
    free(startup_path);
    startup_path = path && *path ? strdup(path) : nullptr;
    set_startup_file(startup_path);
}

void install_fpe_handler()
{
    struct sigaction action {};
    action.sa_handler = fpe_signal_handler;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGFPE, &action, nullptr) == 0) GV.default_fpe_handler = 1;
}

uint32_t store_engine_string(const char *text)
{
    return hblk_heap_add_string(GV.engine_strings, text, 0);
}

// The memory a run's saved values may take, in megabytes ("RunMemoryLimit"); without the
// setting a run may take half the physical memory. A value that is no whole number of
// megabytes above 0 is reported and left aside.
void read_run_memory_limit()
{
    session_preferences().run_memory_limit_mb = 0;
    if (!get_profile_string("RunMemoryLimit", "")) return;
    char *end = nullptr;
    errno = 0;
    long long mb = strtoll(text_path.line_buffer, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r')) end++;
    if (end == text_path.line_buffer || (end && *end) || errno != 0 || mb <= 0 || mb > (INT64_MAX >> 20)) {
        report(0, msg_warning, GetResourceString(msg_run_memory_limit_bad), text_path.line_buffer);
        return;
    }
    session_preferences().run_memory_limit_mb = mb;
}

// Which model the start-up command text and the settings ask for; records it as the
// start-up file and sets startup_state.
void choose_startup_model(const char *rest)
{
    char path[path_buffer_size];
    if (parse_startup_command(rest, path, sizeof path) == 2) {
        // "-N": no start model. The record is cleared as well, so that no GUI opens a
        // file named after the option or the path in front of it.
        this_session().startup_state = 2;
        record_startup_file(nullptr);
        return;
    }
    this_session().startup_state = 1;
    if (!*path && get_profile_string("Model", "")) {
        char last[path_buffer_size];
        snprintf(last, sizeof last, "%.1024s", text_path.line_buffer);
        if (regular_file_exists(last)) snprintf(path, sizeof path, "%s", last);
        // The key is emptied also when its file is gone, so a missing model is not
        // tried again at the next start.
        write_profile_string("Model", "");
        write_ini_file(3);
        if (get_profile_string("StartEmpty", "") && text_path.line_buffer[0] != '0') path[0] = 0;
    }
    record_startup_file(path);
}

}  // namespace

int create_engine_sync_objects()
{
    int ok = 1;
    for (pthread_mutex_t *m : engine_mutexes) ok &= init_recursive_mutex(m);
    if (!stop_pause_made) {
        ok &= init_recursive_mutex(&GV.stop_mutex);
        ok &= init_recursive_mutex(&GV.pause_mutex);
        stop_pause_made = true;
    }
    // events made by an earlier call (a test's set-up before the engine starts) are kept
    for (tag_event_object **e : engine_events) {
        if (!*e) *e = create_event();
        if (!*e) ok = 0;
    }
    GV.worker_state = 0;
    GV.handed_job = nullptr;
    GV.main_thread = pthread_self();
    if (!ok) report(0, 10, "SYNCFAIL");
    return ok;
}

void reset_slider_colours()
{
    session_preferences().slider_bar_colour = 0x808080;
    session_preferences().slider_track_colour = 0xC0C0C0;
    session_preferences().slider_knob_colour = 0xFF0000;         // blue
    session_preferences().slider_active_knob_colour = 0x0000FF;  // red
}

void set_engine_defaults()
{
    tag_engine_preferences &p = session_preferences();
    const uint8_t new_gui[4] = {0, 1, 1, 0};
    memcpy(p.NewGui, new_gui, sizeof new_gui);
    p.toolkit_gui = p.NewGui[2];
    p.NewGui2[0] = 1;
    p.NewGui2[1] = 0;
    const int32_t toolbar1[4] = {0, 0, 0, 1};
    const int32_t toolbar2[4] = {0, 2, 0, 0};
    memcpy(p.layout_toolbar1, toolbar1, sizeof toolbar1);
    memcpy(p.layout_toolbar2, toolbar2, sizeof toolbar2);
    p.ShowAllWarnings = 0;
    // model text is written as UTF-8; a conversion starts from the table's first row
    this_session().model_text_utf8 = 1;
    this_session().convert_from_code_page = this_session().convert_to_code_page = 1;
    memset(p.print_options, 0, sizeof p.print_options);
    p.print_options[0] = p.print_options[1] = 1;
    memset(p.size_options, 0, sizeof p.size_options);
    p.print_dimensions[0] = p.print_dimensions[1] = 10.0f;
    const uint8_t graphics[4] = {0, 0, 0, 2};
    memcpy(p.graphics_options, graphics, sizeof graphics);
    p.xls_row_char = 'R';
    p.xls_column_char = 'C';
    p.xls_options[0] = 0;
    p.xls_options[1] = 2;
    memset(p.screen_opt2, 0, sizeof p.screen_opt2);
    p.screen_opt2[3] = 1;
    const int32_t curves[12] = {0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x000000, 0x000080,
                                0xFFFF00, 0x800080, 0x800000, 0x00FF00, 0xFF00FF, 0x008080};
    memcpy(p.curve_colours, curves, sizeof curves);
    memcpy(p.curve_markers, "123456789ABC", 12);
    p.graph_axis_colour = 0x000000;
    p.graph_grid_colour = 0xC0C0C0;
    p.graph_background_colour = 0xFFFFFF;
    p.output_background_colour = 0xFFFFFF;
    p.shadow_word_colour = 0x808080;
    p.view_background_colour = 0xFFFFFF;
    p.view_outline_colour = 0x000000;
    p.view_fill_colour = -1;
    p.view_arrow_colour = 0xFF0000;  // blue
    p.view_second_arrow_colour = 0xC0C0C0;
    reset_slider_colours();
    const int32_t shapes[5] = {8, 8, 8, 3, 8};
    memcpy(p.variable_shapes, shapes, sizeof shapes);
    p.default_circle_size = 40;
    p.default_box_width = 80;
    p.default_box_height = 40;
    p.default_valve_width = 16;
    p.default_valve_height = 12;
    p.arrowhead_filled = 1;
    p.polarity_at_head = 1;
    p.polarity_offset = 14;
    p.arrowhead_width = 8;
    p.arrowhead_length = 14;
    p.min_window_width = 240;
    p.min_window_height = 144;
    snprintf(p.proportional_face, sizeof p.proportional_face, "%s", "Pelgor Sans");
    snprintf(p.fixed_face, sizeof p.fixed_face, "%s", "Courier");
    p.autobackup_minutes = 10;
    p.icon_size = 1;
    p.icon_labels = 1;
    p.use_old_icons = 0;
    p.option_4813 = 1;
    p.option_4788 = 0;
    p.quiet_messages_during_run = 0;
    p.silent_messages_during_run = 0;
    p.show_macro_internals = 0;
    p.use_centimetres = 0;
    p.new_run_position = 1;
    p.confirm_run_overwrite = 1;
    p.Show_underbar = 0;
    p.capitalise_names_by_type = 0;

    reset_message_kind_modes();
    install_fpe_handler();

    if (!GV.engine_strings) {
        GV.engine_strings = hblk_heap_create(0, 0, 0);
        language_folder(program_folder_text, sizeof program_folder_text);
        GV.program_folder = store_engine_string(program_folder_text);
    }
    set_struxel_directory(installed_struxel_folder().c_str());
}

std::string installed_struxel_folder()
{
    char folder[path_buffer_size];
    shared_data_dir(folder, sizeof folder);
    return std::string(folder) + "Help/HTML/Models/Struxels/";
}

void fpe_signal_handler(int signal_number)
{
    feclearexcept(FE_ALL_EXCEPT);
    // Returning would re-run the faulting instruction (an integer division by zero
    // faults again for ever), and only async-signal-safe calls are allowed here: write
    // the message and end the program. A run catches its faults with its own handler.
    const char *text = GetResourceString(msg_arithmetic_fault);
    if (!*text) text = "Arithmetic fault outside a simulation - Pelgor must stop";
    ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    _exit(3);
}

int parse_startup_command(const char *text, char *path, size_t size)
{
    path[0] = 0;
    if (!text) text = "";
    const char *rest = text;
    const char *start = text;
    size_t length = strlen(text);
    if (*text == '"') {
        start = text + 1;
        const char *close = strchr(start, '"');
        length = close ? static_cast<size_t>(close - start) : strlen(start);
        rest = close ? close + 1 : start + length;
    }
    if (strncmp(rest, "-N", 2) == 0) return 2;
    if (length >= size) length = size - 1;
    memcpy(path, start, length);
    path[length] = 0;
    return 1;
}

int engine_init(int no_main_window, const char *command_line)
{
    record_startup_file(nullptr);
    set_sim_mode(0, 0);
    clear_message_kind_mode(5);

    set_engine_defaults();

    if (!LoadResourceStrings(0, nullptr)) {
        const char *text = "Reinstall Pelgor (error 977)";
        report(0, 8, "%s", text);
        MacMessageBox("Pelgor Error!", text, 1);
        return -2;
    }

    log_file_control(log_create);
    if (!GV.log_file) return 0;
    log_file_control(log_release);

    engine_services.start_layers();

    const char *rest = command_line ? command_line : "";
    if (read_ini_file(nullptr, &rest, 1) != 1) {
        write_ini_file(2);
        read_ini_file(nullptr, nullptr, 1);
    }
    read_run_memory_limit();

    // A "LangFile" setting switches to another language file; without one this is a no-op.
    LoadResourceStrings(-1, nullptr);

    // The window classes and the classic main frame belong to the GUI's table.
    if (!no_main_window) {
        int made = gui_services.create_engine_main_window();
        if (made < 0) {
            report(0, 8, GetResourceString(msg_main_window_failed), -made);
            return 0;
        }
    }

    session_preferences().grid_divisions_x = 4;
    session_preferences().grid_divisions_y = 4;
    session_preferences().sketch_graph_include_zero = 1;
    session_preferences().sketch_graph_flash_rescale = 1;
    session_preferences().sketch_graph_scale_hold = 0;
    session_preferences().sketch_graph_margin_factor = 2.0f;

    choose_startup_model(rest);

    try {
        fatal_abort_scope startup_trap;
        change_scratch_hold(1);
        change_scratch_hold(-1);
        write_ini_file(2);
        // The first model: how it opens is the GUI's business; the headless program opens
        // what it needs itself.
        gui_services.open_startup_model(startup_path ? startup_path : "", this_session().startup_state);
    } catch (const fatal_error &) {
        report(0, 5, "%s", GetResourceString(msg_fatal_during_start));
        write_ini_file(1);
        return -1;
    }
    return 1;
}

int engine_start(intptr_t instance, int no_main_window, const char *command_line, int flags)
{
    if (stopped) return 0;
    stored_instance = instance;
    create_engine_sync_objects();
    int result = engine_init(no_main_window, command_line);
    if (result < 0) {
        if (result == -2) {
            hblk_free(GV.engine_strings);
            GV.engine_strings = nullptr;
            GV.program_folder = 0;
            session_preferences().struxel_path = 0;
            scratch_free_all();
        } else {
            running = true;  // so that engine_end releases what start-up made
            engine_end(-1);
        }
        running = false;
        stopped = true;
        return result;
    }
    running = true;
    return result;
}

int engine_end(int code)
{
    if (!running) return 1;
    running = false;
    // The settings table lives in a handle block that free_engine_memory releases.
    if (ini_table_loaded()) write_ini_file(0);
    record_startup_file(nullptr);
    engine_services.end_layers();
    free_engine_memory();
    scratch_free_all();
    destroy_engine_sync_objects();
    return 1;
}

int engine_running() { return running ? 1 : 0; }

const char *engine_program_folder()
{
    if (!program_folder_text[0]) language_folder(program_folder_text, sizeof program_folder_text);
    return program_folder_text;
}
