// The one door through which the programs (pelgor-cli, the GUI) and the tests reach the
// engine's session: the service tables, the current model, opening, checking, running and
// saving a model, and the message counts with the target messages go to. A program calls
// these instead of writing the engine's global record, so each piece of that state keeps
// one owner and the rule of the thread that may write it (engine/runtime/gv.h).
//
// Every call here is for the thread that runs the engine's session (the main thread of
// pelgor-cli and of the GUI): the workers reach the same state through their own jobs.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "engine/model/edited_block.h"
#include "engine/model/model_block.h"
#include "engine/runtime/report.h"
#include "engine/runtime/setting_scope.h"

struct tag_session;

// --- the session record ---
// A program holds its session for its whole life: it makes session_hold the one its threads
// work in (engine/runtime/session_record.h), before the engine starts and before any worker.
// A test holds a fresh one for its own life. Gives back the one installed before.
tag_session &session_hold(tag_session &session);

// How the engine started: 1 normally, 2 with "-N", 4 with a model opened from outside; 0 once
// the first model job has run.
uint8_t session_startup_state();

// Installs the entries of the engine's service table that the session and the layers it is
// built on (model files, simulation, run data, the model) give, before engine_start. Calling
// it again changes nothing.
void session_install();

// --- the current model ---
// The model the engine's commands work on, null when none.
model_hnd session_model();
// Makes model the current model for a program's own work, without a window and without
// taking it over: the caller still frees it. Null leaves no model current.
void session_use_model(model_hnd model);
// After this no model is current when model was; another current model stays. Run
// buffers made from model's arrays are freed with it (a window closes its model).
void session_forget_model(model_hnd model);
// Where a model was replaced by a fresh copy (an undo), the copy is current if model was.
void session_replace_model(model_hnd model, model_hnd fresh);

// --- open, check, run, save ---
// Opens the model file at path (a full or current-directory path) as open_model_file does
// with ask_level; the model is current and the caller's, or null (reported). path is
// copied: the opener may rewrite its text.
model_hnd session_open_model(const char *path, int ask_level);
// Checks model fully (every message shown when show_every is set); 1 when it passed: its
// check passed and no error was counted, else 0.
int session_check_model(model_hnd model, int show_every);
// Runs the model file at path into the run data file run_name (null or empty: the
// model's own run name), as run_model_file; the model is left current and open for the
// caller (session_close_current frees it). A run_model_* outcome.
int session_run(const char *path, const char *run_name, char **run_file, const char *data_runs = nullptr,
                const char *save_list = nullptr, const char *sens_control = nullptr);
// Frees the current model, if any, and leaves none current.
void session_close_current();
// Writes the model file at path again to out (its own path when out is null or empty);
// 1 when written, 0 (reported) when not.
int session_save(const char *path, const char *out);

// The state of live simulation: 0 off, 1 live, 2 simulating again on the last set-up.
int session_live_state();

// Whether a run data file about to be replaced is asked about first: the user's choice, and
// never while the engine's messages are quiet, when a question is answered for the user.
bool session_asks_before_replacing_run();

// --- messages ---
// How many messages of kind (report's kinds, 0 to 25) were reported since the count was
// last cleared; 0 for a kind out of range.
int32_t session_message_count(int kind);
// Starts the count of kind again from 0.
void session_clear_message_count(int kind);
// Starts every kind's count again from 0.
void session_clear_message_counts();
// The user's quiet level of the messages (report.h): 0 shows them all, 1 hides the warnings.
// Setting it gives the level before.
int8_t session_message_quiet_level();
int8_t session_set_message_quiet_level(int8_t level);

// Sends the messages reported during the scope's life to target (message_target_*), then
// to the target before it again: the subscription of a window that lists them itself.
using session_message_scope = setting_scope<int32_t, set_message_target>;

// Lets add_symbol make new names during the scope's life even while an equation is being
// checked (a group named in a dialog of the editor), then the rule before it again.
struct session_new_names_scope : setting_scope<uint8_t, set_new_names_allowed> {
    session_new_names_scope() : setting_scope(1) {}
};

// --- shared values of the runs ---
// The lock of the values a run writes and the windows read (live and sensitivity results):
// 1 when taken within timeout_ms (negative: wait as long as it takes), else 0.
int session_lock_run_values(int timeout_ms);
void session_unlock_run_values();

// The heap of the engine's own strings, made on first use.
tag_hblk_head **session_engine_strings();

// --- display settings ---
// The option bits of how axis labels show a variable's units (0x01 units alone, 0x02 no units),
// a setting of the main thread: read, and set (on) or cleared.
uint8_t session_axis_label_options();
void session_set_axis_label_options(uint8_t bits, bool on);
// The form model text is written and read in: UTF-8 or not, the equations' layout and the code
// pages converted from and to (rows of the code-page table), a setting of the main thread.
struct session_text_form {
    bool utf8;
    int8_t layout;
    int8_t from_code_page;
    int8_t to_code_page;
};
session_text_form session_text_format();
void session_set_text_format(bool utf8, int8_t layout, int8_t from_code_page, int8_t to_code_page);
