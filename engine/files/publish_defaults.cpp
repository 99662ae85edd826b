// The default publication of a model.
#include "engine/files/publish_defaults.h"

#include "engine/files/display_run_fields.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/scratch.h"
#include "engine/sim/run_driver.h"

namespace {
constexpr int file_kind_package = 41;
constexpr int file_kind_sensitivity_control = 17;
constexpr int file_kind_save_list = 18;
// Byte offset of the flag in the settings record, which is read as a single byte.
constexpr uint32_t settings_from_package_byte = 1562;
}  // namespace

// The order is fixed: position 0 is the package and 1 the model file. The set-up's files come
// last, so that their duplicates are found against every name before them.
tag_publish_settings *default_publish_settings(model_hnd model, const char *model_file, const char *description)
{
    tag_publish_settings *record = new_publish_settings();
    record->include_settings = 1;
    record->option_1 = record->option_2 = record->option_3 = 1;
    record->option_4 = record->option_5 = record->option_6 = 1;
    record->description = scratch_strdup(description ? description : "");
    bool has_file = model_file && *model_file;
    // Both names are appended even without a model file, as empty texts, so display runs start at
    // position 2 either way.
    publish_settings_add_file(record, has_file ? change_extension(model_file, file_kind_package, 1) : "");
    publish_settings_add_file(record, has_file ? model_file : "");

    tag_model_settings *s = model ? settings_of(model) : nullptr;
    if (!s) return record;
    int runs = display_run_count(s);
    for (int i = 0; i < runs; i++) {
        const char *name = settings_heap_text(s, display_run_entry(s, i)->name);
        if (name && *name) publish_settings_add_file(record, change_extension(name, file_kind_run_data_x, 1));
    }
    tag_run_request *request = model_run_request(model);
    if (request && s->heap) {
        // The two names appended first guarantee a non-empty list; add_listed_files does nothing
        // when handed a null head.
        add_listed_files(record->files, s->heap, request->sens_control, file_kind_sensitivity_control);
        add_listed_files(record->files, s->heap, request->save_list, file_kind_save_list);
        add_listed_files(record->files, s->heap, request->data_runs, file_kind_run_data_x);
    }
    return record;
}

int model_opened_from_package(model_hnd model)
{
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    // A model without settings gives 0, and a flag byte of any nonzero value gives 1.
    return s && *settings_field<uint8_t>(s, settings_from_package_byte) ? 1 : 0;
}
