// The handle table (pages of 50 slots that never move) and plain handle blocks: creation,
// copying, appending with growth, and the used-word mark.
#include "engine/runtime/hblk.h"

#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

// ---------------------------------------------------------------------------------------
// Handle table
//
// Every thread that makes or frees a handle block reaches the table (workers open and run
// models while the main thread reads settings and messages), so the table changes only
// under its lock. The free slots form one list, so that taking and releasing a slot take
// constant time however many pages there are. A page lies at a multiple of its own size:
// a slot's page is its address rounded down, and the set of pages says whether that is a
// page of the table at all. A slot is handed out again only after it was released, and a
// second release of it is ignored: it would put the slot on the list twice.
//
// The rule: every read and write of the table itself (its pages, the free list and the
// in-use marks) is under the lock, on whichever thread, and nothing else is. A slot's
// contents, the block it points at, belong to the thread that holds the handle, from
// handle_new until handle_release, which clears the slot under the lock.

constexpr size_t handle_page_bytes = 1024;
constexpr int handle_page_slots = 50;

struct tag_handle_page {
    tag_yhndl_ptr slots[handle_page_slots];
    tag_yhndl_ptr *free_link[handle_page_slots];  // while a slot is free: the next free slot
    uint8_t in_use[handle_page_slots];
    tag_handle_page *next;  // every page, for the engine's end
};
static_assert(sizeof(tag_handle_page) <= handle_page_bytes);
static_assert(offsetof(tag_handle_page, slots) == 0);

namespace {

struct handle_table {
    std::mutex lock;
    tag_handle_page *first_page = nullptr;
    tag_yhndl_ptr *free_slots = nullptr;
    std::unordered_set<uintptr_t> pages;
};

// Never destroyed: a worker or a static object's destructor may still release a handle
// while the program ends.
handle_table &table()
{
    static handle_table *const the_table = new handle_table;
    return *the_table;
}

tag_handle_page *page_of(const tag_yhndl_ptr *slot)
{
    return reinterpret_cast<tag_handle_page *>(reinterpret_cast<uintptr_t>(slot) & ~(uintptr_t{handle_page_bytes} - 1));
}

// The slot's index on its page; -1 for an address that is no slot of the table.
int slot_index(const handle_table &t, const tag_yhndl_ptr *slot)
{
    tag_handle_page *page = page_of(slot);
    if (!t.pages.count(reinterpret_cast<uintptr_t>(page))) return -1;
    uintptr_t offset = reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(page);
    if (offset % sizeof(tag_yhndl_ptr) != 0 || offset / sizeof(tag_yhndl_ptr) >= handle_page_slots) return -1;
    return static_cast<int>(offset / sizeof(tag_yhndl_ptr));
}

// A new page whose slots, but for the first, go on the free list; null without memory.
tag_handle_page *add_page(handle_table &t)
{
    auto *page = static_cast<tag_handle_page *>(memory_system_alloc_aligned(handle_page_bytes, handle_page_bytes));
    if (!page) return nullptr;
    try {
        t.pages.insert(reinterpret_cast<uintptr_t>(page));
    } catch (const std::bad_alloc &) {
        memory_system_free(page);
        return nullptr;
    }
    page->next = t.first_page;
    t.first_page = page;
    for (int i = handle_page_slots - 1; i >= 1; i--) {
        page->free_link[i] = t.free_slots;
        t.free_slots = &page->slots[i];
    }
    page->in_use[0] = 1;
    return page;
}

}  // namespace

tag_hblk_head **handle_new()
{
    handle_table &t = table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (tag_yhndl_ptr *slot = t.free_slots) {
            tag_handle_page *page = page_of(slot);
            auto index = slot - page->slots;
            t.free_slots = page->free_link[index];
            page->free_link[index] = nullptr;
            page->in_use[index] = 1;
            return slot;
        }
        if (tag_handle_page *page = add_page(t)) return &page->slots[0];
    }
    // Outside the lock: the report ends the engine's work and may not come back.
    report(0, 9, "%s", GetResourceString(msg_no_memory_hblk));
    return nullptr;
}

void handle_release(tag_hblk_head **handle)
{
    handle_table &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    int index = slot_index(t, handle);
    if (index < 0) return;
    tag_handle_page *page = page_of(handle);
    if (!page->in_use[index]) return;
    *handle = nullptr;
    page->in_use[index] = 0;
    page->free_link[index] = t.free_slots;
    t.free_slots = handle;
}

void handle_table_free_all()
{
    handle_table &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    tag_handle_page *page = t.first_page;
    while (page) {
        tag_handle_page *next = page->next;
        memory_system_free(page);
        page = next;
    }
    t.first_page = nullptr;
    t.free_slots = nullptr;
    t.pages.clear();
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
    if (total > old) {
        tag_hblk_side *side = hblk_side(h);
        if (side->grows_ahead && total > side->present_words) {
            constexpr uint32_t ahead_words = 16384;
            uint32_t to = static_cast<uint32_t>(std::min<uint64_t>(side->capacity_words, uint64_t{total} + ahead_words));
            memory_system_prefault(hblk_ptr(h, old), (static_cast<size_t>(to) - old) * 4);
            side->present_words = to;
        }
        std::memset(hblk_ptr(h, old), 0, (static_cast<size_t>(total) - old) * 4);
    }
    (*h)->size = total;
    return true;
}

void hblk_grow_ahead(tag_hblk_head **h, bool on)
{
    if (!h || !*h) return;
    tag_hblk_side *side = hblk_side(h);
    if (on) {
        side->grows_ahead = 1;
        return;
    }
    uint32_t size = (*h)->size;
    if (side->present_words > size)
        memory_system_release_pages(hblk_ptr(h, size), (static_cast<size_t>(side->present_words) - size) * 4);
    side->grows_ahead = 0;
    side->present_words = 0;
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
