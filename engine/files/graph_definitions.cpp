// Custom graph definition operations on a model's graph set: open, edit through
// the program-wide edit record and edit heap, store back, check names, delete, reorder,
// list and forget windows.
#include "engine/files/graph_definitions.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/tools_services.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/settings_record.h"
#include "engine/model/model_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"

namespace {

constexpr uint32_t item_bytes = sizeof(tag_graph_item);
constexpr int max_copy_suffix = 100000;
constexpr int max_plain_graph_items = 7;

// The one edit under way. The record lives in sized memory for the program's life, so
// that the GUI editor may keep it across scratch clean-ups.
unsigned char *edit_record = nullptr;
bool edit_published = false;
tag_hblk_head **edit_heap = nullptr;
uint32_t edit_offset = 0;
// The set whose definition edit_offset names; -1 when none.
int edit_set = -1;
// The model whose set the edit goes back to. An editor may stay open while another window's
// model becomes current, so the edit keeps its own.
model_hnd edit_model = nullptr;

// Stands for "no set yet": a model whose set index is 0 edits an empty set without heap.
tag_graph_set no_set{};

// The model's set; the empty stand-in when it has none yet; null when there is no model or
// the set cannot be used.
tag_graph_set *set_of(model_hnd model)
{
    if (!model || !model_head(model)) return nullptr;
    int index = model_graph_set_index(model);
    if (!index) {
        no_set = tag_graph_set{};
        return &no_set;
    }
    return get_graph_set(index);
}

void record_set_index(model_hnd model, int index)
{
    model_head(model)->tool_entry = static_cast<uint8_t>(index);
    if (tag_model_settings *s = settings_of(model))
        *settings_field<uint8_t>(s, settings_graph_set_byte) = static_cast<uint8_t>(index);
}

// Gives the model's set its heaps when it has none; null when that fails.
tag_graph_set *ready_set(model_hnd model, tag_graph_set *set)
{
    if (set->heap) return set;
    int index = set == &no_set ? 0 : model_graph_set_index(model);
    if (!index) {
        index = find_or_alloc_graph_set(nullptr);
        if (!index) return nullptr;
        record_set_index(model, index);
    }
    tag_graph_set *real = graph_set_at(index);
    std::string name = graph_set_file_name(real) ? graph_set_file_name(real) : "";
    if (!init_graph_set(index, name.empty() ? nullptr : name.c_str(), model)) return nullptr;
    return graph_set_at(index);
}

// The name in stored form when no other definition of the set than the one being edited
// carries it; asks for another one unless quiet.
char *free_name_in(tag_graph_set *set, const char *name, int quiet)
{
    if (!set) return nullptr;
    char *candidate = name ? scratch_strdup(name) : nullptr;
    if (!candidate || !*candidate) {
        if (quiet) return nullptr;
        candidate = prompt_text_input(nullptr, GetResourceString(msg_graph_name_prompt), "", nullptr);
    }
    while (candidate && *candidate) {
        blanks_to_underscores(candidate);
        if (!set->heap || !find_graph_definition(set, candidate, edit_offset)) return candidate;
        if (quiet) return nullptr;
        report(0, msg_box_error, GetResourceString(msg_graph_name_taken), candidate);
        candidate = prompt_text_input(nullptr, GetResourceString(msg_graph_name_prompt), "", nullptr);
    }
    return nullptr;
}

char *stored_name_form(const char *text)
{
    char *name = scratch_strdup(text);
    for (char *p = name; *p; ++p)
        if (*p == ' ' || *p == ',') *p = '_';
    return name;
}

uint32_t *item_first_field(void *record)
{
    auto *head = static_cast<tag_graph_head *>(record);
    return head->kind == graph_kind_table ? &static_cast<tag_table_def *>(record)->first
                                          : &static_cast<tag_graph_def *>(record)->first;
}
int16_t *item_count_field(void *record, bool table)
{
    return table ? &static_cast<tag_table_def *>(record)->items : &static_cast<tag_graph_def *>(record)->items;
}

// Text copies between the heaps: the edit heap is a plain block filled by appending, the
// set heap a heap block.
uint32_t to_edit(tag_hblk_head **from, uint32_t off)
{
    return off ? hblk_add_string(edit_heap, graph_text(from, off)) : 0;
}
uint32_t to_set(tag_hblk_head **set_heap, uint32_t off)
{
    return off ? hblk_heap_add_string(set_heap, hblk_text(edit_heap, off), 0) : 0;
}
void free_text(tag_hblk_head **heap, uint32_t off)
{
    if (off) hblk_heap_free(heap, off);
}

// Copies the item chain starting at first in the set heap into the edit heap; the first
// copy's offset.
uint32_t items_to_edit(tag_hblk_head **heap, uint32_t first)
{
    uint32_t head_off = 0, last = 0;
    for (uint32_t off = first; off; off = graph_at<tag_graph_item>(heap, off)->next) {
        tag_graph_item item = *graph_at<tag_graph_item>(heap, off);
        item.name = to_edit(heap, item.name);
        item.second = to_edit(heap, item.second);
        item.units = to_edit(heap, item.units);
        item.dataset = to_edit(heap, item.dataset);
        item.dataset2 = to_edit(heap, item.dataset2);
        if (item.text_kind == 0) item.text = to_edit(heap, item.text);
        item.next = 0;
        uint32_t copy = hblk_append(edit_heap, item_bytes, 0);
        if (!copy) break;
        *reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap, copy)) = item;
        if (last) reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap, last))->next = copy;
        else head_off = copy;
        last = copy;
    }
    return head_off;
}

// Moves the edit heap's item chain into the set heap; the first offset, and the number
// moved in *count.
uint32_t items_to_set(tag_hblk_head **heap, uint32_t first, int16_t *count)
{
    uint32_t head_off = 0, last = 0;
    *count = 0;
    for (uint32_t off = first; off; off = reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap, off))->next) {
        tag_graph_item item = *reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap, off));
        item.name = to_set(heap, item.name);
        item.second = to_set(heap, item.second);
        item.units = to_set(heap, item.units);
        item.dataset = to_set(heap, item.dataset);
        item.dataset2 = to_set(heap, item.dataset2);
        if (item.text_kind == 0) item.text = to_set(heap, item.text);
        item.next = 0;
        uint32_t copy = hblk_heap_alloc(heap, item_bytes, 1, 0);
        if (!copy) break;
        *graph_at<tag_graph_item>(heap, copy) = item;
        if (last) graph_at<tag_graph_item>(heap, last)->next = copy;
        else head_off = copy;
        last = copy;
        ++*count;
    }
    return head_off;
}

bool has_hidden_features(const unsigned char *record, tag_hblk_head **heap)
{
    auto *head = reinterpret_cast<const tag_graph_head *>(record);
    uint32_t first;
    if (head->kind == graph_kind_graph) {
        auto *g = reinterpret_cast<const tag_graph_def *>(record);
        if (g->portrait || g->items >= max_plain_graph_items || g->y_label || g->x_div_label) return true;
        first = g->first;
    } else {
        first = reinterpret_cast<const tag_table_def *>(record)->first;
    }
    for (uint32_t off = first; off; off = graph_at<tag_graph_item>(heap, off)->next) {
        const tag_graph_item *item = graph_at<tag_graph_item>(heap, off);
        if (item->shape || item->shape_n || item->text_kind) return true;
    }
    return false;
}

// Stores the edit record as the current definition (or as a new one); see the header.
uint32_t store_edited_definition(bool as_table)
{
    model_hnd model = graph_edit_model();
    tag_graph_set *set = set_of(model);
    if (!set || !edit_record || !edit_heap) return 0;
    auto *edit_head = reinterpret_cast<tag_graph_head *>(edit_record);
    const char *edit_name = edit_head->name ? hblk_text(edit_heap, edit_head->name) : "";
    char *new_name = stored_name_form(edit_name);
    bool named_anew = false;
    uint32_t name_off = 0;

    if (edit_offset && set->heap) {
        named_anew = release_definition_texts(set, edit_offset, new_name, &name_off) == 1;
    } else {
        char *accepted = free_name_in(set, new_name, 0);
        if (!accepted) return 0;
        set = ready_set(model, set);
        if (!set) return 0;
        edit_offset = hblk_heap_alloc(set->heap, graph_def_chunk_bytes, 1, 0);
        if (!edit_offset) return 0;
        append_definition(set, edit_offset, edit_head->wip);
        name_off = hblk_heap_add_string(set->heap, accepted, 0);
        named_anew = true;
    }

    unsigned char record[graph_def_chunk_bytes];
    std::memcpy(record, edit_record, sizeof record);
    auto *head = reinterpret_cast<tag_graph_head *>(record);
    uint32_t edit_title = head->title;
    head->kind = as_table ? graph_kind_table : graph_kind_graph;
    head->name = name_off;
    // the edit record's own kind says where its list is; the kind asked for where it goes
    uint32_t edit_first = *item_first_field(edit_record);
    *item_first_field(record) = items_to_set(set->heap, edit_first, item_count_field(record, as_table));
    head->title = edit_title && edit_title != edit_head->name ? to_set(set->heap, edit_title) : name_off;
    if (!as_table) {
        auto *g = reinterpret_cast<tag_graph_def *>(record);
        g->stamp = to_set(set->heap, g->stamp);
        g->stamp2 = to_set(set->heap, g->stamp2);
        g->x_axis = to_set(set->heap, g->x_axis);
        g->x_label = to_set(set->heap, g->x_label);
    }
    std::memcpy(hblk_bytes(set->heap, edit_offset), record, sizeof record);

    if (named_anew) list_custom_graph_names(model);
    if (head->wip) set->has_wip = 1;
    if (set->state == 0) note_graph_set_changed(set);
    if (toolkit_gui_active()) newgui_refresh_control_panel();
    return edit_offset;
}

// Runs the dialogs on the published edit record and stores an accepted result.
void run_edit_dialogs(void *window, bool table)
{
    int result;
    if (table) {
        result = custom_table_dialog(window, edit_record);
    } else {
        result = custom_graph_dialog(window, edit_record);
        if (result == -1) {
            table = true;
            result = custom_table_dialog(window, edit_record);
        }
    }
    if (result) {
        commit_edited_definition(table ? 1 : 0);
        refresh_sketch_sliders();
        if (toolkit_gui_active()) newgui_refresh_embedded_graphs();
    }
    edit_published = false;
}

}  // namespace

int model_graph_set_index(model_hnd model)
{
    if (!model || !model_head(model)) return 0;
    if (tag_model_settings *s = settings_of(model))
        if (int index = settings_value<uint8_t>(s, settings_graph_set_byte)) return index;
    return model_head(model)->tool_entry;
}

void forget_graph_edit_of_set(int index)
{
    if (index != edit_set) return;
    edit_offset = 0;
    edit_published = false;
    edit_set = -1;
    edit_model = nullptr;
}

void release_graph_edit()
{
    sized_free(edit_record);
    edit_record = nullptr;
    if (edit_heap) hblk_free(edit_heap);
    edit_heap = nullptr;
    edit_offset = 0;
    edit_published = false;
    edit_set = -1;
    edit_model = nullptr;
}

void *graph_edit_record() { return edit_published ? edit_record : nullptr; }
tag_hblk_head **graph_edit_heap() { return edit_heap; }
uint32_t graph_edit_offset() { return edit_offset; }
model_hnd graph_edit_model()
{
    // a model freed during an edit takes the edit's destination with it
    for (int i = 0; i < registered_model_count(); ++i)
        if (registered_model(i) == edit_model) return edit_model;
    return nullptr;
}

int find_custom_graph(model_hnd model, const char *name, int window_id, int mode, tag_engine_preferences &preferences,
                      int live_state)
{
    if (!name || strcmp(name, GetResourceString(msg_no_graph_name)) == 0) return 0;
    tag_graph_set *set = set_of(model);
    if (!set) return 0;
    if (!set->heap) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_custom_graphs));
        return 0;
    }
    uint32_t off = find_graph_definition(set, name, 0);
    if (!off || (mode == 1 && !graph_at<tag_graph_head>(set->heap, off)->wip)) {
        if (mode == 0) report(0, msg_box_error, GetResourceString(msg_graph_not_found), name);
        return 0;
    }
    tag_graph_head *head = graph_at<tag_graph_head>(set->heap, off);
    void *window = nullptr;
    // A sketch's object shows the definition inside the sketch, which closes and remakes
    // it: hidden from the builder, the window of Show stays open beside it, and the
    // object's graph is not the window the next Show takes the place of.
    const bool on_sketch = mode == custom_graph_on_sketch;
    void *shown = graph_head_window(head);
    if (on_sketch) set_graph_head_window(head, nullptr);
    // Scratch texts made while the output is built stay until it is shown.
    change_scratch_hold(1);
    if (head->kind == graph_kind_graph) {
        window = open_custom_graph_window(model, head, 0, set->heap, preferences, live_state);
    } else if (head->kind == graph_kind_table) {
        window = open_custom_table_window(model, head, set->heap, preferences);
    }
    change_scratch_hold(-1);
    head = graph_at<tag_graph_head>(set->heap, off);
    set_graph_head_window(head, on_sketch ? shown : window);
    if (window) set_window_id(window, window_id ? window_id : static_cast<int>(off));
    return 1;
}

void *save_graph_tool(void *window, const char *name, int copy, model_hnd model, int no_dialog)
{
    if (!edit_record) edit_record = static_cast<unsigned char *>(sized_alloc(graph_def_chunk_bytes));
    std::memset(edit_record, 0, graph_def_chunk_bytes);
    edit_published = false;
    tag_graph_set *set = set_of(model);
    if (!set) return nullptr;
    if (edit_heap) hblk_free(edit_heap);
    edit_heap = hblk_create(0, 0, 0);
    edit_model = model;
    edit_set = set == &no_set ? 0 : model_graph_set_index(model);

    auto *edit_head = reinterpret_cast<tag_graph_head *>(edit_record);
    if (!name) {
        edit_offset = 0;
        edit_head->kind = graph_kind_graph;
    } else {
        uint32_t off = set->heap ? find_graph_definition(set, name, 0) : 0;
        if (!off) {
            report(0, msg_box_internal, "Lost %s", name);
            return nullptr;
        }
        edit_offset = off;
        tag_hblk_head **heap = set->heap;
        const tag_graph_head *head = graph_at<tag_graph_head>(heap, off);
        if (head->kind != graph_kind_graph && head->kind != graph_kind_table) {
            report(0, msg_box_error, GetResourceString(msg_cannot_edit_kind), name);
            return nullptr;
        }
        std::memcpy(edit_record, head, head->kind == graph_kind_graph ? sizeof(tag_graph_def) : sizeof(tag_table_def));
        bool title_is_name = head->title == head->name;
        edit_head->name = to_edit(heap, head->name);
        edit_head->title = title_is_name ? edit_head->name : to_edit(heap, head->title);
        if (head->kind == graph_kind_graph) {
            auto *g = reinterpret_cast<tag_graph_def *>(edit_record);
            g->stamp = to_edit(heap, g->stamp);
            g->stamp2 = to_edit(heap, g->stamp2);
            g->x_axis = to_edit(heap, g->x_axis);
            g->x_label = to_edit(heap, g->x_label);
        }
        uint32_t *first = item_first_field(edit_record);
        *first = items_to_edit(heap, *first);
        if (has_hidden_features(reinterpret_cast<const unsigned char *>(graph_at<tag_graph_head>(heap, off)), heap) &&
            !message_box_printf(GetResourceString(msg_hidden_features), name))
            return nullptr;
    }
    if (copy) edit_offset = 0;
    if (!edit_offset && name) {
        char candidate[1024];
        for (int n = 0; n < max_copy_suffix; ++n) {
            snprintf(candidate, sizeof candidate, "%s_%d", name, n);
            if (const char *free_name = free_name_in(set, candidate, 1)) {
                edit_head->name = hblk_add_string(edit_heap, free_name);
                break;
            }
        }
    }
    edit_published = true;
    if (no_dialog) return edit_record;
    run_edit_dialogs(window, edit_head->kind == graph_kind_table);
    return nullptr;
}

uint32_t commit_edited_definition(int as_table) { return store_edited_definition(as_table != 0); }

void detach_graph_edit() { edit_offset = 0; }

int release_definition_texts(tag_graph_set *set, uint32_t offset, const char *new_name, uint32_t *name_off)
{
    if (!set || !set->heap || !offset) return 0;
    tag_hblk_head **heap = set->heap;
    tag_graph_head head = *graph_at<tag_graph_head>(heap, offset);
    bool table = head.kind == graph_kind_table;
    uint32_t first = table ? graph_at<tag_table_def>(heap, offset)->first : graph_at<tag_graph_def>(heap, offset)->first;
    for (uint32_t off = first; off;) {
        tag_graph_item item = *graph_at<tag_graph_item>(heap, off);
        free_text(heap, item.name);
        free_text(heap, item.units);
        free_text(heap, item.dataset);
        free_text(heap, item.dataset2);
        // CONFIDENCE and SENS-LINES texts are not copied into an edit, so the edited
        // record still refers to them: only the texts an edit copies go back
        if (item.text_kind == 0) free_text(heap, item.text);
        hblk_heap_free(heap, off);
        off = item.next;
    }
    if (head.title != head.name) free_text(heap, head.title);
    if (!table) {
        tag_graph_def g = *graph_at<tag_graph_def>(heap, offset);
        free_text(heap, g.stamp);
        free_text(heap, g.stamp2);
        free_text(heap, g.x_axis);
        free_text(heap, g.x_label);
    }
    tag_graph_head *stored = graph_at<tag_graph_head>(heap, offset);
    stored->title = stored->name;
    if (!new_name) {
        free_text(heap, head.name);
        stored->name = stored->title = 0;
        return 0;
    }
    int changed = 0;
    uint32_t name = head.name;
    const char *old_name = graph_text(heap, head.name);
    if (!old_name || compare_nocase(old_name, new_name) != 0) {
        if (char *accepted = free_name_in(set, new_name, 0)) {
            name = name ? hblk_heap_replace_string(heap, name, accepted, 0) : hblk_heap_add_string(heap, accepted, 0);
            changed = 1;
        }
    }
    stored = graph_at<tag_graph_head>(heap, offset);
    stored->name = stored->title = name;
    if (name_off) *name_off = name;
    return changed;
}

char *check_custom_graph_name(model_hnd model, const char *name, int quiet)
{
    return free_name_in(set_of(model), name, quiet);
}

void delete_custom_graph(model_hnd model, const char *name)
{
    tag_graph_set *set = set_of(model);
    if (!set || !set->heap || !name) return;
    uint32_t off = find_graph_definition(set, name, 0);
    if (!off) {
        report(0, msg_box_internal, "Lost %s", name);
        return;
    }
    uint8_t kind = graph_at<tag_graph_head>(set->heap, off)->kind;
    if (kind != graph_kind_graph && kind != graph_kind_table) {
        report(0, msg_box_error, GetResourceString(msg_cannot_delete_kind), name);
        return;
    }
    if (!message_box_printf(GetResourceString(msg_delete_graph_question), name)) return;
    release_definition_texts(set, off, nullptr, nullptr);
    hblk_heap_free(set->heap, off);
    int at = 0;
    while (at < set->count && set->offsets[at] != off) ++at;
    for (; at + 1 < set->count; ++at) set->offsets[at] = set->offsets[at + 1];
    set->count--;
    if (edit_offset == off) edit_offset = 0;
    if (set->state == 0) note_graph_set_changed(set);
    list_custom_graph_names(model);
}

void reorder_custom_graphs(model_hnd model)
{
    tag_graph_set *set = set_of(model);
    if (!set) return;
    if (!set->heap) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_graphs_to_order));
        return;
    }
    int count = set->count;
    char **names = scratch_array<char *>(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        names[i] = scratch_strdup(graph_text(set->heap, graph_at<tag_graph_head>(set->heap, set->offsets[i])->name));
    int *order = order_names_dialog(GetResourceString(msg_order_graphs_title), names, count);
    if (order && count > 0) {
        // only a true permutation of the old positions is applied
        bool *seen = static_cast<bool *>(scratch_alloc(static_cast<size_t>(count)));
        bool valid = true;
        for (int i = 0; i < count && valid; ++i) {
            valid = order[i] >= 0 && order[i] < count && !seen[order[i]];
            if (valid) seen[order[i]] = true;
        }
        if (valid) {
            uint32_t *old = static_cast<uint32_t *>(scratch_alloc(static_cast<size_t>(count) * sizeof(uint32_t)));
            std::memcpy(old, set->offsets, static_cast<size_t>(count) * sizeof(uint32_t));
            for (int i = 0; i < count; ++i) set->offsets[i] = old[order[i]];
        }
    }
    if (set->state == 0) note_graph_set_changed(set);
}

void list_custom_graph_names(model_hnd model)
{
    tag_graph_set *set = set_of(model);
    int count = set && set->heap ? set->count : 0;
    char **names = nullptr;
    if (count) {
        names = scratch_array<char *>(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            names[i] = scratch_strdup(graph_text(set->heap, graph_at<tag_graph_head>(set->heap, set->offsets[i])->name));
    }
    custom_graph_list_fill(names, count);
}

void forget_custom_graph_window(void *window)
{
    // Every set is looked through: the window may close while another model is current,
    // and a definition left naming it would hand the closed window to the next showing.
    if (!window) return;
    for (int index = 1; index < graph_set_count(); ++index) {
        tag_graph_set *set = graph_set_at(index);
        if (!set || set->free || !set->heap) continue;
        for (int i = 0; i < set->count; ++i) {
            tag_graph_head *head = graph_at<tag_graph_head>(set->heap, set->offsets[i]);
            if (graph_head_window(head) == window) {
                set_graph_head_window(head, nullptr);
                return;
            }
        }
    }
}

int run_graph_dialog_on_record(model_hnd model, void *record)
{
    if (!record) return 0;
    edit_model = model;
    if (!edit_record) edit_record = static_cast<unsigned char *>(sized_alloc(graph_def_chunk_bytes));
    if (record != edit_record) std::memcpy(edit_record, record, graph_def_chunk_bytes);
    edit_offset = 0;
    edit_published = true;
    int result = custom_graph_dialog(nullptr, edit_record);
    if (record != edit_record) std::memcpy(record, edit_record, graph_def_chunk_bytes);
    return result;
}
