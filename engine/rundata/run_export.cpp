// Exporting a model into the run data container: the model part of runs and datasets and
// whole binary model files.
#include "engine/rundata/run_export.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "engine/model/constant_values.h"
#include "engine/model/model_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/write_failure.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/engine_services.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/sketch/sketch_view.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr int file_kind_binary_model_x = 40;
constexpr double float_max = 3.4028234663852886e38;

struct tag_writer_flavour {
    uint32_t version;
    int model_kind;  // extension put on binary model files
};
constexpr tag_writer_flavour x_flavour = {run_version_x, file_kind_binary_model_x};
constexpr tag_writer_flavour classic_flavour = {run_version_classic_f32, file_kind_binary_model};

bool classic_export_kind(int kind) { return kind == 0 || kind == 1 || kind == 21 || kind == 34 || kind == 35; }

uint64_t slot_count(const tag_model_block *m) { return m->level_slot_count + m->aux_slot_count; }

int write_bytes(int file, const void *bytes, int64_t n) { return n <= 0 || file_write(file, bytes, n) == n ? 1 : 0; }

// A position the export could not learn (a failed seek, a pipe): the offsets the header
// keeps would be wrong, so the export fails at its end with the seek's reason. Set by
// position, cleared by each export on its thread.
thread_local int position_error = 0;

uint64_t position(int file)
{
    int64_t at = file_seek(file, 0, 1);
    if (at < 0 && position_error == 0) position_error = errno ? errno : EIO;
    return static_cast<uint64_t>(at);
}

tag_run_header *header_of(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->settings ? reinterpret_cast<tag_run_header *>(m->settings) : nullptr;
}

// Start values in the version's width; 32-bit values beyond the float range are clamped.
int write_start_table(int file, const double *values, uint64_t n, uint32_t version)
{
    if (version == run_version_x || version == run_version_extended)
        return write_bytes(file, values, static_cast<int64_t>(n * 8));
    for (uint64_t i = 0; i < n; i++) {
        double v = values[i];
        float f = v > float_max ? static_cast<float>(float_max) : v < -float_max ? static_cast<float>(-float_max)
                                                                                : static_cast<float>(v);
        if (!write_bytes(file, &f, 4)) return 0;
    }
    return 1;
}

// The lookup records in the version's form: 64 bytes as they are, or the 52-byte form of
// the f32 versions, which every reader of those versions expects.
int write_lookup_records(int file, const tag_lookup_rec *recs, uint64_t n, uint32_t version)
{
    if (version == run_version_x || version == run_version_extended) {
        // the range-flag pointer of a record's first warning block is the run's
        sized_ptr<tag_lookup_rec> stored(static_cast<tag_lookup_rec *>(sized_alloc(n * lookup_record_size_x)));
        memcpy(stored.get(), recs, n * lookup_record_size_x);
        for (uint64_t i = 0; i < n; i++) stored[i].warn.flags = 0;
        return write_bytes(file, stored.get(), static_cast<int64_t>(n * lookup_record_size_x));
    }
    for (uint64_t i = 0; i < n; i++) {
        uint8_t narrow[lookup_record_size_f32] = {};
        memcpy(narrow, &recs[i], offsetof(tag_lookup_rec, warn));
        auto first_slot = static_cast<int32_t>(recs[i].warn.first_slot);
        auto n_slots = static_cast<uint32_t>(recs[i].warn.n_slots);
        memcpy(narrow + narrow_lookup_first_slot_byte, &first_slot, 4);
        memcpy(narrow + narrow_lookup_n_slots_byte, &n_slots, 4);
        memcpy(narrow + narrow_lookup_next_byte, &recs[i].warn.next, 4);
        if (!write_bytes(file, narrow, lookup_record_size_f32)) return 0;
    }
    return 1;
}

// A handle block whole as write_block_whole writes it, but from a copy of its used words
// that patch may change first: the block in memory stays as it is. 1 when written or
// absent, 0 on a short write.
template <typename Patch> int write_block_patched(tag_hblk_head **h, int file, Patch patch)
{
    if (!h || !*h) return 1;
    repair_block_head(*h);
    uint32_t used = (*h)->curind;
    if (used < hblk_header_words) return write_block_whole(h, file);
    sized_ptr<uint32_t> copy(static_cast<uint32_t *>(sized_alloc(size_t{used} * 4)));
    memcpy(copy.get(), *h, size_t{used} * 4);
    reinterpret_cast<tag_hblk_head *>(copy.get())->size = used;
    patch(copy.get(), used);
    return write_bytes(file, copy.get(), int64_t{used} * 4);
}

// The model block's header fields that hold a host pointer: those of the parts a file
// carries after the block (the reader takes a non-zero word for "present"), and those the
// reader makes again.
constexpr size_t carried_parts[] = {
    offsetof(tag_model_block, equation_heap), offsetof(tag_model_block, text_pool),
    offsetof(tag_model_block, comment_pool),  offsetof(tag_model_block, name_pool),
    offsetof(tag_model_block, record_pool),   offsetof(tag_model_block, units_block),
    offsetof(tag_model_block, range_block),   offsetof(tag_model_block, uses_block),
    offsetof(tag_model_block, lookup_records), offsetof(tag_model_block, run_structure),
    offsetof(tag_model_block, run_heap),      offsetof(tag_model_block, value_vector),
    offsetof(tag_model_block, slot_types),    offsetof(tag_model_block, list_cache),
    offsetof(tag_model_block, run_file_block)};
constexpr size_t rebuilt_tables[] = {offsetof(tag_model_block, sketch_views), offsetof(tag_model_block, sorted_symbols),
                                     offsetof(tag_model_block, hash_buckets), offsetof(tag_model_block, hash_overflow),
                                     offsetof(tag_model_block, settings)};

// The model block's words as a file stores them: no host address in its header, no
// entry of the process's tool table (each reader makes its own) and no serial of this
// process's run arrays (a reader's own check stamps it again), no constraint flags in
// its symbol entries; in mode 0 (a run file) no sketch views and no cached lists either.
void model_block_for_file(uint32_t *words, uint32_t used, int mode)
{
    if (size_t{used} * 4 < sizeof(tag_model_block)) return;  // no model: nothing of it is read
    auto *bytes = reinterpret_cast<uint8_t *>(words);
    auto *m = reinterpret_cast<tag_model_block *>(words);
    m->tool_entry = 0;
    m->arrays_serial = 0;
    // text left out at a read is missing from the file it was read from, not from this one
    if (m->text_read == model_text_partial) m->text_read = model_text_whole;
    if (mode == 0) {
        m->sketch_view_count = 0;
        memset(bytes + offsetof(tag_model_block, list_cache), 0, 8);
    }
    for (size_t at : carried_parts) {
        uint64_t v;
        memcpy(&v, bytes + at, 8);
        v = v != 0;
        memcpy(bytes + at, &v, 8);
    }
    for (size_t at : rebuilt_tables) memset(bytes + at, 0, 8);
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < m->symbol_count && sym + sym_entry_words <= used; i++, sym = next_symbol_off(sym))
        reinterpret_cast<tag_sym_entry *>(words + sym)->constraint_bytes = 0;
}

// Items 4 to 6 of the container: run info block, model block, ordered list, the pools and
// blocks behind it, and the slot-type table. A run file carries no views and no cached
// lists, so in mode 0 they read as absent in the model block written.
int write_model_blocks(model_hnd model, int file, int mode)
{
    auto *info = reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(header_of(model)->run_info));
    if (!write_block_whole(info, file)) return 0;
    auto stored_model = [mode](uint32_t *words, uint32_t used) { model_block_for_file(words, used, mode); };
    if (!write_block_patched(model, file, stored_model)) return 0;
    tag_model_block *m = model_head(model);
    if (m->symbol_count > 0 && (!m->sorted_symbols || !write_bytes(file, m->sorted_symbols, int64_t{m->symbol_count} * 4)))
        return 0;
    tag_hblk_head **blocks[] = {m->name_pool, m->record_pool, m->units_block, m->range_block};
    for (tag_hblk_head **b : blocks)
        if (!write_block_whole(b, file)) return 0;
    m = model_head(model);
    const auto *recs = static_cast<const tag_lookup_rec *>(m->lookup_records);
    uint64_t n_lookups = recs ? m->lookup_count : 0;
    auto stored_uses = [recs, n_lookups](uint32_t *words, uint32_t used) {
        clear_chained_range_flags(recs, n_lookups, words, used);
    };
    if (!write_block_patched(m->uses_block, file, stored_uses)) return 0;
    m = model_head(model);
    if (m->slot_types && !write_bytes(file, m->slot_types, static_cast<int64_t>(slot_count(m)))) return 0;
    return 1;
}

// The view records as a file stores them: no host address. The reader takes a non-zero
// object-table word for "the table follows" and makes the pool handle again.
int write_view_records(const tag_sketch_view *views, int n, int file)
{
    sized_ptr<tag_sketch_view> stored(static_cast<tag_sketch_view *>(sized_alloc(size_t(n) * sketch_view_record_bytes)));
    memcpy(stored.get(), views, size_t(n) * sketch_view_record_bytes);
    for (int v = 0; v < n; v++) {
        uint64_t present = views[v].objects != nullptr;
        memcpy(&stored[v].objects, &present, 8);
        stored[v].pool = nullptr;
    }
    return write_bytes(file, stored.get(), int64_t{n} * sketch_view_record_bytes);
}

// A view's object pool words as a file stores them: a picture object's data word holds a
// host pointer, so it is stored as "has data" (1) or not (0); the picture records follow
// in the file and the reader links them again.
void picture_objects_for_file(const tag_sketch_view *view, uint32_t *words, uint32_t used)
{
    if (!(view->table_flags & sketch_view_object_offsets)) return;
    for (uint32_t i = 1; i < view->object_count; i++) {
        uint32_t off = view->objects[i];
        if (off < hblk_header_words || off + 3 > used) continue;
        auto *object = reinterpret_cast<uint8_t *>(words + off);
        if (object[sketch_object_kind_byte] < sketch_first_picture_kind) continue;
        uint64_t data;
        memcpy(&data, object + sketch_object_data_byte, 8);
        data = data != 0;
        memcpy(object + sketch_object_data_byte, &data, 8);
    }
}

// The sketch views with their object tables, pools and owned picture records.
int write_sketch_views(model_hnd model, int file)
{
    tag_model_block *m = model_head(model);
    int n = m->sketch_view_count;
    if (n <= 0 || !m->sketch_views) return 1;
    if (!write_view_records(m->sketch_views, n, file)) return 0;
    for (int v = 0; v < n; v++) {
        const tag_sketch_view *view = &model_head(model)->sketch_views[v];
        if (!view->objects) continue;
        if (!write_bytes(file, view->objects, int64_t{view->object_count} * 4)) return 0;
        auto stored_pool = [view](uint32_t *words, uint32_t used) { picture_objects_for_file(view, words, used); };
        if (!write_block_patched(view->pool, file, stored_pool)) return 0;
        if (!(view->table_flags & sketch_view_object_offsets) || !view->pool || !*view->pool) continue;
        for (uint32_t i = 1; i < view->object_count; i++) {
            uint32_t off = view->objects[i];
            // An offset outside the pool names no object: nothing to write for it.
            if (off < hblk_header_words || off + 3 > (*view->pool)->curind) continue;
            const uint8_t *object = hblk_bytes(view->pool, off);
            uint8_t kind = object[sketch_object_kind_byte];
            if (kind < 30 || kind > 39) continue;
            void *record = nullptr;
            memcpy(&record, object + sketch_object_data_byte, sizeof record);
            if (record && !write_sized_record(record, file)) return 0;
        }
    }
    return 1;
}

int write_list_cache(model_hnd model, int file)
{
    auto *table = reinterpret_cast<uint8_t *>(model_head(model)->list_cache);
    if (!table) return 1;
    // The handles are stored as "present" (1) or not, the entries pointer as 0: the
    // entries and the blocks follow the table, and the reader links them again.
    uint8_t stored[list_cache_table_bytes];
    memcpy(stored, table, list_cache_table_bytes);
    for (uint32_t i = 0; i < list_cache_handles; i++) {
        uint64_t present;
        memcpy(&present, stored + 8 * i, 8);
        present = present != 0;
        memcpy(stored + 8 * i, &present, 8);
    }
    memset(stored + list_cache_entries_byte, 0, 8);
    if (!write_bytes(file, stored, list_cache_table_bytes)) return 0;
    uint32_t entries = 0;
    const uint8_t *entry_bytes = nullptr;
    memcpy(&entries, table + list_cache_entry_count_byte, 4);
    memcpy(&entry_bytes, table + list_cache_entries_byte, sizeof entry_bytes);
    if (entries > 0 && entry_bytes && !write_bytes(file, entry_bytes, int64_t{entries} * list_cache_entry_bytes))
        return 0;
    auto *const *handles = reinterpret_cast<tag_hblk_head **const *>(table);
    for (uint32_t i = 0; i < list_cache_handles; i++)
        if (handles[i] && !write_block_whole(handles[i], file)) return 0;
    return 1;
}

// Items 7 to 10 of a run file (start values, lookups, data block, the run's own slot
// types), setting the header offsets as it goes; a dataset carries none of them.
int write_run_tables(model_hnd model, int file, uint32_t version)
{
    tag_run_header *h = header_of(model);
    if (h->kind == 'A') {
        h->start_values_off = h->lookups_off = h->data_block_off = h->value_area_off = position(file);
        return 1;
    }
    tag_model_block *m = model_head(model);
    uint64_t n_slots = slot_count(m);
    h->start_values_off = position(file);
    if (m->value_vector && !write_start_table(file, m->value_vector, n_slots, version)) return 0;
    h = header_of(model);
    h->lookups_off = position(file);
    m = model_head(model);
    if (m->lookup_count > 0 && m->lookup_records) {
        run_ctx->lookup_records = m->lookup_records;
        auto *recs = static_cast<const tag_lookup_rec *>(m->lookup_records);
        for (uint64_t i = 0; i < m->lookup_count; i++) {
            uint32_t points = static_cast<uint32_t>(lookup_point_count(&recs[i]));
            if (points > h->max_lookup_points) h->max_lookup_points = points;
        }
        if (!write_lookup_records(file, recs, m->lookup_count, version)) return 0;
        if (!write_block_whole(m->run_structure, file)) return 0;
    }
    h = header_of(model);
    h->data_block_off = position(file);
    if (!write_block_whole(model_head(model)->run_heap, file)) return 0;
    h = header_of(model);
    if ((h->kind == 'P' || h->kind == 'p') && run_ctx->save_types_own) {
        h->extra_off = position(file);
        if (!write_bytes(file, run_ctx->save_types, static_cast<int64_t>(n_slots))) return 0;
    } else {
        h->extra_off = 0;
    }
    header_of(model)->value_area_off = position(file);
    return 1;
}

// The texts of a binary model file and its header written once more; 1 on success.
int finish_binary_model(model_hnd model, int file)
{
    tag_run_header *h = header_of(model);
    h->state_off = position(file);
    // The model-file layer writes the graph section (end-marker line, then the definitions
    // of the model's graph set) and the settings section at the file's position.
    if (model_head(model)->tool_entry != 0 && !engine_services.write_model_graph_section(model, file)) return 0;
    h = header_of(model);
    uint64_t settings_at = position(file);
    h->extra_off = settings_at;
    memcpy(reinterpret_cast<uint8_t *>(h) + settings_extra_copy_byte, &settings_at, 8);
    if (!engine_services.write_model_settings_section(model, file)) return 0;
    h = header_of(model);
    if (file_seek(file, 0, 0) != 0) {
        if (position_error == 0) position_error = errno ? errno : EIO;
        return 0;
    }
    tag_run_header stored = run_header_for_file(h);
    stored.run_info = 0;
    return write_bytes(file, &stored, run_header_bytes);
}

int export_with(const tag_writer_flavour &flavour, model_hnd model, int file, const char *path, int mode)
{
    tag_run_header *h = header_of(model);
    if (!h || mode < 0 || mode > 5) {
        report(0, msg_box_internal, "export_run_file mode %d", mode);
        return -1;
    }
    memcpy(h->magic, run_magic, 3);
    if (mode != 0) h->kind = 'H';
    h->format = run_format_code;
    h->version = flavour.version;

    const char *target = path;
    if (path && mode != 0) target = change_extension(path, flavour.model_kind, mode <= 3 ? 1 : 0);
    // What failed is said with the system's reason: the seek of a position, else a write.
    // A binary model file holds nothing but the model.
    const int subject = mode == 0 ? msg_export_write_failed : msg_binary_model_subject;
    auto say_failure = [&] {
        int error = errno;
        write_step step = position_error ? write_step::seek : write_step::write;
        report_write_failure(msg_error, step, position_error ? position_error : error, GetResourceString(subject),
                             target ? target : "");
    };
    position_error = 0;
    bool opened_here = file < 0;
    if (opened_here) {
        int open_mode = mode == 0 && live_mode_on() && !run_ctx->live_run_on_disk ? 2 : 1;
        file = open_run_file(target, h, open_mode, -1, file_kind_of(target, file_kind_none));
        if (file < 0) return -1;
    } else {
        errno = 0;
        tag_run_header stored = run_header_for_file(h);
        if (!write_bytes(file, &stored, run_header_bytes)) {
            say_failure();
            return -1;
        }
    }
    errno = 0;  // a failure below that sets no reason is said as one without

    int ok = write_model_blocks(model, file, mode);
    if (ok && mode != 0) ok = write_sketch_views(model, file) && write_list_cache(model, file);
    if (ok && mode != 0 && header_of(model)->kind != 'A') {
        tag_model_block *m = model_head(model);
        ok = write_block_raw(m->run_file_block, file) && write_block_whole(m->equation_heap, file) &&
             write_block_whole(model_head(model)->text_pool, file) &&
             write_block_whole(model_head(model)->comment_pool, file);
    }
    if (ok) ok = write_run_tables(model, file, flavour.version);
    if (ok && mode >= 1 && mode <= 4) ok = finish_binary_model(model, file);
    if (position_error) ok = 0;
    if (!ok) {
        say_failure();
        // A file left open on failure could never be closed by the caller, who gets -1.
        if (mode == 0 || opened_here) file_close_handle(file);
        return -1;
    }
    if (mode >= 1 && mode <= 3 && !(model_head(model)->sketch_bytes[1] & 1)) model_head(model)->sketch_bytes[1] = 1;
    if (mode >= 1 && mode <= 4) {
        if (!file_commit(file)) {
            int error = errno;
            report_write_failure(msg_error, write_step::commit, error, GetResourceString(subject), target ? target : "");
            return -1;
        }
        return 0;
    }
    return file;
}

}  // namespace

int write_block_raw(tag_hblk_head **h, int file)
{
    if (!h || !*h) return 1;
    tag_hblk_head *head = *h;
    uint32_t size = head->size;
    uint32_t used = head->curind;
    head->size = used;
    int ok = write_bytes(file, head, int64_t{used} * 4);
    (*h)->size = size;
    return ok;
}

int write_sized_record(const void *record, int file)
{
    uint32_t length = 0;
    memcpy(&length, record, 4);
    return write_bytes(file, record, length);
}

int export_run_x(model_hnd model, int file, const char *path, int mode)
{
    return export_with(x_flavour, model, file, path, mode);
}

int export_run_classic(model_hnd model, int file, const char *path, int mode)
{
    return export_with(classic_flavour, model, file, path, mode);
}

int export_run_file(model_hnd model, int file, const char *path, int mode)
{
    int kind = path ? file_kind_of(path, file_kind_none) : file_kind_none;
    return classic_export_kind(kind) ? export_run_classic(model, file, path, mode)
                                     : export_run_x(model, file, path, mode);
}
