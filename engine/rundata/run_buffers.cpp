// Run buffers: making, resetting and filling the inputs of the next run.
#include "engine/rundata/run_buffers.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

namespace {

// The simulator's keep of the model's own arrays (set_kept_model_arrays); the simulator
// itself writes run data files, so it tells this library instead of being called by it.
const tag_model_arrays_keep *kept_arrays = nullptr;


// Borrowed pointers to the arrays a run starts from; alloc_run_buffers copies out of them and
// frees none.
struct tag_buffer_source {
    const double *values;
    const void *lookup_recs;
    tag_hblk_head **lookup_block;
    tag_hblk_head **text_block;
    // True only when the pointers are the model block's own arrays. Together with keep it makes
    // alloc_run_buffers leave the session's text block as it is.
    bool model_arrays;
};

uint32_t settings_word(const tag_model_settings *s, uint32_t byte)
{
    uint32_t v = 0;
    memcpy(&v, reinterpret_cast<const uint8_t *>(s) + byte, 4);
    return v;
}

// Offset 0 means the setting has no text and gives null, as do null settings or a missing heap.
// The result is a scratch copy, so callers don't hold a pointer into the settings heap.
char *settings_text(const tag_model_settings *s, uint32_t byte)
{
    uint32_t off = s ? settings_word(s, byte) : 0;
    if (!off || !s->heap) return nullptr;
    return scratch_strdup(hblk_text(s->heap, off));
}

// from_kept counts only in the live state; otherwise the model block's arrays are used whatever
// its value. The model must already be known to exist, since m is read unchecked in the last
// return.
tag_buffer_source choose_source(model_hnd model, int from_kept)
{
    tag_model_block *m = model_head(model);
    if (live_state() == live_on) {
        if (from_kept) {
            // With nothing registered every pointer is null, so newly allocated values keep their
            // zero fill.
            if (!kept_arrays) return {};
            const tag_model_arrays_keep &k = *kept_arrays;
            return {k.values, k.lookup_recs, k.lookup_block, k.text_block, false};
        }
        return {run_ctx->drevlism_start_level_hndl, run_ctx->drevlism_start_tab_hndl, run_ctx->drevlin_start_lookup_block,
                run_ctx->drevlin_start_text_block, false};
    }
    return {m->value_vector, m->lookup_records, m->run_structure, m->run_heap, true};
}

}  // namespace

// Stores the pointer, not a copy: the structure must stay valid until another one, or null, is
// set.
void set_kept_model_arrays(const tag_model_arrays_keep *kept) { kept_arrays = kept; }

void reset_run_buffers()
{
    run_ctx->run_state = 0;
    run_ctx->simulation_state = 0;
    // sess_vals stands for the whole set of buffers, so when it is null there is nothing else to
    // free here.
    if (!run_ctx->sess_vals) return;
    sized_free(run_ctx->sess_vals);
    // lookup_records may be an alias of the session's records; it is cleared before the free so
    // that it doesn't dangle. A pointer to other records is left alone.
    if (run_ctx->lookup_records == run_ctx->sess_lookup_recs) run_ctx->lookup_records = nullptr;
    sized_free(run_ctx->sess_lookup_recs);
    hblk_free(run_ctx->sess_lookup_block);
    hblk_free(run_ctx->sess_text_block);
    run_ctx->sess_vals = nullptr;
    run_ctx->sess_lookup_recs = nullptr;
    run_ctx->sess_lookup_block = nullptr;
    run_ctx->sess_text_block = nullptr;
    if (run_ctx->sess_header_text) run_ctx->sess_header_text[0] = 0;
}

// Buffers are stale when the model is gone or its arrays_serial differs from the one noted when
// the values were allocated. Absent buffers are not stale, so callers test sess_vals separately.
bool run_buffers_stale(model_hnd model)
{
    const tag_model_block *m = model_head(model);
    return run_ctx->sess_vals && (!m || run_ctx->sess_arrays != m->arrays_serial);
}

double *run_buffer_values(model_hnd model)
{
    return model_head(model) && !run_buffers_stale(model) ? run_ctx->sess_vals : nullptr;
}

void drop_stale_run_buffers(model_hnd model)
{
    if (!run_buffers_stale(model)) return;
    // reset_run_buffers clears both states, but dropping old buffers must not change them, so they
    // are saved and put back.
    uint8_t simulation_state = run_ctx->simulation_state, run_state = run_ctx->run_state;
    reset_run_buffers();
    run_ctx->simulation_state = simulation_state;
    run_ctx->run_state = run_state;
}

void release_run_buffers()
{
    // The reset only blanks the header text and keeps its memory for the next run; the text itself
    // is freed here, even when no values were allocated.
    reset_run_buffers();
    sized_free(run_ctx->sess_header_text);
    run_ctx->sess_header_text = nullptr;
}

// Returns 0 when there is no model or its check has not passed; without keep, the old buffers are
// gone by then.
int alloc_run_buffers(model_hnd model, int from_kept, int keep)
{
    uint8_t simulation_state = run_ctx->simulation_state, run_state = run_ctx->run_state;
    if (!keep) reset_run_buffers();
    run_ctx->simulation_state = simulation_state;
    run_ctx->run_state = run_state;
    tag_model_block *m = model_head(model);
    if (!m || !m->check_passed) return 0;
    // Matters when keep is set: buffers of an earlier arrays serial must go before reuse is
    // decided, because their sizes may not fit the present slot and lookup counts.
    drop_stale_run_buffers(model);

    uint64_t n = m->level_slot_count + m->aux_slot_count;
    const auto *settings = reinterpret_cast<const uint8_t *>(m->settings);
    bool reuse = keep && run_ctx->sess_vals && settings && settings[settings_reuse_byte] != 0;
    tag_buffer_source source = choose_source(model, from_kept);
    if (!reuse) {
        sized_free(run_ctx->sess_vals);
        // At least one element is allocated, so that a model without slots still gets a non-null
        // sess_vals, the sign that buffers exist. With 3 level and 5 auxiliary slots, n is 8 and
        // 64 bytes are taken.
        run_ctx->sess_vals = static_cast<double *>(sized_alloc((n > 0 ? n : 1) * 8));
        memset(run_ctx->sess_vals, 0, (n > 0 ? n : 1) * 8);
        if (source.values) memcpy(run_ctx->sess_vals, source.values, n * 8);
        run_ctx->sess_arrays = m->arrays_serial;
    }
    // Done on reused values too, and after the copy above, which would otherwise overwrite the
    // constants.
    if ((m->model_flags & model_flag_data_file) && (live_state() != live_on || from_kept))
        set_constant_values(model, run_ctx->sess_vals, 0, 1);

    size_t lookup_bytes = static_cast<size_t>((m->lookup_count * 64) & 0xFFFFFFFFu);
    if (!reuse) {
        if (run_ctx->lookup_records == run_ctx->sess_lookup_recs) run_ctx->lookup_records = nullptr;
        sized_free(run_ctx->sess_lookup_recs);
        run_ctx->sess_lookup_recs = sized_alloc(lookup_bytes > 0 ? lookup_bytes : 8);
    }
    run_ctx->lookup_records = run_ctx->sess_lookup_recs;
    if (source.lookup_recs && lookup_bytes) memcpy(run_ctx->sess_lookup_recs, source.lookup_recs, lookup_bytes);

    // Copied afresh even when the values are reused.
    hblk_free(run_ctx->sess_lookup_block);
    run_ctx->sess_lookup_block = hblk_copy(source.lookup_block);
    if (!(source.model_arrays && keep)) {
        hblk_free(run_ctx->sess_text_block);
        run_ctx->sess_text_block = hblk_copy(source.text_block);
    }
    // Allocated once and kept across resets; the extra byte, zeroed each time, ends the text even
    // when the settings fill all header_text_bytes.
    if (!run_ctx->sess_header_text) run_ctx->sess_header_text = static_cast<char *>(sized_alloc(header_text_bytes + 1));
    memset(run_ctx->sess_header_text, 0, header_text_bytes + 1);
    if (settings) memcpy(run_ctx->sess_header_text, settings + settings_header_text_byte, header_text_bytes);
    return 1;
}

// A mode of -1 asks for the kept arrays. The loaded runs are marked as kept first, and stay so
// even if the allocation then fails.
int begin_run_session(model_hnd model, int mode)
{
    keep_loaded_runs();
    run_ctx->report_target = -1;
    if (!alloc_run_buffers(model, mode == -1, 0)) return 0;
    set_message_count(msg_error, 0);
    // These share the session's blocks rather than copy them, so they must be set again after each
    // new allocation.
    run_ctx->run_lookup_block = run_ctx->sess_lookup_block;
    run_ctx->run_text_block = run_ctx->sess_text_block;
    return 1;
}

// A nonzero flag gives 0 and touches nothing. Otherwise buffers that still fit the model are used
// as they are, with the values they hold, and new ones are made only when none remain.
int ensure_run_session(model_hnd model, int flag)
{
    if (flag) return 0;
    drop_stale_run_buffers(model);
    if (run_ctx->sess_vals) return 1;
    return begin_run_session(model, 1);
}

char *current_run_name(const tag_model_settings *settings)
{
    char *name = settings_text(settings, settings_run_name_byte);
    return name ? name : scratch_strdup(GetResourceString(msg_default_run_name));
}

char *current_run_list_text(const tag_model_settings *settings)
{
    char *text = settings_text(settings, settings_run_list_byte);
    return text ? text : scratch_strdup("");
}

// Overwrites the session's constants with those of the named run, matched by variable name. The
// result is 1 once the run is opened, even if no constant was found in it.
int load_run_constants(model_hnd model, const char *run_name)
{
    tag_model_block *m = model_head(model);
    if (!m || !run_ctx->sess_vals) return 0;
    int run = find_run(run_name);
    if (run < 0) return 0;
    // The record stays locked through the loop, so every return after this point needs
    // release_run. Its mutex is recursive, so this thread can take the same record again.
    tag_run_rec *r = get_run(run);
    if (!r) return 0;
    int64_t size = r->header.series_size;
    // Sized for the run's full series, with at least one element.
    std::vector<float> values(static_cast<size_t>(size > 0 ? size : 1)), times(values.size());
    uint64_t n = m->level_slot_count + m->aux_slot_count;
    // The time settings keep the session's values, so loading constants doesn't change the time
    // span or steps of the next run.
    const char *control[] = {GV.initial_time_name, GV.final_time_name, GV.time_step_name, GV.saveper_name};
    for (uint64_t s = 0; m->slot_types && s < n; s++) {
        if (m->slot_types[s] != CONSTANT) continue;
        const char *name = slot_display_name(model, static_cast<int64_t>(s));
        bool is_control = false;
        for (const char *c : control)
            if (c && compare_nocase(name, c) == 0) is_control = true;
        if (is_control) continue;
        std::string copy = name;
        int64_t k = get_run_data(copy.c_str(), "Time", run, values.data(), times.data(), 0, 0, nullptr);
        // Takes the last point returned: with k = 5 that is values[4]. A constant for which no
        // points come back keeps its present value.
        if (k > 0) run_ctx->sess_vals[s] = values[k - 1];
    }
    // The lookups of the run are carried over by the gaming tool's assignment parser,
    // which this build does not have: until then they keep their points.
    release_run(r);
    return 1;
}
