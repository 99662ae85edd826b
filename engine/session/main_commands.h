// The engine's main-menu commands (500 and above): one table of what each command does,
// run on a worker by the classic main window, and the helpers beside it: closing the
// current model's windows, the model-file dialog's defaults and the sample models folder.
#pragma once

#include <cstddef>
#include <cstdint>

// The conditions a command may need besides its window part (below); a command is
// available when every condition it needs holds.
enum : uint32_t {
    main_cond_model_window = 1u << 0,  // a model window is the active one (its toolbar current)
    main_cond_runs_possible = 1u << 1,  // no mode or set-up mode: a run may start
    main_cond_mode_on = 1u << 2,        // set-up or live mode is on
    main_cond_outputs_open = 1u << 3,   // output windows are open
};

// What the classic windows add to the commands. A null entry means its commands are not
// available in this program (their menu items are greyed).
struct tag_main_command_windows {
    // The window conditions above that hold now (any thread).
    uint32_t (*conditions)();
    // Carries out a command of the model window's toolbar (630 simulate, 631 leave the
    // set-up or live mode, 645 live mode) on this worker for the active model window.
    void (*toolbar_command)(int command);
    // The active model window saves its model under a name the user chooses (any thread).
    void (*save_model_as)();
    // Closes the output windows that are not kept (any thread).
    void (*close_output_windows)();
    // Opens the workbench text window, or closes it when it is open (any thread).
    void (*toggle_text_window)();
    // Shows window layer 1 (models), 2 (panels) or 3 (outputs).
    void (*show_window_layer)(int layer);
    // Flips the option that keeps model windows behind the others; the new state.
    int (*toggle_models_behind)();
    // Brings the active classic window forward in its layer.
    void (*bring_active_to_front)();
    // Activates the window a Window-menu command (552 to 562) names; 0 when none.
    int (*choose_window)(int command);
    // The path of recent model index (0 to 9) in scratch memory, or null.
    char *(*recent_model_path)(int index);
    // Ends the program from the classic windows; 0 when a window refused.
    int (*quit_program)();
    // Closes the windows of the current model, asking to save; 1 when they closed, -1
    // when the model has no window.
    int (*close_current_model_windows)();
    // Opens the struxel library in a library model window (any thread).
    void (*open_struxel_library)();
    // Runs the spell check of the current model's variable names (any thread).
    void (*spell_check)();
    // Runs the text format dialog (any thread); 1 when accepted.
    int (*text_format_dialog)();
    // Posts a model-window command to the main window, which hands it to the active window.
    void (*post_main_window_command)(int command);
    // Runs the model settings dialog on the current model (any thread); 1 when accepted.
    int (*model_settings_dialog)();
    void (*options_dialog)();  // the options dialog, its OK writing the preferences
    void (*about_dialog)();    // the About dialog
    // Imports data into the current model, its layout shown in the engine's dialog (worker).
    void (*import_data)();
    // Runs the simulate command's model-test form, which opens the model-test dialog (worker).
    void (*model_tests)();
    void (*control_panel)();  // shows the control panel on its last page (any thread)
    void (*show_log_view)();  // opens the log view on the log file, or brings it forward (any thread)
    // Opens a help page (a file's path or an address) with the desktop's opener (any thread).
    void (*open_help_page)(const char *page);
};
void install_main_command_windows(const tag_main_command_windows &windows);

// Carries out one main-menu command and returns 1, or 0 when it was refused (the user
// cancelled, a pre-command check refused, or the command is not available). An unknown
// command reports message 2164 and gives 0.
int run_engine_command(int command);
// 1 when the program can carry out command now (the rule every menu item of it follows):
// its window part is there and the conditions it needs hold.
int main_command_available(int command);
// The conditions command needs (main_cond_...), and those that hold now.
uint32_t main_command_needs(int command);
uint32_t main_command_conditions();
// Runs command on a worker: 0 at once while an engine job runs, else what run_in_thread
// returns.
int start_engine_command(int command);

// kind 2: the current model's windows close, asking to save; 1 when they did. Without a
// window the changed tool sets are saved without asking, and that result is returned.
// No current model, or another kind: 1.
int close_model_windows(int kind);

// The prompt_file_name parameters for choosing a model to open; returns 1.
int model_file_dialog_options(int *mode, int *kinds, int *more_kinds, int *default_kind, int *default_more_kind,
                              int *flags, const char **extension);

// Help: -1 ends it and does nothing; 1 opens the read-me, any other topic the help index,
// at the documentation address when one is set, else the pages the program ships. A
// shipped page that is not there reports message 1990 (kind 8) with its path and gives 0;
// otherwise 1.
int open_help_topic(int topic);
// A help page (a path below the documentation, such as "documentation/x.html") at the
// documentation address when one is set; else the shipped page, or the help index when
// the page is not shipped. Neither shipped: message 1990 (kind 8) with the index's path, 0.
int open_help_page_at(const char *page);

// The sample models folder of the shared documentation folder ("Models/" under it); its
// length. buffer holds size bytes and is always terminated.
size_t sample_models_folder(char *buffer, size_t size);
