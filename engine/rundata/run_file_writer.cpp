// Writing a run data file: the header and model part through the run export, then the
// value part expanded from the saved-value chain.
#include "engine/rundata/run_file_writer.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/write_failure.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/value_arrays.h"

namespace {

// Longest wait in milliseconds for the results mutex; after that write_run_file gives up with an
// error instead of blocking.
constexpr int results_lock_ms = 2000;
// The largest finite float held as a double, so range tests happen before the cast: converting a
// double beyond it to float is undefined.
constexpr double float_max = 3.4028234663852886e38;

// The one output buffer of the value blocks (used under the results lock).
uint8_t *out_buffer;
// Zero whenever out_buffer is null. out_fill counts the bytes not yet in the file, so the file's
// own position lags behind the logical one by that much.
int64_t out_capacity;
int64_t out_fill;
// Test hook: bytes still allowed before writes come up short; 0 = no limit.
int64_t fail_budget;
// The file of this thread's run_file_name_scope, or null.
thread_local const char *writing_path = nullptr;

// Every byte the writer puts into a file passes here, so that a full disk can be
// simulated in tests.
int64_t raw_write(int file, const void *bytes, int64_t n)
{
    // With a budget of 10, a 4-byte write leaves 6; an 8-byte write then puts 5 bytes and comes up
    // short. The budget rests at 1, not 0, because 0 means no limit: every later non-empty write
    // puts nothing and fails too. errno is set last so that file_write cannot overwrite it.
    if (fail_budget > 0) {
        if (n >= fail_budget) {
            int64_t part = fail_budget - 1;
            fail_budget = 1;
            int64_t put = part > 0 ? file_write(file, bytes, part) : 0;
            errno = ENOSPC;
            return put;
        }
        fail_budget -= n;
    }
    return file_write(file, bytes, n);
}

// Drops unflushed bytes after an abort. Without it the null test in buffered_write would still
// find the old buffer, and the next direct user would append to stale data.
void discard_write_buffer()
{
    sized_free(out_buffer);
    out_buffer = nullptr;
    out_capacity = out_fill = 0;
}

// The run header is the model's live settings record, so storing through the result changes the
// loaded model, not a copy. Null when there is no model block or no settings.
tag_run_header *header_of(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->settings ? reinterpret_cast<tag_run_header *>(m->settings) : nullptr;
}

// Does no null check: call it only once header_of has returned a header for the model.
uint8_t settings_byte(model_hnd model, uint32_t byte)
{
    return reinterpret_cast<const uint8_t *>(model_head(model)->settings)[byte];
}

// Length of the slot table, and of the save_types and vals arrays that are indexed alongside it.
uint64_t slot_count(const tag_model_block *m) { return m->level_slot_count + m->aux_slot_count; }

// 1 on success, and also for n of 0 or less, where nothing is written. Failures are not reported
// here; errno is left for the caller.
int write_bytes(int file, const void *bytes, int64_t n)
{
    return n <= 0 || raw_write(file, bytes, n) == n ? 1 : 0;
}

// Clamps instead of overflowing: 1e39 becomes the largest float, and so does infinity. NaN fails
// both comparisons and passes through as a float NaN.
float narrow(double v)
{
    if (v > float_max) return static_cast<float>(float_max);
    if (v < -float_max) return static_cast<float>(-float_max);
    return static_cast<float>(v);
}

bool outside_float(double v) { return v > float_max || v < -float_max; }

// Types whose table entry holds the value itself rather than a file offset.
bool one_value_type(int type) { return type == INITIAL || type == CONSTANT || type == UNCHANGABLE_CONSTANT; }
// Types whose table entry keeps the last saved value, unless a data series block later replaces it
// with an offset.
bool last_save_type(int type) { return type == EXG || type == EXG_DYNAMIC || type == DATA_EQ; }

// Gathers the stored values of saved slot k from the chain: the mask bytes of its groups
// into mask, its values into values. The number of values.
int64_t gather_slot(save_record *first, int64_t k, uint8_t *mask, double *values)
{
    // Each record covers one saved time and one bit; a change_bit of 1 starts a new mask byte.
    // With a mask byte of 5 and three records, the first and third supply values and the result is
    // 2. Values are packed per record, so value_cursor only finds the right one when slots are
    // gathered once each, in rising k, from cursors at 0.
    int64_t c = 0, groups = 0;
    for (save_record *r = first; r; r = r->next) {
        if (r->change_bit == 1 || groups == 0) mask[groups++] = r->change_map[k];
        if (mask[groups - 1] & r->change_bit) values[c++] = r->values[r->value_cursor++];
    }
    return c;
}

// One value per saved time from a gathered mask and its stored values.
void expand_slot(const uint8_t *mask, const double *values, int64_t n, double *out)
{
    // Times without a stored value repeat the previous one, and those before the first stored
    // value become missing_value. Mask byte 5 with values 7 and 9 and n = 4 gives 7, 7, 9, 9.
    double previous = missing_value;
    int64_t taken = 0;
    for (int64_t i = 0; i < n; i++) {
        if (mask[i / 8] & (1u << (i % 8))) previous = values[taken++];
        out[i] = previous;
    }
}

// Value blocks, data time base, data-series blocks and stateful objects; the table entries
// go into table. Every failed write leaves through the armed abort point.
void write_value_part(const tag_run_output *run, int file, save_record *first, int64_t n, bool extended,
                      bool compress, bool sensitivity, uint64_t *table, uint64_t p)
{
    // Throughout, p is the file offset of the next byte, counting bytes still in the buffer. It is
    // kept by hand, so each write needs a matching addition, or every later table entry points to
    // the wrong place.
    model_hnd model = run->model;
    tag_model_block *m = model_head(model);
    uint64_t n_slots = slot_count(m);
    int64_t big_n = run->n_data_times;
    int64_t mask_bytes = run_mask_bytes(n);
    sized_ptr<uint8_t> mask(static_cast<uint8_t *>(sized_alloc(static_cast<size_t>(mask_bytes))));
    sized_ptr<double> values(static_cast<double *>(sized_alloc(static_cast<size_t>(n) * 8)));
    sized_ptr<double> expanded(compress ? static_cast<double *>(sized_alloc(static_cast<size_t>(n) * 8)) : nullptr);
    uint8_t *packed = nullptr;
    uint64_t packed_capacity = 0;
    // Holds the address of the pointer, not its value, so it frees whichever buffer
    // write_compressed_frame left there last, also when an abort unwinds.
    struct packed_guard {
        uint8_t **p;
        ~packed_guard() { sized_free(*p); }
    } guard{&packed};

    run_write_buffer_open(static_cast<int64_t>(n_slots * 8));
    // gather_slot advances these cursors, so they must start at 0 before the first slot.
    for (save_record *r = first; r; r = r->next) r->value_cursor = 0;

    // Index into the records' change maps. It counts only slots that reach gather_slot; slots that
    // continue earlier have no map byte and must not advance it.
    int64_t k = 0;
    for (uint64_t s = 0; s < n_slots; s++) {
        int type = run->save_types[s];
        if (type == 0) {
            table[s] = 0;  // left out by the save list: no values
            continue;
        }
        if (one_value_type(type)) {
            // The bits of the double go into the 64-bit entry unchanged.
            memcpy(&table[s], &run->vals[s], 8);
            continue;
        }
        if (last_save_type(type)) continue;
        int64_t c = gather_slot(first, k, mask.get(), values.get());
        k++;
        // A slot with no stored value gets entry 0 and no block.
        if (c == 0) {
            table[s] = 0;
        } else {
            table[s] = p;
            // Slot 0 keeps the mask form even in a compressed file.
            if (compress && s > 0) {
                // The block holds one value per saved time, so readers need no mask.
                expand_slot(mask.get(), values.get(), n, expanded.get());
                p += static_cast<uint64_t>(write_value_count(n, file, extended));
                int64_t z = write_compressed_frame(file, expanded.get(), n, &packed, &packed_capacity);
                if (z < 0) return;
                // The frame takes 16 bytes more than the returned z.
                p += 16 + static_cast<uint64_t>(z);
            } else {
                p += static_cast<uint64_t>(write_value_count(c, file, extended));
                buffered_write(file, mask.get(), mask_bytes);
                buffered_write(file, values.get(), c * 8);
                p += static_cast<uint64_t>(mask_bytes + c * 8);
            }
        }
        if (s == 0) {
            // The data time base follows slot 0's block.
            p += static_cast<uint64_t>(write_value_count(big_n, file, extended));
            // The count is written even when it is zero; only the mask and the arrays are left
            // out.
            if (big_n > 0) {
                int64_t big_mask = run_mask_bytes(big_n);
                sized_ptr<uint8_t> ones(static_cast<uint8_t *>(sized_alloc(static_cast<size_t>(big_mask))));
                // Every data time has a value, so all mask bits are set.
                memset(ones.get(), 0xFF, static_cast<size_t>(big_mask));
                buffered_write(file, ones.get(), big_mask);
                buffered_write(file, run->data_times, big_n * 8);
                // The times go out twice and p counts both: 10 data times add 160 bytes after the
                // mask.
                buffered_write(file, run->data_times, big_n * 8);
                p += static_cast<uint64_t>(big_mask + 2 * big_n * 8);
            }
        }
    }

    // Runs after the slot loop because its offsets must replace the entries set there. Series with
    // a slot out of range, or with one of the types skipped below, leave the table as it is.
    for (int32_t i = 0; run->data_series && i < run->n_data_series; i++) {
        const tag_data_series_entry &e = run->data_series[i];
        if (e.slot < 0 || static_cast<uint64_t>(e.slot) >= n_slots) continue;
        int type = run->save_types[e.slot];
        if (type == 0 || type == AUXILIARY || type == CONSTANT || type == UNCHANGABLE_CONSTANT) continue;
        // The map has one bit per data time; the number of set bits is the number of entries in
        // e.values.
        int64_t c = 0;
        for (int64_t t = 0; t < big_n; t++)
            if (e.map[t / 8] & (1u << (t % 8))) c++;
        table[e.slot] = p;
        int64_t map_bytes = run_mask_bytes(big_n);
        p += static_cast<uint64_t>(write_value_count(c, file, extended));
        buffered_write(file, e.map, map_bytes);
        buffered_write(file, e.values, c * 8);
        p += static_cast<uint64_t>(map_bytes + c * 8);
    }
    // The state objects are written with check_write directly, so buffered bytes must reach the
    // file first or the two would change places.
    run_write_buffer_close(file);

    tag_run_header *h = header_of(model);
    uint64_t n_objects = model_head(model)->memory_slot_count;
    if (n_objects > 0) {
        h->state_off = p;
        // Each object is its 8-byte pair count followed by the object itself. A null object is a
        // count of 0 with nothing after it.
        for (uint64_t i = 0; i < n_objects; i++) {
            const void *object = run->state_objs ? run->state_objs[i] : nullptr;
            uint64_t pairs = 0;
            if (object) memcpy(&pairs, static_cast<const uint8_t *>(object) + state_obj_pair_count_byte, 8);
            if (!check_write(file, &pairs, 8)) return;
            p += 8;
            if (!object) continue;
            if (!write_state_object(file, object, model)) return;
            // Three floats, the fixed bytes, then two 4-byte floats per pair.
            p += 12 + state_obj_fixed_bytes + pairs * 8;
        }
    }
    if (sensitivity) {
        // The first offset after everything written here.
        h->extra_off = p;
        uint32_t saved = static_cast<uint32_t>(n);
        memcpy(run->sensitivity_record + 4, &saved, 4);
    }
}

}  // namespace

void run_writer_fail_after(int64_t bytes) { fail_budget = bytes; }

// Works in place on a head whose magic is wrong; an intact head is left alone. Limiting curind to
// size keeps a later write of the used words within the block.
void repair_block_head(tag_hblk_head *head)
{
    if (head->magic == hblk_magic) return;
    head->magic = hblk_magic;
    if (head->curind > head->size) head->curind = head->size;
    if (head->size == 0) head->size = head->curind;
    report(0, msg_box_internal, "%s", GetResourceString(msg_block_repaired));
}

// A null handle or empty handle counts as success. Sizes are in 4-byte words including the head,
// so a curind of 100 writes 400 bytes.
int write_block_whole(tag_hblk_head **h, int file)
{
    if (!h || !*h) return 1;
    tag_hblk_head *head = *h;
    repair_block_head(head);
    uint32_t size = head->size;
    uint32_t used = head->curind;
    // The stored head must claim only the words that follow it in the file, so size is lowered for
    // the write and then put back. write_bytes returns on failure too, so the live block gets its
    // size back either way.
    head->size = used;
    int ok = write_bytes(file, head, int64_t{used} * 4);
    (*h)->size = size;
    return ok;
}

// Close or discard an earlier buffer first, as the pointer is simply replaced. A size of 0 means
// no buffer: buffered_write then writes directly.
void run_write_buffer_open(int64_t size)
{
    out_buffer = size > 0 ? static_cast<uint8_t *>(sized_alloc_nofail(static_cast<size_t>(size))) : nullptr;
    out_capacity = out_buffer ? size : 0;
    out_fill = 0;
}

// Returns n, or 0 after a reported failure. A zero-length write also returns 0, so callers that
// test the result must skip empty writes themselves.
int64_t check_write(int file, const void *bytes, int64_t n)
{
    if (n < 0) {
        report(0, msg_box_internal, "check_write too much");
        return 0;
    }
    errno = 0;  // a short write that sets no reason is said as one without
    if (raw_write(file, bytes, n) != n) {
        int error = errno;
        report_write_failure(msg_box_error, write_step::write, error, GetResourceString(msg_short_write),
                             writing_path ? writing_path : "");
        return 0;
    }
    return n;
}

// The offset is absolute. Close the write buffer before seeking, or its pending bytes would land
// at the new position.
int run_file_seek(int file, int64_t offset)
{
    if (file_seek(file, offset, 0) == offset) return 1;
    int error = errno;
    report_write_failure(msg_box_error, write_step::seek, error, GetResourceString(msg_short_write),
                         writing_path ? writing_path : "");
    return 0;
}

// Keeps the pointer without copying the text, so path must outlive the scope. Scopes nest: the
// destructor brings back the outer name.
run_file_name_scope::run_file_name_scope(const char *path) : previous_(writing_path) { writing_path = path; }
run_file_name_scope::~run_file_name_scope() { writing_path = previous_; }

int64_t buffered_write(int file, const void *bytes, int64_t n)
{
    if (out_buffer) {
        // With capacity 80 and 50 bytes pending, 40 more flush the 50 and are then buffered; 100
        // more flush the 50 and go straight to the file. Flushing first keeps the bytes in order.
        if (out_fill + n > out_capacity) {
            int64_t fill = out_fill;
            // Cleared before the write, so a failure that jumps away does not leave the same bytes
            // pending.
            out_fill = 0;
            if (fill > 0 && !check_write(file, out_buffer, fill)) return 0;
        }
        if (n < out_capacity) {
            memcpy(out_buffer + out_fill, bytes, static_cast<size_t>(n));
            out_fill += n;
            return n;
        }
    }
    return check_write(file, bytes, n);
}

void run_write_buffer_close(int file)
{
    // The shared state is emptied before the flush, so discard_write_buffer after an abort cannot
    // free this buffer a second time.
    int64_t fill = out_fill;
    uint8_t *buffer = out_buffer;
    out_buffer = nullptr;
    out_capacity = out_fill = 0;
    // The buffer is freed before a failed flush jumps away.
    struct freer {
        uint8_t *b;
        ~freer() { sized_free(b); }
    } f{buffer};
    if (buffer && fill > 0) check_write(file, buffer, fill);
}

// Returns the bytes written, 2 or 8, which callers add to their offset. The narrow form keeps only
// the low 16 bits; write_run_file chooses the wide one from the largest counts that can occur.
int64_t write_value_count(int64_t count, int file, int extended)
{
    if (extended) return buffered_write(file, &count, 8);
    uint16_t low = static_cast<uint16_t>(count & 0xFFFF);
    return buffered_write(file, &low, 2);
}

int write_state_object(int file, const void *object, model_hnd model)
{
    // In memory the object starts with three doubles, followed by the fixed bytes and pairs of
    // doubles. The file gets floats for all the doubles and the fixed bytes unchanged. Values
    // beyond float range are reported with the slot's name and clamped; they do not fail the
    // write.
    const auto *bytes = static_cast<const uint8_t *>(object);
    double first[3];
    memcpy(first, bytes, sizeof first);
    int64_t slot = 0;
    memcpy(&slot, bytes + 28, 8);
    uint64_t n = 0;
    memcpy(&n, bytes + state_obj_pair_count_byte, 8);

    if (outside_float(first[0]) || outside_float(first[1]) || outside_float(first[2]))
        report(0, msg_info, GetResourceString(msg_state_y_range), slot_display_name(model, slot));
    uint8_t fixed[12 + state_obj_fixed_bytes];
    for (int i = 0; i < 3; i++) {
        float f = narrow(first[i]);
        memcpy(fixed + 4 * i, &f, 4);
    }
    memcpy(fixed + 12, bytes + 24, state_obj_fixed_bytes);
    if (!check_write(file, fixed, sizeof fixed)) return 0;

    // The extra 8 bytes keep the request non-empty when there are no pairs.
    sized_ptr<float> pairs(static_cast<float *>(sized_alloc(n * 8 + 8)));
    for (uint64_t i = 0; i < n; i++) {
        double xy[2];
        memcpy(xy, bytes + state_obj_pairs_byte + i * 16, 16);
        if (outside_float(xy[0])) report(0, msg_info, GetResourceString(msg_state_x_range), slot_display_name(model, slot));
        if (outside_float(xy[1])) report(0, msg_info, GetResourceString(msg_state_y_range), slot_display_name(model, slot));
        pairs[2 * i] = narrow(xy[0]);
        pairs[2 * i + 1] = narrow(xy[1]);
    }
    // Testing n first matters: check_write returns 0 for an empty write, which would read as a
    // failure.
    return n == 0 || check_write(file, pairs.get(), static_cast<int64_t>(n * 8)) ? 1 : 0;
}

// The record's first two words locate two texts. A given text goes second and leaves the first 0;
// otherwise the model's command text goes first, with an empty entry second. The caller releases
// the block.
tag_hblk_head **build_run_info_block(model_hnd model, const char *text)
{
    tag_hblk_head **block = hblk_heap_create(0, 0, 0);
    if (!block) return nullptr;
    uint32_t record = hblk_heap_alloc(block, 24, 1, 0);
    uint32_t first = 0, second = 0;
    if (text) {
        second = hblk_heap_add_string(block, text, 0);
    } else {
        tag_model_settings *s = model_head(model) ? model_head(model)->settings : nullptr;
        uint32_t command = 0;
        if (s) memcpy(&command, reinterpret_cast<const uint8_t *>(s) + settings_command_text_byte, 4);
        const char *command_text = s && s->heap && command ? hblk_text(s->heap, command) : "";
        char *copy = scratch_strdup(command_text);  // the settings heap is another block
        // An empty command still gets an entry of its own, so the first word is not left at 0.
        first = *copy ? hblk_heap_add_string(block, copy, 0) : hblk_heap_alloc(block, 4, 1, 0);
        second = hblk_heap_alloc(block, 4, 1, 0);
    }
    if (!second) second = hblk_heap_alloc(block, 4, 1, 0);
    // The address is taken only after the last allocation, since growing the block may move it.
    uint32_t *w = hblk_ptr(block, record);
    w[0] = first;
    w[1] = second;
    return block;
}

int write_run_header_part(const tag_run_output *run, const char *path, const void *flags)
{
    tag_run_header *h = header_of(run->model);
    if (!h) {
        report(0, msg_box_error, GetResourceString(msg_export_failed), path);
        return -1;
    }
    tag_hblk_head **info = build_run_info_block(run->model, nullptr);
    h = header_of(run->model);
    // The header lends the info block to the export only. It is released and the field cleared
    // before the result is tested, so neither outcome leaves a stale handle in the live model.
    h->run_info = reinterpret_cast<uintptr_t>(info);
    h->kind = flags && run->sensitivity_record ? 'S' : run->save_types_own ? 'P' : 'R';
    // Creating the file unloads a run loaded from it (the file table asks the loaded runs).
    int file = export_run_file(run->model, -1, path, 0);
    h = header_of(run->model);
    hblk_release(info);
    h->run_info = 0;
    if (file < 0) {
        report(0, msg_box_error, GetResourceString(msg_export_failed), path);
        return -1;
    }
    return file;
}

int write_run_file(const tag_run_output *run, const char *path, save_record *first, const void *flags)
{
    if (run->results_mutex && !lock_with_timeout(run->results_mutex, results_lock_ms)) {
        // The run must not look successful when its results were never written.
        report(0, msg_error, GetResourceString(msg_results_locked), path);
        return -1;
    }
    // Unlocks on every return below; a null mutex means the run needs no lock.
    struct unlocker {
        pthread_mutex_t *m;
        ~unlocker() {
            if (m) pthread_mutex_unlock(m);
        }
    } lock{run->results_mutex};

    // One record per saved time, so the chain's length is the number of saved times. An empty
    // chain is refused before any file is created.
    int64_t n = 0;
    for (save_record *r = first; r; r = r->next) n++;
    if (n == 0) {
        report(0, msg_error, GetResourceString(msg_no_time_saved), path);
        return -1;
    }
    run_file_name_scope naming(path);
    // Two-byte counts are signed: past 32767 values the counts are 8 bytes wide.
    bool extended = n > max_short_count || run->n_data_times > max_short_count;

    // Until the end the data goes to a temporary: a failed run leaves the previous file.
    int file = write_run_header_part(run, path, flags);
    if (file < 0) return -1;
    model_hnd model = run->model;
    uint64_t n_slots = slot_count(model_head(model));
    errno = 0;
    // Reserves the slot table's place; the final entries overwrite it once the offsets are known.
    // The abort point is not armed yet, so failure is cleaned up by hand here.
    if (!write_bytes(file, run->last_saved, static_cast<int64_t>(n_slots * 8))) {
        // Saved before the close, which may change errno.
        int error = errno;
        file_close_handle(file);
        // Disarms the unlocker so the mutex, given up before the report, is not unlocked twice.
        lock.m = nullptr;
        if (run->results_mutex) pthread_mutex_unlock(run->results_mutex);
        report_write_failure(msg_box_error, write_step::write, error, GetResourceString(msg_short_write), path);
        return -1;
    }

    tag_run_header *h = header_of(model);
    bool compress = settings_byte(model, settings_compress_byte) == 1 && h->kind == 'R';
    h->compressed = compress ? 1 : 0;
    // The table reuses last_saved in place: from here on its doubles are replaced by offsets, so
    // the last values cannot be read from it afterwards. Slots of the last-save types rely on this
    // to keep theirs.
    auto *table = reinterpret_cast<uint64_t *>(run->last_saved);
    bool keep_open = flags && run->sensitivity_record;
    try {
        // While this is armed, a failed write or seek ends in the catch below.
        run_abort_scope armed;
        write_value_part(run, file, first, n, extended, compress, keep_open, table,
                         h->value_area_off + n_slots * 8);
        // From here the table is complete, so it can replace the reserved one.
        h = header_of(model);
        run_file_seek(file, static_cast<int64_t>(h->value_area_off));
        check_write(file, table, static_cast<int64_t>(n_slots * 8));

        h->n_saved = static_cast<uint32_t>(n);
        // Stays 0 without data series, even if a time base was written after slot 0.
        h->n_data_times = run->data_series ? static_cast<uint32_t>(run->n_data_times) : 0;
        h->one_values_from_start = 0;
        // The larger count: 101 saved times and 40 data times give 101.
        h->series_size = h->n_data_times > h->n_saved ? h->n_data_times : h->n_saved;
        // Set to 1 only for the stored header; both the normal path and the abort path put the
        // live field back to 0.
        h->run_info = 1;
        h->wide_counts = extended ? 1 : 0;
        if (extended) h->version = run_version_extended;
        // The header goes last because its offsets and counts are known only now; it overwrites
        // the one from the export.
        run_file_seek(file, 0);
        tag_run_header stored = run_header_for_file(h);
        check_write(file, &stored, run_header_bytes);
        h->run_info = 0;
    } catch (const run_abort_error &) {
        // Closed without a commit, after dropping the buffer and resetting the live header.
        discard_write_buffer();
        header_of(model)->run_info = 0;
        file_close_handle(file);
        return -1;
    }
    // A file kept open for a sensitivity series is the caller's to commit.
    if (!keep_open && !file_commit(file)) {
        int error = errno;
        report_write_failure(msg_error, write_step::commit, error, GetResourceString(msg_short_write), path);
        return -1;
    }
    return file;
}
