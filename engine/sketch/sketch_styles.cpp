// The style bar's record, picking an object's style and applying the bar's style.
#include "engine/sketch/sketch_styles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"

// Keeps the style bar in step with the view, picks an object's style into it, and writes the bar's
// style onto the selected objects. An object's override byte says which style parts are its own,
// and a part that comes to equal the view's loses its bit. apply_style_to_selection collects the
// objects, takes the lock, records the undo step and hands each object to the word or arrow
// routine. Those routines edit a copy and store it back, because a changed override byte can
// change the record's length. style_choices is shared state: picking from a word fills its shape
// and text position, and applying reads them.
tag_style_choices style_choices;

namespace {

constexpr int top_layer = 17;
constexpr uint8_t shape_code_mask = 0x1F;
constexpr uint8_t shape_follows_type = 0x40;
constexpr uint8_t shape_kept_bits = 0xA0;  // attached, and the transient bit

void invalidate(tag_style_bar *bar)
{
    if (bar->invalidate) bar->invalidate(bar);
}

void renew_letters(tag_style_bar *bar)
{
    // Bits 0 to 3 show as letters, upper case when set, with blanks between: style bits 5 give "B
    // i U s". The last blank gives way to the closing zero.
    const char letters[4] = {'b', 'i', 'u', 's'};
    for (int k = 0; k < 4; k++) {
        const bool on = bar->style_bits & (1u << k);
        bar->style_letters[2 * k] = static_cast<char>(on ? letters[k] - 'a' + 'A' : letters[k]);
        bar->style_letters[2 * k + 1] = ' ';
    }
    bar->style_letters[7] = 0;
}

void set_size(tag_style_bar *bar, int size)
{
    bar->size = std::clamp(size, 0, style_bar_max_size);
    // Only the last two digits are shown, while bar->size keeps the whole number: 12 shows as "12"
    // and 105 would show as " 5".
    const int shown = bar->size % 100;  // what the four characters hold
    snprintf(bar->size_text, sizeof bar->size_text, "%2d", shown);
}

// A null source gives an empty text, and a longer one is cut to the room, closing zero included.
void copy_text(char *to, size_t room, const char *from) { snprintf(to, room, "%s", from ? from : ""); }

// Characters past what a face field can hold are not compared, so a long name equals its cut form.
bool same_face(const char *a, const char *b) { return std::strncmp(a, b, font_face_bytes - 1) == 0; }

// An own part stays only while it differs from the view's.
void own_when(uint8_t *extras, uint8_t bit, bool own)
{
    if (own) *extras |= bit;
    else *extras &= static_cast<uint8_t>(~bit);
}

// The parts shared by words and arrows: size and style bits against the view's font.
void apply_font_size(yfont *font, uint8_t *extras, const tag_style_bar *bar, const yfont &defaults)
{
    // With 10 in the view, 12 in the bar makes the size the object's own, and 10 in the bar takes
    // the override bit away.
    const bool own = bar->size != defaults.size;
    if (own) font->size = static_cast<int8_t>(bar->size);
    own_when(extras, own_size, own);
}
void apply_style_bits(yfont *font, uint8_t *extras, const tag_style_bar *bar, const yfont &defaults, uint32_t mask)
{
    // Without an own style the byte starts from the view's, so the bits outside the mask come out
    // as the view has them.
    if (!(*extras & own_style)) font->style = defaults.style;
    const auto bits = static_cast<uint8_t>(mask & style_style_bits);
    // Only the bits in the mask are taken from the bar: with bits 3 in the bar and mask 1, bit 0
    // is set and bit 1 stays as it was.
    font->style = static_cast<uint8_t>((font->style & ~bits) | (bar->style_bits & bits));
    own_when(extras, own_style, font->style != defaults.style);
}

// A record whose override byte was 0 gains colours and a font that say "the view's".
void start_own_parts(tag_node_object *n)
{
    // With an override bit set the record already carries these fields, and resetting them would
    // lose the object's own parts.
    if (n->extras) return;
    n->colour_a = n->colour_b = -1;
    n->font = yfont{};
    n->font.colour = -1;
}

// Writes a changed copy back: in place while the length stays, else as a new record.
tag_node_object *store_node(tag_sketch_view *view, int number, const tag_node_object &record)
{
    // The number must name an existing word, as the lookup is not tested here. After this call
    // callers should use the returned pointer, since the record may have been replaced.
    tag_node_object *node = sketch_node(view, number);
    if (node_record_bytes(node->extras) == node_record_bytes(record.extras)) {
        // The record's size field lies inside the bytes copied over, so it is saved and put back.
        const uint16_t size = node->size;
        std::memcpy(node, &record, node_record_bytes(record.extras));
        node->size = size;
        return node;
    }
    // The text is copied out first, because it lies in the record that is about to be replaced
    // under the same number.
    std::string text = node_object_text(node) ? node_object_text(node) : "";
    if (!add_node_object(view, &record, (record.flags & node_flag_text) ? text.c_str() : nullptr, number)) return nullptr;
    return sketch_node(view, number);
}

// An arrow taken apart, to be put together again with add_arrow_object.
struct arrow_parts {
    tag_arrow_object head{};
    std::vector<tag_arrow_point> points;
    yfont font{};
    int32_t colour = -1;
    std::string name;

    explicit arrow_parts(tag_arrow_object *a) : head(*a)
    {
        // The points, the font and the name are held as copies, so they stay valid while the
        // arrow's record is replaced.
        points.assign(arrow_points(a), arrow_points(a) + a->n_points);
        arrow_font(a, &font);
        colour = arrow_colour(a);
        // An arrow without overrides starts with font colour -1, the mark for the view's colour.
        if (!a->extras) font.colour = -1;
        if (const char *label = arrow_name(a)) name = label;
    }
    tag_arrow_object *store(tag_sketch_view *view, int number)
    {
        // Puts the arrow back under its own number. Pointers to the old record must not be used
        // afterwards, so the arrow is looked up again.
        if (!add_arrow_object(view, &head, points.data(), &font, colour, name.c_str(), number)) return nullptr;
        return sketch_arrow(view, number);
    }
};

}  // namespace

void update_style_bar(tag_style_bar *bar, tag_sketch_window *w)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!bar || !view) return;
    const tag_view_record *v = view_record(view);
    copy_text(bar->view_name, sizeof bar->view_name, v->name);
    copy_text(bar->face, sizeof bar->face, v->font.face);
    bar->font_colour = v->font.colour;
    bar->line_colour = v->colours[1];
    bar->arrow_colour = v->colours[2];
    set_size(bar, v->font.size);
    bar->style_bits = v->font.style & style_style_bits;
    renew_letters(bar);
    if (w->layer == 0) copy_text(bar->layer_text, sizeof bar->layer_text, GetResourceString(msg_layer_base));
    else if (w->layer == top_layer) copy_text(bar->layer_text, sizeof bar->layer_text, GetResourceString(msg_layer_all));
    else snprintf(bar->layer_text, sizeof bar->layer_text, GetResourceString(msg_layer_numbered), w->layer);
    // The bar now describes the view and no single object, so the position is emptied until
    // set_style_bar_position fills it.
    bar->position_text[0] = 0;
    const tag_workbench_fields *bench = model_workbench(w->model);
    // This call also asks for the redraw, after all the other fields are set.
    set_style_bar_workbench_text(bar, bench && bench->sym_off ? symbol_display_name(w->model, bench->sym_off, 0) : nullptr);
}

void set_style_bar_workbench_text(tag_style_bar *bar, const char *name)
{
    bar->workbench_text[0] = 0;
    // A null name leaves the text empty, without the prefix. The size test below is strict to
    // leave room for the closing zero.
    const std::string text = std::string("WB Var : ") + (name ? name : "");
    // a name too long for the bar is left out rather than cut
    if (name && text.size() < sizeof bar->workbench_text)
        copy_text(bar->workbench_text, sizeof bar->workbench_text, text.c_str());
    invalidate(bar);
}

void set_style_bar_position(tag_style_bar *bar, tag_sketch_view *view, int number)
{
    const tag_node_object *n = number ? sketch_node(view, number) : nullptr;
    // Shows the top left corner, from the centre and the half sizes: centre 200,100 with half
    // sizes 40 and 20 gives "160,80". Number 0 empties the text.
    if (n) snprintf(bar->position_text, sizeof bar->position_text, "%d,%d", n->x - n->width, n->y - n->height);
    else bar->position_text[0] = 0;
    invalidate(bar);
}

void toggle_style_bit(tag_style_bar *bar, uint8_t bit)
{
    // Bits outside the style mask are dropped, so a wrong bit changes nothing.
    bar->style_bits ^= static_cast<uint8_t>(bit & style_style_bits);
    renew_letters(bar);
    invalidate(bar);
}

// A non-zero word wins over arrow. Only the parts the object owns are written to the bar and the
// others keep their values, so update_style_bar has to run first if those should show the view's.
// The result is 1 only when the object has some override, and 0 also when it does not exist.
int pick_style_from_object(tag_style_bar *bar, tag_sketch_view *view, int word, int arrow)
{
    uint8_t extras = 0;
    yfont font{};
    int32_t colour = -1;
    if (word) {
        const tag_node_object *n = sketch_node(view, word);
        if (!n) return 0;
        // A shape that follows the type is picked as that choice, not as the code it has at the
        // moment.
        style_choices.shape = (n->shape & shape_follows_type) ? shape_follows_type_choice : n->shape & shape_code_mask;
        style_choices.text_position = n->label_position;
        extras = n->extras;
        // Font and colour are read only when the override byte is not 0; otherwise the defaults
        // above stand.
        if (extras) font = n->font, colour = n->colour_a;
    } else {
        tag_arrow_object *a = sketch_arrow(view, arrow);
        if (!a) return 0;
        extras = a->extras;
        arrow_font(a, &font);
        colour = arrow_colour(a);
    }
    if (extras & own_face) copy_text(bar->face, sizeof bar->face, font.face);
    if (extras & own_size) set_size(bar, font.size);
    if (extras & own_font_colour) bar->font_colour = font.colour;
    if (extras & own_style) {
        bar->style_bits = font.style & style_style_bits;
        renew_letters(bar);
    }
    // One override bit serves both kinds, so the kind of object decides which of the bar's colours
    // is set.
    if (extras & own_line_colour) (word ? bar->line_colour : bar->arrow_colour) = colour;
    invalidate(bar);
    return extras ? 1 : 0;
}

int apply_style_to_object(tag_sketch_window *w, const tag_style_bar *bar, int index, uint32_t mask)
{
    tag_sketch_view *view = sketch_window_view(w);
    tag_node_object *node = sketch_node(view, index);
    if (!node) return 0;
    const tag_view_record *v = view_record(view);
    // From here on a valve can change only its line colour; font, shape and text position are
    // masked out.
    if (node->kind == sketch_kind_valve) mask &= style_line_colour;
    if ((mask & style_face) && bar->face[0] && node->kind <= sketch_kind_comment) {
        // the view's own face is no face of the object's
        node = set_object_face_name(view, index, same_face(bar->face, v->font.face) ? nullptr : bar->face);
        if (!node) return 0;
    }
    // A short record fills only part of this full-size copy, and the rest stays zero.
    tag_node_object record{};
    std::memcpy(&record, node, node_record_bytes(node->extras));
    if (mask & (style_font_part | style_font_colour | style_line_colour)) start_own_parts(&record);
    if (mask & style_size) apply_font_size(&record.font, &record.extras, bar, v->font);
    if (mask & style_style_bits) apply_style_bits(&record.font, &record.extras, bar, v->font, mask);
    if (mask & style_font_colour) {
        // A bar colour of -1 means none is chosen, which counts as the view's.
        const bool own = bar->font_colour != -1 && bar->font_colour != v->font.colour;
        if (own) record.font.colour = bar->font_colour;
        own_when(&record.extras, own_font_colour, own);
    }
    if (mask & style_shape) {
        const int shape = style_choices.shape;
        const auto kept = static_cast<uint8_t>(record.shape & shape_kept_bits);
        if (shape == shape_follows_type_choice) {
            // Other kinds have no type to follow and stay as they are, as does a variable that
            // already follows its type.
            if (record.kind == sketch_kind_variable && !(record.shape & shape_follows_type)) {
                // Size 0 makes sketch_object_size choose a size for the new shape. Shape 0x28
                // becomes 0x60: the attached bit stays, the code is cleared, and sizing fills it
                // from the type.
                record.width = record.height = 0;
                record.shape = kept | shape_follows_type;
            }
        } else if ((record.shape & (shape_code_mask | shape_follows_type)) != shape) {
            record.width = record.height = 0;
            record.shape = static_cast<uint8_t>(kept | (shape & shape_code_mask));
        }
    }
    if (mask & style_text_position) record.label_position = static_cast<int8_t>(style_choices.text_position);
    if (mask & style_line_colour) {
        const bool own = bar->line_colour != -1 && bar->line_colour != v->colours[1];
        if (own) record.colour_a = bar->line_colour;
        own_when(&record.extras, own_line_colour, own);
    }
    // Apart from the face, nothing has reached the view until this store.
    return store_node(view, index, record) ? 1 : 0;
}

int apply_style_to_arrow(tag_sketch_window *w, const tag_style_bar *bar, int index, uint32_t mask)
{
    tag_sketch_view *view = sketch_window_view(w);
    tag_arrow_object *arrow = sketch_arrow(view, index);
    if (!arrow) return 0;
    const tag_view_record *v = view_record(view);
    if ((mask & style_face) && bar->face[0] && arrow->name_flag) {
        // The returned arrow replaces the old pointer, and the parts below must be taken from it
        // to carry the new face.
        arrow = set_arrow_face_name(view, index, same_face(bar->face, v->font.face) ? nullptr : bar->face);
        if (!arrow) return 0;
    }
    arrow_parts parts(arrow);
    // A reference into the head, so the bits changed below are stored along with it.
    uint8_t &extras = parts.head.extras;
    if (mask & style_polarity) {
        // The polarity comes before the font because the font step tests the new flag: an arrow
        // that gains a label here gets the bar's font at once, and one that loses its label is
        // skipped. Name text is kept only with flag 1.
        parts.head.name_flag = static_cast<uint8_t>(style_choices.polarity);
        if (parts.head.name_flag != 1) parts.name.clear();
    }
    // the label's font: bold is applied as the other style bits are, and the arrow owns its
    // style exactly while it differs from the view's, as words do
    if (parts.head.name_flag && (mask & style_font_part)) {
        if (mask & style_size) apply_font_size(&parts.font, &extras, bar, v->font);
        if (mask & style_style_bits) apply_style_bits(&parts.font, &extras, bar, v->font, mask);
    }
    if (mask & style_arrow_colour) {
        const bool own = bar->arrow_colour != -1 && bar->arrow_colour != v->colours[2];
        if (own) parts.colour = bar->arrow_colour;
        own_when(&extras, own_line_colour, own);
    }
    if (mask & style_line_kind) parts.head.byte11 = static_cast<int8_t>(style_choices.line_kind);
    if (!parts.store(view, index)) return 0;
    tag_arrow_geometry geometry;
    compute_arrow_geometry(&w->edit, index, &geometry);
    return 1;
}

tag_arrow_object *set_arrow_face_name(tag_sketch_view *view, int number, const char *face)
{
    tag_arrow_object *arrow = sketch_arrow(view, number);
    if (!arrow) return nullptr;
    const bool wanted = face && *face;
    // Nothing to take away, so the record stays where it is.
    if (!wanted && !(arrow->extras & own_face)) return arrow;
    arrow_parts parts(arrow);
    own_when(&parts.head.extras, own_face, wanted);
    // Clearing the whole field removes the tail of a longer old name and leaves the closing zero
    // in place after the copy.
    std::memset(parts.font.face, 0, sizeof parts.font.face);
    if (wanted) std::strncpy(parts.font.face, face, sizeof parts.font.face - 1);
    return parts.store(view, number);
}

int apply_style_to_selection(tag_sketch_window *w, tag_style_bar *bar, uint32_t mask)
{
    tag_sketch_view *view = sketch_window_view(w);
    if (!bar || !view) return 0;
    // Set before the selection is looked at, so it is also set when nothing is selected.
    bar->applied = 1;
    if (w->ops && w->ops->restyle_name_edit) {
        yfont font = view_record(view)->font;
        copy_text(font.face, sizeof font.face, bar->face);
        font.size = static_cast<int8_t>(bar->size);
        font.style = 0;
        // A name edit that accepts the font ends the command here, and the selected objects stay
        // unchanged.
        if (w->ops->restyle_name_edit(w, &font)) return 1;
    }
    // The numbers are collected before anything changes, and numbers rather than pointers, because
    // storing a style can replace records.
    std::vector<int> objects;
    for (int i = 1; i < view_record(view)->object_count; i++) {
        const unsigned char *o = view_object(view, i);
        if (o && o[2] && (o[3] & object_state_selected) && !(o[3] & object_state_background)) objects.push_back(i);
    }
    if (objects.empty()) return 0;
    if (!sketch_window_lock(w)) return 0;
    // Recorded after the lock and before the first change, so a refused lock leaves no undo step
    // and the copy holds the old style.
    if (w->ops && w->ops->record_undo) w->ops->record_undo(w, undo_kind_view_copy);
    w->view_changed = 1;
    // Size and style change how wide the text runs, so boxed words fit their labels again. A
    // colour alone keeps the stored box.
    const int refit = (mask & style_font_part) ? 1 : 0;
    for (int i : objects) {
        if (sketch_node(view, i)) {
            apply_style_to_object(w, bar, i, mask);
            // The object is not shifted; the call is for working out its size, and so it must
            // follow the new style. The attached name is placed last, once that size is known.
            move_sketch_object(&w->edit, i, 0, 0, 0, refit);
            place_attached_name(&w->edit, i);
        } else {
            apply_style_to_arrow(w, bar, i, mask);
        }
    }
    // No path leaves between the lock and this line, and an object that could not be restyled does
    // not stop the others.
    sketch_window_unlock(w);
    sketch_window_invalidate(w);
    return 1;
}
