// Converting foreign-order run data files and binary models: the in-place swap of a file
// image, field by field in file order, and the replacement of the file through a temporary
// file.
#include "engine/rundata/foreign_order.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/model_block.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/stored_text.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/sketch/sketch_view.h"

namespace {

constexpr int n_temp_names = 1000;
constexpr uint32_t max_picture_record = 16777216;

// Set while a file converted in place is opened again (see convert_foreign_run_file).
thread_local bool converting_in_place = false;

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
// each chunk. A link beyond the block ends the walk. Chunks swapped are marked in seen
// (when given, one flag per word), so that no later walk swaps their size word again.
void heap_free_list(tag_swap_image &im, uint64_t at, uint32_t used, std::vector<bool> *seen = nullptr)
{
    uint32_t link = field<uint32_t>(im, at + 20);
    for (uint32_t steps = 0; link != 0 && steps < used; steps++) {
        if (link < hblk_header_words + 1 || link >= used || (seen && (*seen)[link])) {
            uint32_t zero = 0;
            if (fits(im, at + 4 * uint64_t{link}, 0)) memcpy(im.b + at + 20, &zero, 4);
            return;
        }
        if (seen) (*seen)[link] = true;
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

// A symbol entry's references into the model's pools, in native order.
struct tag_symbol_refs {
    uint32_t name, first_equation, units_text, units, comment, options;
    uint8_t type;
};

// What the walk needs of the model block, in native order.
struct tag_model_counts {
    uint32_t used;
    uint64_t level_slots, stateful, aux_slots, lookups;
    int32_t n_symbols, obsolete;
    int16_t strings, views;
    std::vector<tag_symbol_refs> symbols;  // in block order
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
    c.views = field<int16_t>(im, at + 240);
    swap_run(im, at + 242, 2, 2);
    c.strings = field<int16_t>(im, at + 246);
    field<uint32_t>(im, at + 248);  // keyword-attribute word
    uint32_t sym = first_symbol_off;
    if (c.n_symbols < 0) im.bad = true;
    for (int32_t i = 0; !im.bad && i < c.n_symbols; i++, sym = next_symbol_off(sym)) {
        if (sym + sym_entry_words > c.used) {
            im.bad = true;
            break;
        }
        uint64_t e = at + 4 * uint64_t{sym};
        tag_symbol_refs s{};
        s.type = im.b[e + 84];
        s.name = field<uint32_t>(im, e);
        s.first_equation = field<uint32_t>(im, e + 4);
        s.units_text = field<uint32_t>(im, e + 8);
        s.units = field<uint32_t>(im, e + 12);
        field<uint32_t>(im, e + 16);  // subscript record
        s.comment = field<uint32_t>(im, e + 20);
        swap_run(im, e + 24, 4, 2);   // range words
        swap_run(im, e + 32, 8, 3);  // uses, first slot, constraint bytes
        field<uint32_t>(im, e + 56);  // group
        s.options = field<uint32_t>(im, e + 60);
        swap_run(im, e + 64, 4, 1);  // range step
        c.symbols.push_back(s);
        uint8_t type = s.type;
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
    bool equation_heap, text_pool, comment_pool, list_cache, protected_block;
};

tag_model_parts parts_of(const uint8_t *model)
{
    auto present = [model](int at) {
        uint64_t v;
        memcpy(&v, model + at, 8);
        return v != 0;
    };
    return {present(80),  present(88),  present(96),  present(104), present(112), present(192), present(184),
            present(160), present(176), present(56),  present(64),  present(72),  present(200), present(208)};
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

// A block of the model part located in the image, with one flag per word that marks the
// heap chunks (or records) already swapped: a chunk reached twice is swapped once.
struct tag_part {
    uint64_t at = 0;
    uint32_t used = 0;  // 0: the file carries no such block
    uint8_t kind = 0;
    std::vector<bool> seen;
};

// Locates the block at p, swaps its head (and its free list when it is a heap) and returns
// the position after it.
uint64_t locate_part(tag_swap_image &im, uint64_t p, tag_part &part)
{
    part.at = p;
    part.used = block_head(im, p, &part.kind);
    if (im.bad) return 0;
    part.seen.assign(part.used, false);
    if (part.kind != 0) heap_free_list(im, p, part.used, &part.seen);
    return p + 4 * uint64_t{part.used};
}

// The bytes of the heap chunk at word off, its size word swapped on the first visit; 0 when
// off names no chunk of the part or was visited before. References that point nowhere are
// left alone: the reader checks those it follows, and stale comment offsets are normal.
uint32_t chunk_once(tag_swap_image &im, tag_part &part, uint32_t off)
{
    if (part.used == 0 || off <= hblk_header_words + 1 || off >= part.used || part.seen[off]) return 0;
    part.seen[off] = true;
    uint32_t bytes = field<uint32_t>(im, part.at + 4 * uint64_t{off - 1});
    uint32_t room = (part.used - off) * 4;
    return bytes < room ? bytes : room;
}

// A stored equation text: its token stream, whose symbol, entry-index and number operands
// are 4-byte fields. The walk stays inside the chunk and needs a NUL ahead of each token,
// so that no comment or literal is scanned past it.
void stored_text(tag_swap_image &im, tag_part &texts, uint32_t off)
{
    uint32_t bytes = chunk_once(im, texts, off);
    if (bytes == 0) return;
    uint8_t *start = im.b + texts.at + 4 * uint64_t{off};
    uint8_t *end = start + bytes;
    for (uint8_t *t = start; t < end && *t != 0 && *t != PIPE;) {
        if (!memchr(t, 0, static_cast<size_t>(end - t))) return;
        int length = stored_token_length(t);
        if (length <= 0 || length > end - t) return;
        if (length == 5) swap_elements(t + 1, 4, 1);
        t += length;
    }
}

// The expression-node tree of one equation record: nodes at `at`, room for n of them. Each
// node is visited once through child and sibling links that stay inside the record.
void expression_nodes(tag_swap_image &im, uint64_t at, uint32_t n)
{
    if (n == 0) return;
    std::vector<bool> visited(n, false);
    std::vector<int64_t> pending{0};
    while (!pending.empty()) {
        int64_t i = pending.back();
        pending.pop_back();
        if (i < 0 || i >= n || visited[static_cast<size_t>(i)]) continue;
        visited[static_cast<size_t>(i)] = true;
        uint64_t node = at + 12 * static_cast<uint64_t>(i);
        int code = field<int16_t>(im, node);
        int16_t next = field<int16_t>(im, node + 2);
        if (code < first_leaf_code) {
            int32_t child = field<int32_t>(im, node + 4);
            field<uint32_t>(im, node + 8);
            if (child != 0) pending.push_back(i + child);
        } else if (code == LITERAL) {
            field<int64_t>(im, node + 4);  // byte offset of the text behind the nodes
        } else {
            swap_run(im, node + 4, 4, 2);
        }
        if (next != 0) pending.push_back(i + next);
    }
}

// A chain of equation records from off: each record's header, its node tree and its
// stored text.
void equation_chain(tag_swap_image &im, tag_part &equations, tag_part &texts, uint32_t off)
{
    for (uint32_t steps = 0; off != 0 && steps < equations.used; steps++) {
        uint32_t bytes = chunk_once(im, equations, off);
        if (bytes < equation_record_header_bytes) return;
        uint64_t r = equations.at + 4 * uint64_t{off};
        uint32_t next = field<uint32_t>(im, r);
        uint32_t text = field<uint32_t>(im, r + 4);
        swap_run(im, r + 8, 4, 3);
        expression_nodes(im, r + equation_record_header_bytes, (bytes - equation_record_header_bytes) / 12);
        stored_text(im, texts, text);
        off = next;
    }
}

struct tag_model_heaps {
    tag_part names, records, equations, texts, comments;
};

// A macro record in the equation heap: its header and entries, and what each entry names.
void macro_record(tag_swap_image &im, tag_model_heaps &heaps, uint32_t off)
{
    uint32_t bytes = chunk_once(im, heaps.equations, off);
    if (bytes < sizeof(tag_macro_header)) return;
    uint64_t r = heaps.equations.at + 4 * uint64_t{off};
    swap_run(im, r, 4, 3);
    uint32_t entries = field<uint32_t>(im, r + 12);
    swap_run(im, r + 16, 4, 2);
    uint32_t room = (bytes - sizeof(tag_macro_header)) / sizeof(tag_macro_entry);
    if (entries > room) entries = room;
    for (uint32_t k = 0; k < entries; k++) {
        uint64_t e = r + sizeof(tag_macro_header) + uint64_t{k} * sizeof(tag_macro_entry);
        uint32_t name = field<uint32_t>(im, e);
        uint32_t comment = field<uint32_t>(im, e + 4);
        uint32_t equation = field<uint32_t>(im, e + 8);
        uint32_t units_nodes = field<uint32_t>(im, e + 12);
        uint32_t units_text = field<uint32_t>(im, e + 16);
        swap_run(im, e + 20, 4, 2);  // range as f32
        field<uint16_t>(im, e + 30);
        chunk_once(im, heaps.names, name);
        chunk_once(im, heaps.comments, comment);
        equation_chain(im, heaps.equations, heaps.texts, equation);
        equation_chain(im, heaps.equations, heaps.texts, units_nodes);
        stored_text(im, heaps.texts, units_text);
    }
}

// The chain of 12-byte option records of a symbol in the record pool (option symbol,
// comment-pool text, next record).
void option_records(tag_swap_image &im, tag_model_heaps &heaps, uint32_t off)
{
    tag_part &pool = heaps.records;
    while (off != 0 && pool.used != 0) {
        if (off < hblk_header_words || off >= pool.used || pool.used - off < 3 || pool.seen[off]) return;
        pool.seen[off] = true;
        uint64_t r = pool.at + 4 * uint64_t{off};
        field<uint32_t>(im, r);
        chunk_once(im, heaps.comments, field<uint32_t>(im, r + 4));
        off = field<uint32_t>(im, r + 8);
    }
}

// Everything the symbols name in the pools: names, option records and, in a binary model,
// equation records, stored texts, comments and macro records. Built-in functions reuse
// these fields for table data and name nothing but their own name.
void symbol_references(tag_swap_image &im, const tag_model_counts &model, tag_model_heaps &heaps)
{
    for (const tag_symbol_refs &s : model.symbols) {
        chunk_once(im, heaps.names, s.name);
        if (s.type == sym_type_emptied || s.type > LAST_VARTYPE) continue;
        option_records(im, heaps, s.options);
        chunk_once(im, heaps.comments, s.comment);
        equation_chain(im, heaps.equations, heaps.texts, s.first_equation);
        if (s.type != UNITS) stored_text(im, heaps.texts, s.units_text);
        if (s.type == MACRO) macro_record(im, heaps, s.units);
    }
}

// One sketch object of a view's pool at `at`, holding at most room bytes: its fields by
// kind. Sets *owns when it owns a picture record (kinds 30 to 39 with data).
void sketch_object(tag_swap_image &im, uint64_t at, uint64_t room, bool *owns)
{
    uint16_t size = field<uint16_t>(im, at);
    uint64_t limit = size < room ? size : room;
    uint8_t kind = im.b[at + 2];
    auto has = [limit](uint64_t end) { return end <= limit; };
    if (kind == sketch_kind_arrow) {
        if (!has(16)) return;
        swap_run(im, at + 4, 2, 2);  // from, to
        uint8_t extras = im.b[at + 12];
        uint64_t points = im.b[at + 13];
        uint64_t after = 16 + 4 * points;
        if (has(after)) swap_run(im, at + 16, 2, 2 * points);
        if (extras != 0 && has(after + 8)) swap_run(im, at + after, 4, 2);  // colour, font colour
        return;
    }
    if (kind < sketch_kind_variable || !has(12)) return;
    uint64_t reference = field<uint64_t>(im, at + 4);
    *owns = kind >= sketch_first_picture_kind && kind <= sketch_last_owned_kind && reference != 0;
    if (has(20)) swap_run(im, at + 12, 2, 4);  // x, y, width, height
    if (has(52)) swap_run(im, at + 28, 4, 6);  // values
    if (has(64) && im.b[at + 23] != 0) swap_run(im, at + 52, 4, 3);  // two colours, font colour
}

// The sketch views of a binary model at p: view records, then per view with an object
// table its table, its object pool with the objects, and the picture records its objects
// own. The position after them.
uint64_t sketch_views(tag_swap_image &im, uint64_t p, int16_t n_views)
{
    if (n_views < 0) im.bad = true;
    if (n_views <= 0 || im.bad) return p;
    struct tag_view_walk {
        bool objects;
        uint16_t count, capacity;
        uint8_t table_flags;
    };
    std::vector<tag_view_walk> views(static_cast<size_t>(n_views));
    for (tag_view_walk &v : views) {
        if (!fits(im, p, sketch_view_record_bytes)) return 0;
        v.objects = field<uint64_t>(im, p) != 0;
        field<uint64_t>(im, p + 8);  // pool handle
        swap_run(im, p + 16, 4, 5);  // colours, font colour
        v.count = field<uint16_t>(im, p + 72);
        v.capacity = field<uint16_t>(im, p + 74);
        field<int32_t>(im, p + 76);   // background
        field<int16_t>(im, p + 134);  // zoom
        v.table_flags = im.b[p + 133];
        p += sketch_view_record_bytes;
    }
    for (const tag_view_walk &v : views) {
        if (!v.objects) continue;
        if (v.count > v.capacity || !fits(im, p, 4 * uint64_t{v.count})) {
            im.bad = true;
            return 0;
        }
        std::vector<uint32_t> table(v.count);
        for (uint32_t i = 0; i < v.count; i++) table[i] = field<uint32_t>(im, p + 4 * uint64_t{i});
        p += 4 * uint64_t{v.count};
        tag_part pool;
        p = locate_part(im, p, pool);
        if (im.bad) return 0;
        if (!(v.table_flags & sketch_view_object_offsets)) continue;
        // Entries are walked as the writer walks them, so that each picture record is met
        // in its place; an object named twice is swapped once and owns its record twice.
        std::vector<int8_t> owns(pool.used, -1);
        for (uint32_t i = 1; i < v.count; i++) {
            uint32_t off = table[i];
            if (off < hblk_header_words || off > pool.used || pool.used - off < 3) continue;
            if (owns[off] < 0) {
                if (pool.kind != 0) chunk_once(im, pool, off);
                bool picture = false;
                sketch_object(im, pool.at + 4 * uint64_t{off}, 4 * uint64_t{pool.used - off}, &picture);
                owns[off] = picture ? 1 : 0;
            }
            if (owns[off] != 1) continue;
            uint32_t length = field<uint32_t>(im, p);
            if (length <= 4 || length > max_picture_record || !fits(im, p, length)) {
                im.bad = true;
                return 0;
            }
            p += length;  // the picture's own bytes (a bitmap or metafile) keep their order
        }
    }
    return p;
}

// The cached-list table at p: its 4036 bytes, its 20-byte entries and its blocks.
uint64_t list_cache(tag_swap_image &im, uint64_t p)
{
    if (!fits(im, p, list_cache_table_bytes)) return 0;
    std::vector<bool> handles(list_cache_handles);
    for (uint32_t i = 0; i < list_cache_handles; i++) handles[i] = field<uint64_t>(im, p + 8 * uint64_t{i}) != 0;
    field<uint32_t>(im, p + 4000);
    uint32_t entries = field<uint32_t>(im, p + list_cache_entry_count_byte);
    field<uint64_t>(im, p + list_cache_entries_byte);
    swap_run(im, p + 4016, 4, 5);
    p += list_cache_table_bytes;
    if (!fits(im, p, uint64_t{entries} * list_cache_entry_bytes)) return 0;
    for (uint32_t i = 0; i < entries; i++, p += list_cache_entry_bytes) {
        swap_run(im, p, 4, 2);
        field<uint16_t>(im, p + 8);
    }
    for (uint32_t i = 0; i < list_cache_handles && !im.bad; i++) {
        if (!handles[i]) continue;
        tag_part block;
        uint64_t after = locate_part(im, p, block);
        if (!im.bad && block.kind == 0) all_words(im, p, block.used);
        p = after;
    }
    return p;
}

// The binary model's own part after the slot-type table: sketch views, cached-list table,
// the protected block (its head only: the body is hashed as bytes), the equation heap, the
// text pool and the comment pool; then every reference into them. The position after them.
uint64_t binary_model_part(tag_swap_image &im, uint64_t p, const tag_model_parts &parts,
                           const tag_model_counts &model, tag_model_heaps &heaps)
{
    p = sketch_views(im, p, model.views);
    if (!im.bad && parts.list_cache) p = list_cache(im, p);
    if (!im.bad && parts.protected_block) {
        if (!fits(im, p, 20)) return 0;
        field<uint32_t>(im, p);
        field<uint32_t>(im, p + 4);  // the hash
        uint32_t size = field<uint32_t>(im, p + 8);
        swap_run(im, p + 12, 4, 2);
        if (size <= hblk_header_words || !fits(im, p, 4 * uint64_t{size})) {
            im.bad = true;
            return 0;
        }
        p += 4 * uint64_t{size};
    }
    if (!im.bad && parts.equation_heap) p = locate_part(im, p, heaps.equations);
    if (!im.bad && parts.text_pool) p = locate_part(im, p, heaps.texts);
    if (!im.bad && parts.comment_pool) p = locate_part(im, p, heaps.comments);
    if (im.bad) return 0;
    symbol_references(im, model, heaps);
    return p;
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
    if (length < run_header_bytes || (image[3] != 'R' && image[3] != 'P' && image[3] != 'H')) return 0;
    tag_run_header h;
    if (!header(im, &h)) return 0;
    bool binary_model = h.kind == 'H';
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
    tag_model_heaps heaps;
    if (parts.name_pool) p = locate_part(im, p, heaps.names);
    for (int32_t i = 0; i < obsolete && !im.bad; i++) {
        uint32_t used = block_head(im, p, &kind);
        all_words(im, p, used);
        p += 4 * uint64_t{used};
    }
    if (!im.bad && parts.record_pool) {
        uint64_t at = p;
        p = locate_part(im, p, heaps.records);
        if (!im.bad) subscript_records(im, at, heaps.records.used);
    }
    if (!im.bad && parts.units_block) {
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
    // A binary model of a model never checked has no slot types yet; a run always has them.
    if ((!binary_model && !parts.slot_types) || (parts.slot_types && !fits(im, types_at, n_slots))) return 0;
    if (binary_model) {
        p = binary_model_part(im, parts.slot_types ? types_at + n_slots : types_at, parts, model, heaps);
        if (im.bad || p != h.start_values_off) return 0;
    } else {
        symbol_references(im, model, heaps);
    }

    if (parts.start_values) swap_run(im, h.start_values_off, ew, n_slots);
    if (parts.lookups && lookup_count > 0) {
        uint64_t r = h.lookups_off;
        uint64_t record = ew == 8 ? lookup_record_size_x : lookup_record_size_f32;
        for (uint64_t i = 0; i < lookup_count && !im.bad; i++, r += record) {
            swap_run(im, r, 4, 9);
            if (record == lookup_record_size_x) {
                swap_run(im, r + 36, 8, 3);
                swap_run(im, r + 60, 4, 1);
            } else {
                swap_run(im, r + 36, 4, 4);
            }
        }
        uint32_t used = block_head(im, r, &kind);
        if (!im.bad) all_words(im, r, used);
    }
    uint64_t data_end = h.data_block_off;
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
        data_end = d + 4 * uint64_t{used};
    }
    if (im.bad) return 0;
    if (binary_model) {
        // The model part ends where the graphs-and-tools text and the settings text begin:
        // plain text, kept as it is, that the two offsets must point into.
        auto text_at = [&](uint64_t off) { return off == 0 || (off >= h.value_area_off && off <= im.n); };
        bool texts_ok = h.value_area_off == data_end && data_end <= im.n && text_at(h.state_off) &&
                        text_at(h.extra_off) && (h.extra_off == 0 || h.extra_off >= h.state_off);
        return texts_ok ? 1 : 0;
    }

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
    // Row kinds, and every kind but 'R', 'P' and 'H', are refused; the reader says so, since
    // a file that silently fails to open helps nobody.
    if (kind != 'R' && kind != 'P' && kind != 'H') {
        file_close_handle(in_file);
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return -1;
    }

    // In place, only a file of its own is converted: a package member is converted when its
    // package is rewritten, and a file that is still of the other order once it has been
    // replaced (the opening after the rename) is refused rather than converted again.
    if (out_file < 0 && (converting_in_place || !path || file_exists(path, 0) == 3)) {
        file_close_handle(in_file);
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        return -1;
    }

    std::string temp;
    int t = -1;
    if (out_file < 0) {
        std::string folder = path ? path : "";
        size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
        // the first free name that this program creates: another one converting in the
        // same folder at once takes another
        for (int i = 0; i < n_temp_names && t < 0; i++) {
            char name[16];
            snprintf(name, sizeof name, "temp%3.3d.tmp", i);
            if (file_exists((folder + name).c_str(), 0)) continue;
            t = file_create_new((folder + name).c_str());
            if (t >= 0) temp = folder + name;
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
        if (t >= 0) {
            file_close_handle(t);
            file_delete(temp.c_str(), 1);
        }
        report(0, msg_error, "%s", GetResourceString(msg_cannot_convert));
        h->kind = kind;
        return -1;
    }

    int result = -1;
    if (out_file >= 0) {
        result = file_write(out_file, image, length) == length ? out_file : -1;
    } else {
        // The original is replaced only by a whole converted file, in one rename.
        bool written = t >= 0 && file_write(t, image, length) == length;
        if (t >= 0) written = file_close_handle(t) && written;
        if (written && file_rename(temp.c_str(), path)) {
            converting_in_place = true;
            result = open_run_file(path, h, 0, -1, kind_of_path);
            converting_in_place = false;
        } else {
            file_delete(temp.c_str(), 1);
        }
    }
    sized_free(image);
    return result;
}
