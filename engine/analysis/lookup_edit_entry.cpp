// Loading a model's lookup into the lookup edit buffer and storing the edited points.
#include "engine/analysis/lookup_edit_entry.h"

#include <cstring>
#include <string>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/analysis/refmode_edit.h"
#include "engine/analysis/var_uses.h"
#include "engine/session/session.h"

namespace {

void clear_record(tag_lookup_edit_rec *rec)
{
    for (int i = 0; i < lookup_edit_label_count; i++) set_lookup_edit_label(nullptr, i);
    rec->lookup_index = 0;
    rec->live_capacity = 0;
}

// The text after the first "(" of the equation that made the lookup; empty when none.
std::string definition_text(model_hnd model, int64_t lookup_index)
{
    const char *owner = lookup_slot_name(model, lookup_index);
    std::string owner_copy = owner ? owner : "";
    tag_var_ref ref{};
    if (!scan_var_name(owner_copy.data(), &ref, 0, 0) || !ref.name) return {};
    std::string name = ref.name;
    uint32_t sym = find_symbol(model, name.data(), 0);
    if (!sym || !sym_entry(model, sym)->first_equation) return {};
    // which equation applies to the element is the variable-use listing's rule
    int32_t position = document_variable_uses(model, owner, -1, -1);
    if (position < 0) return {};
    uint32_t eq = sym_entry(model, sym)->first_equation;
    for (int32_t i = 0; i < position && eq; i++) eq = equation_record(model, eq)->next;
    if (!eq) {
        report(0, msg_box_internal, "GT1142");
        return {};
    }
    std::string text = equation_record_text(model, eq);
    size_t open = text.find('(');
    return open == std::string::npos ? std::string() : text.substr(open + 1);
}

void ask_resimulation()
{
    request_simulation(1);
}

// New x and y arrays of n floats each at the end of the model's lookup data block, for rec.
// false when the block cannot grow (rec unchanged).
bool new_lookup_arrays(tag_hblk_head **block, tag_lookup_rec *rec, int32_t n)
{
    uint32_t x = hblk_append(block, static_cast<uint32_t>(n) * 4, 0);
    if (!x) return false;
    uint32_t y = hblk_append(block, static_cast<uint32_t>(n) * 4, 0);
    if (!y) return false;
    rec->x_offset = x;
    rec->y_offset = y;
    return true;
}

// active: the block is the one the interpreter reads, whose base may have moved.
void copy_buffer_into(tag_hblk_head **block, tag_lookup_rec *rec, bool active = true)
{
    auto *data = reinterpret_cast<float *>(*block);
    if (active || run_ctx->lookup_block == block) run_ctx->lookup_data = data;
    set_lookup_point_count(rec, lookup_edit.count);
    std::memcpy(data + rec->x_offset, lookup_edit.points, sizeof(float) * static_cast<size_t>(lookup_edit.count));
    std::memcpy(data + rec->y_offset, lookup_edit.points + lookup_edit.capacity,
                sizeof(float) * static_cast<size_t>(lookup_edit.count));
}

// Loads the lookup as edit_lookup's modes 1 and 2 do: 0 loaded, -1 not.
int32_t load_lookup(const char *name, int mode, model_hnd model)
{
    if (!name) name = "";
    set_lookup_edit_name(name);
    lookup_edit.record = lookup_edit_own_record();
    clear_record(lookup_edit.record);

    std::string copy = name;
    tag_var_ref ref{};
    int64_t index = 0;
    int type = model_head(model) && scan_var_name(copy.data(), &ref, 0, 0)
                   ? var_slot_from_name(model, name, nullptr, &index, 0, 0)
                   : 0;
    if (type != LOOKUP) {
        parse_lookup_text(nullptr, nullptr, nullptr);  // a failed load shows no old points
        report(0, msg_box_error, "Lost Lookup %s", name);
        return -1;
    }
    if (!run_ctx->value_vector) begin_run_session(model, 1);

    tag_lookup_edit_rec *rec = lookup_edit.record;
    rec->lookup_index = index;
    std::string base = ref.name ? ref.name : "";
    if (uint32_t sym = find_symbol(model, base.data(), 0)) {
        const tag_sym_entry *e = sym_entry(model, sym);
        uint32_t units = e->units;
        if (e->comment) split_comment_parts(display_name_text(model, e->comment, 1), rec, 1);
        if (units) set_lookup_edit_label(units_record_text(model, units), 3);
    }

    const tag_lookup_rec *source = model_lookup_record(model, index);
    tag_hblk_head **block = model_head(model)->run_structure;
    if (mode == 2 && run_ctx->drevlism_start_tab_hndl && run_ctx->drevlin_start_lookup_block) {
        source = static_cast<const tag_lookup_rec *>(run_ctx->drevlism_start_tab_hndl) + index;
        block = run_ctx->drevlin_start_lookup_block;
    }
    const float *data = block ? reinterpret_cast<const float *>(*block) : nullptr;

    std::string text = definition_text(model, index);
    parse_lookup_text(text.empty() ? nullptr : text.data(), source, data);
    return 0;
}

// The buffer's points into rec of block, with new arrays when rec has too few; false when
// the block cannot grow.
bool store_points(tag_hblk_head **block, tag_lookup_rec *rec, bool active)
{
    if (lookup_point_count(rec) < lookup_edit.count && !new_lookup_arrays(block, rec, lookup_edit.count)) return false;
    copy_buffer_into(block, rec, active);
    return true;
}

void install_into(model_hnd model, int64_t lookup_index, int live_state)
{
    tag_model_block *m = model_head(model);
    tag_lookup_rec *rec = model_lookup_record(model, lookup_index);
    if (!m || !rec || !m->run_structure || !lookup_edit.points) return;
    // the run context's own lookups are changed only when it holds this model's arrays
    const bool in_run = model == run_ctx->model;
    if (in_run) run_ctx->lookup_records = m->lookup_records;
    if (!store_points(m->run_structure, rec, in_run)) return;
    if (live_state != 0) ask_resimulation();
}

// The runs of the run context's model start from its copy of the lookup table (set-up
// mode): the points go there too, or a lookup changed in set-up would not reach the next run.
void install_into_session(int64_t lookup_index)
{
    const tag_model_block *m = model_head(run_ctx->model);
    if (!m || !run_ctx->sess_lookup_recs || !run_ctx->sess_lookup_block || lookup_index < 0 ||
        static_cast<uint64_t>(lookup_index) >= m->lookup_count)
        return;
    store_points(run_ctx->sess_lookup_block, static_cast<tag_lookup_rec *>(run_ctx->sess_lookup_recs) + lookup_index,
                 false);
}

}  // namespace

int32_t edit_lookup(const char *name, int mode, model_hnd model, int live_state)
{
    if (mode == 0) {
        if (get_pause_request()) return 0;
        if (load_lookup(name, 0, model) != 0) return 0;
        const int64_t index = lookup_edit.record->lookup_index;
        int accepted = 0;
        {
            // the buffer and its texts live in scratch memory, which idle time frees
            scratch_held hold;
            accepted = show_lookup_dialog();
        }
        if (accepted) {
            install_into(model, index, live_state);
            if (model == run_ctx->model) install_into_session(index);
        }
        return accepted;
    }
    if (get_pause_request()) return -1;
    if (mode != 1 && mode != 2) return -1;
    return load_lookup(name, mode, model);
}

char *lookup_to_text(const char *text, tag_lookup_edit_rec *rec, void *host, int mode)
{
    (void)host;
    if (rec) lookup_edit.record = rec;
    if (lookup_edit.refmode) {
        set_lookup_edit_name(text);
        load_refmode_edit(refmode_edit.model, &refmode_edit.key);
    } else if (!text) {
        parse_lookup_text(nullptr, nullptr, nullptr);
    } else {
        std::string copy = text + std::strspn(text, " \t\r\n");
        std::string name;
        size_t lookup_start = std::string::npos;
        std::string scan = copy;
        tag_var_ref ref{};
        if (scan_var_name(scan.data(), &ref, 1, 0) && ref.name && *ref.name) {
            size_t end = static_cast<size_t>(ref.cursor - scan.data());
            size_t after = copy.find_first_not_of(" \t\r\n", end);
            if (after != std::string::npos && copy[after] == ':') end = copy.find('(', after);
            if (end == std::string::npos) end = copy.size();
            name = copy.substr(0, end);
            lookup_start = copy.find_first_not_of(" \t\r\n", end);
            if (lookup_start != std::string::npos && copy[lookup_start] == '(') lookup_start++;
        } else {
            size_t open = copy.find('(');
            if (open != std::string::npos) {
                name = copy.substr(0, open);
                lookup_start = open + 1;
            }
        }
        while (!name.empty() && std::strchr(" \t\r\n", name.back())) name.pop_back();
        set_lookup_edit_name(name.c_str());
        std::string lookup_text = lookup_start == std::string::npos ? std::string() : copy.substr(lookup_start);
        parse_lookup_text(lookup_start == std::string::npos ? nullptr : lookup_text.data(), nullptr, nullptr);
    }
    if (mode == 1) return scratch_strdup(lookup_edit.name);
    // the name part of the given text goes in front of the edited points
    std::string name_part;
    if (text) {
        const char *open = std::strchr(text, '(');
        name_part = open ? std::string(text, static_cast<size_t>(open - text)) : std::string(text);
        while (!name_part.empty() && std::strchr(" \t\r\n", name_part.back())) name_part.pop_back();
        name_part.erase(0, std::strspn(name_part.c_str(), " \t\r\n"));
    }
    scratch_held hold;
    if (!show_lookup_dialog()) return nullptr;
    if (lookup_edit.refmode) return scratch_strdup("");
    return lookup_edit_text(text ? name_part.c_str() : nullptr);
}

void install_lookup_from_edit(model_hnd model, int64_t lookup_index, int live_state)
{
    install_into(model, lookup_index, live_state);
}

void apply_live_lookup(int resimulate, int live_state)
{
    if (live_state != 2 || lookup_edit.count < 2 || get_pause_request() || !lookup_edit.record) return;
    tag_lookup_edit_rec *edit = lookup_edit.record;
    // the live run runs the run context's model
    tag_model_block *m = model_head(run_ctx->model);
    tag_lookup_rec *rec = model_lookup_record(run_ctx->model, edit->lookup_index);
    if (!m || !rec || !m->run_structure) return;
    run_ctx->lookup_records = m->lookup_records;
    if (edit->live_capacity < lookup_point_count(rec)) edit->live_capacity = lookup_point_count(rec);
    if (edit->live_capacity < lookup_edit.count) {
        // room for ten more, so that adding points one by one does not grow the block each time
        if (!new_lookup_arrays(m->run_structure, rec, lookup_edit.count + 10)) return;
        edit->live_capacity = lookup_edit.count + 10;
    }
    copy_buffer_into(m->run_structure, rec);
    if (resimulate) ask_resimulation();
}
