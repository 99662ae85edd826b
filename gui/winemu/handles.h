// The handle table of the window-system emulation: every emulated object (window, drawing
// context, pen, brush, font, bitmap, icon, cursor, menu, region, memory block, file search)
// is known only by a handle, the address of one slot of a chained table of slot blocks.
//
// Handle block layout (one calloc block, chained in allocation order):
//   offset 0   4 bytes      next-free hint: slot index where the search starts
//   offset 8   8 bytes      next block, null for the last
//   offset 16  8 x 1000     slots; a slot holds the record's address, 0 when free
// Object record: 12-byte header (kind, size with header, check word) then kind fields.
// Main thread only: workers reach these through the request slots.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winemu {

// The address of a slot; the slot holds the record's address. Null means none.
using PelgorHandle = void **;

enum PelgorHandleKind : uint32_t {
    kind_icon = 1,
    kind_font = 2,
    kind_dc = 3,
    kind_menu = 6,
    kind_window = 7,
    kind_cursor = 8,
    kind_bitmap = 10,
    kind_brush = 11,
    kind_pen = 12,
    kind_file_search = 13,
    kind_global_memory = 14,
    kind_region = 15,
};

constexpr uint32_t object_check_word = 0xF3E7AD1Fu;
constexpr int handle_block_slots = 1000;

struct PelgorObjectHeader {
    uint32_t kind;
    uint32_t size;   // record bytes, header included
    uint32_t check;  // object_check_word
};
static_assert(sizeof(PelgorObjectHeader) == 12);

struct PelgorHandleBlock {
    uint32_t next_free;
    PelgorHandleBlock *next;
    void *slots[handle_block_slots];
};

// A zero-filled record of size bytes (header included) with its header filled in; null
// when no memory (the table stays usable). size below the header size is raised to it.
PelgorHandle PelgorAllocHandle(size_t size, uint32_t kind);
// Frees the record and empties the slot; the caller has already deleted toolkit objects
// the record owns. Null or an empty slot is ignored.
void PelgorFreeHandle(PelgorHandle handle);

// The record a handle names, or null for a null handle or an empty slot. A pointer is
// valid only until the next call that may move the record (menus, memory blocks).
inline PelgorObjectHeader *PelgorRecordOf(PelgorHandle handle)
{
    return handle ? static_cast<PelgorObjectHeader *>(*handle) : nullptr;
}
template <class T>
T *PelgorRecordAs(PelgorHandle handle, uint32_t kind)
{
    PelgorObjectHeader *h = PelgorRecordOf(handle);
    return h && h->kind == kind ? reinterpret_cast<T *>(h) : nullptr;
}
// Writes a moved record's new address into its slot (records that grow).
inline void PelgorRebindHandle(PelgorHandle handle, void *record) { *handle = record; }

// Safe on any value: 1 only for a slot of the table holding a live window record.
int PelgorIsWindow(PelgorHandle handle);
// 1 for any non-null handle; the process-id pointer is never written.
int PelgorGetWindowThreadProcessId(PelgorHandle handle, uint32_t *process_id);
// Releases a drawing object (font, bitmap, brush, pen, region, ...): 1, or 0 for a null
// handle or an empty slot. Stock pens and brushes stay and still answer 1.
int PelgorDeleteObject(PelgorHandle handle);
// 1 when the record was an icon (cursor without stock flag) and is freed, else 0.
int PelgorDestroyIcon(PelgorHandle handle);
int PelgorDestroyCursor(PelgorHandle handle);

// The toolkit-object map (sorted by toolkit window address). Look up: (object, 0, 0);
// insert: (object, handle, 0) gives the handle already mapped when there is one, 0 when
// the map cannot grow; remove: (object, any, 1) gives the second argument or 0.
PelgorHandle PelgorFindHandleForWindow(const void *object, PelgorHandle handle, int remove);

// Counts for tests and the exit check: live records, and entries of the map.
int PelgorLiveHandleCount();
int PelgorMappedWindowCount();
// Capacity of the map's array (0 when freed); for tests.
int PelgorMappedWindowCapacity();
// Frees every block, the records still in it (not their toolkit objects) and the map.
void PelgorReleaseHandleTable();

}  // namespace winemu
