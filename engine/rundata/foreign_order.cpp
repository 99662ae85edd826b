// Converting foreign-order run data files: the in-place swap of a file image, field by
// field in file order, and the replacement of the file through a temporary file.
#include "engine/rundata/foreign_order.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/report.h"
#include "engine/rundata/run_file_reader.h"

namespace {

constexpr int msg_cannot_convert = 1629;
constexpr int n_temp_names = 1000;

// The image being swapped. Every access is bounds-checked; a field outside the image
// marks the image bad and reads as 0.
struct tag_swap_image {
    uint8_t *b;
    uint64_t n;
    bool to_native;
    bool bad;
};

bool fits(tag_swap_image &im, uint64_t at, uint64_t bytes)
{
    if (at > im.n || im.n - at < bytes) im.bad = true;
    return !im.bad;
}

// Swaps one field and returns its value in native order (read after the swap when the
// image becomes native, before it otherwise).
template <typename T> T field(tag_swap_image &im, uint64_t at)
{
    T v{};
    if (!fits(im, at, sizeof(T))) return v;
    if (!im.to_native) memcpy(&v, im.b + at, sizeof(T));
    swap_elements(im.b + at, sizeof(T), 1);
    if (im.to_native) memcpy(&v, im.b + at, sizeof(T));
    return v;
}

void swap_run(tag_swap_image &im, uint64_t at, int width, uint64_t count)
{
    if (count > im.n || !fits(im, at, count * static_cast<uint64_t>(width))) return;
    swap_elements(im.b + at, width, static_cast<int64_t>(count));
}

// A block's head at `at`: its words swapped; the used word count (0 when bad).
uint32_t block_head(tag_swap_image &im, uint64_t at, uint8_t *kind)
{
    if (!fits(im, at, 20)) return 0;
    uint32_t flags = field<uint32_t>(im, at);
    *kind = static_cast<uint8_t>(flags >> 16);
    uint32_t magic = field<uint32_t>(im, at + 4);
    uint32_t size = field<uint32_t>(im, at + 8);
    uint32_t used = field<uint32_t>(im, at + 12);
    field<uint32_t>(im, at + 16);
    if (magic != hblk_magic || used < hblk_header_words || size != used || !fits(im, at, uint64_t{used} * 4)) {
        im.bad = true;
        return 0;
    }
    return used;
}

// The free list of a heap block at `at` of used words: each link and the size word before
// each chunk. A link beyond the block ends the walk.
void heap_free_list(tag_swap_image &im, uint64_t at, uint32_t used)
{
    uint32_t link = field<uint32_t>(im, at + 20);
    for (uint32_t steps = 0; link != 0 && steps < used; steps++) {
        if (link < hblk_header_words + 1 || link >= used) {
            uint32_t zero = 0;
            if (fits(im, at + 4 * uint64_t{link}, 0)) memcpy(im.b + at + 20, &zero, 4);
            return;
        }
        field<uint32_t>(im, at + 4 * uint64_t{link - 1});
        uint32_t next = field<uint32_t>(im, at + 4 * uint64_t{link});
        if (next != 0 && next <= link) return;
        link = next;
    }
}

// The size word in front of a heap chunk at word off.
void chunk_size(tag_swap_image &im, uint64_t at, uint32_t used, uint32_t off)
{
    if (off > hblk_header_words + 1 && off < used) field<uint32_t>(im, at + 4 * uint64_t{off - 1});
}

void all_words(tag_swap_image &im, uint64_t at, uint32_t used)
{
    swap_run(im, at + 20, 4, used - hblk_header_words);
}

// What the walk needs of the model block, in native order.
struct tag_model_counts {
    uint32_t used;
    uint64_t level_slots, stateful, aux_slots, lookups;
    int32_t n_symbols, obsolete;
    int16_t strings;
    std::vector<uint32_t> names;  // name offset of each entry, in block order
};

// The model block's header and symbol entries.
tag_model_counts model_block(tag_swap_image &im, uint64_t at)
{
    tag_model_counts c{};
    uint8_t kind;
    c.used = block_head(im, at, &kind);
    if (im.bad || c.used < first_symbol_off) {
        im.bad = true;
        return c;
    }
    c.level_slots = field<uint64_t>(im, at + 20);
    c.stateful = field<uint64_t>(im, at + 28);
    field<uint32_t>(im, at + 36);  // root group
    c.aux_slots = field<uint64_t>(im, at + 40);
    c.lookups = field<uint64_t>(im, at + 48);
    swap_run(im, at + 56, 8, 20);  // host pointers (only their being non-zero counts)
    swap_run(im, at + 220, 8, 1);
    c.n_symbols = field<int32_t>(im, at + 228);
    field<int32_t>(im, at + 232);
    c.obsolete = field<int32_t>(im, at + 236);
    swap_run(im, at + 240, 2, 3);
    c.strings = field<int16_t>(im, at + 246);
    uint32_t sym = first_symbol_off;
    if (c.n_symbols < 0) im.bad = true;
    for (int32_t i = 0; !im.bad && i < c.n_symbols; i++, sym = next_symbol_off(sym)) {
        if (sym + sym_entry_words > c.used) {
            im.bad = true;
            break;
        }
        uint64_t e = at + 4 * uint64_t{sym};
        c.names.push_back(field<uint32_t>(im, e));
        swap_run(im, e + 4, 4, 7);   // equation .. range words
        swap_run(im, e + 32, 8, 3);  // uses, first slot, constraint bytes
        swap_run(im, e + 56, 4, 3);  // group, options, range step
        uint8_t type = im.b[e + 84];
        bool two_halves = type == 143 || type == 147 || type == 148 || type == 159 || type == 160 ||
                          type == 161 || type == 163;
        if (two_halves) {
            swap_run(im, e + 68, 2, 2);
        } else {
            swap_run(im, e + 68, 4, 1);
        }
        swap_run(im, e + 72, 8, 1);
        swap_run(im, e + 80, 2, 2);
    }
    return c;
}

// The chain of subscript records from word 5 of the record pool.
void subscript_records(tag_swap_image &im, uint64_t at, uint32_t used)
{
    uint32_t off = scalar_sub_rec;
    for (uint32_t steps = 0; off != 0 && steps <= used / (sub_rec_bytes / 4); steps++) {
        if (off < hblk_header_words || off > used || used - off < sub_rec_bytes / 4) {
            im.bad = true;
            return;
        }
        uint64_t r = at + 4 * uint64_t{off};
        uint32_t next = field<uint32_t>(im, r);
        field<uint32_t>(im, r + 4);
        swap_run(im, r + 8, 8, 16);
        swap_run(im, r + 136, 4, 8);
        swap_run(im, r + 168, 2, 2);
        off = next;
    }
}

// The units records on their chain from the head at word 5.
void units_records(tag_swap_image &im, uint64_t at, uint32_t used)
{
    if (used <= units_list_head_word) return;
    uint32_t off = field<uint32_t>(im, at + 4 * uint64_t{units_list_head_word});
    for (uint32_t steps = 0; off != 0 && steps < used; steps++) {
        if (off < hblk_header_words || off > used || used - off < 2) {
            im.bad = true;
            return;
        }
        uint64_t r = at + 4 * uint64_t{off};
        uint32_t next = field<uint32_t>(im, r);
        int16_t num = field<int16_t>(im, r + 4);
        int16_t den = field<int16_t>(im, r + 6);
        if (num < 0 || den < 0 || used - off - 2 < static_cast<uint32_t>(num + den)) {
            im.bad = true;
            return;
        }
        swap_run(im, r + 8, 4, static_cast<uint64_t>(num + den));
        off = next;
    }
}

struct tag_model_parts {
    bool name_pool, record_pool, units_block, range_block, uses_block, slot_types, start_values, lookups, data_block;
};

tag_model_parts parts_of(const uint8_t *model)
{
    auto present = [model](int at) {
        uint64_t v;
        memcpy(&v, model + at, 8);
        return v != 0;
    };
    return {present(80), present(88), present(96), present(104), present(112), present(192),
            present(184), present(160), present(176)};
}

// Swaps a value block at p; returns the position after it (0 when bad).
uint64_t value_block(tag_swap_image &im, uint64_t p, int cw, int ew, uint64_t mask_bytes, bool compressed,
                     int64_t n_saved)
{
    int64_t count = cw == 8 ? field<int64_t>(im, p) : field<int16_t>(im, p);
    p += static_cast<uint64_t>(cw);
    if (count < 0) im.bad = true;
    if (im.bad) return 0;
    if (!compressed) {
        swap_run(im, p + mask_bytes, ew, static_cast<uint64_t>(count));
        return p + mask_bytes + static_cast<uint64_t>(count) * static_cast<uint64_t>(ew);
    }
    uint64_t stored = field<uint64_t>(im, p);
    uint64_t z = field<uint64_t>(im, p + 8);
    p += 16;
    if (stored != static_cast<uint64_t>(n_saved) || !fits(im, p, z)) {
        im.bad = true;
        return 0;
    }
    // The stream holds the values in the image's old order: unpack, swap, pack again into
    // the same room (zero-padded; readers take the length from the frame).
    std::vector<double> values(static_cast<size_t>(n_saved));
    uLongf out = static_cast<uLongf>(n_saved * 8);
    if (uncompress(reinterpret_cast<Bytef *>(values.data()), &out, im.b + p, z) != Z_OK ||
        out != static_cast<uLongf>(n_saved * 8)) {
        im.bad = true;
        return 0;
    }
    swap_elements(values.data(), 8, n_saved);
    std::vector<uint8_t> packed(compressBound(out));
    uLongf packed_length = 0;
    for (int level = 1; level <= 9; level++) {
        packed_length = packed.size();
        if (compress2(packed.data(), &packed_length, reinterpret_cast<const Bytef *>(values.data()), out, level) ==
                Z_OK &&
            packed_length <= z)
            break;
        packed_length = 0;
    }
    if (packed_length == 0) {
        im.bad = true;
        return 0;
    }
    memset(im.b + p, 0, z);
    memcpy(im.b + p, packed.data(), packed_length);
    uint64_t new_length = packed_length;
    if (!im.to_native) swap_elements(&new_length, 8, 1);
    memcpy(im.b + p - 8, &new_length, 8);
    return p + z;
}

// The 40 bytes behind an object's three values: 4 unused, the u64 slot, the u16 code,
// 2 unused, then count, capacity and started.
void state_fields(tag_swap_image &im, uint64_t at)
{
    swap_run(im, at + 4, 8, 1);
    swap_run(im, at + 12, 2, 1);
    swap_run(im, at + 16, 8, 3);
}

bool header(tag_swap_image &im, tag_run_header *native)
{
    if (!fits(im, 0, run_header_bytes)) return false;
    uint8_t *b = im.b;
    if (im.to_native) {
        uint32_t version = uint32_t{b[92]} << 8 | b[93];
        uint32_t format = uint32_t{b[88]} << 8 | b[89];
        memcpy(b + 88, &format, 4);
        memcpy(b + 92, &version, 4);
    } else {
        uint32_t format, version;
        memcpy(&format, b + 88, 4);
        memcpy(&version, b + 92, 4);
        if (version == run_version_extended) {
            version = run_version_x;
            b[225] = 1;
        }
        uint8_t be[8] = {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format), 0, 0,
                         static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version), 0, 0};
        memcpy(b + 88, be, 8);
    }
    field<int32_t>(im, 84);
    field<uint32_t>(im, 96);
    swap_run(im, 100, 8, 6);
    swap_run(im, 148, 4, 4);
    swap_run(im, 164, 8, 3);
    swap_run(im, 188, 8, 1);
    swap_run(im, 196, 8, 3);
    field<uint32_t>(im, 220);
    swap_run(im, 232, 8, 1);
    memcpy(native, b, run_header_bytes);
    if (im.to_native) return true;
    // The native values were read before the swap.
    tag_run_header swapped_back;
    memcpy(&swapped_back, b, run_header_bytes);
    tag_swap_image copy{reinterpret_cast<uint8_t *>(&swapped_back), run_header_bytes, true, false};
    return header(copy, native);
}

}  // namespace

void swap_elements(void *bytes, int width, int64_t count)
{
    auto *p = static_cast<uint8_t *>(bytes);
    for (int64_t i = 0; i < count; i++, p += width)
        for (int a = 0, z = width - 1; a < z; a++, z--) {
            uint8_t t = p[a];
            p[a] = p[z];
            p[z] = t;
        }
}

int is_foreign_order_header(const tag_run_header *h)
{
    auto *b = reinterpret_cast<const uint8_t *>(h);
    int format = b[88] << 8 | b[89];
    int version = b[92] << 8 | b[93];
    return format == 101 && (version == 300 || version == 364) ? 1 : 0;
}

int swap_run_file_image(uint8_t *image, int64_t length, int to_native)
{
    tag_swap_image im{image, static_cast<uint64_t>(length), to_native != 0, false};
    if (length < run_header_bytes || (image[3] != 'R' && image[3] != 'P')) return 0;
    tag_run_header h;
    if (!header(im, &h)) return 0;
    bool wide = h.wide_counts || h.version == run_version_extended;
    int cw = wide ? 8 : 2;
    int ew = h.version == run_version_classic_f32 ? 4 : 8;

    uint64_t p = run_header_bytes;
    uint8_t kind;
    if (h.run_info) {
        uint32_t used = block_head(im, p, &kind);
        if (im.bad || kind == 0 || used < 13) return 0;
        heap_free_list(im, p, used);
        uint32_t first = field<uint32_t>(im, p + 28);
        uint32_t second = field<uint32_t>(im, p + 32);
        swap_run(im, p + 36, 4, 4);
        chunk_size(im, p, used, 7);
        chunk_size(im, p, used, first);
        chunk_size(im, p, used, second);
        p += 4 * uint64_t{used};
    }
    uint64_t model_at = p;
    tag_model_counts model = model_block(im, p);
    if (im.bad) return 0;
    tag_model_parts parts = parts_of(image + model_at);
    int32_t n_symbols = model.n_symbols, obsolete = model.obsolete;
    uint64_t lookup_count = model.lookups, stateful = model.stateful;
    int16_t strings = model.strings;
    if (model.level_slots > im.n || model.aux_slots > im.n || lookup_count > im.n) return 0;
    uint64_t n_slots = model.level_slots + model.aux_slots;
    p += 4 * uint64_t{model.used};

    swap_run(im, p, 4, static_cast<uint64_t>(n_symbols));
    p += 4 * static_cast<uint64_t>(n_symbols);
    if (parts.name_pool) {
        uint32_t used = block_head(im, p, &kind);
        if (im.bad) return 0;
        heap_free_list(im, p, used);
        for (uint32_t name : model.names) chunk_size(im, p, used, name);
        p += 4 * uint64_t{used};
    }
    for (int32_t i = 0; i < obsolete && !im.bad; i++) {
        uint32_t used = block_head(im, p, &kind);
        all_words(im, p, used);
        p += 4 * uint64_t{used};
    }
    if (parts.record_pool) {
        uint32_t used = block_head(im, p, &kind);
        subscript_records(im, p, used);
        p += 4 * uint64_t{used};
    }
    if (parts.units_block) {
        uint32_t used = block_head(im, p, &kind);
        units_records(im, p, used);
        p += 4 * uint64_t{used};
    }
    for (bool present : {parts.range_block, parts.uses_block}) {
        if (!present || im.bad) continue;
        uint32_t used = block_head(im, p, &kind);
        all_words(im, p, used);
        p += 4 * uint64_t{used};
    }
    if (im.bad) return 0;
    uint64_t types_at = p;
    if (!parts.slot_types || !fits(im, types_at, n_slots)) return 0;

    if (parts.start_values) swap_run(im, h.start_values_off, ew, n_slots);
    if (parts.lookups && lookup_count > 0) {
        uint64_t r = h.lookups_off;
        for (uint64_t i = 0; i < lookup_count && !im.bad; i++, r += lookup_record_size_x) {
            swap_run(im, r, 4, 9);
            swap_run(im, r + 36, 8, 3);
            swap_run(im, r + 60, 4, 1);
        }
        uint32_t used = block_head(im, r, &kind);
        if (!im.bad) all_words(im, r, used);
    }
    if (parts.data_block) {
        uint64_t d = h.data_block_off;
        uint32_t used = block_head(im, d, &kind);
        if (im.bad || kind == 0) return 0;
        heap_free_list(im, d, used);
        if (strings > 0 && used > 7 + static_cast<uint32_t>(strings)) {
            chunk_size(im, d, used, 7);
            for (int16_t i = 0; i < strings; i++) {
                uint32_t off = field<uint32_t>(im, d + 28 + 4 * uint64_t(i));
                chunk_size(im, d, used, off);
            }
        }
    }
    if (im.bad) return 0;

    const uint8_t *types = image + (h.kind == 'P' ? h.extra_off : types_at);
    if (!fits(im, h.kind == 'P' ? h.extra_off : types_at, n_slots)) return 0;
    std::vector<uint64_t> table(n_slots);
    for (uint64_t s = 0; s < n_slots; s++) table[s] = field<uint64_t>(im, h.value_area_off + 8 * s);
    if (im.bad) return 0;

    int64_t n = h.n_saved, big_n = h.n_data_times;
    uint64_t mask_bytes = static_cast<uint64_t>(run_mask_bytes(n));
    p = h.value_area_off + 8 * n_slots;
    std::vector<bool> done(n_slots, false);
    for (uint64_t s = 0; s < n_slots && !im.bad; s++) {
        int type = types[s];
        if (type == INITIAL || type == CONSTANT || type == UNCHANGABLE_CONSTANT) continue;
        if (type == EXG || type == EXG_DYNAMIC || type == DATA_EQ) continue;
        if (table[s] != 0) {
            if (table[s] != p) return 0;
            p = value_block(im, p, cw, ew, mask_bytes, h.compressed == 1 && s > 0, n);
            done[s] = true;
        }
        if (s == 0) {
            int64_t count = cw == 8 ? field<int64_t>(im, p) : field<int16_t>(im, p);
            if (count != big_n) return 0;
            p += static_cast<uint64_t>(cw);
            if (big_n > 0) {
                p += static_cast<uint64_t>(run_mask_bytes(big_n));
                swap_run(im, p, 8, 2 * static_cast<uint64_t>(big_n));
                p += 16 * static_cast<uint64_t>(big_n);
            }
        }
    }
    // Data-series blocks follow in the order of the data list: find each by its position.
    for (bool found = big_n > 0; found && !im.bad;) {
        found = false;
        for (uint64_t s = 0; s < n_slots; s++) {
            int type = types[s];
            if (done[s] || table[s] != p || type == AUXILIARY || type == CONSTANT || type == UNCHANGABLE_CONSTANT)
                continue;
            p = value_block(im, p, cw, 8, static_cast<uint64_t>(run_mask_bytes(big_n)), false, 0);
            done[s] = found = true;
            break;
        }
    }
    if (stateful > 0 && h.state_off != 0) {
        if (h.state_off != p) return 0;
        for (uint64_t i = 0; i < stateful && !im.bad; i++) {
            uint64_t pairs = field<uint64_t>(im, p);
            p += 8;
            if (pairs == 0) continue;
            swap_run(im, p, 4, 3);
            state_fields(im, p + 12);
            p += 52;
            if (pairs > im.n) return 0;
            swap_run(im, p, 4, 2 * pairs);
            p += 8 * pairs;
        }
    }
    return !im.bad && p == im.n ? 1 : 0;
}

tag_hblk_head **read_block_swapped(int file, int skip_magic)
{
    tag_hblk_head head;
    if (!rundata_read_exact(file, &head, sizeof head)) {
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return nullptr;
    }
    swap_elements(&head, 4, 5);
    int64_t body = (int64_t{head.size} - hblk_header_words) * 4;
    if ((!skip_magic && head.magic != hblk_magic) || head.size < hblk_header_words ||
        rundata_remaining(file) < body) {
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(body) + 20);
    memcpy(bytes.data(), &head, 20);
    if (!rundata_read_exact(file, bytes.data() + 20, body)) {
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return nullptr;
    }
    uint8_t kind = hblk_kind(&head);
    if (kind != 0 && head.size > hblk_header_words) {
        tag_swap_image im{bytes.data(), bytes.size(), true, false};
        heap_free_list(im, 0, head.size);
    }
    tag_hblk_head **h = hblk_create(static_cast<uint32_t>(body), 0, hblk_is_segmented(&head));
    if (!h) return nullptr;
    uint32_t capacity = (*h)->size;
    memcpy(*h, bytes.data(), bytes.size());
    (*h)->size = kind != 0 ? head.size : capacity;
    (*h)->curind = head.size;
    return h;
}

int convert_foreign_run_file(int out_file, tag_run_header *h, int in_file, const char *path)
{
    int kind_of_path = file_kind_of(path ? path : "", file_kind_run_data_x);
    if (out_file >= 0 && (file_seek(in_file, 0, 0) < 0 || read_run_header(in_file, h, kind_of_path) < 0)) {
        file_close_handle(in_file);
        return -1;
    }
    char kind = h->kind;
    if (!is_foreign_order_header(h)) {
        file_close_handle(in_file);
        return -1;
    }
    // Row kinds, and every kind but 'R' and 'P', are refused; the reader says so, since a
    // file that silently fails to open helps nobody.
    if (kind != 'R' && kind != 'P') {
        file_close_handle(in_file);
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return -1;
    }

    std::string temp;
    if (out_file < 0) {
        std::string folder = path ? path : "";
        size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
        for (int i = 0; i < n_temp_names && temp.empty(); i++) {
            char name[16];
            snprintf(name, sizeof name, "temp%3.3d.tmp", i);
            if (!file_exists((folder + name).c_str(), 0)) temp = folder + name;
        }
        if (temp.empty()) {
            file_close_handle(in_file);
            report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
            return -1;
        }
    }

    int64_t length = file_seek(in_file, 0, 0) == 0 ? rundata_remaining(in_file) : -1;
    auto *image = length > 0 ? static_cast<uint8_t *>(sized_alloc_nofail(static_cast<size_t>(length))) : nullptr;
    bool ok = image && rundata_read_exact(in_file, image, length) && swap_run_file_image(image, length, 1);
    file_close_handle(in_file);
    if (!ok) {
        sized_free(image);
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        h->kind = kind;
        return -1;
    }

    int result = -1;
    if (out_file >= 0) {
        result = file_write(out_file, image, length) == length ? out_file : -1;
    } else {
        // The original is replaced only by a whole converted file, in one rename.
        int t = file_create(temp.c_str(), 0, 0);
        bool written = t >= 0 && file_write(t, image, length) == length;
        if (t >= 0) written = file_close_handle(t) && written;
        if (written && file_rename(temp.c_str(), path)) {
            result = open_run_file(path, h, 0, -1, kind_of_path);
        } else {
            file_delete(temp.c_str(), 1);
        }
    }
    sized_free(image);
    return result;
}
