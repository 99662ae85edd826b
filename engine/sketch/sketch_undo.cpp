// The undo list of a classic model window: pushing entries, undo and redo, and freeing.
#include "engine/sketch/sketch_undo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/model_services.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/sketch_window.h"

namespace {

// Bit of a record's byte 3; sketch_undo_redo clears it on the objects of the view after a step.
constexpr uint8_t state_selected = 0x01;
constexpr int recheck_after_undo = 11;

// One object as an edit found it and as it left it.
struct tag_object_change {
    // An empty vector carries meaning here: apply_object_change then empties the slot on undo
    // instead of writing a record.
    std::vector<unsigned char> before;  // empty: the edit created the object
    std::vector<unsigned char> after;   // taken at the first undo
    bool has_after = false;
    uint16_t index = 0;
    uint8_t deleted = 0;                // the edit removed the object
};

struct tag_equation_change {
    uint32_t sym, other;
    int16_t flag, change;
};

}  // namespace

// One struct serves all kinds, and kind decides which fields restore reads. The entry owns its
// view snapshot and its model, so removing it from the list releases both.
struct tag_undo_entry {
    uint32_t magic = undo_entry_magic;
    uint8_t kind = 0;
    // While 0, the entry is still open: a drag or nudge goes on in it and record_equation_change
    // may add to it. Pushing another entry closes it.
    uint8_t sealed = 0;
    // kind 1
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint16_t index = 0;
    // object changes
    std::vector<tag_object_change> changes;
    // view copy
    tag_sketch_view snapshot{};
    // Tells the destructor that snapshot owns objects. It stays set after a swap, because the
    // entry then owns the view that was replaced.
    bool has_snapshot = false;
    // model copy (the state the entry would bring back)
    model_hnd model = nullptr;
    // kind 7
    std::vector<uint16_t> indexes;
    // Runs parallel to indexes: layers[k] belongs to object indexes[k]. Undo and redo both swap it
    // with the object's byte.
    std::vector<uint8_t> layers;
    // kinds 9 and 10
    std::vector<uint16_t> numbers;
    int count_before = 0, count_after = 0;
    // kinds 11 and 24
    uint32_t sym = 0;
    std::string old_name, new_name;
    std::vector<tag_equation_change> equation_changes;  // oldest first

    tag_undo_entry() = default;
    // Copying is ruled out because two entries holding the same snapshot or model would both free
    // it.
    tag_undo_entry(const tag_undo_entry &) = delete;
    tag_undo_entry &operator=(const tag_undo_entry &) = delete;
    ~tag_undo_entry()
    {
        if (has_snapshot) free_view_objects(&snapshot);
        if (model) free_model(model, 1);
    }
};

// The entries up to current are done and those after it can be redone; the head at 0 holds no
// change. All of them belong to the view view_index, because object numbers mean nothing in
// another view. replaying is set while equations are rebuilt, so that the rebuilding is not
// recorded as a new change.
struct tag_sketch_undo {
    std::vector<std::unique_ptr<tag_undo_entry>> entries;  // [0] the head
    size_t current = 0;
    int view_index = -1;
    bool replaying = false;
};

namespace {

tag_sketch_undo *undo_of(const tag_sketch_window *w) { return w ? w->edit.undo : nullptr; }
// Needs a list with its head in place, which append_entry sees to when it makes one.
tag_undo_entry *current_entry(tag_sketch_undo *u) { return u->entries[u->current].get(); }

bool is_head(int kind) { return kind == undo_head || kind == undo_model_head; }
bool holds_view_copy(int kind)
{
    switch (kind) {
    case undo_view_font: case undo_style: case undo_existing_variable: case undo_rescale: case undo_drag:
    case undo_nudge:
        return true;
    default:
        return false;
    }
}
bool holds_model_copy(int kind)
{
    // The second half is a range test, so it depends on the order of the kind values: a kind
    // placed between undo_equation_edit and undo_rescale_all counts as holding a model.
    return kind == undo_paste_objects || kind == undo_delete_variables || kind == undo_delete_objects ||
           kind == undo_new_variable || (kind >= undo_equation_edit && kind <= undo_rescale_all);
}

// A deep copy of a view record: its own table, pool and picture data.
void copy_view(const tag_sketch_view *from, tag_sketch_view *to)
{
    *to = *from;
    // The assignment above copied pointers only. Each owned block is now replaced by its own copy;
    // otherwise freeing the snapshot would free the live view's data.
    tag_view_record *v = view_record(to);
    // The table is copied to its full capacity, 4 bytes a slot, because the capacity field was
    // copied too and later index checks rely on it.
    if (v->objects) v->objects = static_cast<uint32_t *>(sized_copy_chunked(v->objects, size_t{v->capacity} * 4));
    if (v->pool) v->pool = hblk_copy(v->pool);
    if (!v->objects || !v->pool) return;
    for (int i = 1; i < v->object_count && i < v->capacity; i++) {
        unsigned char *object = view_object(to, i);
        // Byte 2 of a record is its kind. Only kinds in this range hold a pointer to separate
        // data, which copying the pool does not duplicate.
        if (!object || object[2] < sketch_first_picture_kind || object[2] > sketch_last_owned_kind) continue;
        void *data = nullptr;
        // The pointer goes through memcpy both ways, so its place in the record need not be
        // aligned for a pointer.
        std::memcpy(&data, object + sketch_object_data_byte, sizeof data);
        data = sized_copy(data);
        std::memcpy(object + sketch_object_data_byte, &data, sizeof data);
    }
}

// The record's first two bytes give its length. An object that does not exist gives an empty
// vector.
std::vector<unsigned char> object_bytes(tag_sketch_view *view, int index)
{
    const unsigned char *object = GetSketchObject(view, index);
    if (!object) return {};
    uint16_t size = 0;
    std::memcpy(&size, object, sizeof size);
    // A shorter length is raised to 4, so that the kind in byte 2 and the state in byte 3 are part
    // of the copy.
    return std::vector<unsigned char>(object, object + std::max<uint16_t>(size, 4));
}

// Puts a record into slot index: in place when the slot holds a record of the same
// length, else in a new chunk of the pool.
bool put_record(tag_sketch_view *view, int index, const std::vector<unsigned char> &bytes)
{
    tag_view_record *v = view_record(view);
    if (bytes.empty() || !v->pool) return false;
    // Asks for the slots from object_count up to and including index: with 10 objects and index 12
    // that is 3.
    if (index >= v->capacity && !grow_object_table(view, index + 1 - v->object_count)) return false;
    unsigned char *object = view_object(view, index);
    uint16_t size = 0;
    if (object) std::memcpy(&size, object, sizeof size);
    // A record of another length cannot be written in place, since a longer one would run into its
    // neighbour in the pool. The slot is pointed at a new chunk instead, and the old chunk is left
    // where it is.
    if (!object || size != bytes.size()) {
        uint32_t off = hblk_append(v->pool, static_cast<uint32_t>(bytes.size()), 0);
        if (!off) return false;
        v->objects[index] = off;
        object = hblk_bytes(v->pool, off);
    }
    std::memcpy(object, bytes.data(), bytes.size());
    if (index >= v->object_count) v->object_count = static_cast<uint16_t>(index + 1);
    return true;
}

// Takes an object out of its slot; the last object's slot goes with it.
void remove_record(tag_sketch_view *view, int index)
{
    tag_view_record *v = view_record(view);
    if (index <= 0 || index >= v->object_count || !v->objects) return;
    v->objects[index] = 0;
    // A slot emptied in the middle stays as a gap, so the numbers of the objects after it, which
    // arrows refer to, do not change.
    if (index == v->object_count - 1) v->object_count = static_cast<uint16_t>(index);
}

// Undo writes the record as it was before the edit, or empties the slot of a created object; redo
// writes the record saved by undo, or marks a deleted object as gone. 0 means the record could not
// be put in place.
int apply_object_change(tag_sketch_window *w, tag_object_change &c, int redo)
{
    tag_sketch_view *view = w->edit.view;
    if (!redo) {
        // Saved at the first undo, when the edit is complete, and kept for later rounds. A deleted
        // object needs no such copy, since redo only clears its kind.
        if (!c.has_after && !c.deleted) {
            c.after = object_bytes(view, c.index);
            c.has_after = true;
        }
        if (!c.before.empty()) {
            if (!put_record(view, c.index, c.before)) return 0;
        } else {
            remove_record(view, c.index);
        }
    } else if (c.deleted) {
        // Clearing just the kind keeps the slot and the length, so a later undo can write the old
        // record over it in place.
        if (unsigned char *object = GetSketchObject(view, c.index)) object[2] = 0;
    } else {
        if (c.after.empty() || !put_record(view, c.index, c.after)) return 0;
    }
    const int kind = view_object_kind(view, c.index);
    // the record comes back with its own size; only one without a size is sized
    if (kind >= sketch_kind_variable && sketch_object_needs_size(&w->edit, c.index))
        move_sketch_object(&w->edit, c.index, 0, 0, 0, 0);
    return 1;
}

int apply_object_changes(tag_sketch_window *w, tag_undo_entry *e, int redo)
{
    // undo goes back over the changes in reverse, so that a slot changed twice ends as
    // the first change found it
    const int n = static_cast<int>(e->changes.size());
    // With slot 5 changed from A to B and then from B to C, undo saves C and puts back B, then
    // saves B and puts back A. Redo runs forward through B to C.
    for (int k = 0; k < n; k++)
        if (!apply_object_change(w, e->changes[static_cast<size_t>(redo ? k : n - 1 - k)], redo)) return 0;
    return 1;
}

// Exchanges the object's place and size with those in the entry, so the same call serves undo and
// redo. Only kinds from variable to comment are accepted; anything else fails before a field is
// changed.
int swap_object_geometry(tag_sketch_window *w, tag_undo_entry *e)
{
    tag_sketch_view *view = w->edit.view;
    if (e->index >= view_record(view)->object_count) return 0;
    tag_node_object *node = sketch_node(view, e->index);
    if (!node || node->kind < sketch_kind_variable || node->kind > sketch_kind_comment) return 0;
    const int x = node->x, y = node->y, width = node->width, height = node->height;
    // The new size is set before the move, so that move_sketch_object already finds it in the
    // record.
    node->width = static_cast<uint16_t>(e->width);
    node->height = static_cast<uint16_t>(e->height);
    move_sketch_object(&w->edit, e->index, 3, e->x, e->y, 0);
    e->x = x;
    e->y = y;
    e->width = width;
    e->height = height;
    // The node is looked up again after the move rather than relying on the earlier pointer.
    node = sketch_node(view, e->index);
    if (node && (node->shape & node_shape_attached))
        place_attached_name(&w->edit, node->kind == sketch_kind_valve ? e->index + 1 : e->index - 1);
    return 1;
}

// Arrows and nodes keep the layer in different fields, and this hides the difference from the
// callers. Null when the number is neither.
uint8_t *layer_byte(tag_sketch_view *view, int index)
{
    if (tag_arrow_object *arrow = sketch_arrow(view, index)) return &arrow->byte9;
    if (tag_node_object *node = sketch_node(view, index)) return &node->option7;
    return nullptr;
}

int swap_object_levels(tag_sketch_window *w, tag_undo_entry *e)
{
    // After the swap the entry holds the layer just replaced, ready for the opposite direction.
    // Objects without a layer byte are passed over.
    for (size_t k = 0; k < e->indexes.size(); k++)
        if (uint8_t *layer = layer_byte(w->edit.view, e->indexes[k])) std::swap(*layer, e->layers[k]);
    return 1;
}

// Renumbers the view shown: map[old] is the new number (0: the object goes), for old
// below from_count; the view then holds to_count numbers, empty records where no object
// arrives.
int renumber_objects(tag_sketch_view *view, const std::vector<uint16_t> &map, int from_count, int to_count)
{
    // With map {0,2,0,1}, from_count 4 and to_count 3, object 1 becomes 2, object 3 becomes 1 and
    // object 2 goes. An arrow from 3 to 1 then runs from 1 to 2.
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool) return 0;
    if (to_count > v->capacity && !grow_object_table(view, to_count - v->object_count)) return 0;
    v = view_record(view);
    const int old_count = std::min<int>(from_count, v->object_count);
    // Numbers outside the map come out as 0, the same as objects that go, so an arrow end without
    // a counterpart becomes 0.
    auto number = [&](int old) { return old > 0 && old < static_cast<int>(map.size()) ? map[static_cast<size_t>(old)] : 0; };
    // Arrow ends are translated while the table still has its old order, because sketch_arrow
    // finds records by their old numbers. Arrows that go are left alone.
    for (int i = 1; i < old_count; i++) {
        tag_arrow_object *arrow = sketch_arrow(view, i);
        if (!arrow || !number(i)) continue;
        arrow->from = static_cast<uint16_t>(number(arrow->from));
        arrow->to = static_cast<uint16_t>(number(arrow->to));
    }
    // The new order is built in a separate table; moving offsets within the old one would
    // overwrite some that are still to be read, as when 1 and 2 change places.
    std::vector<uint32_t> table(static_cast<size_t>(std::max<int>(to_count, 1)), 0);
    for (int i = 1; i < old_count; i++)
        if (number(i) && number(i) < to_count) table[number(i)] = v->objects[i];
    for (int j = 1; j < to_count; j++) {
        if (table[static_cast<size_t>(j)]) continue;
        uint32_t off = hblk_append(v->pool, node_plain_bytes, 0);
        if (!off) return 0;
        // The record is fetched again after the append, before v is used for the pool.
        v = view_record(view);
        std::memset(hblk_bytes(v->pool, off), 0, node_plain_bytes);
        table[static_cast<size_t>(j)] = off;
    }
    // Slots from to_count up to the capacity are cleared, so no old offset stays behind the last
    // object.
    for (int i = 1; i < v->capacity; i++) v->objects[i] = i < to_count ? table[static_cast<size_t>(i)] : 0;
    // The count is never below 1, because object numbers start at 1 and slot 0 is counted without
    // holding an object.
    v->object_count = static_cast<uint16_t>(std::max(to_count, 1));
    return 1;
}

int apply_object_permutation(tag_sketch_window *w, tag_undo_entry *e, int redo)
{
    if (redo) return renumber_objects(w->edit.view, e->numbers, e->count_before, e->count_after);
    // Undo needs the map the other way round. Numbers {0,2,0,1} with count_after 3 give {0,3,1}:
    // object 1 goes back to 3 and object 2 to 1. Old number 2 has no source and gets an empty
    // record.
    std::vector<uint16_t> inverse(static_cast<size_t>(std::max(e->count_after, 1)), 0);
    for (int old = 1; old < e->count_before && old < static_cast<int>(e->numbers.size()); old++) {
        const uint16_t now = e->numbers[static_cast<size_t>(old)];
        if (now && now < inverse.size()) inverse[now] = static_cast<uint16_t>(old);
    }
    return renumber_objects(w->edit.view, inverse, e->count_after, e->count_before);
}

int swap_view_snapshot(tag_sketch_window *w, tag_undo_entry *e)
{
    if (!e->has_snapshot || !w->edit.view) return 0;
    // The whole view is exchanged, ownership included, so no copy is made at undo time and the
    // entry is ready for the opposite step.
    std::swap(*w->edit.view, e->snapshot);
    recompute_sketch_extents(w);
    return 1;
}

int set_working_view_name(tag_sketch_window *w, tag_undo_entry *e, int redo)
{
    const std::string &name = redo ? e->new_name : e->old_name;
    // The size limit cuts the name at view_name_max characters and leaves room for the closing
    // zero.
    std::snprintf(view_record(w->edit.view)->name, view_name_max + 1, "%s", name.c_str());
    return 1;
}

int rename_back(tag_sketch_window *w, tag_undo_entry *e, int redo)
{
    const std::string &name = redo ? e->new_name : e->old_name;
    if (!rename_variable_from_sketch(&w->edit, e->sym, name.c_str())) return 0;
    compact_symbol_list(w->model);  // the name takes its place in the order again
    return 1;
}

// The symbol of from's variable sym in to, by name; 0 when to has no such variable.
uint32_t same_symbol_in(model_hnd from, model_hnd to, uint32_t sym)
{
    if (!sym_entry(from, sym)) return 0;
    std::string name = symbol_name_text(from, sym);
    return find_symbol(to, name.data(), 0);
}

// The workbench fields name variables of the model the settings record came from; they are
// looked up again in the model it now goes with, so none names a symbol that is not there.
void carry_workbench(tag_workbench_fields *bench, model_hnd from, model_hnd to)
{
    if (!bench) return;
    bench->sym_off = same_symbol_in(from, to, bench->sym_off);
    // The stored count is clamped to the array before it is used as a loop limit. Variables the
    // other model lacks become 0 in their place; the list is not shortened.
    const int n = std::clamp(bench->n_selection, 0, static_cast<int>(var_ref_max_selection));
    for (int i = 0; i < n; i++) bench->selection[i] = same_symbol_in(from, to, bench->selection[i]);
}

// The entry's model becomes the window's and the window's goes into the entry. The
// settings record and the analysis-tool link stay with the window.
int swap_window_model(tag_sketch_window *w, tag_undo_entry *e, int view_index)
{
    // Checked before anything is touched, so a missing model leaves both window and entry as they
    // were.
    if (!e->model || !model_head(w->model)) return 0;
    sketch_window_commit(w, 0, 0);
    model_hnd present = w->model, saved = e->model;
    // Has to come before the settings pointers are exchanged, because the workbench fields are
    // reached through the present model.
    carry_workbench(model_workbench(present), present, saved);
    tag_model_block *p = model_head(present), *s = model_head(saved);
    // the settings pointer sits unaligned in the packed header: copied, never referenced
    tag_model_settings *window_settings = p->settings, *entry_settings = s->settings;
    s->settings = window_settings;
    p->settings = entry_settings;
    // Each settings record names its owner, so the back pointers must follow the exchange; a model
    // without settings is passed over.
    if (window_settings) window_settings->owner = saved;
    if (entry_settings) entry_settings->owner = present;
    const uint8_t tool_entry = p->tool_entry;
    p->tool_entry = s->tool_entry;
    s->tool_entry = tool_entry;
    replace_current_model(present, saved);
    w->model = saved;
    w->edit.model = saved;
    // The view belonged to the model now put away, so the pointer is dropped before the view is
    // loaded from the model brought in.
    w->edit.view = nullptr;
    // The entry now owns the model that was in the window, which makes the next restore of this
    // entry the opposite step.
    e->model = present;
    return load_sketch_window_view(w, view_index, 0, 1, 0);
}

// Runs the restorer of an entry: 1 done, 0 failed, -1 a kind no restorer knows.
int restore(tag_sketch_window *w, tag_undo_entry *e, int redo)
{
    // Restorers called without redo exchange state, so the direction makes no difference to them.
    // The others replay records, numbers or names and must be told which way to go.
    switch (e->kind) {
    case undo_geometry: return swap_object_geometry(w, e);
    case undo_reshape_arrow: case undo_relink_arrow: case undo_create_object: case undo_reconnect_arrow:
    case undo_object_options: case undo_delete_with_arrows: case undo_reconnect_flow:
        return apply_object_changes(w, e, redo);
    case undo_layers: return swap_object_levels(w, e);
    case undo_reorder: case undo_compact: return apply_object_permutation(w, e, redo);
    case undo_rename_variable: return rename_back(w, e, redo);
    case undo_rename_view: return set_working_view_name(w, e, redo);
    default: break;
    }
    if (holds_view_copy(e->kind)) return swap_view_snapshot(w, e);
    if (holds_model_copy(e->kind)) return swap_window_model(w, e, undo_of(w)->view_index);
    return -1;
}

// Shrinking the vector destroys the entries beyond current, along with the models and view copies
// they own.
void clear_redo_entries(tag_sketch_undo *u) { u->entries.resize(u->current + 1); }

// Appends an entry after the current one (the redo entries go); the list is made first
// when there is none.
tag_undo_entry *append_entry(tag_sketch_window *w, int kind, int sealed)
{
    tag_sketch_undo *u = undo_of(w);
    // Entries of another view cannot be mixed with new ones, since their object numbers would
    // refer to the wrong objects; the old list goes as a whole.
    if (u && u->view_index != w->view_index) {
        free_undo_entries(w, 0);
        u = nullptr;
    }
    if (!u) {
        u = new tag_sketch_undo;
        // The head is a default entry at index 0, so current always has an entry to point at, even
        // when all steps are undone.
        u->entries.push_back(std::make_unique<tag_undo_entry>());
        w->edit.undo = u;
    }
    u->view_index = w->view_index;
    // Closing the previous entry keeps a later drag or equation change from being added to it.
    current_entry(u)->sealed = 1;
    clear_redo_entries(u);
    u->entries.push_back(std::make_unique<tag_undo_entry>());
    u->current = u->entries.size() - 1;
    tag_undo_entry *e = current_entry(u);
    e->kind = static_cast<uint8_t>(kind);
    e->sealed = static_cast<uint8_t>(sealed ? 1 : 0);
    return e;
}

bool may_push(const tag_sketch_window *w) { return w && w->edit.view && !toolkit_gui_active(); }

// Declared here because single steps and group steps call each other.
int undo_step(tag_sketch_window *w);
int redo_step(tag_sketch_window *w);

// Undo at a closing group marker: every step down to the opening marker, then past it.
int undo_group_steps(tag_sketch_window *w)
{
    // With head, marker, a, b, marker and current 4, the first step back gives 3; undoing b and a
    // gives 1, the opening marker, and the last step back gives 0.
    tag_sketch_undo *u = undo_of(w);
    undo_step_back(w);
    // The list is fetched anew on every round, because a step can free it.
    while ((u = undo_of(w)) && !is_head(current_entry(u)->kind) && current_entry(u)->kind != undo_group)
        if (!undo_step(w)) return 0;
    if ((u = undo_of(w)) && current_entry(u)->kind == undo_group) undo_step_back(w);
    return 1;
}

// Redo at an opening group marker: every step up to the closing marker, which becomes
// current.
int redo_group_steps(tag_sketch_window *w)
{
    // For the same list from current 0, the opening marker becomes current at 1, a and b are
    // redone up to 3, and the last increment puts current on the closing marker at 4.
    tag_sketch_undo *u = undo_of(w);
    u->current++;
    while ((u = undo_of(w)) && u->current + 1 < u->entries.size() &&
           u->entries[u->current + 1]->kind != undo_group)
        if (!redo_step(w)) return 0;
    if ((u = undo_of(w)) && u->current + 1 < u->entries.size()) u->current++;
    return 1;
}

int undo_step(tag_sketch_window *w)
{
    tag_sketch_undo *u = undo_of(w);
    if (!u) return 0;
    tag_undo_entry *e = current_entry(u);
    if (is_head(e->kind)) return 0;
    if (e->kind == undo_group) return undo_group_steps(w);
    // On failure current stays where it is and the entry is kept in the list.
    const int done = restore(w, e, 0);
    if (done < 0) {
        report(0, msg_box_internal, "Unknown undo command %d", e->kind);
        return 0;
    }
    if (!done) {
        report(0, msg_box_error, "%s", GetResourceString(msg_undo_failed));
        return 0;
    }
    // Equations follow once the restorer has succeeded, so that they are rebuilt in the restored
    // view.
    replay_equation_changes(w, e, 0);
    // The kind is kept in a local because stepping back can free the list and the entry with it.
    const int kind = e->kind;
    undo_step_back(w);
    // Undoing a compaction carries on with the entry before it, so the user's single undo covers
    // both.
    if (kind == undo_compact) undo_step(w);
    return 1;
}

int redo_step(tag_sketch_window *w)
{
    tag_sketch_undo *u = undo_of(w);
    if (!u || u->current + 1 >= u->entries.size()) return 0;
    // Redo works on the entry after current, whereas undo works on current itself.
    tag_undo_entry *e = u->entries[u->current + 1].get();
    if (e->magic != undo_entry_magic) return 0;
    if (e->kind == undo_group) return redo_group_steps(w);
    // A head holds nothing to redo, so it is treated like an unknown kind and reported.
    const int done = is_head(e->kind) ? -1 : restore(w, e, 1);
    if (done < 0) {
        report(0, msg_box_internal, "Unknown redo command %d", e->kind);
        return 0;
    }
    if (!done) {
        report(0, msg_box_error, "%s", GetResourceString(msg_redo_failed));
        return 0;
    }
    replay_equation_changes(w, e, 1);
    if ((u = undo_of(w))) u->current++;
    if (e->kind == undo_compact) redo_step(w);
    return 1;
}

}  // namespace

// Null means nothing was recorded. The undo_add functions and undo_set_names accept a null entry,
// so a caller can pass the result on untested.
tag_undo_entry *push_undo_entry(tag_sketch_window *window, int kind, int sealed)
{
    if (!may_push(window)) return nullptr;
    return append_entry(window, kind, sealed);
}

tag_undo_entry *push_view_snapshot_undo(tag_sketch_window *window, int kind)
{
    if (!may_push(window)) return nullptr;
    const bool coalesces = kind == undo_drag || kind == undo_nudge;
    tag_sketch_undo *u = undo_of(window);
    if (coalesces && u && u->view_index == window->view_index) {
        tag_undo_entry *c = current_entry(u);
        // The first call of a drag copies the view; later calls of the same kind return null until
        // the entry is sealed. Forty moves in one drag thus make one undo step, back to where it
        // began.
        if (c->kind == kind && !c->sealed) return nullptr;
    }
    tag_undo_entry *e = append_entry(window, kind, coalesces ? 0 : 1);
    copy_view(window->edit.view, &e->snapshot);
    e->has_snapshot = true;
    return e;
}

// Must be called before the object is changed, because its bytes are read here as the state to go
// back to.
tag_undo_entry *push_object_undo(tag_sketch_window *window, int kind, int index)
{
    if (!may_push(window)) return nullptr;
    tag_undo_entry *e = append_entry(window, kind, 1);
    undo_add_object_change(e, window, index, 0, 0);
    return e;
}

tag_undo_entry *push_geometry_undo(tag_sketch_window *window, int index)
{
    if (!may_push(window)) return nullptr;
    // The node is checked before an entry is appended, so a wrong number neither adds an empty
    // step nor discards the redo entries.
    tag_node_object *node = sketch_node(window->edit.view, index);
    if (!node) return nullptr;
    const int x = node->x, y = node->y, width = node->width, height = node->height;
    tag_undo_entry *e = append_entry(window, undo_geometry, 1);
    e->x = x;
    e->y = y;
    e->width = width;
    e->height = height;
    e->index = static_cast<uint16_t>(index);
    return e;
}

tag_undo_entry *push_level_undo(tag_sketch_window *window, int index)
{
    if (!may_push(window)) return nullptr;
    tag_undo_entry *e = append_entry(window, undo_layers, 1);
    undo_add_layer(e, window, index);
    return e;
}

tag_undo_entry *push_model_snapshot_undo(tag_sketch_window *window, int kind)
{
    if (!may_push(window) || !model_head(window->model)) return nullptr;
    tag_sketch_undo *u = undo_of(window);
    // An open entry in a list with a model head means the edit in progress is already covered, so
    // the costly copy is skipped.
    if (u && u->entries[0]->kind == undo_model_head && !current_entry(u)->sealed) return nullptr;
    model_hnd copy = duplicate_model(window->model, 0);
    if (!copy) {
        // Without a copy the coming edit cannot be undone, and the older entries would no longer
        // fit the model after it, so the list is dropped.
        free_undo_entries(window, 0);
        return nullptr;
    }
    return push_model_snapshot_undo(window, kind, copy);
}

// Takes ownership of before on every path: it ends up in the entry or is freed here, and the
// caller must not use it afterwards.
tag_undo_entry *push_model_snapshot_undo(tag_sketch_window *window, int kind, model_hnd before)
{
    if (!before) return nullptr;
    tag_sketch_undo *u = undo_of(window);
    if (!may_push(window) || !model_head(window->model) ||
        (u && u->entries[0]->kind == undo_model_head && !current_entry(u)->sealed)) {
        free_model(before, 1);
        return nullptr;
    }
    // The earlier steps are given up: the list then consists of a head and this one entry.
    free_undo_entries(window, 0);
    // The tool link stays with the window's own model. swap_window_model exchanges the field, so
    // the link moves to whichever model is shown.
    model_head(before)->tool_entry = 0;
    tag_undo_entry *e = append_entry(window, kind, 1);
    // Marks the list as a model list, which is what the test for an open entry looks for at
    // entries[0].
    undo_of(window)->entries[0]->kind = undo_model_head;
    e->model = before;
    return e;
}

// Unlike push_model_snapshot_undo, this keeps the earlier entries and adds the model as one more
// step. It owns before in the same way, freeing it when nothing can be pushed.
tag_undo_entry *push_model_exchange_undo(tag_sketch_window *window, int kind, model_hnd before)
{
    if (!before) return nullptr;
    if (!may_push(window)) {
        free_model(before, 1);
        return nullptr;
    }
    model_head(before)->tool_entry = 0;
    tag_undo_entry *e = append_entry(window, kind, 1);
    e->model = before;
    return e;
}

tag_undo_entry *push_renumber_undo(tag_sketch_window *window, int kind, const uint16_t *new_numbers,
                                   int count_before, int count_after)
{
    if (!may_push(window) || !new_numbers || count_before < 1) return nullptr;
    tag_undo_entry *e = append_entry(window, kind, 1);
    // The map is copied, so the caller's array may go afterwards; it must hold count_before
    // numbers, slot 0 included.
    e->numbers.assign(new_numbers, new_numbers + count_before);
    e->count_before = count_before;
    e->count_after = count_after;
    return e;
}

int reorder_objects_with_undo(tag_sketch_window *window, int mode)
{
    tag_sketch_view *view = sketch_window_view(window);
    if (!view) return 0;
    tag_view_record *v = view_record(view);
    const int before = v->object_count;
    // The offsets are noted before the reordering, as they are the only trace of the old order.
    std::vector<uint32_t> offsets(v->objects, v->objects + std::min<int>(before, v->capacity));
    if (!reorder_view_objects(view, mode, window->model)) return 0;
    v = view_record(view);
    // every object keeps its record: its pool offset tells where it went
    std::vector<uint16_t> numbers(offsets.size(), 0);
    // Offsets 100 and 200 in slots 1 and 2 that end up as 200 and 100 give numbers {0,2,1}. An
    // object not found again keeps 0, meaning it goes.
    for (int j = 1; j < v->object_count; j++)
        for (size_t i = 1; i < offsets.size(); i++)
            if (offsets[i] && offsets[i] == v->objects[j]) numbers[i] = static_cast<uint16_t>(j);
    // Pushed after the change, unlike the snapshot kinds, because the map is known only now.
    push_renumber_undo(window, mode ? undo_reorder : undo_compact, numbers.data(), before, v->object_count);
    return 1;
}

void record_undo_step(tag_sketch_window *window, int kind)
{
    if (kind < 0) {
        seal_undo_entry(window);
    } else if (kind >= undo_equation_edit && kind <= undo_rescale_all) {
        push_model_snapshot_undo(window, kind);
    } else if (holds_model_copy(kind)) {
        // Tested before duplicating, so no model is copied just to be thrown away.
        if (may_push(window) && model_head(window->model))
            push_model_exchange_undo(window, kind, duplicate_model(window->model, 0));
    } else if (holds_view_copy(kind)) {
        push_view_snapshot_undo(window, kind);
    } else {
        // Left open, so that equation changes made during the edit can be added to it.
        push_undo_entry(window, kind, 0);
    }
}

void undo_add_object_change(tag_undo_entry *entry, tag_sketch_window *window, int index, int no_before,
                            int deleted)
{
    if (!entry || !window) return;
    tag_object_change c;
    c.index = static_cast<uint16_t>(index);
    c.deleted = static_cast<uint8_t>(deleted ? 1 : 0);
    // For an object the edit creates, no_before leaves the bytes empty, and undo then empties the
    // slot.
    if (!no_before) c.before = object_bytes(window->edit.view, index);
    entry->changes.push_back(std::move(c));
}

void undo_add_layer(tag_undo_entry *entry, tag_sketch_window *window, int index)
{
    if (!entry || !window) return;
    uint8_t *layer = layer_byte(window->edit.view, index);
    if (!layer) return;
    entry->indexes.push_back(static_cast<uint16_t>(index));
    entry->layers.push_back(*layer);
}

void undo_set_names(tag_undo_entry *entry, uint32_t sym, const char *old_name, const char *new_name)
{
    if (!entry) return;
    entry->sym = sym;
    entry->old_name = old_name ? old_name : "";
    entry->new_name = new_name ? new_name : "";
}

// Carries out one user step in either direction. The checks come first, then the right view is
// loaded, and the step itself runs under the window lock. 0 when nothing was undone or redone.
int sketch_undo_redo(tag_sketch_window *window, int redo)
{
    if (toolkit_gui_active()) return 0;
    tag_sketch_undo *u = undo_of(window);
    if (!u || u->entries.empty()) return 0;
    if (u->entries[0]->magic != undo_entry_magic) {
        report(0, msg_box_error, "%s", GetResourceString(msg_undo_list_damaged));
        free_undo_entries(window, 0);
        return 0;
    }
    if (redo && (u->current + 1 >= u->entries.size() || u->entries[u->current + 1]->magic != undo_entry_magic))
        return 0;
    if (!redo && is_head(current_entry(u)->kind)) return 0;
    if (window->ops && window->ops->close_io_controls) {
        window->ops->close_io_controls(window);
        sketch_window_invalidate(window);
    }
    if (u->view_index != -1 && u->view_index != window->view_index) {
        // A changed view on screen is not replaced to reach the list's view; the list is dropped
        // and the user told. An unchanged one is exchanged for the view the entries belong to.
        if (window->view_changed) {
            free_undo_entries(window, 0);
            report(0, msg_box_error, "%s", GetResourceString(msg_undo_other_view));
            return 0;
        }
        if (!load_sketch_window_view(window, u->view_index, 0, 1, 0)) return 0;
    }
    if (!sketch_window_lock(window)) return 0;
    const int done = redo ? redo_step(window) : undo_step(window);
    // sizes and the arrows at the objects that moved back are worked out again
    recompute_sketch_extents(window);
    sketch_window_unlock(window);

    // The view is fetched again because the step may have exchanged the model. Restored records
    // can bring back their old selection bits, which would disagree with the selection_state of 0
    // set below.
    if (tag_sketch_view *view = sketch_window_view(window))
        for (int i = 1; i < view_record(view)->object_count; i++)
            if (unsigned char *object = GetSketchObject(view, i)) object[3] &= static_cast<uint8_t>(~state_selected);
    if (window->ops && window->ops->recheck) window->ops->recheck(window, recheck_after_undo);
    window->selection_state = 0;
    window->view_changed = 1;
    // view_changed is set even after a failed step, but the model counts as changed only when the
    // step succeeded.
    if (done) window->model_changed = 1;
    sketch_window_invalidate(window);
    return done;
}

void seal_undo_entry(tag_sketch_window *window)
{
    if (tag_sketch_undo *u = undo_of(window)) current_entry(u)->sealed = 1;
}

void free_undo_entries(tag_sketch_window *window, int mode)
{
    tag_sketch_undo *u = undo_of(window);
    if (!u) return;
    // Mode 1 drops only what could be redone and keeps the list; any other mode deletes it, so
    // pointers to its entries must not be used after that.
    if (mode == 1) {
        clear_redo_entries(u);
        return;
    }
    delete u;
    window->edit.undo = nullptr;
}

void undo_step_back(tag_sketch_window *window)
{
    tag_sketch_undo *u = undo_of(window);
    if (!u) return;
    // Stepping back from the head frees the whole list, which is why callers fetch it again with
    // undo_of.
    if (u->current == 0) free_undo_entries(window, 0);
    else u->current--;
}

void replay_equation_changes(tag_sketch_window *window, tag_undo_entry *entry, int redo)
{
    tag_sketch_undo *u = undo_of(window);
    if (!u || !entry || entry->equation_changes.empty()) return;
    // Rebuilding an equation can reach record_equation_change, which ignores calls while this is
    // set.
    u->replaying = true;
    // Works on a copy, so the loop does not depend on the entry while equations are being rebuilt.
    const std::vector<tag_equation_change> changes = entry->equation_changes;
    const int n = static_cast<int>(changes.size());
    for (int k = 0; k < n; k++) {
        const tag_equation_change &c = changes[static_cast<size_t>(redo ? k : n - 1 - k)];
        int change = c.change;
        // undo keeps the variable's equation as written when it still fits its causes
        if (!redo) change = change == change_add ? change_remove_keep : change_add_keep;
        if (!c.other && change != change_rebuild) continue;
        build_a_function_of_eq(&window->edit, c.sym, change, c.other, c.flag, nullptr);
    }
    if ((u = undo_of(window))) u->replaying = false;
}

void record_equation_change(tag_sketch_undo *undo, uint32_t sym, uint32_t other, int flag, int change)
{
    if (!undo || undo->replaying || undo->entries.empty()) return;
    tag_undo_entry *e = current_entry(undo);
    // an entry holding the model as it was brings every equation back with it
    if (e->sealed || is_head(e->kind) || holds_model_copy(e->kind)) return;
    e->equation_changes.push_back(
        tag_equation_change{sym, other, static_cast<int16_t>(flag), static_cast<int16_t>(change)});
}

// -1 means there is no list, which differs from the kind of the head when every step is undone.
int current_undo_kind(const tag_sketch_window *window)
{
    tag_sketch_undo *u = undo_of(window);
    return u ? current_entry(u)->kind : -1;
}

int can_undo(const tag_sketch_window *window)
{
    tag_sketch_undo *u = undo_of(window);
    return u && !is_head(current_entry(u)->kind) ? 1 : 0;
}

int can_redo(const tag_sketch_window *window)
{
    // Compared as current + 1 < size, since size - 1 would wrap round for an unsigned size of 0.
    tag_sketch_undo *u = undo_of(window);
    return u && u->current + 1 < u->entries.size() ? 1 : 0;
}
