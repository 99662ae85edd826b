// The engine's one global state record `GV` and its preference record `engine_preferences`.
// Fields are added by the area that owns them, inside that area's block; functions touch
// them only where the area's own code needs the program-wide value.
#pragma once

#include <pthread.h>
#include <cstdint>
#include <cstdio>

struct tag_hblk_head;
struct tag_event_object;
struct tag_file_table_entry;

// Missing value marker: -2^110, exact as a 32-bit and as a 64-bit float.
constexpr double missing_value = -1.298074214633707e33;

// Message kinds 0..25 each have a counter and a mode.
constexpr int n_message_counters = 26;

// Size of the shared line buffer and the token buffer that sits directly behind it.
constexpr int line_buffer_size = 1025;
constexpr int token_buffer_size = 512;

typedef int (*output_printf_fn)(const char *format, ...);

struct tag_global_vars {
    // --- threads and locks (program-wide recursive mutexes, made at engine start) ---
    pthread_mutex_t scratch_mutex;
    pthread_mutex_t counters_mutex;
    pthread_mutex_t input_mutex;
    pthread_mutex_t stop_mutex;
    pthread_mutex_t pause_mutex;
    pthread_t main_thread;
    int32_t hold_count;
    tag_event_object *worker_park_event;
    int32_t worker_state;  // 0 none, 1 idle, 2 job handed
    void *handed_job;
    int32_t worker_thread_count;

    // --- messages and log ---
    FILE *log_file;
    int32_t message_target;
    intptr_t report_batch;
    void *report_context;
    int32_t message_counts[n_message_counters];
    int32_t message_modes[n_message_counters];
    int8_t live_sim_state;
    uint8_t data_reading;

    // --- text output channel ---
    output_printf_fn output_printf;
    int32_t output_indent;
    int32_t output_width;

    // --- line input ---
    char *input_name;
    char line_buffer[line_buffer_size + token_buffer_size];
    char *cursor;
    char *current_line;
    int32_t line_number;
    int32_t input_kind;  // 1 file, -n array, 0 none

    // --- models ---
    tag_hblk_head **current_model;
    tag_hblk_head **parse_model;
    int8_t model_text_utf8;
    int8_t equation_layout;
    int8_t convert_from_code_page;
    int8_t convert_to_code_page;

    // --- run state ---
    int32_t sim_mode;  // command-script mode, written only by set_sim_mode
    uint8_t simulation_state;
    double *value_vector;
    void *saved_values;
    void *data_import_pool;
    void *run_time_buffer;
};

struct tag_engine_preferences {
    int32_t error_limit;
    int32_t warning_limit;
    int8_t message_quiet_level;
    uint8_t show_every_message;
    uint8_t log_all_messages;
    int32_t ShowAllWarnings;
    uint8_t toolkit_gui;      // third field of "NewGui": selects the INFO:/COMMAND: prefixes
    uint8_t gui_line_source;  // read_line takes its lines from the GUI
    int32_t worker_job_count;
    tag_file_table_entry *file_table;
    uint32_t model_folder;   // text offset in the engine string heap, 0 = none; ends with "/"
    uint32_t backup_folder;  // text offset in the engine string heap, 0 = none
};

extern tag_global_vars GV;
extern tag_engine_preferences engine_preferences;
