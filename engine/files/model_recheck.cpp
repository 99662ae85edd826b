// Checking a model again after an edit made outside its equations.
#include "engine/files/model_recheck.h"

#include "engine/model/model_check.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"

int recheck_model_after_edit(model_hnd model, const char *file_name)
{
    if (!model_head(model)) return 1;
    // the same check as pelgor-cli check, without a message box for every finding: the
    // error list and Check Model show them when asked
    int8_t saved_quiet = engine_preferences.message_quiet_level;
    uint8_t saved_show = engine_preferences.show_every_message;
    int32_t saved_errors = GV.message_counts[msg_error];
    engine_preferences.message_quiet_level = 20;
    engine_preferences.show_every_message = 1;
    GV.message_counts[msg_error] = 0;
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    bool problem = model_head(model)->check_passed != 1 || GV.message_counts[msg_error] != 0;
    GV.message_counts[msg_error] = saved_errors;
    engine_preferences.show_every_message = saved_show;
    engine_preferences.message_quiet_level = saved_quiet;
    if (model_head(model)->settings) stamp_model_info(model, file_name ? file_name : "");
    return problem ? 1 : 0;
}
