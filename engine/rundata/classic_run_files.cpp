// Reading classic run data files and binary model files: the blocks of a 32-bit model
// part, checked, then rebuilt into a model of the current layout.
#include "engine/rundata/classic_run_files.h"

#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/message_tally.h"

namespace {

// The header blocks read through read_block share the tag 1006, so a tag can't tell names from
// units; the order of the reads does.
constexpr int block_tag_run_info = 1003;
constexpr int block_tag_model = 1005;
constexpr int block_tag_other = 1006;

// Old header fields (bytes after the block head).
enum : uint32_t {
    // Offsets overlap on purpose of the layout: 124 is both the 16-bit view count and the start of
    // the 16 halfword bytes, and the flag bytes 140 to 155 contain the bytes at 146 and 151. A
    // change made to one of those bytes before rebuild_symbols therefore reaches the new model
    // with the copied range.
    old_levels = 0, old_stateful = 4, old_root = 8, old_others = 12, old_lookups = 16,
    old_equations = 20, old_texts = 24, old_comments = 28, old_names = 32, old_subscripts = 36,
    old_units = 40, old_range = 44, old_uses = 48, old_views = 52, old_hash_used = 68,
    old_hash_capacity = 72, old_lookup_recs = 76, old_lookup_data = 80, old_data = 84,
    old_start_values = 88, old_slot_types = 92, old_list_cache = 96, old_protected = 100,
    old_notice = 104, old_symbol_count = 112, old_word_116 = 116, old_view_count = 124,
    old_halfwords = 124, old_flag_bytes = 140, old_first_flag_byte = 146, old_tool_count = 151,
};
// The 20 is the block head that header() also skips; a symbol offset whose byte position is lower
// would point into the header.
constexpr uint32_t old_first_symbol_byte = 20 + classic_model_header_bytes;
constexpr uint32_t old_lookup_record_bytes = 52;
// Three 64-bit values and a 32-bit link at byte 24; the old point record was four 32-bit words.
constexpr uint32_t new_point_record_bytes = 28;
constexpr uint32_t new_uses_block_bytes = 400;

// Symbol types whose group word holds no symbol.
bool keeps_words(int type)
{
    return type == 0 || type == 138 || type == 143 || type == 147 || type == 148 || type == 159 || type == 160 ||
           type == 161 || type == 163;
}
// Symbol types whose comment word is no comment offset.
bool keeps_comment(int type)
{
    return type == 143 || type == 147 || type == 148 || type == 159 || type == 160 || type == 161 || type == 163;
}

// Copied by memcpy because the widened records put 64-bit values at offsets such as 36 and 44,
// which are not multiples of 8. The bytes are taken in the machine's own order.
uint32_t get32(const uint8_t *p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
void put32(uint8_t *p, uint32_t v) { memcpy(p, &v, 4); }
void put64(uint8_t *p, uint64_t v) { memcpy(p, &v, 8); }

// Counts 4-byte words from the start of the block, its head included. An absent block counts as 0
// words, which lets the range checks below take a null block.
uint32_t used_words(tag_hblk_head **h) { return h && *h ? (*h)->curind : 0; }

// n words from off lie inside the used part of the block.
bool words_in(tag_hblk_head **h, uint32_t off, uint64_t n)
{
    uint32_t used = used_words(h);
    return off >= hblk_header_words && off <= used && used - off >= n;
}

// The offset alone isn't enough: the ending zero must also lie in the used part, or a later strlen
// would run past it. With 100 words used and off 98, the zero must be among the next 8 bytes.
bool text_in(tag_hblk_head **pool, uint32_t off)
{
    if (!words_in(pool, off, 1)) return false;
    size_t room = (size_t{used_words(pool)} - off) * 4;
    return memchr(hblk_text(pool, off), 0, room) != nullptr;
}

// Everything read from the file, owned until the rebuilt model takes it over.
struct tag_classic_parts {
    tag_hblk_head **old = nullptr;
    tag_hblk_head **info = nullptr, **names = nullptr, **subs = nullptr, **units = nullptr, **range = nullptr,
                  **uses = nullptr, **protect = nullptr, **equations = nullptr, **texts = nullptr,
                  **comments = nullptr, **lookup_data = nullptr, **data = nullptr;
    std::vector<uint32_t> order;
    uint8_t *slot_types = nullptr;
    double *start_values = nullptr;
    std::vector<uint8_t> lookups;
    uint32_t lookup_size = old_lookup_record_bytes;
    tag_model_settings *settings = nullptr;
    int file = -1;

    // Members that were not read, or were handed over, are null and go through the same calls. A
    // file of -1 means it was closed already or now belongs to the loaded run.
    ~tag_classic_parts()
    {
        for (tag_hblk_head **h : {old, info, names, subs, units, range, uses, protect, equations, texts, comments,
                                  lookup_data, data})
            hblk_release(h);
        sized_free(slot_types);
        sized_free(start_values);
        if (settings) {
            hblk_release(settings->heap);
            sized_free(settings);
        }
        if (file >= 0) file_close_handle(file);
    }
    const uint8_t *header() const { return hblk_bytes(old, 0) + 20; }
    uint8_t *header() { return hblk_bytes(old, 0) + 20; }
    // The offset counts from the model header, not from the block. read_model_part checks the
    // block's size before the first call.
    uint32_t field(uint32_t at) const { return get32(header() + at); }
    const uint8_t *symbol(uint32_t off) const { return hblk_bytes(old, off); }
    // Added in 64 bits, as the two 32-bit counts come from the file and their sum could wrap.
    uint64_t slot_count() const { return uint64_t{field(old_levels)} + field(old_others); }
};

// The old symbol offset's new offset: found by its place in the old ordered list.
struct tag_symbol_map {
    std::unordered_map<uint32_t, uint32_t> to_new;
    uint32_t operator()(uint32_t old_off) const
    {
        auto it = to_new.find(old_off);
        return it == to_new.end() ? 0 : it->second;
    }
};

// The old header word matters only as zero or not zero: nonzero says the block follows in the
// file. An absent block consumes nothing, leaves the slot null and counts as success.
bool read_block(int file, bool present, uint32_t version, tag_hblk_head ***slot)
{
    if (!present) return true;
    *slot = read_run_header_block(file, block_tag_other, version);
    return *slot != nullptr;
}

// --- reading ---

bool read_model_part(tag_classic_parts &p, const tag_run_header &h, int mode, const char *path)
{
    // Up to the comment block the parts are read one after another without seeking, so leaving out
    // or reordering a read would hand the next one the wrong bytes. The start values, lookup
    // records and data come later, from positions given in the run header.
    int file = p.file;
    if (h.run_info && !(p.info = read_run_header_block(file, block_tag_run_info, h.version))) return false;
    if (!(p.old = read_run_header_block(file, block_tag_model, h.version))) return false;
    // The block must at least hold the whole model header; the field() calls from here on read it
    // without a further check.
    if (hblk_kind(*p.old) != 0 || uint64_t{used_words(p.old)} * 4 < old_first_symbol_byte) {
        report(0, msg_error, GetResourceString(msg_classic_model_part_damaged), path);
        return false;
    }
    // The count is tested against the bytes left in the file before the vector is sized, so a
    // damaged count can't ask for a huge list. 1000 symbols need 4000 bytes still unread.
    int32_t n = static_cast<int32_t>(p.field(old_symbol_count));
    if (n < 0 || int64_t{n} * 4 > rundata_remaining(file)) {
        report(0, msg_error, GetResourceString(msg_classic_model_part_damaged), path);
        return false;
    }
    p.order.resize(static_cast<size_t>(n));
    if (n > 0 && !rundata_read_exact(file, p.order.data(), int64_t{n} * 4)) {
        rundata_report_short(file, msg_block_body_short);
        return false;
    }
    // An entry must start after the header, end within the used part and be listed once. The map
    // is keyed by old offset, so a repeated one would produce two new entries with references
    // reaching just the later one.
    std::set<uint32_t> seen;
    for (uint32_t off : p.order) {
        uint64_t end = uint64_t{off} * 4 + classic_sym_entry_bytes;
        if (uint64_t{off} * 4 < old_first_symbol_byte || end > uint64_t{used_words(p.old)} * 4 || !seen.insert(off).second) {
            report(0, msg_error, GetResourceString(msg_classic_model_part_damaged), path);
            return false;
        }
    }
    uint8_t *flags = p.header();
    // The whole byte is replaced when its low bit is clear: 4 becomes 1, while 5 stays 5. It lies
    // in the flag bytes that rebuild_symbols copies.
    if (!(flags[old_first_flag_byte] & 1)) flags[old_first_flag_byte] = 1;

    uint32_t v = h.version;
    if (!read_block(file, p.field(old_names), v, &p.names) || !read_block(file, p.field(old_subscripts), v, &p.subs) ||
        !read_block(file, p.field(old_units), v, &p.units) || !read_block(file, p.field(old_range), v, &p.range) ||
        !read_block(file, p.field(old_uses), v, &p.uses))
        return false;
    // One byte per slot, for levels and others together. The size is held against the rest of the
    // file before the allocation, and the extra byte keeps the request above zero when there are
    // no slots.
    if (p.field(old_slot_types)) {
        uint64_t slots = p.slot_count();
        if (static_cast<int64_t>(slots) > rundata_remaining(file)) {
            rundata_report_short(file, msg_block_body_short);
            return false;
        }
        p.slot_types = static_cast<uint8_t *>(sized_alloc(slots + 1));
        if (!rundata_read_exact(file, p.slot_types, static_cast<int64_t>(slots))) {
            rundata_report_short(file, msg_block_body_short);
            return false;
        }
    }
    // Byte 151 is among the flag bytes copied to the new model, so clearing it here makes the
    // model start with a count of 0.
    p.header()[old_tool_count] = 0;

    // The view count is the low half of the word at 124; the upper half belongs to the next
    // halfword and must not take part in the test.
    if (mode >= 2 && ((get32(p.header() + old_view_count) & 0xFFFF) != 0 || p.field(old_list_cache))) {
        report(0, msg_error, GetResourceString(msg_views_unavailable), path);
        return false;
    }
    // Below mode 2 these blocks stay null. rebuild_symbols then clears the equation links, and
    // read_run_model_classic gives the model empty heaps in their place.
    if (mode >= 2 && h.kind != 'A') {
        if (p.field(old_protected) && !(p.protect = read_protected_block(file))) return false;
        uint32_t notice = p.field(old_notice);
        // The notice is an offset into the protected block and is shown only if its text ends
        // inside that block. It goes through "%s" so that percent signs in the file's text are not
        // read as formats.
        if (notice && p.protect && text_in(p.protect, notice)) report(0, msg_box_info, "%s", hblk_text(p.protect, notice));
        if (!read_block(file, p.field(old_equations), v, &p.equations) ||
            !read_block(file, p.field(old_texts), v, &p.texts) || !read_block(file, p.field(old_comments), v, &p.comments))
            return false;
    }
    // Mode 0 skips this part: its file stays open, and the loaded run reads these values later.
    if (mode != 0 && h.kind != 'A') {
        int64_t file_end = file_seek(file, 0, 2);
        // read_run_doubles works on a run record, so a temporary one is filled with just the
        // header and the open file.
        tag_run_rec r{};
        r.header = h;
        r.header.file_index = file;
        uint64_t slots = p.slot_count();
        if (p.field(old_start_values)) {
            p.start_values = static_cast<double *>(sized_alloc(slots * 8 + 8));
            if (slots > static_cast<uint64_t>(file_end) ||
                (slots > 0 && read_run_doubles(file, &r, static_cast<int64_t>(slots), h.start_values_off, p.start_values) <= 0)) {
                rundata_report_short(file, msg_block_body_short);
                return false;
            }
        }
        uint64_t n_lookups = p.field(old_lookups);
        if (n_lookups > 0 && p.field(old_lookup_recs)) {
            // Depending on the header, the records have the old size or already the new one. The
            // size is kept in p, because rebuild_lookups picks its conversion by it.
            p.lookup_size = run_lookup_record_size(&h);
            // Limits the count by how many records the whole file could hold, before the buffer is
            // sized from it.
            if (n_lookups > static_cast<uint64_t>(file_end) / p.lookup_size ||
                file_seek(file, static_cast<int64_t>(h.lookups_off), 0) < 0) {
                report(0, msg_error, GetResourceString(msg_classic_model_part_damaged), path);
                return false;
            }
            p.lookups.resize(n_lookups * p.lookup_size);
            if (!rundata_read_exact(file, p.lookups.data(), static_cast<int64_t>(p.lookups.size()))) {
                rundata_report_short(file, msg_block_body_short);
                return false;
            }
            // No seek here: this block follows directly on the last lookup record.
            if (p.field(old_lookup_data) && !read_block(file, true, v, &p.lookup_data)) return false;
        }
        if (p.field(old_data)) {
            if (file_seek(file, static_cast<int64_t>(h.data_block_off), 0) < 0 || !read_block(file, true, v, &p.data))
                return false;
        }
    }
    return true;
}

// --- rebuilding ---

// Symbols, header and ordered list of the new block; fills the map.
model_hnd rebuild_symbols(tag_classic_parts &p, tag_symbol_map &map)
{
    // Works in two passes. The first appends an entry for each old symbol and completes the map;
    // the second fills the entries. Symbols refer to others further down the list, so mapping
    // during the first pass would turn such references into 0.
    model_hnd model = hblk_create(0, 0, 1);
    if (!model) return nullptr;
    hblk_append(model, model_header_bytes, 1);
    std::vector<uint32_t> fresh(p.order.size());
    for (size_t i = 0; i < p.order.size(); i++) {
        fresh[i] = hblk_append(model, sym_entry_words * 4, 1);
        map.to_new[p.order[i]] = fresh[i];
    }
    // Looked up after the last append, since growing the block may move it.
    tag_model_block *m = model_head(model);
    const uint8_t *oh = p.header();
    m->level_slot_count = p.field(old_levels);
    m->memory_slot_count = p.field(old_stateful);
    m->root_group = map(p.field(old_root));
    m->aux_slot_count = p.field(old_others);
    m->lookup_count = p.field(old_lookups);
    memcpy(m->sketch_resolution, oh + old_notice, 4);
    m->symbol_count = static_cast<int32_t>(p.order.size());
    memcpy(reinterpret_cast<uint8_t *>(m) + 240, oh + old_halfwords, 16);
    memcpy(reinterpret_cast<uint8_t *>(m) + 256, oh + old_flag_bytes, 16);
    // Set after the copies above, whose first halfword is the old view count; the views themselves
    // are not carried over.
    m->sketch_view_count = 0;

    for (size_t i = 0; i < p.order.size(); i++) {
        const uint8_t *o = p.symbol(p.order[i]);
        auto *n = reinterpret_cast<uint8_t *>(sym_entry(model, fresh[i]));
        memcpy(n, o, 32);  // six words and the two range words
        // From byte 32 on the layouts differ. The word at 32 is widened with zeros; the slot at 36
        // is signed, widened to 64 bits and stored twice, so an old -1 stays -1 in both places.
        put64(n + 32, get32(o + 32));
        int64_t slot = static_cast<int32_t>(get32(o + 36));
        put64(n + 40, static_cast<uint64_t>(slot));
        put64(n + 48, static_cast<uint64_t>(slot));
        memcpy(n + 56, o + 40, 12);  // group, options, range step
        // Also signed, but kept in both widths: 32 bits at byte 68 and 64 bits at byte 72.
        int64_t w52 = static_cast<int32_t>(get32(o + 52));
        put32(n + 68, static_cast<uint32_t>(w52));
        put64(n + 72, static_cast<uint64_t>(w52));
        memcpy(n + 80, o + 56, 6);  // flags, the second flag word, type, its neighbour byte
        n[86] = n[87] = 0;
        auto *words = reinterpret_cast<uint32_t *>(n);
        int type = n[84];
        // Which words hold symbol offsets depends on the type, read from the new entry's byte 84.
        // Words 3, 14 and 15 are bytes 12, 56 and 60, so the last two are the old group and
        // options. The options of types 138 and 139 are left for rebuild_subscripts.
        if (type == UNITS) words[3] = map(words[3]);
        if (type == TIME_BASE || type == 11 || type == 12) words[15] = map(words[15]);
        if (!keeps_words(type)) words[14] = map(words[14]);
        // Without this the entry would keep an offset into an equation heap that doesn't exist.
        // When equations were read, rebuild_equations replaces the word.
        if (!p.equations) words[1] = 0;  // no equation records were read
    }
    m = model_head(model);
    // Room is rounded up to the next ten above the count: 23 symbols get 30 places, 20 also get
    // 30, and none still gets 10.
    m->sorted_symbols = static_cast<uint32_t *>(sized_alloc((p.order.size() / 10 + 1) * 10 * 4));
    if (!fresh.empty()) memcpy(m->sorted_symbols, fresh.data(), fresh.size() * 4);
    return model;
}

// The subscript records that symbols use, each converted once into a new block.
bool rebuild_subscripts(tag_classic_parts &p, model_hnd model, const tag_symbol_map &map)
{
    // The first record appended stands for scalars, so offsets 0 and scalar_sub_rec are not
    // converted below. It must stay the first append to this block.
    tag_hblk_head **block = hblk_create(sub_rec_bytes, 5 * sub_rec_bytes, 0);
    model_head(model)->record_pool = block;
    uint32_t head = hblk_append(block, sub_rec_bytes, 0);
    // After the 20-byte head, word 5 starts the old block's first record and word 6 is its element
    // count. A block that is missing or too short gives 1.
    uint32_t scalar_count = words_in(p.subs, 6, 1) ? hblk_ptr(p.subs, 6)[0] : 1;
    reinterpret_cast<tag_sub_rec *>(hblk_ptr(block, head))->element_count = scalar_count;
    // Old offset to new offset. Symbols that share a record go on sharing it, and the record is
    // copied at its first use.
    std::unordered_map<uint32_t, uint32_t> converted;
    uint32_t last = head;
    for (size_t i = 0; i < p.order.size(); i++) {
        tag_sym_entry *e = sym_entry(model, model_head(model)->sorted_symbols[i]);
        uint32_t old_off = e->subscripts;
        if (old_off != 0 && old_off != scalar_sub_rec) {
            auto found = converted.find(old_off);
            if (found == converted.end()) {
                if (!words_in(p.subs, old_off, classic_sub_rec_bytes / 4)) return false;
                // The block is fetched again after each append, as it may have moved; a pointer
                // kept from before would be stale.
                uint32_t off = hblk_append(model_head(model)->record_pool, sub_rec_bytes, 0);
                block = model_head(model)->record_pool;
                const uint8_t *o = hblk_bytes(p.subs, old_off);
                auto *n = reinterpret_cast<tag_sub_rec *>(hblk_ptr(block, off));
                n->element_count = get32(o + 4);
                for (int d = 0; d < 8; d++) {
                    n->dim_values[d] = get32(o + 8 + 4 * d);
                    n->strides[d] = get32(o + 40 + 4 * d);
                    // Of the three arrays only the ranges hold symbol offsets, so only they go
                    // through the map.
                    n->ranges[d] = map(get32(o + 72 + 4 * d));
                }
                memcpy(&n->n_dims, o + 104, 2);
                memcpy(&n->spare, o + 106, 2);
                // Links the new records in the order in which symbols first use them, starting
                // from the scalar record; the old links are not followed.
                reinterpret_cast<tag_sub_rec *>(hblk_ptr(block, last))->next = off;
                last = off;
                found = converted.emplace(old_off, off).first;
            }
            e = sym_entry(model, model_head(model)->sorted_symbols[i]);
            e->subscripts = found->second;
        }
        // Subscript ranges and elements keep a chain of 12-byte records in the same block.
        int type = e->type;
        uint32_t chain = e->options;
        if ((type == 138 || type == 139) && chain) {
            uint32_t first = 0, previous = 0;
            // The old chain is copied in order and the third word links the copies. The guard
            // bounds the walk should the old links form a ring.
            for (int guard = 0; chain && guard < 1000000; guard++) {
                if (!words_in(p.subs, chain, 3)) return false;
                const uint32_t *o = hblk_ptr(p.subs, chain);
                uint32_t w0 = o[0], w1 = o[1], next = o[2];
                uint32_t off = hblk_append(model_head(model)->record_pool, 12, 0);
                uint32_t *n = hblk_ptr(model_head(model)->record_pool, off);
                n[0] = w0;
                n[1] = w1;
                // The previous record is kept as an offset, not as a pointer, because the append
                // just above may have moved the block.
                if (previous) hblk_ptr(model_head(model)->record_pool, previous)[2] = off;
                if (!first) first = off;
                previous = off;
                chain = next;
            }
            sym_entry(model, model_head(model)->sorted_symbols[i])->options = first;
        }
    }
    return true;
}

bool map_units(tag_hblk_head **units, const tag_symbol_map &map)
{
    // A block too short for the list head, or no block at all, has no units to map and is not an
    // error.
    if (!words_in(units, units_list_head_word, 1)) return true;
    uint32_t off = hblk_ptr(units, units_list_head_word)[0];
    for (uint32_t guard = 0; off; guard++) {
        // A list can't have more records than the block has words, so passing that number means
        // the links form a ring. The first two words are checked before the counts in them are
        // used.
        if (guard > used_words(units) || !words_in(units, off, 2)) return false;
        auto *rec = reinterpret_cast<tag_units_rec *>(hblk_ptr(units, off));
        int64_t n = int64_t{rec->numerator_count} + rec->denominator_count;
        // The symbols follow the two head words: with 2 in the numerator and 1 in the denominator
        // the record needs 5 words. Negative counts are refused before they enter the size.
        if (rec->numerator_count < 0 || rec->denominator_count < 0 || !words_in(units, off, 2 + static_cast<uint64_t>(n)))
            return false;
        uint32_t *symbols = units_record_symbols(rec);
        // Changed in place, as an offset keeps its size. It must happen once per symbol word: a
        // second pass would look up a new offset as if it were an old one.
        for (int64_t k = 0; k < n; k++) symbols[k] = map(symbols[k]);
        off = rec->next;
    }
    return true;
}

// The records of subscript elements in the range block: first word and entries mapped.
bool map_range_records(tag_classic_parts &p, model_hnd model, const tag_symbol_map &map)
{
    if (!p.range) return true;
    std::set<uint32_t> done;
    for (size_t i = 0; i < p.order.size(); i++) {
        const tag_sym_entry *e = sym_entry(model, model_head(model)->sorted_symbols[i]);
        uint32_t off = e->range_record;
        if (e->type != 132 || !off || !done.insert(off).second) continue;
        if (!words_in(p.range, off, 3)) return false;
        uint32_t *w = hblk_ptr(p.range, off);
        uint64_t n = uint64_t{w[1]} + w[2];
        if (!words_in(p.range, off, 3 + n)) return false;
        w[0] = map(w[0]);
        for (uint64_t k = 0; k < n; k++) w[3 + k] = map(w[3 + k]);
    }
    return true;
}

// Uses records copied, mapped, into a new block.
bool rebuild_uses(tag_classic_parts &p, model_hnd model, const tag_symbol_map &map)
{
    if (!p.uses) return true;
    tag_hblk_head **block = hblk_create(new_uses_block_bytes, new_uses_block_bytes, 0);
    model_head(model)->uses_block = block;
    for (size_t i = 0; i < p.order.size(); i++) {
        tag_sym_entry *e = sym_entry(model, model_head(model)->sorted_symbols[i]);
        int type = e->type;
        uint32_t off = static_cast<uint32_t>(e->uses);
        // For these types the record is left out and the word keeps what it held.
        if (type == UNITS || type == 136 || type == 138 || type == 140 || !off) continue;
        // A record is its count and then that many symbol offsets. The count word is checked
        // before it is read, and the whole record before it is copied.
        if (!words_in(p.uses, off, 1)) return false;
        uint32_t n = hblk_ptr(p.uses, off)[0];
        if (!words_in(p.uses, off, uint64_t{n} + 1)) return false;
        uint32_t fresh = hblk_append(model_head(model)->uses_block, (n + 1) * 4, 0);
        // Both pointers are taken after the append, which may move the new block.
        uint32_t *out = hblk_ptr(model_head(model)->uses_block, fresh);
        const uint32_t *in = hblk_ptr(p.uses, off);
        out[0] = n;
        for (uint32_t k = 1; k <= n; k++) out[k] = map(in[k]);
        sym_entry(model, model_head(model)->sorted_symbols[i])->uses = fresh;
    }
    return true;
}

bool rebuild_lookups(tag_classic_parts &p, model_hnd model)
{
    uint64_t n = model_head(model)->lookup_count;
    // Empty when the mode doesn't read lookups or the file has no records.
    if (p.lookups.empty()) {
        // A loaded run reads its lookups from the file later; a file without any has none.
        if (!p.field(old_lookup_recs)) model_head(model)->lookup_count = 0;
        return true;
    }
    auto *recs = static_cast<uint8_t *>(sized_alloc(n * lookup_record_size_x));
    model_head(model)->lookup_records = recs;
    for (uint64_t i = 0; i < n; i++) {
        const uint8_t *o = p.lookups.data() + i * p.lookup_size;
        uint8_t *r = recs + i * lookup_record_size_x;
        // Records already in the new size are copied whole, without widening.
        if (p.lookup_size == lookup_record_size_x) {
            memcpy(r, o, lookup_record_size_x);
            continue;
        }
        memcpy(r, o, 36);
        // Bytes 0 to 35 keep their places. The signed word at 36 fills 36 to 43, the words at 40
        // and 44 are widened with zeros to 44 and 52, and the chain moves from 48 to 60.
        put64(r + 36, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(get32(o + 36)))));
        put64(r + 44, get32(o + 40));
        put64(r + 52, get32(o + 44));
        uint32_t chain = get32(o + 48);
        put32(r + 60, chain);
        if (!p.uses) continue;
        // The point chain moves from the old uses block into the new one.
        put32(r + 60, 0);
        // Kept as a byte position because the uses block may move at the next append. Point record
        // 105 has its link at 105 * 4 + 24 = 444. A real position is at least 24, so 0 is free to
        // mean the lookup record's own link.
        uint32_t previous_link = 0;  // byte position of the link to fill, 0: the record's
        for (uint32_t guard = 0; chain; guard++) {
            // An old point is four words with its link last. More steps than the block has words
            // means a ring.
            if (guard > used_words(p.uses) || !words_in(p.uses, chain, 4)) return false;
            const uint32_t *w = hblk_ptr(p.uses, chain);
            uint32_t w0 = w[0], w1 = w[1], w2 = w[2], next = w[3];
            if (!model_head(model)->uses_block) model_head(model)->uses_block = hblk_create(new_uses_block_bytes, new_uses_block_bytes, 0);
            uint32_t fresh = hblk_append(model_head(model)->uses_block, new_point_record_bytes, 0);
            uint8_t *q = hblk_bytes(model_head(model)->uses_block, fresh);
            put64(q, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(w0))));
            put64(q + 8, w1);
            put64(q + 16, w2);
            put32(q + 24, 0);
            if (previous_link)
                put32(hblk_bytes(model_head(model)->uses_block, 0) + previous_link, fresh);
            else
                put32(recs + i * lookup_record_size_x + 60, fresh);
            previous_link = fresh * 4 + 24;
            chain = next;
        }
    }
    return true;
}

// Remaps the symbol operands of one token stream of the text pool in place.
bool remap_token_stream(tag_hblk_head **texts, uint32_t off, const tag_symbol_map &map)
{
    // Steps through the stream code by code, as an operand's length depends on its code; a wrong
    // length would make operand bytes look like codes. It can work in place since new offsets also
    // take 4 bytes. Success needs the ending 0 code: running out of the pool returns false.
    if (!words_in(texts, off, 1)) return false;
    uint8_t *s = hblk_bytes(texts, off);
    uint8_t *end = hblk_bytes(texts, 0) + size_t{used_words(texts)} * 4;
    while (s < end) {
        uint8_t code = *s++;
        if (code == 0) return true;
        // These codes are followed by a 4-byte symbol offset. 154, 156 and 166 also carry 4 bytes,
        // but those are stepped over unchanged.
        bool symbol = code == UNITS || (code >= 143 && code <= 149) || (code >= 159 && code <= 163);
        if (symbol || code == 154 || code == 156 || code == 166) {
            if (end - s < 4) return false;
            if (symbol) put32(s, map(get32(s)));
            s += 4;
        } else if (code == COMMENT) {
            // Braces may nest: for "{a{b}c}" the depth goes 1, 2, 1, 0 and the scan stops after
            // the last brace. A comment that isn't closed runs to the end of the pool and the
            // stream fails.
            int depth = 0;
            bool opened = false;
            for (; s < end; s++) {
                if (*s == '{') depth++, opened = true;
                if (*s == '}' && --depth == 0 && opened) {
                    s++;
                    break;
                }
            }
        } else if (code == LITERAL || code == 187) {
            // The text's own zero must be passed here, or the loop would take it for the end of
            // the stream.
            uint8_t *nul = static_cast<uint8_t *>(memchr(s, 0, static_cast<size_t>(end - s)));
            if (!nul) return false;
            s = nul + 1;
        } else if (code == BAD_TOKEN || code == 185) {
            s++;
        }
    }
    return false;
}

// Old node index of the walk below (and after) node i; false when a link leaves the record.
bool walk_old_nodes(const uint8_t *nodes, int64_t capacity, int64_t i, std::vector<int64_t> &seen, int depth)
{
    // Siblings are followed in this loop and children by recursion. Both links are relative to the
    // node itself: from node 3, a child link of 2 leads to node 5 and a next link of 5 to node 8.
    // The limits on depth and on nodes seen stop links that form a ring.
    while (true) {
        if (i < 0 || i >= capacity || depth > 10000 || static_cast<int64_t>(seen.size()) > capacity) return false;
        seen.push_back(i);
        const uint8_t *n = nodes + i * classic_node_bytes;
        uint16_t code;
        int16_t next;
        memcpy(&code, n, 2);
        memcpy(&next, n + 2, 2);
        int32_t child = static_cast<int32_t>(get32(n + 4));
        // A leaf's second word is an operand, not a link, so it must not be followed.
        if (code < first_leaf_code && child != 0 && !walk_old_nodes(nodes, capacity, i + child, seen, depth + 1))
            return false;
        // Code 137 ends the row whatever its next field holds.
        if (code == 137 || next == 0) return true;
        i += next;
    }
}

// One old equation record into a chunk of the new heap; its new offset or 0.
uint32_t convert_equation(tag_classic_parts &p, model_hnd model, uint32_t old_off, const tag_symbol_map &map)
{
    tag_hblk_head **old = p.equations;
    if (!words_in(old, old_off, classic_eq_head_bytes / 4)) return 0;
    // The chunk's size comes from the old heap itself, so it must cover the record head and stay
    // inside the used part before nodes are read from it.
    uint32_t chunk = hblk_chunk_size(old, old_off);
    uint64_t room = (uint64_t{used_words(old)} - old_off) * 4;
    if (chunk < classic_eq_head_bytes || chunk > room) return 0;
    const uint8_t *rec = hblk_bytes(old, old_off);
    const uint8_t *nodes = rec + classic_eq_head_bytes;
    int64_t capacity = (chunk - classic_eq_head_bytes) / classic_node_bytes;
    std::vector<int64_t> seen;
    if (capacity == 0 || !walk_old_nodes(nodes, capacity, 0, seen, 0)) return 0;
    int64_t count = 0;
    uint64_t text_room = 0;
    for (int64_t i : seen) {
        // Room is made up to the highest index reached, not for the number of nodes seen. Nodes
        // keep their indexes, so the relative links can be copied as they are: nodes 0, 2 and 5
        // need room for six.
        if (i + 1 > count) count = i + 1;
        const uint8_t *n = nodes + i * classic_node_bytes;
        uint16_t code;
        memcpy(&code, n, 2);
        if (code == LITERAL) {
            // A literal's operand is the distance in bytes from the node to its text. For node 0
            // with operand 24 the text starts 24 bytes after the first node, and it must end
            // inside the chunk.
            uint64_t at = uint64_t(i) * classic_node_bytes + get32(n + 4);
            const void *nul = at < chunk - classic_eq_head_bytes
                                  ? memchr(nodes + at, 0, chunk - classic_eq_head_bytes - at)
                                  : nullptr;
            if (!nul) return 0;
            text_room += strlen(reinterpret_cast<const char *>(nodes + at)) + 1;
        }
    }
    // The 32 covers the record head with its first node; the rest is the other nodes, rounded up
    // to a multiple of 4, and then the texts. The expression for text_at below must stay the same
    // as this one.
    uint64_t bytes = ((uint64_t(count) - 1) * sizeof(tag_expr_node) + 32 + 3) / 4 * 4 + text_room;
    // Tested before the size is cut to 32 bits for the allocation.
    if (bytes > hblk_max_heap_request) return 0;
    // Copied aside: the old heap is not touched while the new one grows, but the nodes are
    // read after the allocation.
    std::vector<uint8_t> copy(rec, rec + chunk);
    uint32_t fresh = hblk_heap_alloc(model_head(model)->equation_heap, static_cast<uint32_t>(bytes), 1, 0);
    if (!fresh) return 0;
    uint8_t *out = hblk_bytes(model_head(model)->equation_heap, fresh);
    const uint8_t *in = copy.data();
    memcpy(out, in, 12);  // link (set by the caller), token stream, word 2
    put64(out + 12, get32(in + 12));
    auto *new_nodes = reinterpret_cast<tag_expr_node *>(out + sizeof(tag_eq_rec));
    uint8_t *text_at = out + ((uint64_t(count) - 1) * sizeof(tag_expr_node) + 32 + 3) / 4 * 4;
    for (int64_t i : seen) {
        const uint8_t *n = in + classic_eq_head_bytes + i * classic_node_bytes;
        tag_expr_node *t = &new_nodes[i];
        memcpy(&t->code, n, 2);
        memcpy(&t->next, n + 2, 2);
        uint32_t operand = get32(n + 4);
        int code = static_cast<int16_t>(t->code);
        if (code == LITERAL) {
            const char *text = reinterpret_cast<const char *>(n + operand);
            size_t length = strlen(text) + 1;
            memcpy(text_at, text, length);
            // The text moved, so its distance is worked out anew from the new node. Being
            // relative, it holds when the whole record is moved.
            int64_t relative = text_at - reinterpret_cast<uint8_t *>(t);
            memcpy(&t->payload, &relative, 8);
            text_at += length;
        } else if (code >= 130 && code <= 164) {
            t->payload = map(operand);
        } else {
            t->payload = operand;
        }
    }
    return fresh;
}

bool rebuild_equations(tag_classic_parts &p, model_hnd model, const tag_symbol_map &map)
{
    if (!p.equations) return true;
    model_head(model)->equation_heap = hblk_heap_create(0, 0, 1);
    // Symbols and equation records can name the same token stream. The set has each one remapped
    // once; a second time would treat new offsets as old and lose the symbols.
    std::set<uint32_t> streams;
    for (size_t i = 0; i < p.order.size(); i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        uint32_t token_word = reinterpret_cast<uint32_t *>(sym_entry(model, sym))[2];
        if (token_word) streams.insert(token_word);
        // Read from the old entry, because the new entry's link is overwritten as the chain is
        // built.
        uint32_t old_eq = get32(p.symbol(p.order[i]) + 4);
        uint32_t previous = 0;
        for (uint32_t guard = 0; old_eq; guard++) {
            if (guard > used_words(p.equations)) return false;
            uint32_t fresh = convert_equation(p, model, old_eq, map);
            if (!fresh) return false;
            // The new chain keeps the old order, with the first record hung on the symbol.
            if (previous)
                equation_record(model, previous)->next = fresh;
            else
                sym_entry(model, sym)->first_equation = fresh;
            // convert_equation copied the old link along with the record's first bytes; it must
            // not survive as the end of the new chain.
            equation_record(model, fresh)->next = 0;
            if (equation_record(model, fresh)->text) streams.insert(equation_record(model, fresh)->text);
            previous = fresh;
            old_eq = hblk_ptr(p.equations, old_eq)[0];
        }
    }
    tag_hblk_head **texts = model_head(model)->text_pool;  // taken over from the file
    if (texts)
        for (uint32_t off : streams)
            if (!remap_token_stream(texts, off, map)) return false;
    return true;
}

// Symbols whose comment offset lies beyond the comment pool lose it.
void clear_stray_comments(tag_classic_parts &p)
{
    // Changes the old entries, so it has to run before rebuild_symbols copies them and before the
    // comment pool is handed to the model. Only the start of a comment is tested here.
    if (!p.comments) return;
    uint32_t used = used_words(p.comments);
    for (uint32_t off : p.order) {
        uint8_t *o = hblk_bytes(p.old, off);
        if (get32(o + 20) >= used && !keeps_comment(o[60])) put32(o + 20, 0);
    }
}

bool names_sound(model_hnd model)
{
    // Checks the finished model rather than the old parts. A name of 0 is allowed, but a named
    // symbol without a name pool fails. Subscripts of 0 stand for the scalar record, which must
    // then fit in the block too.
    const tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        const tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        if (e->name && !text_in(m->name_pool, e->name)) return false;
        if (m->record_pool && !words_in(m->record_pool, e->subscripts ? e->subscripts : scalar_sub_rec, sub_rec_bytes / 4))
            return false;
    }
    return true;
}

}  // namespace

model_hnd read_run_model_classic(const char *path, int mode, int file_kind)
{
    // Mode 0 keeps the file open for a loaded run; other modes read what they need and close it.
    // From 2 on the path is taken as a binary model, and equations, texts and comments are read
    // too.
    if (mode >= 2 && path) path = change_extension(path, file_kind_binary_model, 0);
    tag_run_header h{};
    int file = open_run_file(path, &h, 0, -1, file_kind);
    if (file < 0) return nullptr;
    tag_classic_parts p;
    // Set right after opening, so that the returns below close the file.
    p.file = file;
    const char *name = path ? path : "";
    if (h.format != run_format_code) {
        report(0, msg_error, GetResourceString(msg_run_file_format), name);
        return nullptr;
    }
    if (!run_version_known(h.version)) {
        report(0, msg_error, GetResourceString(msg_run_file_version), name, static_cast<int>(h.version));
        return nullptr;
    }
    if (mode >= 2 && h.kind != 'H') {
        report(0, msg_error, GetResourceString(msg_not_binary_model), name);
        return nullptr;
    }

    // Starts the count at 0, so the test after read_model_part also catches errors that were
    // reported although the reading went on.
    set_message_count(msg_error, 0);
    h.file_index = file;
    p.settings = static_cast<tag_model_settings *>(sized_alloc(model_settings_bytes));
    auto *copy = reinterpret_cast<tag_run_header *>(p.settings);
    memcpy(copy, &h, run_header_bytes);
    memcpy(reinterpret_cast<uint8_t *>(p.settings) + settings_extra_copy_byte, &h.extra_off, 8);
    // In the file these two fields just say whether a part is present; in memory they hold
    // addresses. They are cleared in the copy alone, as read_model_part still needs the values in
    // h.
    copy->run_info = copy->model = 0;

    if (!read_model_part(p, h, mode, name) || message_count(msg_error) != 0) return nullptr;
    if (mode != 0) {
        file_close_handle(p.file);
        p.file = -1;
        copy->file_index = -1;
    }
    clear_stray_comments(p);

    tag_symbol_map map;
    model_hnd model = rebuild_symbols(p, map);
    if (!model) return nullptr;
    tag_model_block *m = model_head(model);
    // Taken over as they are.
    m->name_pool = p.names;
    m->units_block = p.units;
    m->range_block = p.range;
    m->text_pool = p.texts;
    m->comment_pool = p.comments;
    m->run_file_block = p.protect;
    m->run_structure = p.lookup_data;
    m->run_heap = p.data;
    m->slot_types = p.slot_types;
    m->value_vector = p.start_values;
    // The model owns these now, and clearing them keeps the destructor from releasing them a
    // second time. The old model block, subscripts, uses and equations stay in p: they are sources
    // for the rebuild and go when p does.
    p.names = p.units = p.range = p.texts = p.comments = p.protect = p.lookup_data = p.data = nullptr;
    p.slot_types = nullptr;
    p.start_values = nullptr;

    // The order matters: rebuild_uses sets a new uses block, to which rebuild_lookups appends its
    // points, and names_sound needs the converted subscript offsets. The first failure skips the
    // rest.
    bool ok = rebuild_subscripts(p, model, map) && map_units(model_head(model)->units_block, map) &&
              map_range_records(p, model, map) && rebuild_uses(p, model, map) && rebuild_lookups(p, model) &&
              rebuild_equations(p, model, map) && names_sound(model);
    // Blocks the file didn't have are made empty, also after a failure, so they exist when
    // free_model gets the model.
    if (!model_head(model)->units_block) model_head(model)->units_block = hblk_create(0, 0, 0);
    if (!model_head(model)->name_pool) model_head(model)->name_pool = hblk_heap_create(0, 0, 0);
    if (!model_head(model)->comment_pool) model_head(model)->comment_pool = hblk_heap_create(0, 0, 1);
    if (!model_head(model)->text_pool) model_head(model)->text_pool = hblk_heap_create(0, 0, 1);
    if (!model_head(model)->equation_heap) model_head(model)->equation_heap = hblk_heap_create(0, 0, 1);
    if (!ok) {
        report(0, msg_error, GetResourceString(msg_classic_model_part_damaged), name);
        // Frees what the model has taken over; the settings were not attached yet and go with p.
        free_model(model, 1);
        return nullptr;
    }

    m = model_head(model);
    // Attached only after the rebuild has succeeded. copy points into the same memory and stays
    // valid when p.settings is cleared below.
    m->settings = p.settings;
    p.settings->owner = model;
    copy->model = reinterpret_cast<uintptr_t>(model);
    // Only a loaded run keeps the run info; in other modes p releases it.
    if (mode == 0 && p.info) {
        copy->run_info = reinterpret_cast<uintptr_t>(p.info);
        p.info = nullptr;
    }
    p.settings = nullptr;
    p.file = -1;  // mode 0: the loaded run keeps the file
    // Points the run context at this model's lookups, in place of those it held before. A model
    // without lookup records leaves the context unchanged.
    if (m->lookup_records) {
        run_ctx->lookup_records = m->lookup_records;
        run_ctx->lookup_block = m->run_structure;
    }
    rebuild_sorted_symbols(model);
    register_model_handle(model);
    return model;
}
