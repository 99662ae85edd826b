// The sketch view record as the model store sees it, and the toolkit-GUI switch. What the
// model store calls in the layers above it goes through engine_services.h.
#pragma once

#include "engine/runtime/engine_services.h"

#include <cstdint>

struct tag_hblk_head;

// A sketch view record (136 bytes, in the model's sketch_views array).
//   0    table of u32 object offsets (word offsets into pool)
//   8    handle of the view's record pool, which holds the objects
//   72   u16 object count (entry 0 unused)   74 u16 table capacity
//   133  bit 0: the table entries are object offsets
// An object has its kind byte at byte 2 and a data-block pointer at byte 4 (unaligned):
// kinds 30 to 39 own that sized block, kinds 40 to 47 borrow it.
struct tag_sketch_view {
    uint32_t *objects;
    tag_hblk_head **pool;
    uint8_t fields_16[56];
    uint16_t object_count;
    uint16_t capacity;
    uint8_t fields_76[57];
    uint8_t table_flags;
    uint8_t fields_134[2];
};
static_assert(sizeof(tag_sketch_view) == 136);
constexpr uint8_t sketch_view_object_offsets = 0x01;
constexpr uint32_t sketch_object_kind_byte = 2;
constexpr uint32_t sketch_object_data_byte = 4;

// True while the toolkit GUI is in use.
bool toolkit_gui_active();
