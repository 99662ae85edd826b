// A binary model's embedded text: written out to the scratch model file and read again as
// the model, in place of the binary model it came with.
#include "engine/files/embedded_text_file.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"

const char *extract_model_text(model_hnd model, const tag_embedded_text *text)
{
    if (!text) text = embedded_model_text(model);
    if (!text) return nullptr;
    // A name of its own: programs reading binary models in one folder never share it.
    char *name = nullptr;
    FILE *out = scratch_file_open(expand_path(nullptr, embedded_text_file_name), &name);
    if (!out) return nullptr;
    bool ok = true;
    for (const std::string &line : text->lines) ok = ok && fprintf(out, "%s\n", line.c_str()) >= 0;
    ok = !ferror(out) && ok;
    ok = fclose(out) == 0 && ok;
    if (!ok) {
        // a cut-short text would read as a smaller model without a word of warning
        unlink(name);
        return nullptr;
    }
    return name;
}

model_hnd reread_embedded_model_text(model_hnd model, const char *opened_path,
                                     const tag_engine_preferences &preferences)
{
    tag_model_block *m = model_head(model);
    if (!m) return model;
    if (m->keyword_attr_word != 0) {
        report(0, msg_box_error, GetResourceString(msg_keyword_attributes), opened_path ? opened_path : "");
        return model;
    }
    const tag_embedded_text *text = embedded_model_text(model);
    if (!text || (m->sketch_view_count != 0 && m->text_read != 0)) return model;

    const char *scratch = extract_model_text(model, text);
    free_model(model, 0);
    if (!scratch) {
        report(0, msg_box_error, GetResourceString(msg_no_scratch_file), opened_path ? opened_path : "");
        return nullptr;
    }
    // Reading enters the scratch file's folder: keep its full name for the clean-up.
    std::string scratch_path = expand_path(nullptr, scratch);
    model_hnd text_model = load_model_text(scratch_path.c_str(), 0, nullptr, 0, nullptr, preferences);
    if (!text_model) {
        report(0, msg_box_error, GetResourceString(msg_scratch_unreadable), scratch_path.c_str());
        return nullptr;
    }
    stamp_model_info(text_model, opened_path);
    file_delete(scratch_path.c_str(), 1);
    return text_model;
}
