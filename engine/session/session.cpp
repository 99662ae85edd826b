// The programs' door to the engine's session (session.h).
#include "engine/session/session.h"

#include <string>
#include <utility>

#include "engine/files/model_file_open.h"
#include "engine/files/save_model_as.h"
#include "engine/model/display_names.h"
#include "engine/model/edited_block.h"
#include "engine/model/model_check.h"
#include "engine/model/model_layer.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/run_model_file.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

// Passes the programs' calls on to the engine, working on the installed session record, the
// current model and the message counts. session_hold comes first, because the startup state and
// the text format are read from the record it installs; it swaps the pointer and returns the
// record that was there, so one must already be installed. A model is then opened, checked or run,
// and finally either forgotten by a window that owns it or freed by session_close_current.
tag_session &session_hold(tag_session &session) { return *std::exchange(installed_session, &session); }

uint8_t session_startup_state() { return this_session().startup_state; }

model_hnd session_model() { return current_model(); }

void session_use_model(model_hnd model) { make_current_model(model); }

int session_live_state() { return live_state(); }

bool session_asks_before_replacing_run()
{
    return session_preferences().confirm_run_overwrite && !get_quiet_messages();
}

// Call this while model still exists, since its run buffers are looked up through it. Buffers that
// belong to another model are kept.
void session_forget_model(model_hnd model)
{
    if (!model) return;
    replace_current_model(model, nullptr);
    // Run buffers made from its arrays go with it: a model opened next would otherwise show
    // their values under its own slots, past their end when it has more.
    if (run_buffer_values(model)) reset_run_buffers();
}

void session_replace_model(model_hnd model, model_hnd fresh) { replace_current_model(model, fresh); }

model_hnd session_open_model(const char *path, int ask_level)
{
    std::string copy = path ? path : "";
    return open_model_file(1, ask_level, copy.data(), session_preferences());
}

int session_check_model(model_hnd model, int show_every)
{
    if (!model) return 0;
    {
        // A show_every of 0 keeps the setting in force instead of turning it off. The inner block
        // ends the scope, and with it the change, before the result is read.
        every_message_scope every(show_every ? 1 : show_every_message());
        check_model(model, 1, 0);
    }
    // Both conditions count: a model marked as passed still gives 0 while the session's error
    // count is above zero.
    return model_head(model)->check_passed == 1 && session_message_count(msg_error) == 0;
}

int session_run(const char *path, const char *run_name, char **run_file, const char *data_runs,
                const char *save_list, const char *sens_control)
{
    // run_file must not be null, because run_model_file clears *run_file before anything else. A
    // refused or failed run also leaves its model open, so session_close_current is needed after
    // those outcomes too.
    return run_model_file(path, run_name, run_file, data_runs, save_list, sens_control);
}

void session_close_current()
{
    model_hnd model = current_model();
    // The model stops being current before it is freed, so current_model() never hands out freed
    // memory.
    make_current_model(nullptr);
    if (model) free_model(model, 0);
}

int session_save(const char *path, const char *out) { return save_model_file(path, out, session_preferences()); }

int32_t session_message_count(int kind) { return message_count(kind); }

void session_clear_message_count(int kind) { set_message_count(kind, 0); }

void session_clear_message_counts() { reset_message_counts(); }

int8_t session_message_quiet_level() { return message_quiet_level(); }

int8_t session_set_message_quiet_level(int8_t level) { return set_message_quiet_level(level); }

int session_lock_run_values(int timeout_ms) { return lock_with_timeout(&GV.run_values_mutex, timeout_ms); }

// Only for the thread whose session_lock_run_values gave 1; after a 0 there is nothing to unlock.
void session_unlock_run_values() { pthread_mutex_unlock(&GV.run_values_mutex); }

tag_hblk_head **session_engine_strings()
{
    return engine_string_heap();
}

uint8_t session_axis_label_options() { return axis_label_options(); }

void session_set_axis_label_options(uint8_t bits, bool on)
{
    const uint8_t now = axis_label_options();
    // Bits not named in the call keep their state: with 0x03 set, clearing 0x01 leaves 0x02.
    set_axis_label_options(static_cast<uint8_t>(on ? now | bits : now & ~bits));
}

void session_set_text_format(bool utf8, int8_t layout, int8_t from_code_page, int8_t to_code_page)
{
    this_session().model_text_utf8 = utf8 ? 1 : 0;
    this_session().equation_layout = layout;
    this_session().convert_from_code_page = from_code_page;
    this_session().convert_to_code_page = to_code_page;
}

session_text_form session_text_format()
{
    const tag_session &session = this_session();
    // The values are matched to session_text_form by position, so their order must follow the
    // struct's; the two code pages share a type, and swapping them would still compile.
    return {session.model_text_utf8 != 0, session.equation_layout, session.convert_from_code_page, session.convert_to_code_page};
}
