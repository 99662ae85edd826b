// Drawing sketch words: variable words, stocks, valves, comments and clouds, with their
// colours, shapes, laid-out text, hit regions and resize bead.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/graphics.h>

#include "engine/files/live_overrides.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/sketch/function_of.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/app_support/sketch_export_messages.h"
#include "gui/sketch/sketch_pictures.h"
#include "gui/sketch/sketch_placeholders.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/slider_drawing.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
// A comment with this reference is drawn as a cloud; other nonzero references choose a picture.
constexpr uint64_t cloud_reference = 48;
// Outside the old graphics a valve takes a box of 16 by 16 around its centre, whatever size its
// record holds.
constexpr int valve_half_size = 8;
constexpr int first_picture_number = 28;  // picture number of a comment whose reference is 1

// Applying the same highlight twice gives the first colour back. With a highlight of 175 in each
// channel, black becomes 175 and white becomes 80, so dark and light stay apart.
wxColour xor_colour(const wxColour &a, const wxColour &b)
{
    return wxColour(a.Red() ^ b.Red(), a.Green() ^ b.Green(), a.Blue() ^ b.Blue());
}

wxPenStyle border_style(unsigned style)
{
    // Values outside 1 to 4 give a solid line, including a negative one, which the caller's cast
    // turns into a large unsigned number.
    switch (style) {
    case 1: return wxPENSTYLE_SHORT_DASH;
    case 2: return wxPENSTYLE_DOT;
    case 3: return wxPENSTYLE_DOT_DASH;
    case 4: return wxPENSTYLE_LONG_DASH;
    default: return wxPENSTYLE_SOLID;
    }
}

// Tool ids under which a word gets the region of its resize handle; drawWordRegions leaves the
// handle out for any other tool.
bool bead_tool(int tool)
{
    return (tool >= 6314 && tool <= 6321) || tool == 6325 || tool == 6330 || (tool >= 6352 && tool <= 6354) ||
           tool == 6359;
}

// The symbol of a variable word whose reference names one; 0 for any other record.
uint32_t word_symbol_of(model_hnd model, const tag_node_object *record)
{
    // Zero doubles as "no symbol", so callers can test the result directly; a reference that the
    // model has no entry for also ends as 0.
    if (!record || record->kind != sketch_kind_variable || !record->reference) return 0;
    const uint32_t symbol = static_cast<uint32_t>(record->reference);
    return sym_entry(model, symbol) ? symbol : 0;
}

// The model's type of the symbol's first value slot; -1 when it has none.
int first_slot_type(model_hnd model, uint32_t symbol)
{
    const tag_sym_entry *e = symbol ? sym_entry(model, symbol) : nullptr;
    const tag_model_block *head = model_head(model);
    // The slot is checked against the level and auxiliary slots together before it indexes
    // slot_types. With 3 level and 5 auxiliary slots, 0 to 7 are accepted and 8 gives -1.
    if (!e || !head || !head->slot_types || e->first_slot < 0 ||
        e->first_slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count))
        return -1;
    return head->slot_types[e->first_slot];
}

void polygon(wxDC &dc, std::initializer_list<wxPoint> points)
{
    std::vector<wxPoint> list(points);
    dc.DrawPolygon(static_cast<int>(list.size()), list.data(), 0, 0, wxODDEVEN_RULE);
}
}  // namespace

// The steps build on one another: colours are settled first, then the state marks alter them, then
// the shape is drawn with the resulting pen and brush, then pictures and text go on top. The
// regions come last because they need the box and bead chosen by the shape and the rectangle
// covered by the label.
void wxPelgorSketchPanel::drawWord(wxDC &dc, tag_model_window_part *part, tag_node_object *record, bool selected,
                                   int index, const wxColour &background, bool register_regions, int tool,
                                   const wxColour &bead_outline, bool old_graphics)
{
    // Leaving here also skips the regions, so a hidden word adds nothing that can be hit.
    if (IsObjectHiddenByLevel(part, record)) return;
    // Sizes outside 1 to 0x7FFF are replaced in the record itself, not just for this paint, which
    // is why the record is not const. The code below can then count on positive sizes.
    if (record->width <= 0 || record->width > 0x7FFF) record->width = 30;
    if (record->height <= 0 || record->height > 0x7FFF) record->height = 30;
    int x = record->x, y = record->y, w = record->width, h = record->height;
    // Width and height are half sizes measured from the centre: x = 100 with width 30 spans 70 to
    // 130.
    wxRect box(x - w, y - h, 2 * w, 2 * h);
    int bead_type = REGION_WORD_BEAD;
    wxPoint bead(x + w, y + h);
    // Such a comment draws nothing here but still registers its box, so it can be found under the
    // mouse.
    if (record->kind == sketch_kind_comment && record->label_position > 4) {
        drawWordRegions(dc, register_regions, index, record, box, bead_type, tool, background, bead_outline, bead);
        return;
    }

    tag_sketch_view *defaults = GetObjectDefaultsView(part, record);
    // The record's own colour counts only when its bit in extras is set and the stored value is a
    // real colour; otherwise the view and model defaults decide. The text colour below follows the
    // same pattern with its own bit.
    wxColour border = (record->extras & 0x01) && record->colour_a != -1
                          ? colour_from_packed(record->colour_a)
                          : GetViewBorderColour(defaults, part->model, false);
    wxColour text = (record->extras & 0x02) && record->font.colour >= 0
                        ? colour_from_packed(record->font.colour)
                        : GetViewTextColour(defaults, part->model, false);
    if (is_transparent(text)) text = *wxBLACK;
    wxColour fill = GetWordFillColour(part, record, background);

    // a selected word on the highlighted loop shows as selected
    const uint32_t symbol = word_symbol_of(part->model, record);
    // A state code of its own, apart from 1 and 7 to 10 used below, so that it can share the
    // selection's colours without being taken for a selection.
    constexpr int needs_equation = 11;
    // The first match wins: selection, then loop highlight, then the equation mark, which is tried
    // only while change is still 0.
    int change = selected ? 1 : word_loop_highlight(record) ? 10 : 0;
    // the equations tool shows the variables that still need an equation; the lock tool,
    // on the screen, those whose causes changed on the sketch, whose equations a run waits for
    if (change == 0 && symbol &&
        ((tool == sketch_tool_equation && is_function_of_equation(part->model, symbol)) ||
         (tool == sketch_tool_lock && register_regions && equation_to_review(part->model, symbol))))
        change = needs_equation;
    // the model's own sketch shows what a run mode lets the user set, else what is being
    // merged, dragged or edited
    if (m_kind == 0 && record->kind != sketch_kind_bitmap) {
        // When the run mode supplies a fill, the merge, drag and edit marks are not tried. When it
        // does not, they overwrite change, even for a selected word. A selected word with a run
        // mode fill has that fill inverted below.
        if (!RunModeFill(part, record, fill)) {
            if (index == m_mergeTarget) change = 8;
            else if (tool == sketch_tool_merge && m_dragType != 0 && index == m_dragRegion.object) change = 7;
            else if (m_paintState.edited_symbol && m_paintState.edited_symbol == symbol) change = 9;
        }
        // The swapped pair keeps the error visible on a red view. This happens before the switch,
        // so a selection still inverts these colours and the codes 8, 9 and 10 still replace the
        // fill.
        if (m_paintState.fp_error && index == m_live.GetCurrent()) {
            const bool red_view = background == *wxRED;
            fill = red_view ? *wxYELLOW : *wxRED;
            text = red_view ? *wxRED : *wxYELLOW;
        }
    }
    switch (change) {
    case 1:
    case needs_equation: {
        // the word selected last stands out; a variable marked for its equation is no selection
        const bool last = change == 1 && index == m_lastSelected;
        wxColour highlight = last ? wxColour(255, 255, 125) : get_display_colour(wxColour(175, 175, 175));
        if (!inverted_colours_option()) text = xor_colour(text, highlight);
        border = xor_colour(border, highlight);
        // A transparent fill has no colour of its own to invert, so the highlight is applied to
        // the background instead; otherwise a word without a fill would show no highlighted
        // ground.
        fill = is_transparent(fill) ? xor_colour(background, highlight) : xor_colour(fill, highlight);
        break;
    }
    // A dragged word turns see-through, so what lies under it can be seen.
    case 7: fill = transparent_colour(); break;
    case 8: case 10: fill = *wxRED; break;
    case 9: fill = wxColour(57, 145, 22); break;
    default: break;
    }
    SetTextForegroundIfChanged(dc, text);
    if (change) SetTextBackgroundIfChanged(dc, fill);
    SetBrushIfChanged(dc, is_transparent(fill) ? *wxTRANSPARENT_BRUSH : wxBrush(fill));
    // The byte is read as signed and 0 stands for the default width of 1. A stored 3 gives 3,
    // while 200 reads as -56 and is raised to 1.
    int width = record->size_byte ? static_cast<int8_t>(record->size_byte) : 1;
    if (width < 1) width = 1;
    SetPenIfChanged(dc, is_transparent(border) ? *wxTRANSPARENT_PEN : wxPen(border, width, border_style(static_cast<uint32_t>(record->values[0]))));

    // The low five bits hold the shape code; the higher bits are masked off so they cannot disturb
    // the switch.
    int code = record->shape & 0x1F;
    if (record->kind == sketch_kind_valve) {
        // Bead type 0 tells drawWordRegions to leave out the resize handle.
        bead_type = 0;
        if (!old_graphics) box = wxRect(x - valve_half_size, y - valve_half_size, 2 * valve_half_size, 2 * valve_half_size);
        drawValve(dc, part, record, change, fill, old_graphics);
    } else {
        switch (code) {
        // These codes draw no outline or fill; only the text and any picture appear.
        case 1: case 7: break;
        case 2:
            dc.DrawCircle(x, y, w);
            // The corner of the box lies off the circle, so the handle moves to its lowest point.
            bead_type = REGION_WORD_BEAD_NORTH_SOUTH;
            bead = wxPoint(x, y + h);
            break;
        case 4: case 5: {
            // The disc is filled without an outline first, because the border is only three
            // quarters of a circle and is drawn separately.
            set_pen_if_changed(dc, *wxTRANSPARENT_PEN);
            dc.DrawCircle(x, y, w);
            set_pen_if_changed(dc, wxPen(border, width, wxPENSTYLE_SOLID));
            // Angles run counterclockwise from the right. Code 4 goes from the left through the
            // bottom to the top and leaves the upper left quarter open; code 5 leaves the upper
            // right quarter open. The arrow head sits at the side end of the arc and points up
            // into the gap.
            if (code == 4) dc.DrawEllipticArc(x - w, y - h, 2 * w, 2 * h, -180, 90);
            else dc.DrawEllipticArc(x - w, y - h, 2 * w, 2 * h, 90, 360);
            set_brush_if_changed(dc, wxBrush(border));
            // The head keeps a ratio of 8 wide to 14 high and is at least 14 high. A height of 30
            // gives max(10, 14) = 14 and a half base of 4; a height of 60 gives 20 and about 5.7.
            double a = std::max(h / 3, 14), k = 8.0 / 14.0 / 2.0;
            double ax = code == 4 ? x - w : x + w;
            wxPoint head[3] = {wxPoint(static_cast<int>(ax), static_cast<int>(y - a)),
                               wxPoint(static_cast<int>(ax - a * k), y), wxPoint(static_cast<int>(ax + a * k), y)};
            dc.DrawPolygon(3, head, 0, 0, wxODDEVEN_RULE);
            bead_type = REGION_WORD_BEAD_NORTH_SOUTH;
            bead = wxPoint(x, y + h);
            break;
        }
        case 6:
            // The shoulders lie at equal distances from the centre: with h = 50 they are at y - 28
            // and y + 28. Multiplying before dividing keeps the integer arithmetic from rounding
            // the fraction to zero.
            polygon(dc, {wxPoint(x - w, y - h + 44 * h / 100), wxPoint(x, y - h), wxPoint(x + w, y - h + 44 * h / 100),
                         wxPoint(x + w, y - h + 156 * h / 100), wxPoint(x, y + h), wxPoint(x - w, y - h + 156 * h / 100)});
            bead_type = REGION_WORD_BEAD_NORTH_SOUTH;
            bead = wxPoint(x, y + h);
            break;
        case 9:
            polygon(dc, {wxPoint(x, y - h), wxPoint(x + w, y + h), wxPoint(x - w, y + h), wxPoint(x, y - h)});
            break;
        case 10:
            polygon(dc, {wxPoint(x, y + h), wxPoint(x + w, y - h), wxPoint(x - w, y - h), wxPoint(x, y + h)});
            // The lower corners of the box are empty around a triangle that points down, so the
            // handle goes to its upper right corner.
            bead_type = REGION_WORD_BEAD_SOUTHWEST_NORTHEAST;
            bead = wxPoint(x + w, y - h);
            break;
        case 11:
            polygon(dc, {wxPoint(x, y - h), wxPoint(x + w, y), wxPoint(x, y + h), wxPoint(x - w, y), wxPoint(x, y - h)});
            bead_type = REGION_WORD_BEAD_NORTH_SOUTH;
            bead = wxPoint(x, y + h);
            break;
        case 0: case 3: case 8: {
            // Of these three codes only 3 has a border.
            if (code != 3) set_pen_if_changed(dc, *wxTRANSPARENT_PEN);
            bool cloud = record->kind == sketch_kind_comment && record->reference == cloud_reference;
            // The cloud is drawn further down, after the switch; a box here would show behind it.
            if (cloud) break;
            if (record->kind == sketch_kind_comment && (record->flags & node_flag_reference) &&
                record->label_position >= 1 && record->label_position <= 4) {
                drawOutputObjectBox(dc, record, index, old_graphics);
                break;
            }
            if (is_input_slider_object(record)) {
                drawInputSliderObject(dc, part, record, text);
                break;
            }
            if (old_graphics) {
                dc.DrawRectangle(box);
                break;
            }
            // the word's options may hide its shadow; a dragged word shows no shadow either
            if (code == 3 && record_shadow_byte(record) == 0 && !inverted_colours_option() && change != 7) {
                // The shadow borrows the DC's pen and brush, so both are saved and put back before
                // the word itself is drawn.
                wxBrush brush = dc.GetBrush();
                wxPen pen = dc.GetPen();
                set_brush_if_changed(dc, *wxLIGHT_GREY_BRUSH);
                set_pen_if_changed(dc, *wxLIGHT_GREY_PEN);
                dc.DrawRoundedRectangle(x - w + m_shadowOffset, y - h + m_shadowOffset, 2 * w, 2 * h, -0.05);
                set_pen_if_changed(dc, pen);
                // A word without a fill is painted in the background colour here, or the grey
                // shadow would show through it.
                set_brush_if_changed(dc, is_transparent(fill) ? wxBrush(background) : brush);
            }
            // A negative radius is a share of the shorter side, so a box of 60 by 40 gets corners
            // of radius 2. Codes 0 and 8 have no border, so without a fill there is nothing to
            // draw.
            if (code == 3 || !is_transparent(fill)) dc.DrawRoundedRectangle(box, -0.05);
            break;
        }
        default: break;
        }
    }

    if (record->kind == sketch_kind_comment && record->reference != 0) {
        // A picture number follows from the reference by a fixed offset: reference 1 gives 28 and
        // reference 5 gives 32.
        if (record->reference == cloud_reference) drawCloud(dc, record, fill, background, old_graphics);
        else drawPictureComment(dc, record, index, static_cast<int>(record->reference) - 1 + first_picture_number);
        if (change) {
            // The picture covers the fill that carries the state colour, so that colour is laid
            // over it again at about half opacity.
            wxColour veil(fill.Red(), fill.Green(), fill.Blue(), 127);
            set_brush_if_changed(dc, wxBrush(veil));
            set_pen_if_changed(dc, wxPen(veil, 1));
            dc.DrawRectangle(box);
        }
    }
    if (record->kind == sketch_kind_bitmap) drawImageObject(dc, record, index);
    const bool graphed = record->kind == sketch_kind_variable && drawWordFlashGraph(dc, record, index);
    // the name stays readable over its behaviour graph: each line is laid on the word's own
    // ground, and the graph shows around it
    const wxColour ground = is_transparent(fill) ? background : fill;
    wxRect label;
    // an input slider's text is its settings: only the name it gives is shown
    const bool io_object = record->kind == sketch_kind_comment && (record->flags & node_flag_reference);
    if (record->kind != sketch_kind_valve && (!io_object || is_input_slider_object(record)))
        label = drawLabel(dc, part, record, index, graphed ? &ground : nullptr);
    drawWordRegions(dc, register_regions, index, record, box, bead_type, tool, background, bead_outline, bead, label);
}

// The tests run in order and the first that holds sets the colour. On false, fill is left as it
// came in, and drawWord then goes on to its merge, drag and edit marks.
bool wxPelgorSketchPanel::RunModeFill(tag_model_window_part *part, const tag_node_object *record,
                                      wxColour &fill) const
{
    const uint32_t symbol = word_symbol_of(part->model, record);
    const tag_sym_entry *e = symbol ? sym_entry(part->model, symbol) : nullptr;
    const int mode = m_paintState.run_mode;
    // A record without a symbol or value slot gives -1 here, which the test for any type below
    // must exclude explicitly.
    const int type = first_slot_type(part->model, symbol);
    const bool live = mode == run_mode_live, lookup = e && e->type == LOOKUP;
    const wxColour settable(159, 255, 255);
    tag_test_input_entry entry{};
    if (live && lookup) fill = settable;
    else if (run_mode_group_a(mode) && type == CONSTANT) fill = wxColour(255, 250, 100);
    else if (run_mode_group_b(mode) && type != -1) fill = wxColour(204, 255, 229);
    else if (mode == run_mode_sim_setup && (lookup || type == CONSTANT)) fill = settable;
    else if (mode == run_mode_game && gaming_word_symbol(part->model, record)) fill = settable;
    else if (live && e && live_override_get(e->first_slot, &entry) && entry.function != 0) fill = wxColour(255, 191, 255);
    else return false;
    return true;
}

// Draws the text and returns the rectangle its lines cover, empty when there is no text. The
// cached layout holds the lines, the font and absolute origins under the word's index, so a change
// of text, font, size or place shows only once that entry has been erased.
wxRect wxPelgorSketchPanel::drawLabel(wxDC &dc, tag_model_window_part *part, const tag_node_object *record, int index,
                                      const wxColour *ground)
{
    wxString text = GetWordDisplayText(part, record, index);
    // This comes before the cache is looked up, so a word whose text has become empty does not
    // draw its old lines.
    if (text.empty()) return wxRect();
    // a comment that shows values is laid out anew at every paint
    if (record->kind == sketch_kind_comment && ExpandPlaceholders(m_host, part, text)) m_labelCache.erase(index);
    auto cached = m_labelCache.find(index);
    if (cached == m_labelCache.end()) {
        bool vertical = false;
        wxFont font(GetWordFontInfo(part, record, &vertical));
        SetFontIfChanged(dc, font);
        int x = record->x, y = record->y, w = record->width, h = record->height;
        wxRect r(x - w, y - h, 2 * w, 2 * h);
        int code = record->shape & 0x1F;
        wxPelgorSketchLabelData label;
        // Shape 0 centres its text on the word's point without wrapping, so the text may run past
        // the word's box; its label position is not consulted. A text 40 wide at x = 100 starts at
        // 80.
        if (code == 0) {
            wxCoord tw = 0, th = 0;
            dc.GetTextExtent(text, &tw, &th);
            if (text.Contains(wxS("\n"))) {
                label = TextInRect(dc, font, text, r, 0, 1, nullptr, nullptr, vertical, 0);
            } else {
                label.lines.Add(text);
                label.origins.push_back(wxPoint(x - tw / 2, y - th / 2));
                label.widths.push_back(tw);
                label.heights.push_back(th);
            }
        } else if (record->label_position > 0) {
            label = TextInRect(dc, font, text, r.Deflate(2), record->label_position, 1, nullptr, nullptr, vertical,
                               record_alignment_byte(record));
        } else {
            // Halving both sides gives the largest centred rectangle of the box's proportions
            // inside a diamond. With half sizes 60 and 40, its corner lies at 30 and 20 from the
            // centre, exactly on the slanted edge.
            if (code == 11) r.Deflate(w / 2, h / 2);
            // A triangle is half as wide as its box at mid height, so the text gets the middle
            // half of the width and the half of the height next to the base: the lower half for
            // code 9, the upper for code 10.
            if (code == 9 || code == 10) {
                r.Deflate(w / 2, 0);
                int half = r.height / 2;
                if (code == 9) r.y += half;
                r.height = half;
            }
            label = TextInRect(dc, font, text, r.Deflate(2), 0, 1, nullptr, nullptr, vertical,
                               record_alignment_byte(record));
        }
        // TextInRect does not fill in the font, and later paints take it from the cache instead of
        // building it again.
        label.font = font;
        cached = m_labelCache.emplace(index, label).first;
    }
    wxPelgorSketchLabelData label = cached->second;
    SetFontIfChanged(dc, label.font);
    wxRect covered;
    for (size_t i = 0; i < label.lines.size(); i++) {
        const wxPoint &at = label.origins[i];
        const int width = i < label.widths.size() ? label.widths[i] : 0;
        const int height = i < label.heights.size() ? label.heights[i] : 0;
        // a line turned by 90 degrees runs upwards from its origin
        const wxRect line = label.vertical ? wxRect(at.x, at.y - width, height, width) : wxRect(at, wxSize(width, height));
        // The first line replaces the empty rectangle instead of being joined to it, so the result
        // starts from the text's own place. drawWord hands the result on to the word's region.
        covered = covered.IsEmpty() ? line : covered.Union(line);
        // The ground must be painted before its line of text, or it would cover it.
        if (ground) {
            set_pen_if_changed(dc, *wxTRANSPARENT_PEN);
            set_brush_if_changed(dc, wxBrush(*ground));
            dc.DrawRectangle(line);
        }
        if (label.vertical) dc.DrawRotatedText(label.lines[i], at, 90);
        else dc.DrawText(label.lines[i], at);
    }
    return covered;
}

// The pen and brush are expected to be set by drawWord. The old graphics draw a symbol chosen by
// the shape code at the record's size; otherwise the valve shows only a box when its state is
// marked, plus an arrow for each matching pipe.
void wxPelgorSketchPanel::drawValve(wxDC &dc, tag_model_window_part *part, const tag_node_object *record,
                                    int change_flag, const wxColour &fill, bool old_graphics)
{
    int x = record->x, y = record->y, w = record->width, h = record->height;
    if (old_graphics) {
        switch (record->shape & 0x1F) {
        case 1:
            // The crossing edges make two triangles that meet at the centre, left and right of it;
            // the order of points in case 2 puts them above and below instead.
            polygon(dc, {wxPoint(x - w, y - h), wxPoint(x + w, y + h), wxPoint(x + w, y - h), wxPoint(x - w, y + h)});
            break;
        case 2:
            polygon(dc, {wxPoint(x - w, y - h), wxPoint(x + w, y + h), wxPoint(x - w, y + h), wxPoint(x + w, y - h)});
            break;
        case 3:
            dc.DrawLine(x - w, y - h, x - w, y + h);
            dc.DrawLine(x - w, y, x + w, y);
            dc.DrawLine(x + w, y - h, x + w, y + h);
            break;
        case 4:
            dc.DrawLine(x - w, y - h, x + w, y - h);
            dc.DrawLine(x, y - h, x, y + h);
            dc.DrawLine(x - w, y + h, x + w, y + h);
            break;
        case 5: {
            // Seven tenths is close to the cosine of 45 degrees, so for equal half sizes the cross
            // ends at the circle: with 10, each arm reaches (7, 7), about 9.9 from the centre.
            int a = 7 * w / 10, b = 7 * h / 10;
            dc.DrawCircle(x, y, w);
            dc.DrawLine(x - a, y - b, x + a, y + b);
            dc.DrawLine(x + a, y - b, x - a, y + b);
            break;
        }
        default: break;
        }
        return;
    }
    if (change_flag) dc.DrawRectangle(x - valve_half_size, y - valve_half_size, 2 * valve_half_size, 2 * valve_half_size);
    // the direction of each wide pipe that leaves the valve, shown inside it
    tag_sketch_view *view = part_view(part);
    // Arrows name their start by object index, while this method has only the record, so the index
    // is found by comparing addresses. Indices start at 1, which leaves 0 for "not found yet".
    int valve_index = 0;
    for (int i = 1; i < part_next_index(part) && !valve_index; i++)
        if (GetSketchObject(view, i) == reinterpret_cast<const unsigned char *>(record)) valve_index = i;
    set_pen_if_changed(dc, wxPen(dc.GetPen().GetColour().IsOk() ? dc.GetPen().GetColour() : *wxBLACK, 1));
    // The arrows are drawn in the border colour, so a transparent border falls back to black to
    // keep them visible.
    if (is_transparent(dc.GetPen().GetColour())) set_pen_if_changed(dc, *wxBLACK_PEN);
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *object = GetSketchObject(view, i);
        if (!object || object[2] != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(object);
        // The check for at least one point has to come before the first point is read below.
        if ((arrow->route & 0x9F) != 4 || (arrow->route & 0x20) || arrow->from != valve_index || arrow->n_points < 1)
            continue;
        if (arrow->byte11 <= 20) continue;
        const tag_arrow_point &p = arrow_points(arrow)[0];
        // The horizontal difference is tested first, so a point off on both axes counts as left or
        // right. From a valve at (100, 100), a first point of (130, 90) gives right and (100, 60)
        // gives up.
        enum { right, left, up, down } dir = p.x > x ? right : p.x < x ? left : p.y < y ? up : down;
        double pts[5][2] = {{-7, 0}, {7, 0}, {3, 2}, {3, -2}, {7, 0}};
        std::vector<wxPoint> poly;
        for (auto &q : pts) {
            double px = q[0], py = q[1];
            // The template points right. Negating x mirrors it, and swapping the axes then turns
            // it upright: for up, the tip (7, 0) becomes (-7, 0) and then (0, -7), which is above
            // the centre because y grows downwards.
            if (dir == left || dir == up) px = -px;
            if (dir == up || dir == down) std::swap(px, py);
            poly.push_back(wxPoint(static_cast<int>(px + x), static_cast<int>(py + y)));
        }
        poly.push_back(poly.front());
        set_brush_if_changed(dc, wxBrush(dc.GetPen().GetColour()));
        dc.DrawPolygon(static_cast<int>(poly.size()), poly.data(), 0, 0, wxODDEVEN_RULE);
    }
    (void)fill;
}

void wxPelgorSketchPanel::drawOutputObjectBox(wxDC &dc, const tag_node_object *record, int index, bool old_graphics)
{
    const int x = record->x, y = record->y, w = record->width, h = record->height;
    // The shadow is drawn before the checks below, so it also appears in off-screen pictures and
    // behind an embedded window.
    if (!old_graphics && record_shadow_byte(record) == 0 && !inverted_colours_option()) {
        wxBrush brush = dc.GetBrush();
        wxPen pen = dc.GetPen();
        set_brush_if_changed(dc, *wxLIGHT_GREY_BRUSH);
        set_pen_if_changed(dc, *wxLIGHT_GREY_PEN);
        dc.DrawRectangle(x - w + m_shadowOffset, y - h + m_shadowOffset, 2 * w, 2 * h);
        set_brush_if_changed(dc, brush);
        set_pen_if_changed(dc, pen);
    }
    // a picture of the view draws the object's window itself; on screen the window lies over
    // the object, and an object without one shows where its output would go
    if (m_drawingOffScreen) return;
    // An object with a window is only moved into place during the paint; the grey box with its
    // message is for an object that has none.
    if (m_embedded.count(index)) {
        PositionEmbeddedWindow(index, true);
        return;
    }
    set_brush_if_changed(dc, wxBrush(get_display_colour(*wxLIGHT_GREY)));
    set_pen_if_changed(dc, wxPen(get_display_colour(*wxBLACK), 2));
    dc.DrawRectangle(x - w, y - h, 2 * w, 2 * h);
    yfont font{};
    font.size = 12;
    strcpy(font.face, "Pelgor Sans");
    SetFontIfChanged(dc, wxFont(yfont_to_wxFont(font)));
    dc.DrawText(GetMessageText(key_output_placeholder), x - w + 3, y - h + 3);
}

void wxPelgorSketchPanel::drawInputSliderObject(wxDC &dc, tag_model_window_part *part, const tag_node_object *record,
                                                const wxColour &text)
{
    // In live mode this method draws nothing.
    if (m_paintState.run_mode == run_mode_live) return;
    wxPelgorLiveSketch::Slider slider;
    // The range is fixed and does not come from the model, so this shows what a slider looks like
    // and not a current value.
    slider.range = {0, 1, 0};
    double left = record->x - record->width, right = record->x + record->width;
    // A word narrower than the minimum is widened evenly about its centre. If the minimum were 100
    // and the word 60 wide, each side would move out by 20.
    if (right - left < slider_minimum_width) {
        const int d = slider_minimum_width - static_cast<int>(right - left);
        left -= d / 2;
        right += d / 2;
    }
    // The slider is placed upwards from the word's lower edge, so a taller word leaves more room
    // above it.
    const double top = record->y + record->height - slider_gap - slider_height - slider_io_inset;
    DrawSlider(dc, slider, 0, false, left, right, top, top + slider_height, true, text,
               LoadDrevlinSliderColours(part->model));
}

void wxPelgorSketchPanel::drawCloud(wxDC &dc, const tag_node_object *record, const wxColour &fill,
                                    const wxColour &background, bool old_graphics)
{
    int x = record->x, y = record->y, w = record->width, h = record->height;
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    // The curves below need a graphics context; without one, and for the old graphics and
    // off-screen pictures, the outline is a spline instead, with neither shadow nor fill.
    if (old_graphics || m_drawingOffScreen || !gc) {
        static const int tmpl[23][2] = {{7, 1}, {10, 1}, {12, 3}, {17, 3}, {18, 4}, {20, 5}, {20, 7}, {20, 11},
                                        {19, 13}, {16, 16}, {14, 16}, {11, 13}, {9, 13}, {7, 15}, {3, 12}, {3, 11},
                                        {2, 10}, {2, 9}, {1, 8}, {1, 5}, {2, 4}, {4, 4}, {7, 1}};
        set_pen_if_changed(dc, wxPen(get_display_colour(*wxBLACK), 1));
        // The template is scaled from a grid of 20 by 16 to the full box. With w = 30 and h = 16
        // the factors are 3 and 2, so the point (7, 1) lands at x - 9 and y - 14. The last point
        // repeats the first to bring the curve back to its start.
        double sx = 2.0 * w / 20, sy = 2.0 * h / 16;
        wxPoint points[23];
        for (int i = 0; i < 23; i++)
            points[i] = wxPoint(static_cast<int>(tmpl[i][0] * sx + x - w), static_cast<int>(tmpl[i][1] * sy + y - h));
        dc.DrawSpline(23, points);
        return;
    }
    // The path is given in fractions of the half sizes, each less one pixel, about the centre.
    // Factors above 1 are control points, which pull the curve outwards without lying on it.
    double cx = x, cy = y, rx = w - 1, ry = h - 1;
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(cx + 0.7 * rx, cy + 0.8 * ry);
    path.AddQuadCurveToPoint(cx - 0.3 * rx, cy + 1.12 * ry, cx - 0.85 * rx, cy + 0.8 * ry);
    path.AddCurveToPoint(cx - 1.15 * rx, cy + 0.65 * ry, cx - 1.05 * rx, cy - 0.25 * ry, cx - 0.65 * rx, cy - 0.1 * ry);
    path.AddCurveToPoint(cx - 0.65 * rx, cy - 0.9 * ry, cx - 0.2 * rx, cy - 0.95 * ry, cx, cy - 0.75 * ry);
    path.AddCurveToPoint(cx + 0.1 * rx, cy - 1.23 * ry, cx + 0.8 * rx, cy - 1.23 * ry, cx + 0.75 * rx, cy - 0.2 * ry);
    path.AddCurveToPoint(cx + 1.07 * rx, cy - 0.1 * ry, cx + 1.07 * rx, cy + 0.7 * ry, cx + 0.7 * rx, cy + 0.8 * ry);
    path.CloseSubpath();
    if (!inverted_colours_option()) {
        wxGraphicsMatrix shift = gc->CreateMatrix();
        shift.Translate(m_shadowOffset, m_shadowOffset);
        // The shadow is a shifted copy, so the path itself stays in place for the cloud, which is
        // drawn afterwards on top of it.
        wxGraphicsPath shadow = gc->CreatePath();
        shadow.AddPath(path);
        shadow.Transform(shift);
        gc->SetBrush(*wxLIGHT_GREY_BRUSH);
        gc->SetPen(*wxLIGHT_GREY_PEN);
        gc->DrawPath(shadow, wxODDEVEN_RULE);
    }
    // Without a fill the cloud takes the background colour, which hides the part of the shadow
    // beneath it.
    gc->SetBrush(wxBrush(is_transparent(fill) ? background : fill));
    gc->SetPen(wxPen(get_display_colour(*wxBLACK), 1));
    gc->DrawPath(path, wxODDEVEN_RULE);
    // keep the DC's own idea of its pen and brush in step with the context
    set_pen_if_changed(dc, wxPen(get_display_colour(*wxBLACK), 1));
    set_brush_if_changed(dc, wxBrush(is_transparent(fill) ? background : fill));
}

// The scaled image is kept under the word's index alone, so after a change of size or picture the
// old image is drawn until its entry is erased.
void wxPelgorSketchPanel::drawPictureComment(wxDC &dc, const tag_node_object *record, int index, int picture)
{
    int w = record->width, h = record->height;
    auto cached = m_imageCache.find(index);
    if (cached == m_imageCache.end() || !cached->second.IsOk()) {
        // the vector picture of the number, else its bitmap; a number with neither shows
        // nothing
        wxString name = SketchPictureSvgName(picture);
        // A vector picture is rendered as a square of the longer side and then rescaled to the
        // box, so neither direction is enlarged: a box of 60 by 40 renders 60 by 60 and shrinks
        // the height.
        int side = std::max(2 * w, 2 * h);
        wxBitmap bitmap = name.empty() ? SketchPictureBitmap(picture) : LoadSvgBitmap(name, side, side);
        // A failed load is not cached, so it is tried again at the next paint.
        if (!bitmap.IsOk()) return;
        wxImage image = bitmap.ConvertToImage().Rescale(2 * w, 2 * h, wxIMAGE_QUALITY_NORMAL);
        cached = m_imageCache.insert_or_assign(index, image).first;
    }
    dc.DrawBitmap(wxBitmap(cached->second), record->x - w, record->y - h, false);
}

void wxPelgorSketchPanel::drawWordRegions(wxDC &dc, bool register_regions, int index, const tag_node_object *record,
                                          const wxRect &box, int bead_type, int tool, const wxColour &background,
                                          const wxColour &bead_outline, const wxPoint &bead, const wxRect &text)
{
    // The flag governs the visible handle as well as the regions, so a paint that registers
    // nothing shows no handle either.
    if (!register_regions) return;
    // The bit marks a word whose box gets a region type of its own and which has no resize handle,
    // whatever the tool.
    bool template_copy = (reinterpret_cast<const unsigned char *>(record)[3] & 0x02) != 0;
    AddRegion(box, template_copy ? REGION_WORD_TEMPLATE_BOX : REGION_WORD_BOX, index, 0, text);
    if (bead_type == 0 || template_copy || !bead_tool(tool)) return;
    // only the selected words show their resize handle (handles on every word after a tool
    // was used looked like a selection that is not there); the handle's place still takes
    // a drag, as it always did
    if (m_selection.count(index)) {
        set_brush_if_changed(dc, wxBrush(background));
        set_pen_if_changed(dc, wxPen(bead_outline, 1));
        dc.DrawCircle(bead, 3);
    }
    // The region is a little larger than the drawn circle of radius 3, which makes it easier to
    // grab: a bead at (130, 130) takes 126 up to 134 in both directions.
    AddRegion(wxRect(bead.x - 4, bead.y - 4, 8, 8), bead_type, index, 0);
}
