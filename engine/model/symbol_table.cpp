// The model's symbol table: name normalisation and hashing, the hash table with its
// overflow groups, the ordered symbol list, and adding, finding, renaming and purging.
#include "engine/model/symbol_table.h"
#include "engine/model/parse_state.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/gui_services.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/model/edited_block.h"

namespace {

constexpr uint32_t overflow_growth_words = 25;
constexpr uint32_t list_step = 10;

bool is_blank_tab_underscore(char c) { return c == ' ' || c == '\t' || c == '_'; }

// The hash of a text that is already normalised: separators are single blanks.
uint32_t hash_normalised(const char *text)
{
    uint32_t h = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        if (*p < 0x80) {
            h = symbol_hash_step(h, upper_case_table[*p]);
            p++;
            continue;
        }
        char upper[8];
        int n = upper_case_utf8_char(reinterpret_cast<const char *>(p), upper);
        for (int i = 0; i < n; i++) h = symbol_hash_step(h, static_cast<unsigned char>(upper[i]));
        int length = 0;
        utf8_decode_at(reinterpret_cast<const char *>(p), 0, &length);
        p += length > 0 ? length : 1;
    }
    return h;
}

void normalise_name(char *name)
{
    if (name[0] == '.' && name[1] == '.') {
        size_t dots = std::strspn(name, ".");
        std::memmove(name, name + dots, std::strlen(name + dots) + 1);
    }
    if (is_blank_tab_underscore(name[0])) {
        size_t run = std::strspn(name, " \t_");
        std::memmove(name, name + run, std::strlen(name + run) + 1);
    }
    char *out = name;
    const char *in = name;
    while (*in) {
        char c = *in;
        // An underscore behind a backslash is part of the name.
        bool separator = c == ' ' || c == '\t' || (c == '_' && !(out > name && out[-1] == '\\'));
        in++;
        if (!separator) {
            *out++ = c;
            continue;
        }
        while (is_blank_tab_underscore(*in)) in++;
        if (!*in) break;  // a trailing separator goes
        *out++ = ' ';
    }
    *out = '\0';
}

bool named(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e && e->name != 0;
}

uint32_t stored_hash(model_hnd model, uint32_t sym, uint32_t size)
{
    return hash_normalised(symbol_name_text(model, sym)) % size;
}

// The hash of a normalised name in one pass while it is plain (symbol_name_tag), with the
// plain bit; else the hash of hash_normalised without it.
uint32_t tag_of_normalised(const char *name)
{
    const auto *p = reinterpret_cast<const unsigned char *>(name);
    if (*p == '"' || *p == '\'') return hash_normalised(name);
    uint32_t h = 0;
    for (; *p; ++p) {
        if (*p >= 0x80 || *p == '_') return hash_normalised(name);
        h = symbol_hash_step(h, upper_case_table[*p]);
    }
    return h | symbol_tag_plain;
}

// A word of the hash table: a bucket or a word of the overflow array.
struct hash_slot {
    bool overflow;
    uint32_t index;
};

uint32_t &slot_word(tag_model_block *m, hash_slot s)
{
    return s.overflow ? m->hash_overflow[s.index] : m->hash_buckets[s.index];
}

uint32_t &overflow_tag(tag_model_block *m, uint32_t w)
{
    return m->hash_overflow[overflow_tag_base(m->overflow_capacity) + w];
}

// The tag of a slot's symbol, behind the words of its array.
uint32_t &slot_tag(tag_model_block *m, hash_slot s)
{
    return s.overflow ? overflow_tag(m, s.index) : m->hash_buckets[m->hash_size + s.index];
}

// Gives the overflow array room for capacity words, its tags moving along behind them
// when their place moves.
void grow_overflow(tag_model_block *m, uint32_t capacity)
{
    const uint32_t old_base = overflow_tag_base(m->overflow_capacity), base = overflow_tag_base(capacity);
    if (base != old_base) {
        m->hash_overflow = static_cast<uint32_t *>(sized_realloc(m->hash_overflow, size_t{base} * 8));
        std::memmove(m->hash_overflow + base, m->hash_overflow + old_base, size_t{old_base} * 4);
    }
    m->overflow_capacity = capacity;
}

// Takes a zeroed overflow group at overflow_used and returns its offset.
uint32_t new_overflow_group(tag_model_block *m)
{
    if (m->overflow_used + overflow_group_words > m->overflow_capacity) {
        // Only a damaged table gets here; make room rather than write past the array.
        grow_overflow(m, m->overflow_used + overflow_group_words + overflow_growth_words);
    }
    uint32_t group = m->overflow_used;
    m->overflow_used += overflow_group_words;
    if (m->overflow_used + overflow_group_words >= m->overflow_capacity)
        grow_overflow(m, m->overflow_capacity + overflow_growth_words);
    std::memset(m->hash_overflow + group, 0, overflow_group_words * 4);
    return group;
}

// The slot a new symbol of bucket h goes into: the bucket when empty, else the first free
// slot of its group chain, making a group when the chain is full or missing.
hash_slot free_slot(tag_model_block *m, uint32_t h)
{
    if (m->hash_buckets[h] == 0) return {false, h};
    uint32_t link = h / 3;
    for (uint32_t group = m->hash_overflow[link]; group; group = m->hash_overflow[group + 4]) {
        for (uint32_t k = 0; k < 4; k++)
            if (m->hash_overflow[group + k] == 0) return {true, group + k};
        link = group + 4;
    }
    uint32_t group = new_overflow_group(m);
    m->hash_overflow[link] = group;
    return {true, group};
}

void hash_insert(model_hnd model, uint32_t sym, uint32_t h, uint32_t tag)
{
    tag_model_block *m = model_head(model);
    hash_slot s = free_slot(m, h);
    slot_word(m, s) = sym;
    slot_tag(m, s) = tag;
}

// Whether the entry sym is named and its name equals name under cmp. A name met again is
// mostly written as before, which the library's comparison settles many bytes at a time;
// else most names are plain text, which one pass settles; the rest take cmp. A lookup
// reaches here for the slots whose tags match, so the bytes rarely differ.
bool name_matches(model_hnd model, uint32_t sym, const char *name, int (*cmp)(const char *, const char *))
{
    if (!named(model, sym)) return false;
    const char *stored = symbol_name_text(model, sym);
    if (std::strcmp(name, stored) == 0) return true;
    int plain = plain_names_match(name, stored);
    if (plain >= 0) return plain == 1;
    return cmp(name, stored) == 0;
}

// The symbol of bucket h or its group chain whose name, of the given tag, equals name under
// cmp; 0 when none. A slot whose tag tells its name from this one is passed unread.
uint32_t hash_lookup(model_hnd model, const char *name, uint32_t h, uint32_t tag,
                     int (*cmp)(const char *, const char *))
{
    tag_model_block *m = model_head(model);
    uint32_t first = m->hash_buckets[h];
    if (first == 0) return 0;
    if (!symbol_tags_differ(tag, m->hash_buckets[m->hash_size + h]) && name_matches(model, first, name, cmp))
        return first;
    for (uint32_t group = m->hash_overflow[h / 3]; group; group = m->hash_overflow[group + 4]) {
        for (uint32_t k = 0; k < 4; k++) {
            uint32_t s = m->hash_overflow[group + k];
            if (s == 0) return 0;
            if (!symbol_tags_differ(tag, overflow_tag(m, group + k)) && name_matches(model, s, name, cmp)) return s;
        }
    }
    return 0;
}

// Takes sym out of bucket h or its chain, keeping every chain free of holes. False when
// sym is in neither.
bool hash_remove(model_hnd model, uint32_t sym, uint32_t h)
{
    tag_model_block *m = model_head(model);
    uint32_t *ov = m->hash_overflow;
    uint32_t head = ov[h / 3];
    bool in_bucket = m->hash_buckets[h] == sym;
    if (head == 0) {
        if (!in_bucket) return false;
        m->hash_buckets[h] = 0;
        return true;
    }
    int64_t same_bucket = -1, found = -1, last = -1;
    for (uint32_t group = head; group; group = ov[group + 4]) {
        uint32_t k = 0;
        for (; k < 4; k++) {
            uint32_t s = ov[group + k];
            if (s == 0) break;
            last = group + k;
            if (s == sym) found = last;
            if (in_bucket && named(model, s) && stored_hash(model, s, m->hash_size) == h) same_bucket = last;
        }
        if (k < 4) break;
    }
    if (in_bucket) {
        if (same_bucket < 0) {
            m->hash_buckets[h] = 0;
            return true;
        }
        m->hash_buckets[h] = ov[same_bucket];
        m->hash_buckets[m->hash_size + h] = overflow_tag(m, static_cast<uint32_t>(same_bucket));
        ov[same_bucket] = ov[last];
        overflow_tag(m, static_cast<uint32_t>(same_bucket)) = overflow_tag(m, static_cast<uint32_t>(last));
        ov[last] = 0;
        return true;
    }
    if (found < 0) return false;
    ov[found] = ov[last];
    overflow_tag(m, static_cast<uint32_t>(found)) = overflow_tag(m, static_cast<uint32_t>(last));
    ov[last] = 0;
    return true;
}

int32_t list_index_of(model_hnd model, uint32_t sym)
{
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++)
        if (m->sorted_symbols[i] == sym) return i;
    return -1;
}

// The equation record of a subscript range first met inside brackets: FVAR of itself
// followed by NAME of itself.
void add_range_placeholder(model_hnd model, uint32_t sym)
{
    tag_model_block *m = model_head(model);
    uint32_t eq = hblk_heap_alloc(m->equation_heap, 56, 1, 0);
    if (eq) {
        tag_expr_node *n = equation_nodes(model, eq);
        n[0].code = FVAR;
        n[0].next = 1;
        n[0].payload = sym;
        n[1].code = NAME;
        n[1].payload = sym;
    }
    tag_sym_entry *e = sym_entry(model, sym);
    e->first_equation = eq;
    e->type = FVAR;
    e->flags |= sym_flag_range_placeholder;
    parse_state.subscript_change = 2;
}

// report_unknown as the unknown-name mode of a toolkit GUI's editor makes it.
static int unknown_name_reporting(int report_unknown)
{
    if (!toolkit_gui_active()) return report_unknown;
    const int unknown_mode = get_unknown_name_mode();
    if (unknown_mode == 2) report_unknown = 1;
    if (unknown_mode == 3) report_unknown = 0;
    if (new_names_allowed()) report_unknown = 0;
    return report_unknown;
}

// Whether a new name is refused; *report_it says whether message 1646 goes with it.
bool refuse_new_name(int report_unknown, bool *report_it)
{
    bool gui = toolkit_gui_active();
    *report_it = false;
    if (making_own_names()) return false;
    if (edited_block() != 0 && !new_names_allowed() && parse_state.bracket_state != 1) {
        if (edited_block() == -1) return true;  // only checking an equation: quietly
        if (gui && get_unknown_name_mode() == 1) return true;
        if (report_unknown == 1) return *report_it = true;
        return false;
    }
    if (gui && get_unknown_name_mode() != 0 && report_unknown == 1) return *report_it = true;
    return false;
}

// An emptied entry of the ordered list to reuse, searched from the end; its list index
// goes to *index. 0 when none (the model's reuse flag is then cleared).
uint32_t reusable_entry(model_hnd model, int32_t *index)
{
    tag_model_block *m = model_head(model);
    for (int32_t i = m->symbol_count - 1; i >= 0; i--) {
        tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        // A named entry of type 255 still sits in the hash table: not free yet.
        if (e && e->type == sym_type_emptied && e->name == 0) {
            std::memset(e, 0, sizeof *e);
            *index = i;
            return m->sorted_symbols[i];
        }
    }
    m->model_flags &= ~model_flag_reusable;
    return 0;
}

// Appends a new entry at the end of the ordered list; 0 when the block cannot grow.
uint32_t new_entry(model_hnd model, int32_t *index)
{
    tag_model_block *m = model_head(model);
    int32_t i = m->symbol_count++;
    // The list always has room for the next ten (copies and readers size it so); it grows
    // by half again, so that a model of many names is not copied once per ten of them.
    size_t room = (size_t{static_cast<uint32_t>(m->symbol_count)} / list_step + 1) * list_step;
    size_t held = m->sorted_symbols ? sized_length(m->sorted_symbols) / 4 : 0;
    if (room > held) {
        size_t roomy = (held + held / 2) / list_step * list_step;
        m->sorted_symbols = static_cast<uint32_t *>(sized_realloc(m->sorted_symbols, std::max(room, roomy) * 4));
    }
    uint32_t sym = hblk_append(model, sizeof(tag_sym_entry), 1);
    m = model_head(model);
    if (!sym) {
        m->symbol_count--;
        return 0;
    }
    m->sorted_symbols[i] = sym;
    *index = i;
    return sym;
}

bool hash_ready(tag_model_block *m)
{
    return m->hash_size > 0 && m->hash_buckets && m->hash_overflow &&
           m->overflow_capacity > static_cast<uint32_t>(m->hash_size) / 3;
}

void selection_sort(model_hnd model, uint32_t *list, int32_t lo, int32_t hi)
{
    for (int32_t pos = lo; pos < hi; pos++) {
        int32_t least = pos;
        for (int32_t k = pos + 1; k <= hi; k++)
            if (compare_variable_names(symbol_name_text(model, list[k]), symbol_name_text(model, list[least])) < 0)
                least = k;
        std::swap(list[pos], list[least]);
    }
}

int compare_entries(model_hnd model, uint32_t a, uint32_t b)
{
    return compare_variable_names(symbol_name_text(model, a), symbol_name_text(model, b));
}

// Splits a name into stem length and trailing number; false without trailing digits.
bool split_numbered(const char *name, size_t *stem_length, long *number)
{
    size_t length = std::strlen(name);
    size_t i = length;
    while (i > 1 && name[i - 1] >= '0' && name[i - 1] <= '9') i--;
    if (i == length) return false;
    *stem_length = i;
    *number = std::strtol(name + i, nullptr, 10);
    return true;
}

// Sorts the names appended since sorting was deferred into the list: the emptied entries
// stay last in the order they were made, the appended names are sorted and merged into the
// named front. A name equal under compare_variable_names to another lands before it, as
// onesort places it, and is reported as onesort reports it.
void sort_pending(model_hnd model)
{
    if (!model || parse_state.sort_deferred_model != model) return;
    tag_model_block *m = model_head(model);
    const int32_t from = parse_state.sort_deferred_from;
    const int32_t count = m->symbol_count;
    parse_state.sort_deferred_from = count;
    if (from >= count || from < 0) return;
    uint32_t *list = m->sorted_symbols;
    int32_t front_named = from;
    while (front_named > 0 && !named(model, list[front_named - 1])) front_named--;

    // Names of plain characters are compared through byte keys made once (name_order_folds),
    // which give the order of compare_variable_names at the cost of strcmp; the others are
    // looked up for each comparison (the name pool does not move while nothing is added).
    // A large model sorts hundreds of thousands of names here, so an entry is kept small.
    // The first eight bytes of a key, read as a number, order as the bytes do: most pairs
    // differ there and are settled without reading the keys at all.
    struct named_entry {
        uint64_t prefix;  // the key's first eight bytes, most significant first, zero filled
        uint32_t key;     // offset in keys; no_key: compared by compare_variable_names
        uint32_t sym;
    };
    constexpr uint32_t no_key = UINT32_MAX;
    uint8_t folds[128];
    const bool keyed = name_order_folds(folds);
    std::vector<char> keys;
    std::vector<named_entry> added, front;
    std::vector<uint32_t> emptied(list + front_named, list + from);
    front.reserve(static_cast<size_t>(front_named));
    added.reserve(static_cast<size_t>(count - from));
    keys.reserve((front.capacity() + added.capacity()) * 16);
    auto entry_of = [&](uint32_t sym) {
        const char *name = symbol_name_text(model, sym);
        size_t start = keys.size();
        bool plain = keyed && start < no_key;
        for (const char *p = name; plain && *p; p++) {
            uint8_t fold = static_cast<uint8_t>(*p) < 128 ? folds[static_cast<uint8_t>(*p)] : 0;
            if (fold) keys.push_back(static_cast<char>(fold));
            else plain = false;
        }
        uint64_t prefix = 0;
        if (plain) {
            keys.push_back('\0');
            for (size_t i = 0; i < 8; i++) {
                uint8_t byte = static_cast<uint8_t>(keys[start + i]);
                prefix = prefix << 8 | byte;
                if (byte == 0) {
                    prefix <<= 8 * (7 - i);
                    break;
                }
            }
        } else {
            keys.resize(start);
        }
        return named_entry{prefix, plain ? static_cast<uint32_t>(start) : no_key, sym};
    };
    for (int32_t i = 0; i < front_named; i++) front.push_back(entry_of(list[i]));
    for (int32_t i = from; i < count; i++) {
        if (named(model, list[i])) added.push_back(entry_of(list[i]));
        else emptied.push_back(list[i]);
    }
    const char *key_text = keys.data();
    auto order = [key_text, model](const named_entry &a, const named_entry &b) {
        if (a.key == no_key || b.key == no_key)
            return compare_variable_names(symbol_name_text(model, a.sym), symbol_name_text(model, b.sym));
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        // Key bytes are never zero, so a last prefix byte of zero means both keys end
        // within the prefix: they are equal.
        if ((a.prefix & 0xff) == 0) return 0;
        return std::strcmp(key_text + a.key + 8, key_text + b.key + 8);
    };
    auto before = [&order](const named_entry &a, const named_entry &b) { return order(a, b) < 0; };
    std::reverse(added.begin(), added.end());  // equal names: the later one first
    // Mostly every added name has a key: the order of keys alone, without the test for a
    // missing key in each comparison, sorts them as `before` does.
    auto keys_before = [key_text](const named_entry &a, const named_entry &b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return (a.prefix & 0xff) != 0 && std::strcmp(key_text + a.key + 8, key_text + b.key + 8) < 0;
    };
    if (std::all_of(added.begin(), added.end(), [](const named_entry &e) { return e.key != no_key; }))
        std::stable_sort(added.begin(), added.end(), keys_before);
    else
        std::stable_sort(added.begin(), added.end(), before);
    // Every entry is a copy, so the two are merged straight into the list from its start,
    // as std::merge would: of equal names, an added one goes first. A large model's
    // entries take many megabytes; a merged copy of them would take as many again.
    int32_t k = 0;
    const named_entry *last = nullptr;
    for (size_t a = 0, f = 0; a < added.size() || f < front.size();) {
        const bool from_front = a == added.size() || (f < front.size() && before(front[f], added[a]));
        const named_entry &next = from_front ? front[f++] : added[a++];
        if (last && order(*last, next) == 0) report(0, msg_box_internal, "Repeated in onesort");
        list[k++] = next.sym;
        last = &next;
    }
    for (uint32_t sym : emptied) list[k++] = sym;
}

// Names a parse met lately, by a key of their bytes: a model's text names most variables
// again a few equations on (a level, its flows, the auxiliaries that read it), and such a
// name is found by comparing it with the one name of its slot instead of looking up its
// hash bucket, which in a large model is far from whatever was read before. The key is made
// from the length and the first and last eight bytes at once, not byte after byte as the
// hash is, so that a name the scanner meets again needs no hash at all
// (add_symbol_met_lately). A slot tells only where to look: its symbol counts only while it
// bears exactly that name, and renaming, purging or reusing an entry changes or clears the
// name. Kept while the parse of one model defers its name sort (symbol_sort_defer), and
// made empty when the next one begins, so that a slot never outlives the model it points
// into.
struct tag_recent_name {
    uint32_t key;
    uint32_t sym;
};
constexpr uint32_t recent_name_bits = 10;
thread_local std::array<tag_recent_name, size_t{1} << recent_name_bits> recent_names{};

uint32_t recent_name_key(const char *name, size_t n)
{
    uint64_t head = 0, tail = 0;
    if (n >= 8) {
        std::memcpy(&head, name, 8);
        std::memcpy(&tail, name + n - 8, 8);
    } else {
        std::memcpy(&head, name, n);
    }
    // A product's top bits depend on every bit of its factors: the slot is the key's top bits.
    uint64_t mixed = (head ^ (tail * 0x9E3779B97F4A7C15u) ^ n) * 0xD6E8FEB86659FD93u;
    return static_cast<uint32_t>(mixed >> 32);
}

tag_recent_name *recent_name_slot(model_hnd model, uint32_t key)
{
    if (parse_state.sort_deferred_model != model) return nullptr;
    return &recent_names[key >> (32 - recent_name_bits)];
}

// The symbol of the slot when it is named name, else 0.
uint32_t recent_name_symbol(model_hnd model, const tag_recent_name *slot, uint32_t key, const char *name)
{
    if (!slot || slot->key != key || !slot->sym) return 0;
    const tag_sym_entry *e = sym_entry(model, slot->sym);
    if (!e || !e->name) return 0;
    return std::strcmp(pool_text(model_head(model)->name_pool, e->name), name) == 0 ? slot->sym : 0;
}

// What add_symbol does with the symbol it found for name.
uint32_t symbol_found(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (e->type == sym_type_emptied) e->flags &= ~sym_flag_kind_set;
    return sym;
}

}  // namespace

void symbol_sort_defer(model_hnd model)
{
    if (!model) return;
    if (parse_state.sort_deferred_model == model) {
        parse_state.sort_deferred_depth++;
        return;
    }
    if (parse_state.sort_deferred_model) symbol_sort_settle(parse_state.sort_deferred_model);  // one model at a time
    parse_state.sort_deferred_model = model;
    parse_state.sort_deferred_from = model_head(model)->symbol_count;
    parse_state.sort_deferred_depth = 1;
    recent_names.fill({});
}

void symbol_sort_settle(model_hnd model)
{
    if (!model || parse_state.sort_deferred_model != model) return;
    if (--parse_state.sort_deferred_depth > 0) return;
    sort_pending(model);
    parse_state.sort_deferred_model = nullptr;
    parse_state.sort_deferred_depth = 0;
}

namespace {

// Normalises name in place and returns its tag (symbol_name_tag).
uint32_t normalise_and_tag(char *name)
{
    // Most names arrive normalised already (the scanner folds blank runs): plain ASCII,
    // single blanks between words, nothing to strip. Those are hashed in one pass, which
    // tells the bytes that need a second look by a table.
    static constexpr auto second_look = [] {
        std::array<bool, 256> look{};
        for (int c = 0x80; c < 256; c++) look[c] = true;
        look[0] = look['_'] = look['\t'] = look[' '] = true;
        return look;
    }();
    const auto *p = reinterpret_cast<const unsigned char *>(name);
    if (*p && *p != '.' && *p != ' ') {
        uint32_t h = 0;
        const uint16_t *upper = upper_case_table;
        for (;; ++p) {
            unsigned c = *p;
            if (second_look[c]) {
                // every byte was ASCII and no underscore: plain unless a quote leads
                if (c == 0) return *name == '"' || *name == '\'' ? h : h | symbol_tag_plain;
                if (c != ' ' || p[1] == ' ' || p[1] == 0) break;
            }
            h = symbol_hash_step(h, upper[c]);
        }
    }
    normalise_name(name);
    return tag_of_normalised(name);
}

uint32_t bucket_of(uint32_t tag, int32_t size) { return (tag & ~symbol_tag_plain) % static_cast<uint32_t>(size); }

void grow_symbol_hash(model_hnd model);

}  // namespace

uint32_t symbol_hash(char *name, uint32_t size) { return bucket_of(normalise_and_tag(name), static_cast<int32_t>(size)); }

uint32_t symbol_name_tag(const char *name) { return tag_of_normalised(name); }

uint32_t find_symbol(model_hnd model, char *name, int never_match)
{
    tag_model_block *m = model_head(model);
    if (!m || !name || !hash_ready(m)) return 0;
    uint32_t tag = normalise_and_tag(name);
    if (never_match || !*name) return 0;
    return hash_lookup(model, name, bucket_of(tag, m->hash_size), tag, compare_nocase);
}

uint32_t add_symbol(model_hnd model, char *name, int exact_order, int report_unknown)
{
    return add_symbol_tagged(model, name, 0, exact_order, report_unknown);
}

uint32_t add_symbol_tagged(model_hnd model, char *name, uint32_t tag, int exact_order, int report_unknown)
{
    tag_model_block *m = model_head(model);
    if (!m || !name) return 0;
    if (const char *renamed = renamed_name(name)) {
        name = scratch_strdup(renamed);
        tag = 0;  // the tag was the other name's
    }
    if (!hash_ready(m)) rebuild_symbol_hash(model);

    if (!(tag & symbol_tag_plain)) tag = normalise_and_tag(name);
    if (!*name) return 0;
    // the slots are kept only while a parse defers its sort: other adds need no key
    const uint32_t key = parse_state.sort_deferred_model == model ? recent_name_key(name, std::strlen(name)) : 0;
    tag_recent_name *recent = recent_name_slot(model, key);
    uint32_t found = recent_name_symbol(model, recent, key, name);
    if (!found) found = hash_lookup(model, name, bucket_of(tag, m->hash_size), tag, compare_variable_names);
    if (found) {
        if (recent) *recent = {key, found};
        return symbol_found(model, found);
    }
    // Only a new name can be refused: the editor's modes, which tell whether a refusal is
    // reported, are read for new names alone.
    report_unknown = unknown_name_reporting(report_unknown);

    int32_t index = -1;
    uint32_t sym = 0;
    if (m->model_flags & model_flag_reusable) {
        sort_pending(model);  // the entry reused is found by its place in the order
        sym = reusable_entry(model, &index);
    }
    if (!sym) sym = new_entry(model, &index);
    if (!sym) return 0;
    m = model_head(model);

    if (!builtin_tag_may_match(tag) || !add_builtin_name(model, name, sym_entry(model, sym))) {
        bool report_it = false;
        // A unit lives in a name space of its own (behind a "-"): a new unit is never an
        // unknown variable, so the refusal of new names while an equation is edited or
        // checked does not apply to it.
        bool unit = name[0] == '-';
        if (!unit && refuse_new_name(report_unknown, &report_it)) {
            // The entry stays emptied at the end of the list, out of the hash table,
            // until a later new name reuses it.
            sym_entry(model, sym)->type = sym_type_emptied;
            m->model_flags |= model_flag_reusable;
            if (report_it) report(0, msg_box_error, GetResourceString(msg_unknown_name), name);
            // an edited equation fails on this name: its parse error says so
            if (edited_block() != 0) {
                snprintf(parse_state.refused_name, sizeof parse_state.refused_name, "%s", name);
                parse_state.syntax_error_code = parse_state.reported_error_code = parse_code_unknown_name;
                parse_state.name_refused = 1;
            }
            return 0;
        }
        update_variable_list(0, 0, 0);
        close_plausor_dialog();
        if (parse_state.bracket_state == 2) {
            add_range_placeholder(model, sym);
        } else {
            tag_sym_entry *e = sym_entry(model, sym);
            e->range_min = static_cast<float>(missing_value);
            e->range_max = static_cast<float>(missing_value);
        }
        m = model_head(model);
        sym_entry(model, sym)->group = m->root_group;
    }

    uint32_t name_off = hblk_heap_add_string(m->name_pool, name, 0);
    sym_entry(model, sym)->name = name_off;
    hash_insert(model, sym, bucket_of(tag, m->hash_size), tag);
    if (recent) *recent = {key, sym};
    // A name placed by byte order finds its place among every name; a reused entry may sit
    // in the sorted front. Only a new entry at the end waits.
    bool waits = parse_state.sort_deferred_model == model && !exact_order && index == model_head(model)->symbol_count - 1;
    if (!waits) onesort(model, index, exact_order);
    m = model_head(model);
    if (m->symbol_count > m->hash_size - 5) grow_symbol_hash(model);
    return sym;
}

uint32_t add_symbol_met_lately(model_hnd model, const char *name, uint32_t length)
{
    tag_model_block *m = model_head(model);
    if (!m || !length || renamed_name(name) || !hash_ready(m)) return 0;
    const uint32_t key = recent_name_key(name, length);
    uint32_t found = recent_name_symbol(model, recent_name_slot(model, key), key, name);
    return found ? symbol_found(model, found) : 0;
}

void onesort(model_hnd model, int32_t index, int exact_order)
{
    tag_model_block *m = model_head(model);
    if (!m || index < 0 || index >= m->symbol_count) return;
    if (parse_state.sort_deferred_model == model && parse_state.sort_deferred_from < m->symbol_count) {
        // Names are waiting: they are sorted first, without this entry, which then takes
        // its place from the end as usual.
        uint32_t *list = m->sorted_symbols;
        uint32_t moving = list[index];
        const int32_t n = m->symbol_count;
        std::memmove(list + index, list + index + 1, size_t(n - index - 1) * 4);
        list[n - 1] = moving;
        if (index < parse_state.sort_deferred_from) parse_state.sort_deferred_from--;
        m->symbol_count = n - 1;
        sort_pending(model);
        m->symbol_count = n;
        parse_state.sort_deferred_from = n;
        index = n - 1;
    }
    uint32_t *list = m->sorted_symbols;
    uint32_t sym = list[index];
    int32_t count = m->symbol_count;
    std::memmove(list + index, list + index + 1, size_t(count - index - 1) * 4);

    const char *name = symbol_name_text(model, sym);
    int32_t lo = 0, hi = count - 2;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        int c;
        if (!named(model, list[mid])) {
            c = -1;  // emptied entries sort last
        } else {
            const char *other = symbol_name_text(model, list[mid]);
            c = exact_order ? std::strcmp(name, other) : compare_variable_names(name, other);
            if (c == 0) c = compare_variable_names(name, other);
            if (c == 0) {
                // Stored names that differ only in enclosing quotes: place it here, once.
                report(0, msg_box_internal, "Repeated in onesort");
                lo = mid;
                break;
            }
        }
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    std::memmove(list + lo + 1, list + lo, size_t(count - 1 - lo) * 4);
    list[lo] = sym;
}

namespace {

// A value no tag takes (a tag is 28 bits of hash and the plain bit).
constexpr uint32_t no_tag = 0x7FFFFFFFu;

// The tags the hash table holds for its symbols, by symbol offset / sym_entry_words, no_tag
// for the others; empty when a chain of the table does not climb, as a sound one does
// (groups are made in order and joined at the ends of chains).
std::vector<uint32_t> table_tags(model_hnd model)
{
    tag_model_block *m = model_head(model);
    std::vector<uint32_t> tags(size_t{(*model)->curind} / sym_entry_words + 1, no_tag);
    auto keep = [&tags](uint32_t sym, uint32_t tag) {
        if (sym / sym_entry_words < tags.size()) tags[sym / sym_entry_words] = tag;
    };
    const auto size = static_cast<uint32_t>(m->hash_size);
    for (uint32_t h = 0; h < size; h++)
        if (m->hash_buckets[h]) keep(m->hash_buckets[h], m->hash_buckets[size + h]);
    for (uint32_t link = 0; link <= (size - 1) / 3; link++) {
        uint32_t previous = link;
        for (uint32_t group = m->hash_overflow[link]; group; group = m->hash_overflow[group + 4]) {
            if (group <= previous || group + overflow_group_words > m->overflow_capacity) return {};
            previous = group;
            for (uint32_t k = 0; k < 4 && m->hash_overflow[group + k]; k++)
                keep(m->hash_overflow[group + k], overflow_tag(m, group + k));
        }
    }
    return tags;
}

// The table made anew for the symbol count, each named symbol with its tag from tags
// where that has one, else from its name.
void remake_symbol_hash(model_hnd model, const std::vector<uint32_t> &tags)
{
    tag_model_block *m = model_head(model);
    if (m->hash_size < m->symbol_count + 10) m->hash_size = m->symbol_count * 3 / 2 + 53;
    // Each array with its tags behind it, cleared. They keep their memory from one size to
    // the next: the growths of a large model would take fresh pages of the system each time.
    const size_t bucket_bytes = size_t(m->hash_size) * 8;
    m->hash_buckets = static_cast<uint32_t *>(sized_realloc(m->hash_buckets, bucket_bytes));
    std::memset(m->hash_buckets, 0, bucket_bytes);
    m->overflow_capacity = static_cast<uint32_t>(m->hash_size);
    m->overflow_used = static_cast<uint32_t>(m->hash_size) / 3 + 1;
    const size_t overflow_bytes = size_t{overflow_tag_base(m->overflow_capacity)} * 8;
    m->hash_overflow = static_cast<uint32_t *>(sized_realloc(m->hash_overflow, overflow_bytes));
    std::memset(m->hash_overflow, 0, overflow_bytes);

    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < m->symbol_count; i++, sym = next_symbol_off(sym)) {
        if (!named(model, sym)) continue;
        uint32_t tag = sym / sym_entry_words < tags.size() ? tags[sym / sym_entry_words] : no_tag;
        if (tag == no_tag) tag = tag_of_normalised(symbol_name_text(model, sym));
        hash_insert(model, sym, bucket_of(tag, m->hash_size), tag);
    }
}

// The table grown for add_symbol, which keeps it true to the names: the tags come from the
// table it replaces, so that the growths of a large model do not hash every name again.
void grow_symbol_hash(model_hnd model)
{
    remake_symbol_hash(model, hash_ready(model_head(model)) ? table_tags(model) : std::vector<uint32_t>{});
}

}  // namespace

void rebuild_symbol_hash(model_hnd model)
{
    if (!model_head(model)) return;
    remake_symbol_hash(model, {});
}

void rebuild_sorted_symbols(model_hnd model) { rebuild_symbol_hash(model); }

void rename_symbol(model_hnd model, uint32_t sym, char *new_name)
{
    tag_model_block *m = model_head(model);
    if (!m || !sym || !new_name) return;
    if (!hash_ready(m)) rebuild_symbol_hash(model);
    if (!hash_remove(model, sym, stored_hash(model, sym, m->hash_size)))
        report(0, msg_box_internal, "hrename1");
    uint32_t tag = normalise_and_tag(new_name);
    hash_insert(model, sym, bucket_of(tag, m->hash_size), tag);
    // The new text may lie in the name pool itself, which the replacement can move.
    char *copy = scratch_strdup(new_name);
    uint32_t old_name = sym_entry(model, sym)->name;
    uint32_t name_off = hblk_heap_replace_string(m->name_pool, old_name, copy, 0);
    sym_entry(model, sym)->name = name_off;
    int32_t index = list_index_of(model, sym);
    if (index >= 0) onesort(model, index, 0);
    update_variable_list(0, 0, 0);
    close_plausor_dialog();
}

void purge_marked_symbols(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    m->model_flags &= ~model_flag_reusable;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e) continue;
        if (e->flags & sym_flag_redefine) {
            uint32_t eq = e->first_equation;
            while (eq) {
                uint32_t next = equation_record(model, eq)->next;
                hblk_heap_free(m->equation_heap, eq);
                eq = next == eq ? 0 : next;
            }
            e->first_equation = 0;
        }
        if (e->type < sym_type_emptied && !(e->flags & sym_flag_delete)) continue;
        if (e->name) hblk_heap_free(m->name_pool, e->name);
        std::memset(e, 0, sizeof *e);
        e->type = sym_type_emptied;
        m->model_flags |= model_flag_reusable;
    }
    compact_symbol_list(model);
    rebuild_symbol_hash(model);
    if (m->macro_state == 3) m->macro_state = 1;
}

void compact_symbol_list(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || m->symbol_count <= 0) return;
    sort_pending(model);
    uint32_t *list = m->sorted_symbols;
    int32_t front = 0, back = m->symbol_count - 1;
    for (; front < back; front++) {
        if (named(model, list[front])) continue;
        while (back > front && !named(model, list[back])) back--;
        if (back > front) std::swap(list[front], list[back--]);
    }
    while (back >= 0 && !named(model, list[back])) back--;
    if (back >= 1) sort_symbol_range(model, 0, back);
}

void sort_symbol_range(model_hnd model, int32_t lo, int32_t hi)
{
    tag_model_block *m = model_head(model);
    if (!m || lo < 0 || hi >= m->symbol_count) return;
    sort_pending(model);
    uint32_t *list = m->sorted_symbols;
    auto cmp = [model](uint32_t a, uint32_t b) { return compare_entries(model, a, b); };
    while (hi - lo + 1 > 10) {
        int32_t mid = (lo + hi) / 2;
        if (cmp(list[mid], list[lo]) < 0) std::swap(list[mid], list[lo]);
        if (cmp(list[hi], list[lo]) < 0) std::swap(list[hi], list[lo]);
        if (cmp(list[hi], list[mid]) < 0) std::swap(list[hi], list[mid]);
        // The median of three is the pivot; list[lo] and list[hi] bound the scans.
        std::swap(list[mid], list[hi - 1]);
        uint32_t pivot = list[hi - 1];
        int32_t i = lo, j = hi - 1;
        for (;;) {
            while (cmp(list[++i], pivot) < 0) {}
            while (cmp(list[--j], pivot) > 0) {}
            if (i >= j) break;
            std::swap(list[i], list[j]);
        }
        std::swap(list[i], list[hi - 1]);
        // Recurse into the smaller side, loop on the larger.
        if (i - lo < hi - i) {
            sort_symbol_range(model, lo, i - 1);
            lo = i + 1;
        } else {
            sort_symbol_range(model, i + 1, hi);
            hi = i - 1;
        }
    }
    if (hi > lo) selection_sort(model, list, lo, hi);
}

int add_numbered_names(model_hnd model, uint32_t first, uint32_t last, uint32_t **out_array)
{
    const char *first_name = symbol_name_text(model, first);
    const char *last_name = symbol_name_text(model, last);
    if (!first_name || !last_name) return 0;
    size_t first_stem, last_stem;
    long a, b;
    if (!split_numbered(first_name, &first_stem, &a) || !split_numbered(last_name, &last_stem, &b)) return 0;
    // Copies: adding names moves the name pool.
    char *stem = scratch_strdup(first_name);
    stem[first_stem] = '\0';
    char *other_stem = scratch_strdup(last_name);
    other_stem[last_stem] = '\0';
    if (compare_nocase(stem, other_stem) != 0 || b <= a || b - a >= INT32_MAX) return 0;

    int count = static_cast<int>(b - a + 1);
    // A mistyped bound can ask for hundreds of millions of names, which filled the memory for
    // many seconds before the model block refused to grow. Each name needs an entry there.
    const uint64_t room_words = UINT32_MAX / 4 - uint64_t{(*model)->curind};
    if (uint64_t(count - 2) > room_words / (sizeof(tag_sym_entry) / 4)) return -1;
    uint32_t *out = out_array ? static_cast<uint32_t *>(scratch_alloc(size_t(count) * 4)) : nullptr;
    if (out) {
        out[0] = first;
        out[count - 1] = last;
    }
    size_t room = first_stem + 24;
    for (int k = 1; k <= count - 2; k++) {
        char *name = static_cast<char *>(scratch_alloc(room));
        std::snprintf(name, room, "%s%ld", stem, a + k);
        uint32_t sym = add_symbol(model, name, 0, 1);
        if (out) out[k] = sym;
    }
    if (out_array) *out_array = out;
    return count;
}
