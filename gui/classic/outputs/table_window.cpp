// The classic table window's procedure: painting with the frozen first row, scrolling,
// picking a variable from a label, the keep-open flag, close, save, copy and print.
#include "gui/classic/outputs/table_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/clipboard_text.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/shared/text_block_layout.h"
#include "engine/files/prompt_names.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/workbench.h"
#include "engine/analysis/table_tool.h"
#include "engine/analysis/tool_registry.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t both_scroll_bars = 0x300000;
constexpr int bar_horizontal = 0, bar_vertical = 1;
constexpr int scroll_to_start = 6, scroll_to_end = 7;
constexpr int cmd_keep_open = 122, cmd_let_close = 123, cmd_save = 487, cmd_print = 488, cmd_copy = 489,
              cmd_close = 492, cmd_save_output = 493, cmd_save_as = 494;
// The low four bits of a system command are the system's own, so table_window_proc masks them off
// with 0xFFF0 before it compares with this.
constexpr uint64_t sc_close = 0xF060;
constexpr int file_kind_text = 3;
// The clipboard block starts at this size and grows by at least this much, so appending many short
// fields seldom has to reallocate.
constexpr size_t clipboard_step = 131072;
constexpr uint32_t clipboard_flags = 0x2042;  // movable, zero-filled, shared
constexpr int sys_window = 5, sys_window_text = 8, sys_highlight = 13, sys_highlight_text = 14, sys_button_face = 15;
constexpr int transparent = 1, opaque = 2;
constexpr int logpixels_x = 88, logpixels_y = 90;
constexpr int32_t cursor_wait_id = 32514;
constexpr uint32_t request_custom_table = 61655;  // a kind of ours, run by its own function

// The window side of a table: the table itself (owned) and what the screen adds to it.
struct tag_table_view {
    // Freed by destroy_table_record together with the record. A Table tool may hold this pointer
    // for a while through lend_tool_table, but that does not move the ownership.
    tag_table_window *table;
    // Null until show_tool_table_window sets it, so a table shown by show_custom_table_window
    // matches no tool in lend_tool_table.
    void *tool;         // the Table tool whose runs add to it (a handle, compared only)
    PelgorHandle font;  // the table's font on the screen
    // In screen pixels. Printed and copied pages multiply these by the ratio of the device's dots
    // per inch to the screen's instead of measuring again.
    int32_t row_height, label_width, value_width;
    // Index of the first value shown beside (or, transposed, below) the frozen labels. Its
    // counterpart for rows is table->top, which counts the rows scrolled away behind frozen row 0.
    int32_t first_value;
    // repaint_pending is set whenever a scroll or a refresh has left the client to be redrawn and
    // is cleared by on_paint. While it is set the pixels on the screen may be stale, so
    // scroll_table must not shift them.
    uint8_t repaint_pending, keep_open;
    // selected_row is -1 when nothing is picked. select_start and select_end are character offsets
    // in that row's label and may stand in either order, so readers take their minimum and
    // maximum. anchor is the pressed character until the mouse first moves off it, then -1.
    int32_t selected_row, select_start, select_end, anchor;
    uint32_t highlight;
};

// Holds the record of each table from just before its window is created until
// destroy_table_record. Searches by table or by tool go through it, so a record must leave the
// list before it is freed.
std::vector<classic_window_rec *> open_tables;

// The kind check is what makes the cast valid: the extra storage of another kind of record holds
// something else. Callers get null for a null record as well.
tag_table_view *view_of(classic_window_rec *record)
{
    return record && record->kind == output_kind_table ? static_cast<tag_table_view *>(output_record_extra(record))
                                                       : nullptr;
}

// Window long 0 holds the record. It is zero before wm_create stores it and again after
// close_table clears it, and in both states this gives null.
classic_window_rec *record_of(PelgorHandle window)
{
    auto *record = reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0));
    return view_of(record) ? record : nullptr;
}

// The window shows and exports its numbers with the decimal comma while the preference
// asks for it now.
bool decimal_comma() { return table_decimal_comma(session_preferences()); }

// Entry n of the series colours (red in bits 16 to 23) as a colour reference.
uint32_t series_colour(int n)
{
    // The index wraps after 12 colours. Red and blue change places while green stays: 0xFF8000
    // becomes 0x0080FF.
    const auto rgb = static_cast<uint32_t>(session_preferences().curve_colours[n % 12]);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

uint32_t row_colour(const tag_table_view *v, const tag_table_row &row)
{
    // Colour 0 means the table font's own colour, and a negative font colour means the system's
    // window text colour. From 1 up the number is one more than the series index, so 1 picks
    // series colour 0.
    if (row.colour == 0) {
        int32_t c = v->table->font.colour;
        return c < 0 ? PelgorGetSysColor(sys_window_text) : static_cast<uint32_t>(c);
    }
    return series_colour(row.colour - 1);
}

int32_t rows_of(const tag_table_view *v) { return static_cast<int32_t>(v->table->rows.size()); }

// The value columns that fit beside the label column in width.
int32_t columns_fitting(int32_t width, int32_t label_width, int32_t value_width)
{
    // With a client 500 wide, a label column of 120 and value columns of 60 this gives 380 / 60 =
    // 6 whole columns. A client narrower than the label column gives 0, not a negative count.
    return value_width > 0 ? std::max(0, (width - label_width) / value_width) : 0;
}

// Geometry of one drawing: the view's widths scaled to the device.
struct tag_table_geometry {
    int32_t row_height, label_width, value_width, width, height;
};

int32_t measure(PelgorHandle dc, const std::string &text)
{
    return PelgorTabbedTextWidth(dc, text.c_str(), static_cast<int32_t>(text.size()), 0) & 0xFFFF;
}

// Draws the label of row at (x, y): its fields at the column stops, a colour escape behind
// a tab switching the colour; a field is cut at the next stop, the last at limit.
void draw_label(PelgorHandle dc, const tag_table_view *v, const tag_table_row &row, const tag_table_geometry &g,
                int32_t x, int32_t y, int32_t limit)
{
    const std::string &label = row.label;
    std::vector<std::pair<size_t, size_t>> fields;  // start, end in the label
    // Splits at the tabs and yields at least one field even for an empty label; a trailing tab
    // yields an empty last field.
    for (size_t from = 0;;) {
        size_t tab = label.find('\t', from);
        fields.emplace_back(from, tab == std::string::npos ? label.size() : tab);
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    uint32_t colour = row_colour(v, row);
    // a field that ends at a stop would touch the next one there ("0.0399999990.14")
    const int32_t gap = measure(dc, " ");
    int32_t at = x;
    for (size_t i = 0; i < fields.size(); i++) {
        size_t start = fields[i].first, end = fields[i].second;
        if (i > 0) {
            if (end - start >= 3 && label[start] == '\\' && label[start + 2] == '\\' && label[start + 1] >= '0' &&
                label[start + 1] <= ';') {
                colour = series_colour(label[start + 1] - '0');
                start += 3;
            }
            // the next stop the text before the tab, and a blank after it, do not reach
            int32_t stop = x + g.label_width;
            while (stop < at + gap && g.value_width > 0) stop += g.value_width;
            // With a label width of 100, a value width of 50 and a blank 4 wide, text that ends at
            // 130 puts the next field at 150, but text that ends at 148 puts it at 200.
            at = stop;
        }
        std::string text = label.substr(start, end - start);
        int32_t right = i + 1 < fields.size() ? (i == 0 ? x + g.label_width : at + g.value_width) : limit;
        PelgorSetTextColor(dc, colour);
        if (right > at) PelgorDrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), at, y, right - at,
                                       g.row_height, 0, 0);
        // Advances by the full measured width, even where the drawing was cut, so the next field's
        // stop is chosen past the whole text.
        at += measure(dc, text);
    }
}

// Highlights (or draws back) characters [start, end) of the selected row's label.
void draw_selection(PelgorHandle dc, const tag_table_view *v, const tag_table_geometry &g, int32_t x, int32_t y,
                    bool on)
{
    // The caller must have checked that selected_row is a row of the table; paint_table does so by
    // comparing it with the row it is drawing.
    const tag_table_row &row = v->table->rows[static_cast<size_t>(v->selected_row)];
    int32_t a = std::min(v->select_start, v->select_end), b = std::max(v->select_start, v->select_end);
    // An empty range, or one that reaches past the end of the label, draws nothing. The substr
    // calls below rely on this check for their offsets.
    if (a < 0 || b <= a || static_cast<size_t>(b) > row.label.size()) return;
    int32_t left = x + measure(dc, row.label.substr(0, static_cast<size_t>(a)));
    std::string part = row.label.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    // Opaque mode makes the text output fill its background with the colour set next, which is
    // what forms the highlight bar. The mode goes back to transparent at the end because the rest
    // of the painting expects it.
    PelgorSetBkMode(dc, opaque);
    PelgorSetBkColor(dc, on ? v->highlight : PelgorGetSysColor(sys_window));
    PelgorSetTextColor(dc, on ? PelgorGetSysColor(sys_window) : v->highlight);
    PelgorTextOut(dc, left, y, part.c_str(), static_cast<int32_t>(part.size()));
    PelgorSetBkMode(dc, transparent);
}

void draw_cell(PelgorHandle dc, const tag_table_view *v, const tag_table_row &row, size_t index, int32_t x,
               int32_t y, const tag_table_geometry &g)
{
    const tag_table_cell &cell = row.cells[index];
    std::string text = table_cell_text(row, cell, v->table->transposed != 0, decimal_comma());
    PelgorSetTextColor(dc, row_colour(v, row));
    // numbers stand right in their column, texts left; a column the window's edge cuts is
    // drawn in its own place and cut there, as every column is drawn where it stands
    const int32_t right = x + g.value_width;
    int32_t w = measure(dc, text);
    // For a column from 100 to 160 a number 30 wide starts at 160 - 30 - 4 = 126. One 70 wide
    // would start at 86, so it is moved to 102 and cut at 160: it loses its end rather than
    // running into the column on its left.
    int32_t left = cell.kind == 4 ? x + 2 : right - w - 4;
    if (left < x + 2) left = x + 2;
    if (right <= left) return;
    PelgorDrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), left, y, right - left, g.row_height, 0, 0);
}

// A header column of the transposed layout: filled, its label laid out inside.
void draw_table_label_box(tag_draw_context *context, const tag_table_view *v, const tag_table_row &row, int32_t x,
                          const tag_table_geometry &g)
{
    PelgorHandle dc = context->drawing_device;
    PelgorRect box{x, 0, x + g.value_width, g.height};
    PelgorFillTintedRect(dc, &box, 224, 224, 224);
    PelgorSetTextColor(dc, row_colour(v, row));
    std::string text;
    // A separating blank is added only once some text is there, so empty leading fields leave no
    // indent.
    for (const std::string &f : table_label_fields(row.label)) text += (text.empty() ? "" : " ") + f;
    PelgorRect inside{x + 2, 2, x + g.value_width - 2, g.height - 2};
    layout_text_block(context, inside, 1, text.c_str());
}

// Serves both the window and draw_table_page; all sizes come from g, so it does not care which
// device it draws on. The loops advance by g.row_height and g.value_width, which must therefore be
// above zero. show_table_window falls back to defaults and draw_table_page uses a minimum of 1 to
// keep that true.
void paint_table(tag_draw_context *context, const tag_table_view *v, const tag_table_geometry &g,
                 const PelgorRect &update)
{
    PelgorHandle dc = context->drawing_device;
    const tag_table_window *t = v->table;
    const int32_t n_rows = rows_of(v);
    PelgorSetBkMode(dc, transparent);
    if (!t->transposed) {
        for (int32_t line = 0, y = 0; y < g.height; line++, y += g.row_height) {
            int32_t r = line == 0 ? 0 : t->top + line;
            if (r >= n_rows) break;
            if (y + g.row_height <= update.top || y >= update.bottom) continue;
            const tag_table_row &row = t->rows[static_cast<size_t>(r)];
            // A row without cells has nothing to its right, so its label may run over the whole
            // width instead of being cut at the label column.
            draw_label(dc, v, row, g, 0, y, row.has_cells ? g.label_width : g.width);
            if (r == v->selected_row) draw_selection(dc, v, g, 0, y, true);
            if (!row.has_cells) continue;
            for (int32_t c = v->first_value, x = g.label_width;
                 c < static_cast<int32_t>(row.cells.size()) && x < g.width; c++, x += g.value_width) {
                // Columns outside the update rectangle are skipped rather than ending the loop,
                // since a later one may still lie inside it.
                if (x + g.value_width <= update.left || x >= update.right) continue;
                draw_cell(dc, v, row, static_cast<size_t>(c), x, y, g);
            }
        }
        return;
    }
    for (int32_t column = 0, x = 0; x < g.width; column++) {
        // The transposed layout uses the same rule sideways: screen column 0 is frozen row 0 and
        // column n shows row top + n.
        int32_t r = column == 0 ? 0 : t->top + column;
        if (r >= n_rows) break;
        int32_t w = column == 0 ? g.label_width : g.value_width;
        const tag_table_row &row = t->rows[static_cast<size_t>(r)];
        if (x + w > update.left && x < update.right) {
            // A row without cells becomes a filled box over the full height. The frozen column is
            // exempt, so row 0 is drawn as a plain label even when it has no cells.
            if (!row.has_cells && column > 0) {
                draw_table_label_box(context, v, row, x, g);
            } else {
                draw_label(dc, v, row, g, x, 0, x + w);
                if (r == v->selected_row) draw_selection(dc, v, g, x, 0, true);
                // The values start one line down because the label takes the first. The frozen
                // column is label_width wide, so its cells are moved right by the difference to
                // end at its right edge: 40 for a label column of 100 and value columns of 60.
                for (int32_t c = v->first_value, y = g.row_height;
                     c < static_cast<int32_t>(row.cells.size()) && y < g.height; c++, y += g.row_height)
                    draw_cell(dc, v, row, static_cast<size_t>(c), x + (column == 0 ? w - g.value_width : 0), y, g);
            }
        }
        x += w;
    }
}

tag_table_geometry screen_geometry(PelgorHandle window, const tag_table_view *v)
{
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    return {v->row_height, v->label_width, v->value_width, static_cast<int32_t>(client.right),
            static_cast<int32_t>(client.bottom)};
}

// The rows (normal) or value lines (transposed) that fit, kept in the table so that the
// rows the tools add follow the view.
void update_fit(PelgorHandle window, tag_table_view *v)
{
    tag_table_geometry g = screen_geometry(window, v);
    // Counts whole rows, the frozen one included: a client 300 high with rows of 16 gives 18.
    v->table->visible_rows = g.row_height > 0 ? g.height / g.row_height : 0;
    v->table->visible_columns = columns_fitting(g.width, g.label_width, g.value_width);
}

// Uses the counts update_fit left in the table as page sizes, so after a change of size update_fit
// has to run first. The transposed layout swaps the bars: the vertical one then moves through the
// values and the horizontal one through the rows.
void set_scroll_bars(PelgorHandle window, tag_table_view *v)
{
    const tag_table_window *t = v->table;
    const int32_t visible = t->visible_rows, columns = t->visible_columns;
    const int32_t rows = rows_of(v), cells = t->max_cells;
    if (!t->transposed) {
        PelgorSetScrollInfo(window, bar_vertical, t->top, visible, 0, rows, 1);
        PelgorSetScrollInfo(window, bar_horizontal, v->first_value, columns, 0, cells, 1);
    } else {
        // One of the visible lines holds the labels, so one line fewer is available for values.
        PelgorSetScrollInfo(window, bar_vertical, v->first_value, std::max(0, visible - 1), 0, cells, 1);
        PelgorSetScrollInfo(window, bar_horizontal, t->top, columns, 0, rows, 1);
    }
}

void on_paint(PelgorHandle window, classic_window_rec *record)
{
    tag_table_view *v = view_of(record);
    // When the paint lock is not obtained, an empty begin and end of paint still validates the
    // update region; without it the system would keep sending wm_paint. repaint_pending stays as
    // it was, because nothing has been drawn.
    if (!begin_paint_locked(record, window)) {
        PelgorPaintStruct ps{};
        PelgorEndPaint(window, PelgorBeginPaint(window, &ps));
        return;
    }
    auto *context = static_cast<tag_draw_context *>(record->draw_context);
    if (context && context->drawing_device) {
        PelgorHandle dc = context->drawing_device;
        PelgorHandle old = v->font ? PelgorSelectObject(dc, v->font) : nullptr;
        PelgorRect update = context->paint.paint;
        tag_table_geometry g = screen_geometry(window, v);
        // An empty update rectangle is taken as a request for the whole client, as paint_table
        // would otherwise skip everything.
        if (update.right <= update.left || update.bottom <= update.top) update = PelgorRect{0, 0, g.width, g.height};
        paint_table(context, v, g, update);
        if (old) PelgorSelectObject(dc, old);
    }
    v->repaint_pending = 0;
    end_window_paint(record);
}

// A scroll step of the bar: moves the first row or first value index; thumb is the
// position of a thumb step (codes 4 and 5).
void scroll_table(PelgorHandle window, tag_table_view *v, int bar, int code, int32_t thumb)
{
    tag_table_window *t = v->table;
    // Codes above scroll_to_end, such as the end-of-scroll notice, move nothing.
    if (code > scroll_to_end) return;
    // the vertical bar moves rows in the normal layout, value lines when transposed
    const int axis = (bar == bar_vertical) != (t->transposed != 0) ? 0 : 1;
    int32_t *position = axis == 0 ? &t->top : &v->first_value;
    int32_t target = table_scroll_target(axis, t->transposed != 0, code, *position, thumb, t->visible_rows,
                                         t->visible_columns, rows_of(v), t->max_cells);
    int32_t moved = target - *position;
    // At either end of the range nothing moves, so there is no repaint and no flicker while an
    // arrow is held down.
    if (moved == 0) return;
    *position = target;
    const bool line_step = code <= 1;
    // Shifting the existing pixels is right only if they match the old position. After one step
    // repaint_pending is set, so a second step that arrives before the paint falls through to a
    // full invalidation.
    if (line_step && !v->repaint_pending) {
        // the frozen first row (or column) stays where it is
        tag_table_geometry g = screen_geometry(window, v);
        PelgorRect area{0, 0, g.width, g.height};
        if (bar == bar_vertical) {
            area.top = g.row_height;
            // Content moves against the scroll direction: one row forward with rows of 16 shifts
            // the area by -16. The area serves as clip too, which keeps the frozen line untouched.
            PelgorScrollWindow(window, 0, -moved * g.row_height, &area, &area);
        } else {
            // only the whole columns move: the column the edge cuts shows another part of
            // its cell at each step, so it is drawn again
            area.left = g.label_width;
            // With a client 500 wide, labels of 120 and six whole columns of 60, the shift covers
            // 120 to 480 and the strip from 480 to 500 is invalidated below.
            area.right = std::min(g.width, g.label_width + t->visible_columns * g.value_width);
            PelgorScrollWindow(window, -moved * g.value_width, 0, &area, &area);
            if (area.right < g.width) {
                PelgorRect cut{area.right, 0, g.width, g.height};
                PelgorInvalidateRect(window, &cut, 1);
            }
        }
    } else {
        PelgorInvalidateRect(window, nullptr, 1);
    }
    v->repaint_pending = 1;
    PelgorSetScrollPos(window, bar, *position, 1);
}

// Scroll bar messages.
void on_scroll(PelgorHandle window, tag_table_view *v, int bar, uint64_t wparam)
{
    scroll_table(window, v, bar, static_cast<int>(wparam & 0xFFFF), static_cast<int16_t>((wparam >> 16) & 0xFFFF));
}

// The row and character under a point of the label line(s); -1 when there is none.
int32_t row_at(tag_table_view *v, int32_t x, int32_t y, int32_t *label_x)
{
    const tag_table_window *t = v->table;
    *label_x = 0;
    int32_t r = -1;
    if (!t->transposed) {
        int32_t line = v->row_height > 0 ? y / v->row_height : 0;
        r = line == 0 ? 0 : t->top + line;
    } else {
        // In the transposed layout the labels stand on the first line, so a point below it has no
        // label to pick.
        if (y >= v->row_height) return -1;
        if (x < v->label_width) {
            r = 0;
        } else {
            // With labels of 100, values of 60 and top 5, x 230 gives column 2, which is row 5 + 1
            // + 2 = 8 with its label starting at 220.
            int32_t column = (x - v->label_width) / std::max(1, v->value_width);
            r = t->top + 1 + column;
            *label_x = v->label_width + column * v->value_width;
        }
    }
    return r >= 0 && r < rows_of(v) ? r : -1;
}

int32_t char_at(PelgorHandle window, tag_table_view *v, const std::string &label, int32_t x)
{
    // Measures with the font that on_paint uses, so the character found is the one under the
    // mouse. The result may equal the label's length, which means a point behind the last
    // character.
    PelgorHandle dc = PelgorGetDC(window);
    PelgorHandle old = v->font ? PelgorSelectObject(dc, v->font) : nullptr;
    int32_t i = PelgorTabbedTextHitTest(dc, label.c_str(), static_cast<int32_t>(label.size()), x, 0);
    if (old) PelgorSelectObject(dc, old);
    PelgorReleaseDC(window, dc);
    return std::clamp(i, 0, static_cast<int32_t>(label.size()));
}

// The selection changed: the labels are drawn again (the whole client: a label may run
// across the value columns).
void repaint_labels(PelgorHandle window) { PelgorInvalidateRect(window, nullptr, 1); }

// A press picks the whole name field at once and remembers the character under it in anchor.
// on_mouse_move may then narrow the pick to a range, and on_left_up hands it to the workbench. A
// click without a drag therefore takes the full name.
void on_left_down(PelgorHandle window, tag_table_view *v, int64_t lparam)
{
    // The casts through int16_t keep the sign, since a captured mouse can report coordinates left
    // of or above the client.
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    // Asks for the repaint before the old pick is dropped, so its highlight also disappears when
    // the new press hits no label.
    if (v->selected_row >= 0) repaint_labels(window);
    v->selected_row = -1;
    int32_t left = 0;
    int32_t r = row_at(v, x, y, &left);
    if (r < 0) return;
    const tag_table_row &row = v->table->rows[static_cast<size_t>(r)];
    // The colour is stored at the press and used until the pick ends.
    v->highlight = row_colour(v, row);
    int32_t c = char_at(window, v, row.label, x - left);
    size_t tab = row.label.find('\t');
    // only the name field (before the first tab) can be picked
    if (tab != std::string::npos && static_cast<size_t>(c) > tab) return;
    v->anchor = c;
    v->selected_row = r;
    v->select_start = 0;
    v->select_end = static_cast<int32_t>(tab == std::string::npos ? row.label.size() : tab);
    // With the capture held, the release reaches this window even when the button goes up outside
    // it.
    PelgorSetCapture(window);
    repaint_labels(window);
}

void on_mouse_move(PelgorHandle window, tag_table_view *v, uint64_t wparam, int64_t lparam)
{
    if (!(wparam & 1) || v->selected_row < 0) return;
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    int32_t left = 0;
    // While the mouse is off the picked row the range stays as it last was.
    if (row_at(v, x, y, &left) != v->selected_row) return;
    const tag_table_row &row = v->table->rows[static_cast<size_t>(v->selected_row)];
    int32_t c = char_at(window, v, row.label, x - left);
    if (v->anchor >= 0) {
        // As long as the mouse is still on the pressed character the whole name stays picked, so a
        // small tremor in a click does not shrink it.
        if (c == v->anchor) return;
        // The first move to another character turns the pick into a range that starts at the
        // anchor. A press on character 3 and a drag to 7 gives 3 to 7; dragging on to 1 leaves
        // start 3 and end 1. Setting anchor to -1 makes this happen once per press.
        v->select_start = v->select_end = v->anchor;
        v->anchor = -1;
    }
    if (c != v->select_end) {
        v->select_end = c;
        repaint_labels(window);
    }
}

void on_left_up(PelgorHandle window, tag_table_view *v)
{
    PelgorReleaseCapture();
    if (v->selected_row < 0) return;
    // A copy, so the text passed on below does not depend on the table's rows once the pick has
    // been cleared.
    const std::string label = v->table->rows[static_cast<size_t>(v->selected_row)].label;
    int32_t a = std::min(v->select_start, v->select_end), b = std::max(v->select_start, v->select_end);
    v->selected_row = -1;
    v->anchor = -1;
    repaint_labels(window);
    // A range dragged back to its start is empty and sets no variable.
    if (b > a) set_workbench_variable_from_text(label.c_str(), a, b, 0, 0, 1, nullptr);
}

void export_to_file(tag_table_view *v)
{
    if (v->table->rows.empty()) return;
    // a save chooser, with its name field, that asks before a file is replaced
    char *path = prompt_file_name(GetResourceString(msg_classic_table_save_title), "", prompt_save_confirm,
                                  file_kind_text, 0, 0, 0, 0, nullptr);
    // A null or empty path means no file was chosen, and nothing is written.
    if (!path || !*path) return;
    export_table(v->table, path, decimal_comma());
}

void export_to_clipboard(PelgorHandle window, tag_table_view *v)
{
    put_text_on_clipboard(window, table_clipboard_block(v->table));
}

// The printed lines of the table: slices of value columns (normal layout) or of rows
// (transposed), an empty line between slices, a form feed where a slice would not fit.
struct tag_print_lines {
    classic_window_rec *record;
    // Three marks steer print_page: a leading \f marks the centred title, a line that is just \v
    // ends its page early, and \x01 opens a value field and is removed before drawing.
    std::vector<std::string> lines;  // tab-separated fields at the column stops
    // The slices depend on the width of the printed page, so the lines can be built only when the
    // first page has a device context. Later pages reuse them.
    bool made;
};

// Rows may hold fewer cells than table->max_cells. Giving an empty string for the rest keeps the
// later columns aligned without reading past the cells.
std::string cell_or_empty(const tag_table_view *v, const tag_table_row &row, int32_t c)
{
    return row.has_cells && c < static_cast<int32_t>(row.cells.size())
               ? table_cell_text(row, row.cells[static_cast<size_t>(c)], v->table->transposed != 0, decimal_comma())
               : std::string();
}

// Draws the page numbered index and returns 1 when lines remain for another page, 0 after the last
// one and -1 when it has nothing to draw on. No position is kept between calls: the start of the
// page is found by counting through the lines again.
int print_page(tag_draw_context *context, int index, void *data)
{
    auto *p = static_cast<tag_print_lines *>(data);
    tag_table_view *v = view_of(p->record);
    if (!v || !context || !context->drawing_device) return -1;
    PelgorHandle dc = context->drawing_device;
    PelgorHandle font = create_font_from_spec(&v->table->font, dc);
    PelgorHandle old = font ? PelgorSelectObject(dc, font) : nullptr;
    // A 600 dpi printer and a 96 dpi screen give 6.25, so a label column of 120 pixels becomes 750
    // units.
    const double scale = static_cast<double>(PelgorGetDeviceCaps(dc, logpixels_x)) / std::max(1, PelgorScreenPpiX());
    const int32_t label_width = static_cast<int32_t>(v->label_width * scale);
    const int32_t value_width = std::max(1, static_cast<int32_t>(v->value_width * scale));
    // the page less an inch and a half
    const int32_t usable = context->page_word_1 > 0
                               ? context->page_word_1
                               : PelgorGetDeviceCaps(dc, 8) - PelgorGetDeviceCaps(dc, logpixels_x) * 3 / 2;
    PelgorTextMetrics tm{};
    PelgorGetTextMetrics(dc, &tm);
    const int32_t line_height = std::max<int32_t>(1, static_cast<int32_t>(tm.height));
    const int32_t per_page = context->lines_per_page > 0 ? context->lines_per_page : 50;
    const tag_table_window *t = v->table;

    if (!p->made) {
        p->made = true;
        const int32_t rows = rows_of(v);
        p->lines.push_back("");
        p->lines.push_back("\f" + t->title);  // centred
        p->lines.push_back("");
        auto slice_break = [&](size_t needed) {
            // With 50 lines a page and 20 rows, the three title lines and the first slice use 23.
            // The next slice needs 22, which makes 45, so it follows after a blank line. Then 44
            // are used, 22 more do not fit, and a page break is put in instead.
            size_t used = p->lines.size() % static_cast<size_t>(per_page);
            if (used + needed <= static_cast<size_t>(per_page)) p->lines.push_back("");
            else p->lines.push_back("\v");  // new page
        };
        if (!t->transposed) {
            // A usable width of 4000 with labels of 750 and values of 375 holds 8 value columns.
            // The minimum of 1 keeps the loop below advancing on a very narrow page.
            const int32_t per_slice = std::max(1, (usable - label_width) / value_width);
            // The test for first == 0 lets one slice through even when the table has no values, so
            // its labels are still printed.
            for (int32_t first = 0; first == 0 || first < t->max_cells; first += per_slice) {
                if (first > 0) slice_break(static_cast<size_t>(rows) + 2);
                // The labels are repeated in every slice, so each can be read by itself.
                for (const tag_table_row &row : t->rows) {
                    // the label's fields without the screen's colour escapes
                    const std::vector<std::string> fields = table_label_fields(row.label);
                    std::string line = fields.front();
                    for (size_t f = 1; f < fields.size(); f++) line += "\t" + fields[f];
                    if (row.has_cells)
                        for (int32_t c = first; c < first + per_slice; c++)
                            if (c < static_cast<int32_t>(row.cells.size())) line += "\t\x01" + cell_or_empty(v, row, c);
                    p->lines.push_back(line);
                }
            }
        } else {
            const int32_t per_slice = std::max(1, (usable - label_width) / value_width);
            // Row 0 leads every slice, so the slices count from row 1. The test for first == 1
            // still prints a table that has no other row.
            for (int32_t first = 1; first == 1 || first < rows; first += per_slice) {
                if (first > 1) slice_break(static_cast<size_t>(t->max_cells) + 2);
                // Index -1 stands for the line of labels; the value lines follow from 0.
                for (int32_t line_index = -1; line_index < t->max_cells; line_index++) {
                    std::string line;
                    for (int32_t r = 0; r < rows && (r == 0 || r < first + per_slice); r++) {
                        // With 8 rows to a slice, the second one prints row 0 and then rows 9 to
                        // 16.
                        if (r != 0 && r < first) continue;
                        const tag_table_row &row = t->rows[static_cast<size_t>(r)];
                        std::string text = line_index < 0 ? table_label_fields(row.label).front()
                                                          : cell_or_empty(v, row, line_index);
                        line += (r == 0 ? "" : "\t\x01") + text;
                    }
                    p->lines.push_back(line);
                }
            }
        }
    }
    // The lines of page index: a "\v" line ends its page early.
    size_t at = 0;
    // Counts exactly as the drawing loop below does: a \v ends the page and does not count as a
    // line. The two must stay in step, or lines would be repeated or lost between pages.
    for (int page = 0; page < index && at < p->lines.size(); page++) {
        int32_t n = 0;
        while (at < p->lines.size() && n < per_page) {
            if (p->lines[at] == "\v") {
                at++;
                break;
            }
            at++;
            n++;
        }
    }
    // One inch down from the top, as this is the number of device units per vertical inch.
    const int32_t top = PelgorGetDeviceCaps(dc, logpixels_y);
    PelgorSetBkMode(dc, transparent);
    PelgorSetTextColor(dc, 0);
    for (int32_t n = 0; at < p->lines.size() && n < per_page; at++, n++) {
        const std::string &line = p->lines[at];
        if (line == "\v") {
            // Steps over the break mark, so that the return value tells whether real lines are
            // left and the mark alone does not ask for another page.
            at++;
            break;
        }
        const int32_t y = top + n * line_height;
        if (!line.empty() && line[0] == '\f') {
            std::string title = line.substr(1);
            // A title wider than the usable width starts at 0 instead of at a negative position.
            PelgorTextOut(dc, std::max(0, (usable - measure(dc, title)) / 2), y, title.c_str(),
                          static_cast<int32_t>(title.size()));
            continue;
        }
        // fields at the label column and then one value column each
        int32_t x = 0, field = 0;
        for (size_t from = 0;; field++) {
            size_t tab = line.find('\t', from);
            std::string text = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            if (!text.empty() && text[0] == '\x01') text.erase(0, 1);
            // Ends the line once a value field would start beyond the usable width.
            if (x + (field == 0 ? label_width : value_width) > usable + value_width) break;
            PelgorTextOut(dc, x, y, text.c_str(), static_cast<int32_t>(text.size()));
            // A label longer than its column pushes the first value to its own end; from there the
            // fields advance by a fixed column width whatever their text measures.
            x = field == 0 ? std::max(label_width, x + measure(dc, text)) : x + value_width;
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
    }
    if (old) PelgorSelectObject(dc, old);
    if (font) PelgorDeleteObject(font);
    return at < p->lines.size() ? 1 : 0;
}

int print_table(classic_window_rec *record)
{
    tag_table_view *v = view_of(record);
    if (!v || v->table->rows.empty()) return 0;
    auto window = static_cast<PelgorHandle>(record->window);
    // The pages draw on a printer context of their own: the window goes on painting on the
    // screen meanwhile (the lock is this thread's), behind the print dialogs too, which
    // would otherwise leave it blank where they stood.
    if (!lock_window_paint(record, 5000, 0)) return 0;
    PelgorHandle cursor = PelgorSafeSetCursor(window, PelgorLoadStockCursor(nullptr, cursor_wait_id));
    tag_print_lines lines{record, {}, false};
    int printed = print_window_pages(window, v->table->title.substr(0, 1024).c_str(), print_page, &lines);
    PelgorSafeSetCursor(window, cursor);
    unlock_window_paint(record);
    return printed;
}

// Leaves the list first, then frees the table, the font and the view, and the record last. The
// view was built in place inside the record's storage, so its destructor is called by hand and its
// memory goes with free_output_record.
void destroy_table_record(classic_window_rec *record)
{
    tag_table_view *v = view_of(record);
    open_tables.erase(std::remove(open_tables.begin(), open_tables.end(), record), open_tables.end());
    if (v) {
        destroy_table_window(v->table);
        if (v->font) PelgorDeleteObject(v->font);
        v->~tag_table_view();
    }
    free_output_record(record);
}

// Closes the window unless it is kept open; a window that is going already (destroying)
// only lets its record go.
void close_table(PelgorHandle window, classic_window_rec *record, bool destroying)
{
    tag_table_view *v = view_of(record);
    // The keep-open flag stops a close the user asks for, but not the destruction of the window,
    // where the record has to go in any case.
    if (!v || (v->keep_open && !destroying)) return;
    // busy is cleared under the paint lock so that it does not change in the middle of a paint. If
    // the lock is not obtained the close goes on without clearing it.
    if (lock_window_paint(record, 5000, 0)) {
        record->busy = 0;
        unlock_window_paint(record);
    }
    // the Table tool's next table opens where this one stood
    remember_output_place(v->tool, record);
    release_text_window(record, 1);
    // Cleared before the window is destroyed: the wm_destroy that follows then finds no record in
    // table_window_proc and does not close the table a second time.
    PelgorSetWindowLong(window, 0, 0);
    record->window = nullptr;
    if (!destroying) destroy_text_window(window);
    destroy_table_record(record);
}

int64_t on_command(PelgorHandle window, classic_window_rec *record, uint64_t wparam)
{
    tag_table_view *v = view_of(record);
    switch (static_cast<int>(wparam & 0xFFFF)) {
    // record->stay is kept equal to the view's flag, so both have to change together.
    case cmd_keep_open: v->keep_open = 1; record->stay = 1; return 0;
    case cmd_let_close: v->keep_open = 0; record->stay = 0; return 0;
    // 493 is the main menu's "Save Output As" while an output is in front: it saves, as the
    // menu says, rather than flipping the keep-open flag unseen
    case cmd_save:
    case cmd_save_output:
    case cmd_save_as: export_to_file(v); return 0;
    case cmd_copy: export_to_clipboard(window, v); return 0;
    case cmd_print: print_table(record); return 0;
    // The record and the view may be freed after this call, so neither is touched before the
    // return.
    case cmd_close: close_table(window, record, false); return 0;
    default: return 0;
    }
}

int print_record(classic_window_rec *record) { return print_table(record); }

}  // namespace

// Works on plain numbers and changes nothing; scroll_table applies the result. axis 0 is the row
// position and axis 1 the value position, visible is the number of lines and columns the number of
// value columns that fit.
int32_t table_scroll_target(int axis, bool transposed, int code, int32_t current, int32_t thumb, int32_t visible,
                            int32_t columns, int32_t rows, int32_t cells)
{
    int32_t high = 0, page = 1;
    if (axis == 0) {
        // With 100 rows and 20 visible lines the highest top is 80, where the last line shows row
        // 80 + 19 = 99. In the transposed layout the frozen column is not part of columns, hence
        // the extra 1.
        high = transposed ? rows - 1 - columns : rows - visible;
        // With 20 lines, one frozen, 19 rows scroll. A page of 18 leaves the last row of the old
        // view as the first of the new one.
        page = transposed ? columns - 1 : visible - 2;
    } else {
        high = transposed ? cells - visible : cells - columns;
        page = transposed ? visible - 2 : 0;
    }
    // When everything fits, high is 0 and the position can only be the start. The page is at least
    // 1, so a page step still moves in a tiny window.
    high = std::max(0, high);
    page = std::max(1, page);
    int32_t target = current;
    switch (code) {
    case 0: target = current - 1; break;
    case 1: target = current + 1; break;
    case 2:
        // With 6 columns a page back goes from 10 to 5, and from 4 straight to 0, again keeping
        // one column in common.
        if (axis == 1 && !transposed)
            return current < columns - 1 ? 0 : std::max(0, current - std::max(1, columns - 1));
        target = current - page;
        break;
    case 3:
        if (axis == 1 && !transposed) {
            // With 20 values and 6 columns high is 14. From 8 a page forward goes to 13, from 9 it
            // goes to 14, and from 14 on it stays.
            if (current >= cells - columns) return current;
            return current >= cells - 2 * columns + 1 ? high : current + std::max(1, columns - 1);
        }
        target = current + page;
        break;
    case 4:
    case 5: target = thumb; break;
    case scroll_to_start: target = 0; break;
    case scroll_to_end: target = high; break;
    default: return current;
    }
    // Also brings a thumb position outside the range back into it.
    return std::clamp(target, 0, high);
}

// Appends a field and its tab, or a line end when text is null, and returns the new position. An
// empty string is therefore an empty field, not a line end. As a success writes at least one
// character, 0 is free to mean failure.
size_t append_clipboard_text(PelgorHandle block, size_t *capacity, size_t position, const char *text)
{
    if (!block) return 0;
    const size_t length = text ? strlen(text) : 0;
    // The 2 leaves room for the tab or line end and for the closing zero.
    if (position + length + 2 > *capacity) {
        size_t wanted = *capacity + length + clipboard_step;
        if (!PelgorGlobalReAlloc(block, wanted, clipboard_flags)) return 0;
        *capacity = wanted;
    }
    // Locked only after any growth, because growing may move the memory and an earlier pointer
    // would be stale.
    auto *bytes = static_cast<char *>(PelgorGlobalLock(block));
    if (!bytes) return 0;
    if (text) {
        memcpy(bytes + position, text, length);
        position += length;
        bytes[position++] = '\t';
    } else {
        bytes[position++] = '\n';
    }
    bytes[position] = 0;  // the end of the text, also where the block grew unfilled
    PelgorGlobalUnlock(block);
    return position;
}

// Returns a finished block that the caller then owns, or null for an empty table or when memory
// runs out.
PelgorHandle table_clipboard_block(const tag_table_window *table)
{
    if (!table || table->rows.empty()) return nullptr;
    size_t capacity = clipboard_step;
    PelgorHandle block = PelgorGlobalAlloc(clipboard_flags, capacity);
    if (!block) return nullptr;
    static_cast<char *>(PelgorGlobalLock(block))[0] = 0;
    PelgorGlobalUnlock(block);
    // the export text's fields, each ended by its tab, and its lines
    const std::string text = table_export_text(table, decimal_comma());
    size_t position = 0;
    std::string field;
    for (char c : text) {
        if (c != '\t' && c != '\n') {
            field += c;
            continue;
        }
        // A tab writes the collected field and a newline writes just the line end. The last field
        // of a line therefore needs its own tab in the export text to be copied.
        position = append_clipboard_text(block, &capacity, position, c == '\t' ? field.c_str() : nullptr);
        field.clear();
        if (position == 0) {
            // A partly filled block is given up, so the caller never receives half a table.
            PelgorGlobalFree(block);
            return nullptr;
        }
    }
    return block;
}

void *show_custom_table_window(model_hnd model, void *definition, tag_hblk_head **heap,
                               const tag_engine_preferences &preferences)
{
    auto *table = static_cast<tag_table_window *>(show_custom_table(model, definition, heap, preferences));
    if (!table) return nullptr;
    classic_window_rec *shown = nullptr;
    // The table is computed on the calling thread and just its window is made on the main one.
    // shown is captured by reference and read right afterwards, so this relies on the call having
    // finished when it returns.
    run_on_main_thread(request_custom_table, [&] {
        shown = show_table_window(table);
        return 1;
    });
    return shown;
}

int show_tool_table_window(void *tool)
{
    auto handle = static_cast<tool_hnd>(tool);
    tag_tool_rec *t = tool_record(handle);
    if (!t || !t->output) return 0;
    auto *table = static_cast<tag_table_window *>(t->output);
    // If the tool's output is a table lent by lend_tool_table, its window is already open and is
    // refreshed instead of a second one being made.
    classic_window_rec *record = show_table_window(table);
    // the window owns the table now (or it is gone with a window that could not be made)
    tool_record(handle)->output = nullptr;
    if (!record) return 0;
    // Ties the window to the tool, so later runs can find it and close_table can remember its
    // place under that tool.
    view_of(record)->tool = tool;
    return 1;
}

// With lend set, the table in the tool's open window becomes the tool's output, so that a run can
// add to it; with lend 0 it is taken back.
void lend_tool_table(void *tool, int lend)
{
    auto handle = static_cast<tool_hnd>(tool);
    tag_tool_rec *t = tool_record(handle);
    if (!t || t->kind != tool_kind_table) return;
    for (classic_window_rec *r : open_tables) {
        tag_table_view *v = view_of(r);
        if (v->tool != tool) continue;
        // An output the tool already has is not replaced, and the line below removes nothing but
        // the lent table itself.
        if (lend && !t->output) t->output = v->table;
        if (!lend && t->output == v->table) t->output = nullptr;
        return;
    }
}

namespace {

// Low byte first: 0x0102 is written as 02 01.
void put16(std::string &out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Four bytes of header, type and length, come before the data. The length has 16 bits; the longest
// data here is a text cell of 8 + 255 = 263 bytes.
void put_record(std::string &out, uint32_t type, const std::string &data)
{
    put16(out, type);
    put16(out, static_cast<uint32_t>(data.size()));
    out += data;
}

// A field as a number when all of it reads as one.
bool as_number(const std::string &field, double *value)
{
    // Needed because strtod reads nothing from an empty string and leaves end on the closing zero,
    // which would pass for a number.
    if (field.empty()) return false;
    char *end = nullptr;
    *value = strtod(field.c_str(), &end);
    // The whole field must have been read: "12" is a number, "12 kg" stays text.
    return end && *end == 0;
}

}  // namespace

// Writes a stream of typed records from the same text the file export uses: a header, the sheet's
// dimensions, one record per filled cell and an end mark. A null table gives a stream without
// cells.
std::string table_spreadsheet_form(const tag_table_window *table)
{
    constexpr uint32_t bof = 0x0009, codepage = 0x0042, dimensions = 0x0000, number = 0x0003, label = 0x0004,
                       end_of_file = 0x000A;
    std::string out, data;
    put16(data, 2);
    put16(data, 0x0010);
    put_record(out, bof, data);
    data.clear();
    put16(data, 65001);
    put_record(out, codepage, data);
    const size_t dimensions_at = out.size();
    // Placeholder: the row and column counts are known only after all the text has been read.
    put_record(out, dimensions, std::string(8, '\0'));
    const std::string text = table ? table_export_text(table, decimal_comma()) : std::string();
    uint32_t row = 0, columns = 0;
    for (size_t from = 0; from < text.size(); row++) {
        size_t line_end = text.find('\n', from);
        if (line_end == std::string::npos) line_end = text.size();
        uint32_t column = 0;
        // A tab at the end of a line opens no further column, because at then equals line_end:
        // "1", tab, "2", tab counts as two columns.
        for (size_t at = from; at < line_end; column++) {
            size_t tab = text.find('\t', at);
            if (tab == std::string::npos || tab > line_end) tab = line_end;
            const std::string field = text.substr(at, tab - at);
            at = tab + 1;
            if (field.empty() || field == "--") continue;  // the column still counts
            data.clear();
            put16(data, row);
            put16(data, column);
            data.append(3, '\0');
            double v = 0;
            if (as_number(field, &v)) {
                char bytes[8];
                memcpy(bytes, &v, sizeof bytes);
                data.append(bytes, sizeof bytes);
                put_record(out, number, data);
            } else {
                // The length is stored in a single byte, so longer text is cut to 255 bytes.
                const size_t n = std::min<size_t>(field.size(), 255);
                data += static_cast<char>(n);
                data.append(field, 0, n);
                put_record(out, label, data);
            }
        }
        columns = std::max(columns, column);
        from = line_end + 1;
    }
    data.clear();
    put16(data, 0);
    put16(data, row);
    put16(data, 0);
    put16(data, columns);
    // Overwrites the 8 placeholder bytes behind the record's 4-byte header with the same number of
    // bytes, so nothing after them moves. For 3 rows of 5 columns the values are 0, 3, 0, 5.
    out.replace(dimensions_at + 4, 8, data);
    put_record(out, end_of_file, std::string());
    return out;
}

classic_window_rec *table_window_record_of(const tag_table_window *table)
{
    for (classic_window_rec *r : open_tables)
        if (view_of(r)->table == table) return r;
    return nullptr;
}

tag_table_window *table_of_record(classic_window_rec *record)
{
    tag_table_view *v = view_of(record);
    return v ? v->table : nullptr;
}

// Takes over the table: from here on it lives and dies with its window. A table that is already
// shown keeps its window, which is just refreshed.
classic_window_rec *show_table_window(tag_table_window *table)
{
    if (!table) return nullptr;
    if (classic_window_rec *shown = table_window_record_of(table)) {
        auto window = static_cast<PelgorHandle>(shown->window);
        tag_table_view *v = view_of(shown);
        // The table may now hold fewer values than the old position assumes, which would leave the
        // value area blank.
        if (table->max_cells > 0 && v->first_value >= table->max_cells) v->first_value = 0;
        set_scroll_bars(window, v);
        v->repaint_pending = 1;
        PelgorInvalidateRect(window, nullptr, 1);
        return shown;
    }
    classic_window_rec *record = new_output_record(sizeof(tag_table_view), output_kind_table);
    auto *v = new (output_record_extra(record)) tag_table_view{};
    v->table = table;
    // The value-initialised view would otherwise have row 0 picked.
    v->selected_row = v->anchor = -1;
    record->print_page = print_record;

    // the font on the screen sets the row height
    tag_draw_context *screen = screen_context();
    PelgorHandle device = screen ? screen->measuring_device : nullptr;
    v->font = create_font_from_spec(&table->font, device);
    PelgorTextMetrics tm{};
    if (device) {
        PelgorHandle old = v->font ? PelgorSelectObject(device, v->font) : nullptr;
        PelgorGetTextMetrics(device, &tm);
        if (old) PelgorSelectObject(device, old);
    }
    // Without a measuring device the metrics stay zero, and 16 keeps the later divisions and loops
    // by row height valid.
    v->row_height = tm.height > 0 ? static_cast<int32_t>(tm.height) : 16;
    v->label_width = table->label_width > 0 ? table->label_width : 30;
    v->value_width = table->value_width > 0 ? table->value_width : 14;

    // where the tool asks (where its last window stood), else two thirds of the
    // container's width and half its height at the next free place
    PelgorRect area{};
    PelgorGetClientRect(classic_container_window(), &area);
    // A container of 1200 by 800 gives a window of 800 by 400; small containers still get at least
    // 200 by 120.
    int32_t w = std::max<int32_t>(200, static_cast<int32_t>(area.right) * 2 / 3);
    int32_t h = std::max<int32_t>(120, static_cast<int32_t>(area.bottom) / 2);
    // a place counts with a size: tools that were never placed hold zeroes
    const bool sized = table->place_width >= 1 && table->place_height >= 1;
    if (sized) w = table->place_width, h = table->place_height;
    // A stored size with a negative position keeps the size but takes the next free place.
    const bool placed = sized && table->place_x >= 0 && table->place_y >= 0;
    // The view has to be complete by now, since messages sent while the window is being created
    // can already reach table_window_proc with this record.
    open_tables.push_back(record);
    PelgorHandle window = create_output_window(record, classic_class_name(class_spread), table->title.c_str(),
                                               placed ? table->place_x : -1, placed ? table->place_y : -1, w, h,
                                               both_scroll_bars);
    if (!window) {
        // Frees the table as well, so after a null result the caller must not use it again.
        destroy_table_record(record);
        return nullptr;
    }
    record->window = window;
    PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(record));
    update_fit(window, v);
    set_scroll_bars(window, v);
    PelgorInvalidateRect(window, nullptr, 1);
    return record;
}

// Draws the table at the window's present scroll position into a page of the given size, with a
// font made for that device and the widths scaled to it.
void draw_table_page(classic_window_rec *record, tag_draw_context *context, int width, int height)
{
    tag_table_view *v = view_of(record);
    if (!v || !context || !context->drawing_device) return;
    PelgorHandle dc = context->drawing_device;
    const double scale = static_cast<double>(PelgorGetDeviceCaps(dc, logpixels_y)) / std::max(1, PelgorScreenPpiY());
    PelgorHandle font = create_font_from_spec(&v->table->font, dc);
    PelgorHandle old = font ? PelgorSelectObject(dc, font) : nullptr;
    tag_table_geometry g{std::max(1, static_cast<int32_t>(v->row_height * scale)),
                         static_cast<int32_t>(v->label_width * scale),
                         std::max(1, static_cast<int32_t>(v->value_width * scale)), width, height};
    // The whole page is passed as the update rectangle, so no row or column is skipped.
    paint_table(context, v, g, PelgorRect{0, 0, width, height});
    if (old) PelgorSelectObject(dc, old);
    if (font) PelgorDeleteObject(font);
}

int64_t table_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    classic_window_rec *record = record_of(window);
    // The state before wm_create has stored the record and after close_table has cleared it.
    // Painting is still answered, so that the update region is validated.
    if (!record) {
        if (message == wm_create && lparam) {
            auto *cs = reinterpret_cast<PelgorCreateStruct *>(lparam);
            PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(cs->create_param));
            return 0;
        }
        if (message == wm_paint) {
            PelgorPaintStruct ps{};
            PelgorEndPaint(window, PelgorBeginPaint(window, &ps));
            return 0;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
    tag_table_view *v = view_of(record);
    switch (message) {
    case wm_paint: on_paint(window, record); return 0;
    case wm_size:
        // The fit comes first because the scroll bars take their page sizes from it.
        update_fit(window, v);
        set_scroll_bars(window, v);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_vscroll: on_scroll(window, v, bar_vertical, wparam); return 0;
    case wm_hscroll: on_scroll(window, v, bar_horizontal, wparam); return 0;
    case wm_left_down: on_left_down(window, v, lparam); return 0;
    case wm_mouse_move: on_mouse_move(window, v, wparam, lparam); return 0;
    case wm_left_up: on_left_up(window, v); return 0;
    case wm_command: return on_command(window, record, wparam);
    case wm_sys_command:
        if ((wparam & 0xFFF0) == sc_close) return on_command(window, record, cmd_close);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_destroy: close_table(window, record, true); return 0;
    case wm_key_down:
        // The table has no keys of its own and passes them to the parent window.
        if (PelgorHandle parent = PelgorGetParent(window)) return SendMessageEmulation(parent, message, wparam, lparam);
        return 0;
    case wm_kill_focus: return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
