// The handle table: first-fit slot allocation from a per-block hint, release, the window
// validity test, drawing-object release and the toolkit-object map.
#include "gui/winemu/handles.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/icon.h>
#include <wx/pen.h>

#include <cstdlib>
#include <cstring>

#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// Hands out handles as addresses of slots in a chain of zero-filled blocks; a record may move
// while its handle stays the same. Allocation searches from current_block onwards, and a release
// moves that start back when an earlier block gains a free slot. The toolkit-object map stores
// only handles and reads each sort key through the record, so an entry has to leave the map while
// its record still holds the same toolkit window. Nothing here takes a lock, so calls must not
// overlap.
PelgorHandleBlock *first_block = nullptr;
PelgorHandleBlock *current_block = nullptr;
int live_records = 0;

// The toolkit-object map: handles sorted by their record's toolkit window address.
PelgorHandle *map_entries = nullptr;
int32_t map_count = 0;
int32_t map_capacity = 0;
constexpr int32_t map_step = 1000;

// Walks the chain and compares plain integers, so the handle is not dereferenced and may hold any
// value. passed_current is written only on a hit, and is true only when the holding block comes
// after current_block; for that block itself it is still false.
PelgorHandleBlock *block_holding(PelgorHandle handle, bool *passed_current)
{
    auto address = reinterpret_cast<uintptr_t>(handle);
    bool passed = false;
    for (PelgorHandleBlock *b = first_block; b; b = b->next) {
        auto begin = reinterpret_cast<uintptr_t>(&b->slots[0]);
        auto end = reinterpret_cast<uintptr_t>(&b->slots[handle_block_slots]);
        if (address >= begin && address < end) {
            if (passed_current) *passed_current = passed;
            return b;
        }
        if (b == current_block) passed = true;
    }
    return nullptr;
}

// The kind is not checked: map entries must be window handles. An empty slot yields null, which
// sorts below every real address.
const void *toolkit_window_of(PelgorHandle handle)
{
    auto *w = static_cast<PelgorWindowRecord *>(*handle);
    return w ? w->toolkit_window : nullptr;
}

}  // namespace

PelgorHandle PelgorAllocHandle(size_t size, uint32_t kind)
{
    if (size < sizeof(PelgorObjectHeader)) size = sizeof(PelgorObjectHeader);
    for (;;) {
        // Null on first use, or when the search has run off the end of the chain because the last
        // block was full.
        if (!current_block) {
            auto *block = static_cast<PelgorHandleBlock *>(calloc(1, sizeof(PelgorHandleBlock)));
            if (!block) return nullptr;
            if (!first_block) {
                first_block = block;
            } else {
                // Appending at the end keeps chain order equal to allocation order, which
                // PelgorFreeHandle relies on to tell earlier blocks from later ones. calloc leaves
                // the hint at 0 and all slots empty.
                PelgorHandleBlock *last = first_block;
                while (last->next) last = last->next;
                last->next = block;
            }
            current_block = block;
        }
        PelgorHandleBlock *b = current_block;
        // Slots above the hint can be in use. With slots 0 to 9 taken, freeing 3 sets the hint to
        // 3; the next allocation takes 3 and sets it to 4, and the one after steps over 4 to 9 and
        // takes 10.
        for (uint32_t i = b->next_free; i < handle_block_slots; ++i) {
            if (b->slots[i]) continue;
            b->next_free = i + 1;
            auto *record = static_cast<PelgorObjectHeader *>(calloc(1, size));
            if (!record) return nullptr;
            record->kind = kind;
            record->size = static_cast<uint32_t>(size);
            record->check = object_check_word;
            b->slots[i] = record;
            ++live_records;
            return &b->slots[i];
        }
        b->next_free = handle_block_slots;
        current_block = b->next;  // null: a new block is appended
    }
}

void PelgorFreeHandle(PelgorHandle handle)
{
    if (!handle || !*handle) return;
    // For a block after the current one only the hint is lowered; allocation gets there later by
    // following next.
    bool passed_current = false;
    PelgorHandleBlock *b = block_holding(handle, &passed_current);
    // A slot outside the table (the shared owner-drawn item DC) is not the table's to free.
    if (!b) return;
    free(*handle);
    --live_records;
    auto index = static_cast<uint32_t>(handle - &b->slots[0]);
    if (index < b->next_free) b->next_free = index;
    b->slots[index] = nullptr;
    // A block before the current one becomes current, so the freed slot is reused first.
    if (!passed_current && b != current_block) current_block = b;
}

int PelgorIsWindow(PelgorHandle handle)
{
    if (!handle) return 0;
    PelgorHandleBlock *b = block_holding(handle, nullptr);
    if (!b) return 0;
    auto offset = reinterpret_cast<uintptr_t>(handle) - reinterpret_cast<uintptr_t>(&b->slots[0]);
    // An address inside the slot array can still fall between two slots, such as offset 12 with
    // 8-byte pointers. It is refused before the slot is read.
    if (offset % sizeof(void *) != 0) return 0;
    auto *record = static_cast<PelgorObjectHeader *>(*handle);
    return record && record->kind == kind_window && record->check == object_check_word;
}

int PelgorGetWindowThreadProcessId(PelgorHandle handle, uint32_t *)
{
    return handle ? 1 : 0;
}

// The toolkit object is deleted before the record, because PelgorFreeHandle releases only the
// record's bytes and would lose the pointer.
int PelgorDeleteObject(PelgorHandle handle)
{
    PelgorObjectHeader *record = PelgorRecordOf(handle);
    if (!record) return 0;
    switch (record->kind) {
    case kind_font:
        delete reinterpret_cast<PelgorFontRecord *>(record)->font;
        break;
    case kind_bitmap:
        delete reinterpret_cast<PelgorBitmapRecord *>(record)->bitmap;
        break;
    case kind_brush: {
        auto *brush = reinterpret_cast<PelgorBrushRecord *>(record);
        // Answers 1 without freeing anything, so the stock handle stays usable for its other
        // holders.
        if (brush->stock) return 1;
        delete brush->brush;
        break;
    }
    case kind_pen: {
        auto *pen = reinterpret_cast<PelgorPenRecord *>(record);
        if (pen->stock) return 1;
        delete pen->pen;
        break;
    }
    // Kinds without a case have only their record freed.
    default:
        break;
    }
    PelgorFreeHandle(handle);
    return 1;
}

int PelgorDestroyIcon(PelgorHandle handle)
{
    auto *icon = PelgorRecordAs<PelgorIconRecord>(handle, kind_icon);
    if (!icon) return 0;
    delete icon->icon;
    PelgorFreeHandle(handle);
    return 1;
}

int PelgorDestroyCursor(PelgorHandle handle)
{
    auto *cursor = PelgorRecordAs<PelgorCursorRecord>(handle, kind_cursor);
    // A stock cursor answers 0, unlike stock pens and brushes in PelgorDeleteObject.
    if (!cursor || cursor->stock) return 0;
    delete cursor->cursor;
    PelgorFreeHandle(handle);
    return 1;
}

PelgorHandle PelgorFindHandleForWindow(const void *object, PelgorHandle handle, int remove)
{
    if (!object) return nullptr;
    auto key = reinterpret_cast<uintptr_t>(object);
    int32_t low = 0, high = map_count - 1;
    while (low <= high) {
        int32_t middle = (low + high) / 2;
        auto at = reinterpret_cast<uintptr_t>(toolkit_window_of(map_entries[middle]));
        if (key > at) {
            low = middle + 1;
        } else if (key < at) {
            high = middle - 1;
        } else {
            // An insert for a window already mapped also ends here and leaves the existing entry
            // unchanged.
            if (!remove) return map_entries[middle];
            // Lowered first, so map_count - middle is the number of entries behind the removed
            // one: removing index 1 of 5 leaves a count of 4 and moves 3.
            --map_count;
            if (map_count == 0) {
                free(map_entries);
                map_entries = nullptr;
                map_capacity = 0;
            } else {
                memmove(&map_entries[middle], &map_entries[middle + 1],
                        sizeof(PelgorHandle) * static_cast<size_t>(map_count - middle));
            }
            return handle;
        }
    }
    if (remove || !handle) return nullptr;
    if (map_count == map_capacity) {
        // realloc goes to a separate pointer so that the old array and its entries survive a
        // failure.
        auto *grown = static_cast<PelgorHandle *>(
            realloc(map_entries, sizeof(PelgorHandle) * static_cast<size_t>(map_capacity + map_step)));
        if (!grown) return nullptr;
        map_entries = grown;
        map_capacity += map_step;
    }
    // After a failed search, low is the index of the first larger address. Inserting 30 into 10,
    // 20, 40 ends with low at 2, so one entry moves up.
    memmove(&map_entries[low + 1], &map_entries[low], sizeof(PelgorHandle) * static_cast<size_t>(map_count - low));
    map_entries[low] = handle;
    ++map_count;
    return handle;
}

int PelgorLiveHandleCount() { return live_records; }
int PelgorMappedWindowCount() { return map_count; }
int PelgorMappedWindowCapacity() { return map_capacity; }

void PelgorReleaseHandleTable()
{
    PelgorHandleBlock *b = first_block;
    while (b) {
        // Read before the block is freed. Empty slots need no test, since free ignores null.
        PelgorHandleBlock *next = b->next;
        for (void *record : b->slots) free(record);
        free(b);
        b = next;
    }
    // With both pointers null the next allocation starts a new chain. Handles given out earlier
    // point into freed blocks and must not be used again.
    first_block = current_block = nullptr;
    live_records = 0;
    free(map_entries);
    map_entries = nullptr;
    map_count = map_capacity = 0;
}

}  // namespace winemu
