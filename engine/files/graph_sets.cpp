// The program-wide graph-set table: handing out, copying, checking and releasing sets,
// their definition lists, and the binary graph-file image of a set.
#include "engine/files/graph_sets.h"

#include <cstring>

#include "engine/files/graph_definitions.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_table.h"

namespace {

constexpr int offsets_step = 10;
constexpr int max_graph_sets = 4096;

// Slot 0 is never used; the table starts with two slots, slot 1 free.
tag_graph_set *sets = nullptr;
// Counts slot 0 too, so valid indexes run from 1 to n_sets - 1, and 0 is free to mean "no set" in
// every result.
int n_sets = 0;

// The table is made on first use, and again if it is used after release_graph_set_table.
void ensure_table()
{
    if (sets) return;
    sets = static_cast<tag_graph_set *>(sized_alloc(2 * sizeof(tag_graph_set)));
    n_sets = 2;
    sets[1].free = 1;
}

uint32_t *alloc_offsets(int count)
{
    // Room is rounded up to a multiple of ten, with at least ten entries: 0 and 10 give 10, 11
    // gives 20. append_definition relies on this and grows the list only when count reaches such a
    // multiple.
    int room = count > 0 ? ((count - 1) / offsets_step + 1) * offsets_step : offsets_step;
    return static_cast<uint32_t *>(sized_alloc(static_cast<size_t>(room) * sizeof(uint32_t)));
}

// The zeroing also clears the free flag, so a cleared slot counts as in use. Callers that give the
// slot up must set free afterwards.
void clear_slot(tag_graph_set *s)
{
    if (s->offsets) sized_free(s->offsets);
    if (s->heap) hblk_free(s->heap);
    if (s->heap2) hblk_free(s->heap2);
    if (s->name && GV.engine_strings) hblk_heap_free(GV.engine_strings, s->name);
    memset(s, 0, sizeof *s);
}

}  // namespace

int graph_set_count()
{
    ensure_table();
    return n_sets;
}

tag_graph_set *graph_set_at(int index)
{
    ensure_table();
    // The pointer is good only until the table next grows; a caller that allocates a slot must
    // look its set up again.
    return index >= 1 && index < n_sets ? &sets[index] : nullptr;
}

const char *graph_set_file_name(const tag_graph_set *set)
{
    return set && set->name && GV.engine_strings ? hblk_text(GV.engine_strings, set->name) : nullptr;
}

void set_graph_set_file_name(tag_graph_set *set, const char *name)
{
    if (!set) return;
    if (!name || !*name) {
        if (set->name) hblk_heap_free(engine_string_heap(), set->name);
        set->name = 0;
        return;
    }
    // Replacing may give the text a new offset, so the result is stored back.
    if (set->name) set->name = hblk_heap_replace_string(engine_string_heap(), set->name, name, 5);
    else set->name = hblk_heap_add_string(engine_string_heap(), name, 5);
}

int find_or_alloc_graph_set(const char *name)
{
    ensure_table();
    if (name) {
        const char *full = expand_path(nullptr, name);
        for (int i = 1; i < n_sets; ++i) {
            const char *own = graph_set_file_name(&sets[i]);
            if (!sets[i].free && own && full && strcmp(own, full) == 0) return i;
        }
        return 0;
    }
    // The slot found is not reserved: until it is initialised, a second call returns the same
    // index. With slot 1 in use in a fresh table, the count grows from 2 to 3 and the result is 2.
    for (int i = 1; i < n_sets; ++i)
        if (sets[i].free) return i;
    if (n_sets >= max_graph_sets) {
        report(0, msg_box_internal, "Bad graphs");
        return 0;
    }
    // The table may move here, which invalidates every tag_graph_set pointer held by a caller.
    sets = static_cast<tag_graph_set *>(sized_realloc(sets, static_cast<size_t>(n_sets + 1) * sizeof(tag_graph_set)));
    memset(&sets[n_sets], 0, sizeof(tag_graph_set));
    sets[n_sets].free = 1;
    return n_sets++;
}

int init_graph_set(int index, const char *name, model_hnd owner)
{
    tag_graph_set *s = graph_set_at(index);
    if (!s) return 0;
    // Whatever the slot still held is freed first, and the zeroed flag marks it in use with state
    // 0.
    clear_slot(s);
    s->owner = owner;
    s->heap = hblk_heap_create(0, 0, 0);
    s->heap2 = hblk_heap_create(0, 0, 1);
    s->offsets = alloc_offsets(0);
    set_graph_set_file_name(s, name);
    return index;
}

void release_graph_set(int index)
{
    tag_graph_set *s = graph_set_at(index);
    if (!s) return;
    clear_slot(s);
    s->free = 1;
    // An edit made from a definition of this set must stop naming it, or a later store would use
    // an offset into a freed heap.
    forget_graph_edit_of_set(index);
}

void release_graph_set_table()
{
    // Free slots were already emptied when they were released, so only those in use need clearing.
    for (int i = 1; i < n_sets; ++i)
        if (!sets[i].free) clear_slot(&sets[i]);
    sized_free(sets);
    sets = nullptr;
    n_sets = 0;
}

int copy_graph_set(int index)
{
    tag_graph_set *from = graph_set_at(index);
    if (!from || from->free) return 0;
    int to_index = find_or_alloc_graph_set(nullptr);
    if (!to_index) return 0;
    from = graph_set_at(index);  // the table may have moved
    tag_graph_set *to = graph_set_at(to_index);
    // The slot comes from the free ones and owns nothing, so it can be zeroed without freeing;
    // this also takes it off the free list.
    memset(to, 0, sizeof *to);
    to->count = from->count;
    to->has_wip = from->has_wip;
    to->offsets = alloc_offsets(from->count);
    // Definitions are found by word offset, not by address, so the same offsets are valid in the
    // copied heap.
    if (from->count > 0 && from->offsets) memcpy(to->offsets, from->offsets, static_cast<size_t>(from->count) * 4);
    to->heap = from->heap ? hblk_copy(from->heap) : nullptr;
    to->heap2 = from->heap2 ? hblk_copy(from->heap2) : nullptr;
    return to_index;
}

tag_graph_set *get_graph_set(int index)
{
    tag_graph_set *s = graph_set_at(index);
    if (!s) {
        report(0, msg_box_internal, "Bad graphs");
        return nullptr;
    }
    // Only a tools-only set is turned away by state; changed sets pass. Code that must reach a set
    // in any state uses graph_set_at.
    if (s->state == -1) {
        report(0, msg_box_error, "Bad incorrectly loaded user tools");
        return nullptr;
    }
    return s;
}

void note_graph_set_changed(tag_graph_set *set)
{
    if (set) set->state = 1;
}

void append_definition(tag_graph_set *set, uint32_t offset, int wip)
{
    if (!set) return;
    if (!set->offsets) set->offsets = alloc_offsets(0);
    // The list is full exactly when count is a nonzero multiple of ten: at count 10 it grows to 20
    // entries before the eleventh is stored.
    if (set->count > 0 && set->count % offsets_step == 0)
        set->offsets = static_cast<uint32_t *>(
            sized_realloc(set->offsets, static_cast<size_t>(set->count + offsets_step) * sizeof(uint32_t)));
    set->offsets[set->count++] = offset;
    // The flag is only ever raised here; appending a finished definition later does not clear it.
    if (wip) set->has_wip = 1;
}

uint32_t find_graph_definition(tag_graph_set *set, const char *name, uint32_t skip)
{
    if (!set || !set->heap || !name) return 0;
    for (int i = 0; i < set->count; ++i) {
        uint32_t off = set->offsets[i];
        // Lets a definition be checked for a clash without matching itself, as when it is renamed.
        // A skip of 0 excludes nothing, since 0 is not a definition's offset.
        if (off == skip) continue;
        const tag_graph_head *h = graph_at<tag_graph_head>(set->heap, off);
        const char *own = graph_text(set->heap, h->name);
        if (own && compare_nocase_n(own, name) == 0) return off;
    }
    return 0;
}

int read_binary_graph_set(int index, int file, int version, const char *path, int quiet, int tools_only)
{
    tag_graph_set *s = graph_set_at(index);
    if (!s) return 0;
    // The record is read into a local image, and only magic, count and has_wip are used. Its
    // pointer and name fields belonged to the process that wrote it and must never reach the slot.
    tag_graph_set image{};
    bool image_ok = rundata_read_exact(file, &image, sizeof image) == 1;
    if (image_ok && image.magic != graph_set_magic) {
        report(0, msg_error, GetResourceString(msg_not_graph_file), path);
        image_ok = false;
    }
    clear_slot(s);
    bool ok = false;
    if (image_ok && image.count >= 0) {
        s->count = image.count;
        s->has_wip = image.has_wip;
        s->offsets = alloc_offsets(image.count);
        ok = image.count == 0 ||
             rundata_read_exact(file, s->offsets, static_cast<int64_t>(image.count) * 4) == 1;
        // The blocks follow one another in the file, offsets, heap, heap2, so each is read only
        // when the one before it succeeded.
        if (ok) s->heap = read_run_header_block(file, 0, static_cast<uint32_t>(version));
        if (s->heap) s->heap2 = read_run_header_block(file, 0, static_cast<uint32_t>(version));
        ok = ok && s->heap && s->heap2;
        // every definition offset must lie inside the heap
        for (int i = 0; ok && i < s->count; ++i)
            ok = s->offsets[i] >= hblk_header_words &&
                 s->offsets[i] + graph_def_chunk_bytes / 4 <= (*s->heap)->size;
    }
    file_close_handle(file);
    if (!ok) {
        // A partly read set is dropped whole: its blocks are freed and the slot goes back to the
        // free ones, so no caller sees half a set.
        clear_slot(s);
        s->free = 1;
        if (!quiet) report(0, msg_box_error, GetResourceString(msg_graph_file_incomplete), path);
        return 0;
    }
    set_graph_set_file_name(s, expand_path(nullptr, path));
    s->owner = nullptr;
    s->state = tools_only ? -1 : 0;
    return index;
}
