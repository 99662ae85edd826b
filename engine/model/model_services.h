// Services that the model store calls in layers not built yet (run data files, analysis
// tools, sketch views, the variable chooser and the GUI bridge), with
// headless bodies. Each is replaced by the real one when its layer is built.
#pragma once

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

// Unloads every loaded run (all 0: only those not marked to keep), through the service
// that the loaded runs install with their first load; before that no run is loaded.
void unload_all_runs(int all);
void set_unload_all_runs_service(void (*service)(int all));

// The analysis-tool entry (the model's graph set) with 1-based index, and freeing one,
// through the services the graph-set table installs; before that there is no entry.
void *analysis_tool_entry(int index);
void free_tool_entry(void *entry);
void set_tool_entry_services(void *(*lookup)(int index), void (*release)(void *entry));

// Hides and destroys the model-test dialog when open. Headless: never open.
void close_plausor_dialog();

// Marks the variable chooser's name list out of date (0, 0, 0). Headless: no chooser.
void update_variable_list(int a, int b, int c);

// A text stored as a rich-text document, as plain text in scratch memory; other texts
// unchanged. Headless: every text is taken as plain.
const char *rich_text_to_plain(const char *text);
