// Reference-mode entries: storing edited points and checking a set against the model.
#include "engine/files/refmode_store.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"

namespace {

constexpr int32_t refmode_growth = 10;

// What an entry's key becomes while the settings pass to a rebuilt model: the names, in
// the pool. The entry's first bytes hold the record's address in place of the key.
struct tag_refmode_names {
    const char *variable;
    const char *elements[8];
    int32_t n_elements;
};
// The record's address is copied over the key's bytes, so a pointer must fit within a key.
static_assert(sizeof(tag_refmode_names *) <= sizeof(tag_var_element));

// Never gives null or an empty text, so a missing name can be told from a real one when
// symbol_of_text turns "?" back into 0.
const char *symbol_text_or_mark(model_hnd model, uint32_t symbol)
{
    const char *text = symbol ? symbol_name_text(model, symbol) : nullptr;
    return text && *text ? text : "?";
}

uint32_t symbol_of_text(model_hnd model, const char *text)
{
    if (!text || !std::strcmp(text, "?")) return 0;
    std::string copy = text;  // the lookup may fold the case of what it is given
    return find_symbol(model, copy.data(), 0);
}

// The value area holds n x values followed by n y values, 8 bytes a point: for 3 points it is 24
// bytes and y starts at byte 12. With n = 0 the area is kept and only the count drops.
bool fill_entry(tag_refmode_set *set, tag_refmode_slot *slot, const float *x, const float *y, int32_t n)
{
    // n_points also stands for the capacity of the area. After 5 points and then 3, storing 4
    // allocates again, although the old area would hold them.
    if (n > 0 && slot->n_points < n) {
        // The new area is obtained before the old one is freed, so a failure leaves the entry's
        // points as they were.
        uint32_t area = hblk_heap_alloc(set->store, static_cast<uint32_t>(n) * 8, 1, 0);
        if (!area) return false;
        if (slot->points) hblk_heap_free(set->store, slot->points);
        slot->points = area;
    }
    slot->n_points = n;
    if (n > 0) {
        auto *data = reinterpret_cast<float *>(hblk_bytes(set->store, slot->points));
        std::memcpy(data, x, sizeof(float) * static_cast<size_t>(n));
        std::memcpy(data + n, y, sizeof(float) * static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

int32_t current_refmode_set_index(tag_model_settings *s)
{
    if (!s || refmode_set_count(s) == 0) return -1;
    int32_t index = *settings_field<int32_t>(s, settings_refmode_current_byte);
    // A stored index out of range falls back to the first set: 5 with three sets gives 0.
    return index >= 0 && index < refmode_set_count(s) ? index : 0;
}

void set_current_refmode_set_index(tag_model_settings *s, int32_t index)
{
    if (s && index >= 0 && index < refmode_set_count(s)) *settings_field<int32_t>(s, settings_refmode_current_byte) = index;
}

int32_t store_refmode_points(tag_model_settings *s, const tag_var_element *key, const float *x, const float *y,
                             int32_t n)
{
    int32_t current = current_refmode_set_index(s);
    tag_refmode_set *set = refmode_set(s, current);
    if (!set || !set->store || n < 0) return -1;

    int32_t found = -1, empty = -1;
    // Goes on past the first empty entry, because the key may still follow; taking the empty one
    // at once would leave two entries for the same key.
    for (int32_t i = 0; i < set->n_used && found < 0; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        if (compare_var_element(refmode_slot_key(slot), key) == 0) found = i;
        else if (empty < 0 && slot->n_points <= 0) empty = i;
    }
    if (found < 0 && empty >= 0) {
        found = empty;
        *refmode_slot_key(refmode_slot(set, found)) = *key;
    }
    if (found < 0) {
        if (set->n_used >= set->room) {
            int32_t room = set->n_used + refmode_growth;
            size_t bytes = sizeof(tag_refmode_set) + sizeof(tag_refmode_slot) * static_cast<size_t>(room + 1);
            auto *grown = static_cast<tag_refmode_set *>(sized_realloc(set, bytes));
            if (!grown) return -1;
            set = grown;
            // The reallocation may have moved the set, so the settings must get the new address at
            // once, before fill_entry can fail and return.
            s->owned_records[current] = set;
            set->room = room;
        }
        found = set->n_used;
        tag_refmode_slot *slot = refmode_slot(set, found);
        // Memory gained by growing is not cleared. fill_entry reads n_points and points, and stray
        // values there could skip the allocation or free an area that was never given out.
        std::memset(slot, 0, sizeof(*slot));
        *refmode_slot_key(slot) = *key;
        if (!fill_entry(set, slot, x, y, n)) return -1;
        // Counted only once its points are stored, so a failed fill leaves no half-made entry in
        // the set.
        set->n_used++;
    } else if (!fill_entry(set, refmode_slot(set, found), x, y, n)) {
        return -1;
    }
    set->spare = 1;  // edited
    return found;
}

// An entry's key is resolved to its slot in the model, and each slot is remembered at its first
// use. Entries resolving to slots 7, 7 and 0 give {1, 2} and {2, 1}: the second repeats the first,
// the third names nothing.
std::vector<tag_refmode_problem> refmode_set_problems(model_hnd model, tag_refmode_set *set)
{
    std::vector<tag_refmode_problem> problems;
    if (!set) return problems;
    std::set<int64_t> seen;
    for (int32_t i = 0; i < set->n_used; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        // Emptied entries keep their old key, which is no problem as long as they hold no points.
        if (slot->n_points <= 0) continue;
        int64_t at = var_element_slot(model, refmode_slot_key(slot));
        if (at <= 0) problems.push_back({i, 1});
        else if (!seen.insert(at).second) problems.push_back({i, 2});
    }
    return problems;
}

// The entry stays counted in n_used, so the indexes of the others do not shift;
// store_refmode_points can reuse it later.
void empty_refmode_entry(tag_refmode_set *set, int32_t entry)
{
    if (!set || entry < 0 || entry >= set->n_used) return;
    tag_refmode_slot *slot = refmode_slot(set, entry);
    if (slot->points) hblk_heap_free(set->store, slot->points);
    // Must become 0 with the free, or the next fill_entry would free the same area again.
    slot->points = 0;
    slot->n_points = 0;
}

// The two directions belong in pairs. A second pass to names without the way back would read the
// stored addresses as symbols.
BlockPool *convert_refmode_set_names(model_hnd model, BlockPool *pool, int to_names)
{
    tag_model_settings *s = settings_of(model);
    if (to_names) {
        if (!s) return nullptr;
        BlockPool *names = pool ? pool : create_block_pool(0);
        if (!names) return nullptr;
        for (int32_t i = 0; i < refmode_set_count(s); i++) {
            tag_refmode_set *set = refmode_set(s, i);
            for (int32_t e = 0; set && e < set->n_used; e++) {
                tag_var_element *key = refmode_slot_key(refmode_slot(set, e));
                auto *record = static_cast<tag_refmode_names *>(block_pool_alloc(names, sizeof(tag_refmode_names), 0));
                *record = {};
                // Limited to 0 to 8, the size of the elements array: 12 becomes 8 and -1 becomes
                // 0. The way back relies on this and does not check again.
                record->n_elements = key->n_elements < 0 ? 0 : key->n_elements > 8 ? 8 : key->n_elements;
                record->variable = block_pool_strdup(names, symbol_text_or_mark(model, key->variable));
                for (int32_t k = 0; k < record->n_elements; k++)
                    record->elements[k] = block_pool_strdup(names, symbol_text_or_mark(model, key->elements[k]));
                *key = {};
                // Copies the address itself, not the record, so the pool must live until the names
                // are turned back.
                std::memcpy(key, &record, sizeof record);
            }
        }
        return names;
    }
    if (!pool) return nullptr;
    for (int32_t i = 0; s && i < refmode_set_count(s); i++) {
        tag_refmode_set *set = refmode_set(s, i);
        for (int32_t e = 0; set && e < set->n_used; e++) {
            tag_var_element *key = refmode_slot_key(refmode_slot(set, e));
            tag_refmode_names *record;
            // Taken out before the key is cleared, since the address is held nowhere else.
            std::memcpy(&record, key, sizeof record);
            *key = {};
            if (!record) continue;
            key->variable = symbol_of_text(model, record->variable);
            key->n_elements = record->n_elements;
            for (int32_t k = 0; k < record->n_elements; k++) key->elements[k] = symbol_of_text(model, record->elements[k]);
        }
    }
    // Freed only after the last name has been looked up, and also when the model has no settings
    // and the loop did not run.
    free_block_pool(pool);
    return nullptr;
}
