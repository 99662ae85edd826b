// The engine's start-up and shutdown: the synchronisation objects, the preference
// defaults, the headless part of the start sequence (language file, log file, settings,
// start-up command text), the SIGFPE handler and the end routine.
#include "engine/runtime/engine_start.h"

#include "engine/runtime/abort.h"
#include "engine/runtime/default_preferences.h"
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

void set_engine_defaults()
{
    set_default_preferences();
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
