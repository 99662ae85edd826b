// Heap blocks: handle blocks that keep a free list of chunks by word offset (layout in
// hblk.h), their growth across segments, texts stored in them, and allocation spread
// evenly over an array of heap blocks.
#include "engine/runtime/hblk.h"

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

#include <atomic>
#include <bit>
#include <iterator>
#include <cstring>

constexpr uint32_t free_list_head = 5;  // word holding the first free chunk's offset
constexpr uint32_t first_chunk = 7;
constexpr uint32_t split_surplus = 16;  // a larger surplus is split off as a free chunk

static std::atomic<bool> double_free_reported{false};

static unsigned handle_id(tag_hblk_head **h) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)); }

tag_hblk_head **hblk_heap_create(uint32_t initial_bytes, uint32_t growth_bytes, int segmented)
{
    // Room for the list head, one chunk of at least a word, and the sentinel.
    if (initial_bytes != 0 && initial_bytes < 20) initial_bytes = 20;
    tag_hblk_head **h = hblk_create(initial_bytes, growth_bytes, 0);
    if (!h) return nullptr;
    tag_hblk_head *head = *h;
    uint32_t size = head->size;
    head->flags = segmented ? (1u << 24) | (uint32_t{hblk_kind_segmented_heap} << 16)
                            : uint32_t{hblk_kind_heap} << 16;
    head->curind = size;
    uint32_t *w = hblk_ptr(h, 0);
    w[free_list_head] = first_chunk;
    w[first_chunk - 1] = (size - 9) * 4;
    w[first_chunk] = size - 1;
    return h;
}

// True when next can follow off in a free list of a block of size words. A list that
// does not climb would make the walks below run for ever.
static bool link_ok(uint32_t off, uint32_t next, uint32_t size) { return next > off && next < size; }

static void report_broken_list() { report(0, 10, "CBLKFL1040%s", GetResourceString(msg_internal_inconsistency)); }

// Lowest largest-chunk size of each fit class but the first, ascending: a start link whose
// chunks before it are at most M large is kept in the class of M.
constexpr uint32_t fit_class_bytes[] = {0, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
static_assert(std::size(fit_class_bytes) == hblk_fit_classes);
static_assert(hblk_fit_classes <= 32, "class_links_set has a bit for each class");

static bool start_link_ok(uint32_t link, uint32_t size)
{
    return link != 0 && link < size && (link == free_list_head || link >= first_chunk);
}

// Forgets every start link; the capacity and the growth ahead stay.
static void forget_start_links(tag_hblk_side *side)
{
    tag_hblk_side kept{};
    kept.capacity_words = side->capacity_words;
    kept.grows_ahead = side->grows_ahead;
    kept.present_words = side->present_words;
    *side = kept;
}

// Keeps link, before which no free chunk is larger than max, as its class's start link
// when it lies further than the one kept. Links only move forward, since a free list climbs.
static void keep_class_link(tag_hblk_side *side, uint32_t link, uint32_t max)
{
    int c = hblk_fit_classes - 1;
    while (c > 0 && fit_class_bytes[c] > max) c--;
    if (side->class_link[c] < link) {
        side->class_link[c] = link;
        side->class_max[c] = max;
        side->class_links_set |= 1u << c;
    }
}

// First fit on the free list. Returns the chunk's offset or 0; *last_size gets the size of
// the last non-empty chunk passed. Sets *broken when the list is damaged.
//
// The free list keeps the small leftovers at the ends of filled segments, so a walk from
// its head grows with the heap. With may_start_late, a request that none of the chunks
// before a start link can hold (they are all no larger) starts there: the same chunk is
// found, in constant time while the requests go to the growing end. The side record's
// start link serves requests of at least below_max; the class links serve smaller ones,
// which would otherwise walk from the head each time a larger request has passed a
// leftover. Then *last_size counts only the chunks walked; callers that need it whole
// pass false.
static uint32_t heap_first_fit(tag_hblk_head **h, uint32_t bytes, bool may_start_late, uint32_t *last_size,
                               bool *broken)
{
    uint32_t *w = hblk_ptr(h, 0);
    uint32_t size = (*h)->size;
    tag_hblk_side *side = hblk_side(h);
    const uint32_t hint = side->start_link;
    uint32_t link = free_list_head;
    uint32_t before_max = 0;  // no chunk before the one link leads to is larger
    bool at_hint = hint == 0;
    bool from_start_link = false;
    if (may_start_late && start_link_ok(hint, size) && bytes >= side->below_max) {
        link = hint;
        before_max = side->below_max;
        at_hint = true;
        from_start_link = true;
    }
    // The class links are read and kept only by requests the start link does not serve, so
    // that the common request, at the growing end, costs no more than before.
    const bool class_walk = may_start_late && !from_start_link;
    if (class_walk) {
        for (int c = 0; c < hblk_fit_classes; c++) {
            if (!(side->class_links_set & (1u << c))) continue;
            uint32_t class_link = side->class_link[c];
            if (side->class_max[c] <= bytes && class_link > link && start_link_ok(class_link, size)) {
                link = class_link;
                before_max = side->class_max[c];
            }
        }
        // Only a walk that passes the start link may move it: one that finds its chunk
        // earlier would set it back, and larger requests would walk again from there.
        if (link != hint && link != free_list_head) at_hint = hint == 0 || link >= hint;
    }
    *last_size = 0;
    for (uint32_t off = w[link]; off != 0; link = off, off = w[off]) {
        if (!link_ok(link, off, size)) {
            *broken = true;
            return 0;
        }
        if (link == hint) at_hint = true;
        uint32_t chunk_size = w[off - 1];
        if (chunk_size > bytes) {
            uint32_t kept = off;  // what link leads to afterwards
            if (chunk_size - bytes > split_surplus) {
                uint32_t rounded = (bytes + 3) & ~3u;
                uint32_t rest = off + rounded / 4 + 2;  // one word of slack, then its size word
                w[rest - 1] = chunk_size - rounded - 8;
                w[rest] = w[off];
                w[link] = rest;
                w[off - 1] = rounded;
                kept = rest;
            } else {
                w[link] = w[off];
                kept = 0;
            }
            if (at_hint) {
                // Reached at or past the start link: the chunks before this one are known.
                side->start_link = link;
                side->below_max = before_max;
            } else if (hint == off) {
                // The start link was this chunk's own next-word.
                side->start_link = kept ? kept : link;
            }
            // A class link that was this chunk's next-word moves to the smaller rest, or back.
            for (uint32_t set = side->class_links_set; set != 0; set &= set - 1) {
                uint32_t &class_link = side->class_link[std::countr_zero(set)];
                if (class_link == off) class_link = kept ? kept : link;
            }
            if (class_walk) keep_class_link(side, link, before_max);
            std::memset(&w[off], 0, w[off - 1]);
            return off;
        }
        if (chunk_size > before_max) {
            if (class_walk) keep_class_link(side, link, before_max);
            before_max = chunk_size;
        }
        if (chunk_size != 0) *last_size = chunk_size;
    }
    return 0;
}

// Offset of the word that links to the old sentinel (the list head when no chunk is
// free), or 0 when the list is damaged. The walk starts at the furthest start link of the
// side record, all of which lie before the sentinel.
static uint32_t link_to_sentinel(tag_hblk_head **h)
{
    uint32_t *w = hblk_ptr(h, 0);
    uint32_t size = (*h)->size;
    const tag_hblk_side *side = hblk_side(h);
    uint32_t link = start_link_ok(side->start_link, size) ? side->start_link : free_list_head;
    for (uint32_t class_link : side->class_link)
        if (start_link_ok(class_link, size) && class_link > link) link = class_link;
    while (w[link] != size - 1) {
        if (!link_ok(link, w[link], size)) return 0;
        link = w[link];
    }
    return link;
}

static bool crosses_segment(uint64_t total, uint32_t old_size)
{
    return total > hblk_segment_words - 1 && total / hblk_segment_words != old_size / hblk_segment_words;
}

// Grows a heap block for a request of bytes that found no fit. False when it cannot grow
// (not within the segment, out of memory, damaged list).
static bool heap_grow(tag_hblk_head **h, uint32_t bytes, int may_grow, uint32_t segment, uint32_t last_size)
{
    tag_hblk_head *head = *h;
    uint32_t old = head->size;
    uint32_t growth = head->growth > hblk_max_growth_words ? hblk_default_growth : head->growth;
    uint32_t needed = (bytes - 1) / 4 + 2;
    uint64_t total = uint64_t{old} + needed + growth;
    if (crosses_segment(total, old)) {
        // Room for the size word and first chunk of the new segment; never end within
        // the first four words of a segment, where that chunk would have no room.
        total += 4;
        if (total % hblk_segment_words < 4) total = total / hblk_segment_words * hblk_segment_words + 4;
    }
    if (!may_grow) {
        uint64_t limit = uint64_t{segment} * hblk_segment_words + hblk_segment_words - 1;
        if (total > limit) {
            total = limit;
            if (total + last_size / 4 < uint64_t{old} + needed) return false;
        }
    }
    if (total <= old) return false;
    if (total >= hblk_max_heap_words) {
        report(0, 9, "%s", GetResourceString(msg_heap_block_too_large));
        return false;
    }

    uint32_t link = link_to_sentinel(h);
    if (link == 0) {
        report_broken_list();
        return false;
    }
    uint32_t *w = hblk_ptr(h, 0);
    bool extend = link != free_list_head && link + w[link - 1] / 4 + 2 == old;
    if (!extend && total < uint64_t{old} + 2) return false;  // the old sentinel needs a word of data

    // The chunk that grows is the last before the sentinel; a start link that is its own
    // next-word would now pass a larger chunk.
    if (extend && hblk_side(h)->start_link == link) forget_start_links(hblk_side(h));
    if (extend)
        for (int c = 0; c < hblk_fit_classes; c++)
            if (hblk_side(h)->class_link[c] == link) {
                hblk_side(h)->class_link[c] = 0;
                hblk_side(h)->class_links_set &= ~(1u << c);
            }
    auto new_size = static_cast<uint32_t>(total);
    if (!hblk_resize(h, new_size)) {
        if (may_grow) report(0, 9, GetResourceString(msg_no_memory_heap_grow), needed, handle_id(h));
        return false;
    }
    w = hblk_ptr(h, 0);
    uint32_t chunk;
    if (extend) {
        chunk = link;
        w[chunk - 1] += (new_size - old) * 4;
    } else {
        chunk = old - 1;  // the old sentinel becomes a free chunk; its link already points here
        w[chunk - 1] = (new_size - old - 1) * 4;
    }
    w[chunk] = new_size - 1;
    w[new_size - 2] = 0;
    w[new_size - 1] = 0;
    if (crosses_segment(new_size, old)) {
        uint32_t segment_start = new_size / hblk_segment_words * hblk_segment_words;
        uint32_t start = segment_start + 1;
        w[segment_start] = (new_size - start - 2) * 4;
        w[start] = new_size - 1;
        w[chunk - 1] = (segment_start - chunk) * 4;
        w[chunk] = start;
    }
    (*h)->size = new_size;
    (*h)->curind = new_size;
    return true;
}

uint32_t hblk_heap_alloc(tag_hblk_head **h, uint32_t bytes, int may_grow, uint32_t segment)
{
    if (bytes == 0) return 0;
    if ((*h)->magic != hblk_magic) report(0, 10, "CBLKNM1033%x,%s", handle_id(h), GetResourceString(msg_internal_inconsistency));
    if (bytes > hblk_max_heap_request) {
        report(0, 9, "%s", GetResourceString(msg_heap_request_too_large));
        return 0;
    }
    for (;;) {
        uint32_t last_size = 0;
        bool broken = false;
        // only a growth held to a segment reads last_size
        uint32_t off = heap_first_fit(h, bytes, may_grow != 0, &last_size, &broken);
        if (off) return off;
        if (broken) {
            report_broken_list();
            return 0;
        }
        if (!heap_grow(h, bytes, may_grow, segment, last_size)) return 0;
    }
}

static void report_double_free()
{
    if (!double_free_reported.exchange(true)) report(0, 10, "CBF2023%s", GetResourceString(msg_internal_inconsistency));
}

// True when nothing lies between chunk and the chunk at next but next's size word and,
// behind a chunk split off a larger one, its slack word: no live chunk (a size word and a
// data word at least) fits there, so the two can become one. Taking in the words between
// keeps a split chunk's slack when it is freed, instead of losing it for good.
static bool touches(const uint32_t *w, uint32_t chunk, uint32_t next)
{
    return uint64_t{chunk} * 4 + w[chunk - 1] + 8 >= uint64_t{next} * 4;
}

void hblk_heap_free(tag_hblk_head **h, uint32_t off)
{
    if (off == 0) return;
    tag_hblk_head *head = *h;
    uint8_t kind = hblk_kind(head);
    bool kind_ok = hblk_is_segmented(head) ? kind == hblk_kind_segmented_heap : kind == hblk_kind_heap;
    if (!kind_ok || head->magic != hblk_magic) {
        report(0, 10, "CBF1013%s", GetResourceString(msg_internal_inconsistency));
        return;
    }
    uint32_t size = head->size;
    // An offset outside the chunk area can be no chunk of this block.
    if (off < first_chunk || off >= size - 1) {
        report_double_free();
        return;
    }
    uint32_t *w = hblk_ptr(h, 0);
    uint32_t previous = 0;  // 0: the list head
    uint32_t next = w[free_list_head];
    while (next != 0 && next < off) {
        if (!link_ok(previous ? previous : free_list_head, next, size)) break;
        previous = next;
        next = w[next];
    }
    if (next == 0 || next == off || !link_ok(previous ? previous : free_list_head, next, size)) {
        report_double_free();
        return;
    }

    forget_start_links(hblk_side(h));  // a freed chunk may lie before a start link
    uint32_t chunk;
    if (previous != 0 && touches(w, previous, off)) {
        w[previous - 1] = (off - previous) * 4 + w[off - 1];
        chunk = previous;
    } else {
        w[previous ? previous : free_list_head] = off;
        chunk = off;
    }
    if (touches(w, chunk, next) && w[next - 1] != 0) {
        w[chunk - 1] = (next - chunk) * 4 + w[next - 1];
        w[chunk] = w[next];
    } else {
        w[chunk] = next;
    }
}

uint32_t hblk_heap_add_string(tag_hblk_head **h, const char *text, uint32_t extra_bytes)
{
    if (!text || !*text) return 0;
    size_t length = std::strlen(text);
    uint32_t off = hblk_heap_alloc(h, static_cast<uint32_t>(length + extra_bytes), 1, 0);
    // The zero falls into the chunk's surplus or its slack word.
    if (off) std::memcpy(hblk_text(h, off), text, length + 1);
    return off;
}

uint32_t hblk_heap_replace_string(tag_hblk_head **h, uint32_t off, const char *text, uint32_t extra_bytes)
{
    if (off == 0) return hblk_heap_add_string(h, text, extra_bytes);
    if (!text || !*text) {
        hblk_heap_free(h, off);
        return 0;
    }
    size_t length = std::strlen(text);
    if (length < hblk_chunk_size(h, off)) {
        std::memcpy(hblk_text(h, off), text, length + 1);
        return off;
    }
    hblk_heap_free(h, off);
    return hblk_heap_add_string(h, text, extra_bytes);
}

uint32_t hblk_multi_alloc(tag_hblk_head ***blocks, int32_t count, uint32_t bytes, int32_t *block_index,
                          int32_t *start, int32_t *round)
{
    if (bytes == 0) return 0;
    constexpr int32_t max_rounds = 1000;
    while (*round < max_rounds) {
        for (int32_t i = *start; i < count; i++) {
            if (!blocks[i]) {
                blocks[i] = bytes < 2001 ? hblk_heap_create(0, 0, 0)
                                         : hblk_heap_create((bytes + 2000) * 4, bytes + 2000, 0);
                if (!blocks[i]) return 0;
            }
            uint32_t off = hblk_heap_alloc(blocks[i], bytes, 0, static_cast<uint32_t>(*round));
            if (off) {
                *block_index = i;
                *start = i;
                return off;
            }
        }
        *start = 0;
        ++*round;
    }
    report(0, 9, GetResourceString(msg_no_heap_room), bytes);
    return 0;
}
