// The run table: loading a run data file into a record of its own, handing records out
// under their mutex, and unloading them again.
#include "engine/rundata/loaded_runs.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/model/model_layer.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/sync.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/rundata/value_arrays.h"
#include "engine/runtime/message_tally.h"

namespace {

// Open failures beyond this many records first unload the runs that are not kept.
constexpr int crowded_table = 20;

// Header bytes that the loaded record uses for its own fields.
constexpr uint32_t at_keep = 2;
constexpr uint32_t at_name = 80;
constexpr uint32_t at_run_heap = 172;
constexpr uint32_t at_table_buffer = 180;
constexpr uint32_t at_newest = 196;

template <typename T> T get_field(const tag_run_rec *r, uint32_t at)
{
    T v;
    memcpy(&v, reinterpret_cast<const uint8_t *>(&r->header) + at, sizeof v);
    return v;
}
template <typename T> void put_field(tag_run_rec *r, uint32_t at, T v)
{
    memcpy(reinterpret_cast<uint8_t *>(&r->header) + at, &v, sizeof v);
}

uint8_t *table_buffer_of(const tag_run_rec *r)
{
    return reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(get_field<uint64_t>(r, at_table_buffer)));
}

// The record at index, or null outside the table.
tag_run_rec *record_at(int index)
{
    if (index < 0 || index >= this_session().run_table_count || !this_session().run_table) return nullptr;
    return this_session().run_table[index];
}

// A new, zeroed record whose mutex lives as long as the engine.
tag_run_rec *new_record()
{
    auto *r = static_cast<tag_run_rec *>(sized_alloc(sizeof(tag_run_rec)));
    memset(r, 0, sizeof *r);
    init_recursive_mutex(&r->mutex);
    r->mutex_ready = 1;
    return r;
}

void install_loaded_runs();

void create_run_table()
{
    this_session().run_table = static_cast<tag_run_rec **>(sized_alloc(sizeof(tag_run_rec *)));
    this_session().run_table[0] = new_record();
    this_session().run_name_pool = hblk_heap_create(0, 0, 0);
    this_session().run_table_count = 1;
    install_loaded_runs();
}

// The first free record, growing the table by one when there is none.
int take_free_record()
{
    for (int i = 0; i < this_session().run_table_count; i++)
        if (this_session().run_table[i]->header.kind == 0 && !this_session().run_table[i]->in_use) return i;
    this_session().run_table = static_cast<tag_run_rec **>(
        sized_realloc(this_session().run_table, sizeof(tag_run_rec *) * static_cast<size_t>(this_session().run_table_count + 1)));
    this_session().run_table[this_session().run_table_count] = new_record();
    return this_session().run_table_count++;
}

// The full path of name, with ".ydfx" added when it has no known extension; the file kind
// of the extension goes to *kind.
char *resolve_run_name(const char *name, int *kind)
{
    const char *with_extension = name;
    if (file_kind_of(name, -1) < 0) with_extension = change_extension(name, file_kind_run_data_x, 1);
    if (kind) *kind = file_kind_of(with_extension, -1);
    char *full = nullptr;
    join_path(nullptr, with_extension, nullptr, nullptr, &full);
    return full ? full : scratch_strdup(with_extension);
}

// The loaded record whose path is full, whatever its file state; -1 when none.
int record_of_path(const char *full)
{
    if (!this_session().run_table || !this_session().run_name_pool) return -1;
    for (int i = 0; i < this_session().run_table_count; i++) {
        tag_run_rec *r = this_session().run_table[i];
        uint32_t off = get_field<uint32_t>(r, at_name);
        if (r->header.kind && off && strcmp(hblk_text(this_session().run_name_pool, off), full) == 0) return i;
    }
    return -1;
}

bool lower_kind(char kind) { return kind == 'r' || kind == 's' || kind == 'p'; }
bool series_kind(char kind)
{
    return kind == 'R' || kind == 'S' || kind == 'P' || lower_kind(kind);
}

// Appends a descriptor of n values (read by fill) to the run heap and makes it the newest.
// fill returns false when the values could not be read; the descriptor is then dropped.
template <typename Fill> bool append_descriptor(tag_run_rec *r, uint32_t symbol, int64_t n, Fill fill)
{
    // the heap sizes its blocks in 32-bit byte counts
    if (n > (INT64_C(1) << 32) / 8 - 1024) return false;
    tag_hblk_head **heap = run_heap_of(r);
    uint32_t values = hblk_heap_alloc(heap, static_cast<uint32_t>(n > 0 ? n * 8 : 8), 1, 0);
    uint32_t off = hblk_heap_alloc(heap, sizeof(tag_series_descriptor), 1, 0);
    if (!values || !off) return false;
    std::unique_ptr<double[]> buffer(new double[n > 0 ? n : 1]);
    if (n > 0 && !fill(buffer.get())) {
        hblk_heap_free(heap, values);
        hblk_heap_free(heap, off);
        return false;
    }
    memcpy(hblk_ptr(heap, values), buffer.get(), static_cast<size_t>(n) * 8);
    tag_series_descriptor d{};
    d.values_off = values;
    d.first = n > 0 ? buffer[0] : 0;
    d.last = n > 0 ? buffer[n - 1] : 0;
    d.link = run_newest_descriptor(r);
    d.symbol = symbol;
    d.count = n;
    memcpy(hblk_ptr(heap, off), &d, sizeof d);
    put_field<uint64_t>(r, at_newest, off);
    return true;
}

// Widens the 4-byte slot-table entries of a classic file in place (the buffer holds n x 8).
void widen_slot_table(uint8_t *table, int64_t n, const uint8_t *types)
{
    for (int64_t s = n; s-- > 0;) {
        uint32_t raw;
        memcpy(&raw, table + s * 4, 4);
        int type = types ? types[s] : 0;
        uint64_t wide;
        if (type >= INITIAL && type <= LAST_LEVOFF) {
            float f;
            memcpy(&f, &raw, 4);
            double d = f;
            memcpy(&wide, &d, 8);
        } else {
            wide = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(raw)));
        }
        memcpy(table + s * 8, &wide, 8);
    }
}

bool read_at(int file, uint64_t position, void *out, int64_t n)
{
    return position <= INT64_MAX && file_seek(file, static_cast<int64_t>(position), 0) >= 0 &&
           rundata_read_exact(file, out, n);
}

// Every count and offset below comes from the file: each is checked against the file's
// length (or the slot count) before anything is allocated or read for it, and a failure
// is reported here once, naming the file.
void report_damaged(int message, const char *path, const char *name = nullptr)
{
    report(0, msg_error, GetResourceString(message), path, name ? name : "");
}

// The header's time counts and the model's slot count against the file: a saved time or a
// data time takes at least one stored value of 4 bytes, and in the column layout every slot
// has an entry of width bytes in the slot table (the row layout's map is checked as read).
bool counts_fit(const tag_run_header *h, int64_t n_slots, int width, int64_t file_length)
{
    int64_t most = file_length / 4;
    bool slots_fit = n_slots >= 0 && (lower_kind(h->kind) || n_slots <= file_length / width);
    return slots_fit && h->n_saved <= most && h->n_data_times <= most && h->series_size <= most;
}

// Every value symbol's elements lie in the run's slots: readers walk a symbol's elements
// slot by slot, so an element count the file overstates would send them past the tables
// (or round a loop of billions).
bool elements_fit(tag_run_rec *r, const char *path)
{
    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    int64_t n = run_slot_count(r);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type <= 0 || e->type > LAST_LEVOFF || e->first_slot < 0) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t elements = sub && sub->element_count > 0 ? sub->element_count : 1;
        if (e->first_slot > n || elements > n - e->first_slot) {
            report_damaged(msg_run_elements_outside_slots, path, symbol_name_text(model, sym));
            return false;
        }
    }
    return true;
}

// The row layout's column map: its head at the value area, then the map. The buffer (head,
// map and room for the change bitmap), or null after a reported failure.
uint8_t *read_column_map(tag_run_rec *r, int64_t n, int64_t file_length, int64_t bitmap_bytes, const char *path)
{
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    uint8_t head[column_map_head_bytes];
    if (!read_at(file, h->value_area_off, head, sizeof head)) {
        report_damaged(msg_run_table_outside_file, path);
        return nullptr;
    }
    uint64_t first_row, row_length, entries;
    memcpy(&first_row, head, 8);
    memcpy(&row_length, head + 8, 8);
    memcpy(&entries, head + 16, 8);
    bool direct = head[column_map_direct_byte] != 0;
    uint64_t room = static_cast<uint64_t>(file_length);
    uint64_t value_bytes = static_cast<uint64_t>(run_element_width(h));
    // The rows of every saved time must lie in the file.
    uint64_t saved = h->n_saved;
    bool rows_fit = first_row <= room && row_length <= room / value_bytes &&
                    (saved == 0 || row_length * value_bytes <= (room - first_row) / saved);
    uint64_t map_bytes = direct ? static_cast<uint64_t>(n) * 8 : entries * 16;
    if (!rows_fit || (direct ? static_cast<uint64_t>(n) > room / 8 : entries > room / 16)) {
        report_damaged(msg_run_table_outside_file, path);
        return nullptr;
    }
    auto *buffer = static_cast<uint8_t *>(sized_alloc(column_map_head_bytes + map_bytes + bitmap_bytes));
    memcpy(buffer, head, sizeof head);
    bool read = rundata_read_exact(file, buffer + column_map_head_bytes, static_cast<int64_t>(map_bytes));
    // A column (1-based) lies in the row; the pairs' slots are in the run.
    const auto *map = reinterpret_cast<const uint64_t *>(buffer + column_map_head_bytes);
    for (uint64_t i = 0; read && i < (direct ? static_cast<uint64_t>(n) : entries); i++) {
        uint64_t column = direct ? map[i] : map[2 * i];
        if (column > row_length || (!direct && map[2 * i + 1] >= static_cast<uint64_t>(n))) read = false;
    }
    if (!read) {
        sized_free(buffer);
        report_damaged(msg_run_table_outside_file, path);
        return nullptr;
    }
    r->column_map = buffer;
    r->slot_table = nullptr;
    r->bitmap = buffer + column_map_head_bytes + map_bytes;
    return buffer;
}

// The column layout's slot table (n entries of width bytes, widened to 8) with room for the
// change bitmap; null after a reported failure.
uint8_t *read_slot_table(tag_run_rec *r, int64_t n, int width, int64_t bitmap_bytes, const char *path)
{
    auto *buffer = static_cast<uint8_t *>(sized_alloc(static_cast<size_t>(n * 8 + bitmap_bytes)));
    memset(buffer, 0, static_cast<size_t>(n * 8 + bitmap_bytes));
    if (!read_at(r->header.file_index, r->header.value_area_off, buffer, n * width)) {
        sized_free(buffer);
        report_damaged(msg_run_table_outside_file, path);
        return nullptr;
    }
    if (width == 4) widen_slot_table(buffer, n, model_head(run_model_of(r))->slot_types);
    r->slot_table = reinterpret_cast<uint64_t *>(buffer);
    r->column_map = nullptr;
    r->bitmap = buffer + n * 8;
    return buffer;
}

// The time axes of a series run: the data times (when there are any) and the saved times,
// each a descriptor of the run heap. false after a reported failure.
bool read_time_axes(tag_run_rec *r, int64_t file_length, const char *path)
{
    tag_run_header *h = &r->header;
    int file = h->file_index;
    int count_width = run_count_width(h);
    int value_width = run_element_width(h);
    int64_t saved = h->n_saved, data_times = h->n_data_times;
    uint64_t data_axis = 0;
    int64_t time_count = 0;
    if (r->slot_table) {
        uint64_t entry = r->slot_table[0];
        int64_t c = 0;
        if (entry == 0 || entry > INT64_MAX || file_seek(file, static_cast<int64_t>(entry), 0) < 0 ||
            !read_value_count(file, h, &c) || c < 0 || c > saved) {
            report(0, msg_error, GetResourceString(msg_bad_time_count), path);
            return false;
        }
        time_count = c;
        data_axis = entry + count_width + run_mask_bytes(saved) + c * value_width + count_width +
                    run_mask_bytes(data_times);
    } else {
        data_axis = column_map_first_row(r) + column_map_row_length(r) * value_width * saved + count_width +
                    run_mask_bytes(data_times);
    }

    bool ok = data_times <= 0 || append_descriptor(r, 0, data_times, [&](double *out) {
        return read_run_doubles(file, r, data_times, data_axis, out) > 0;
    });
    ok = ok && append_descriptor(r, 0, saved, [&](double *out) {
        if (r->slot_table) {
            if (time_count == saved) {
                int64_t at = static_cast<int64_t>(r->slot_table[0]) + count_width + run_mask_bytes(saved);
                return read_run_doubles(file, r, saved, static_cast<uint64_t>(at), out) > 0;
            }
            return read_slot_values(file, h, file_length, r->slot_table[0], 0, out) == 1;
        }
        uint64_t stride = column_map_row_length(r) * value_width;
        for (int64_t i = 0; i < saved; i++)
            if (read_run_doubles(file, r, 1, column_map_first_row(r) + i * stride, out + i) <= 0) return false;
        return true;
    });
    if (!ok) report_damaged(msg_run_times_unreadable, path);
    return ok;
}

// Fills the loaded record's tables and time axes from the open file; the index, or -1
// after a reported failure (the caller unloads the run again).
int init_loaded_run(tag_run_rec *r, int file_type, const char *path, int index)
{
    int64_t n = run_slot_count(r);
    int width = file_type == file_kind_run_data ? 4 : 8;
    int file = r->header.file_index;

    put_field<uint32_t>(r, at_name, hblk_heap_add_string(this_session().run_name_pool, path, 0));
    put_field<uint16_t>(r, 0, this_session().run_serial++);
    put_field<uint8_t>(r, at_keep, 0);
    put_field<uint64_t>(r, at_run_heap, reinterpret_cast<uintptr_t>(hblk_heap_create(0, 0, 0)));

    int64_t file_length = rundata_remaining(file) >= 0 ? file_seek(file, 0, 2) : -1;
    if (file_length < 0 || !counts_fit(&r->header, n, width, file_length)) {
        report_damaged(msg_run_counts_too_large, path);
        return -1;
    }
    if (!elements_fit(r, path)) return -1;
    int64_t series = r->header.series_size;
    int64_t bitmap_bytes = series > 0 ? run_mask_bytes(series) : 1;
    char kind = r->header.kind;
    uint8_t *buffer = lower_kind(kind) ? read_column_map(r, n, file_length, bitmap_bytes, path)
                                       : read_slot_table(r, n, width, bitmap_bytes, path);
    if (!buffer) return -1;
    put_field<uint64_t>(r, at_table_buffer, reinterpret_cast<uintptr_t>(buffer));

    if (kind == 'P' || kind == 'p') {
        tag_hblk_head **heap = run_heap_of(r);
        // one type byte per slot, in the file
        bool fits = n <= file_length && r->header.extra_off <= static_cast<uint64_t>(file_length - n);
        uint32_t off = fits ? hblk_heap_alloc(heap, static_cast<uint32_t>(n > 0 ? n : 1), 1, 0) : 0;
        if (!off || !read_at(file, r->header.extra_off, hblk_bytes(heap, off), n)) {
            report_damaged(msg_run_table_outside_file, path);
            return -1;
        }
        r->types_off = off;
    }
    if (!series_kind(kind)) return index;
    return read_time_axes(r, file_length, path) ? index : -1;
}

// Frees everything a record holds and marks it free; its mutex is held by the caller.
void clear_record(tag_run_rec *r)
{
    model_hnd model = run_model_of(r);
    r->header.kind = 0;
    auto *info = reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(r->header.run_info));
    if (info) hblk_release(info);
    r->header.run_info = 0;
    // The settings record carries its own copy of the info handle: it must not free it again.
    if (model && model_head(model) && model_head(model)->settings)
        reinterpret_cast<tag_run_header *>(model_head(model)->settings)->run_info = 0;
    uint32_t name = get_field<uint32_t>(r, at_name);
    if (name && this_session().run_name_pool) hblk_heap_free(this_session().run_name_pool, name);
    put_field<uint32_t>(r, at_name, 0);
    r->header.model = 0;
    if (r->header.file_index >= 0) file_close_handle(r->header.file_index);
    r->header.file_index = -1;
    hblk_free(run_heap_of(r));
    put_field<uint64_t>(r, at_run_heap, 0);
    sized_free(table_buffer_of(r));
    put_field<uint64_t>(r, at_table_buffer, 0);
    put_field<uint64_t>(r, at_newest, 0);
    r->slot_table = nullptr;
    r->column_map = nullptr;
    r->type_bytes = nullptr;
    r->bitmap = nullptr;
    r->types_off = 0;
    if (model) {
        bool shared = false;
        for (int i = 0; i < this_session().run_table_count; i++)
            if (this_session().run_table[i] != r && this_session().run_table[i]->in_use && run_model_of(this_session().run_table[i]) == model) shared = true;
        if (!shared) free_model(model, 0);
    }
    r->in_use = 0;
}

// Locks a record that holds a run, whatever its file state; null otherwise.
tag_run_rec *take_record(int index)
{
    tag_run_rec *r = record_at(index);
    if (!r || !r->in_use || !r->header.kind) return nullptr;
    if (!lock_with_timeout(&r->mutex, run_lock_ms)) return nullptr;
    if (!r->in_use || !r->header.kind) {
        pthread_mutex_unlock(&r->mutex);
        return nullptr;
    }
    return r;
}

// File-table services: the run's file is closed while the file table rewrites it.
void close_run_file_service(int index)
{
    tag_run_rec *r = take_record(index);
    if (!r) return;
    if (r->header.file_index >= 0) file_close_handle(r->header.file_index);
    r->header.file_index = -2;
    release_run(r);
}

int reopen_run_file_service(int index)
{
    tag_run_rec *r = take_record(index);
    if (!r) return 0;
    int file = file_open(run_path_of(r), 0);
    if (file >= 0) r->header.file_index = file;
    release_run(r);
    return file >= 0 ? 1 : 0;
}

void unload_run_service(int index) { unload_run(index); }

}  // namespace

uint16_t run_serial_of(const tag_run_rec *r) { return get_field<uint16_t>(r, 0); }
uint8_t run_keep_of(const tag_run_rec *r) { return get_field<uint8_t>(r, at_keep); }
tag_hblk_head **run_heap_of(const tag_run_rec *r)
{
    return reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(get_field<uint64_t>(r, at_run_heap)));
}
model_hnd run_model_of(const tag_run_rec *r) { return reinterpret_cast<model_hnd>(static_cast<uintptr_t>(r->header.model)); }
uint64_t run_newest_descriptor(const tag_run_rec *r) { return get_field<uint64_t>(r, at_newest); }

tag_series_descriptor *run_descriptor(const tag_run_rec *r, uint64_t off)
{
    tag_hblk_head **heap = run_heap_of(r);
    if (!heap || !off) return nullptr;
    return reinterpret_cast<tag_series_descriptor *>(hblk_ptr(heap, static_cast<uint32_t>(off)));
}

const char *run_path_of(const tag_run_rec *r)
{
    uint32_t off = get_field<uint32_t>(r, at_name);
    return off && this_session().run_name_pool ? hblk_text(this_session().run_name_pool, off) : "";
}

uint64_t column_map_first_row(const tag_run_rec *r)
{
    uint64_t v = 0;
    if (r->column_map) memcpy(&v, r->column_map, 8);
    return v;
}

uint64_t column_map_row_length(const tag_run_rec *r)
{
    uint64_t v = 0;
    if (r->column_map) memcpy(&v, r->column_map + 8, 8);
    return v;
}

int64_t find_column_pair(const uint64_t *pairs, int64_t count, int64_t slot)
{
    int64_t low = 0, high = count - 1;
    while (low <= high) {
        int64_t mid = (low + high) / 2;
        int64_t s = static_cast<int64_t>(pairs[2 * mid + 1]);
        if (s == slot) return mid;
        if (s < slot) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return -1;
}

uint64_t column_of_slot(const tag_run_rec *r, int64_t slot)
{
    if (!r->column_map || slot < 0 || slot >= run_slot_count(r)) return 0;
    const uint8_t *map = r->column_map + column_map_head_bytes;
    uint64_t column = 0;
    if (r->column_map[column_map_direct_byte]) {
        memcpy(&column, map + slot * 8, 8);
        return column;
    }
    uint64_t entries;
    memcpy(&entries, r->column_map + 16, 8);
    // The map follows the 32-byte head, so its u64 pairs are 8-byte aligned.
    const auto *pairs = reinterpret_cast<const uint64_t *>(map);
    int64_t i = find_column_pair(pairs, static_cast<int64_t>(entries), slot);
    return i < 0 ? 0 : pairs[2 * i];
}

int64_t run_slot_count(const tag_run_rec *r)
{
    tag_model_block *m = model_head(run_model_of(r));
    return m ? static_cast<int64_t>(m->level_slot_count + m->aux_slot_count) : 0;
}

tag_run_rec *get_run(int index)
{
    tag_run_rec *r = record_at(index);
    if (!r || !r->in_use || !r->header.model) return nullptr;
    if (!r->header.kind || r->header.file_index < 0) {
        if (r->header.kind && r->header.file_index == -1) {
            r->header.file_index = -2;
            report(0, msg_box_error, GetResourceString(msg_run_file_lost), run_path_of(r));
            return nullptr;
        }
        if (!r->header.kind || r->header.file_index != -2) return nullptr;
    }
    if (!lock_with_timeout(&r->mutex, run_lock_ms)) return nullptr;
    // The run may have been unloaded while this call waited for the lock.
    if (!r->in_use || !r->header.kind || !r->header.model) {
        pthread_mutex_unlock(&r->mutex);
        return nullptr;
    }
    uint8_t *buffer = table_buffer_of(r);
    if (lower_kind(r->header.kind)) {
        r->column_map = buffer;
        r->slot_table = nullptr;
    } else {
        r->slot_table = reinterpret_cast<uint64_t *>(buffer);
        r->column_map = nullptr;
    }
    if (r->header.kind == 'P' || r->header.kind == 'p') {
        r->type_bytes = r->types_off ? hblk_bytes(run_heap_of(r), r->types_off) : nullptr;
    } else {
        r->type_bytes = model_head(run_model_of(r))->slot_types;
    }
    return r;
}

void release_run(tag_run_rec *r)
{
    if (r) pthread_mutex_unlock(&r->mutex);
}

int find_loaded_run(const char *name)
{
    if (!name || !*name || !this_session().run_table || !this_session().run_name_pool) return -1;
    char *full = resolve_run_name(name, nullptr);
    int index = record_of_path(full);
    if (index < 0) return -1;
    return this_session().run_table[index]->header.file_index >= 0 ? index : -1;
}

int find_run(const char *name) { return load_run(name, 1); }

namespace {

// The run data kind of a file whose extension does not say: the newer layout when its
// header carries the format code and a version of that layout, else the classic one.
int sniffed_run_kind(const char *full)
{
    tag_run_header h{};
    FILE *f = fopen(full, "rb");
    size_t got = f ? fread(&h, 1, sizeof h, f) : 0;
    if (f) fclose(f);
    bool newer = got == sizeof h && h.format == run_format_code && run_version_known(h.version);
    return newer ? file_kind_run_data_x : file_kind_run_data;
}

int load_resolved_run(char *full, int file_type);

}  // namespace

int load_run_as_given(const char *name)
{
    if (!name || !*name || !regular_file_exists(name)) return load_run(name, 1);
    char *full = nullptr;
    join_path(nullptr, name, nullptr, nullptr, &full);
    if (!full) full = scratch_strdup(name);
    int file_type = file_kind_of(full, -1);
    if (file_type != file_kind_run_data && file_type != file_kind_run_data_x) file_type = sniffed_run_kind(full);
    if (!this_session().run_table) create_run_table();
    return load_resolved_run(full, file_type);
}

int load_run(const char *name, int flag)
{
    (void)flag;
    if (!name) return -1;
    if (*name == '@') name++;
    if (!*name) return -1;
    int file_type = -1;
    char *full = resolve_run_name(name, &file_type);
    if (!this_session().run_table) create_run_table();
    return load_resolved_run(full, file_type);
}

namespace {

int load_resolved_run(char *full, int file_type)
{
    int found = record_of_path(full);
    if (found >= 0) return found;
    if (file_type != file_kind_run_data && file_type != file_kind_run_data_x) return -1;

    int index = take_free_record();
    tag_run_rec *r = this_session().run_table[index];
    tag_run_header h{};
    int file = open_run_file(full, &h, 0, -1, file_type);
    if (file < 0 && this_session().run_table_count > crowded_table) {
        loaded_runs_unload_all(0);
        index = take_free_record();
        r = this_session().run_table[index];
        file = open_run_file(full, &h, 0, -1, file_type);
    }
    if (file < 0 || h.format != run_format_code || !run_version_known(h.version)) {
        if (file != -1) report(0, msg_error, GetResourceString(msg_run_file_not_readable), full);
        if (file >= 0) file_close_handle(file);
        r->header.kind = 0;
        return -1;
    }
    if (!lock_with_timeout(&r->mutex, run_load_lock_ms)) {
        file_close_handle(file);
        return -1;
    }
    r->in_use = 1;
    file_close_handle(file);
    r->header.kind = 0;
    model_hnd model = load_run_file(full, 0, file_type, 0, 0);
    if (!model || !model_head(model)->settings) {
        // the block readers say what is wrong with a block, not in which file it lies
        if (message_count(msg_error) > 0 && report_first_error().text.find(full) == std::string::npos)
            report(0, msg_continuation, GetResourceString(msg_in_run_file), full);
        if (model) free_model(model, 0);
        r->in_use = 0;
        pthread_mutex_unlock(&r->mutex);
        return -1;
    }
    memcpy(&r->header, model_head(model)->settings, run_header_bytes);
    r->header.model = reinterpret_cast<uintptr_t>(model);
    // The bytes the loaded run takes over came from the file: nothing is held in them until
    // the run's tables are read, and a record given up before then frees none of them.
    put_field<uint32_t>(r, at_name, 0);
    put_field<uint64_t>(r, at_run_heap, 0);
    put_field<uint64_t>(r, at_table_buffer, 0);
    put_field<uint64_t>(r, at_newest, 0);
    // a record without a kind is one no reader takes and no unload finds: a damaged header
    int result = -1;
    if (r->header.kind)
        result = init_loaded_run(r, file_type, full, index);
    else
        report(0, msg_error, GetResourceString(msg_run_file_not_readable), full);
    if (result < 0) {
        // The record holds the model, the open file and whatever was read: all go.
        if (!r->header.kind) r->header.kind = '?';
        clear_record(r);
        result = -1;
    }
    pthread_mutex_unlock(&r->mutex);
    return result;
}

}  // namespace

int load_run_with_fallback(const char *name)
{
    if (!name) return -1;
    int index = load_run(name, 1);
    if (index >= 0) return index;
    int kind = file_kind_of(name, -1);
    if (kind == file_kind_run_data || kind == file_kind_run_data_x) {
        report(0, 11, "Could not find/open %s", name);
        return -1;
    }
    uncount_message(msg_error);
    index = load_run(change_extension(name, file_kind_run_data_x, 1), 1);
    if (index >= 0) return index;
    uncount_message(msg_error);
    index = load_run(change_extension(name, file_kind_run_data, 1), 1);
    if (index >= 0) return index;
    char *bare = change_extension(name, file_kind_none, 1);
    report(0, 11, "Could not find/open %s, %s.ydfx or %s.ydf", name, bare, bare);
    return -1;
}

int unload_run(int index)
{
    tag_run_rec *r = take_record(index);
    if (!r) return 0;
    clear_record(r);
    pthread_mutex_unlock(&r->mutex);
    return 1;
}

void loaded_runs_unload_all(int all)
{
    for (int i = 0; i < this_session().run_table_count; i++) {
        tag_run_rec *r = this_session().run_table[i];
        if (r->header.kind && (all || !run_keep_of(r))) unload_run(i);
    }
}

void keep_loaded_runs()
{
    for (int i = 0; i < this_session().run_table_count; i++) {
        tag_run_rec *r = this_session().run_table[i];
        put_field<uint8_t>(r, at_keep, r->header.kind ? 1 : 0);
    }
}

char run_kind(int index)
{
    tag_run_rec *r = get_run(index);
    if (!r) return 0;
    char kind = r->header.kind;
    release_run(r);
    return kind;
}

int64_t run_time_count(int index)
{
    tag_run_rec *r = get_run(index);
    if (!r) return 0;
    int64_t n = r->header.series_size;
    release_run(r);
    return n;
}

int64_t run_series_length(int index) { return run_time_count(index); }

int64_t run_max_lookup_points(int index)
{
    tag_run_rec *r = get_run(index);
    if (!r) return 0;
    int64_t n = r->header.max_lookup_points;
    release_run(r);
    return n;
}

int run_time_base_names(int index, char ***out)
{
    if (out) *out = nullptr;
    tag_run_rec *r = get_run(index);
    if (!r) return 0;
    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    int count = 0;
    for (int pass = 0; pass < 2; pass++) {
        int found = 0;
        for (int32_t i = 0; i < m->symbol_count; i++) {
            uint32_t sym = m->sorted_symbols[i];
            tag_sym_entry *e = sym_entry(model, sym);
            if (!e || e->type != TIME_BASE) continue;
            if (pass == 1 && out) (*out)[found] = scratch_strdup(symbol_name_text(model, sym));
            found++;
        }
        count = found;
        if (pass == 0 && out) {
            *out = scratch_array<char *>(static_cast<size_t>(count) + 1);
        }
        if (!out) break;
    }
    release_run(r);
    return count;
}

int default_run_file_type() { return file_kind_run_data_x; }

int run_table_count() { return this_session().run_table_count; }

void set_run_table_count(int n)
{
    if (n >= 0 && n <= this_session().run_table_count) this_session().run_table_count = n;
}

namespace {

// Only the run data layer's own entries: a later install by a layer above stays.
void install_loaded_runs()
{
    tag_engine_services table = engine_services;
    table.find_loaded_run = find_loaded_run;
    table.unload_run = unload_run_service;
    table.close_run_file = close_run_file_service;
    table.reopen_run_file = reopen_run_file_service;
    table.unload_all_runs = loaded_runs_unload_all;
    table.forget_model = series_cache_forget;
    services_install(table);
}

}  // namespace

void rundata_services_install()
{
    model_services_install();
    install_loaded_runs();
}

void release_run_table()
{
    loaded_runs_unload_all(1);
    for (int i = 0; i < this_session().run_table_count; i++) {
        tag_run_rec *r = this_session().run_table[i];
        if (r->mutex_ready) pthread_mutex_destroy(&r->mutex);
        sized_free(r);
    }
    sized_free(this_session().run_table);
    this_session().run_table = nullptr;
    this_session().run_table_count = 0;
    hblk_free(this_session().run_name_pool);
    this_session().run_name_pool = nullptr;
}
