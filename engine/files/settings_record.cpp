// Access to the settings-record fields that model files carry: heap texts, the kept
// blocks and the reference-mode sets.
#include "engine/files/settings_record.h"

#include <cstring>

#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"

tag_hblk_head **settings_heap(tag_model_settings *s)
{
    // The heap is made on first demand, so a record that never stores a text or a kept block has
    // none.
    if (!s->heap) s->heap = hblk_heap_create(0, 0, 0);
    return s->heap;
}

const char *settings_heap_text(tag_model_settings *s, uint32_t off)
{
    // A missing heap counts as no text here and is not created, so reading leaves the record
    // unchanged.
    if (!s || !off || !s->heap) return nullptr;
    return hblk_text(s->heap, off);
}

void set_settings_text(tag_model_settings *s, uint32_t *field, const char *text, uint32_t spare)
{
    tag_hblk_head **heap = settings_heap(s);
    if (!text || !*text) {
        if (*field) hblk_heap_free(heap, *field);
        *field = 0;
        return;
    }
    // the heap may move while it grows: the field lives in the record, not in the heap
    uint32_t old = *field;
    *field = old ? hblk_heap_replace_string(heap, old, text, spare) : hblk_heap_add_string(heap, text, spare);
}

// The member pointer selects which offset field of the record stands for the block, so both kinds
// share one path: a non-zero offset is reused, a zero one is filled only when make is set.
template <typename T>
static T *kept_block(tag_model_settings *s, uint32_t tag_settings_lines::*member, int make)
{
    tag_settings_lines *f = settings_lines(s);
    if (!(f->*member)) {
        if (!make) return nullptr;
        f->*member = hblk_heap_alloc(settings_heap(s), sizeof(T), 1, 0);
        if (!(f->*member)) return nullptr;
    }
    // The address is worked out from the offset on each call. A caller must not hold it across a
    // call that adds to the settings heap, since growth can move the chunk.
    return reinterpret_cast<T *>(hblk_bytes(s->heap, f->*member));
}

tag_kept_block_a *kept_block_a(tag_model_settings *s, int make)
{
    return kept_block<tag_kept_block_a>(s, &tag_settings_lines::kept_block_a, make);
}

tag_kept_block_b *kept_block_b(tag_model_settings *s, int make)
{
    return kept_block<tag_kept_block_b>(s, &tag_settings_lines::kept_block_b, make);
}

int32_t refmode_set_count(tag_model_settings *s)
{
    // The stored count is clamped to the pointer array: 40 gives 16, and -3 or a null record gives
    // 0.
    int32_t n = s ? s->owned_record_count : 0;
    return n < 0 ? 0 : n > max_refmode_sets ? max_refmode_sets : n;
}

tag_refmode_set *refmode_set(tag_model_settings *s, int32_t index)
{
    if (index < 0 || index >= refmode_set_count(s)) return nullptr;
    return static_cast<tag_refmode_set *>(s->owned_records[index]);
}

tag_refmode_set *new_refmode_set(tag_model_settings *s, const char *name, int32_t room)
{
    int32_t n = refmode_set_count(s);
    if (n >= max_refmode_sets) return nullptr;
    // The slots follow the head in one block: room 10 takes 24 + 11 * 104 = 1168 bytes.
    size_t bytes = sizeof(tag_refmode_set) + sizeof(tag_refmode_slot) * static_cast<size_t>(room + 1);
    auto *set = static_cast<tag_refmode_set *>(sized_alloc(bytes));
    memset(set, 0, bytes);
    set->store = hblk_heap_create(0, 0, 0);
    set->name = hblk_heap_add_string(set->store, name, 0);
    set->room = room;
    s->owned_records[n] = set;
    s->owned_record_count = n + 1;
    *settings_field<int32_t>(s, settings_refmode_current_byte) = n;
    return set;
}

tag_refmode_set *refmode_set_make_room(tag_model_settings *s, int32_t index)
{
    tag_refmode_set *set = refmode_set(s, index);
    // A missing set leaves here as null, and a set with a free slot is returned unmoved.
    if (!set || set->n_used < set->room) return set;
    // growing zeroes the new slots
    int32_t room = set->n_used + 10;
    size_t bytes = sizeof(tag_refmode_set) + sizeof(tag_refmode_slot) * static_cast<size_t>(room + 1);
    auto *grown = static_cast<tag_refmode_set *>(sized_realloc(set, bytes));
    if (!grown) return nullptr;
    grown->room = room;
    // Earlier pointers to the set or its slots are stale from here on.
    s->owned_records[index] = grown;
    return grown;
}

int remove_refmode_set(tag_model_settings *s, int32_t index)
{
    tag_refmode_set *set = refmode_set(s, index);
    if (!set) return 0;
    int32_t n = refmode_set_count(s);
    // The heap goes first, because its handle is stored in the block freed next.
    hblk_free(set->store);
    sized_free(set);
    // Later sets move down one index: removing 1 of 4 puts 2 and 3 at 1 and 2, and entry 3 is
    // cleared.
    for (int32_t i = index; i + 1 < n; i++) s->owned_records[i] = s->owned_records[i + 1];
    s->owned_records[n - 1] = nullptr;
    s->owned_record_count = n - 1;
    return 1;
}

float *refmode_points(tag_refmode_set *set, tag_refmode_slot *slot)
{
    // The slot must belong to this set, as its offset counts within that set's store.
    if (!slot->points || slot->n_points <= 0) return nullptr;
    return reinterpret_cast<float *>(hblk_bytes(set->store, slot->points));
}
