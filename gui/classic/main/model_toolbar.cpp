// The toolbar window: its item table, layouts, fields, painting and mouse.
#include "gui/classic/main/model_toolbar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/shared/tooltip_window.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/tool_pictures.h"
#include "gui/classic/main/window_layers.h"
#include "engine/files/classic_run_fields.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Used for creating and moving the edit fields and for centring them in the bar: with H = 22 the
// centring offset is 0, so a field starts at y = 2.
constexpr int32_t field_height = 22;
// The limits fit_run_field keeps the run name field within when the window is resized.
constexpr int16_t field_min = 80, field_max = 300;
constexpr uint32_t edit_style = 0x50800080;  // child, visible, border, automatic horizontal scroll
// tip_is_message in an item's flags means its tooltip member holds a message number; without it,
// item_tooltip takes the same member as a pointer to the text.
constexpr uint8_t tip_is_message = 1, label_is_message = 2;
// An item with this command is painted but cannot be pressed; left_down turns it away.
constexpr int16_t no_command = -1;
constexpr int16_t cmd_field = 637, cmd_method = 643;
constexpr uint32_t key_shift = 272;
constexpr int transparent = 1;
constexpr int32_t method_count = 2;
constexpr int32_t classic_strip = 23;  // the classic pictures, 16 x 15 each
// Codes an edit field sends in the high word of wparam with wm_command; the low word holds the
// field's id.
constexpr uint32_t notice_lost_focus = 512, notice_changed = 768;
constexpr int run_name_room = 1024;

// The record set_toolbar_mode works on, null when there is none. The record belongs to its window,
// which frees it on wm_destroy and clears this pointer if it still names that record.
tag_toolbar_record *current = nullptr;

// The sizes the icon options give, worked out once with the working table: W the picture
// box width, B = W + 7 a button, N the narrow browse button, H the toolbar's height inside
// its margins, box_height the picture box height.
struct tag_geometry {
    int16_t W, B, N, H, box_height;
};
// Starts with the classic sizes. layout_toolbar_items sets it from the icon options, so code that
// reads it must run after that function; the public size queries call it first for this reason.
tag_geometry g{16, 23, 9, 22, 15};

// Where an item of the template stands: x = xb B + xn N + xc, and its width.
enum width_kind { width_button, width_narrow, width_field, width_method, width_live_label };
// One item as designed. index is its slot in working, captions and each record's items, and the
// layouts name items by it. Slots with no row stay zero, and a zero tooltip is the test for an
// unused slot throughout this code.
struct template_row {
    int index;
    int picture;          // the picture number, or the edit or label code
    int32_t tooltip;
    int32_t caption;      // the short label under the picture or over the field; 0 none
    int16_t command;
    int16_t xb, xn, xc;
    width_kind width;
};
// Negated so that one member can hold either a picture number or one of these codes;
// layout_toolbar_items turns the sign back.
constexpr int edit = -toolbar_item_edit, label = -toolbar_item_label;

// Items may share a place when no layout shows them together: 8, 21 and 40 all stand at 8 B + 38,
// and 0, 22 and 35 at 2. The jumps of 12 in xc open the gaps between groups, in which paint draws
// its separating lines.
const template_row rows[] = {
    {0, 1, msg_tip_new_model, msg_caption_new, 523, 0, 0, 2, width_button},
    {1, 2, msg_tip_open_model, msg_caption_open, 524, 1, 0, 2, width_button},
    {2, 3, msg_tip_save_model, msg_caption_save, 487, 2, 0, 2, width_button},
    {3, 7, msg_tip_print_sketch, msg_caption_print, 488, 3, 0, 14, width_button},
    {4, 4, msg_tip_cut, msg_caption_cut, 491, 4, 0, 26, width_button},
    {5, 5, msg_tip_copy, msg_caption_copy, 489, 5, 0, 26, width_button},
    {6, 6, msg_tip_paste, msg_caption_paste, 490, 6, 0, 26, width_button},
    {8, 12, msg_tip_setup, msg_caption_setup, 629, 8, 0, 38, width_button},
    {9, edit, msg_tip_run_name, msg_caption_run_name, cmd_field, 9, 0, 50, width_field},
    {10, 17, msg_tip_choose_run_name, msg_caption_choose, 634, 9, 0, 130, width_narrow},
    {11, 13, msg_tip_simulate, msg_caption_simulate, 630, 9, 1, 142, width_button},
    {12, 25, msg_tip_live, msg_caption_live, 645, 10, 1, 142, width_button},
    {16, 22, msg_tip_model_tests, msg_caption_tests, 640, 14, 1, 142, width_button},
    {17, 8, msg_tip_show_models, msg_caption_models, 504, 15, 1, 154, width_button},
    {18, 9, msg_tip_show_outputs, msg_caption_outputs, 530, 16, 1, 154, width_button},
    {19, 10, msg_tip_control_panel, msg_caption_panel, 564, 17, 1, 154, width_button},
    {21, 15, msg_tip_leave_setup, msg_caption_leave, 631, 8, 0, 38, width_button},
    {22, label, msg_tip_integration, 0, cmd_method, 0, 0, 2, width_method},
    {31, edit, msg_tip_second_runs, msg_caption_second_runs, cmd_field, 0, 0, 44, width_field},
    {32, 17, msg_tip_choose_second_runs, msg_caption_choose, 644, 0, 0, 124, width_narrow},
    {35, label, msg_tip_live_label, 0, no_command, 0, 0, 2, width_live_label},
    {36, 15, msg_tip_leave_live, msg_caption_leave, 631, 7, 0, 38, width_button},
    // a label with the classic pictures, picture 31 with the others
    {37, 31, msg_tip_live_sliders, msg_caption_sliders, 648, 11, 1, 118, width_button},
    {38, 28, msg_tip_reset_slider, msg_caption_reset, 649, 10, 1, 118, width_button},
    {39, 29, msg_tip_slider_down, msg_caption_down, 650, 11, 1, 118, width_button},
    {40, 30, msg_tip_run_as, msg_caption_run_as, 651, 8, 0, 38, width_button},
};

// The working table: laid out once, when the first toolbar is made, from the icon options.
tag_toolbar_item working[toolbar_item_count];
int32_t captions[toolbar_item_count];  // by item: the caption's message, 0 none
bool laid_out = false;

// How much wider than the button the caption under its picture needs it (0 without
// picture labels): a caption cut short names nothing. Measured in the caption font.
int16_t caption_extra(PelgorHandle dc, const template_row &row, int16_t button)
{
    // Edit fields and text labels have negative picture codes and so never ask for more room;
    // neither does an item without a caption.
    if (!dc || row.picture < 0 || !row.caption) return 0;
    const char *text = GetResourceString(row.caption);
    PelgorSize size{};
    if (!text || !PelgorSafeGetTextExtentPoint(dc, text, static_cast<int32_t>(strlen(text)), &size)) return 0;
    // the caption is given the button's width less its frame; 6 more keep it off the edges
    return static_cast<int16_t>(std::max<int32_t>(0, static_cast<int32_t>(size.width) + 8 - button));
}

// Items that share a place (Set Up, Leave Set Up and Run As) share its width too; every
// item right of a widened place moves on by what it grew.
void widen_for_captions()
{
    if (!icon_options().labels) return;
    // No window is needed here, because the context serves only to measure text. If it cannot be
    // had, the items keep their unwidened places.
    PelgorHandle dc = PelgorGetDC(nullptr);
    if (!dc) return;
    PelgorHandle old_font = PelgorSelectObject(dc, toolbar_caption_font());
    // Indexed like working; slots without a row keep 0 and so move nothing.
    int16_t extra[toolbar_item_count] = {};
    for (const template_row &row : rows) extra[row.index] = caption_extra(dc, row, working[row.index].width);
    PelgorSelectObject(dc, old_font);
    PelgorReleaseDC(nullptr, dc);
    // Raises each item's growth to the largest at its x. If the captions of three items at one
    // place need 0, 15 and 4 more pixels, all three grow by 15, so what stands to their right fits
    // whichever of them is shown.
    for (int i = 0; i < toolbar_item_count; i++)
        for (int j = 0; j < toolbar_item_count; j++)
            if (working[j].x == working[i].x && working[j].tooltip) extra[i] = std::max(extra[i], extra[j]);
    // Results go into a copy because the loops below compare the old x values to tell what shares
    // a place and what lies to the left. Moving items in working itself would upset those
    // comparisons halfway through.
    tag_toolbar_item laid[toolbar_item_count];
    std::memcpy(laid, working, sizeof laid);
    for (int i = 0; i < toolbar_item_count; i++) {
        if (!working[i].tooltip) continue;
        laid[i].width = static_cast<int16_t>(working[i].width + extra[i]);
        // each place counts once, however many items share it
        for (int j = 0; j < toolbar_item_count; j++) {
            // Item j adds its growth if it lies left of item i and no earlier slot has the same x.
            // With 8, 21 and 40 at x = 222 and a growth of 15, the run name field moves right by
            // 15 and not by 45.
            bool first_of_place = working[j].tooltip && working[j].x < working[i].x;
            for (int k = 0; first_of_place && k < j; k++)
                if (working[k].tooltip && working[k].x == working[j].x) first_of_place = false;
            if (first_of_place) laid[i].x = static_cast<int16_t>(laid[i].x + extra[j]);
        }
    }
    std::memcpy(working, laid, sizeof laid);
}

// Fills g, working and captions on the first call and returns at once on later ones, so a change
// of the icon options after that has no effect on the geometry. New toolbars copy working.
void layout_toolbar_items()
{
    if (laid_out) return;
    const tag_icon_options &icons = icon_options();
    if (icons.classic) {
        g = {16, 23, 9, 22, 15};
    } else {
        // Without the classic pictures, the button and bar sizes follow the picture box plus the
        // frame, and the narrow button is as wide as a whole picture.
        const tag_picture_box picture = tool_picture_box();
        const auto w = static_cast<int16_t>(picture.width), box = static_cast<int16_t>(picture.height);
        g = {w, static_cast<int16_t>(w + tool_button_frame), w, static_cast<int16_t>(box + tool_button_frame), box};
    }
    for (const template_row &row : rows) {
        int16_t width = g.B;
        switch (row.width) {
        case width_narrow: width = g.N; break;
        case width_field: width = 80; break;
        case width_method: width = 42; break;
        // With B = 23 this is 81 pixels, so the label covers x 2 to 83.
        case width_live_label: width = static_cast<int16_t>(3 * g.B + 12); break;
        default: break;
        }
        // A picture is stored as its number times the box width, so picture 7 at W = 16 becomes
        // 112. is_picture tells pictures from the edit and label codes by size alone, so even 1 *
        // W must be larger than toolbar_item_label.
        uint16_t picture = row.picture < 0 ? static_cast<uint16_t>(-row.picture)
                                           : static_cast<uint16_t>(row.picture * g.W);
        // This item becomes a text label with the classic pictures, yet keeps command 648, by
        // which paint knows to draw it as a button.
        if (row.index == 37 && icons.classic) picture = toolbar_item_label;
        // With the classic sizes item 9 stands at 9 * 23 + 50 = 257 and is 80 wide, item 10
        // follows at 337 and is 9 wide, and item 11 stands at 9 * 23 + 9 + 142 = 358, 12 pixels
        // after it.
        const int16_t x = static_cast<int16_t>(row.xb * g.B + row.xn * g.N + row.xc);
        // The zero is the second member, which later holds the window handle of an edit field;
        // working itself never gets one, since the fields belong to each toolbar's own copy.
        working[row.index] = tag_toolbar_item{row.tooltip, 0, picture, row.command, x, width, tip_is_message};
        captions[row.index] = row.caption;
    }
    // Has to follow the loop, as it compares the places and widths of all items with each other.
    widen_for_captions();
    laid_out = true;
}

bool is_picture(const tag_toolbar_item *item) { return item->picture > toolbar_item_label; }

// Item indices from left to right, ended by -1. The order matters to paint, which finds group gaps
// by comparing each item with the one before. Indices without a template row, such as 7 or 13, may
// be listed; set_toolbar_items passes over them.
const int idle_layout[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1};
const int setup_layout[] = {22, 31, 32, 23, 24, 7, 21, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1};
// the sliders label of the classic pictures; item 42 shows only while a game runs
const int live_layout[] = {35, 23, 24, 36, 40, 9, 10, 38, 37, 17, 18, 19, 20, -1};

const char *item_tooltip(const tag_toolbar_item *item)
{
    if (item->flags & tip_is_message) return GetResourceString(static_cast<int32_t>(item->tooltip));
    return reinterpret_cast<const char *>(item->tooltip);
}

// The item must point into r->items, as the entries of shown do; a pointer into working would give
// a meaningless index.
int index_of(const tag_toolbar_record *r, const tag_toolbar_item *item)
{
    return static_cast<int>(item - r->items);
}

int shown_count(const tag_toolbar_record *r)
{
    int n = 0;
    while (n < toolbar_shown_max && r->shown[n]) n++;
    return n;
}

// The fields stand below their captions when captions are shown, else in the middle.
int32_t field_top() { return 2 + (toolbar_captions_shown() ? g.box_height / 2 : (g.H - field_height) / 2); }

// Creates both edit fields hidden and leaves their handles in the items, where toolbar_field finds
// them. show_field brings them up when a layout needs them.
void make_fields(tag_toolbar_record *r, PelgorHandle window)
{
    for (tag_toolbar_item &item : r->items) {
        if (item.picture != toolbar_item_edit) continue;
        int32_t id = index_of(r, &item) == 9 ? run_name_field_id : second_run_field_id;
        PelgorHandle field = PelgorCreateWindow(0, "Edit", "", edit_style, item.x, field_top(), item.width,
                                                field_height, window, id, nullptr, nullptr);
        // the toolkit may place a child of a window not yet sized at its origin
        PelgorSetWindowPos(field, nullptr, item.x, field_top(), item.width, field_height, 0);
        PelgorShowWindow(field, 0);
        item.second = reinterpret_cast<int64_t>(field);
    }
}

// Fits toolbar_field_key_hook to the signature that add_window_pair takes.
int field_keys(void *window, void *message, int, tag_window_pair_list *)
{
    return toolbar_field_key_hook(static_cast<PelgorHandle>(window), static_cast<PelgorMessage *>(message));
}

// A shown field takes its keys (Return simulates and the like) before they are dispatched.
void show_field(tag_toolbar_record *r, int32_t id, bool shown)
{
    if (PelgorHandle field = toolbar_field(r, id)) {
        // A field that goes out of use loses its text, so it comes back empty.
        if (!shown) PelgorSetWindowText(field, "");
        PelgorShowWindow(field, shown ? 8 : 0);
        if (shown) add_window_pair(field, field_keys, 0);
        else remove_window_pair(field);
    }
}

// Without a model or a run request the answer is 0, which cycle_integration_method labels as
// Euler.
int32_t method_of_model()
{
    tag_run_request *request = session_model() ? model_run_request(session_model()) : nullptr;
    return request ? request->integration : 0;
}

// Draws the line twice, the second time one pixel to the side: to the right for a vertical line,
// below for a horizontal one. From (10, 4) to (10, 18) the second stroke runs from (11, 4) to (11,
// 18). It leaves its last pen selected, so the caller must put the old one back.
void paint_etched(PelgorHandle dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    PelgorSelectObject(dc, classic_colours().shadow_pen ? classic_colours().shadow_pen : PelgorGetStockObject(7));
    PelgorMoveToEx(dc, x0, y0, nullptr);
    PelgorLineTo(dc, x1, y1);
    PelgorSelectObject(dc, PelgorGetStockObject(6));
    PelgorMoveToEx(dc, x0 + (x0 == x1 ? 1 : 0), y0 + (y0 == y1 ? 1 : 0), nullptr);
    PelgorLineTo(dc, x1 + (x0 == x1 ? 1 : 0), y1 + (y0 == y1 ? 1 : 0));
}

// A solid etched line from top down length pixels, or a dotted one (2 pixels every 5)
// from top while above bottom.
void draw_etched_line(PelgorHandle dc, int32_t x, int32_t top, int32_t length_or_bottom, bool dotted)
{
    if (!dotted) {
        paint_etched(dc, x, top, x, top + length_or_bottom);
        return;
    }
    // From 6 to 18 this gives strokes at 6 to 8, 11 to 13 and 16 to 18; the minimum keeps the last
    // one from passing the bottom.
    for (int32_t y = top; y < length_or_bottom; y += 5) paint_etched(dc, x, y, x, std::min(y + 2, length_or_bottom));
}

void paint(PelgorHandle window, tag_toolbar_record *r)
{
    PelgorPaintStruct ps{};
    PelgorHandle dc = PelgorBeginPaint(window, &ps);
    if (!dc) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const tag_classic_colours &colours = classic_colours();
    PelgorHandle face = PelgorCreateSolidBrush(colours.button_face ? colours.button_face : PelgorGetSysColor(15));
    PelgorHandle old_brush = PelgorSelectObject(dc, face);
    // The whole client area is filled here because toolbar_proc answers wm_erase_background
    // without painting anything.
    PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0x00F00021);
    // Keeps the original pen before paint_etched selects its own, so that it can be restored at
    // the end.
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(7));
    PelgorSetBkMode(dc, transparent);
    // The two strokes fall on rows H + 4 and H + 5, the last two of a bar that is H + 6 high.
    paint_etched(dc, 0, g.H + 4, static_cast<int32_t>(client.right), g.H + 4);
    tag_draw_context *context = get_window_context(window, dc, nullptr);
    PelgorHandle strip = icon_options().classic ? PelgorLoadBitmap(classic_strip) : nullptr;
    const bool show_captions = toolbar_captions_shown();
    // The right edge of the last item handled; -1 before the first, so no separating line is drawn
    // in front of it.
    int previous_right = -1;
    for (int i = 0; i < toolbar_shown_max && r->shown[i]; i++) {
        const tag_toolbar_item *item = r->shown[i];
        int32_t x = item->x;
        if (item->command == cmd_field) {
            // the field draws itself; the run name's has a dotted line before it
            if (index_of(r, item) == 9) draw_etched_line(dc, x - 6, 6, g.H - 4, true);
            if (show_captions && captions[index_of(r, item)])
                draw_toolbar_caption(dc, x, 2, g.box_height / 2 - 2, item->width,
                                     GetResourceString(captions[index_of(r, item)]));
            previous_right = x + item->width;
            continue;
        }
        // A gap of more than one pixel starts a new group, and the line goes into the middle of
        // the usual 12-pixel gap. With the classic sizes item 2 ends at 71 and item 3 starts at
        // 83, so the line stands at 77.
        if (previous_right >= 0 && x > previous_right + 1) draw_etched_line(dc, x - 6, 4, g.H - 4, false);
        previous_right = x + item->width;
        // Plain labels are finished here. The sliders label, command 648, goes on to the button
        // drawing below.
        if (item->picture == toolbar_item_label && item->command != 648) {
            const char *text = item->command == cmd_method ? r->method_label
                                                             : GetResourceString(msg_toolbar_live_label);
            PelgorDrawText(dc, text, static_cast<int32_t>(strlen(text)), x + 2, 3, item->width - 4, g.H - 2, 1, 0);
            continue;
        }
        // Buttons are known by their position in shown plus 2, the same code item_at returns. This
        // leaves 0 for no button and 1 and -1 for the special states of hover and pressed.
        int code = i + 2;
        // The state is -1 for a button at rest, 1 while it is held down, and 0 when the mouse is
        // over it or when a press has been dragged off it (pressed is then the negative code).
        int state = -1;
        if (r->pressed == code) state = 1;
        else if (r->pressed == -code || r->hover == code) state = 0;
        tag_framed_item framed{};
        framed.x_margin = framed.y_margin = 2;
        framed.owner = r;
        if (is_picture(item)) {
            framed.content = item->picture;
            framed.content_kind = framed_strip_picture;
            framed.font_or_strip = strip;
            framed.background_mode = 3;
        } else {
            // the live sliders' label of the classic pictures takes presses like a button
            framed.content = reinterpret_cast<int64_t>(GetResourceString(msg_toolbar_sliders));
            framed.content_kind = framed_text_centred;
            framed.background_mode = 1;
        }
        if (context) draw_framed_item(context, x, 2, item->width, g.H, state, &framed, item_toolbar);
    }
    if (context) release_draw_context(context);
    if (strip) PelgorDeleteObject(strip);
    // The old pen and brush go back before the face brush is deleted, since a brush must not be
    // deleted while it is selected.
    PelgorSelectObject(dc, old_pen);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(face);
    PelgorEndPaint(window, dc);
}

// Returns the code of the item under the mouse, or 0. The idle layout with the classic sizes has
// item 1 at x 25 to 47, so x = 30 gives code 3. An item's right edge no longer belongs to it, so
// neighbours that touch do not overlap.
int item_at(tag_toolbar_record *r, int64_t lparam)
{
    // The casts to 16 bits keep the sign: while the mouse is captured, positions left of or above
    // the window arrive as negative numbers.
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
    int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF) - 2;
    if (y < 0 || y > g.H) return 0;
    for (int i = 0; i < toolbar_shown_max && r->shown[i]; i++)
        if (x >= r->shown[i]->x && x < r->shown[i]->x + r->shown[i]->width) return i + 2;
    return 0;
}

void repaint_item(PelgorHandle window, tag_toolbar_record *r, int code)
{
    // A press dragged off its button is stored as a negative code but concerns the same button.
    // The check that follows drops 0, 1 and codes beyond the present layout.
    code = std::abs(code);
    if (code < 2 || code - 2 >= shown_count(r)) return;
    const tag_toolbar_item *item = r->shown[code - 2];
    // Ends above the etched line at H + 4, which therefore needs no repainting when a button
    // changes.
    PelgorRect rect{item->x, 0, item->x + item->width + 1, g.H + 4};
    PelgorInvalidateRect(window, &rect, 1);
}

void mouse_move(PelgorHandle window, tag_toolbar_record *r, uint64_t wparam, int64_t lparam)
{
    // A pressed value of -1 shuts the toolbar off: moves, presses and releases are all ignored.
    if (r->pressed == -1) return;
    int code = item_at(r, lparam);
    bool button = (wparam & (1 | 2 | 16)) != 0;
    if (!button) {
        // Both the button left and the one entered are repainted, because each changes its look.
        if (code != r->hover) {
            repaint_item(window, r, r->hover);
            if (code >= 2 && !r->pressed) repaint_item(window, r, code);
        }
        if (!r->pressed) r->hover = code;
        // Once the mouse is on another item or on none, the clicked button may show its tooltip
        // again.
        if (code != r->tip_put_away) r->tip_put_away = 0;
        const char *tip = code >= 2 && !r->tip_put_away ? item_tooltip(r->shown[code - 2]) : nullptr;
        PelgorSetWindowToolTip(window, tip);
        return;
    }
    // Turns the sign of pressed as a held press leaves its button or comes back. Pressing code 5
    // and moving onto 6 gives -5; returning to 5 gives 5 again. Other buttons do not react
    // meanwhile, and with nothing pressed the condition fails.
    if (code != r->pressed && (r->pressed >= 2 || code == -r->pressed)) {
        r->pressed = -r->pressed;
        repaint_item(window, r, r->pressed);
    }
}

void left_down(PelgorHandle window, tag_toolbar_record *r, int64_t lparam)
{
    // A hover value of 1 means that a command from an earlier click has been queued, so this press
    // is dropped.
    if (r->pressed == -1 || r->hover == 1) return;
    r->hover = 0;
    int code = item_at(r, lparam);
    // a pressed button's tooltip would stand over what the command opens: it stays away
    // until the mouse leaves the button
    if (code >= 2) {
        r->tip_put_away = code;
        PelgorSetWindowToolTip(window, nullptr);
    }
    if (code < 2 || r->shown[code - 2]->command == cmd_field || r->shown[code - 2]->command == no_command) return;
    // With the mouse captured, the release reaches left_up even outside the window, so a press
    // cannot stay stuck.
    PelgorSetCapture(window);
    r->pressed = code;
    repaint_item(window, r, code);
}

void left_up(PelgorHandle window, tag_toolbar_record *r)
{
    if (r->pressed == -1) return;
    int old = r->pressed;
    PelgorReleaseCapture();
    r->pressed = 0;
    r->hover = 0;
    repaint_item(window, r, old);
    // A negative code means the button was released away from where it was pressed, which cancels
    // the click; 0 means there was no press.
    if (old < 2) return;
    const tag_toolbar_item *item = r->shown[old - 2];
    // blocks a second press until the command starts
    r->hover = 1;
    // The method is changed right here and not queued, so the block set above is lifted at once.
    if (item->command == cmd_method) {
        cycle_integration_method(r, 1);
        r->hover = 0;
        return;
    }
    // If the command was not accepted, nothing will follow it, and the toolbar must take presses
    // again.
    if (!queue_main_command(static_cast<uint32_t>(item->command), 0, 0)) r->hover = 0;
}

// While a run is being set up, a run name that names an existing run file is pointed out
// beside the field: simulating would replace that run. Leaving the field takes the warning
// away. Nothing is said while the toolbar writes the field itself, while windows are still
// being shown at start-up, or while a game holds at a pause.
void run_name_notice(tag_toolbar_record *r, uint32_t code)
{
    if (show_batch_open() || r->updating || run_ctx->run_state) return;
    if (code == notice_lost_focus) {
        hide_tooltip(1);
        return;
    }
    // Only changes of text made while a run is being set up or is in progress go further; in the
    // idle state any name may be typed without notice.
    if (code != notice_changed || classic_simulation_state() == classic_idle) return;
    PelgorHandle field = toolbar_field(r, run_name_field_id);
    char name[run_name_room] = "";
    if (field) PelgorGetWindowText(field, name, sizeof name);
    // The name is looked up with the default run file type as its extension. An empty field gives
    // no file, so the tooltip is hidden.
    const char *file = *name ? change_extension(name, default_run_file_type(), 1) : nullptr;
    PelgorHandle tooltip = classic_tooltip_window();
    if (file && tooltip && file_exists(file, 0))
        show_tooltip(tooltip, field, 0, GetResourceString(msg_run_name_exists));
    else
        hide_tooltip(0);
}

// Gives the run name field the width left over in the window. With the classic sizes and no
// captions the rightmost item ends at 577, so a client width of 700 gives 80 + 700 - 577 - 2 = 201
// and moves the items right of the field by 121. It starts from the present places, so it also
// shrinks the field again.
void fit_run_field(PelgorHandle window, tag_toolbar_record *r)
{
    tag_toolbar_item &field = r->items[9];
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    // The rightmost edge is taken over all items, shown or not, so the field keeps its width when
    // the layout changes.
    int32_t right = field.x;
    for (const tag_toolbar_item &item : r->items)
        if (item.x + item.width > right) right = item.x + item.width;
    int32_t width = field.width + static_cast<int32_t>(client.right) - right - 2;
    if (width < field_min) width = field_min;
    if (width > field_max) width = field_max;
    int32_t shift = width - field.width;
    if (!shift) return;
    // Moves this window's own items; working keeps the original places for the next toolbar.
    for (tag_toolbar_item &item : r->items)
        if (&item != &field && item.x > field.x && item.tooltip) item.x = static_cast<int16_t>(item.x + shift);
    field.width = static_cast<int16_t>(width);
    if (PelgorHandle edit = toolbar_field(r, run_name_field_id))
        PelgorSetWindowPos(edit, nullptr, field.x, field_top(), width, field_height, 0);
}

}  // namespace

// The layout is worked out first, so the height can be asked for before any toolbar window exists.
// With the classic sizes it is 28.
int32_t toolbar_height()
{
    layout_toolbar_items();
    return g.H + 6;
}

int32_t toolbar_picture_width()
{
    layout_toolbar_items();
    return g.W;
}

const char *toolbar_picture_caption(uint16_t code)
{
    layout_toolbar_items();
    // The first item with this picture answers. Items 10 and 32 share a picture, as do 21 and 36,
    // but each pair has the same caption too, so it does not matter which is found.
    for (int i = 0; i < toolbar_item_count; i++)
        if (working[i].tooltip && working[i].picture == code && is_picture(&working[i]) && captions[i])
            return GetResourceString(captions[i]);
    return nullptr;
}

// Restores the font but leaves the background mode transparent. A missing or empty text draws
// nothing.
void draw_toolbar_caption(PelgorHandle dc, int32_t x, int32_t top, int32_t height, int32_t width, const char *text)
{
    if (!text || !*text) return;
    PelgorHandle old_font = PelgorSelectObject(dc, toolbar_caption_font());
    PelgorSetBkMode(dc, transparent);
    PelgorDrawText(dc, text, static_cast<int32_t>(strlen(text)), x, top, width, height, 0, 0);
    PelgorSelectObject(dc, old_font);
}

// The record is kept in the window's own data. The result is null for a null window, before
// wm_create has stored the record and after wm_destroy has cleared it.
tag_toolbar_record *toolbar_record_of(PelgorHandle window)
{
    return window ? reinterpret_cast<tag_toolbar_record *>(PelgorGetWindowLong(window, 0)) : nullptr;
}

tag_toolbar_record *current_toolbar() { return current; }
// Also hands the run code the fields of the toolbar, or takes them away when record is null.
// Ownership stays with the toolbar window.
void set_current_toolbar(tag_toolbar_record *record)
{
    current = record;
    set_classic_run_fields(record ? toolbar_run_fields() : nullptr);
}

// Any id other than the run name's is taken as the second run field.
PelgorHandle toolbar_field(tag_toolbar_record *record, int32_t id)
{
    if (!record) return nullptr;
    return reinterpret_cast<PelgorHandle>(record->items[id == run_name_field_id ? 9 : 31].second);
}

// Writes at most max commands in shown order and returns how many. Nothing marks the end in out,
// so the caller must use the count; a null record gives 0.
int toolbar_shown_commands(const tag_toolbar_record *record, int16_t *out, int max)
{
    int n = 0;
    for (; record && n < max && n < toolbar_shown_max && record->shown[n]; n++) out[n] = record->shown[n]->command;
    return n;
}

// Switches the toolbar to a mode: fields first, then the list of shown items, then the mouse
// state. -1 counts as idle, and an unknown mode leaves the toolbar with no items. Does nothing for
// a null record or when the toolkit's own interface is in use.
void set_toolbar_items(tag_toolbar_record *r, int mode)
{
    if (!r || session_preferences().toolkit_gui) return;
    const int *layout = nullptr;
    // Set while show_field may clear texts, so that run_name_notice and the command branch of
    // toolbar_proc do not take these changes for the user's.
    r->updating = 1;
    switch (mode) {
    case -1:
    case toolbar_idle:
        layout = idle_layout;
        show_field(r, run_name_field_id, true);
        show_field(r, second_run_field_id, false);
        break;
    case toolbar_setup:
        layout = setup_layout;
        show_field(r, run_name_field_id, true);
        show_field(r, second_run_field_id, true);
        // Step 0 leaves the method alone and only writes the label anew for the current model.
        cycle_integration_method(r, 0);
        break;
    case toolbar_live:
        layout = live_layout;
        show_field(r, run_name_field_id, true);
        show_field(r, second_run_field_id, false);
        break;
    default: break;
    }
    r->updating = 0;
    int n = 0;
    // Slots without a tooltip are skipped, so shown has no holes; the null after the last item is
    // what paint, item_at and shown_count stop at.
    for (int i = 0; layout && layout[i] >= 0 && n < toolbar_shown_max; i++)
        if (r->items[layout[i]].tooltip) r->shown[n++] = &r->items[layout[i]];
    r->shown[n] = nullptr;
    r->mode = mode < 0 ? toolbar_idle : mode;
    // Both are positions in shown, so codes from the old layout would point at the wrong buttons.
    r->pressed = r->hover = 0;
    if (mode == toolbar_setup)
        if (PelgorHandle field = toolbar_field(r, run_name_field_id)) PelgorSetFocus(field);
    PelgorInvalidateRect(r->window, nullptr, 1);
}

void set_toolbar_mode(int mode) { set_toolbar_items(current, mode); }

// A step other than 0 moves on to the next method, or back with Shift held; the sign of step plays
// no part. Step 0, or a model without a run request, only refreshes the label.
void cycle_integration_method(tag_toolbar_record *record, int step)
{
    tag_run_request *request = session_model() ? model_run_request(session_model()) : nullptr;
    if (step && request) {
        int32_t method = request->integration + ((PelgorGetKeyState(key_shift) & 0xF000) ? -1 : 1);
        // Wraps at both ends: -1 becomes 1 and 2 becomes 0. With two methods, either direction
        // leads to the other one.
        if (method < 0) method = 1;
        if (method >= method_count) method = 0;
        request->integration = static_cast<uint8_t>(method);
        // the method is saved with the model
        mark_model_window_changed(active_model_window());
    }
    const char *name = GetResourceString(method_of_model() == 1 ? msg_classic_method_rk4 : msg_classic_method_euler);
    int n = 0;
    // The label takes the first five characters that are not spaces, so method_label needs room
    // for six bytes; a name such as "RK 4" would become "RK4".
    for (; *name && n < 5; name++)
        if (*name != ' ') record->method_label[n++] = *name;
    record->method_label[n] = 0;
    if (record->window) PelgorInvalidateRect(record->window, nullptr, 1);
}

int64_t toolbar_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    tag_toolbar_record *r = toolbar_record_of(window);
    if (message == wm_create) {
        // Zeroed memory matters: pressed, hover, updating, the shown list and the field handles
        // all start out empty.
        r = static_cast<tag_toolbar_record *>(calloc(1, sizeof(tag_toolbar_record)));
        r->self = r;
        r->window = window;
        layout_toolbar_items();
        // Each toolbar gets its own copy of the items, as field handles and fitted widths differ
        // from window to window. The layout must be done before this.
        memcpy(r->items, working, sizeof working);
        // Stored before the fields are created, so that messages they send to this window already
        // find the record. set_toolbar_items comes last because it shows the fields.
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(r));
        make_fields(r, window);
        set_toolbar_items(r, toolbar_idle);
        return 0;
    }
    // Messages that arrive before wm_create or after wm_destroy have no record to work on.
    if (!r) return PelgorDefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case wm_destroy:
        // The key hooks are removed while the record still holds the field handles; after free
        // they could not be looked up.
        for (int32_t id : {run_name_field_id, second_run_field_id}) remove_window_pair(toolbar_field(r, id));
        PelgorSetWindowLong(window, 0, 0);
        if (current == r) current = nullptr;
        free(r);
        return 0;
    case wm_size:
        fit_run_field(window, r);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_paint: paint(window, r); return 0;
    case wm_erase_background: return 1;
    case wm_mouse_move: mouse_move(window, r, wparam, lparam); return 0;
    // a second press soon after the first is a press of its own: the buttons take no
    // double clicks, and Leave Set Up lies where Set Up was
    case wm_left_double:
    case wm_left_down: left_down(window, r, lparam); return 0;
    case wm_left_up: left_up(window, r); return 0;
    case wm_command:
        // the fields' notices only steer the run-exists tooltip, a window matter of the
        // main thread that needs no worker
        if (static_cast<int32_t>(wparam & 0xFFFF) == run_name_field_id) {
            run_name_notice(r, static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
            return 0;
        }
        if (static_cast<int32_t>(wparam & 0xFFFF) == second_run_field_id)
            return PelgorDefWindowProc(window, message, wparam, lparam);
        // Field writes made by the toolbar itself are not passed on as commands.
        if (!r->updating) queue_main_command(static_cast<uint32_t>(wparam & 0xFFFF), static_cast<int64_t>(wparam), lparam);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case toolbar_step_method: cycle_integration_method(r, 1); return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
