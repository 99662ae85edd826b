// The engine's process-wide record `GV`: what every session of the process shares (the locks, events and worker hand-off,
// the log file, the engine's string heap and the built-in tables, read only after start). The state of one session is
// the session record (session_record.h). Fields sit in the block of the area that owns them and each block names the
// thread that writes them; a field whose writer differs from its block's says so itself.
//
// The threads named: "the main thread" runs the engine's session (the windows, pelgor-cli's work); "the engine's thread" is
// the main thread or the worker a job of run_in_thread runs on (the start-up model open, the classic road's long
// commands), while the main thread starts no such work of its own; "the model store's owner" is the thread that holds the
// model-open lock while another thread may use the model store (docs/architecture.md, Threads); "any thread" needs the
// lock named, or is atomic.
//
// The state of one piece of work on one thread is not here but in that thread's own record: the text path
// (text_path.h), the scanner's and the parse's records (engine/model/scanner_state.h, parse_state.h), a check's, a
// units check's and a model writer's records (check_state.h, units_state.h, writer_state.h in engine/model), a sketch
// read's (engine/files/sketch_reader_state.h) and the run context (run_ctx.h); a mode one piece of work sets around
// itself is a thread_flag.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "engine/runtime/run_ctx.h"
#include "engine/runtime/session_record.h"

struct tag_hblk_head;
struct tag_event_object;
struct tag_file_table_entry;

// Missing value marker: -2^110, exact as a 32-bit and as a 64-bit float.
constexpr double missing_value = -1.298074214633707e33;

// Size of a thread's line buffer and the token buffer that sits directly behind it.
constexpr int line_buffer_size = 1025;
constexpr int token_buffer_size = 512;

typedef int (*output_printf_fn)(const char *format, ...);

struct tag_global_vars {
    // --- threads and locks (recursive mutexes and events, made by engine start on the main thread before any worker) ---
    pthread_mutex_t scratch_mutex;
    pthread_mutex_t counters_mutex;
    pthread_mutex_t stop_mutex;
    pthread_mutex_t pause_mutex;
    pthread_t main_thread;      // engine start, on the main thread; read only after
    int32_t hold_count;         // scratch memory held: any thread, under counters_mutex
    int32_t open_dialog_count;  // classic dialog boxes running: any thread, under counters_mutex
    tag_event_object *worker_park_event;  // made by engine start; signalled under counters_mutex
    int32_t worker_state;  // 0 none, 1 idle, 2 job handed: the main thread hands, the worker takes (counters_mutex)
    void *handed_job;      // the job handed to the parked worker: main thread sets, worker takes (counters_mutex)
    int32_t worker_thread_count;  // any thread that starts or ends a worker, under counters_mutex
    int32_t worker_job_count;     // any thread that starts or ends a job, under counters_mutex
    tag_file_table_entry *file_table;  // through the file table's locked calls only (file_table.h)
    // the locks and events below: made by engine start as the ones above; each is its own guard
    pthread_mutex_t save_question_mutex;
    pthread_mutex_t model_open_mutex;
    pthread_mutex_t run_values_mutex;
    pthread_mutex_t gui_request_mutex;
    pthread_mutex_t progress_mutex;
    pthread_mutex_t extra_mutexes[5];  // sketch, dialog and classic main-window routines
    tag_event_object *request_slot_events[4];
    tag_event_object *run_request_event;
    tag_event_object *run_done_event;
    tag_event_object *extra_events[2];

    // --- engine start --- main thread, at start and end (engine_strings: programs through session_engine_strings)
    // heap block of the engine's own strings; its texts are added and freed by the model store's owner (the model path)
    tag_hblk_head **engine_strings;
    uint32_t program_folder;  // text offset in engine_strings, ends with "/"; 0 = not set
    uint8_t default_fpe_handler;  // 1 while the engine's own SIGFPE handler is installed

    // --- log ---
    FILE *log_file;            // any thread, only inside log_file_control's append and release (its own lock)
    // (the text output channel, the line input's buffer, cursor and source are each thread's own: text_path.h)

    // --- built-in functions, keyword texts and built-in names --- made once at engine start (the main thread), then
    // read only; the function table is freed again at the engine's end
    struct tag_func_def *function_table;  // run-time copy of the built-in function table
    int32_t function_count;
    const char *keyword_texts[255];       // writer's text of each node code
    const char *time_name;
    const char *time_step_name;
    const char *saveper_name;
    const char *initial_time_name;
    const char *final_time_name;
    const char *noise_seed_name;
    const char *noise_rng_name;
    const char *recompute_data_name;
    const char *simulation_pause_name;
    const char *game_interval_name;
    const char *max_threads_name;
    const char *time_step_comment;  // texts of the loaded language file
    const char *saveper_comment;
    const char *initial_time_comment;
    const char *final_time_comment;
    const char *sketch_begin_marker;
    const char *sketch_view_marker;
    const char *sketch_end_marker;
};

extern tag_global_vars GV;
