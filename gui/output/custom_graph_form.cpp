// The custom graph editor's form of a definition: loading it from an edit record and
// saving it back, with the text forms of numbers, scale groups and datasets.
#include "gui/output/custom_graph_form.h"

#include "gui/output/leading_numbers.h"

#include <cstdio>
#include <cstdlib>

#include "engine/files/graph_text.h"
#include "engine/runtime/hblk.h"

namespace {

// Bits of the definition's legend byte that the form shows.
constexpr uint8_t hide_legend = 1, hide_title = 2, hide_x_label = 4;

// Gives an empty string for a missing text, so that no std::string is ever built from a null
// pointer.
std::string text_of(tag_hblk_head **heap, uint32_t off)
{
    const char *text = graph_text(heap, off);
    return text ? text : "";
}

// Offset 0 stands for no text, so an empty field adds nothing to the heap.
uint32_t add_text(tag_hblk_head **heap, const std::string &text)
{
    return text.empty() ? 0 : hblk_add_string(heap, text.c_str());
}

std::string float_text(float value) { return graph_float_text(value); }

// Sizes show one decimal, unless that would change the size when it is stored again.
std::string size_text(float value)
{
    // The printed text is read back and kept only if it gives exactly the same float: 6.5 shows as
    // "6.5", while 6.27 would print as "6.3", which reads back as another size, so it falls
    // through to the full float text.
    char text[32];
    snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return strtof(text, nullptr) == value ? std::string(text) : float_text(value);
}

// The float a text begins with, else none.
float float_or(const std::string &text, float none, bool whole)
{
    // The caller picks the mark for "no number", since 0 is a valid bound but means unset for a
    // size. The definition's own fields pass whole as false, the grid's cells pass it as true.
    double value = 0;
    return read_leading_number(text, &value, whole) ? static_cast<float>(value) : none;
}

long integer_or_zero(const std::string &text, bool whole)
{
    long value = 0;
    return read_leading_integer(text, &value, whole) ? value : 0;
}

// A run name wins over the index. Otherwise the index is shown counting from one, so index 2 gives
// "*3"; store_dataset turns that back into 2.
std::string dataset_text(const tag_graph_def &g, tag_hblk_head **heap, const tag_graph_item &item)
{
    if (item.dataset) return text_of(heap, item.dataset);
    if (item.dataset_index == -2) return "*B";
    // an empty cell stands for the position an empty cell saves to: the first run, or no
    // run at all in a graph shown during live runs
    if (item.dataset_index >= 1 || (item.dataset_index == 0 && g.head.wip)) return "*" + std::to_string(item.dataset_index + 1);
    return "";
}

// The item must already hold its default index, because an empty cell leaves it untouched. "*3"
// stores index 2 and "*B" stores -2; whatever matches neither form, such as "*" or "*0", is kept
// as a run name.
void store_dataset(const std::string &cell, tag_graph_item &item, tag_hblk_head **heap)
{
    if (cell.empty()) return;
    if (cell[0] == '*' && cell.size() >= 2) {
        if (cell[1] == 'B' || cell[1] == 'b') {
            item.dataset_index = -2;
            return;
        }
        // one digit only: "*12" is the first run
        if (cell[1] >= '1' && cell[1] <= '9') {
            item.dataset_index = static_cast<int8_t>(cell[1] - '1');
            return;
        }
    }
    item.dataset = hblk_add_string(heap, cell.c_str());
}
}  // namespace

void custom_graph_new_defaults(tag_graph_def &g)
{
    // Zero would count as a real bound here, because load and save treat only these two marks as
    // unset.
    g.x_min = graph_not_set_min;
    g.x_max = graph_not_set_max;
}

tag_custom_graph_form custom_graph_form_load(const tag_graph_def &g, tag_hblk_head **heap)
{
    tag_custom_graph_form form;
    form.name = text_of(heap, g.head.name);
    // Offsets are compared, not texts: saving gives a graph without its own title the very offset
    // of its name.
    if (g.head.title != g.head.name) form.title = text_of(heap, g.head.title);
    form.stamp = text_of(heap, g.stamp);
    form.stamp2 = text_of(heap, g.stamp2);
    form.x_axis = text_of(heap, g.x_axis);
    form.x_label = text_of(heap, g.x_label);
    if (g.x_min != graph_not_set_min) form.x_min = float_text(g.x_min);
    if (g.x_max != graph_not_set_max) form.x_max = float_text(g.x_max);
    if (g.width != 0) form.width = size_text(g.width);
    if (g.height != 0) form.height = size_text(g.height);
    if (g.x_div) form.x_div = std::to_string(g.x_div);
    if (g.y_div) form.y_div = std::to_string(g.y_div);
    // The field is signed but holds an unsigned count: 40000 is stored as -25536, and the cast
    // brings back 40000.
    if (g.max_points) form.max_points = std::to_string(static_cast<uint16_t>(g.max_points));
    // The stored number is one above the count shown, so that 1 can mean stacked with no count
    // given: 4 shows as "3", and 1 leaves the field empty.
    if (g.stack >= 2) form.stack = std::to_string(g.stack - 1);
    // The order of these tests matters. Cumulative comes first, and stack is looked at before dots
    // because a filled stacked graph has dots at -1 and would otherwise show as a graph with dots.
    if (g.cumulative) form.type = g.dots ? type_cumulative_dots : type_cumulative;
    else if (g.stack) form.type = type_stacked;
    else form.type = g.dots ? type_dots : type_lines;
    form.fill = g.dots == -1;
    form.no_legend = (g.no_legend & hide_legend) != 0;
    form.title_hidden = (g.no_legend & hide_title) != 0;
    form.x_label_hidden = (g.no_legend & hide_x_label) != 0;
    form.label_intervals = g.label_intervals != 0;
    form.wip = g.head.wip != 0;
    form.soft_bounds = g.soft_bounds != 0;

    bool first = true;
    int previous = 0;
    for (uint32_t off = g.first; off; off = graph_at<tag_graph_item>(heap, off)->next) {
        const tag_graph_item item = *graph_at<tag_graph_item>(heap, off);
        std::array<std::string, n_custom_graph_columns> row;
        // a row starts a scale group where its group differs from the row before, so that
        // saving gives the series the same groups again
        row[column_new_scale] = first || item.scale != previous ? "1" : "0";
        first = false;
        previous = item.scale;
        row[column_variable] = text_of(heap, item.name);
        row[column_label] = text_of(heap, item.second);
        row[column_units] = text_of(heap, item.units);
        if (item.y_min != graph_not_set_min) row[column_y_min] = float_text(item.y_min);
        if (item.y_max != graph_not_set_max) row[column_y_max] = float_text(item.y_max);
        if (item.line) row[column_line_width] = std::to_string(item.line);
        row[column_dataset] = dataset_text(g, heap, item);
        form.rows.push_back(row);
    }
    return form;
}

void custom_graph_form_save(const tag_custom_graph_form &form, tag_graph_def &g, tag_hblk_head **heap)
{
    g.head.name = hblk_add_string(heap, form.name.c_str());
    // no title of its own: the name is the title
    g.head.title = form.title.empty() || form.title == form.name ? g.head.name : add_text(heap, form.title);
    g.x_axis = add_text(heap, form.x_axis);
    g.x_label = add_text(heap, form.x_label);
    g.x_min = float_or(form.x_min, graph_not_set_min, false);
    g.x_max = float_or(form.x_max, graph_not_set_max, false);
    g.label_intervals = form.label_intervals ? 1 : 0;
    g.head.wip = form.wip ? 1 : 0;
    g.max_points = static_cast<int16_t>(integer_or_zero(form.max_points, false));
    g.x_div = static_cast<int16_t>(integer_or_zero(form.x_div, false));
    g.y_div = static_cast<int16_t>(integer_or_zero(form.y_div, false));
    g.stamp = add_text(heap, form.stamp);
    g.stamp2 = add_text(heap, form.stamp2);
    g.width = float_or(form.width, 0.0f, false);
    g.height = float_or(form.height, 0.0f, false);
    // Changes a single bit and leaves the rest of the byte alone, so legend options that the form
    // does not show survive a save.
    auto set_bit = [&](uint8_t bit, bool on) {
        g.no_legend = static_cast<uint8_t>(on ? g.no_legend | bit : g.no_legend & ~bit);
    };
    set_bit(hide_title, form.title_hidden);
    set_bit(hide_x_label, form.x_label_hidden);
    set_bit(hide_legend, form.no_legend);
    g.soft_bounds = form.soft_bounds ? 1 : 0;

    // The old dots value must be taken before the fields are cleared below, since the two dots
    // types look at it to keep a 2.
    const int8_t dots = g.dots;
    const long stack = integer_or_zero(form.stack, false);
    // A type of -1 skips the clearing and matches no case, so cumulative, stack and dots all stay
    // as they were.
    if (form.type >= 0) {
        g.cumulative = 0;
        g.stack = 0;
        g.dots = 0;
    }
    switch (form.type) {
    // the choice has no item of its own for dots with lines: such a graph keeps them
    case type_dots: g.dots = dots == 2 ? 2 : 1; break;
    case type_cumulative: g.cumulative = 1; break;
    case type_cumulative_dots: g.cumulative = 1, g.dots = dots == 2 ? 2 : 1; break;
    case type_stacked:
        // An empty count reads as 0 and stores 1, still nonzero and so still stacked; a count of 3
        // stores 4.
        g.stack = static_cast<uint8_t>(stack + 1);
        // Fill is taken up for the stacked type only; for the other types the check box has no
        // effect.
        if (form.fill) g.dots = -1;
        break;
    default: break;
    }

    // The list is rebuilt from nothing, so a form without rows leaves a definition with no series.
    g.items = 0;
    g.first = 0;
    uint32_t last = 0;
    int8_t group = 0;
    for (const auto &row : form.rows) {
        // Groups count up from 1 when the first row is marked, as loading always marks it. A row
        // without the mark joins the group of the row above.
        if (row[column_new_scale] == "1") group++;
        tag_graph_item item{};
        // This is what an empty dataset cell means, so it has to be set before store_dataset runs.
        item.dataset_index = static_cast<int8_t>(form.wip ? -1 : 0);
        item.y_min = graph_not_set_min;
        item.y_max = graph_not_set_max;
        item.scale = group;
        item.plain = 1;
        item.name = hblk_add_string(heap, row[column_variable].c_str());
        item.second = add_text(heap, row[column_label]);
        item.units = add_text(heap, row[column_units]);
        item.y_min = float_or(row[column_y_min], graph_not_set_min, true);
        item.y_max = float_or(row[column_y_max], graph_not_set_max, true);
        item.line = static_cast<int8_t>(integer_or_zero(row[column_line_width], true));
        store_dataset(row[column_dataset], item, heap);
        // The record is filled as a local and copied in only after its texts are added, and the
        // previous record is found again by its offset. No pointer into the heap is thus held
        // while the heap grows.
        uint32_t off = hblk_append(heap, sizeof(tag_graph_item), 0);
        // When the heap cannot grow, saving stops here; the rows stored so far stay linked and
        // counted.
        if (!off) break;
        *graph_at<tag_graph_item>(heap, off) = item;
        if (last) graph_at<tag_graph_item>(heap, last)->next = off;
        else g.first = off;
        // Linking each record behind the last keeps the series in the order of the grid's rows.
        last = off;
        g.items++;
    }
}
