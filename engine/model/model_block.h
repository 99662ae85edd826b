// The model block: one segmented handle block holding a 252-byte header and the 88-byte
// symbol entries, with the records that hang off it (equation records, subscript records,
// the settings record); creating, copying, stamping and freeing a model; and the offset
// accessors through which every other area reads it.
//
// The block is stored word for word in run data files: every field below keeps its byte
// offset. Host pointers and handles (the u64 fields) mean nothing in a file and are made
// again by the reader. References inside a model are 32-bit word offsets, 0 meaning none.
//
// Model block (byte offsets from the block start):
//   0    20  hblk head
//   20   u64 level_slot_count      28  u64 memory_slot_count    36  u32 root_group
//   40   u64 aux_slot_count        48  u64 lookup_count
//   56   equation_heap  64 text_pool  72 comment_pool  80 name_pool  88 record_pool
//   96   units_block   104 range_block  112 uses_block              (handles)
//   120  sketch_views  128 sorted_symbols  136 hash_buckets  144 hash_overflow (pointers)
//   152  u32 overflow_used        156  u32 overflow_capacity
//   160  lookup_records  168 run_structure (handle)  176 run_heap (handle)
//   184  value_vector  192 slot_types  200 list_cache  208 run_file_block (handle)
//   216  4 unused                 220  settings (pointer, unaligned)
//   228  i32 symbol_count         232  i32 hash_size               236  i32 obsolete block count
//   240  i16 sketch_view_count    242  2 x i16 model file writer   246  i16 string_slot_count
//   248  u32 keyword_attr_word   252 4 unused   256 u8 text_read   257 u8 model_flags
//   258  u8 check_state   259 u8 check_passed
//   260  u8 sketch_refresh   261 2 sketch bytes   263 u8 macro_state   264 3 check bytes
//   267  u8 tool_entry   268 u8 model_options   269 u8   270 u8 stamp mark   271 u8 opened
//   272  first symbol entry (word 68)
//
// A built-in function's entry keeps its table data in reused fields: first_slot the
// function code, builtin_arg_count, builtin_units_rule, comment and group the two nibbles
// of the argument-form byte, options the extra-argument count, builtin_kind and
// builtin_restriction.
//
// Symbol entries lie back to back from word 68, 22 words each, except that an entry which
// would reach a multiple of 16384 words starts at that multiple (see next_symbol_off).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/runtime/hblk.h"

struct tag_model_settings;
struct tag_expr_node;

typedef tag_hblk_head **model_hnd;

#pragma pack(push, 4)

struct tag_model_block {
    tag_hblk_head head;
    uint64_t level_slot_count;   // slot 0 (TIME) plus every level element
    uint64_t memory_slot_count;  // levels not defined by INTEG and memory-function auxiliaries
    uint32_t root_group;         // symbol of the root group entry
    uint64_t aux_slot_count;
    uint64_t lookup_count;
    tag_hblk_head **equation_heap;  // segmented heap of equation records
    tag_hblk_head **text_pool;      // stored equation and units texts (segmented heap)
    tag_hblk_head **comment_pool;   // comments and option texts (segmented heap)
    tag_hblk_head **name_pool;      // symbol names (heap)
    tag_hblk_head **record_pool;    // subscript records (172 bytes) and option records (12)
    tag_hblk_head **units_block;
    tag_hblk_head **range_block;    // built by the model check, null until then
    tag_hblk_head **uses_block;     // built by the model check, null until then
    struct tag_sketch_view *sketch_views;
    uint32_t *sorted_symbols;       // sized block, (symbol_count / 10 + 1) x 10 entries
    uint32_t *hash_buckets;         // sized block, hash_size words
    uint32_t *hash_overflow;        // sized block, overflow_capacity words
    uint32_t overflow_used;
    uint32_t overflow_capacity;
    void *lookup_records;           // lookup_count records of 64 bytes
    tag_hblk_head **run_structure;
    tag_hblk_head **run_heap;
    double *value_vector;
    uint8_t *slot_types;
    tag_hblk_head ***list_cache;    // cached-list table (4036 bytes: 500 handle slots, then the entry count and a
                                    // pointer to its own block of entries, freed with it), or null
    tag_hblk_head **run_file_block;
    int16_t sketch_resolution[2];  // dots per inch (x, y) of the screen the views were laid out on, 0 unknown
    tag_model_settings *settings;
    int32_t symbol_count;           // entries of the ordered list, emptied ones included
    int32_t hash_size;
    uint8_t unused_236[4];          // run data files: count of obsolete blocks after the name pool
    int16_t sketch_view_count;
    int16_t writer_fields[2];
    int16_t string_slot_count;
    uint32_t keyword_attr_word;     // first word of the keyword-attribute store; 0 when empty
    uint32_t arrays_serial;         // serial of the run arrays the last check made (this_session().run_arrays_made)
    uint8_t text_read;              // model_text_whole once read or made new; model_text_partial
    uint8_t model_flags;            // model_flag_reusable and the model check's bits
    uint8_t check_state;
    uint8_t check_passed;           // 1 when the last check ended without error
    uint8_t sketch_refresh;         // 2 when a name was changed from an equation editor
    uint8_t sketch_bytes[2];
    uint8_t macro_state;
    uint8_t check_bytes_264[3];
    uint8_t tool_entry;             // 1-based analysis-tool entry, 0 when none
    uint8_t model_options;          // model_option_strict_units
    uint8_t byte_269;
    uint8_t stamp_mark;             // 13 once stamp_model_info ran
    uint8_t opened;                 // 1 once the model was opened or made new
};

struct tag_sym_entry {
    uint32_t name;            // name_pool offset; 0 for an emptied entry
    uint32_t first_equation;  // equation_heap offset of the first equation record
    uint32_t units_text;      // text_pool offset; for a unit symbol its units record
    uint32_t units;           // units_block record, 0 when none
    uint32_t subscripts;      // record_pool offset; scalar_sub_rec for no subscripts
    uint32_t comment;         // comment_pool offset
    union {
        float range_min;      // missing value when none
        uint32_t range_record;  // subscript element or range: its record in range_block
        uint32_t builtin_arg_count;
    };
    union {
        float range_max;
        uint32_t builtin_units_rule;
    };
    uint64_t uses;            // model check: list pointer, then offset in uses_block
    int64_t first_slot;       // element: index in its range (low 32 bits)
    uint64_t constraint_bytes;  // constraint: pointer to one byte per element
    uint32_t group;
    uint32_t options;         // record_pool offset of the first option record
    float range_step;
    union {
        uint32_t owner;       // comment entry: the symbol it belongs to
        struct {
            int16_t builtin_kind;
            int16_t builtin_restriction;
        };
    };
    uint64_t unused_72;
    uint16_t flags;           // sym_flag_...
    uint16_t tool_word;
    uint8_t type;             // a node_code; sym_type_emptied for an emptied entry
    uint8_t sketch_byte;
    uint8_t zero_86;
    uint8_t macro_byte;
};

struct tag_sub_rec {
    uint32_t next;            // next record of the model's chain, 0 at the end
    uint32_t element_count;   // product of the dimension sizes
    uint64_t dim_values[8];   // kept by the model check
    int64_t strides[8];       // slot distance between neighbouring elements
    uint32_t ranges[8];       // subscript range symbol of each dimension
    int16_t n_dims;
    int16_t spare;
};

// Equation record header; the 12-byte nodes follow at byte 20.
struct tag_eq_rec {
    uint32_t next;            // next equation of the same symbol, 0 at the end
    uint32_t text;            // stored text in text_pool, 0 when none
    uint32_t line;            // 0-based input line
    uint32_t zero[2];
};

#pragma pack(pop)

static_assert(sizeof(tag_model_block) == 272);
static_assert(offsetof(tag_model_block, level_slot_count) == 20);
static_assert(offsetof(tag_model_block, root_group) == 36);
static_assert(offsetof(tag_model_block, aux_slot_count) == 40);
static_assert(offsetof(tag_model_block, equation_heap) == 56);
static_assert(offsetof(tag_model_block, name_pool) == 80);
static_assert(offsetof(tag_model_block, record_pool) == 88);
static_assert(offsetof(tag_model_block, uses_block) == 112);
static_assert(offsetof(tag_model_block, sketch_views) == 120);
static_assert(offsetof(tag_model_block, sorted_symbols) == 128);
static_assert(offsetof(tag_model_block, overflow_used) == 152);
static_assert(offsetof(tag_model_block, lookup_records) == 160);
static_assert(offsetof(tag_model_block, value_vector) == 184);
static_assert(offsetof(tag_model_block, list_cache) == 200);
static_assert(offsetof(tag_model_block, run_file_block) == 208);
static_assert(offsetof(tag_model_block, settings) == 220);
static_assert(offsetof(tag_model_block, symbol_count) == 228);
static_assert(offsetof(tag_model_block, hash_size) == 232);
static_assert(offsetof(tag_model_block, sketch_view_count) == 240);
static_assert(offsetof(tag_model_block, string_slot_count) == 246);
static_assert(offsetof(tag_model_block, keyword_attr_word) == 248);
static_assert(offsetof(tag_model_block, text_read) == 256);
static_assert(offsetof(tag_model_block, model_flags) == 257);
static_assert(offsetof(tag_model_block, check_passed) == 259);
static_assert(offsetof(tag_model_block, sketch_refresh) == 260);
static_assert(offsetof(tag_model_block, macro_state) == 263);
static_assert(offsetof(tag_model_block, tool_entry) == 267);
static_assert(offsetof(tag_model_block, model_options) == 268);
static_assert(offsetof(tag_model_block, stamp_mark) == 270);
static_assert(offsetof(tag_model_block, opened) == 271);

static_assert(sizeof(tag_sym_entry) == 88);
static_assert(offsetof(tag_sym_entry, range_min) == 24);
static_assert(offsetof(tag_sym_entry, uses) == 32);
static_assert(offsetof(tag_sym_entry, first_slot) == 40);
static_assert(offsetof(tag_sym_entry, group) == 56);
static_assert(offsetof(tag_sym_entry, range_step) == 64);
static_assert(offsetof(tag_sym_entry, owner) == 68);
static_assert(offsetof(tag_sym_entry, builtin_restriction) == 70);
static_assert(offsetof(tag_sym_entry, flags) == 80);
static_assert(offsetof(tag_sym_entry, type) == 84);
static_assert(offsetof(tag_sym_entry, macro_byte) == 87);

static_assert(sizeof(tag_sub_rec) == 172);
static_assert(offsetof(tag_sub_rec, strides) == 72);
static_assert(offsetof(tag_sub_rec, ranges) == 136);
static_assert(offsetof(tag_sub_rec, n_dims) == 168);

static_assert(sizeof(tag_eq_rec) == 20);

constexpr uint32_t model_header_bytes = 252;
constexpr uint32_t first_symbol_off = 68;
constexpr uint32_t sym_entry_words = 22;
constexpr uint32_t scalar_sub_rec = 5;     // shared record of every variable without subscripts
constexpr uint32_t units_list_head_word = 5;  // word of units_block holding the list head
constexpr int32_t initial_hash_size = 100;
constexpr uint32_t overflow_group_words = 5;
constexpr uint32_t sub_rec_bytes = 172;

// model_flags
// text_read: the text reader read the whole text (or the model was made new), or kept the
// model although part of its file's text could not be read.
constexpr uint8_t model_text_whole = 2;
constexpr uint8_t model_text_partial = 1;
constexpr uint8_t model_flag_reusable = 0x01;  // the ordered list holds emptied entries
constexpr uint8_t model_flag_comment_entry = 0x20;
constexpr uint8_t model_option_startup_notes = 0x01;  // the notes are shown when the model opens
constexpr uint8_t model_option_strict_units = 0x08;

// Symbol flags.
constexpr uint16_t sym_flag_sketch = 0x0001;
constexpr uint16_t sym_flag_placeholder_eq = 0x0002;
constexpr uint16_t sym_flag_kind_set = 0x0020;
constexpr uint16_t sym_flag_supplementary = 0x0200;
constexpr uint16_t sym_flag_range_placeholder = 0x0400;
constexpr uint16_t sym_flag_redefine = 0x1000;
constexpr uint16_t sym_flag_delete = 0x2000;
constexpr uint16_t sym_flag_library_macro = 0x4000;
constexpr uint8_t sym_type_emptied = 255;

// --- the settings record (a 5216-byte zero-filled sized block) ---
// Only the fields the model store itself sets, tests or frees are named; the rest belong
// to the run data files, model files and tools, which name their own parts of it.
#pragma pack(push, 4)
struct tag_model_settings {
    uint8_t run_header_0[4];
    char model_info[76];            // "(date) From file", at most 75 characters
    uint8_t run_header_80[12];
    uint32_t version;               // 364 for a new model
    uint8_t run_header_96[108];
    tag_hblk_head **owner;          // the model that owns the record
    uint8_t run_header_212[108];
    tag_hblk_head **heap;           // the record's own heap block for texts
    uint8_t fields_328[800];
    void *owned_records[16];        // count at owned_record_count; first field a handle
    int32_t owned_record_count;
    uint8_t fields_1260[64];
    uint32_t time_label;            // offset in heap of the time base's label text
    uint8_t fields_1328[48];
    uint32_t display_run_count;     // runs to unload when the record goes
    uint8_t fields_1380[164];
    uint32_t time_label_set;        // the time base shows time_label instead of its name
    uint8_t fields_1548[14];
    uint8_t package_open;           // the open package belongs to this model
    uint8_t fields_1563;
    uint8_t owns_runs;
    uint8_t fields_1565[1611];
    void *spell_words;              // string list
    uint8_t fields_3184[2024];
    void *error_words;              // string list, or null
};
#pragma pack(pop)
static_assert(sizeof(tag_model_settings) == 5216);
static_assert(offsetof(tag_model_settings, model_info) == 4);
static_assert(offsetof(tag_model_settings, version) == 92);
static_assert(offsetof(tag_model_settings, owner) == 204);
static_assert(offsetof(tag_model_settings, heap) == 320);
static_assert(offsetof(tag_model_settings, owned_records) == 1128);
static_assert(offsetof(tag_model_settings, owned_record_count) == 1256);
static_assert(offsetof(tag_model_settings, time_label) == 1324);
static_assert(offsetof(tag_model_settings, display_run_count) == 1376);
static_assert(offsetof(tag_model_settings, time_label_set) == 1544);
static_assert(offsetof(tag_model_settings, package_open) == 1562);
static_assert(offsetof(tag_model_settings, owns_runs) == 1564);
static_assert(offsetof(tag_model_settings, spell_words) == 3176);
static_assert(offsetof(tag_model_settings, error_words) == 5208);

constexpr uint32_t model_settings_bytes = 5216;
constexpr uint32_t model_settings_header_bytes = 320;
constexpr uint32_t model_settings_version = 364;
constexpr int model_info_max = 75;

// --- accessors: every address is valid only until the block (or pool) next grows ---

// Address of word off of the model block; null for off 0 or a null model.
// Inline: every symbol and equation access passes through here.
inline uint32_t *model_ptr(model_hnd model, uint32_t off)
{
    if (!off || !model || !*model) return nullptr;
    return hblk_ptr(model, off);
}

inline tag_model_block *model_head(model_hnd model)
{
    return model && *model ? reinterpret_cast<tag_model_block *>(*model) : nullptr;
}
// The symbol entry at word offset sym; null for sym 0, a null model, or an offset at which
// no whole entry lies inside the block's words in use (a stale or damaged reference must
// not read past the symbol table).
inline tag_sym_entry *sym_entry(model_hnd model, uint32_t sym)
{
    if (sym < first_symbol_off || !model || !*model) return nullptr;
    if (static_cast<uint64_t>(sym) + sym_entry_words > (*model)->curind) return nullptr;
    return reinterpret_cast<tag_sym_entry *>(model_ptr(model, sym));
}
// Loops over the ordered symbol list meet the entries in name order, which is not their
// order in the block: in a large model each entry is a cache miss, and so is its first
// equation record. Such a loop calls this at index i of the list it walks (count entries)
// to have the entry some places ahead fetched, and the equation record of an entry fetched
// earlier, while it works on entry i. An entry mostly spans two cache lines (its name and
// its kind lie at either end), so both are fetched. A loop that reads the equations of few
// entries passes with_equation false: fetching an entry's equation reads that entry's first
// word, which stalls the loop when the entry has not come in yet, and the loops that only
// test a kind ran slower with it. Always inlined: the compiler takes a call that only
// prefetches for one without effect and drops it.
[[gnu::always_inline]] inline void prefetch_symbol_in_list(model_hnd model, const uint32_t *list, int32_t count,
                                                           int32_t i, bool with_equation = true)
{
    constexpr int32_t entry_ahead = 16, equation_ahead = 8;
    const tag_model_block *m = model_head(model);
    const uint64_t used = (*model)->curind;
    auto listed_entry = [&](int32_t k) -> const unsigned char * {
        if (k >= count) return nullptr;
        uint32_t sym = list[k];
        if (sym < first_symbol_off || static_cast<uint64_t>(sym) + sym_entry_words > used) return nullptr;
        return reinterpret_cast<const unsigned char *>(model_ptr(model, sym));
    };
    if (const unsigned char *entry = listed_entry(i + entry_ahead)) {
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + sizeof(tag_sym_entry) - 1);
    }
    if (!with_equation) return;
    if (const unsigned char *entry = listed_entry(i + equation_ahead)) {
        uint32_t eq = reinterpret_cast<const tag_sym_entry *>(entry)->first_equation;
        if (eq && m->equation_heap && eq < (*m->equation_heap)->size)
            __builtin_prefetch(hblk_ptr(m->equation_heap, eq));
    }
}
// The same for a loop over the model's own ordered list.
[[gnu::always_inline]] inline void prefetch_listed_symbol(model_hnd model, int32_t i, bool with_equation = true)
{
    const tag_model_block *m = model_head(model);
    prefetch_symbol_in_list(model, m->sorted_symbols, m->symbol_count, i, with_equation);
}
// The subscript record at off of the record pool (scalar_sub_rec for 0).
tag_sub_rec *sub_record(model_hnd model, uint32_t off);
// The subscript record of a symbol; null for symbol 0.
tag_sub_rec *symbol_sub_record(model_hnd model, uint32_t sym);
// The equation record at off of the equation heap, and its first node; null for 0.
tag_eq_rec *equation_record(model_hnd model, uint32_t eq_off);
tag_expr_node *equation_nodes(model_hnd model, uint32_t eq_off);
// Text at off of a pool handle; the empty text for off 0 or a null pool.
inline const char *pool_text(tag_hblk_head **pool, uint32_t off)
{
    if (!off || !pool || !*pool) return "";
    return hblk_text(pool, off);
}
// The stored name of a symbol; null for symbol 0, the empty text for an emptied entry.
inline const char *symbol_name_text(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return nullptr;
    return pool_text(model_head(model)->name_pool, e->name);
}

// Walking entries in block order: the entry after sym, skipping to the next segment when
// the entry behind sym would reach (or end on) a segment boundary, as hblk_append places it.
inline uint32_t next_symbol_off(uint32_t sym)
{
    uint32_t next = sym + sym_entry_words;
    uint32_t boundary = (sym / hblk_segment_words + 1) * hblk_segment_words;
    return next + sym_entry_words >= boundary ? boundary : next;
}

// --- life cycle ---

// A new, registered model: Time, with with_time_equation also its INTEG equation and
// INITIAL TIME, FINAL TIME, TIME STEP and SAVEPER, and the root group named after the
// file ("." plus the lower-case base name without extension; "." without a file).
model_hnd new_model(const char *file_name, int with_time_equation, int report_unknown);
// Frees the model and everything it owns; null is ignored. keep_tool_entry 1 leaves its
// analysis-tool entry alone.
void free_model(model_hnd model, int keep_tool_entry);
void free_model_settings(model_hnd model);
// A registered deep copy (every block its own); null for null. Without copy_settings the
// copy has no settings record; with it, a fresh record holding the source's first 320
// bytes.
model_hnd duplicate_model(model_hnd model, int copy_settings);
// Writes model_info: "(date) From name", at most 75 characters. Needs a settings record.
void stamp_model_info(model_hnd model, const char *file_name);
// The file name part of a model_info text (after ")" and six more characters), scratch.
char *model_info_file_name(const char *info);
// Looks up the symbols of model's control variables afresh, as work does that may have
// changed its names (an open, a check, an edit), and keeps them for builtin_symbols.
void cache_builtin_symbols(model_hnd model);
// The symbols of model's control variables: those cache_builtin_symbols last found for
// model, looked up afresh when they were last looked up in another model.
const struct tag_builtin_symbols &builtin_symbols(model_hnd model);
// The symbol of model's Time, 0 when it has none: for work on a model it is given, which
// is not always the one the session's cache was made for.
uint32_t model_time_symbol(model_hnd model);

// Grows the scanner's token log (parse_state.buffers.token_log) by 512 bytes.
void grow_token_log();
