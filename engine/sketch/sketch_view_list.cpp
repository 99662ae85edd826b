// The model's list of sketch views: new, rename and remove, the view links that follow a
// removal, and bringing flagged objects to the front.
#include "engine/sketch/sketch_view_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/view_links.h"

namespace {

// Link bytes whose high byte is at or above this are markers (next or previous view, file
// and web links, none), never a view number.
constexpr int link_marker_high = 251;

bool view_has_name(tag_sketch_view *view) { return view && view_record(view)->name[0] != 0; }

// Copies text into a field of size bytes (terminating zero included) without cutting a
// UTF-8 character in two.
void copy_utf8_cut(char *field, size_t size, const char *text)
{
    size_t n = strlen(text);
    if (n >= size) {
        n = size - 1;
        // back up over continuation bytes to the start of the cut character
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
    }
    memcpy(field, text, n);
    memset(field + n, 0, size - n);
}

}  // namespace

void sketch_view_default_name(int index, char *out, size_t size)
{
    std::string format = GetResourceString(msg_default_view_name);
    if (format.find("%d") == std::string::npos) format = "View %d";
    // only the number is put in: the text is never used as a format of its own
    size_t at = format.find("%d");
    std::string name = format.substr(0, at) + std::to_string(index + 1) + format.substr(at + 2);
    copy_utf8_cut(out, size, name.c_str());
}

int sketch_view_new(model_hnd model, const tag_view_look &look)
{
    tag_model_block *m = model_head(model);
    if (!m) return -1;
    int index = -1;
    for (int i = 0; i < m->sketch_view_count && index < 0; i++)
        if (!view_has_name(sketch_view_at(model, i))) index = i;
    if (index >= 0) {
        // a fresh pool and table, as sketch_view_append makes them, before anything goes
        int appended = sketch_view_append(model, look);
        if (appended < 0) return -1;
        m = model_head(model);
        tag_sketch_view *view = sketch_view_at(model, index);
        free_view_objects(view);
        *view = m->sketch_views[appended];
        memset(&m->sketch_views[appended], 0, sizeof(tag_sketch_view));
        m->sketch_view_count = static_cast<int16_t>(appended);
    } else {
        index = sketch_view_append(model, look);
        if (index < 0) return -1;
    }
    tag_view_record *v = view_record(sketch_view_at(model, index));
    sketch_view_default_name(index, v->name, sizeof v->name);
    return index;
}

int sketch_view_rename(model_hnd model, int index, const char *name)
{
    tag_model_block *m = model_head(model);
    if (!m || index < 0 || index >= m->sketch_view_count || !name || !*name) return 0;
    tag_view_record *v = view_record(sketch_view_at(model, index));
    copy_utf8_cut(v->name, sizeof v->name, name);
    return 1;
}

void remap_view_links(model_hnd model, const std::function<int(int)> &remap)
{
    tag_model_block *m = model_head(model);
    for (int i = 0; m && i < m->sketch_view_count; i++) {
        tag_sketch_view *view = sketch_view_at(model, i);
        tag_view_record *v = view_record(view);
        for (int k = 1; k < v->object_count && k < v->capacity; k++) {
            unsigned char *object = view_object(view, k);
            if (!object || object[2] < sketch_kind_comment) continue;
            auto *node = reinterpret_cast<tag_node_object *>(object);
            int low = node->option11, high = node->option12;
            if (high >= link_marker_high || (low == 0 && high == 0)) continue;
            int stored = remap(low + 256 * high);
            node->option11 = static_cast<uint8_t>(stored & 0xFF);
            node->option12 = static_cast<uint8_t>(stored >> 8);
        }
    }
}

void renumber_view_links(model_hnd model, int count, int removed)
{
    remap_view_links(model, [count, removed](int n) {
        int target = n - 1;
        if (n > count + 1) target = -1;
        else if (target == removed) target = -1;
        else if (target > removed) target--;
        return target + 1;
    });
}

int sketch_view_remove(model_hnd model, int index, const tag_view_look &look)
{
    tag_model_block *m = model_head(model);
    if (!m || index < 0 || index >= m->sketch_view_count) return 0;
    int count = m->sketch_view_count;
    // shown views linked to it lose their link, later hidden views move down a place
    sketch_view_show(model, index);
    free_view_objects(sketch_view_at(model, index));
    for (int i = index; i + 1 < count; i++) {
        tag_sketch_view *to = sketch_view_at(model, i);
        *to = *sketch_view_at(model, i + 1);
        char old_default[view_name_max + 1];
        sketch_view_default_name(i + 1, old_default, sizeof old_default);
        tag_view_record *v = view_record(to);
        if (strcmp(v->name, old_default) == 0) sketch_view_default_name(i, v->name, sizeof v->name);
    }
    memset(sketch_view_at(model, count - 1), 0, sizeof(tag_sketch_view));
    m->sketch_view_count = static_cast<int16_t>(count - 1);
    renumber_view_links(model, count, index);
    // a model always keeps one view to draw on
    if (m->sketch_view_count == 0) sketch_view_new(model, look);
    return 1;
}

int raise_flagged_objects(tag_sketch_view *view)
{
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool) return 0;
    int count = v->object_count < v->capacity ? v->object_count : v->capacity;
    if (count <= 2) return 0;
    std::vector<bool> raised(static_cast<size_t>(count), false);
    for (int i = 1; i < count; i++) {
        const unsigned char *object = view_object(view, i);
        if (object && (object[3] & 0x01)) raised[static_cast<size_t>(i)] = true;
    }
    // a valve and its flow word are one object on the sketch
    for (int i = 1; i + 1 < count; i++) {
        if (view_object_kind(view, i) != sketch_kind_valve) continue;
        auto *valve = reinterpret_cast<const tag_node_object *>(view_object(view, i));
        const unsigned char *word = view_object(view, i + 1);
        if (!(valve->shape & node_shape_attached) || !word || word[2] != sketch_kind_variable) continue;
        bool either = raised[static_cast<size_t>(i)] || raised[static_cast<size_t>(i + 1)];
        raised[static_cast<size_t>(i)] = raised[static_cast<size_t>(i + 1)] = either;
    }
    std::vector<int> order;  // order[new number - 1] = old number
    for (int pass = 0; pass < 2; pass++)
        for (int i = 1; i < count; i++)
            if (raised[static_cast<size_t>(i)] == (pass == 1)) order.push_back(i);
    bool changed = false;
    std::vector<uint16_t> renumber(static_cast<size_t>(count), 0);
    std::vector<uint32_t> offsets(static_cast<size_t>(count), 0);
    for (size_t k = 0; k < order.size(); k++) {
        int old = order[k];
        renumber[static_cast<size_t>(old)] = static_cast<uint16_t>(k + 1);
        offsets[k + 1] = v->objects[old];
        changed = changed || old != static_cast<int>(k + 1);
    }
    if (!changed) return 0;
    for (int i = 1; i < count; i++) v->objects[i] = offsets[static_cast<size_t>(i)];
    for (int i = 1; i < count; i++) {
        if (view_object_kind(view, i) != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, i));
        if (arrow->from > 0 && arrow->from < count) arrow->from = renumber[arrow->from];
        if (arrow->to > 0 && arrow->to < count) arrow->to = renumber[arrow->to];
    }
    return 1;
}
