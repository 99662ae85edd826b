// Dragging on the sketch: panning, moving the selection (a valve with its flow word, the
// arrows following), the selection band, bending arrows and pipes, reconnecting an
// arrowhead, resizing a word and merging a word into another word of the same variable.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_variables.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
// MouseDragStart picks one of these for m_dragType, MouseDragContinue and MouseDragEnd switch on
// it, and MouseCaptureReleased sets it back to drag_none.
enum {
    drag_none = 0,
    drag_pan = 1,
    drag_move = 2,
    drag_band = 3,
    drag_bead = 4,
    drag_head = 5,
    drag_resize = 6,
    drag_slider = 7,
    drag_merge = 8,
};

// Least full width or height while resizing, in sketch units. Halved as an integer it gives 3 / 2
// = 1, so a half size does not reach zero.
constexpr int min_resize = 3;
}  // namespace

// The start positions must go with the drag kind: MouseDragStart only adds to m_dragStart, and
// MouseDragContinue moves each selected object that has an entry there.
void wxPelgorSketchPanel::MouseCaptureReleased()
{
    m_dragType = drag_none;
    m_dragStart.clear();
    // a click elsewhere takes the focus from an open name editor, which commits it
    SetFocus();
}

// Settles the kind of drag by button, live slider, tool and region, in that order; the first rule
// that fits wins. The region is taken at the press point, because the pointer may have moved on
// since. A drag that is not allowed gives the mouse capture back.
void wxPelgorSketchPanel::MouseDragStart()
{
    BringRegionsUpToDate();
    if (m_kind == 1 || !m_host) return;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    wxPelgorMouseRegion region = GetMouseRegion(m_mouse.m_pressPosition);
    m_pastePointModel = nullptr;  // a drag is no click that says where a paste goes
    // A press on empty sketch leaves the earlier region standing. That does no harm to bead, head
    // and resize drags, which begin only on a region and so find their own object here.
    if (region.type != REGION_NOT_FOUND) m_dragRegion = region;
    if (region.type == REGION_WORD_TEMPLATE_BOX) {
        m_mouse.ReleaseCapture();
        return;
    }
    // The right button pans with whatever tool is chosen; buttons other than left and right start
    // nothing.
    if (m_mouse.m_button != wxMOUSE_BTN_LEFT) {
        if (m_mouse.m_button == wxMOUSE_BTN_RIGHT) m_dragType = drag_pan;
        else m_mouse.ReleaseCapture();
        return;
    }
    // Tested before the tool rules, so a live slider can be dragged even with the lock tool, which
    // refuses most drags on objects.
    if (m_mouse.m_button == wxMOUSE_BTN_LEFT && LiveSliderPressed(m_mouse.m_pressPosition)) {
        m_dragType = drag_slider;
        return;
    }
    bool run = run_mode_in_progress(m_host->GetRunMode());
    int tool = m_host->GetSketchToolID();
    // These tools can draw a band on empty sketch but do not drag objects. The one exception is
    // the lock tool during a run with Alt held, which goes on to the ordinary drags below.
    if (tool == sketch_tool_lock || tool == sketch_tool_add_workbench || tool == sketch_tool_shadow_workbench) {
        if (region.type == REGION_NOT_FOUND) {
            m_dragType = drag_band;
            return;
        }
        if (!(run && wxGetKeyState(WXK_ALT) && tool == sketch_tool_lock)) {
            m_mouse.ReleaseCapture();
            return;
        }
    }
    if (tool == sketch_tool_merge) {
        if (region.type != REGION_WORD_BOX) {
            m_mouse.ReleaseCapture();
            return;
        }
        // A merge works on one word, so a larger selection shrinks to the word that was pressed.
        if (m_selection.size() > 1) {
            m_selection.clear();
            m_selection.insert(region.object);
        }
        const tag_node_object *record = GetSketchNode(view, region.object);
        // Valves and comments cannot be merged into something else, though both can be the target
        // of a merge.
        if (!record || record->kind == sketch_kind_valve || record->kind == sketch_kind_comment) {
            m_mouse.ReleaseCapture();
            return;
        }
        if (m_mouse.m_modifiers & wxMOD_SHIFT) {
            // a shadow word of the same variable, dragged from the press point
            int index = new_word_record(view, sketch_kind_variable, m_mouse.m_pressPosition.x,
                                        m_mouse.m_pressPosition.y, static_cast<uint32_t>(record->reference), -1, 0x02, 0,
                                        ShadowColour());
            if (!index) {
                m_mouse.ReleaseCapture();
                return;
            }
            AutoSizeWord(index, false, false);
            m_dragType = drag_move;
            m_selection.clear();
            m_selection.insert(index);
            // Looked up again, as the word was added and sized since view was fetched. The start
            // position is read after sizing, so it is the place the finished word really has.
            const tag_node_object *shadow = GetSketchNode(part_view(part), index);
            m_dragStart[index] = wxPoint(shadow->x, shadow->y);
            m_mergeTarget = -1;
            m_dragRegion.object = index;
            return;
        }
        m_dragType = drag_merge;
        // Only the first selected word gets a start position, and MouseDragContinue passes over
        // selected objects without one.
        if (!m_selection.empty())
            if (const tag_node_object *first = GetSketchNode(view, *m_selection.begin()))
                m_dragStart[*m_selection.begin()] = wxPoint(first->x, first->y);
        return;
    }
    if (region.type == REGION_NOT_FOUND) {
        // With two or more objects selected, a press on a handle or arrowhead moves the whole
        // selection; resizing, bending and reconnecting need a smaller one.
        m_dragType = drag_band;
    } else if (m_selection.size() >= 2 || region.type == REGION_WORD_BOX) {
        m_dragType = drag_move;
        for (int index : m_selection) {
            const tag_node_object *record = GetSketchNode(view, index);
            // Arrows get no start position. They follow through RepairArrowsAfterMove once the
            // objects at their ends have moved.
            if (record && record->kind >= sketch_kind_variable) m_dragStart[index] = wxPoint(record->x, record->y);
        }
    } else if (region.type == REGION_WORD_BEAD || region.type == REGION_WORD_BEAD_NORTH_SOUTH ||
               region.type == REGION_WORD_BEAD_SOUTHWEST_NORTHEAST) {
        m_dragType = drag_resize;
    } else if (region.type == REGION_ARROW_BEAD) {
        m_dragType = drag_bead;
    } else if (region.type == REGION_ARROW_HEAD) {
        // During a run the head stays where it is: with drag_none neither MouseDragContinue nor
        // MouseDragEnd changes the arrow.
        m_dragType = run ? drag_none : drag_head;
    }
}

// Moves are worked out from the press point and the stored start positions, not added up step by
// step, so rounding and clamping do not build up over a long drag. Panning alone uses the device
// distances passed in.
void wxPelgorSketchPanel::MouseDragContinue(int, int, int device_dx, int device_dy)
{
    if (m_kind == 1 || !m_host) return;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    const wxPoint &now = m_mouse.m_position, &press = m_mouse.m_pressPosition;
    switch (m_dragType) {
    case drag_slider:
        // the slider asks for the paint of the places its value shows
        LiveSliderDragged(now);
        return;
    case drag_pan: {
        wxPoint view_start = GetViewStart();
        int ux = 1, uy = 1;
        GetScrollPixelsPerUnit(&ux, &uy);
        // The view start goes against the pointer, so the sketch follows the hand. Whole scroll
        // units count: at 10 pixels a unit, a distance of 25 scrolls by 2. A direction that does
        // not scroll has a unit of 0 and is left out of the division.
        Scroll(view_start.x - (ux ? device_dx / ux : 0), view_start.y - (uy ? device_dy / uy : 0));
        break;
    }
    case drag_merge:
    case drag_move: {
        // Holds the places objects had before this step, which RepairArrowsAfterMove needs. An
        // object already in it was moved in this step, as a valve is with its flow word, and is
        // not moved again.
        std::map<int, wxPoint> old;
        for (int index : m_selection) {
            if (old.count(index)) continue;
            auto start = m_dragStart.find(index);
            if (start == m_dragStart.end()) continue;
            // A word that started at x 100, pressed at 50 and now dragged to 70, goes to 100 + 70
            // - 50 = 120.
            MoveObjectTo(index, start->second.x + now.x - press.x, start->second.y + now.y - press.y, old);
        }
        RepairArrowsAfterMove(old);
        FitOutlineToSelection();
        if (m_selection.size() == 1 || m_dragType == drag_merge) {
            // Set afresh at each step, so a target the pointer has left is no longer marked. The
            // dragged word's index goes into the lookup because that word itself lies under the
            // pointer.
            m_mergeTarget = -1;
            int dragged = *m_selection.begin();
            wxPelgorMouseRegion target = GetMouseRegion(now, dragged);
            const tag_node_object *a = GetSketchNode(view, dragged), *b = GetSketchNode(view, target.object);
            if (target.type == REGION_WORD_BOX && a && b) {
                if (m_dragType == drag_merge) {
                    // With the merge tool a variable, valve or comment will do as target. A plain
                    // move takes only another word of the same variable, so dropping a word on a
                    // different variable merely leaves it lying there.
                    if (b->kind >= sketch_kind_variable && b->kind <= sketch_kind_comment) m_mergeTarget = target.object;
                } else if (a->kind == sketch_kind_variable && a->reference && a->reference == b->reference) {
                    m_mergeTarget = target.object;
                }
            }
        }
        break;
    }
    case drag_band:
        // Kept with positive sides whichever way the pointer goes: pressed at (50, 40) and now at
        // (20, 90), the band starts at (20, 40) and is 30 wide and 50 high.
        m_outline = wxRect(std::min(now.x, press.x), std::min(now.y, press.y), std::abs(now.x - press.x),
                           std::abs(now.y - press.y));
        break;
    case drag_bead: {
        tag_arrow_object *arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, m_dragRegion.object));
        // The region's part is the number of the point on the arrow, so it is checked against
        // n_points before it is used as an index.
        if (!arrow || arrow->kind != sketch_kind_arrow || m_dragRegion.part >= arrow->n_points) break;
        if ((arrow->route & 0x9F) == 4) {
            move_pipe_point(arrow, m_dragRegion.part, now.x, now.y);
        } else {
            if ((arrow->route & 0x9F) == 0) arrow->route |= 0x01;
            // Clamped before the cast, since a coordinate beyond 16 bits would otherwise wrap to a
            // quite different place.
            arrow_points(arrow)[m_dragRegion.part] = tag_arrow_point{static_cast<int16_t>(ClampSketchCoordinate(now.x)),
                                                                     static_cast<int16_t>(ClampSketchCoordinate(now.y))};
        }
        RefreshGeometry();
        FitOutlineToSelection();
        break;
    }
    case drag_head: break;  // the drawing follows the pointer
    case drag_resize: {
        tag_node_object *record = GetSketchNode(view, m_dragRegion.object);
        if (!record || record->kind < sketch_kind_variable) break;
        // The record holds the centre and half sizes. Most shapes keep this top edge while the
        // centre is worked out anew; as y is set to top + h, y - h gives the same top at the next
        // step and the object does not creep.
        int left = record->x - record->width, top = record->y - record->height;
        int W = std::max(min_resize, now.x - left), H = std::max(min_resize, now.y - top);
        int x = record->x, y = record->y, w, h;
        int code = record->shape & 0x1F;
        bool valve = record->kind == sketch_kind_valve;
        if (sketch_object_is_cloud(record)) {
            // The pointer's height alone sets a cloud's size, and its x stays. With the top at 100
            // and the pointer at 141, H is 41, h is 20, y is 120 and w is 36.
            h = H / 2;
            y = top + h;
            w = static_cast<int>(h * 1.8);
        } else if (!valve && (code == 2 || code == 4 || code == 5 || code == 6 || code == 11)) {
            // These shapes keep width and height equal, so the pointer's height decides both and
            // its x has no effect.
            h = H / 2;
            y = top + h;
            w = h;
        } else if (!valve && code == 9) {
            h = H / 2;
            y = top + h;
            w = W / 2;
        } else if (!valve && code == 10) {
            // This shape is resized from its top, with the bottom edge fixed: a bottom at 200 and
            // the pointer at 150 give h = 25 and y = 175.
            int bottom = record->y + record->height;
            h = std::max(min_resize, bottom - now.y) / 2;
            y = bottom - h;
            w = W / 2;
        } else {
            // The top left corner stays put. With left at 100 and the pointer at 161, W is 61, w
            // is 30 and the centre goes to 130.
            w = W / 2;
            h = H / 2;
            x = left + w;
            y = top + h;
        }
        record->width = static_cast<uint16_t>(std::max(1, w));
        record->height = static_cast<uint16_t>(std::max(1, h));
        if (record->kind == sketch_kind_comment && record->shape == 0) {
            record->shape = 8;
            m_imageCache.erase(m_dragRegion.object);
        }
        std::map<int, wxPoint> old;
        // The new centre is set through MoveObjectTo, not written directly, so that old gets the
        // former place and the arrows can be repaired from it.
        MoveObjectTo(m_dragRegion.object, x, y, old);
        RepairArrowsAfterMove(old);
        break;
    }
    default: break;
    }
    Refresh();
}

// Carries out what the drag stood for and sets the undo point. It depends on m_dragType,
// m_dragRegion and the selection as the drag left them, so it has to run before
// MouseCaptureReleased clears the kind.
void wxPelgorSketchPanel::MouseDragEnd()
{
    if (m_kind == 1 || !m_host) return;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    if (!part) return;
    tag_sketch_view *view = part_view(part);
    int tool = m_host->GetSketchToolID();
    switch (m_dragType) {
    case drag_slider: LiveSliderReleased(); break;
    case drag_move:
        // No target was marked, so this was a plain move. With one, the drop goes on into the
        // merge.
        if (m_mergeTarget == -1) {
            ResetVirtualSize();  // before the point: it takes the scroll the move caused
            m_host->URPoint(GetMessageText(key_undo_move), 1, -1);
            break;
        }
        [[fallthrough]];
    case drag_merge: {
        // With Shift the merge tool drags out a new shadow word, which is not merged into the word
        // it is dropped on.
        if ((m_mouse.m_modifiers & wxMOD_SHIFT) && tool == sketch_tool_merge) break;
        int dragged = m_selection.empty() ? -1 : *m_selection.begin();
        wxPelgorMouseRegion target = GetMouseRegion(m_mouse.m_position, dragged);
        // MergeTwoVars gives 1 for a merge, 0 when nothing was merged and -1 when the user said
        // no. For 0 the drag counts as a move; for -1 ConfirmMerge has already taken the move
        // back, so no undo point is set here.
        int merged = target.type == REGION_WORD_BOX ? MergeTwoVars(target) : 0;
        if (merged == 1) {
            m_dragRegion.object = -1;
            ResetToolState();
        } else if (merged == 0) {
            m_host->URPoint(GetMessageText(key_undo_move), 1, -1);
            if (target.type != REGION_WORD_BOX) {
                m_dragRegion.object = -1;
                ResetToolState();
            }
        }
        // a refused merge leaves no target marked
        m_mergeTarget = -1;
        break;
    }
    case drag_band: {
        // Shift adds the band's objects to the selection; without it the selection starts anew.
        if (!(m_mouse.m_modifiers & wxMOD_SHIFT)) m_selection.clear();
        bool was_empty = m_selection.empty();
        wxRect band = m_outline;
        // An arrow is caught by the centre of its bead or head, not by its line, so a band across
        // the middle of a long arrow need not select it.
        for (const wxPelgorMouseRegion &region : m_regions) {
            if (region.type != REGION_ARROW_BEAD && region.type != REGION_ARROW_HEAD) continue;
            wxPoint centre(region.bounds.x + region.bounds.width / 2, region.bounds.y + region.bounds.height / 2);
            if (band.Contains(centre)) SelectionAdd(region.object, true);
        }
        for (int i = 1; i < part_next_index(part); i++) {
            unsigned char *record = GetSketchObject(view, i);
            if (!record || record[2] < sketch_kind_variable || (record[3] & 0x02)) continue;
            auto *node = reinterpret_cast<tag_node_object *>(record);
            if (IsObjectHiddenByLevel(part, node)) continue;
            wxRect b(node->x - node->width, node->y - node->height, 2 * node->width, 2 * node->height);
            // Words need only overlap the band, but by more than a shared edge. A band at x 100
            // and 50 wide has GetRight 149: a word whose left edge is 149 stays out, one at 148 is
            // taken. An empty band selects no words.
            if (b.width > 0 && b.height > 0 && band.width > 0 && band.height > 0 && b.GetLeft() < band.GetRight() &&
                band.GetLeft() < b.GetRight() && b.GetTop() < band.GetBottom() && band.GetTop() < b.GetBottom())
                SelectionAdd(i, true);
        }
        SelectionChanged(!was_empty);
        if (was_empty) m_outline = wxRect();
        FitOutlineToSelection();
        break;
    }
    case drag_bead: m_host->URPoint(GetMessageText(key_undo_bend), 1, -1); break;
    case drag_resize:
        ResetVirtualSize();
        m_host->URPoint(GetMessageText(key_undo_resize), 1, -1);
        break;
    case drag_head: {
        wxPelgorMouseRegion target = GetMouseRegion(m_mouse.m_position);
        // Dropped elsewhere, the arrow stays as it was, because the drag so far changed only the
        // drawing.
        if (target.type != REGION_WORD_BOX) break;
        int index = m_dragRegion.object;
        auto *arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index));
        const tag_node_object *to = GetSketchNode(view, target.object);
        if (!arrow || arrow->kind != sketch_kind_arrow || !to) break;
        // Refuses a word the arrow already touches at either end, and a word without the primary
        // flag, such as a shadow.
        if (arrow->from == target.object || arrow->to == target.object || !(to->flags & node_flag_primary)) break;
        // A flow's valve sits one index before its name word, and both stand for one variable.
        // Moving the head from valve 7 to word 8, or back, changes only where the arrow points;
        // the model's links stay.
        bool same_variable = (to->shape & 0x20) &&
                             ((to->kind == sketch_kind_variable && arrow->to == target.object - 1) ||
                              (to->kind > sketch_kind_variable && arrow->to == target.object + 1));
        if (!same_variable) {
            tag_sketch_edit edit = MakeEdit();
            unlink_sketch_arrow(&edit, index, 1);
            edit.link_answer = 0;
            // The arrow is looked up by index again after unlinking, and once more after linking,
            // so that no pointer from before an edit is used.
            int from = reinterpret_cast<tag_arrow_object *>(GetSketchObject(part_view(part), index))->from;
            // the walk must not pass through the arrow itself while it still points at the old end
            if (link_sketch_objects(&edit, from, target.object, -1) < 0) {
                // The old link is gone by now, so a new link that fails must be answered by
                // loading the last undo state; leaving at this point would keep the arrow without
                // its link.
                m_host->ReloadCurrentURPoint();
                break;
            }
            arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(part_view(part), index));
        }
        arrow->to = static_cast<uint16_t>(target.object);
        RefreshGeometry();
        m_host->URPoint(GetMessageText(key_undo_reconnect), 1, -1);
        break;
    }
    default: break;
    }
    Refresh();
}

// Moves each arrow end at old_index over to new_index and links the variables in the model to
// match. Both merges call it before they empty the old word's record, so no arrow is left pointing
// at an empty place. The undo point is the caller's task.
void wxPelgorSketchPanel::RedirectArrows(int old_index, int new_index)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_edit edit = MakeEdit();
    edit.link_answer = 1;
    for (int i = 1; i < part_next_index(part); i++) {
        tag_arrow_object *arrow = sketch_arrow(edit.view, i);
        if (!arrow) continue;
        if (arrow->from != old_index && arrow->to != old_index) continue;
        // Both new ends are worked out before the arrow is changed. When word 9 is merged into
        // word 5, an arrow from 5 to 9 comes out as 5 to 5 and is dropped. Of the arrows that
        // remain, one end moves, not both.
        int from = arrow->from == old_index ? new_index : arrow->from;
        int to = arrow->to == old_index ? new_index : arrow->to;
        if (from == to) {
            // an arrow between the two merged words would link the variable to itself
            arrow->kind = 0;
            continue;
        }
        if (arrow->from == old_index) {
            arrow->from = static_cast<uint16_t>(new_index);
            link_sketch_objects(&edit, arrow->from, arrow->to, 0);
            arrow = sketch_arrow(edit.view, i);
        }
        if (arrow && arrow->to == old_index) {
            arrow->to = static_cast<uint16_t>(new_index);
            link_sketch_objects(&edit, arrow->from, arrow->to, 0);
        }
    }
    RefreshGeometry();
}

// Asks whether old_sym's variable may give way to new_sym's. After a no the drag has been undone,
// so the caller must return without touching the sketch.
bool wxPelgorSketchPanel::ConfirmMerge(uint32_t old_sym, uint32_t new_sym)
{
    bool yes;
    // -2 means that no test has set an answer; then the user is asked, with No as the default
    // button.
    if (m_testDeleteAnswer != -2) {
        yes = m_testDeleteAnswer != 0;  // a test answers for the user
    } else {
        model_hnd model = m_host->GetSketchSpecific()->model;
        wxString text = wxString::Format(GetMessageText(key_merge_question),
                                         wxString::FromUTF8(symbol_name_text(model, old_sym)),
                                         wxString::FromUTF8(symbol_name_text(model, new_sym)));
        yes = wxMessageBox(text, GetMessageText(key_caption), wxYES_NO | wxNO_DEFAULT | wxCENTRE) == wxYES;
    }
    if (!yes) {
        // The drag has no undo point yet. Setting one first makes the undo take back just this
        // move and not the step before it.
        m_host->URPoint(GetMessageText(key_undo_move), 1, -1);
        m_host->UndoLastStep();
        ResetToolState();
    }
    return yes;
}

// For an object that stands alone both indices are the same. A valve with its name word has two,
// say 7 and 8, and goes to the flow merge, which keeps the pair together.
int wxPelgorSketchPanel::MergeTwoVars(const wxPelgorMouseRegion &target)
{
    if (GetPairWordIndex(target.object) == GetPairFirstIndex(target.object)) return MergeTwoVars_TargetIsWord(target);
    return MergeTwoVars_TargetIsFlow(target);
}

// The dragged word survives: it takes the target's place and arrows, and the target's record is
// emptied. The flow merge does it the other way round. Returns 1 for merged, 0 for not possible,
// -1 for refused.
int wxPelgorSketchPanel::MergeTwoVars_TargetIsWord(const wxPelgorMouseRegion &target)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    int s = m_selection.empty() ? -1 : *m_selection.begin();
    tag_node_object *dragged = GetSketchNode(view, s);
    int t = GetPairWordIndex(target.object);
    tag_node_object *aim = GetSketchNode(view, t);
    if (!dragged || !aim || dragged->kind != sketch_kind_variable) return 0;
    uint32_t sym = static_cast<uint32_t>(dragged->reference);
    // A valve reached here has no name word of its own, so the dragged word becomes its name. No
    // variable is lost, and so no question is asked.
    if (aim->kind == sketch_kind_valve) {
        if (tag_sym_entry *entry = sym_entry(part->model, sym)) entry->sketch_byte = 18;
        tag_sketch_edit edit = MakeEdit();
        attach_name_to_valve(&edit, t, s, sym, 8, 0x03, ShadowColour());
        ClearDrawingCaches();
        m_selection.clear();
        m_outline = wxRect();
        RefreshGeometry();
        return 1;
    }
    // No question when no other variable would be lost, as with a comment or a word of the same
    // variable, nor when Ctrl is held.
    bool ask = aim->kind != sketch_kind_comment && !wxGetKeyState(WXK_CONTROL) && aim->reference != dragged->reference;
    if (ask && !ConfirmMerge(static_cast<uint32_t>(aim->reference), sym)) return -1;
    // The records are looked up again because a dialog may have run since the pointers were taken.
    view = part_view(part);
    dragged = GetSketchNode(view, s);
    aim = GetSketchNode(view, t);
    // A comment's reference names no variable, so 0 keeps the deletion below from running.
    uint32_t target_sym = aim->kind == sketch_kind_comment ? 0 : static_cast<uint32_t>(aim->reference);
    dragged->x = static_cast<int16_t>(ClampSketchCoordinate(aim->x));
    dragged->y = static_cast<int16_t>(ClampSketchCoordinate(aim->y));
    if (aim->kind == sketch_kind_variable && aim->reference == dragged->reference && (aim->flags & node_flag_primary) &&
        !(dragged->flags & node_flag_primary)) {
        // a shadow dropped on its variable's own word takes its place as that word, so the
        // variable keeps a word of its own
        dragged->flags |= node_flag_primary;
        // Only a colour equal to the shadow colour is taken off; one that was chosen for this word
        // stays.
        if ((dragged->extras & 0x01) && dragged->colour_a == ShadowColour()) dragged->colour_a = -1;
        if ((dragged->extras & 0x02) && dragged->font.colour == ShadowColour()) dragged->font.colour = -1;
    }
    // Comes before the deletion and the emptying below, while the target word and its variable
    // still exist for the arrows to be moved from.
    RedirectArrows(t, s);
    view = part_view(part);
    if (target_sym && target_sym != sym) {
        tag_sketch_edit edit = MakeEdit();
        delete_model_variables(&edit, &target_sym, 1, sym, 0);
        view = part_view(part);
    }
    // Kind 0 marks the place as empty. The indices of the other objects do not shift, which
    // matters because arrows refer to their ends by index.
    if (unsigned char *record = GetSketchObject(view, t)) record[2] = 0;
    RefreshGeometry();
    m_host->URPoint(GetMessageText(key_undo_merge), 1, -1);
    ClearDrawingCaches();
    m_mergeTarget = -1;
    m_outline = wxRect();
    m_selection.clear();
    Refresh();
    return 1;
}

// The target's word record stays, since its index ties it to the valve, and takes over the dragged
// word's variable and look; the dragged record is emptied. The results are those of
// MergeTwoVars_TargetIsWord.
int wxPelgorSketchPanel::MergeTwoVars_TargetIsFlow(const wxPelgorMouseRegion &target)
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    int S = m_selection.empty() ? -1 : *m_selection.begin();
    int t = GetPairWordIndex(target.object), s = GetPairWordIndex(S);
    tag_node_object *aim = GetSketchNode(view, t), *dragged = GetSketchNode(view, s);
    // Either half of a pair may have been dragged, so the selection is first turned into its name
    // word. A flow dropped on itself gives s == t and is no merge.
    if (!aim || !dragged || dragged->kind != sketch_kind_variable || s == t) return 0;
    if (aim->kind == sketch_kind_comment) {
        wxFAIL_MSG("MergeTwoVars_TargetIsFlow: false");
        return 0;
    }
    uint32_t old = static_cast<uint32_t>(aim->reference), sym = static_cast<uint32_t>(dragged->reference);
    bool ask = !wxGetKeyState(WXK_CONTROL) && old != sym;
    if (ask && !ConfirmMerge(old, sym)) return -1;
    view = part_view(part);
    aim = GetSketchNode(view, t);
    dragged = GetSketchNode(view, s);
    // the flow word keeps its place beside the valve and its pairing, and takes the
    // dragged word's variable and look
    tag_node_object look = read_node_record(dragged), flow = read_node_record(aim);
    if (old == sym && (flow.flags & node_flag_primary) && !(look.flags & node_flag_primary)) {
        // a shadow dropped on its own flow word leaves the flow its own word, without the
        // shadow's colours
        look.flags |= node_flag_primary;
        if ((look.extras & 0x01) && look.colour_a == ShadowColour()) look.extras &= ~0x01;
        if ((look.extras & 0x02) && look.font.colour == ShadowColour()) look.extras &= ~0x02;
    }
    // Only the flags and the variable change for now, so that RedirectArrows links the arrows to
    // the right variable. The look follows at the end.
    flow.flags = look.flags;
    flow.reference = look.reference;
    // A failure here leaves the merge before arrows, records or variables have been touched.
    if (!rewrite_node_record(view, t, flow)) return 0;
    RedirectArrows(s, t);
    view = part_view(part);
    if (unsigned char *record = GetSketchObject(view, s)) record[2] = 0;
    if (old != sym) {
        tag_sketch_edit edit = MakeEdit();
        // Runs after the arrows were moved and the word was given sym, so the flow word no longer
        // refers to the variable being deleted.
        delete_model_variables(&edit, &old, 1, sym, 0);
    }
    view = part_view(part);
    if (tag_node_object *word = GetSketchNode(view, t)) {
        // Read afresh, as the redirecting and the deletion may have changed the record since the
        // first copy.
        flow = read_node_record(word);
        flow.colour_a = (look.extras & 0x01) && look.colour_a != -1 ? look.colour_a : -1;
        flow.colour_b = look.colour_b;
        // The low five bits are the outline and come from the dragged word; the upper three stay
        // the flow word's, among them 0x20, which marks the pair. A look of 0x03 and a flow of
        // 0x28 give 0x23.
        flow.shape = static_cast<uint8_t>((look.shape & 0x1F) | (flow.shape & 0xE0));
        flow.width = look.width;
        flow.height = look.height;
        flow.option7 = look.option7;
        flow.label_position = look.label_position;
        flow.size_byte = look.size_byte;
        std::copy(std::begin(look.values), std::end(look.values), std::begin(flow.values));
        // The extras bits tell which optional fields the record carries, so they are taken over
        // together with the colours and font; a field whose bit is off gets its neutral value.
        flow.extras = look.extras;
        flow.font.colour = (look.extras & 0x02) ? look.font.colour : -1;
        flow.font.size = (look.extras & 0x08) ? look.font.size : 0;
        flow.font.style = (look.extras & 0x10) ? look.font.style : 0;
        std::memcpy(flow.font.face, look.font.face, sizeof flow.font.face);
        rewrite_node_record(view, t, flow);
        // The word may have a new size now, so the valve and the word are lined up again.
        AlignValveAndFlowWord(t);
    }
    // the target's other words now show the dragged word's variable
    ClearDrawingCaches();
    RefreshGeometry();
    m_mergeTarget = -1;
    m_outline = wxRect();
    m_selection.clear();
    m_host->URPoint(GetMessageText(key_undo_merge), 1, -1);
    Refresh();
    return 1;
}
