// Sketch views and their object records: making views, adding objects to a view's pool,
// closing up the numbering and freeing the objects.
#include "engine/sketch/sketch_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Keeps the objects of a sketch view as variable-length records in a growable pool, reached
// through a table that turns an object number into a pool offset. The add functions build a
// finished record in a local buffer and place_record copies it in, while readers go through
// view_object, whose address lasts only until the pool next grows. Room in the table has to be
// made with grow_object_table before an object is added. Renumbering and reordering move offsets
// in the table, not records in the pool, and then correct the arrow ends, which are object
// numbers. The last functions turn comment texts into a stored form that names a variable by
// symbol offset, and back.
constexpr int table_growth_spare = 20;
constexpr int32_t classic_ink = 0;              // black
constexpr int8_t classic_font_size = 12;

// Frees the picture data that an object owns.
void free_object_data(unsigned char *object)
{
    // Only kinds 30 to 39 hold a pointer in the reference field. For other kinds the same bytes
    // are a symbol offset, a number or a pool offset, and must not be freed.
    if (object[2] < sketch_first_picture_kind || object[2] > sketch_last_owned_kind) return;
    void *data = nullptr;
    memcpy(&data, object + sketch_object_data_byte, sizeof data);
    sized_free(data);
    data = nullptr;
    // The record stays in the pool after its data is gone, so the stored pointer is cleared to
    // keep a later pass over the same record from freeing the block twice.
    memcpy(object + sketch_object_data_byte, &data, sizeof data);
}

// Reserves bytes in the pool and enters the offset under number.
uint32_t place_record(tag_sketch_view *view, const void *record, uint32_t bytes, int number)
{
    tag_view_record *v = view_record(view);
    // Number 0 means "no object", and the table is not grown here: a number at or past the
    // capacity is refused with 0.
    if (!v->objects || !v->pool || number <= 0 || number >= v->capacity) return 0;
    if (unsigned char *old = view_object(view, number)) free_object_data(old);
    // The append may move the pool, so the address is worked out from the offset afterwards. A
    // replaced record keeps its bytes in the pool; only its table entry is overwritten.
    uint32_t off = hblk_append(v->pool, bytes, 0);
    if (!off) return 0;
    memcpy(hblk_bytes(v->pool, off), record, bytes);
    v->objects[number] = off;
    // The count is one more than the highest number in use: placing object 7 in a view with count
    // 3 makes it 8. Filling a lower number leaves it alone.
    if (number >= v->object_count) v->object_count = static_cast<uint16_t>(number + 1);
    return off;
}

uint32_t arrow_tail_offset(const tag_arrow_object *arrow)
{
    return sizeof(tag_arrow_object) + uint32_t{arrow->n_points} * sizeof(tag_arrow_point);
}
uint32_t arrow_font_bytes(uint8_t extras) { return (extras & node_extras_face) ? sizeof(yfont) : arrow_short_font_bytes; }

}  // namespace

// Extras 0 gives 52 bytes, 0x08 gives 68 and 0x28 gives 100. Writer and readers both use this
// length to find the text, so changing extras in a stored record would shift where its text is
// looked for.
uint32_t node_record_bytes(uint8_t extras)
{
    if (extras == 0) return node_plain_bytes;
    return (extras & node_extras_face) ? node_full_bytes : node_short_font_bytes;
}

tag_view_look view_look_of(const tag_engine_preferences &p)
{
    tag_view_look look;
    look.toolkit = p.toolkit_gui != 0;
    look.colours[0] = p.view_background_colour;
    look.colours[1] = p.view_outline_colour;
    look.colours[2] = p.view_arrow_colour;
    look.colours[3] = p.view_fill_colour;
    look.initial_link = p.view_second_arrow_colour;
    snprintf(look.face, sizeof look.face, "%s", p.proportional_face);
    return look;
}

yfont sketch_default_font(const char *face)
{
    yfont font{};
    font.colour = classic_ink;
    font.size = classic_font_size;
    snprintf(font.face, sizeof font.face, "%s", face);
    return font;
}

void init_view_colors(tag_sketch_view *view, const tag_view_look &look)
{
    tag_view_record *v = view_record(view);
    if (look.toolkit) {
        // the toolkit's sketch panel applies its own defaults
        for (int32_t &c : v->colours) c = -1;
        v->background = -1;
        return;
    }
    // The order is that of view_look_of: background, outline, arrow, fill.
    for (int i = 0; i < 4; i++) v->colours[i] = look.colours[i];
    // the field after the table capacity: the colour of links that only feed an initial value
    v->background = look.initial_link;
}

void init_view_font(tag_sketch_view *view, const tag_view_look &look)
{
    tag_view_record *v = view_record(view);
    if (look.toolkit) {
        v->font = yfont{};
        v->font.colour = -1;
    } else {
        v->font = sketch_default_font(look.face);
    }
}

// The view count is raised last. A failure on the way returns -1 with the old count, so the
// enlarged array is in place but sketch_view_at does not hand out the half-made slot.
int sketch_view_append(model_hnd model, const tag_view_look &look)
{
    tag_model_block *m = model_head(model);
    if (!m) return -1;
    int n = m->sketch_view_count < 0 ? 0 : m->sketch_view_count;
    auto *views = static_cast<tag_sketch_view *>(sized_realloc(m->sketch_views, sizeof(tag_sketch_view) * (n + 1)));
    if (!views) return -1;
    // The head is looked up again after the allocation instead of trusting the address taken
    // before it.
    m = model_head(model);
    m->sketch_views = views;
    tag_sketch_view *view = &views[n];
    memset(view, 0, sizeof *view);
    // what is made so far goes again when a later allocation fails, also when the failure
    // ends the operation through the abort point
    struct made_parts {
        uint32_t *objects = nullptr;
        tag_hblk_head **pool = nullptr;
        ~made_parts()
        {
            sized_free(objects);
            if (pool) hblk_free(pool);
        }
    } made;
    made.objects = static_cast<uint32_t *>(sized_alloc(sizeof(uint32_t) * view_initial_capacity));
    made.pool = hblk_create(0, 0, 0);
    if (!made.objects || !made.pool) return -1;
    hblk_append(made.pool, node_plain_bytes, 0);  // the empty first record: offset 0 stays "none"
    tag_view_record *v = view_record(view);
    v->objects = made.objects;
    v->pool = made.pool;
    // The view owns both parts from here on. Without clearing these two, the destructor of made
    // would free them on return.
    made.objects = nullptr;
    made.pool = nullptr;
    v->capacity = view_initial_capacity;
    // The count starts at 1 because number 0 is reserved, so the first object gets number 1.
    v->object_count = 1;
    v->table_flags |= sketch_view_object_offsets;
    v->zoom = 100;
    init_view_colors(view, look);
    init_view_font(view, look);
    m->sketch_view_count = static_cast<int16_t>(n + 1);
    return n;
}

tag_sketch_view *sketch_view_at(model_hnd model, int index)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->sketch_views || index < 0 || index >= m->sketch_view_count) return nullptr;
    return &m->sketch_views[index];
}

// Call this before adding objects, since the add functions refuse numbers outside the table. With
// count 400, capacity 400 and extra 1, needed is 401 and the capacity becomes 421. The comparison
// is strict, so a table that would be exactly full grows too.
int grow_object_table(tag_sketch_view *view, int extra)
{
    tag_view_record *v = view_record(view);
    const int64_t needed = int64_t{v->object_count} + (extra > 0 ? extra : 0);
    // growing every time, even with room, used up the 60000 places after a few thousand
    // objects made one by one
    if (needed < v->capacity) return 1;
    int64_t wanted = needed + table_growth_spare;
    // The spare places count towards the limit: 59980 needed places still pass with 60000 wanted,
    // 59981 are refused. The limit also keeps the capacity within its 16-bit field.
    if (wanted > view_max_objects) {
        report(0, msg_box_error, "%s", GetResourceString(msg_too_many_objects));
        return 0;
    }
    auto *table = static_cast<uint32_t *>(sized_realloc(v->objects, sizeof(uint32_t) * wanted));
    if (!table) return 0;
    v->objects = table;
    v->capacity = static_cast<uint16_t>(wanted);
    return 1;
}

// The record is cut to the length its extras call for and the text follows with its closing zero:
// extras 0 and the text "abc" give 52 + 4 = 56 bytes. Without the text flag the text is ignored,
// even when one is passed.
uint32_t add_node_object(tag_sketch_view *view, const tag_node_object *record, const char *text, int number)
{
    uint32_t head = node_record_bytes(record->extras);
    bool with_text = (record->flags & node_flag_text) && text;
    uint32_t total = head + (with_text ? static_cast<uint32_t>(strlen(text)) + 1 : 0);
    std::vector<unsigned char> bytes(total, 0);
    memcpy(bytes.data(), record, head);
    if (with_text) memcpy(bytes.data() + head, text, total - head);
    // The size field has 16 bits, so a longer record stores 65535; the pool still receives all the
    // bytes.
    reinterpret_cast<tag_node_object *>(bytes.data())->size = static_cast<uint16_t>(total > 0xFFFF ? 0xFFFF : total);
    return place_record(view, bytes.data(), total, number);
}

// Lays the parts out as header, points, colour, font and name. Two points, extras 0x01 and the
// name "abc" put the colour at 16 + 2 * 4 = 24, the font at 28 and the name at 40, for a total of
// 44 bytes. The readers further down repeat this sum, so a change of layout must be made in all of
// them.
uint32_t add_arrow_object(tag_sketch_view *view, const tag_arrow_object *header, const tag_arrow_point *points,
                          const yfont *font, int32_t colour, const char *name, int number)
{
    tag_arrow_object h = *header;
    h.kind = sketch_kind_arrow;
    // The cut is made before any offset is computed, so the stored point count and the position of
    // the tail agree. Points past the twentieth are dropped.
    if (h.n_points > arrow_max_points) h.n_points = arrow_max_points;
    uint32_t at = arrow_tail_offset(&h);
    uint32_t font_bytes = h.extras ? arrow_font_bytes(h.extras) : 0;
    uint32_t total = at + (h.extras ? 4 + font_bytes : 0);
    bool with_name = h.name_flag == 1;
    uint32_t name_at = total;
    // A null name with the flag set still takes one zero byte, so arrow_name later gives an empty
    // string.
    if (with_name) total += static_cast<uint32_t>(strlen(name ? name : "")) + 1;
    std::vector<unsigned char> bytes(total, 0);
    h.size = static_cast<uint16_t>(total > 0xFFFF ? 0xFFFF : total);
    memcpy(bytes.data(), &h, sizeof h);
    if (h.n_points) memcpy(bytes.data() + sizeof h, points, h.n_points * sizeof(tag_arrow_point));
    if (h.extras) {
        memcpy(bytes.data() + at, &colour, 4);
        yfont f = font ? *font : yfont{};
        if (!(h.extras & node_extras_face)) memset(f.face, 0, sizeof f.face);
        memcpy(bytes.data() + at + 4, &f, font_bytes);
    }
    if (with_name && name) memcpy(bytes.data() + name_at, name, strlen(name));
    return place_record(view, bytes.data(), total, number);
}

// Turns a number into a record address, with null for a missing view, table or pool, a number
// outside the table, or an offset outside the used part of the pool. An unused entry holds 0,
// which lies below the pool's header and so counts as free.
unsigned char *view_object(tag_sketch_view *view, int number)
{
    // a model window has no view for a moment while its model is rebuilt (Reform and Clean),
    // and the mouse may move over it then
    if (!view) return nullptr;
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool || !*v->pool || number <= 0 || number >= v->capacity) return nullptr;
    uint32_t off = v->objects[number];
    if (off < hblk_header_words || off >= (*v->pool)->curind) return nullptr;
    return hblk_bytes(v->pool, off);
}

unsigned char *GetSketchObject(tag_sketch_view *view, int index)
{
    // The limit here is the object count, while view_object allows numbers up to the capacity.
    if (!view || index < 1 || index >= view_record(view)->object_count) return nullptr;
    return view_object(view, index);
}

const char *node_object_text(const tag_node_object *node)
{
    if (!(node->flags & node_flag_text)) return nullptr;
    uint32_t head = node_record_bytes(node->extras);
    // A record no longer than its fixed part has the flag but no text bytes, so reading behind it
    // would run into the next record.
    if (node->size <= head) return "";
    return reinterpret_cast<const char *>(node) + head;
}

// The kind is checked because the reference is a pool offset for name-only words alone; once
// renumber_view_objects has made one a variable word, the same field holds a symbol offset. The
// view must have a pool.
const char *node_object_name(tag_sketch_view *view, const tag_node_object *node)
{
    tag_view_record *v = view_record(view);
    uint32_t off = static_cast<uint32_t>(node->reference);
    if (node->kind != sketch_kind_name_only || !off || off >= (*v->pool)->curind) return nullptr;
    return hblk_text(v->pool, off);
}

tag_arrow_point *arrow_points(tag_arrow_object *arrow)
{
    return reinterpret_cast<tag_arrow_point *>(reinterpret_cast<unsigned char *>(arrow) + sizeof *arrow);
}

int32_t arrow_colour(const tag_arrow_object *arrow)
{
    if (!arrow->extras) return -1;
    int32_t colour;
    memcpy(&colour, reinterpret_cast<const unsigned char *>(arrow) + arrow_tail_offset(arrow), 4);
    return colour;
}

void arrow_font(const tag_arrow_object *arrow, yfont *font)
{
    *font = yfont{};
    // The font was zeroed first, so a short 12-byte font leaves the face empty.
    if (!arrow->extras) return;
    memcpy(font, reinterpret_cast<const unsigned char *>(arrow) + arrow_tail_offset(arrow) + 4,
           arrow_font_bytes(arrow->extras));
}

const char *arrow_name(const tag_arrow_object *arrow)
{
    if (arrow->name_flag != 1) return nullptr;
    uint32_t at = arrow_tail_offset(arrow) + (arrow->extras ? 4 + arrow_font_bytes(arrow->extras) : 0);
    if (arrow->size <= at) return "";
    return reinterpret_cast<const char *>(arrow) + at;
}

void *node_picture_data(const tag_node_object *node)
{
    if (node->kind < sketch_first_picture_kind || node->kind > sketch_last_owned_kind) return nullptr;
    void *data = nullptr;
    // The field lies at byte 4 of the record, which need not be aligned for a pointer, hence the
    // copy instead of a direct read.
    memcpy(&data, &node->reference, sizeof data);
    return data;
}

// Works in three steps: decide which objects stay, close up the table, then rewrite the arrow
// ends. Picture data of dropped objects is freed, but their records remain in the pool as unused
// bytes.
void renumber_view_objects(tag_sketch_view *view, model_hnd model)
{
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool) return;
    int count = v->object_count < v->capacity ? v->object_count : v->capacity;
    std::vector<bool> keep(count > 0 ? count : 1, false);
    for (int i = 1; i < count; i++) {
        unsigned char *object = view_object(view, i);
        if (!object || object[2] == 0) continue;
        if (object[2] == sketch_kind_name_only && model) {
            auto *node = reinterpret_cast<tag_node_object *>(object);
            const char *name = node_object_name(view, node);
            // The name lies in the pool, so it is copied out before the lookup, and the record
            // address is taken again after it. An empty or unknown name leaves keep false and the
            // word is dropped. Without a model, name-only words stay as they are.
            char *copy = scratch_strdup(name ? name : "");
            uint32_t sym = *copy ? find_symbol(model, copy, 0) : 0;
            node = reinterpret_cast<tag_node_object *>(view_object(view, i));
            if (!sym) continue;
            node->kind = sketch_kind_variable;
            node->reference = sym;
        }
        keep[i] = true;
    }
    // An arrow ending at a dropped arrow goes too, so repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 1; i < count; i++) {
            if (!keep[i] || view_object_kind(view, i) != sketch_kind_arrow) continue;
            auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, i));
            bool ends = arrow->from > 0 && arrow->from < count && keep[arrow->from] && arrow->to > 0 &&
                        arrow->to < count && keep[arrow->to];
            if (!ends) {
                keep[i] = false;
                changed = true;
            }
        }
    }
    std::vector<uint16_t> renumber(count > 0 ? count : 1, 0);
    int next = 1;
    for (int i = 1; i < count; i++) {
        if (keep[i]) {
            renumber[i] = static_cast<uint16_t>(next);
            // next never exceeds i, so no entry is overwritten before it has been read. Keeping 1
            // and 3 out of 1 to 3 moves old 3 to number 2 and sets the count to 3.
            v->objects[next++] = v->objects[i];
        } else if (unsigned char *object = view_object(view, i)) {
            free_object_data(object);
        }
    }
    // Entries behind the new end still hold offsets of objects that moved down; left in place, two
    // numbers would lead to one record.
    for (int i = next; i < count; i++) v->objects[i] = 0;
    v->object_count = static_cast<uint16_t>(next);
    for (int i = 1; i < next; i++) {
        if (view_object_kind(view, i) != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, i));
        // Both ends are in range and were kept, as the passes above dropped every arrow for which
        // that did not hold, so neither becomes 0.
        arrow->from = renumber[arrow->from];
        arrow->to = renumber[arrow->to];
    }
}

// Mode 1 with a background object 1, plain 2, selected 3 and plain 4 gives lead 2 and the order 3,
// 2, 4: old 3 becomes 2 and old 2 becomes 3. A selected object inside the leading run stays where
// it is.
int reorder_view_objects(tag_sketch_view *view, int mode, model_hnd model)
{
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool) return 0;
    if (mode == 0) {
        renumber_view_objects(view, model);
        return 1;
    }
    int count = v->object_count < v->capacity ? v->object_count : v->capacity;
    auto state_of = [&](int i) -> int {
        const unsigned char *object = view_object(view, i);
        return object && object[2] != 0 ? object[3] : -1;  // -1: deleted
    };
    int lead = 1;
    while (lead < count && (state_of(lead) < 0 || (state_of(lead) & 0x02))) lead++;
    std::vector<int> order;  // old numbers in their new order, from lead on
    for (int i = lead; i < count; i++)
        if (state_of(i) >= 0 && (state_of(i) & 0x01)) order.push_back(i);
    if (order.empty()) return 0;
    // Deleted objects from lead on are carried along too, so order fills each place from lead to
    // count - 1 exactly once.
    for (int i = lead; i < count; i++)
        if (state_of(i) < 0 || !(state_of(i) & 0x01)) order.push_back(i);
    std::vector<uint16_t> renumber(static_cast<size_t>(count > 0 ? count : 1), 0);
    // The new order is written over the live table, so the old offsets have to be read from a
    // copy.
    std::vector<uint32_t> table(v->objects, v->objects + count);
    for (int i = 1; i < lead; i++) renumber[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    for (size_t k = 0; k < order.size(); k++) {
        int to = lead + static_cast<int>(k);
        renumber[static_cast<size_t>(order[k])] = static_cast<uint16_t>(to);
        v->objects[to] = table[static_cast<size_t>(order[k])];
    }
    for (int i = 1; i < count; i++) {
        if (view_object_kind(view, i) != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, i));
        if (arrow->from < count) arrow->from = renumber[arrow->from];
        if (arrow->to < count) arrow->to = renumber[arrow->to];
    }
    return 1;
}

void resolve_view_names(model_hnd model)
{
    tag_model_block *m = model_head(model);
    for (int i = 0; m && i < m->sketch_view_count; i++) {
        renumber_view_objects(sketch_view_at(model, i), model);
        // The head is asked for again after each view, as the symbol lookups of the renumbering
        // run in between; a null head ends the loop.
        m = model_head(model);
    }
}

void free_view_objects(tag_sketch_view *view)
{
    tag_view_record *v = view_record(view);
    if (v->objects && v->pool) {
        // Picture data goes before the pool, because the pointers to it are stored in the pool's
        // records.
        for (int i = 1; i < v->object_count && i < v->capacity; i++)
            if (unsigned char *object = view_object(view, i)) free_object_data(object);
    }
    sized_free(v->objects);
    if (v->pool) hblk_free(v->pool);
    v->objects = nullptr;
    v->pool = nullptr;
    v->object_count = 0;
    v->capacity = 0;
}

void set_view_picture_flag(tag_sketch_view *view, int on)
{
    tag_view_record *v = view_record(view);
    if (on) v->view_flags |= view_flag_pictures;
    else v->view_flags &= static_cast<uint8_t>(~view_flag_pictures);
}

namespace {
bool is_model_symbol(model_hnd model, unsigned long sym)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->sorted_symbols || sym == 0) return false;
    for (int32_t i = 0; i < m->symbol_count; i++)
        if (m->sorted_symbols[i] == sym) return true;
    return false;
}
}  // namespace

// With "sales" at symbol offset 240, "sales,3" becomes "240,,3"; if it names no variable, the
// result is "0,sales,3". Text without a comma is not scanned at all and gets "0,".
const char *encode_comment_reference(model_hnd model, const char *text)
{
    if (!text) text = "";
    std::string out = "0,";
    std::string rest = text;
    if (strchr(text, ',')) {
        char *copy = scratch_strdup(text);
        tag_var_ref ref{};
        // cut in place, so that the name ends where the scanner ended it
        if (scan_var_name(copy, &ref, 0, 0) && ref.name && *ref.name && !ref.error) {
            // The scanner works on the copy, but positions in it match those in text, so the rest
            // can be taken from the untouched original.
            size_t name_end = static_cast<size_t>(ref.name - copy) + strlen(ref.name);
            char *name = scratch_strdup(ref.name);
            uint32_t sym = find_symbol(model, name, 0);
            if (sym) {
                out = std::to_string(sym) + ",";
                rest = std::string(text + name_end);
            }
        }
    }
    out += rest;
    return scratch_strdup(out.c_str());
}

// Reverses encode_comment_reference: "240,,3" gives the current name followed by ",3". When no
// name is put in front, the result points into text itself and lives only as long as text does;
// otherwise it is a new scratch string.
const char *decode_comment_reference(model_hnd model, const char *text)
{
    if (!text) return "";
    char *end = nullptr;
    unsigned long sym = strtoul(text, &end, 10);
    // strtoul accepts a leading sign or space, which the stored form never has, so such text
    // counts as having no symbol.
    if (end == text || *text == '-' || *text == '+' || *text == ' ') sym = 0;
    const char *comma = strchr(text, ',');
    const char *rest = comma ? comma + 1 : "";
    if (sym == 0) return rest;
    // a number that names no symbol any more (the variable was deleted) keeps only the rest
    if (!is_model_symbol(model, sym)) return rest;
    const char *name = symbol_display_name(model, static_cast<uint32_t>(sym), 0);
    std::string out = name ? name : "";
    out += rest;
    return scratch_strdup(out.c_str());
}
