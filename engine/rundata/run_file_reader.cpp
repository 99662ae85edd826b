// Opening run data files and loading their model part (the x layout).
#include "engine/rundata/run_file_reader.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/model_services.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/engine_services.h"
#include "engine/rundata/classic_run_files.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/loaded_model_check.h"
#include "engine/runtime/message_tally.h"

namespace {


constexpr int block_tag_run_info = 1003;
constexpr int block_tag_registered_model = 1004;
constexpr int block_tag_model = 1005;
constexpr int block_tag_name_pool = 1006;
constexpr int block_tag_obsolete = 1100;
constexpr int block_tag_subscripts = 1007;
constexpr int block_tag_units = 1008;
constexpr int block_tag_range = 1009;
constexpr int block_tag_uses = 1010;
constexpr int block_tag_equations = 1016;
constexpr int block_tag_view_objects = 1015;

constexpr uint32_t list_cache_bytes = 4036;
constexpr uint32_t list_cache_count_byte = 4004;
constexpr uint32_t list_cache_entries_byte = 4008;
constexpr uint32_t list_cache_entry_bytes = 20;
constexpr uint32_t list_cache_slots = 500;

constexpr uint32_t max_sized_record = 16777216;
constexpr uint32_t protected_hash_seed = 0x2B7E1516u;

bool read_u32(int file, uint32_t *v) { return rundata_read_exact(file, v, 4) == 1; }

uint64_t slot_count(const tag_model_block *m) { return m->level_slot_count + m->aux_slot_count; }

// Which of the model's own blocks and tables the file carries: the host pointers in a
// stored model block mean nothing but whether the part was there when it was written.
struct tag_parts_present {
    bool name_pool, record_pool, units_block, range_block, uses_block;
    bool equation_heap, text_pool, comment_pool, run_file_block;
    bool slot_types, value_vector, lookup_records, lookup_block, data_block, list_cache;
};

// Notes which parts the file carries, then clears every host pointer of the block so the
// model never points at anything of the writer's process.
tag_parts_present take_model_parts(tag_model_block *m)
{
    tag_parts_present p{};
    p.name_pool = m->name_pool;
    p.record_pool = m->record_pool;
    p.units_block = m->units_block;
    p.range_block = m->range_block;
    p.uses_block = m->uses_block;
    p.equation_heap = m->equation_heap;
    p.text_pool = m->text_pool;
    p.comment_pool = m->comment_pool;
    p.run_file_block = m->run_file_block;
    p.slot_types = m->slot_types;
    p.value_vector = m->value_vector;
    p.lookup_records = m->lookup_records;
    p.lookup_block = m->run_structure;
    p.data_block = m->run_heap;
    p.list_cache = m->list_cache;
    m->equation_heap = m->text_pool = m->comment_pool = m->name_pool = m->record_pool = nullptr;
    m->units_block = m->range_block = m->uses_block = nullptr;
    m->sketch_views = nullptr;
    m->sorted_symbols = m->hash_buckets = m->hash_overflow = nullptr;
    m->overflow_used = m->overflow_capacity = 0;
    m->hash_size = 0;  // rebuilt from the symbol count
    m->lookup_records = nullptr;
    m->run_structure = m->run_heap = m->run_file_block = nullptr;
    m->value_vector = nullptr;
    m->slot_types = nullptr;
    m->list_cache = nullptr;
    m->settings = nullptr;
    return p;
}

// The end (in words) of the entry after walking n entries from the first; 0 when they
// would not fit in used words.
bool symbols_fit(const tag_model_block *m, int32_t n)
{
    uint32_t used = m->head.curind;
    if (n < 0 || used < first_symbol_off) return false;
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < n; i++, sym = next_symbol_off(sym))
        if (sym + sym_entry_words > used) return false;
    return true;
}

bool offset_in(tag_hblk_head **block, uint32_t off, uint32_t words)
{
    return block && *block && off >= hblk_header_words && off <= (*block)->curind &&
           (*block)->curind - off >= words;
}

// A text at off of a pool must end inside the pool.
bool text_in(tag_hblk_head **pool, uint32_t off)
{
    if (!offset_in(pool, off, 1)) return false;
    const char *start = hblk_text(pool, off);
    size_t room = (size_t{(*pool)->curind} - off) * 4;
    return memchr(start, 0, room) != nullptr;
}

// Lookup records must point inside the lookup data block.
bool lookups_sound(const tag_model_block *m)
{
    auto *recs = static_cast<const tag_lookup_rec *>(m->lookup_records);
    for (uint64_t i = 0; i < m->lookup_count; i++) {
        uint32_t n = static_cast<uint32_t>(lookup_point_count(&recs[i]));
        if (n == 0) continue;
        if (!offset_in(m->run_structure, recs[i].x_offset, n) || !offset_in(m->run_structure, recs[i].y_offset, n))
            return false;
    }
    return true;
}

// A lookup record as a 64-byte file record holds it; the range-flag pointer was the
// writer's and is cleared (the run set-up gives each run its own).
tag_lookup_rec lookup_record_from_file(const uint8_t *stored)
{
    tag_lookup_rec rec;
    memcpy(&rec, stored, sizeof rec);
    rec.warn.flags = 0;
    return rec;
}

// A lookup record from the 52-byte form of the f32 versions: the points part as it is, the
// three words after it widened (the first slot with its sign) and the chain link kept.
tag_lookup_rec lookup_record_from_narrow(const uint8_t *stored)
{
    tag_lookup_rec rec{};
    memcpy(&rec, stored, offsetof(tag_lookup_rec, warn));
    int32_t first_slot;
    uint32_t n_slots, next;
    memcpy(&first_slot, stored + narrow_lookup_first_slot_byte, 4);
    memcpy(&n_slots, stored + narrow_lookup_n_slots_byte, 4);
    memcpy(&next, stored + narrow_lookup_next_byte, 4);
    rec.warn.first_slot = first_slot;
    rec.warn.n_slots = n_slots;
    rec.warn.next = next;
    return rec;
}

// Reads count values of the version's width as f64.
bool read_doubles(int file, const tag_run_header *h, double *out, uint64_t count)
{
    if (run_element_width(h) == 8) return rundata_read_exact(file, out, static_cast<int64_t>(count * 8));
    auto *f = reinterpret_cast<float *>(out);
    if (!rundata_read_exact(file, f, static_cast<int64_t>(count * 4))) return false;
    for (uint64_t i = count; i-- > 0;) out[i] = f[i];
    return true;
}

bool seek_to(int file, uint64_t off) { return off <= INT64_MAX && file_seek(file, static_cast<int64_t>(off), 0) >= 0; }

// Reads a block into *slot when present was set; a missing block is a reported error.
bool read_part(int file, bool present, int tag, uint32_t version, tag_hblk_head ***slot)
{
    if (!present) return true;
    *slot = read_run_header_block(file, tag, version);
    return *slot != nullptr;
}

void *object_data_of(const uint8_t *object)
{
    void *data;
    memcpy(&data, object + sketch_object_data_byte, sizeof data);
    return data;
}

void set_object_data_of(uint8_t *object, void *data) { memcpy(object + sketch_object_data_byte, &data, sizeof data); }

constexpr uint8_t object_kind_variable = 10;
constexpr uint8_t object_kind_name_only = 13;
constexpr uint8_t object_first_picture_kind = 30;
constexpr uint8_t object_last_owned_kind = 39;
constexpr uint8_t object_kind_limit = 48;

// The word offsets of the model's symbol entries, ascending as they lie in the block.
std::vector<uint32_t> symbol_offsets(const tag_model_block *m)
{
    std::vector<uint32_t> offsets;
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < m->symbol_count; i++, sym = next_symbol_off(sym)) offsets.push_back(sym);
    return offsets;
}

// The reference word of a word object read from a file names something of this model: a
// variable word one of its symbols, a name-only word a text of the view's pool. Other
// kinds keep numbers there (arrows their two ends), which nothing follows as an address.
bool object_reference_sound(const uint8_t *object, const std::vector<uint32_t> &symbols, tag_hblk_head **pool)
{
    uint64_t reference;
    memcpy(&reference, object + sketch_object_data_byte, sizeof reference);
    switch (object[sketch_object_kind_byte]) {
    case object_kind_variable:
        return reference <= UINT32_MAX &&
               std::binary_search(symbols.begin(), symbols.end(), static_cast<uint32_t>(reference));
    case object_kind_name_only:
        return reference <= UINT32_MAX && text_in(pool, static_cast<uint32_t>(reference));
    default:
        return true;
    }
}

// The sketch views of a binary model file: the view records, then for each view whose
// object table was present its table, its object pool and the picture records of the
// objects that own one. Stale host pointers never survive: every pointer of a view or an
// object is cleared before anything can fail. False after a reported failure.
bool read_sketch_views(int file, model_hnd model)
{
    tag_model_block *m = model_head(model);
    int32_t n = m->sketch_view_count;
    m->sketch_view_count = 0;
    if (n == 0) return true;
    if (n < 0 || int64_t{n} * sketch_view_record_bytes > rundata_remaining(file)) {
        rundata_report_short(file, msg_block_body_short);
        return false;
    }
    auto *views = static_cast<tag_sketch_view *>(sized_alloc(size_t(n) * sketch_view_record_bytes));
    if (!rundata_read_exact(file, views, int64_t{n} * sketch_view_record_bytes)) {
        sized_free(views);
        rundata_report_short(file, msg_block_body_short);
        return false;
    }
    std::vector<bool> has_objects(static_cast<size_t>(n));
    for (int32_t v = 0; v < n; v++) {
        has_objects[v] = views[v].objects != nullptr;
        views[v].objects = nullptr;
        views[v].pool = nullptr;
    }
    m = model_head(model);
    m->sketch_views = views;
    m->sketch_view_count = static_cast<int16_t>(n);

    const std::vector<uint32_t> symbols = symbol_offsets(model_head(model));
    for (int32_t v = 0; v < n; v++) {
        if (!has_objects[v]) continue;
        tag_sketch_view *view = &model_head(model)->sketch_views[v];
        if (view->object_count > view->capacity) {
            report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
            return false;
        }
        auto *objects = static_cast<uint32_t *>(sized_alloc((size_t{view->capacity} + 1) * 4));
        view->objects = objects;
        if (!rundata_read_exact(file, objects, int64_t{view->object_count} * 4)) {
            rundata_report_short(file, msg_block_body_short);
            return false;
        }
        tag_hblk_head **pool = read_run_header_block(file, block_tag_view_objects, 0);
        if (!pool) return false;
        view = &model_head(model)->sketch_views[v];
        view->pool = pool;
        if (!(view->table_flags & sketch_view_object_offsets)) continue;
        // An entry that names no object of the pool is dropped; then every stale data
        // pointer is cleared before a record is read, so a failure frees nothing foreign.
        uint32_t used = (*pool)->curind;
        for (uint32_t i = 1; i < view->object_count; i++) {
            uint32_t off = objects[i];
            if (off < hblk_header_words || off > used || used - off < 3) objects[i] = 0;
        }
        // Only picture objects hold a host pointer in their reference word; every other
        // kind keeps its symbol, number or arrow ends there, which must survive the read.
        // A word object whose reference names nothing of this model is deleted (kind 0).
        std::vector<bool> owns(view->object_count, false);
        for (uint32_t i = 1; i < view->object_count; i++) {
            if (!objects[i]) continue;
            uint8_t *object = hblk_bytes(pool, objects[i]);
            uint8_t kind = object[sketch_object_kind_byte];
            if (kind >= object_first_picture_kind) {
                owns[i] = kind <= object_last_owned_kind && object_data_of(object) != nullptr;
                if (kind >= object_kind_limit) object[sketch_object_kind_byte] = 0;
                set_object_data_of(object, nullptr);
            } else if (!object_reference_sound(object, symbols, pool)) {
                object[sketch_object_kind_byte] = 0;
            }
        }
        for (uint32_t i = 1; i < view->object_count; i++) {
            if (!owns[i]) continue;
            void *record = read_sized_record(file);
            if (!record) return false;
            set_object_data_of(hblk_bytes(pool, objects[i]), record);
        }
    }
    return true;
}

// The cached-list table: 4036 bytes, its 20-byte entries, then one block for each of its
// first 500 slots that held one.
bool read_list_cache(int file, model_hnd model)
{
    if (rundata_remaining(file) < list_cache_bytes) {
        rundata_report_short(file, msg_block_body_short);
        return false;
    }
    auto *table = static_cast<uint8_t *>(sized_alloc(list_cache_bytes));
    if (!rundata_read_exact(file, table, list_cache_bytes)) {
        sized_free(table);
        return false;
    }
    auto *slots = reinterpret_cast<tag_hblk_head ***>(table);
    std::vector<bool> present(list_cache_slots);
    for (uint32_t i = 0; i < list_cache_slots; i++) {
        present[i] = slots[i] != nullptr;
        slots[i] = nullptr;
    }
    uint32_t entries = 0;
    memcpy(&entries, table + list_cache_count_byte, 4);
    void *entry_bytes = nullptr;
    memcpy(table + list_cache_entries_byte, &entry_bytes, sizeof entry_bytes);
    model_head(model)->list_cache = reinterpret_cast<tag_hblk_head ***>(table);
    if (int64_t{entries} * list_cache_entry_bytes > rundata_remaining(file)) {
        rundata_report_short(file, msg_block_body_short);
        return false;
    }
    if (entries > 0) {
        entry_bytes = sized_alloc(size_t{entries} * list_cache_entry_bytes);
        memcpy(table + list_cache_entries_byte, &entry_bytes, sizeof entry_bytes);
        if (!rundata_read_exact(file, entry_bytes, int64_t{entries} * list_cache_entry_bytes)) {
            rundata_report_short(file, msg_block_body_short);
            return false;
        }
    }
    for (uint32_t i = 0; i < list_cache_slots; i++) {
        if (!present[i]) continue;
        tag_hblk_head **block = read_run_header_block(file, 0, 0);
        if (!block) return false;
        reinterpret_cast<tag_hblk_head ***>(model_head(model)->list_cache)[i] = block;
    }
    return true;
}

// True when the file at path starts with the 320-byte header of the x layout (whatever
// its extension); false when it cannot be read, so that the classic reader reports it.
bool file_has_x_layout(const char *path)
{
    int file = path ? file_open(path, O_RDONLY) : -1;
    if (file < 0) return false;
    uint8_t first[classic_header_bytes];
    bool x = rundata_read_exact(file, first, classic_header_bytes) && run_header_is_x_layout(first);
    file_close_handle(file);
    return x;
}

// The model part of the file at path could not be read whole: the system's reason when a
// read or seek failed, else message (the part is damaged), naming the file.
void report_part_damaged(int file, int message, const char *path)
{
    if (int error = file_error(file)) report(0, msg_error, GetResourceString(msg_file_read_failed), path, system_reason(error));
    else report(0, msg_error, GetResourceString(message), path);
}

}  // namespace

int rundata_read_exact(int file, void *buffer, int64_t n)
{
    if (n < 0) return 0;
    if (n == 0) return 1;
    return file_read(file, buffer, n) == n ? 1 : 0;
}

bool rundata_report_short(int file, int message)
{
    if (int error = file_error(file)) {
        report(0, msg_error, GetResourceString(msg_run_read_failed), system_reason(error));
        return true;
    }
    report(0, msg_error, "%s", GetResourceString(message));
    return false;
}

int64_t rundata_remaining(int file)
{
    int64_t here = file_seek(file, 0, 1);
    if (here < 0) return -1;
    int64_t end = file_seek(file, 0, 2);
    file_seek(file, here, 0);
    return end < here ? -1 : end - here;
}

int is_classic_run_kind(int kind)
{
    return kind == 0 || kind == 1 || kind == 2 || kind == 21 || kind == 34 || kind == 35;
}

void convert_old_run_header(const tag_classic_header *old, tag_run_header *h)
{
    memset(h, 0, sizeof *h);
    memcpy(h, old->magic_kind, 4);
    memcpy(h->text, old->text, sizeof h->text);
    h->format = static_cast<uint32_t>(static_cast<int32_t>(old->format));
    h->version = static_cast<uint32_t>(static_cast<int32_t>(old->version));
    h->word_96 = old->word_84;
    auto *bytes = reinterpret_cast<uint8_t *>(h);
    auto put64 = [bytes](int at, uint64_t v) { memcpy(bytes + at, &v, 8); };
    for (int i = 0; i < 6; i++) put64(100 + 8 * i, static_cast<uint64_t>(static_cast<int64_t>(old->offsets[i])));
    h->max_lookup_points = old->counts[0];
    h->n_data_times = old->counts[1];
    h->n_saved = old->counts[2];
    h->series_size = old->counts[3];
    put64(164, old->word_128);
    put64(172, static_cast<uint64_t>(static_cast<int64_t>(old->word_132)));
    put64(180, static_cast<uint64_t>(static_cast<int64_t>(old->word_136)));
    h->payoff = old->payoff;
    put64(196, old->word_144);
    put64(204, static_cast<uint64_t>(static_cast<int64_t>(old->word_148)));
    h->run_info = static_cast<uint64_t>(static_cast<int64_t>(old->word_152));
    memcpy(bytes + 220, &old->word_156, 4);
    memcpy(bytes + 224, old->bytes_160, 4);
}

int run_header_is_x_layout(const void *bytes)
{
    tag_run_header h;
    memcpy(&h, bytes, classic_header_bytes);
    if (!run_header_magic_ok(&h)) return 0;
    if (h.format == run_format_code && run_version_known(h.version)) return 1;
    // The same header of the other byte order keeps format and version as big-endian 16-bit
    // numbers with zero bytes behind them. A classic header looks like that only when its
    // first two offsets (start values, lookups) are 25856 and 27649, which no table of
    // 4-byte values spans, or, read big-endian, 6619136 and 19660800 or more: three million
    // start values.
    auto *b = static_cast<const uint8_t *>(bytes);
    return is_foreign_order_header(&h) && b[90] == 0 && b[91] == 0 && b[94] == 0 && b[95] == 0 ? 1 : 0;
}

int64_t read_run_header(int file, tag_run_header *h, int file_kind)
{
    // Every extension but the classic ones carries the 320-byte header, so a file written
    // under any other name reads back.
    if (!is_classic_run_kind(file_kind)) return rundata_read_exact(file, h, run_header_bytes) ? int64_t{run_header_bytes} : -1;
    // A classic extension may still hold the 320-byte header: this system's classic writer
    // writes it. Where the classic header keeps its first offset (at least 164, or 0), that
    // header keeps the format code 101, so the first 164 bytes tell the two apart.
    uint8_t first[classic_header_bytes];
    if (!rundata_read_exact(file, first, classic_header_bytes)) return -1;
    if (run_header_is_x_layout(first)) {
        memcpy(h, first, classic_header_bytes);
        if (!rundata_read_exact(file, reinterpret_cast<uint8_t *>(h) + classic_header_bytes,
                                run_header_bytes - classic_header_bytes))
            return -1;
        return run_header_bytes;
    }
    tag_classic_header old;
    memcpy(&old, first, classic_header_bytes);
    convert_old_run_header(&old, h);
    return classic_header_bytes;
}

int open_run_file(const char *path, tag_run_header *h, int mode, int file, int file_kind)
{
    if (path) {
        // A new file replaces the old one only when its writer commits it (file_commit).
        file = mode == 1 ? file_create_replacing(path, 0) : mode >= 2 ? file_create(path, 0, 1) : file_open(path, O_RDONLY);
        if (file < 0) {
            if (mode >= 1) report(0, msg_error, GetResourceString(msg_file_not_written), path, strerror(errno));
            else if (mode != -1) report(0, msg_error, GetResourceString(msg_run_file_not_opened), path, system_reason(errno));
            return -1;
        }
    }
    const char *name = path ? path : "";
    if (mode >= 1) {
        memcpy(h->magic, run_magic, 3);
        tag_run_header stored = run_header_for_file(h);
        errno = 0;
        if (file_write(file, &stored, run_header_bytes) != run_header_bytes) {
            int error = errno;
            report(0, msg_error, GetResourceString(msg_header_not_written), name, system_reason(error));
            if (path) file_close_handle(file);
            return -1;
        }
        return file;
    }
    if (mode == -1) {
        uint8_t magic[3];
        if (rundata_read_exact(file, magic, 3) && memcmp(magic, run_magic, 3) == 0) {
            file_seek(file, 0, 0);
            return file;
        }
        file_close_handle(file);
        return -2;
    }
    if (read_run_header(file, h, file_kind) < 0) {
        if (int error = file_error(file)) report(0, msg_error, GetResourceString(msg_file_read_failed), name, system_reason(error));
        else report(0, msg_error, GetResourceString(msg_header_not_read), name);
        file_close_handle(file);
        return -1;
    }
    if (!run_header_magic_ok(h)) {
        file_close_handle(file);
        return -2;
    }
    if (h->format != run_format_code && file != -2) {
        if (!is_foreign_order_header(h)) {
            report(0, msg_error, GetResourceString(msg_run_file_format), name);
            file_close_handle(file);
            return -1;
        }
        return convert_foreign_run_file(-1, h, file, path);
    }
    return file;
}

tag_hblk_head **read_run_header_block(int file, int tag, uint32_t version)
{
    tag_hblk_head head;
    if (!rundata_read_exact(file, &head, sizeof head)) {
        rundata_report_short(file, msg_block_head_short);
        return nullptr;
    }
    uint8_t kind = hblk_kind(&head);
    bool flags_ok = (head.flags & 0xFE00FFFFu) == 0 &&
                    (kind == 0 || kind == hblk_kind_heap || kind == hblk_kind_segmented_heap);
    if (head.magic != hblk_magic || !flags_ok || head.size < hblk_header_words ||
        (kind != 0 && head.size < hblk_header_words + 4)) {
        report(0, msg_error, "%s", GetResourceString(msg_block_magic));
        return nullptr;
    }
    int64_t body = (int64_t{head.size} - hblk_header_words) * 4;
    int64_t remaining = rundata_remaining(file);
    if (remaining < body) {
        rundata_report_short(file, msg_block_body_short);
        return nullptr;
    }
    tag_hblk_head **h = hblk_create(static_cast<uint32_t>(body), 0, hblk_is_segmented(&head));
    if (!h) return nullptr;
    uint32_t capacity = (*h)->size;
    if (!rundata_read_exact(file, hblk_ptr(h, hblk_header_words), body)) {
        hblk_free(h);
        rundata_report_short(file, msg_block_body_short);
        return nullptr;
    }
    tag_hblk_head *b = *h;
    b->flags = head.flags;
    b->magic = hblk_magic;
    // A heap block's free list ends at its last word, so it keeps exactly its stored size.
    b->size = kind != 0 ? head.size : capacity;
    b->curind = head.size;
    b->growth = head.growth >= 1 && head.growth <= hblk_max_growth_words ? head.growth : hblk_default_growth;
    if (tag == block_tag_registered_model) register_model_handle(h);
    (void)version;
    return h;
}

void *read_sized_record(int file)
{
    uint32_t length = 0;
    if (!read_u32(file, &length) || length <= 4 || length > max_sized_record ||
        rundata_remaining(file) < int64_t{length} - 4) {
        report(0, msg_error, "%s", GetResourceString(msg_length_out_of_range));
        return nullptr;
    }
    auto *record = static_cast<uint8_t *>(sized_alloc(length));
    memcpy(record, &length, 4);
    if (!rundata_read_exact(file, record + 4, length - 4)) {
        sized_free(record);
        rundata_report_short(file, msg_block_body_short);
        return nullptr;
    }
    return record;
}

uint32_t protected_block_hash(const void *bytes, uint64_t n)
{
    auto *p = static_cast<const uint8_t *>(bytes);
    uint32_t h = protected_hash_seed;
    for (uint64_t i = 0; i < n; i++) {
        h = (h << 4) + p[i];
        uint32_t g = h & 0xF0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

tag_hblk_head **read_protected_block(int file)
{
    tag_hblk_head head;
    if (!rundata_read_exact(file, &head, sizeof head)) {
        rundata_report_short(file, msg_block_head_short);
        return nullptr;
    }
    if (head.size <= hblk_header_words || (head.flags & 0xFE00FFFFu) != 0 ||
        rundata_remaining(file) < (int64_t{head.size} - hblk_header_words) * 4) {
        rundata_report_short(file, msg_block_body_short);
        return nullptr;
    }
    int64_t body = (int64_t{head.size} - hblk_header_words) * 4;
    tag_hblk_head **h = hblk_create(static_cast<uint32_t>(body), 0, 0);
    if (!h) return nullptr;
    uint32_t capacity = (*h)->size;
    if (!rundata_read_exact(file, hblk_ptr(h, hblk_header_words), body)) {
        hblk_free(h);
        rundata_report_short(file, msg_block_body_short);
        return nullptr;
    }
    const uint8_t *data = hblk_bytes(h, hblk_header_words);
    uint32_t expected = head.magic;
    uint32_t actual;
    bool wrong_answer = false;
    if (data[0] == 0) {
        uint64_t words = head.size - hblk_header_words;
        if (words > 8000) words = 7994;
        actual = protected_block_hash(data, words * 4);
    } else {
        // No password is remembered in this process: ask for it, and keep only its hash.
        char *answer = prompt_password(GetResourceString(msg_model_password_prompt));
        actual = answer ? protected_block_hash(answer, strlen(answer)) : ~expected;
        if (answer) memset(answer, 0, strlen(answer));
        wrong_answer = answer && actual != expected;
    }
    if (actual != expected) {
        hblk_free(h);
        // a wrong password is the user's to know, in a box; a damaged block is an error
        if (wrong_answer) report(0, msg_box_warning, "%s", GetResourceString(msg_password_wrong));
        else report(0, msg_error, "%s", GetResourceString(msg_protected_mismatch));
        return nullptr;
    }
    tag_hblk_head *b = *h;
    b->flags = head.flags;
    b->magic = head.magic;  // the hash stays: it is written back as it is
    b->size = capacity;
    b->curind = head.size;
    b->growth = hblk_default_growth;
    return h;
}

model_hnd load_run_file(const char *path, int mode, int file_kind, int selector, int second_kind)
{
    int kind = selector == 0 ? file_kind : second_kind;
    if (is_classic_run_kind(kind) && !file_has_x_layout(path)) return read_run_model_classic(path, mode, kind);
    return load_run_model_x(path, mode, kind);
}

model_hnd load_run_model_x(const char *path, int mode, int file_kind)
{
    tag_run_header h{};
    int file = open_run_file(path, &h, 0, -1, file_kind);
    if (file == -2) report(0, msg_error, GetResourceString(msg_not_run_file), path);
    if (file < 0) return nullptr;
    if (h.format != run_format_code) {
        report(0, msg_error, GetResourceString(msg_run_file_format), path);
        file_close_handle(file);
        return nullptr;
    }
    if (!run_version_known(h.version)) {
        report(0, msg_error, GetResourceString(msg_run_file_version), path, static_cast<int>(h.version));
        file_close_handle(file);
        return nullptr;
    }
    // Slot 0's block has a mask bit for every saved time, so no sound file has more saved
    // times than eight per byte; readers size their arrays by this count.
    int64_t file_bytes = rundata_remaining(file) + run_header_bytes;
    if (int64_t{h.n_saved} > file_bytes * 8 || int64_t{h.n_data_times} > file_bytes * 8) {
        report_part_damaged(file, msg_model_part_damaged, path);
        file_close_handle(file);
        return nullptr;
    }
    if (mode >= 2 && h.kind != 'H') {
        report(0, msg_error, GetResourceString(msg_not_binary_model), path);
        file_close_handle(file);
        return nullptr;
    }

    set_message_count(msg_error, 0);
    h.file_index = file;
    auto *settings = static_cast<tag_model_settings *>(sized_alloc(model_settings_bytes));
    auto *copy = reinterpret_cast<tag_run_header *>(settings);
    memcpy(copy, &h, run_header_bytes);
    memcpy(reinterpret_cast<uint8_t *>(settings) + settings_extra_copy_byte, &h.extra_off, 8);
    copy->run_info = 0;
    copy->model = 0;

    model_hnd model = nullptr;
    tag_hblk_head **info = nullptr;
    // A failed read leaves nothing behind: the blocks read so far, the header copy and the
    // open file all go.
    auto fail = [&]() -> model_hnd {
        hblk_release(info);
        if (copy->run_info) hblk_release(reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(copy->run_info)));
        copy->run_info = 0;
        if (model) {
            free_model(model, 1);  // the cached-list table's entries go with it
        } else {
            sized_free(settings);
        }
        if (file >= 0) file_close_handle(file);
        return nullptr;
    };

    if (h.run_info && !(info = read_run_header_block(file, block_tag_run_info, h.version))) return fail();
    model = read_run_header_block(file, block_tag_model, h.version);
    if (!model) return fail();
    tag_model_block *m = model_head(model);
    if (m->head.curind < first_symbol_off || hblk_kind(&m->head) != 0) {
        // Too short to be a model, or not a plain block: nothing in it may be trusted.
        hblk_free(model);
        model = nullptr;
        report_part_damaged(file, msg_model_part_damaged, path);
        return fail();
    }
    tag_parts_present parts = take_model_parts(m);
    m->settings = settings;
    settings->owner = model;
    copy->model = reinterpret_cast<uintptr_t>(model);
    if (info) {
        if (mode == 0) {
            copy->run_info = reinterpret_cast<uintptr_t>(info);
        } else {
            hblk_release(info);
        }
        info = nullptr;
    }

    int32_t n_symbols = m->symbol_count;
    int64_t remaining = rundata_remaining(file);
    if (!symbols_fit(m, n_symbols) || int64_t{n_symbols} * 4 > remaining) {
        m->symbol_count = 0;
        report_part_damaged(file, msg_model_part_damaged, path);
        return fail();
    }
    m->sorted_symbols = static_cast<uint32_t *>(sized_alloc((size_t(n_symbols) / 10 + 1) * 10 * 4));
    if (!rundata_read_exact(file, m->sorted_symbols, int64_t{n_symbols} * 4)) {
        m->symbol_count = 0;
        rundata_report_short(file, msg_block_body_short);
        return fail();
    }
    if (!(m->sketch_bytes[1] & 1)) m->sketch_bytes[1] = 1;

    tag_hblk_head **block = nullptr;
    if (!read_part(file, parts.name_pool, block_tag_name_pool, h.version, &block)) return fail();
    model_head(model)->name_pool = block;
    int32_t obsolete = 0;
    memcpy(&obsolete, reinterpret_cast<uint8_t *>(model_head(model)) + 236, 4);
    for (int32_t i = 0; i < obsolete; i++) {
        tag_hblk_head **old = read_run_header_block(file, block_tag_obsolete, h.version);
        if (!old) return fail();
        hblk_free(old);
    }
    struct {
        bool present;
        int tag;
        tag_hblk_head **tag_model_block::*field;
    } const chained[] = {{parts.record_pool, block_tag_subscripts, &tag_model_block::record_pool},
                         {parts.units_block, block_tag_units, &tag_model_block::units_block},
                         {parts.range_block, block_tag_range, &tag_model_block::range_block},
                         {parts.uses_block, block_tag_uses, &tag_model_block::uses_block}};
    for (const auto &c : chained) {
        block = nullptr;
        if (!read_part(file, c.present, c.tag, h.version, &block)) return fail();
        model_head(model)->*c.field = block;
    }

    m = model_head(model);
    uint64_t n_slots = slot_count(m);
    if (m->level_slot_count > UINT32_MAX || m->aux_slot_count > UINT32_MAX) {
        report_part_damaged(file, msg_model_part_damaged, path);
        return fail();
    }
    if (parts.slot_types) {
        if (static_cast<int64_t>(n_slots) > rundata_remaining(file)) {
            rundata_report_short(file, msg_block_body_short);
            return fail();
        }
        m->slot_types = static_cast<uint8_t *>(sized_alloc(n_slots + 1));
        if (!rundata_read_exact(file, m->slot_types, static_cast<int64_t>(n_slots))) {
            rundata_report_short(file, msg_block_body_short);
            return fail();
        }
    }
    m->tool_entry = 0;

    if (mode >= 2) {
        // Sketch views are kept by versions 300 and 364 only.
        if (h.version == run_version_classic_f32 || h.version == run_version_x) {
            if (!read_sketch_views(file, model)) return fail();
        } else {
            model_head(model)->sketch_view_count = 0;
        }
        if (parts.list_cache && !read_list_cache(file, model)) return fail();
    } else {
        m->sketch_view_count = 0;
    }

    if (mode >= 2 && h.kind != 'A') {
        if (parts.run_file_block && !(model_head(model)->run_file_block = read_protected_block(file))) return fail();
        struct {
            bool present;
            tag_hblk_head **tag_model_block::*field;
        } const text_parts[] = {{parts.equation_heap, &tag_model_block::equation_heap},
                                {parts.text_pool, &tag_model_block::text_pool},
                                {parts.comment_pool, &tag_model_block::comment_pool}};
        for (const auto &t : text_parts) {
            block = nullptr;
            if (!read_part(file, t.present, block_tag_equations, h.version, &block)) return fail();
            model_head(model)->*t.field = block;
        }
        // A model opened as a model is checked and edited, and both follow its equations
        // into the heap: a file without it gets an empty one, which no equation of its
        // entries then finds sound.
        if (!model_head(model)->equation_heap) model_head(model)->equation_heap = hblk_heap_create(0, 0, 1);
    }

    m = model_head(model);
    if (mode == 0 || h.kind == 'A') {
        m->lookup_count = parts.lookup_records ? m->lookup_count : 0;
    } else {
        int64_t file_end = rundata_remaining(file) + file_seek(file, 0, 1);
        if (parts.value_vector) {
            if (n_slots * 8 > static_cast<uint64_t>(file_end) || !seek_to(file, h.start_values_off)) {
                rundata_report_short(file, msg_block_body_short);
                return fail();
            }
            m->value_vector = static_cast<double *>(sized_alloc(n_slots * 8 + 8));
            if (!read_doubles(file, &h, m->value_vector, n_slots)) {
                rundata_report_short(file, msg_block_body_short);
                return fail();
            }
        }
        m = model_head(model);
        if (parts.lookup_records && m->lookup_count > 0) {
            uint32_t record = run_lookup_record_size(&h);
            if (m->lookup_count > static_cast<uint64_t>(file_end) / record || !seek_to(file, h.lookups_off)) {
                report_part_damaged(file, msg_model_part_damaged, path);
                return fail();
            }
            m->lookup_records = sized_alloc(m->lookup_count * lookup_record_size_x);
            auto *recs = static_cast<tag_lookup_rec *>(m->lookup_records);
            for (uint64_t i = 0; i < m->lookup_count; i++) {
                uint8_t stored[lookup_record_size_x];
                if (!rundata_read_exact(file, stored, record)) {
                    rundata_report_short(file, msg_block_body_short);
                    return fail();
                }
                recs[i] = record == lookup_record_size_x ? lookup_record_from_file(stored)
                                                         : lookup_record_from_narrow(stored);
            }
            if (!(model_head(model)->run_structure = read_run_header_block(file, 0, h.version))) return fail();
            if (!lookups_sound(model_head(model))) {
                report_part_damaged(file, msg_model_part_damaged, path);
                return fail();
            }
            // older writers left their range-flag pointers in the chained warning blocks
            tag_model_block *read = model_head(model);
            if (read->uses_block)
                clear_chained_range_flags(recs, read->lookup_count, reinterpret_cast<uint32_t *>(*read->uses_block),
                                          (*read->uses_block)->curind);
            run_ctx->lookup_records = model_head(model)->lookup_records;
            run_ctx->lookup_block = model_head(model)->run_structure;
        } else {
            m->lookup_count = 0;
        }
        if (parts.data_block) {
            if (!seek_to(file, h.data_block_off) ||
                !(model_head(model)->run_heap = read_run_header_block(file, 0, h.version)))
                return fail();
        }
    }
    if (mode != 0) {
        file_close_handle(file);
        file = -1;
        copy->file_index = -1;
    }

    m = model_head(model);
    if (error_count() != 0) return fail();
    if (m->comment_pool) {
        uint32_t used = (*m->comment_pool)->curind;
        uint32_t sym = first_symbol_off;
        for (int32_t i = 0; i < m->symbol_count; i++, sym = next_symbol_off(sym)) {
            tag_sym_entry *e = sym_entry(model, sym);
            int t = e->type;
            bool keeps = t == 143 || t == 147 || t == 148 || t == 159 || t == 160 || t == 161 || t == 163;
            if (e->comment >= used && !keeps) e->comment = 0;
        }
    }
    if (!loaded_model_sound(model)) {
        report(0, msg_error, GetResourceString(mode >= 2 ? msg_binary_model_damaged : msg_model_part_damaged), path);
        return fail();
    }
    if (mode >= 2) {
        // The slots, counts and run arrays a run takes from the model are the writer's
        // check's: the model is checked again before it runs.
        m = model_head(model);
        m->check_passed = 0;
        m->check_state = check_state_stale;
    }
    rebuild_sorted_symbols(model);
    if (!loaded_time_sound(model)) {
        report(0, msg_error, GetResourceString(mode >= 2 ? msg_binary_model_damaged : msg_model_part_damaged), path);
        return fail();
    }
    // The graph and tool definitions (the text from header offset 140) are read by the
    // model-file layer into a set owned by model; without it the model comes without them.
    if (mode >= 2 && h.kind == 'H' && h.state_off > 0 && path)
        engine_services.read_model_graph_section(model, path, h.state_off);
    return model;
}

