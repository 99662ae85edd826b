// Checking a model again after an edit made outside its equations.
#include "engine/files/model_recheck.h"

#include "engine/files/sketch_window_files.h"
#include "engine/model/model_check.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"

namespace {

struct quiet_check_result {
    bool passed;
    int32_t errors, warnings;
};

// Checks model fully with its messages kept quiet: the error list and Check Model show
// them when asked (with listed, the error list has them now). The message counters are as
// they were afterwards.
quiet_check_result quiet_check(model_hnd model, bool listed)
{
    quiet_check_result result{};
    {
        quiet_level_scope quiet(20);
        message_count_keeper keep(message_kind_bit(msg_error) | message_kind_bit(msg_warning));
        every_message_scope every(listed ? 1 : 0);
        set_message_count(msg_error, 0);
        set_message_count(msg_warning, 0);
        cache_builtin_symbols(model);
        check_model(model, 1, 0);
        result = {model_head(model)->check_passed == 1, message_count(msg_error), message_count(msg_warning)};
    }
    return result;
}

constexpr int first_full_mode = 10;

}  // namespace

int recheck_model_after_edit(model_hnd model, const char *file_name)
{
    if (!model_head(model)) return 1;
    // the same check as pelgor-cli check
    quiet_check_result check = quiet_check(model, true);
    bool problem = !check.passed || check.errors != 0;
    if (model_head(model)->settings) stamp_model_info(model, file_name ? file_name : "");
    return problem ? 1 : 0;
}

int recheck_model_after_edit(tag_sketch_window *window, int mode)
{
    if (!window || !model_head(window->model)) return 1;
    const bool quick = mode < first_full_mode;
    reset_run_buffers();
    if (quick) {
        commit_sketch_view(window, 0, 0);
        set_window_status_text(GetResourceString(msg_checking_model));
    }
    model_hnd model = window->model;
    // the structural check alone leaves the passed byte unset: both forms check fully. The
    // full forms find no problem, so they say none either: an undo or redo, a paste, only
    // bring the model back to a state; what is wrong in it is for Check Model and a run.
    quiet_check_result check = quiet_check(model, quick);
    bool problem = (quick && (!check.passed || check.errors != 0)) || (mode == 0 && check.warnings != 0);
    if (quick) set_window_status_text("");
    if (model_head(model)->settings) stamp_model_info(model, window->path.c_str());
    if (quick && model_head(model)->sketch_refresh) {
        model_head(model)->sketch_refresh = 0;
        load_sketch_window_view(window, window->view_index, 0, 1, 1);
    }
    sketch_window_invalidate(window);
    return problem ? 1 : 0;
}
