// The session record: the state of one engine session, from the model the commands work on
// to the user's preferences. The programs (pelgor, pelgor-cli) each hold one as a value
// and install it at their start (engine/session/session.h); a test works on a fresh one.
// What stays in the process-wide record `GV` (gv.h) is what every session shares: the
// locks and events, the worker hand-off, the log file, the engine's string heap and the
// built-in tables.
//
// Every thread works in the installed session, but for a job handed to a worker
// (run_in_thread), which works in the session of the thread that handed it for its life,
// as it takes that thread's text channel (text_path.h): this_session() gives the calling
// thread's.
//
// Fields sit in the block of the area that owns them and each block names the thread that
// writes it (the threads as gv.h names them); a field whose writer differs says so itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/runtime/shared_setting.h"
#include "engine/runtime/thread_flag.h"
#include "engine/runtime/yfont.h"

struct tag_hblk_head;

// The symbols of a model's five control variables, 0 for one the model lacks.
struct tag_builtin_symbols {
    uint32_t time, initial_time, final_time, time_step, saveper;
};
// Message kinds 0..25 each have a counter and a mode.
constexpr int n_message_counters = 26;

// The preferences the main thread sets (the settings file, the settings windows) and every thread reads, but for those
// whose comment says otherwise.
struct tag_engine_preferences {
    // the message filters and limits: the user's choice, changed around a piece of work by the thread doing it (a
    // check, a run, an open) and read by every thread that reports. Whole reads and writes (shared_setting.h); a
    // change made around one thread's work still reaches another thread's messages meanwhile. Owned by report.h:
    // read and set only through message_quiet_level, set_message_quiet_level (quiet_level_scope), message_limits
    // and set_message_limits.
    shared_setting<int32_t> error_limit;
    shared_setting<int32_t> warning_limit;
    shared_setting<int8_t> message_quiet_level;
    // Every message is shown, whatever the quiet level and the live mode: set by a piece of
    // work around itself (a batch check or run, a check whose messages a list keeps) and
    // seen by its own thread only, and by the job it hands a worker (thread_flag.h); through
    // show_every_message and set_show_every_message (every_message_scope) of report.h.
    thread_flag<struct show_every_message_tag> show_every_message;
    uint8_t keep_checked_model;  // 1 leaves the current model alone when another is checked
    uint8_t log_all_messages;
    int32_t ShowAllWarnings;
    // parser options, read by every thread that parses; no program sets them yet (they stay 0)
    uint8_t new_interface;     // second comments are dropped silently
    uint8_t verbose_messages;  // also report minor notes (message 949)
    uint8_t toolkit_gui;      // third field of "NewGui": selects the INFO:/COMMAND: prefixes
    uint8_t gui_line_source;  // read_line takes its lines from the GUI
    uint32_t model_folder;   // text offset in the engine string heap, 0 = none; ends with "/"
    uint32_t backup_folder;  // text offset in the engine string heap, 0 = none

    // --- start-up defaults (set_engine_defaults) and the settings file's preference
    // rows (engine/session/preference_table.cpp); colours are 0xBBGGRR, -1 none ---
    uint8_t NewGui[4];  // position 3 is mirrored in toolkit_gui
    uint8_t NewGui2[2];
    int32_t layout_toolbar1[4];
    int32_t layout_toolbar2[4];
    uint8_t print_options[4];
    uint8_t size_options[4];
    float print_dimensions[2];
    uint8_t graphics_options[4];  // screen, printer, picture colour bytes; sketch mode
    char xls_row_char;
    char xls_column_char;
    uint8_t xls_options[2];  // [0] decimal comma in tool tables, [1] mode 0-2
    uint8_t screen_opt2[4];
    uint8_t units_mismatch_errors;
    uint8_t other_option;
    uint8_t syntax_panel_startup[4];
    uint8_t action_recorder_startup[4];
    uint8_t control_panel_startup1[4];
    uint8_t control_panel_startup2[4];
    uint8_t control_panel_startup3;
    char *print_caption;   // heap texts, null for none
    char *printer_name;
    int32_t err_dim[4];
    int32_t sel_dim[4];
    int32_t eqed_dim1[4];
    int32_t eqed_dim2;
    int32_t var_dim[4];
    yfont default_fonts[4];
    yfont graph_fonts[3];
    yfont graph_legend_fonts[3];
    yfont print_fonts[4];
    yfont default_fonts2[3];
    int32_t subscripts_panel_settings[4];
    int32_t subscripts_panel_coords[4];
    int32_t syntax_panel_coords[4];
    int32_t action_recorder_coords[4];
    int32_t equation_editor_settings[4];
    int32_t run_config_coords[4];
    int32_t control_panel_coords[4];
    int32_t lookup_editor_settings[4];
    uint32_t io_object_tool;  // text offsets in GV.engine_strings, 0 none
    uint32_t struxel_path;
    uint32_t lumadoc_path;
    int32_t icon_size;
    int32_t icon_labels;
    int32_t icon_labels_ng;
    int32_t use_old_icons;
    int32_t dark_mode;
    int32_t renderer;
    int32_t update_check[2];
    int32_t last_update_check[3];
    int32_t custom_colours[16];   // the colour dialog's custom colours
    int32_t system_metrics[10];   // recorded once for the classic windows
    uint8_t no_model_open;        // the last write of the preferences found no model
    int32_t curve_colours[12];
    char curve_markers[12];
    // graph plot and output windows
    int32_t graph_axis_colour, graph_grid_colour, graph_background_colour, output_background_colour;
    // what new views, new shadow words and models set up for the first time take
    int32_t shadow_word_colour;
    int32_t view_background_colour, view_outline_colour, view_fill_colour;
    int32_t view_arrow_colour, view_second_arrow_colour;
    // live-simulation sliders of models whose own slider colours are -1
    int32_t slider_bar_colour, slider_track_colour, slider_knob_colour, slider_active_knob_colour;
    int32_t variable_shapes[5];
    // sizes new sketch objects get, and the reset-size command gives
    int32_t default_circle_size;
    int32_t default_box_width, default_box_height;
    int32_t default_valve_width, default_valve_height;
    // arrow drawing: filled heads, the polarity sign at the head end and its distance
    uint8_t arrowhead_filled, polarity_at_head;
    int32_t polarity_offset, arrowhead_width, arrowhead_length;
    int32_t min_window_width, min_window_height;
    char proportional_face[32];  // "DefaultVariableFace"
    char fixed_face[32];
    int32_t autobackup_minutes;  // 0 = no automatic backup
    // "RunMemoryLimit": megabytes a run's saved values may take; 0 = half the physical memory
    int64_t run_memory_limit_mb;
    int32_t grid_divisions_x, grid_divisions_y;

    // --- variable lists of tools ---
    // Variable picker: 0 hides deleted symbols, 1 shows all, 2 hides deleted and redefined
    uint8_t variable_list_filter;
    uint8_t rerun_tools_on_workbench;  // re-run open tool outputs when the workbench changes

    // --- graphs and strip graphs ---
    uint8_t graph_marks;        // 0x1 a line at 0, 0x2 a line at 1, 0x4 a line at the marked time
    uint8_t graph_exact_range;  // 1: data ranges are not widened to readable bounds
    float graph_bar_interval;   // bar width as a span of time; 0.0001 or less: no bars
    float graph_gap_limit;      // strip curves break over a larger time step; 0.0001 or less: never
    // A value range the user dragged out in a graphics window, taken by the next graph
    // scaled and then cleared.
    uint8_t graph_zoom_pending;
    float graph_zoom_min, graph_zoom_max;
    // How the small graphs on sketch variables choose their value range in live runs, as
    // the control panel's graph scaling page sets it; no settings key keeps them.
    uint8_t sketch_graph_include_zero;   // nonzero: the range takes 0 in
    uint8_t sketch_graph_flash_rescale;  // 1: a rescaled graph is tinted (2: the sketch drew one)
    uint8_t sketch_graph_scale_hold;     // 1 fixed scale, 2 keep the established scale
    float sketch_graph_margin_factor;    // a new range is widened by this factor

    // --- the preferences dialog's General and Paths pages; none has a settings key, so
    // each starts from its start-up value at every start ---
    uint8_t option_4813;                  // stored, read by nothing else
    uint8_t option_4788;                  // stored, read by nothing else
    uint8_t quiet_messages_during_run;    // kinds below 5 stay out of the message window while running
    uint8_t silent_messages_during_run;   // with the above and NewGui[2]: no message while running
    // variable lists, loop listings and causes and uses trees show the variables macro expansion makes (and a
    // macro call as one variable) instead of passing through them
    uint8_t show_macro_internals;
    uint8_t use_centimetres;              // lengths in centimetres instead of inches
    uint8_t new_run_position;             // 1-based place of a newly loaded run; 0 appends
    uint8_t confirm_run_overwrite;        // ask before a run writes over a run data file
    // how display names look (display_names.cpp); read by every thread that names a variable
    shared_setting<uint8_t> Show_underbar;             // 1: underbars for blanks, and typed underbars read as blanks
    shared_setting<uint8_t> capitalise_names_by_type;  // names shown in their variable type's capitals
};

struct tag_session {
    // 1 normal start, 2 "-N", 0 after the first model job, 4 opened from outside: engine start sets it, the first
    // model job (the engine's thread, model_state.cpp) clears it
    uint8_t startup_state;

    // --- messages --- (programs: session.h)
    // where messages go: the main thread, through session_message_scope; read by every thread that reports
    // (message_target and set_message_target, report.h)
    int32_t message_target;
    // the engine's thread, around a batch of a run's or a window's messages; read by every thread that reports
    // (report_batch and set_report_batch, report.h)
    shared_setting<intptr_t> report_batch;
    void *report_context;      // the engine's thread (the window a run's messages go to)
    // Any thread that reports counts here and any thread reads and clears: one count per session,
    // since the main thread reads the counts of the job it handed a worker (run_in_thread) once the
    // worker is done. Atomic, so that no count is torn or lost; nothing is ordered by them. Counted
    // through count_message, read and set through message_count and set_message_count, and put back after
    // one thread's work with message_count_keeper (message_tally.h), which keeps what other threads counted
    // meanwhile.
    std::atomic<int32_t> message_counts[n_message_counters];
    int32_t message_modes[n_message_counters];  // the engine's thread, around a job (read by every thread that reports)
    // 0 off, 1 starting, 2 on: the main thread starts and stops live mode, the live worker writes its run states
    // (read by every thread that reports: live mode quiets messages), through live_state.h
    int8_t live_sim_state;

    // --- number formatting ---
    // the compact form shows :NA: as one blank instead of "--"; no program sets it yet (stays 0), read by any thread
    // (blank_missing and set_blank_missing, number_format.h)
    uint8_t blank_missing;

    // --- models --- the model store's owner; current_model: programs through session_use_model and the session's
    // calls, the engine through current_model() and make_current_model() below
    tag_hblk_head **current_model;
    tag_hblk_head **parse_model;  // the model being parsed or checked (engine/model/parse_session.h)
    // the model text's form: engine start and the classic text format dialog (the main thread), read by every
    // thread that writes or reads a model file
    int8_t model_text_utf8;
    int8_t equation_layout;
    int8_t convert_from_code_page;
    int8_t convert_to_code_page;

    // --- model store: symbol table and display names --- the model store's owner
    // equation editor's block (a handle value); -1 while an equation is only checked: the classic equation editor
    // (the main thread) and a reparse or a new model (the model store's owner), through engine/model/edited_block.h
    intptr_t seq_blk;
    // allow_new_names, unknown_name_mode and the renamed name through engine/model/edited_block.h
    uint8_t allow_new_names;  // the main thread, through session_new_names_scope
    uint8_t unknown_name_mode;     // 0..3, set by the classic equation editors (the main thread)
    // set once a classic equation editor has opened (the main thread); stays set (engine/session/equation_editor_opened.h)
    uint8_t equation_editor_opened;
    // a name the editor renamed, and its new name; null when none: no program sets them yet (tests only)
    const char *name_substitution_old;
    const char *name_substitution_new;
    uint32_t model_file_name;      // text offset in GV.engine_strings of the current model file, 0 = none
    // the control variables' symbols of the model they were last looked up in (builtin_symbols_model), which
    // the check and the run read many times (engine/model/model_block.h: builtin_symbols); freeing that model
    // forgets them
    tag_builtin_symbols builtin_symbols;
    tag_hblk_head **builtin_symbols_model;
    // How the names this thread writes leave the user's name preferences (preferences.Show_underbar and
    // capitalise_names_by_type) aside: set by the thread that writes a file around the writing (name_form_scope,
    // display_names.h) and seen by that thread's display names only, so other threads' names stay as the user
    // chose meanwhile
    thread_flag<struct name_form_tag> name_form;
    // 0x01 units alone, 0x02 no units: the time axis dialog (the main thread), a setting; through
    // axis_label_options and set_axis_label_options (engine/model/display_names.h)
    uint8_t axis_label_options;
    // (the state of a parse, its token log and node pool are each thread's own: engine/model/parse_state.h)
    // The group new equations join: the thread that parses (the model store's owner) sets it. It outlasts the parse,
    // so that an edit files a new variable under the group a model open left, and the open may have run on a worker
    // (run_in_thread) while the edit runs on the main thread: the model store's, not one parse's
    // (engine/model/parse_session.h).
    uint32_t current_group;

    // (the equation writer's modes are each thread's own: engine/model/writer_state.h; the units check's,
    // engine/model/units_state.h)

    // --- model check --- the thread that checks (the model store's owner); the check's own state and the
    // equation ordering's are each thread's own (engine/model/check_state.h)
    uint32_t run_arrays_made;      // serial of the last run arrays a check made, in any model: run
                                   // buffers made from other arrays are images of another layout

    // --- run state --- the engine's thread between runs
    int32_t sim_mode;  // command-script mode, written only by set_sim_mode
    void *run_time_buffer;  // freed at the engine's end; no program makes it yet (memory.h)

    // The simulation block (value vector, times, sections, stateful objects ...) is the
    // run context of engine/runtime/run_ctx.h, one per simulating thread.
    // --- loaded runs and the series cache (engine/rundata/loaded_runs.h, series_cache.h) --- the engine's thread and
    // the live worker (its runs load as display runs); a record's contents under that record's mutex ---
    int32_t run_table_count;                 // records, used and free
    struct tag_run_rec **run_table;          // one stable record per entry: mutexes never move
    tag_hblk_head **run_name_pool;           // full paths of the loaded run files
    uint16_t run_serial;                     // numbers each load
    int32_t last_time_index;                 // run_values_at_time mode 1: time index + 1
    struct tag_series_cache *series_cache;   // null while no model is set up

    // the user's choices: the settings file and the settings windows (engine/session/preference_table.cpp)
    tag_engine_preferences preferences;
};

// The session the programs' threads work in: the program's own once it installs it
// (session_hold, engine/session/session.h), before that an empty one.
extern tag_session *installed_session;
// The session of the job a worker runs for the thread that handed it (run_in_thread); null:
// the installed one.
extern thread_local constinit tag_session *thread_session;

// The calling thread's session.
inline tag_session &this_session()
{
    tag_session *own = thread_session;
    return own ? *own : *installed_session;
}
// Its preferences.
inline tag_engine_preferences &session_preferences() { return this_session().preferences; }
// The model the session's commands work on, null when none. The programs reach it through
// the session door (session_model); below the door only work whose rule is about the current
// model reads it (saving it elsewhere moves the session's folder and display runs, a graph's
// axis missing from its run's model is looked up there), the rest is given its model.
inline tag_hblk_head **current_model() { return this_session().current_model; }
// Makes model the one the session's commands work on (null: none).
inline void make_current_model(tag_hblk_head **model) { this_session().current_model = model; }
// A model that takes another's place (a reload, a rebuilt model, an undo's copy) becomes
// current when the one it replaces was; a freed model (fresh null) leaves none current.
inline void replace_current_model(tag_hblk_head **model, tag_hblk_head **fresh)
{
    tag_session &session = this_session();
    if (session.current_model == model) session.current_model = fresh;
}
// Puts back, at its end, the model that was current at its start: around work that makes
// another model current on its way (the check of a model read only to be compared).
class current_model_keeper {
public:
    current_model_keeper() : kept_(current_model()) {}
    ~current_model_keeper() { make_current_model(kept_); }
    current_model_keeper(const current_model_keeper &) = delete;
    current_model_keeper &operator=(const current_model_keeper &) = delete;

private:
    tag_hblk_head **kept_;
};
