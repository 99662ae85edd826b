// The sketch panel's selection: adding and removing objects (a valve with its flow word),
// the selection made by a press, select all, the outline around the selection, moving
// objects with their arrows, hide levels and the keyboard.
#include <algorithm>
#include <cmath>

#include <wx/msgdlg.h>

#include "engine/session/session.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/slider_drawing.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
// Positions are stored as int16_t, whose largest value is 32767, so this limit keeps every clamped
// coordinate clear of wrapping round.
constexpr int coordinate_limit = 32000;

// Turns a missing host into a null part, so the methods below can test the part or its view alone.
// A part that is not null also proves that m_host is not null.
tag_model_window_part *host_part(wxPelgorSketchHost *host) { return host ? host->GetSketchSpecific() : nullptr; }

}  // namespace

// The first region in m_regions order that contains the point wins, so the order of that list
// decides between overlapping objects. Regions of the object numbered skip are passed over; -1
// passes over none. When nothing matches the result is a default region.
wxPelgorMouseRegion wxPelgorSketchPanel::GetMouseRegion(const wxPoint &point, int skip) const
{
    auto wanted = [&](const wxPelgorMouseRegion &region) {
        return region.bounds.Contains(point) && (skip == -1 || region.object != skip);
    };
    for (const wxPelgorMouseRegion &region : m_regions) {
        if (!wanted(region)) continue;
        // an arrow is drawn over the words, and its bending handle takes a wide square that
        // no one sees unless the arrow is selected: a click on the text of a word that such
        // a handle covers is meant for the word
        const bool handle_seen = m_selection.count(region.object) != 0 &&
                                 std::abs(point.x - (region.bounds.x + region.bounds.width / 2)) <= 4 &&
                                 std::abs(point.y - (region.bounds.y + region.bounds.height / 2)) <= 4;
        // The handle counts as seen only when its arrow is selected and the point is within 4
        // pixels of its middle each way. With bounds from x 100 and width 20 the middle is 110, so
        // x from 106 to 114 qualifies. Otherwise a word whose text holds the point takes the
        // click; with no such word the handle keeps it.
        if (region.type == REGION_ARROW_BEAD && !handle_seen)
            for (const wxPelgorMouseRegion &word : m_regions)
                if ((word.type == REGION_WORD_BOX || word.type == REGION_WORD_TEMPLATE_BOX) && wanted(word) &&
                    word.text.Contains(point))
                    return word;
        return region;
    }
    return wxPelgorMouseRegion{};
}

// Relies on the numbering of a pair: the valve comes directly before its flow word, so the higher
// index is the word. An object without a partner gives its own index, which lets callers pass any
// object.
int wxPelgorSketchPanel::GetPairWordIndex(int index)
{
    int other = GetAttachedObjectIndex(host_part(m_host), index);
    return other ? std::max(index, other) : index;
}

// The counterpart of GetPairWordIndex: gives the valve of a pair. Both members lead to the same
// index, so a caller can use it to treat a pair as one object.
int wxPelgorSketchPanel::GetPairFirstIndex(int index)
{
    int other = GetAttachedObjectIndex(host_part(m_host), index);
    return other ? std::min(index, other) : index;
}

// Gathers the model, view and link answer as they are at the moment of the call. Build a new one
// for each edit; one kept while the host changes its view would still point at the earlier one.
tag_sketch_edit wxPelgorSketchPanel::MakeEdit()
{
    tag_sketch_edit edit;
    tag_model_window_part *part = host_part(m_host);
    edit.model = part ? part->model : nullptr;
    edit.view = part_view(part);
    edit.link_answer = m_linkAnswer;
    return edit;
}

int32_t wxPelgorSketchPanel::ShadowColour() { return session_preferences().shadow_word_colour; }

// Only the set and m_lastSelected change here. The outline, the appearance tools and the override
// panel follow when the caller runs SelectionChanged, once after a whole series of adds. Adding an
// index twice does no harm, since the selection is a set.
void wxPelgorSketchPanel::SelectionAdd(int index, bool with_pair)
{
    tag_model_window_part *part = host_part(m_host);
    m_selection.insert(index);
    int pair = with_pair ? GetAttachedObjectIndex(part, index) : 0;
    if (pair) m_selection.insert(pair);
    // The named object and not its partner becomes the last selected one.
    m_lastSelected = index;
}

void wxPelgorSketchPanel::SelectionRemove(int index, bool with_pair)
{
    m_selection.erase(index);
    if (with_pair)
        if (int pair = GetAttachedObjectIndex(host_part(m_host), index)) m_selection.erase(pair);
    // When the last selected object has gone, the lowest remaining index takes its place. When the
    // selection becomes empty m_lastSelected keeps its old number, so test m_selection for
    // emptiness before using it.
    if (!m_selection.empty() && !m_selection.count(m_lastSelected)) m_lastSelected = *m_selection.begin();
}

// Drops the outline along with the set, but does not call SelectionChanged: the appearance tools
// and the override panel still show the earlier selection until the caller does.
void wxPelgorSketchPanel::SelectionClear()
{
    m_selection.clear();
    m_outline = wxRect();
    Refresh();
}

// Takes the object without its pair partner, so a valve selected this way leaves its flow word
// out. As with SelectionAdd, the caller still has to run SelectionChanged.
void wxPelgorSketchPanel::SelectOnly(int index)
{
    SelectionClear();
    m_selection.insert(index);
    m_lastSelected = index;
}

// The one place that passes a changed selection on to the rest of the window. With fit_outline
// false the outline keeps its rectangle, unless the selection is empty, when it is always dropped.
void wxPelgorSketchPanel::SelectionChanged(bool fit_outline)
{
    if (fit_outline) FitOutlineToSelection();
    if (m_selection.empty()) m_outline = wxRect();
    UpdateAppearanceTools();
    // The lowest selected index is handed over. Object numbers start at 1, so 0 can stand for no
    // selection.
    if (m_host) m_host->UpdateDrevlinOverridePanel(m_selection.empty() ? 0 : *m_selection.begin());
}

void wxPelgorSketchPanel::FitOutlineToSelection()
{
    m_outline = SelectedObjectsBounds();
}

// Joins the boxes of all selected objects that still have a record; missing records, arrows
// without geometry and kinds below a variable are passed over. The result is an empty rectangle
// when none of them counts.
wxRect wxPelgorSketchPanel::SelectedObjectsBounds()
{
    wxRect bounds;
    tag_sketch_view *view = part_view(host_part(m_host));
    bool any = false;
    for (int index : m_selection) {
        const unsigned char *record = GetSketchObject(view, index);
        if (!record) continue;
        wxRect box;
        if (record[2] == sketch_kind_arrow) {
            const tag_arrow_geometry *g = arrow_geometry_of(host_part(m_host), index);
            if (!g) continue;
            // Built from the arrow's two ends only, so a bend may reach outside the box. The
            // two-corner wxRect includes both corners: ends at x 10 and x 50 give a width of 41,
            // and a level arrow still has a height of 1.
            box = wxRect(wxPoint(std::min<int>(g->start_x, g->end_x), std::min<int>(g->start_y, g->end_y)),
                         wxPoint(std::max<int>(g->start_x, g->end_x), std::max<int>(g->start_y, g->end_y)));
        } else if (record[2] >= sketch_kind_variable) {
            auto *node = reinterpret_cast<const tag_node_object *>(record);
            // A node's position is its middle, and its width and height are half sizes. With x 100
            // and width 30 the box runs from 70 over a width of 60.
            box = wxRect(node->x - node->width, node->y - node->height, 2 * node->width, 2 * node->height);
        } else {
            continue;
        }
        // in live mode an object's bounds take in its slider and the value written below it
        auto slider = m_live.GetSliders().find(index);
        if (slider != m_live.GetSliders().end() && m_host && m_host->GetRunMode() == run_mode_live) {
            wxRect band = slider->second.track;
            band.height += slider_number_height;
            box.Union(band);
        }
        bounds = any ? bounds.Union(box) : box;
        any = true;
    }
    return bounds;
}

// Adds to the present selection and does not clear it first. With include_hidden false, objects
// hidden at the current hide level are not added on their own account.
void wxPelgorSketchPanel::selectAll(bool include_hidden)
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    std::vector<int> copies;
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *record = GetSketchObject(view, i);
        if (!record || (record[2] != sketch_kind_arrow && record[2] < sketch_kind_variable)) continue;
        if (!include_hidden) {
            bool hidden = record[2] == sketch_kind_arrow
                              ? is_arrow_hidden(part, reinterpret_cast<tag_arrow_object *>(record))
                              : IsObjectHiddenByLevel(part, reinterpret_cast<tag_node_object *>(record));
            if (hidden) continue;
        }
        SelectionAdd(i, true);
        // Objects with this flag are selected like the others so that the outline is fitted around
        // them too, and are taken out again afterwards. Removing them inside the loop would leave
        // them out of the outline.
        if (m_kind == 0 && (record[3] & 0x02)) copies.push_back(i);
    }
    SelectionChanged(true);
    for (int i : copies) SelectionRemove(i, true);
    // Passing false keeps the outline just fitted to the fuller selection, while the tools and the
    // override panel hear of the reduced one. If nothing is left selected, the outline goes as
    // well.
    SelectionChanged(false);
}

void wxPelgorSketchPanel::SelectAllCommand()
{
    // While a name is being edited the command belongs to its text, and the selection on the
    // sketch stays as it is.
    if (m_nameEditor) {
        m_nameEditor->SelectAll();
        return;
    }
    m_mouse.ReleaseCapture();
    // Includes objects hidden by level, unlike the select-by-kind command for everything visible,
    // which passes false.
    selectAll(true);
    Refresh();
}

// Goes through every object and either sets or clears its mark, so marks of an earlier loop need
// no separate clearing. Mode 0 with a null list, as ClearLoopHighlight passes, wipes them all.
void wxPelgorSketchPanel::HighlightLoop(int mode, const std::vector<uint32_t> *list)
{
    if (mode != 0 && mode != 1) {
        // The assertion can be compiled out or continued past, so the return is what keeps another
        // mode from being stored.
        wxFAIL_MSG("HighlightLoop: false");
        return;
    }
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    m_highlightMode = mode;
    // A null list matches nothing, and neither does symbol 0, so objects that name no variable are
    // never marked.
    auto listed = [list](uint32_t sym) {
        return list && sym && std::find(list->begin(), list->end(), sym) != list->end();
    };
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *record = GetSketchObject(view, i);
        if (!record) continue;
        if (record[2] == sketch_kind_arrow) {
            auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
            // a valve stands for the flow its word names
            bool on = listed(word_symbol(view, GetPairWordIndex(arrow->from))) ||
                      listed(word_symbol(view, GetPairWordIndex(arrow->to)));
            // An arrow is marked when either of its ends is listed; the other does not have to be.
            // Only the one bit changes: flags of 0x05 become 0x07 when marked and 0x05 again when
            // cleared.
            arrow->byte15 = static_cast<int8_t>(on ? (arrow->byte15 | arrow_loop_highlight)
                                                   : (arrow->byte15 & ~arrow_loop_highlight));
        } else if (record[2] >= sketch_kind_variable) {
            auto *node = reinterpret_cast<tag_node_object *>(record);
            set_word_highlight(node, mode == 1 && listed(word_symbol(view, i)) ? 1 : 0);
        }
    }
    Refresh();
}

void wxPelgorSketchPanel::ClearLoopHighlight()
{
    HighlightLoop(0, nullptr);
    if (m_nameEditor) m_nameEditor->Finished();
}

// A flow word counts when its own index is selected; its valve is of another kind and adds
// nothing. A pair selected as a whole therefore counts once.
int wxPelgorSketchPanel::CountSelectedVariableWords()
{
    tag_sketch_view *view = part_view(host_part(m_host));
    int count = 0;
    for (int index : m_selection) {
        const unsigned char *record = GetSketchObject(view, index);
        if (record && record[2] == sketch_kind_variable) count++;
    }
    return count;
}

// Writes the level to one object, and for a node also to every arrow that starts or ends at it,
// replacing whatever level such an arrow had. Setting an arrow changes that arrow alone.
void wxPelgorSketchPanel::SetObjectHideLevel(int index, int level, bool exact)
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    unsigned char *record = GetSketchObject(view, index);
    if (!record) return;
    // The clamp also keeps the level inside the low five bits, clear of the exact flag 0x20. Level
    // 3 with exact gives 0x23; level 40 without it becomes 17, stored as 0x11.
    level = std::clamp(level, 0, 17);
    uint8_t value = static_cast<uint8_t>(level | (exact ? 0x20 : 0));
    if (record[2] == sketch_kind_arrow) {
        reinterpret_cast<tag_arrow_object *>(record)->byte9 = value;
        return;
    }
    if (record[2] < sketch_kind_variable) return;
    reinterpret_cast<tag_node_object *>(record)->option7 = value;
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *other = GetSketchObject(view, i);
        if (!other || other[2] != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(other);
        if (arrow->from == index || arrow->to == index) arrow->byte9 = value;
    }
}

void wxPelgorSketchPanel::SetHideLevelOfSelection(int level, bool exact)
{
    // Every object gets the same value, so an arrow reached both by itself and through a selected
    // word ends up the same in either order. One undo point covers the whole selection.
    for (int index : m_selection) SetObjectHideLevel(index, level, exact);
    if (m_host) m_host->URPoint(GetMessageText(key_undo_hide), 1, -1);
    Refresh();
}

// Applies a press to the selection. Shift toggles the object under the pointer together with its
// pair; a plain press selects it alone or, on empty sketch, clears. The two workbench tools leave
// the selection untouched.
void wxPelgorSketchPanel::MouseSelect()
{
    BringRegionsUpToDate();
    tag_model_window_part *part = host_part(m_host);
    if (!part) return;
    // A copy to compare with at the end, so that the outline, tools and panel are updated only
    // when the press really changed the set.
    std::set<int> before = m_selection;
    wxPelgorMouseRegion region = GetMouseRegion(m_mouse.m_position);
    int tool = m_kind == 1 ? sketch_tool_lock : m_host->GetSketchToolID();
    NotePastePoint(region, m_mouse.m_position, tool);
    bool shift = (m_mouse.m_modifiers & wxMOD_SHIFT) != 0;
    if (tool != sketch_tool_add_workbench && tool != sketch_tool_shadow_workbench) {
        int type = region.type;
        if (type == REGION_WORD_BOX || type == REGION_ARROW_BEAD || type == REGION_ARROW_HEAD) {
            if (shift) {
                if (m_selection.count(region.object)) SelectionRemove(region.object, true);
                else SelectionAdd(region.object, true);
            } else {
                // A plain press on an object that is already selected keeps the whole selection,
                // so a group survives a press on one of its members.
                if (!m_selection.count(region.object)) {
                    SelectionClear();
                    SelectionAdd(region.object, true);
                }
                // Going through the pair's word makes a press on a valve choose the flow's
                // variable. This happens even when the selection stays the same. Objects without a
                // symbol leave the workbench variable as it was.
                int word = GetPairWordIndex(region.object);
                uint32_t sym = word_symbol(part_view(part), word);
                if (sym && m_kind == 0)
                    m_host->SetWorkBenchVar(wxString::FromUTF8(symbol_name_text(part->model, sym)), false);
            }
        } else if (!shift) {
            SelectionClear();
        }
    }
    if (m_selection != before) {
        SelectionChanged(true);
        Refresh();
    }
}

// Needed before each narrowing to int16_t: 40000 would wrap to -25536 and throw the object to the
// far side, whereas here it becomes 32000. Values from -32000 to 32000 pass unchanged and without
// a message.
int wxPelgorSketchPanel::ClampSketchCoordinate(int value)
{
    if (value > coordinate_limit || value < -coordinate_limit) {
        ShowCoordinateLimitMessage();
        return value > 0 ? coordinate_limit : -coordinate_limit;
    }
    return value;
}

// Shown for the first excess only. As long as m_limitMessageShown stays set, later coordinates are
// clamped silently, so a long move does not bring up one box after another.
void wxPelgorSketchPanel::ShowCoordinateLimitMessage()
{
    if (m_limitMessageShown) return;
    // set first: the box runs its own event loop, and a drag goes on meanwhile
    m_limitMessageShown = true;
    if (m_testDeleteAnswer != -2) return;  // a test drives the panel: no modal box
    wxMessageBox(GetMessageText(key_coordinate_limit), GetMessageText(key_caption), wxOK | wxICON_ERROR, this);
}

// The object passed in stays where it is and its partner is moved beside it; the partner's index
// comes back, or 0 when nothing was done. Pass the valve to place the name, or the word to bring
// the valve along. The pair is marked by bit 0x20 of shape and numbered valve first, word next.
int wxPelgorSketchPanel::AlignValveAndFlowWord(int index)
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    tag_node_object *record = GetSketchNode(view, index);
    if (!record || record->kind < sketch_kind_variable || !(record->shape & 0x20)) return 0;
    bool old = m_host && m_host->IsOldSketchActive();
    bool is_valve = record->kind == sketch_kind_valve;
    tag_node_object *valve = is_valve ? record : GetSketchNode(view, index - 1);
    tag_node_object *word = is_valve ? GetSketchNode(view, index + 1) : record;
    if (!valve || !word) return 0;
    // Sizes are half sizes, so the word's near edge lies one gap from the valve's middle. A valve
    // at y 100, a word of height 10 and the gap of 8 give, for side 1, a word at y 118. In old
    // graphics the gap is the valve's own half size.
    int gap_x = old ? valve->width : 8, gap_y = old ? valve->height : 8;
    int side = valve->label_position;
    int dx = 0, dy = 0;  // where the word sits relative to the valve
    switch (side) {
    case 1: dy = word->height + gap_y; break;
    case 2: dx = -(word->width + gap_x); break;
    case 3: dy = -(word->height + gap_y); break;
    case 4: dx = word->width + gap_x; break;
    default: return 0;  // a pair without a side stays as it is
    }
    if (is_valve) {
        word->x = static_cast<int16_t>(ClampSketchCoordinate(valve->x + dx));
        word->y = static_cast<int16_t>(ClampSketchCoordinate(valve->y + dy));
        return index + 1;
    }
    // The same offset taken the other way: for side 1 the valve goes above the word by the word's
    // height and the gap.
    valve->x = static_cast<int16_t>(ClampSketchCoordinate(word->x - dx));
    valve->y = static_cast<int16_t>(ClampSketchCoordinate(word->y - dy));
    return index - 1;
}

// Moves an object and its pair partner and notes where both stood before. The arrows are not
// touched: after all objects have moved, the caller must hand the same map to
// RepairArrowsAfterMove. A second call for the same index overwrites its noted start.
void wxPelgorSketchPanel::MoveObjectTo(int index, int x, int y, std::map<int, wxPoint> &old_positions)
{
    tag_sketch_view *view = part_view(host_part(m_host));
    tag_node_object *record = GetSketchNode(view, index);
    if (!record || record->kind < sketch_kind_variable) return;
    old_positions[index] = wxPoint(record->x, record->y);
    record->x = static_cast<int16_t>(ClampSketchCoordinate(x));
    record->y = static_cast<int16_t>(ClampSketchCoordinate(y));
    m_labelCache.erase(index);
    if (int pair = GetAttachedObjectIndex(host_part(m_host), index)) {
        // Has to be noted before AlignValveAndFlowWord, which overwrites the partner's position.
        // Without it, arrows tied to the partner would be taken for unmoved.
        if (tag_node_object *other = GetSketchNode(view, pair)) old_positions[pair] = wxPoint(other->x, other->y);
        AlignValveAndFlowWord(index);
        m_labelCache.erase(pair);
    }
}

// Turns and stretches the arrow's points about the end that stayed, so the curve keeps its form.
// With the fixed end at (0,0) and the other going from (100,0) to (0,200), the scale is 2 and the
// turn 90 degrees, and a point at (50,20) lands at (-40,100). The moved object must already be in
// its new place.
void wxPelgorSketchPanel::ReshapeArrowForMovedEnd(tag_arrow_object *arrow, int fixed, int moved, const wxPoint &old)
{
    tag_sketch_view *view = part_view(host_part(m_host));
    const tag_node_object *f = GetSketchNode(view, fixed), *m = GetSketchNode(view, moved);
    if (!f || !m) return;
    double fx = f->x, fy = f->y;
    double d0 = std::hypot(old.x - fx, old.y - fy), d1 = std::hypot(m->x - fx, m->y - fy);
    // When both ends lay on one spot there is no length to divide by, so the points keep their
    // distance from the fixed end and are only turned.
    double scale = d0 > 0 ? d1 / d0 : 1.0;
    double turn = std::atan2(m->y - fy, m->x - fx) - std::atan2(old.y - fy, old.x - fx);
    tag_arrow_point *p = arrow_points(arrow);
    for (int i = 0; i < arrow->n_points; i++) {
        double r = std::hypot(p[i].x - fx, p[i].y - fy), a = std::atan2(p[i].y - fy, p[i].x - fx);
        p[i].x = static_cast<int16_t>(ClampSketchCoordinate(static_cast<int>(std::lround(fx + r * scale * std::cos(a + turn)))));
        p[i].y = static_cast<int16_t>(ClampSketchCoordinate(static_cast<int>(std::lround(fy + r * scale * std::sin(a + turn)))));
    }
}

// Sorts each arrow by which of its ends are in the map. With neither end there it is left alone;
// with both moved by the same amount its points are shifted along; otherwise an ordinary arrow is
// reshaped for each moved end, while a pipe keeps its stored points.
void wxPelgorSketchPanel::RepairArrowsAfterMove(const std::map<int, wxPoint> &old_positions)
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *record = GetSketchObject(view, i);
        if (!record || record[2] != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
        auto tail = old_positions.find(arrow->from), head = old_positions.find(arrow->to);
        if (tail == old_positions.end() && head == old_positions.end()) continue;
        const tag_node_object *from = GetSketchNode(view, arrow->from), *to = GetSketchNode(view, arrow->to);
        if (!from || !to) continue;
        // The mask drops bits 0x20 and 0x40 before the comparison, so a route of 0x24 still counts
        // as a pipe, but 0x84 does not.
        bool pipe = (arrow->route & 0x9F) == 4;
        if (tail != old_positions.end() && head != old_positions.end() &&
            from->x - tail->second.x == to->x - head->second.x && from->y - tail->second.y == to->y - head->second.y) {
            int dx = from->x - tail->second.x, dy = from->y - tail->second.y;
            tag_arrow_point *p = arrow_points(arrow);
            for (int k = 0; k < arrow->n_points; k++) {
                p[k].x = static_cast<int16_t>(p[k].x + dx);
                p[k].y = static_cast<int16_t>(p[k].y + dy);
            }
            continue;
        }
        if (!pipe) {
            if (tail != old_positions.end()) ReshapeArrowForMovedEnd(arrow, arrow->to, arrow->from, tail->second);
            if (head != old_positions.end()) ReshapeArrowForMovedEnd(arrow, arrow->from, arrow->to, head->second);
        }
    }
    // The order counts: LockAllClouds reads the ends of the pipes from the arrow geometry, which
    // has to reflect the moved objects first.
    RefreshGeometry();
    LockAllClouds();
}

// Looks at pipes whose head is a cloud and moves the cloud across its last segment where the two
// have come apart. The cloud's place along the segment is not changed.
void wxPelgorSketchPanel::LockAllClouds()
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    bool moved = false;
    for (int i = 1; i < part_next_index(part); i++) {
        unsigned char *record = GetSketchObject(view, i);
        if (!record || record[2] != sketch_kind_arrow) continue;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
        if ((arrow->route & 0x9F) != 4) continue;
        tag_node_object *cloud = GetSketchNode(view, arrow->to);
        const tag_arrow_geometry *g = arrow_geometry_of(part, i);
        if (!cloud || !sketch_object_is_cloud(cloud) || !g) continue;
        const tag_arrow_point *p = arrow_points(arrow);
        // The last segment starts at the last stored point or, for a pipe without points, at its
        // start.
        int last_x = arrow->n_points > 0 ? p[arrow->n_points - 1].x : g->start_x;
        int last_y = arrow->n_points > 0 ? p[arrow->n_points - 1].y : g->start_y;
        // the cloud stays on the straight last segment of its pipe
        if (last_x != g->end_x && cloud->y != g->end_y) {
            cloud->y = static_cast<int16_t>(ClampSketchCoordinate(g->end_y));
            moved = true;
        }
        // Differing y values mean the segment runs up or down, so x is corrected; differing x
        // values, tested above, correct y. With a last point at (200,80) and the end at (300,80),
        // a cloud at y 85 goes to y 80 and keeps its x.
        if (last_y != g->end_y && cloud->x != g->end_x) {
            cloud->x = static_cast<int16_t>(ClampSketchCoordinate(g->end_x));
            moved = true;
        }
    }
    // The geometry was worked out from the earlier cloud positions, so it is refreshed again, but
    // only when a cloud has moved.
    if (moved) RefreshGeometry();
}

void wxPelgorSketchPanel::RefreshGeometry()
{
    tag_model_window_part *part = host_part(m_host);
    if (part) refresh_working_geometry(part);
}

// For a change to a single object's content or look: its cached label and image are dropped before
// the repaint, so that they cannot be drawn again from the cache.
void wxPelgorSketchPanel::RefreshObject(int index)
{
    InvalidateObjectCaches(index);
    RefreshGeometry();
    Refresh();
}

void wxPelgorSketchPanel::InvalidateObjectCaches(int index)
{
    m_labelCache.erase(index);
    m_imageCache.erase(index);
}

// Sizes the object through size_sketch_object, then places a flow's name beside its valve again,
// since the distance between them depends on the word's size.
void wxPelgorSketchPanel::AutoSizeWord(int index, bool keep_larger, bool)
{
    tag_sketch_edit edit = MakeEdit();
    tag_node_object *record = sketch_node(edit.view, index);
    if (!record) return;
    int old_w = record->width, old_h = record->height;
    size_sketch_object(&edit, index, 1);
    // Looked up again after the sizing, and tested again before use, so that the pointer from
    // before the call is not relied on.
    record = sketch_node(edit.view, index);
    if (keep_larger && record) {
        // Width and height are compared separately: an old size of 40 by 12 and a new one of 30 by
        // 16 give 40 by 16.
        record->width = static_cast<uint16_t>(std::max<int>(record->width, old_w));
        record->height = static_cast<uint16_t>(std::max<int>(record->height, old_h));
    }
    // a flow's name follows its valve: the valve stays on its pipe between the stocks
    AlignValveAndFlowWord(GetPairFirstIndex(index));
    InvalidateObjectCaches(index);
}

// Marks arrows with a polarity sign: the arrow just drawn under the arrow tool, the selected
// arrows under the move tool. False means that the key was not used and OnKeyDown goes on to its
// other meanings.
bool wxPelgorSketchPanel::HandlePolarityKey(wxKeyEvent &event, int tool)
{
    tag_model_window_part *part = host_part(m_host);
    tag_sketch_view *view = part_view(part);
    int arrow_index = -1;
    if (tool == sketch_tool_arrow) {
        // the arrow tool marks the arrow it has just drawn
        arrow_index = m_host->GetCurrentUndoObjectIndex();
        if (arrow_index < 0) return false;
    } else if (tool != sketch_tool_move) {
        return false;
    }
    // Keys with Control or Alt are left to the caller; otherwise Control with U, for one, would
    // set a sign and never reach the font style command.
    if (event.ControlDown() || event.AltDown()) return false;
    int code = event.GetKeyCode();
    bool shift = event.ShiftDown();
    int sign = -1;
    if (code == WXK_SPACE) sign = ' ';
    else if (code == '+' || code == WXK_NUMPAD_ADD || code == WXK_ADD || (code == '=' && shift)) sign = '+';
    else if (code == '-' || code == WXK_NUMPAD_SUBTRACT || code == WXK_SUBTRACT) sign = '-';
    else if (code == '?' || (code == '/' && shift)) sign = '?';
    else if (code == 'N' || code == 'O' || code == 'S' || code == 'U' || code == 'Y') sign = shift ? code : code - 'A' + 'a';
    if (sign < 0) return false;
    if (tool == sketch_tool_arrow) {
        unsigned char *record = GetSketchObject(view, arrow_index);
        if (!record || record[2] != sketch_kind_arrow) return false;  // the key keeps its usual meaning
        reinterpret_cast<tag_arrow_object *>(record)->name_flag = static_cast<uint8_t>(sign);
    } else {
        // Other selected objects are passed over, so words may be selected along with the arrows.
        for (int index : m_selection) {
            unsigned char *record = GetSketchObject(view, index);
            if (record && record[2] == sketch_kind_arrow)
                reinterpret_cast<tag_arrow_object *>(record)->name_flag = static_cast<uint8_t>(sign);
        }
    }
    m_host->URPoint(GetMessageText(key_undo_polarity), 1, -1);
    Refresh();
    return true;
}

// The order of the tests decides what a key means, and each handled key returns. Special meanings
// come first, then keys with Control or Alt, and last the plain tool keys. Unused keys are skipped
// so that the event goes on to other handlers.
void wxPelgorSketchPanel::OnKeyDown(wxKeyEvent &event)
{
    tag_model_window_part *part = host_part(m_host);
    if (!part || m_kind != 0) {
        event.Skip();
        return;
    }
    int tool = m_host->GetSketchToolID();
    int code = event.GetKeyCode();
    bool cmd = event.ControlDown(), shift = event.ShiftDown();
    tag_sketch_view *view = part_view(part);

    // Comes before the tool keys because some letters serve both: under the move tool S sets a
    // sign, while under the lock tool it asks for the stock tool.
    if (HandlePolarityKey(event, tool)) return;
    // A live slider gets the first chance at Left and Right; only when it declines do these keys
    // move the selection.
    if ((code == WXK_LEFT || code == WXK_RIGHT) && LiveSliderKey(code, tool)) return;
    if ((code == WXK_DELETE || code == WXK_BACK || code == WXK_NUMPAD_DELETE) && !m_selection.empty() &&
        tool != sketch_tool_lock) {
        // the Edit menu's Delete, under its rule
        if (m_host->CommandAllowedNow(sketch_key_delete)) DeleteSelection(true);
        return;
    }
    // Must stand before the plain arrow keys, which do not test Alt; after them, Alt with Up would
    // move the selected objects and the hide level could not be reached.
    if (event.AltDown() && (code == WXK_UP || code == WXK_DOWN)) {
        m_host->SetHideLevel(part->hide_level + (code == WXK_UP ? -1 : 1));
        Refresh();
        return;
    }
    if ((code == WXK_LEFT || code == WXK_RIGHT || code == WXK_UP || code == WXK_DOWN) && !m_selection.empty() &&
        tool != sketch_tool_lock) {
        // Control gives the finest step and wins over Shift in the step size, though Shift alone
        // decides whether the object is resized or moved.
        int step = cmd ? 1 : shift ? 2 : 10;
        int dx = code == WXK_LEFT ? -step : code == WXK_RIGHT ? step : 0;
        int dy = code == WXK_UP ? -step : code == WXK_DOWN ? step : 0;
        std::map<int, wxPoint> old;
        for (int index : m_selection) {
            // Both members of a pair lead to the valve's index. With valve 12 and word 13
            // selected, the second pass finds 12 already in old and does not move the pair twice.
            int first = GetPairFirstIndex(index);
            tag_node_object *record = GetSketchNode(view, first);
            if (!record || record->kind < sketch_kind_variable) continue;
            if (shift) {
                // Right and Down widen and heighten; Up shrinks like Left
                record->width = static_cast<uint16_t>(std::max(1, record->width + dx));
                record->height = static_cast<uint16_t>(std::max(1, record->height - dy));
                // Moving the object to the place it already has puts the word of a pair beside its
                // valve again after the change of size.
                MoveObjectTo(first, record->x, record->y, old);
            } else if (!old.count(first)) {
                MoveObjectTo(first, record->x + dx, record->y + dy, old);
            }
        }
        // Done once after the loop: only when every object has its final place can an arrow with
        // two moved ends be recognised as shifted as a whole.
        RepairArrowsAfterMove(old);
        FitOutlineToSelection();
        ResetVirtualSize();
        m_host->URPoint(GetMessageText(key_undo_key_move), 2, -1);
        Refresh();
        return;
    }
    if (code == WXK_ESCAPE) {
        // Escape resets the tool state and empties the selection even when the lock tool may not
        // be chosen at the moment.
        if (m_host->CommandAllowedNow(sketch_tool_lock)) SwitchTool(sketch_tool_lock);
        ResetToolState();
        SelectionClear();
        SelectionChanged(true);
        Refresh();
        return;
    }
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    if (cmd && !shift && (code == 'B' || code == 'I' || code == 'U')) {
        // The toggle takes a small letter, so 'B' is passed as 'b'. Under the lock tool the key
        // does nothing but is still used up.
        if (tool != sketch_tool_lock) ToggleFontStyle(static_cast<char>(code - 'A' + 'a'));
        return;
    }
    if (cmd && code >= '0' && code <= '9') {
        // Control with 1 to 9 clicks the first nine analysis tools, with 0 the tenth
        m_host->ClickAnalysisTool(code == '0' ? 9 : code - '1');
        return;
    }
    if (cmd && code == 'G') {
        // find a variable on the sketch, as the Edit menu's command does
        if (!m_host->CommandAllowedNow(sketch_key_find_selected)) return;
        // Sent as a menu event to the top-level window, so the search runs through the same
        // handler as the menu command and not through a second copy here.
        wxCommandEvent find(wxEVT_MENU, sketch_key_find_selected);
        if (wxWindow *top = wxGetTopLevelParent(this)) top->ProcessWindowEvent(find);
        return;
    }
    if (cmd) {
        event.Skip();  // the menus' accelerators
        return;
    }
    // Keys with Control or Alt have all returned by now. What is left either names a tool,
    // switches the hide levels, or is passed on.
    int id = 0;
    switch (code) {
    case '0': id = sketch_tool_merge; break;
    case '1': id = sketch_tool_lock; break;
    case '2': id = sketch_tool_move; break;
    case '3': case 'A': case 'V': id = sketch_tool_variable; break;
    case '4': case 'L': case 'S': id = sketch_tool_stock; break;
    case '5': id = sketch_tool_lookup; break;
    case '6': case 'C': id = sketch_tool_arrow; break;
    case '7': case 'F': id = sketch_tool_flow; break;
    case '8': id = sketch_tool_add_existing; break;
    case '9': id = sketch_tool_shadow; break;
    case 'Q': id = sketch_tool_comment; break;
    case 'W': id = sketch_tool_show; break;
    case 'E': id = sketch_tool_hide; break;
    case 'R': id = sketch_tool_delete; break;
    case 'T': id = sketch_tool_equation; break;
    case 'H':
        // Any level other than 0 goes back to 0, and 0 goes to 17, the highest level an object can
        // be given.
        if (m_host->CommandAllowedNow(sketch_key_toggle_levels)) m_host->SetHideLevel(part->hide_level == 0 ? 17 : 0);
        return;
    default: event.Skip(); return;
    }
    // a tool key presses its tool as a click on the tool bar would, under the tool's rule
    if (m_host->IsSketchToolBarShown() && m_host->CommandAllowedNow(id)) SwitchTool(id);
}
