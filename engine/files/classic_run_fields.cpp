// The classic toolbar's run-name fields and the model's run texts.
#include "engine/files/classic_run_fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/live_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/run_driver.h"

namespace {

const tag_run_fields *current_fields = nullptr;
constexpr int field_room = 1024;
constexpr int pause_text_room = 20;
// room kept behind a stored run name for the extension added later
constexpr uint32_t run_name_spare = 10;

void read_field(int field, char *out, int size)
{
    out[0] = 0;
    current_fields->read(field, out, size);
    out[size - 1] = 0;
}

void focus_field(int field)
{
    if (current_fields->focus) current_fields->focus(field);
}

}  // namespace

void set_classic_run_fields(const tag_run_fields *fields) { current_fields = fields; }
const tag_run_fields *classic_run_fields() { return current_fields; }

int classic_sync_run_name_fields(model_hnd model, int direction)
{
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = s ? model_run_request(model) : nullptr;
    if (!current_fields || !current_fields->read || !current_fields->write || !request) return 1;
    if (direction >= 1) {
        const char *name = settings_heap_text(s, request->run_name);
        // a model saved without a run name runs under the default one
        current_fields->write(run_name_field, name ? name : GetResourceString(msg_default_run_name));
        const char *second = settings_heap_text(s, request->data_runs);
        current_fields->write(second_run_field, second ? second : "");
        return 1;
    }
    char text[field_room];
    read_field(run_name_field, text, sizeof text);
    if (text[0]) {
        char *name = text;
        while (*name == ' ') name++;
        // A name typed in the live mode takes the next live run: its file is confirmed as a
        // run's would be (quietly: the field's tooltip warned of an existing one), and a
        // name that is no file to write gives the chooser for another one
        const char *stored = settings_heap_text(s, request->run_name);
        if (direction < 0 && *name && live_state() == live_on && !(stored && strcmp(stored, name) == 0)) {
            char *path = name;
            int answer = confirm_run_output_file(model, &path, 1);
            if (answer < 0) {
                focus_field(run_name_field);
                return 0;
            }
            if (answer > 0) {
                name = change_extension(path, file_kind_none, 1);
                current_fields->write(run_name_field, name);
            }
        }
        set_settings_text(s, &request->run_name, name, run_name_spare);
    } else if (direction < 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_run_name_empty));
        focus_field(run_name_field);
        return 0;
    }
    read_field(second_run_field, text, sizeof text);
    if (text[0]) set_settings_text(s, &request->data_runs, text, 0);
    else if (request->data_runs) set_settings_text(s, &request->data_runs, "", 0);
    return 1;
}

int classic_set_run_name(model_hnd model, const char *name)
{
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = s ? model_run_request(model) : nullptr;
    while (name && *name == ' ') name++;
    if (!current_fields || !current_fields->write || !request || !name || !*name) return 0;
    current_fields->write(run_name_field, name);
    set_settings_text(s, &request->run_name, name, run_name_spare);
    return 1;
}

int check_pause_field(model_hnd model, int parse, bool toolkit_gui)
{
    if (toolkit_gui) return 1;
    if (!current_fields || !current_fields->read) return 0;
    if (!parse) return classic_sync_run_name_fields(model, -1);
    char text[pause_text_room + 1];
    read_field(run_name_field, text, sizeof text);
    char *end = nullptr;
    double interval = strtod(text, &end);
    while (end && *end == ' ') end++;
    if (end == text || (end && *end) || !(interval > 0)) {
        report(0, msg_box_error, GetResourceString(msg_pause_not_positive), text);
        focus_field(run_name_field);
        return 0;
    }
    set_pause_time(interval);
    return 1;
}
