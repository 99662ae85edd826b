// The handle table (pages of 50 slots that never move) and plain handle blocks: creation,
// copying, appending with growth, and the used-word mark.
#include "engine/runtime/hblk.h"

#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

#include <cstring>

// ---------------------------------------------------------------------------------------
// Handle table

constexpr int handle_page_slots = 50;

struct tag_handle_page {
    tag_yhndl_ptr slots[handle_page_slots];
    tag_handle_page *next;
};

static tag_handle_page *first_page = nullptr;
static tag_handle_page *current_page = nullptr;
static int next_free_slot = 0;  // first slot of the current page that may be free

tag_hblk_head **handle_new()
{
    if (current_page) {
        for (int i = next_free_slot; i < handle_page_slots; i++) {
            if (!current_page->slots[i]) {
                next_free_slot = i + 1;
                return &current_page->slots[i];
            }
        }
    }
    auto *page = static_cast<tag_handle_page *>(sized_alloc_nofail(sizeof(tag_handle_page)));
    if (!page) {
        report(0, 9, "%s", GetResourceString(msg_no_memory_hblk));
        return nullptr;
    }
    if (!first_page) {
        first_page = page;
    } else {
        tag_handle_page *last = first_page;
        while (last->next) last = last->next;
        last->next = page;
    }
    current_page = page;
    next_free_slot = 1;
    return &page->slots[0];
}

void handle_release(tag_hblk_head **handle)
{
    bool before_current = true;
    for (tag_handle_page *page = first_page; page; page = page->next) {
        if (page == current_page) before_current = false;
        if (handle < &page->slots[0] || handle >= &page->slots[handle_page_slots]) continue;
        *handle = nullptr;
        int index = static_cast<int>(handle - &page->slots[0]);
        if (before_current) {
            current_page = page;
            next_free_slot = index;
        } else if (page == current_page && index < next_free_slot) {
            next_free_slot = index;
        }
        return;
    }
}

void handle_table_free_all()
{
    tag_handle_page *page = first_page;
    while (page) {
        tag_handle_page *next = page->next;
        sized_free(page);
        page = next;
    }
    first_page = nullptr;
    current_page = nullptr;
    next_free_slot = 0;
}

// ---------------------------------------------------------------------------------------
// Plain blocks

static uint32_t bytes_to_words(uint32_t bytes) { return (bytes - 1) / 4 + 1; }

static uint32_t effective_growth(const tag_hblk_head *head)
{
    return head->growth > hblk_max_growth_words ? hblk_default_growth : head->growth;
}

// A block's memory starts with its side record; the handle holds the header's address.
static void *block_memory(tag_hblk_head *head) { return reinterpret_cast<tag_hblk_side *>(head) - 1; }

tag_hblk_head **hblk_create(uint32_t initial_bytes, uint32_t growth_bytes, int segmented)
{
    uint32_t words = initial_bytes == 0 ? hblk_default_growth : bytes_to_words(initial_bytes);
    tag_hblk_head **h = handle_new();
    if (!h) return nullptr;
    void *memory = memory_system_alloc(sizeof(tag_hblk_side) + (static_cast<size_t>(words) + hblk_header_words) * 4);
    if (!memory) {
        handle_release(h);
        report(0, 9, "%s", GetResourceString(msg_no_memory_hblk));
        return nullptr;
    }
    auto *side = static_cast<tag_hblk_side *>(memory);
    *side = tag_hblk_side{};
    side->capacity_words = words + hblk_header_words;
    auto *head = reinterpret_cast<tag_hblk_head *>(side + 1);
    head->flags = segmented ? 1u << 24 : 0;
    head->magic = hblk_magic;
    head->size = words + hblk_header_words;
    head->curind = hblk_header_words;
    head->growth = growth_bytes >= 1 && growth_bytes <= hblk_max_growth_words ? bytes_to_words(growth_bytes)
                                                                               : hblk_default_growth;
    *h = head;
    return h;
}

void hblk_free(tag_hblk_head **h)
{
    if (!h) return;
    if (*h) memory_system_free(block_memory(*h));
    *h = nullptr;
    handle_release(h);
}

void hblk_release(tag_hblk_head **h) { hblk_free(h); }

tag_hblk_head **hblk_copy(tag_hblk_head **h)
{
    if (!h) return nullptr;
    tag_hblk_head *source = *h;
    tag_hblk_head **copy = hblk_create((source->size - hblk_header_words) * 4, source->growth * 4, 0);
    if (!copy) return nullptr;
    // An empty source makes hblk_create give its default room, which is never smaller.
    std::memcpy(*copy, source, static_cast<size_t>(source->size) * 4);
    return copy;
}

// Reallocates the block to total words, zeroing the new ones. False when out of memory.
// Blocks grow by small steps; the memory grows by half again each time it is too small, so
// that a block grown step by step is copied a bounded number of times per word.
bool hblk_resize(tag_hblk_head **h, uint32_t total)
{
    uint32_t old = (*h)->size;
    if (total > hblk_side(h)->capacity_words) {
        constexpr uint32_t max_spare_words = 0x3fffffff;
        uint32_t capacity = hblk_side(h)->capacity_words;
        uint64_t roomy = capacity + uint64_t{capacity} / 2;
        uint32_t words = roomy > total && roomy <= max_spare_words ? static_cast<uint32_t>(roomy) : total;
        void *moved = memory_system_realloc(block_memory(*h), sizeof(tag_hblk_side) + static_cast<size_t>(words) * 4);
        if (!moved && words != total)  // the roomy size may be more than there is
            moved = memory_system_realloc(block_memory(*h), sizeof(tag_hblk_side) + (words = total, size_t{total} * 4));
        if (!moved) return false;
        *h = reinterpret_cast<tag_hblk_head *>(static_cast<tag_hblk_side *>(moved) + 1);
        hblk_side(h)->capacity_words = words;
    }
    if (total > old) std::memset(hblk_ptr(h, old), 0, (static_cast<size_t>(total) - old) * 4);
    (*h)->size = total;
    return true;
}

uint32_t hblk_append(tag_hblk_head **h, uint32_t bytes, int segmented)
{
    if (bytes == 0 || !h) return 0;
    tag_hblk_head *head = *h;
    unsigned handle_id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(h));
    if (hblk_is_segmented(head) != (segmented != 0)) report(0, 10, "HBA3031%s", GetResourceString(msg_internal_inconsistency));
    if (head->magic != hblk_magic) {
        report(0, 0, "blk = 0x%x, bhead->size = %u,bhead->curind  %u", handle_id, head->size, head->curind);
        report(0, 10, "HBA3033=%x%s", handle_id, GetResourceString(msg_internal_inconsistency));
    } else if (hblk_kind(head) != 0) {
        report(0, 10, "HBA3035%s", GetResourceString(msg_internal_inconsistency));
    }

    uint32_t words = bytes_to_words(bytes);
    if (segmented && words >= hblk_segment_words) {
        // No segment can hold it: each try would move it to the next segment for ever.
        report(0, 9, GetResourceString(msg_hblk_record_too_large), words);
        return 0;
    }
    for (;;) {
        head = *h;
        uint64_t end = static_cast<uint64_t>(head->curind) + words;
        if (end > head->size) {
            uint64_t total = end + effective_growth(head);
            if (total * 4 > UINT32_MAX) {
                report(0, 9, GetResourceString(msg_hblk_cannot_grow), handle_id);
                return 0;
            }
            if (!hblk_resize(h, static_cast<uint32_t>(total))) {
                report(0, 9, GetResourceString(msg_no_memory_hblk_grow), words, handle_id);
                return 0;
            }
            head = *h;
        }
        if (segmented && end / hblk_segment_words != head->curind / hblk_segment_words) {
            // Would cross (or end on) a segment boundary: start at the next segment.
            head->curind = static_cast<uint32_t>(end / hblk_segment_words * hblk_segment_words);
            continue;
        }
        uint32_t off = head->curind;
        head->curind += words;
        return off;
    }
}

uint32_t hblk_add_string(tag_hblk_head **h, const char *text)
{
    if (!text) text = "";
    size_t length = std::strlen(text);
    uint32_t off = hblk_append(h, static_cast<uint32_t>(length + 1), 0);
    if (off) std::memcpy(hblk_text(h, off), text, length + 1);
    return off;
}

uint32_t hblk_set_used(tag_hblk_head **h, uint32_t words)
{
    tag_hblk_head *head = *h;
    if (words == 0) return head->curind;
    if (words < head->curind) std::memset(hblk_ptr(h, words), 0, (static_cast<size_t>(head->curind) - words) * 4);
    head->curind = words;
    return words;
}
