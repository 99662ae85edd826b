// The check of a loaded model part: every reference taken from the file is tested once,
// here, against the block it points into, so that the readers after it may follow them.
#include "engine/rundata/loaded_model_check.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/stored_text.h"
#include "engine/model/units_records.h"

namespace {

// Heap blocks (engine/runtime/hblk.h): the word of the free-list head, and the first
// chunk, whose size word lies in front of it as every chunk's does.
constexpr uint32_t heap_list_head = 5;
constexpr uint32_t heap_first_chunk = 7;
constexpr uint32_t option_record_words = 3;  // option symbol, comment text, next record
constexpr int max_dims = 8;

// What the walk needs of the model: its block-order entry offsets and the record offsets
// found on each chain, against which references are looked up; and the words of every
// chunk of the equation heap a reference reached, which no other may share.
struct tag_loaded {
    model_hnd model;
    tag_model_block *m;
    std::vector<uint32_t> entries;  // ascending
    std::unordered_set<uint32_t> sub_records;
    std::unordered_set<uint32_t> units_records;
    std::vector<std::pair<uint32_t, uint32_t>> equation_chunks;  // first word, word behind
};

bool is_entry(const tag_loaded &l, uint32_t off) { return std::binary_search(l.entries.begin(), l.entries.end(), off); }
bool entry_or_none(const tag_loaded &l, uint32_t off) { return off == 0 || is_entry(l, off); }

uint32_t used_words(tag_hblk_head **block) { return block && *block ? (*block)->curind : 0; }

// words whole words at off, behind the header of a block in use.
bool words_in(tag_hblk_head **block, uint32_t off, uint64_t words)
{
    uint32_t used = used_words(block);
    return off >= hblk_header_words && off <= used && used - off >= words;
}

// A NUL-terminated text at off that ends inside the block.
bool plain_text_in(tag_hblk_head **block, uint32_t off)
{
    if (!words_in(block, off, 1)) return false;
    size_t room = (size_t{used_words(block)} - off) * 4;
    return memchr(hblk_bytes(block, off), 0, room) != nullptr;
}
// A pool that was not loaded (a run's model comes without its texts) gives every reader
// the empty text, whatever the offset.
bool plain_text_or_none(tag_hblk_head **block, uint32_t off) { return off == 0 || !block || plain_text_in(block, off); }

// The bytes of the heap chunk at off, when it is a chunk that lies inside the heap block:
// behind the list head, its size word in front of it, its bytes before the end sentinel.
bool heap_chunk(tag_hblk_head **heap, uint32_t off, uint32_t *bytes)
{
    if (!heap || !*heap || hblk_kind(*heap) == 0) return false;
    uint32_t size = (*heap)->size;
    if (off < heap_first_chunk || off >= size - 1) return false;
    uint32_t n = hblk_ptr(heap, off)[-1];
    if (uint64_t{off} * 4 + n > (uint64_t{size} - 1) * 4) return false;
    *bytes = n;
    return true;
}

// The words of the chunk at off of n bytes, its size word included.
std::pair<uint32_t, uint32_t> chunk_words(uint32_t off, uint32_t bytes) { return {off - 1, off + (bytes + 3) / 4}; }

// A chunk of the equation heap that a record of the model holds, noted as taken.
bool equation_chunk(tag_loaded &l, uint32_t off, uint32_t *bytes)
{
    if (!heap_chunk(l.m->equation_heap, off, bytes)) return false;
    l.equation_chunks.push_back(chunk_words(off, *bytes));
    return true;
}

// No two records of the equation heap share a word, nor a record and a free chunk: the
// expansion and the editor write a record as its own, and one that is also another's
// equation, or free, would be written through from two sides.
bool equation_chunks_apart(tag_loaded &l)
{
    tag_hblk_head **heap = l.m->equation_heap;
    if (!heap) return true;
    // the editor and the expansion take records from it by its free list: a plain block
    // has none, and its words would be followed as links
    if (hblk_kind(*heap) == 0) return false;
    const uint32_t *w = hblk_ptr(heap, 0);
    for (uint32_t off = w[heap_list_head]; off && off != (*heap)->size - 1; off = w[off])
        l.equation_chunks.push_back(chunk_words(off, w[off - 1]));
    std::sort(l.equation_chunks.begin(), l.equation_chunks.end());
    for (size_t i = 1; i < l.equation_chunks.size(); i++)
        if (l.equation_chunks[i].first < l.equation_chunks[i - 1].second) return false;
    return true;
}

// A stored token text (engine/model/stored_text.h) at off of the pool: each token whole
// inside the block, the text ended by its 0 or PIPE there, and every symbol a token
// names an entry or none (MACRONAME and MACROUNIT name a macro's entries by index, which
// the display name routine looks up itself). A text as written keeps three more bytes
// behind its end, which are read too.
bool stored_text_sound(const tag_loaded &l, tag_hblk_head **pool, uint32_t off)
{
    if (off == 0 || !pool) return true;
    if (!words_in(pool, off, 1)) return false;
    const unsigned char *p = hblk_bytes(pool, off);
    const size_t limit = (size_t{used_words(pool)} - off) * 4;
    for (size_t i = 0; i < limit;) {
        int c = p[i];
        if (c == 0 || c == PIPE) {
            if (p[0] == LITERAL_TOKEN && limit - i < 4) return false;
            return true;
        }
        // the scanning tokens stop at the next NUL, which must lie in the block
        if ((c == COMMENT || c == LITERAL || c == LITERAL_TOKEN) && !memchr(p + i + 1, 0, limit - i - 1)) return false;
        if (i + 1 >= limit) return false;  // a token's second byte
        size_t step = static_cast<size_t>(stored_token_length(p + i));
        if (step == 0 || step > limit - i) return false;
        bool symbol = step == 5 && c != COMMENT && c != LITERAL && c != LITERAL_TOKEN && c != NUMBER &&
                      c != MACRONAME && c != MACROUNIT;
        if (symbol) {
            uint32_t sym;
            memcpy(&sym, p + i + 1, 4);
            if (!entry_or_none(l, sym)) return false;
        }
        i += step;
    }
    return false;
}

// No macro: the equations of a variable, whose names are all symbols.
constexpr int64_t outside_macros = -1;

// Whether a leaf's payload may be followed: a symbol entry or none; in the equations of a
// macro of n entries, a NAME (which an expansion replaces by the argument bound to it),
// MACRONAME or MACROUNIT may instead name its entry k < n.
bool leaf_payload_sound(const tag_loaded &l, int code, uint32_t payload, int64_t macro_entries)
{
    bool names_entry = code == NAME || code == MACRONAME || code == MACROUNIT;
    if (names_entry && int64_t{payload} < macro_entries) return true;
    return entry_or_none(l, payload);
}

// The nodes of the equation record at eq: the record a chunk of the equation heap with
// room for its header; from the first node, every child and sibling link inside the
// record's nodes and reaching no node twice (a tree, so every walk ends); every code
// a known one; every leaf's payload one that may be followed; every literal's text
// inside the record.
bool equation_nodes_sound(tag_loaded &l, uint32_t eq, int64_t macro_entries)
{
    tag_hblk_head **heap = l.m->equation_heap;
    uint32_t bytes = 0;
    if (!equation_chunk(l, eq, &bytes) || bytes < equation_record_header_bytes) return false;
    const uint8_t *record = hblk_bytes(heap, eq);
    const auto *nodes = reinterpret_cast<const tag_expr_node *>(record + equation_record_header_bytes);
    const int64_t n_nodes = (bytes - equation_record_header_bytes) / sizeof(tag_expr_node);
    if (n_nodes == 0) return true;
    // A record without real nodes (an equation kept as written) starts with code 0.
    if (nodes[0].code == 0) return nodes[0].next == 0;

    std::vector<bool> seen(static_cast<size_t>(n_nodes), false);
    std::vector<int64_t> pending{0};
    while (!pending.empty()) {
        int64_t at = pending.back();
        pending.pop_back();
        if (at < 0 || at >= n_nodes || seen[static_cast<size_t>(at)]) return false;
        seen[static_cast<size_t>(at)] = true;
        const tag_expr_node *n = &nodes[at];
        int code = expr_node_code(n);
        if (code <= 0 || !*node_code_name(code)) return false;
        if (n->next) pending.push_back(at + n->next);
        if (!expr_node_is_leaf(n)) {
            if (n->child) pending.push_back(at + n->child);
            continue;
        }
        if (code == LITERAL) {
            int64_t text = equation_record_header_bytes + at * int64_t{sizeof(tag_expr_node)} +
                           expr_node_literal_offset(n);
            if (text < equation_record_header_bytes || text >= bytes ||
                !memchr(record + text, 0, static_cast<size_t>(bytes - text)))
                return false;
        } else if (code != NUMBER && code != COMMENT && !leaf_payload_sound(l, code, n->payload, macro_entries)) {
            return false;
        }
    }
    return true;
}

// The left side of the sound equation record at eq, when it names a symbol, names owner:
// the variable whose chain holds it, or in a macro the entry whose equation it is. The
// units check takes the variable an equation defines from its left side, and one naming
// another entry (a macro, whose units word holds its record) would have it read that
// entry's words as a units record.
bool left_side_names(const tag_loaded &l, uint32_t eq, uint32_t owner)
{
    const uint32_t bytes = hblk_chunk_size(l.m->equation_heap, eq);
    if ((bytes - equation_record_header_bytes) / sizeof(tag_expr_node) == 0) return true;
    const tag_expr_node *nodes = equation_nodes(l.model, eq);
    if (nodes[0].code == 0) return true;  // kept as written
    const tag_expr_node *head = skip_ignored_nodes(nodes);
    if (!head || expr_node_is_leaf(head)) return true;
    const tag_expr_node *left = node_child(head);
    if (left && expr_node_code(left) == EXCEPT) left = node_child(left);
    if (!left || !expr_node_is_leaf(left)) return true;
    return left->payload == owner;
}

// The equations from eq on: each record sound, naming owner on its left side, with its
// stored text, and the chain ending. Without the equation heap (a run's model) no reader
// finds a record.
bool equation_chain_sound(tag_loaded &l, uint32_t eq, uint32_t owner, int64_t macro_entries)
{
    if (!l.m->equation_heap) return true;
    std::unordered_set<uint32_t> met;
    for (; eq; eq = equation_record(l.model, eq)->next) {
        if (!met.insert(eq).second || !equation_nodes_sound(l, eq, macro_entries)) return false;
        if (!left_side_names(l, eq, owner)) return false;
        if (!stored_text_sound(l, l.m->text_pool, equation_record(l.model, eq)->text)) return false;
    }
    return true;
}

// A macro's record (its units word: a chunk of the equation heap), its counts of inputs,
// outputs and locals within its entries, and each of its entries.
bool macro_sound(tag_loaded &l, uint32_t record_off)
{
    if (record_off == 0 || !l.m->equation_heap) return true;
    uint32_t bytes = 0;
    if (!equation_chunk(l, record_off, &bytes) || bytes < sizeof(tag_macro_header)) return false;
    auto *record = reinterpret_cast<tag_macro_header *>(hblk_ptr(l.m->equation_heap, record_off));
    if (record->entries > (bytes - sizeof(tag_macro_header)) / sizeof(tag_macro_entry)) return false;
    // entry 0 is the macro itself, then its inputs, outputs and locals
    uint64_t listed = uint64_t{record->inputs} + record->outputs + record->locals + 1;
    if (listed > std::max<uint64_t>(record->entries, 1)) return false;
    if (!entry_or_none(l, record->name)) return false;
    for (uint32_t i = 0; i < record->entries; i++) {
        const tag_macro_entry entry = *macro_record_entry(record, i);
        if (!plain_text_or_none(l.m->name_pool, entry.name) || !plain_text_or_none(l.m->comment_pool, entry.comment))
            return false;
        if (!equation_chain_sound(l, entry.equation, i, record->entries)) return false;
        if (entry.units_nodes && !equation_nodes_sound(l, entry.units_nodes, record->entries)) return false;
        if (!stored_text_sound(l, l.m->text_pool, entry.units_text)) return false;
        record = reinterpret_cast<tag_macro_header *>(hblk_ptr(l.m->equation_heap, record_off));
    }
    return true;
}

// The chain of subscript records from the scalar one: whole records, each met once, the
// dimension count at most eight and each dimension's range an entry.
bool sub_records_sound(tag_loaded &l)
{
    tag_hblk_head **pool = l.m->record_pool;
    if (!pool) return true;
    for (uint32_t off = scalar_sub_rec; off;) {
        if (!words_in(pool, off, sub_rec_bytes / 4) || !l.sub_records.insert(off).second) return false;
        tag_sub_rec rec;
        memcpy(&rec, hblk_ptr(pool, off), sizeof rec);
        if (rec.n_dims < 0 || rec.n_dims > max_dims) return false;
        for (int d = 0; d < rec.n_dims; d++)
            if (!entry_or_none(l, rec.ranges[d])) return false;
        off = rec.next;
    }
    return true;
}

// The units block's list of records from its head word: whole records, each met once,
// with counts that are not negative and unit symbols that are entries.
bool units_records_sound(tag_loaded &l)
{
    tag_hblk_head **block = l.m->units_block;
    if (!block) return true;
    if (!words_in(block, units_list_head_word, 1)) return false;
    for (uint32_t off = hblk_ptr(block, units_list_head_word)[0]; off;) {
        if (off <= units_list_head_word || !words_in(block, off, 2) || !l.units_records.insert(off).second)
            return false;
        tag_units_rec rec;
        memcpy(&rec, hblk_ptr(block, off), sizeof rec);
        if (rec.numerator_count < 0 || rec.denominator_count < 0) return false;
        uint32_t n = static_cast<uint32_t>(rec.numerator_count + rec.denominator_count);
        if (!words_in(block, off, 2 + uint64_t{n})) return false;
        for (uint32_t i = 0; i < n; i++)
            if (!is_entry(l, hblk_ptr(block, off)[2 + i])) return false;
        off = rec.next;
    }
    return true;
}

bool units_record_or_none(const tag_loaded &l, uint32_t off) { return off == 0 || l.units_records.count(off) != 0; }

// The option records of an entry: whole records of the record pool, each met once, each
// naming an entry with a comment text.
bool options_sound(const tag_loaded &l, uint32_t off)
{
    std::unordered_set<uint32_t> met;
    for (; off; off = hblk_ptr(l.m->record_pool, off)[2]) {
        if (!words_in(l.m->record_pool, off, option_record_words) || !met.insert(off).second) return false;
        const uint32_t *rec = hblk_ptr(l.m->record_pool, off);
        if (!entry_or_none(l, rec[0]) || !plain_text_or_none(l.m->comment_pool, rec[1])) return false;
    }
    return true;
}

// A built-in function's entry keeps table data in its comment, group and options words;
// the kinds from NAME to ELMCOUNT among the function kinds are variables' and names'.
bool is_builtin_kind(int type)
{
    return (type >= first_function_kind && type < NAME) || (type > ELMCOUNT && type <= last_function_kind);
}

bool entry_sound(tag_loaded &l, uint32_t sym)
{
    const tag_sym_entry e = *sym_entry(l.model, sym);
    if (e.name && !plain_text_in(l.m->name_pool, e.name)) return false;
    if (l.m->record_pool && !l.sub_records.count(e.subscripts ? e.subscripts : scalar_sub_rec)) return false;
    int64_t macro_entries = outside_macros;
    if (e.type == UNITS) {
        // a unit's units_text word holds its one-unit record, its units word its representative
        if (!units_record_or_none(l, e.units_text) || !entry_or_none(l, e.units)) return false;
    } else if (e.type == MACRO) {
        // a macro's units word holds its record, whose entries its own equations name
        if (!stored_text_sound(l, l.m->text_pool, e.units_text) || !macro_sound(l, e.units)) return false;
        if (e.units && l.m->equation_heap)
            macro_entries = reinterpret_cast<const tag_macro_header *>(hblk_ptr(l.m->equation_heap, e.units))->entries;
    } else if (!stored_text_sound(l, l.m->text_pool, e.units_text) || !units_record_or_none(l, e.units)) {
        return false;
    }
    if (!equation_chain_sound(l, e.first_equation, sym, macro_entries)) return false;
    if (!is_builtin_kind(e.type)) {
        if (!plain_text_or_none(l.m->comment_pool, e.comment) || !entry_or_none(l, e.group)) return false;
        if (!options_sound(l, e.options)) return false;
    }
    return true;
}

}  // namespace

bool loaded_model_sound(model_hnd model)
{
    tag_loaded l{model, model_head(model), {}, {}, {}, {}};
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < l.m->symbol_count; i++, sym = next_symbol_off(sym)) l.entries.push_back(sym);
    // the ordered list names every entry once: the check clears and walks the entries
    // through it, so one left out would keep what the file stored in its check words
    std::vector<bool> listed(l.entries.size(), false);
    for (int32_t i = 0; i < l.m->symbol_count; i++) {
        const uint32_t entry = l.m->sorted_symbols[i];
        if (!is_entry(l, entry)) return false;
        const size_t at = static_cast<size_t>(std::lower_bound(l.entries.begin(), l.entries.end(), entry) - l.entries.begin());
        if (listed[at]) return false;
        listed[at] = true;
    }
    if (!entry_or_none(l, l.m->root_group)) return false;
    for (tag_hblk_head **heap : {l.m->name_pool, l.m->equation_heap, l.m->text_pool, l.m->comment_pool, l.m->run_heap})
        if (heap && !loaded_heap_sound(heap)) return false;
    if (!sub_records_sound(l) || !units_records_sound(l)) return false;
    for (uint32_t entry : l.entries)
        if (!entry_sound(l, entry)) return false;
    return equation_chunks_apart(l);
}

bool loaded_heap_sound(tag_hblk_head **block)
{
    if (hblk_kind(*block) == 0) return true;
    const uint32_t size = (*block)->size;
    const uint32_t *w = hblk_ptr(block, 0);
    // Links ascend, so the walk ends; each free chunk's bytes end before the next
    // chunk's size word.
    uint32_t link = heap_list_head;
    for (uint32_t off = w[link]; off != size - 1; link = off, off = w[off]) {
        if (off <= link || off < heap_first_chunk || off >= size - 1) return false;
        uint32_t next = w[off];
        if (next <= off || next > size - 1 || uint64_t{off} * 4 + w[off - 1] + 4 > uint64_t{next} * 4) return false;
    }
    return w[size - 2] == 0 && w[size - 1] == 0;
}

bool loaded_time_sound(model_hnd model)
{
    const uint32_t time = model_time_symbol(model);
    tag_model_block *m = model_head(model);
    if (!time || !m->equation_heap) return true;
    const uint32_t eq = sym_entry(model, time)->first_equation;
    if (!eq) return true;
    const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
    if (!head || expr_node_code(head) != LEVEL) return false;
    const tag_expr_node *integral = node_next(head);
    if (!integral || expr_node_code(integral) != INTEG) return false;
    const tag_expr_node *rate = node_child(integral);
    return rate && expr_node_code(rate) == NUMBER && expr_node_number(rate) == 1.0f;
}
