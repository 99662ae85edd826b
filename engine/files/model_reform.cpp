// Reform and clean of a model through a temporary model text file.
#include "engine/files/model_reform.h"

#include <pthread.h>

#include <cstdio>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/code_pages.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/temp_file.h"

tag_reform_options reform_options;

namespace {
constexpr int progress_code = 0;
constexpr int ok_box = 0x10;

// The new model takes over what belongs to the model rather than to its text: the flags
// of its header, the settings record (display runs, run names) and the tool link.
void hand_over(model_hnd old_model, model_hnd fresh)
{
    tag_model_block *o = model_head(old_model);
    tag_model_block *n = model_head(fresh);
    n->model_flags = o->model_flags;
    n->model_options = o->model_options;
    n->byte_269 = o->byte_269;
    if (tag_model_settings *read = n->settings) {
        // the record read from the file goes; the runs it names stay loaded for the old one
        read->display_run_count = 0;
        read->package_open = 0;
        free_model_settings(fresh);
        n = model_head(fresh);
    }
    n->settings = o->settings;
    if (n->settings) n->settings->owner = fresh;
    o->settings = nullptr;
    n->tool_entry = o->tool_entry;
    o->tool_entry = 0;
}
}  // namespace

int write_model_from_window(const tag_engine_preferences &preferences, model_hnd model, int mode,
                            model_hnd *rewritten)
{
    if (rewritten) *rewritten = model;
    tag_model_block *m = model_head(model);
    if (!m) return 0;
    switch (mode) {
    case reform_ask:
        if (!reform_clean_options_dialog(model)) return 0;
        break;
    case reform_plain: reform_options = {1, 0, 1, 1}; break;
    case reform_from_settings:
        if (tag_model_settings *s = settings_of(model)) {
            reform_options = {static_cast<uint8_t>(settings_lines(s)->reform_option_1 != 0),
                              static_cast<uint8_t>(settings_lines(s)->reform_option_2), 0, 0};
        } else {
            PelgorMessageBox(GetResourceString(msg_reform_no_settings), GetResourceString(msg_reform_error_caption), ok_box);
        }
        break;
    default: break;
    }

    // a private name in the model folder: programs working in one folder never share it
    char *temp_name = nullptr;
    const char *base = expand_path(nullptr, "reform.mdl");
    FILE *held = base ? scratch_file_open(base, &temp_name) : nullptr;
    std::string temp = temp_name ? temp_name : "";
    if (held) {
        // the writer keeps an existing file as a backup: the empty one is not worth it
        fclose(held);
        std::remove(temp.c_str());
    }
    bool written = held && write_model_text(model, temp.c_str(), 0, 0, 0) == 1;
    reform_options.order = 0;
    reform_options.form = 0;
    if (!written) {
        if (!temp.empty()) std::remove(temp.c_str());
        report(0, msg_box_error, GetResourceString(msg_reform_not_written), temp.empty() ? "reform.mdl" : temp.c_str());
        return 1;
    }
    // two different encodings: the model is read back from the converted text
    if (reform_options.source_encoding != reform_options.target_encoding) {
        if (char *converted = convert_text_encoding(temp.c_str(), reform_options.source_encoding,
                                                    reform_options.target_encoding)) {
            std::remove(temp.c_str());
            temp = converted;
        }
    }

    progress_printf(progress_code, "%s", GetResourceString(msg_reform_reading));
    model_hnd fresh;
    {
        quiet_level_scope quiet(20);
        fresh = load_model_text(temp.c_str(), 0, nullptr, 0, nullptr, preferences);
    }
    if (!fresh) {
        report(0, msg_box_error, GetResourceString(msg_reform_not_read), temp.c_str());
        progress_printf(progress_code, "%s", "");
        return 0;
    }
    std::remove(temp.c_str());

    // the reference modes name their variables by symbol: they go over by name, as the
    // rebuilt model's symbols lie elsewhere
    BlockPool *refmode_names = convert_refmode_set_names(model, nullptr, 1);
    // nothing may read the model while the two change places
    lock_serving_workers(&GV.model_open_mutex);
    hand_over(model, fresh);
    replace_current_model(model, fresh);
    pthread_mutex_unlock(&GV.model_open_mutex);
    convert_refmode_set_names(fresh, refmode_names, 0);
    free_model(model, 1);
    if (rewritten) *rewritten = fresh;
    progress_printf(progress_code, "%s", "");
    return 1;
}
