// Object sizes, label wrapping and sketch extents.
#include "engine/sketch/sketch_sizes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gui_services.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_edit.h"

namespace {

// Works out how large a sketch object is drawn, from its measured label, its shape code and the
// half sizes stored on it, and grows the rectangle that bounds placed objects. sketch_object_size
// decides the size, fit_label_box wraps a long label for it, and size_sketch_object stores the
// answer as half sizes. A stored width of 0 means the object has no size of its own, which is the
// state the defaults and the fitting key on. Asking for a size can also write to the object: its
// shape byte follows the variable's type, and an old size is dropped when the shape changes.
constexpr uint8_t shape_follows_type = 0x40;
constexpr uint8_t node_flag_io_object = 0x08;
constexpr uint8_t node_flag_sized = 0x10;
constexpr int max_label_lines = 10;

int text_width(const yfont *font, const std::string &text)
{
    int width = 0, line = 0;
    measure_sketch_text(font, text.c_str(), &width, &line);
    return width;
}

// Words of a label: split at blanks and underscores; a single word at each change from a
// lower-case to an upper-case letter.
std::vector<std::string> label_words(const char *text)
{
    // "birth_rate" gives "birth" and "rate", and "birthRate" gives "birth" and "Rate". Blanks in a
    // row add no empty words.
    std::vector<std::string> words;
    std::string word;
    for (const char *p = text; *p; p++) {
        if (*p == ' ' || *p == '_') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    if (!word.empty()) words.push_back(word);
    // An empty list leaves here too, so words[0] below exists.
    if (words.size() != 1) return words;
    std::string one = words[0];
    words.clear();
    word.clear();
    for (size_t i = 0; i < one.size(); i++) {
        // The casts matter: islower and isupper are undefined for a negative char, which a letter
        // beyond ASCII can be.
        if (i > 0 && std::islower(static_cast<unsigned char>(one[i - 1])) && std::isupper(static_cast<unsigned char>(one[i]))) {
            words.push_back(word);
            word.clear();
        }
        word += one[i];
    }
    words.push_back(word);
    return words;
}

// The shape a word of this type takes when its shape follows the type.
int shape_of_type(int type, bool attached)
{
    // An attached name takes shape 8 whatever its variable's type is.
    if (attached) return 8;
    switch (type) {
    case AUXILIARY: case INITIAL: case CONSTANT: case UNCHANGABLE_CONSTANT: case GAMING_VAR: return 8;
    case LEVEL: return 3;
    default: return 0;
    }
}

// The shape a word whose shape follows its variable's type takes now; -1 for an object
// whose shape does not follow a type.
int followed_shape(model_hnd model, const tag_node_object *node)
{
    if (!(node->shape & shape_follows_type) || node->kind != sketch_kind_variable || !model) return -1;
    const tag_sym_entry *e = sym_entry(model, static_cast<uint32_t>(node->reference));
    // A reference without a symbol entry counts as type 0.
    return shape_of_type(e ? e->type : 0, node->shape & node_shape_attached);
}

}  // namespace

int extend_sketch_extents(tag_sketch_extents *e, int x, int y, int half_width, int half_height)
{
    if (!e) return 0;
    // The old sides are kept to tell whether any moved. Fresh extents start inverted (minimum at
    // INT32_MAX, maximum at INT32_MIN), so the first object sets all four: x 100 with half width
    // 40 gives 60 to 140.
    tag_sketch_extents before = *e;
    e->min_x = std::min(e->min_x, x - half_width);
    e->max_x = std::max(e->max_x, x + half_width);
    e->min_y = std::min(e->min_y, y - half_height);
    e->max_y = std::max(e->max_y, y + half_height);
    return before.min_x != e->min_x || before.max_x != e->max_x || before.min_y != e->min_y || before.max_y != e->max_y;
}

void fit_label_box(const yfont *font, const char *text, int *width, int *height)
{
    int total = 0, line_height = 0;
    measure_sketch_text(font, text ? text : "", &total, &line_height);
    // The line height is a divisor below, so it must not be 0.
    if (line_height <= 0) line_height = 1;
    std::vector<std::string> words = label_words(text ? text : "");
    // One word cannot be wrapped here, so the box keeps its default width and only the height
    // grows: a text 170 wide with lines of 16 gives 170 / 80 + 1 = 3 lines, and a height of 51.
    if (words.size() < 2) {
        *width = default_box_width;
        *height = (total / default_box_width + 1) * line_height + 3;
        return;
    }
    std::vector<int> widths;
    int widest = 0;
    for (const std::string &w : words) {
        widths.push_back(text_width(font, w));
        widest = std::max(widest, widths.back());
    }
    const int blank = text_width(font, " ");
    const int margin = text_width(font, "n");
    // The line width aimed at grows with the root of the text's area: a text 300 wide with lines
    // of 16 gives 1.2 * sqrt(14400) = 144. The same text is allowed int(2.5) + 1 = 3 lines.
    int target = static_cast<int>(1.2 * std::sqrt(3.0 * line_height * total));
    // The widest word and one letter more must fit on a line, however short the label is.
    target = std::max(target, widest + margin);
    const int allowed = static_cast<int>(std::sqrt(static_cast<double>(total) / 3 / line_height)) + 1;
    int lines = 1, widest_line = 0;
    // Each attempt widens the limit by a tenth of the target: 144, 158, 172, 187. The fourth
    // result stands even when it still has too many lines.
    for (int attempt = 0; attempt < 4; attempt++) {
        const int limit = target + target * attempt / 10;
        bool overflow = false;
        lines = 1;
        widest_line = 0;
        int current = 0;
        for (size_t i = 0; i < words.size(); i++) {
            int added = current ? current + blank + widths[i] : widths[i];
            // The first word of a line is placed without this test, so no empty line is opened.
            if (current && added > limit) {
                // On the tenth line the remaining words are joined to it rather than lost, and the
                // overflow flag asks for a wider attempt.
                if (lines == max_label_lines) {
                    overflow = true;
                    current += blank + widths[i];
                    continue;
                }
                widest_line = std::max(widest_line, current);
                lines++;
                current = widths[i];
            } else {
                current = added;
            }
            if (widths[i] > limit) overflow = true;
        }
        // The loop closes a line only when the next one begins, so the last is counted here. The
        // width below is padded and made even, so halving it for storage loses nothing: 96 becomes
        // 96 * 25 / 24 = 100, then ((100 + 1) / 2 + 1) * 2 = 102.
        widest_line = std::max(widest_line, current);
        if (!overflow && lines <= allowed) break;
    }
    *width = ((widest_line * 25 / 24 + 1) / 2 + 1) * 2;
    *height = lines * line_height;
}

int sketch_object_size(tag_sketch_edit *edit, int number, int refit, int *width, int *height)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    tag_node_object *node = sketch_node(view, number);
    if (!node) return 0;
    model_hnd model = sketch_edit_model(edit);
    const yfont *font = &view_record(view)->font;
    yfont own_font{};
    if (node->extras) {
        // a record without a face of its own ends inside its font (a new shadow word's):
        // only the bytes it holds are read, and its face is empty
        const size_t font_at = offsetof(tag_node_object, font);
        const size_t record = node_record_bytes(node->extras);
        // Limits the copy both to the bytes the record holds past the font's offset and to the
        // size of a yfont.
        const size_t held = record > font_at ? std::min(sizeof(yfont), record - font_at) : 0;
        memcpy(&own_font, &node->font, held);
        if (!(node->extras & node_extras_face)) memset(own_font.face, 0, sizeof own_font.face);
        // An own font with size 0 is measured at the view's size.
        if (!own_font.size) own_font.size = view_record(view)->font.size;
        font = &own_font;
    }

    std::string label;
    // a shadow word shows its name in angle brackets: measured without them it wraps
    if (node->kind == sketch_kind_variable && model)
        label = symbol_display_name_ex(model, static_cast<uint32_t>(node->reference),
                                       (node->flags & node_flag_primary) ? 0 : 1, 0);
    else if (node->kind == sketch_kind_comment && node->reference == 0 && node_object_text(node))
        label = node_object_text(node);
    const bool io_object = node->kind == sketch_kind_comment && (node->flags & node_flag_io_object);
    const bool picture_comment = node->kind == sketch_kind_comment && node->reference != 0 && !io_object;
    const bool picture = node->kind >= sketch_first_picture_kind;
    // The size of an object with neither a label nor a picture, unless its shape sets another
    // below.
    int w = 6, h = 6;
    if (!label.empty()) {
        int lw = 0, lh = 0;
        measure_sketch_text(font, label.c_str(), &lw, &lh);
        w = lw + 5;
        h = lh + 3;
    } else if (picture || picture_comment) {
        w = 2 * node->width;
        h = 2 * node->height;
        // a bitmap brings its own size; without readable data it keeps the size it has
        if (node->kind == sketch_kind_bitmap) bitmap_block_size(node_picture_data(node), &w, &h);
        if (sketch_object_is_cloud(node)) {
            w = cloud_width;
            h = cloud_height;
        }
    }

    // This must come before the stored size is looked at: a changed shape sets the width to 0, so
    // the old shape's size is not taken over. A level that became an auxiliary goes from shape 3
    // to 8 and is sized anew.
    if (const int shape = followed_shape(model, node); shape >= 0) {
        if ((node->shape & 0x1F) != shape) node->width = 0;
        // The upper three bits, among them the follows-type and attached marks, survive the new
        // code.
        node->shape = static_cast<uint8_t>((node->shape & 0xE0) | shape);
    }
    const bool stored = node->width > 0;
    const int shape = node->shape & 0x1F;
    // Valves have their own defaults and return before the shape rules for words: 16 by 16 for
    // shape 5, 16 by 12 for 1 and 3, otherwise 12 by 16.
    if (node->kind == sketch_kind_valve) {
        if (stored) {
            w = 2 * node->width;
            h = 2 * node->height;
        } else if (shape == 5) {
            w = h = valve_long_side;
        } else if (shape == 1 || shape == 3) {
            w = valve_long_side;
            h = valve_short_side;
        } else {
            w = valve_short_side;
            h = valve_long_side;
        }
        *width = w;
        *height = h;
        return 1;
    }
    // Shared by the box shapes: a stored size wins, then the input/output defaults, then 80 by 40.
    // A picture without a stored size keeps the w and h found above.
    auto boxed = [&]() {
        if (stored) {
            w = 2 * node->width;
            h = 2 * node->height;
        } else if (io_object) {
            if (node->label_position != 0) {
                w = h = 300;
            } else {
                w = 160;
                h = 40;
                // Marks the object itself, so asking for its size changes its flags.
                node->flags |= node_flag_sized;
            }
        } else if (!picture && !picture_comment) {
            w = default_box_width;
            h = default_box_height;
        }
    };
    switch (shape) {
    case 0:
        if (toolkit_gui_active() && stored && !picture_comment) {
            w = 2 * node->width;
            h = 2 * node->height;
        }
        break;
    case 2: case 4: case 5: case 6: case 11:
        // Round shapes take both sides from the stored width. A picture gets its diagonal plus 2,
        // so that its corners fit inside: 30 by 40 gives 52.
        if (stored) {
            w = h = 2 * node->width;
        } else if (picture || picture_comment) {
            w = h = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h)) + 2;
        } else {
            w = h = default_round_size;
        }
        break;
    case 3: case 9: case 10:
        boxed();
        break;
    case 8:
        // Up to 120 wide the label stays on one line at its measured size, and only a wider one is
        // wrapped. Without refit a stored size stands.
        if ((refit || !stored) && !label.empty()) {
            if (w > default_box_width * 3 / 2) fit_label_box(font, label.c_str(), &w, &h);
        } else {
            boxed();
        }
        break;
    default:
        break;
    }
    *width = w;
    *height = h;
    return 1;
}

int sketch_object_needs_size(tag_sketch_edit *edit, int number)
{
    const tag_node_object *node = sketch_node(edit ? edit->view : nullptr, number);
    if (!node) return 0;
    const int shape = followed_shape(sketch_edit_model(edit), node);
    // Shape -1 means the shape follows no type, so only a missing width counts then.
    return node->width == 0 || (shape >= 0 && (node->shape & 0x1F) != shape) ? 1 : 0;
}

int size_sketch_object(tag_sketch_edit *edit, int number, int refit)
{
    int w = 0, h = 0;
    if (!sketch_object_size(edit, number, refit, &w, &h)) return 0;
    tag_node_object *node = sketch_node(edit->view, number);
    // The halves are rounded down, so a width of 51 is stored as 25 and reads back as 50. The
    // minimum of 1 matters because a stored 0 would mean no size.
    node->width = static_cast<uint16_t>(std::max(1, w / 2));
    node->height = static_cast<uint16_t>(std::max(1, h / 2));
    return 1;
}
