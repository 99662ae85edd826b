// The programs' door to the engine's session (session.h).
#include "engine/session/session.h"

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/save_model_as.h"
#include "engine/model/model_check.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/run_model_file.h"

model_hnd session_model() { return GV.current_model; }

void session_use_model(model_hnd model) { GV.current_model = model; }

void session_forget_model(model_hnd model)
{
    if (model && GV.current_model == model) GV.current_model = nullptr;
}

void session_replace_model(model_hnd model, model_hnd fresh)
{
    if (GV.current_model == model) GV.current_model = fresh;
}

session_model_scope::session_model_scope(model_hnd model) : before_(GV.current_model) { GV.current_model = model; }

session_model_scope::~session_model_scope() { GV.current_model = before_; }

model_hnd session_open_model(const char *path, int ask_level)
{
    std::string copy = path ? path : "";
    return open_model_file(1, ask_level, copy.data(), nullptr);
}

int session_check_model(model_hnd model, int show_every)
{
    if (!model) return 0;
    uint8_t saved_show = engine_preferences.show_every_message;
    if (show_every) engine_preferences.show_every_message = 1;
    check_model(model, 1, 0);
    engine_preferences.show_every_message = saved_show;
    return model_head(model)->check_passed == 1 && session_message_count(msg_error) == 0;
}

int session_run(const char *path, const char *run_name, char **run_file, const char *data_runs,
                const char *save_list, const char *sens_control)
{
    return run_model_file(path, run_name, run_file, data_runs, save_list, sens_control);
}

void session_close_current()
{
    model_hnd model = GV.current_model;
    GV.current_model = nullptr;
    if (model) free_model(model, 0);
}

int session_save(const char *path, const char *out) { return save_model_file(path, out); }

int32_t session_message_count(int kind)
{
    return kind >= 0 && kind < n_message_counters ? GV.message_counts[kind].load(std::memory_order_relaxed) : 0;
}

void session_clear_message_count(int kind)
{
    if (kind >= 0 && kind < n_message_counters) GV.message_counts[kind].store(0, std::memory_order_relaxed);
}

void session_clear_message_counts() { reset_message_counts(&GV); }

session_message_scope::session_message_scope(int32_t target) : before_(GV.message_target)
{
    GV.message_target = target;
}

session_message_scope::~session_message_scope() { GV.message_target = before_; }

session_new_names_scope::session_new_names_scope() : before_(GV.allow_new_names) { GV.allow_new_names = 1; }

session_new_names_scope::~session_new_names_scope() { GV.allow_new_names = before_; }

int session_lock_run_values(int timeout_ms) { return lock_with_timeout(&GV.run_values_mutex, timeout_ms); }

void session_unlock_run_values() { pthread_mutex_unlock(&GV.run_values_mutex); }

tag_hblk_head **session_engine_strings()
{
    if (!GV.engine_strings) GV.engine_strings = hblk_heap_create(0, 0, 0);
    return GV.engine_strings;
}

void session_set_axis_label_options(uint8_t bits, bool on)
{
    GV.axis_label_options = static_cast<uint8_t>(on ? GV.axis_label_options | bits : GV.axis_label_options & ~bits);
}

void session_set_text_format(bool utf8, int8_t layout, int8_t from_code_page, int8_t to_code_page)
{
    GV.model_text_utf8 = utf8 ? 1 : 0;
    GV.equation_layout = layout;
    GV.convert_from_code_page = from_code_page;
    GV.convert_to_code_page = to_code_page;
}
