// The model block's life cycle: making a new model, copying and freeing it with everything
// it owns, stamping its information text, caching the built-in symbols, and the offset
// accessors; and the growth of the scanner's token log.
#include "engine/model/model_block.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/model/embedded_model_text.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/names.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"

namespace {

constexpr int list_cache_slots = 500;
// The 500 handles of 8 bytes fill bytes 0 to 3999 of the table, so the pointer to the entry block
// lies behind them, past the entry count.
constexpr size_t list_cache_entry_array_byte = 4008;  // the run data file's layout of the table
constexpr uint32_t lookup_record_bytes = 64;
// One 20-byte equation header plus the five 12-byte nodes filled in add_time_equation: 20 + 5 x 12
// = 80. Another node there needs 12 more bytes here.
constexpr uint32_t time_equation_bytes = 80;
constexpr uint32_t token_log_step = 512;
constexpr int file_kind_binary_model_x = 40;
constexpr const char *time_comment = "Internally defined simulation time.";

// add_symbol normalises names in place: hand it a writable copy of a fixed name.
uint32_t add_fixed_name(model_hnd model, const char *fixed, const char *fallback, int report_unknown)
{
    return add_symbol(model, scratch_strdup(fixed ? fixed : fallback), 0, report_unknown);
}

uint32_t find_fixed_name(model_hnd model, const char *fixed, const char *fallback)
{
    return find_symbol(model, scratch_strdup(fixed ? fixed : fallback), 0);
}

// A symbol of 0, as when a name could not be added, finds no entry and is passed over.
void set_scalar(model_hnd model, uint32_t sym)
{
    if (tag_sym_entry *e = sym_entry(model, sym)) e->subscripts = scalar_sub_rec;
}

// Time's equation: LEVEL (NAME Time), INTEG (NUMBER 1.0), NAME INITIAL TIME.
void add_time_equation(model_hnd model, uint32_t time_sym, int report_unknown)
{
    tag_model_block *m = model_head(model);
    // Without room for the record, Time keeps no equation, and the four control variables added
    // further down are not made either.
    uint32_t eq = hblk_heap_alloc(m->equation_heap, time_equation_bytes, 1, 0);
    if (!eq) return;
    sym_entry(model, time_sym)->first_equation = eq;
    tag_expr_node *n = equation_nodes(model, eq);
    n[0].code = LEVEL;
    // Links count nodes from the node that holds them. From n[0], child 1 is n[1] and next 2 is
    // n[2]; from n[2], child 1 is n[3] and next 2 is n[4]. A node inserted between them changes
    // these distances.
    n[0].next = 2;
    n[0].child = 1;
    n[1].code = NAME;
    n[1].payload = time_sym;
    n[2].code = INTEG;
    n[2].next = 2;
    n[2].child = 1;
    n[3].code = NUMBER;
    expr_node_set_number(&n[3], 1.0f);
    n[4].code = NAME;
    // Adding a symbol grows the model block, not the equation heap: n stays valid.
    uint32_t initial = add_fixed_name(model, GV.initial_time_name, "INITIAL TIME", report_unknown);
    equation_nodes(model, eq)[4].payload = initial;
    set_scalar(model, initial);
    set_scalar(model, add_fixed_name(model, GV.final_time_name, "FINAL TIME", report_unknown));
    set_scalar(model, add_fixed_name(model, GV.time_step_name, "TIME STEP", report_unknown));
    set_scalar(model, add_fixed_name(model, GV.saveper_name, "SAVEPER", report_unknown));
}

// "." followed by the lower-case base name of the file without extension; "." alone
// without a file.
char *root_group_name(const char *file_name)
{
    const char *base = "";
    if (file_name && *file_name) {
        char *stripped = change_extension(path_basename(file_name), file_kind_none, 1);
        if (stripped) base = to_lower_case(stripped);
    }
    // Two bytes more than the base name, for the dot and the terminator: "Sales.mdl" gives
    // ".sales", 5 + 2 = 7 bytes. An empty base name leaves just "." in 2 bytes.
    size_t length = std::strlen(base) + 2;
    char *name = static_cast<char *>(scratch_alloc(length));
    std::snprintf(name, length, ".%s", base);
    return name;
}

tag_model_settings *new_settings_record(model_hnd owner)
{
    // The block comes zero-filled, so every field not set here starts as 0 or null, among them
    // owns_runs, which keeps free_model_settings away from runs and packages.
    auto *s = static_cast<tag_model_settings *>(sized_alloc(model_settings_bytes));
    if (!s->heap) s->heap = hblk_heap_create(0, 0, 0);
    s->owner = owner;
    return s;
}

// The data block pointer of a sketch object (an unaligned u64 at byte 4).
void *object_data(unsigned char *object)
{
    void *data;
    std::memcpy(&data, object + sketch_object_data_byte, sizeof data);
    return data;
}

void set_object_data(unsigned char *object, void *data)
{
    std::memcpy(object + sketch_object_data_byte, &data, sizeof data);
}

// Walks the objects of a view whose table holds object offsets: borrowed data words
// (kinds 40 to 47) are cleared, owned data blocks (30 to 39) handed to own_data.
template <typename F>
void for_view_objects(tag_sketch_view *view, F own_data)
{
    if (!view->objects || !view->pool || !(view->table_flags & sketch_view_object_offsets)) return;
    // Slot 0 is passed over, and the walk stops at the smaller of count and capacity, so a count
    // larger than the table does not read past it. Empty slots and offsets beyond the pool's size
    // are skipped in the same way.
    for (uint32_t i = 1; i < view->object_count && i < view->capacity; i++) {
        uint32_t off = view->objects[i];
        if (!off || off >= (*view->pool)->size) continue;
        unsigned char *object = hblk_bytes(view->pool, off);
        uint8_t kind = object[sketch_object_kind_byte];
        // The data word of these kinds points at something the view does not own. Clearing it
        // keeps a copied view from sharing the pointer with its source.
        if (kind >= 40 && kind <= 47)
            set_object_data(object, nullptr);
        else if (kind >= 30 && kind <= 39)
            own_data(object);
    }
}

void free_sketch_views(tag_model_block *m)
{
    if (!m->sketch_views) return;
    for (int i = 0; i < m->sketch_view_count; i++) {
        tag_sketch_view *view = &m->sketch_views[i];
        if (!view->objects) continue;
        // The data blocks go first, because the pointers to them are stored in the objects, and
        // the objects lie in the pool that is freed below.
        for_view_objects(view, [](unsigned char *object) {
            sized_free(object_data(object));
            set_object_data(object, nullptr);
        });
        sized_free(view->objects);
        hblk_free(view->pool);
    }
    sized_free(m->sketch_views);
    m->sketch_views = nullptr;
    m->sketch_view_count = 0;
}

// On entry the view pointers in m are still those of the source model, since the block was copied
// word for word. Each one is replaced by a copy, or cleared when there is nothing to copy, so that
// freeing one model leaves the other's views alone.
void copy_sketch_views(tag_model_block *m)
{
    if (!m->sketch_views || m->sketch_view_count <= 0) {
        m->sketch_views = nullptr;
        return;
    }
    m->sketch_views = static_cast<tag_sketch_view *>(
        sized_copy_chunked(m->sketch_views, sizeof(tag_sketch_view) * m->sketch_view_count));
    for (int i = 0; i < m->sketch_view_count; i++) {
        tag_sketch_view *view = &m->sketch_views[i];
        if (!view->objects) continue;
        view->objects = static_cast<uint32_t *>(sized_copy_chunked(view->objects, size_t{view->capacity} * 4));
        view->pool = hblk_copy(view->pool);
        // This must follow the copying of the table and the pool: the walk writes through
        // view->pool, and before the copy it would change the objects of the source model.
        for_view_objects(view, [](unsigned char *object) { set_object_data(object, sized_copy(object_data(object))); });
    }
}

// Number of elements in both value_vector (8 bytes each) and slot_types (1 byte each);
// duplicate_model sizes its copies of the two with it.
uint64_t slot_total(const tag_model_block *m) { return m->level_slot_count + m->aux_slot_count; }

}  // namespace

// --- accessors ---

tag_sub_rec *sub_record(model_hnd model, uint32_t off)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->record_pool) return nullptr;
    // Offset 0 stands for "no subscripts" and is answered with the shared scalar record, whereas
    // equation_record answers 0 with null.
    return reinterpret_cast<tag_sub_rec *>(hblk_ptr(m->record_pool, off ? off : scalar_sub_rec));
}

tag_sub_rec *symbol_sub_record(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e ? sub_record(model, e->subscripts) : nullptr;
}

tag_eq_rec *equation_record(model_hnd model, uint32_t eq_off)
{
    tag_model_block *m = model_head(model);
    if (!m || !eq_off || !m->equation_heap) return nullptr;
    return reinterpret_cast<tag_eq_rec *>(hblk_ptr(m->equation_heap, eq_off));
}

tag_expr_node *equation_nodes(model_hnd model, uint32_t eq_off)
{
    tag_eq_rec *rec = equation_record(model, eq_off);
    return rec ? reinterpret_cast<tag_expr_node *>(rec + 1) : nullptr;
}

// --- life cycle ---

model_hnd new_model(const char *file_name, int with_time_equation, int report_unknown)
{
    parse_state.bracket_state = 0;
    model_hnd model = hblk_create(0, 0, 1);
    if (!model) return nullptr;
    // The 20-byte block head and these 252 bytes make 272, which is word 68, so the first symbol
    // added lands at first_symbol_off. Nothing else may be appended before it.
    hblk_append(model, model_header_bytes, 1);

    // Taken after the append, which may move the block.
    tag_model_block *m = model_head(model);
    m->settings = new_settings_record(model);
    m->settings->version = model_settings_version;

    m->record_pool = hblk_create(sub_rec_bytes, 5 * sub_rec_bytes, 0);
    m->units_block = hblk_create(0, 0, 0);
    m->comment_pool = hblk_heap_create(0, 0, 1);
    m->text_pool = hblk_heap_create(0, 0, 1);
    m->equation_heap = hblk_heap_create(0, 0, 1);
    m->name_pool = hblk_heap_create(0, 0, 0);

    m->hash_size = initial_hash_size;
    // each hash array with its tags behind it (symbol_table.h)
    m->hash_buckets = static_cast<uint32_t *>(sized_alloc(initial_hash_size * 8));
    // Room for 10 entries, which agrees with the (symbol_count / 10 + 1) x 10 rule for a model
    // without symbols.
    m->sorted_symbols = static_cast<uint32_t *>(sized_alloc(10 * 4));
    m->overflow_capacity = initial_hash_size;
    m->hash_overflow = static_cast<uint32_t *>(sized_alloc(size_t{overflow_tag_base(initial_hash_size)} * 8));
    m->overflow_used = initial_hash_size / 3 + 1;
    m->model_options = 0;
    m->byte_269 = 0;

    // The first record of the pool falls right behind its 20-byte head, at word 5, which is
    // scalar_sub_rec. It has to be appended before any other record, since variables without
    // subscripts refer to that fixed offset.
    uint32_t shared = hblk_append(m->record_pool, sub_rec_bytes, 0);
    reinterpret_cast<tag_sub_rec *>(hblk_ptr(m->record_pool, shared))->element_count = 1;
    // In the same way these 12 bytes begin at word 5 of the units block, where
    // units_list_head_word expects the list head.
    hblk_append(m->units_block, 12, 0);

    // Names can be added only from here on, once the name pool, the hash arrays and the sorted
    // list exist.
    uint32_t time_sym = add_fixed_name(model, GV.time_name, "Time", report_unknown);
    if (time_sym) {
        // Adding the symbol may have moved the model block, so the earlier m can no longer be
        // used.
        m = model_head(model);
        uint32_t comment = hblk_heap_add_string(m->comment_pool, time_comment, 0);
        tag_sym_entry *e = sym_entry(model, time_sym);
        e->comment = comment;
        e->type = TIME_BASE;
        e->flags |= sym_flag_kind_set;
        e->range_min = 0.0f;
        e->range_max = 1.0f;
        e->subscripts = scalar_sub_rec;
        // Stays the last step of this branch: it adds further symbols, which may move the block
        // and leave e and m pointing at the old place.
        if (with_time_equation) add_time_equation(model, time_sym, report_unknown);
    }

    uint32_t group = add_symbol(model, root_group_name(file_name), 0, report_unknown);
    if (group) {
        tag_sym_entry *e = sym_entry(model, group);
        e->type = GROUP;
        // The root group is its own group.
        e->group = group;
        model_head(model)->root_group = group;
    }
    register_model_handle(model);
    return model;
}

void free_model_settings(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->settings) return;
    tag_model_settings *s = m->settings;
    // Only the record marked as owner unloads runs, closes the package and frees the owned
    // records. The mark lies beyond the 320 bytes duplicate_model copies, so freeing a copy does
    // not take the runs from its source.
    if (s->owns_runs) {
        if (s->display_run_count) unload_all_runs(1);
        if (s->package_open) close_model_package(0);
        int32_t n = s->owned_record_count;
        // The count is held to the 16 places of owned_records.
        if (n > 16) n = 16;
        for (int32_t i = 0; i < n; i++) {
            auto *record = static_cast<tag_hblk_head ***>(s->owned_records[i]);
            if (!record) continue;
            // The record's first field is a handle, so the block behind it has to go before the
            // record that holds it.
            hblk_free(*record);
            sized_free(record);
            s->owned_records[i] = nullptr;
        }
    }
    hblk_release(s->heap);
    s->heap = nullptr;
    string_list_delete(s->spell_words, 1);
    s->spell_words = nullptr;
    if (s->error_words) {
        string_list_delete(s->error_words, 1);
        s->error_words = nullptr;
    }
    sized_free(s);
    m->settings = nullptr;
}

void free_model(model_hnd model, int keep_tool_entry)
{
    unregister_model_handle(model);
    release_embedded_model_text(model);
    tag_model_block *m = model_head(model);
    if (!m) return;
    engine_services.forget_model(model);
    free_model_settings(model);
    // The entry number is 1-based, 0 meaning none. duplicate_model sets it to 0, so freeing a copy
    // leaves the source's entry in place.
    if (m->tool_entry && !keep_tool_entry) {
        if (void *entry = analysis_tool_entry(m->tool_entry)) free_tool_entry(entry);
    }
    if (m->list_cache) {
        for (int i = 0; i < list_cache_slots; i++)
            if (m->list_cache[i]) hblk_release(m->list_cache[i]);
        // the table's entries lie in a block of their own, which the table points at
        void *entries = nullptr;
        memcpy(&entries, reinterpret_cast<uint8_t *>(m->list_cache) + list_cache_entry_array_byte, sizeof entries);
        sized_free(entries);
        sized_free(m->list_cache);
    }
    hblk_free(m->record_pool);
    hblk_free(m->units_block);
    hblk_free(m->range_block);
    hblk_free(m->uses_block);
    hblk_free(m->equation_heap);
    hblk_free(m->text_pool);
    hblk_free(m->comment_pool);
    hblk_free(m->run_file_block);
    hblk_release(m->name_pool);
    sized_free(m->sorted_symbols);
    sized_free(m->hash_buckets);
    sized_free(m->hash_overflow);
    free_sketch_views(m);
    sized_free(m->lookup_records);
    hblk_free(m->run_structure);
    hblk_release(m->run_heap);
    sized_free(m->value_vector);
    sized_free(m->slot_types);
    // nothing may go on pointing at the freed model: the run context, the parse and the
    // session's current model forget it
    if (run_ctx->model == model) run_ctx->model = nullptr;
    if (parse_state.model == model) parse_state.model = nullptr;
    replace_current_model(model, nullptr);
    // The cache is recognised by its model handle alone. If it stayed, a later model given the
    // same handle value would be answered with this model's symbol offsets.
    if (this_session().builtin_symbols_model == model) {
        this_session().builtin_symbols_model = nullptr;
        this_session().builtin_symbols = {};
    }
    // The block goes last, because m points into it and every handle freed above was read from it.
    hblk_free(model);
}

// The copied block at first holds the source's own handles and pointers. Each one must be replaced
// by a copy or cleared here, or both models would free the same memory; a handle or pointer field
// added to tag_model_block needs a line here as well as in free_model.
model_hnd duplicate_model(model_hnd model, int copy_settings)
{
    tag_model_block *source = model_head(model);
    if (!source) return nullptr;
    model_hnd copy = hblk_copy(model);
    if (!copy) return nullptr;
    tag_model_block *m = model_head(copy);

    m->record_pool = hblk_copy(m->record_pool);
    m->units_block = hblk_copy(m->units_block);
    m->text_pool = hblk_copy(m->text_pool);
    m->equation_heap = hblk_copy(m->equation_heap);
    m->range_block = hblk_copy(m->range_block);
    m->uses_block = hblk_copy(m->uses_block);
    m->comment_pool = hblk_copy(m->comment_pool);
    m->name_pool = hblk_copy(m->name_pool);
    m->run_structure = hblk_copy(m->run_structure);
    m->run_heap = hblk_copy(m->run_heap);
    m->run_file_block = hblk_copy(m->run_file_block);

    // Eight bytes per bucket: a 4-byte word and, behind all the words, its 4-byte tag. The
    // overflow array below is laid out alike, with overflow_tag_base giving its number of words.
    m->hash_buckets = static_cast<uint32_t *>(sized_copy_chunked(m->hash_buckets, size_t(m->hash_size) * 8));
    m->hash_overflow =
        static_cast<uint32_t *>(sized_copy_chunked(m->hash_overflow, size_t{overflow_tag_base(m->overflow_capacity)} * 8));
    m->lookup_records = sized_copy_chunked(m->lookup_records, m->lookup_count * lookup_record_bytes);
    m->slot_types = static_cast<uint8_t *>(sized_copy_chunked(m->slot_types, slot_total(m)));
    m->value_vector = static_cast<double *>(sized_copy_chunked(m->value_vector, slot_total(m) * sizeof(double)));
    // The list is sized in steps of ten with at least one place to spare: 25 symbols give (2 + 1)
    // x 10 = 30 entries or 120 bytes, and 30 symbols give 40 entries.
    if (m->symbol_count > 0 && m->sorted_symbols)
        m->sorted_symbols = static_cast<uint32_t *>(
            sized_copy_chunked(m->sorted_symbols, (size_t(m->symbol_count) / 10 + 1) * 10 * 4));
    else
        m->sorted_symbols = static_cast<uint32_t *>(sized_alloc(10 * 4));
    // The cached lists are not copied; the copy starts without a table, and free_model passes over
    // a null one.
    m->list_cache = nullptr;
    copy_sketch_views(m);

    if (copy_settings) {
        tag_model_settings *from = source->settings;
        m->settings = static_cast<tag_model_settings *>(sized_alloc(model_settings_bytes));
        // These 320 bytes include the owner field at byte 204, which is therefore set again below.
        // The heap field begins at byte 320, just outside, so it is still null and the copy gets a
        // heap of its own.
        if (from) std::memcpy(m->settings, from, model_settings_header_bytes);
        if (!m->settings->heap) m->settings->heap = hblk_heap_create(0, 0, 0);
        m->settings->owner = copy;
    } else {
        m->settings = nullptr;
    }
    // The analysis-tool entry stays with the source.
    m->tool_entry = 0;
    register_model_handle(copy);
    return copy;
}

char *model_info_file_name(const char *info)
{
    const char *close = info ? std::strchr(info, ')') : nullptr;
    if (!close) return scratch_strdup("");
    const char *p = close + 1;
    // Steps over " From ", six characters: "(date) From sales.mdl" gives "sales.mdl". The loop
    // stops at the terminator, so a shorter text gives an empty name.
    for (int i = 0; i < 6 && *p; i++) p++;
    return scratch_strdup(p);
}

void stamp_model_info(model_hnd model, const char *file_name)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->settings) return;
    tag_model_settings *s = m->settings;

    const char *name;
    if (file_name && *file_name) {
        name = path_basename(file_name);
    } else {
        // One byte longer than the field and zero-filled, so the text ends even if all 76 bytes of
        // model_info are in use. The name is also taken from this copy, because model_info itself
        // is overwritten below.
        char info[sizeof s->model_info + 1] = {};
        std::memcpy(info, s->model_info, sizeof s->model_info);
        // Without a file name the one from the previous stamp is kept, and the session's model
        // file is asked only when that is empty.
        name = model_info_file_name(info);
        if (!*name && this_session().model_file_name && GV.engine_strings) {
            char *base = path_basename(hblk_text(GV.engine_strings, this_session().model_file_name));
            name = change_extension(base, file_kind_binary_model_x, 1);
        }
    }
    if (!name) name = "";

    char date[64] = "?";
    std::time_t now = std::time(nullptr);
    if (ctime_r(&now, date)) {
        // ctime_r ends its text with a newline, which would otherwise stand inside the brackets.
        size_t n = std::strlen(date);
        while (n > 0 && date[n - 1] == '\n') date[--n] = '\0';
    } else {
        std::strcpy(date, "?");
    }
    // At most 75 characters and the terminator are written, exactly the 76 bytes of the field; a
    // long file name is cut at its end.
    std::snprintf(s->model_info, model_info_max + 1, "(%s) From %s", date, name);
    m->sketch_bytes[1] = 0;
    m->stamp_mark = 13;
}

uint32_t model_time_symbol(model_hnd model) { return find_fixed_name(model, GV.time_name, "Time"); }

void cache_builtin_symbols(model_hnd model)
{
    tag_session &session = this_session();
    session.builtin_symbols = {model_time_symbol(model), find_fixed_name(model, GV.initial_time_name, "INITIAL TIME"),
                               find_fixed_name(model, GV.final_time_name, "FINAL TIME"),
                               find_fixed_name(model, GV.time_step_name, "TIME STEP"),
                               find_fixed_name(model, GV.saveper_name, "SAVEPER")};
    session.builtin_symbols_model = model;
}

const tag_builtin_symbols &builtin_symbols(model_hnd model)
{
    // Only a change of model is noticed. After a name changes within the same model,
    // cache_builtin_symbols has to be called, or the old offsets are returned. The result refers
    // to the session's own record, so a later call for another model changes what it shows.
    if (this_session().builtin_symbols_model != model) cache_builtin_symbols(model);
    return this_session().builtin_symbols;
}

// --- the scanner's token log ---

void grow_token_log()
{
    tag_parse_buffers &b = parse_state.buffers;
    if (!b.token_log) hold_parse_buffers();
    // The capacity is raised first, as both calls below take the new total: 0 becomes 512, then
    // 1024. Growing may move the log, so pointers into it must be taken again afterwards.
    b.token_log_capacity += token_log_step;
    b.token_log = static_cast<char *>(b.token_log ? sized_realloc(b.token_log, b.token_log_capacity)
                                                  : sized_alloc(b.token_log_capacity));
}
