// Layout commands on the selected sketch objects: fit to content, the size or an edge of
// the reference object, even spacing across or down, a grid; each records one undo point.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/msgdlg.h>

#include "engine/sketch/sketch_sizes.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
// A valve and its flow word count once, as the valve.
std::vector<int> layout_objects(wxPelgorSketchPanel *panel, tag_sketch_view *view)
{
    // GetPairFirstIndex gives one index for a valve and its flow word, and the find drops the
    // second arrival, so a pair selected whole yields one entry. The order stays that of the
    // selection.
    std::vector<int> out;
    for (int index : panel->GetSelection()) {
        int first = panel->GetPairFirstIndex(index);
        const tag_node_object *record = GetSketchNode(view, first);
        // Indexes without a record and records of a kind below sketch_kind_variable are left out.
        if (record && record->kind >= sketch_kind_variable && std::find(out.begin(), out.end(), first) == out.end())
            out.push_back(first);
    }
    return out;
}

// OnLayout names its undo point with this text. Both centre commands share one key, and an id
// without a case of its own takes the grid's.
long layout_description(int id)
{
    switch (id) {
    case id_fit_sizes: return key_fit_sizes;
    case id_same_width: return key_same_width;
    case id_same_height: return key_same_height;
    case id_same_size: return key_same_size;
    case id_align_left: return key_align_left;
    case id_align_right: return key_align_right;
    case id_align_top: return key_align_top;
    case id_align_bottom: return key_align_bottom;
    case id_align_centre_across:
    case id_align_centre_down: return key_align_centres;
    case id_space_across: return key_space_across;
    case id_space_down: return key_space_down;
    default: return key_snap_to_grid;
    }
}
}  // namespace

// Records hold a centre and half sizes, so x - width is the left edge and x + width the right one.
// A command that changes nothing leaves no undo point.
void wxPelgorTopWindow::OnLayout(wxCommandEvent &event)
{
    int id = event.GetId();
    wxPelgorSketchPanel *panel = GetSketchPanel();
    tag_sketch_view *view = part_view(&m_part);
    if (!panel || !view || id < id_layout_first || id > id_layout_last) return;
    std::vector<int> objects = layout_objects(panel, view);
    // Each MoveObjectTo call gets this map, and RepairArrowsAfterMove takes it once when all the
    // moves are done.
    std::map<int, wxPoint> moved;
    bool changed = false;
    auto node = [&](int i) { return GetSketchNode(part_view(&m_part), i); };

    if (id == id_fit_sizes) {
        // This walks the raw selection rather than the paired list, so a valve and its word are
        // each fitted when both are selected.
        for (int index : panel->GetSelection()) {
            tag_node_object *record = node(index);
            if (!record || record->kind < sketch_kind_variable ||
                (record->kind == sketch_kind_comment && (record->flags & node_flag_reference)))
                continue;
            int w = record->width, h = record->height;
            if (record->kind == sketch_kind_valve) {
                // The low five bits of shape pick the proportions: 5 gets the long half side both
                // ways, 1 and 3 are long across, and the others are long down.
                int shape = record->shape & 0x1F;
                record->width = static_cast<uint16_t>(shape == 5 || shape == 1 || shape == 3 ? valve_long_side / 2 : valve_short_side / 2);
                record->height = static_cast<uint16_t>(shape == 5 ? valve_long_side / 2
                                                       : shape == 1 || shape == 3 ? valve_short_side / 2
                                                                                  : valve_long_side / 2);
            } else {
                panel->AutoSizeWord(index, false, true);
            }
            // The record is looked up again after sizing and compared with the size saved before
            // it. Only a real difference realigns the pair, drops the caches and counts as a
            // change.
            record = node(index);
            if (record->width != w || record->height != h) {
                panel->AlignValveAndFlowWord(panel->GetPairFirstIndex(index));
                panel->InvalidateObjectCaches(index);
                changed = true;
            }
        }
    } else if (id <= id_align_bottom) {
        // The branch depends on the order of the command ids: the size and alignment commands must
        // stay at or below id_align_bottom.
        if (objects.empty()) return;
        int raw = panel->GetReferenceObject();
        // The reference can be either half of a pair. The pair's first index supplies the
        // measures, and the loop skips both numbers so that the reference is not fitted to itself.
        int reference = panel->GetPairFirstIndex(raw);
        const tag_node_object *ref = node(reference);
        if (!ref || ref->kind < sketch_kind_variable) {
            wxMessageBox(GetMessageText(key_no_reference_object), wxS("Message"), wxOK | wxCENTRE);
            return;
        }
        const int rx = ref->x, ry = ref->y, rw = ref->width, rh = ref->height;
        for (int o : objects) {
            tag_node_object *record = node(o);
            if (!record || o == reference || o == raw || moved.count(o)) continue;
            int x = record->x, y = record->y, w = record->width, h = record->height;
            switch (id) {
            case id_same_width: w = rw; break;
            case id_same_height: h = rh; break;
            case id_same_size: w = rw; h = rh; break;
            case id_align_centre_across: x = rx; break;
            // Edges are matched through the half sizes. With a reference at x 100 and half width
            // 30, the left edge is 70, so an object of half width 10 gets x = 100 - 30 + 10 = 80.
            case id_align_left: x = rx - rw + w; break;
            case id_align_right: x = rx + rw - w; break;
            case id_align_top: y = ry - rh + h; break;
            case id_align_centre_down: y = ry; break;
            case id_align_bottom: y = ry + rh - h; break;
            default: break;
            }
            if (w != record->width || h != record->height) {
                record->width = static_cast<uint16_t>(w);
                record->height = static_cast<uint16_t>(h);
                panel->InvalidateObjectCaches(o);
                changed = true;
            }
            if (x != record->x || y != record->y) {
                panel->MoveObjectTo(o, x, y, moved);
                changed = true;
            }
        }
    } else if (id == id_space_across || id == id_space_down) {
        // The two outermost objects stay put, so at least one more is needed between them.
        if (objects.size() < 3) return;
        bool across = id == id_space_across;
        auto pos = [&](int i) { return across ? node(i)->x : node(i)->y; };
        auto half = [&](int i) { return across ? node(i)->width : node(i)->height; };
        std::stable_sort(objects.begin(), objects.end(), [&](int a, int b) { return pos(a) < pos(b); });
        int first = objects.front(), last = objects.back();
        // The free space runs between the facing edges of the outer objects, less the full sizes
        // of those between. Ends at 0 and 100 and one object between, all of half size 10, leave
        // 90 - 10 - 20 = 60, or 30 for each of two gaps. Overlapping objects can make it negative.
        double free_space = (pos(last) - half(last)) - (pos(first) + half(first));
        for (size_t k = 1; k + 1 < objects.size(); k++) free_space -= 2 * half(objects[k]);
        double step = free_space / static_cast<double>(objects.size() - 1);
        double total = 0;
        int given = 0;
        for (size_t k = 1; k + 1 < objects.size(); k++) {
            total += step;
            // Rounding is carried along instead of being lost at each gap. For a free space of 8
            // over three gaps the totals are 2.67 and 5.33, so the gaps given are 2 and 3, and 3
            // remain before the last object.
            int gap = static_cast<int>(total - given);
            given += gap;
            int previous = objects[k - 1], o = objects[k];
            // Each target builds on the position of the object before it, so the loop must run in
            // sorted order.
            int target = pos(previous) + half(previous) + gap + half(o);
            if (target != pos(o)) {
                panel->MoveObjectTo(o, across ? target : node(o)->x, across ? node(o)->y : target, moved);
                changed = true;
            }
        }
    } else if (id == id_snap_to_grid) {
        if (objects.size() < 2) return;
        std::vector<int> xs, ys;
        long sum_w = 0, sum_h = 0;
        for (int o : objects) {
            const tag_node_object *r = node(o);
            xs.push_back(r->x);
            ys.push_back(r->y);
            sum_w += r->width;
            sum_h += r->height;
        }
        double n = static_cast<double>(objects.size());
        // Centres within 1.75 times the average half size of a band's start belong to that band.
        double tol_x = static_cast<double>(sum_w / static_cast<long>(objects.size())) * 1.75;
        double tol_y = static_cast<double>(sum_h / static_cast<long>(objects.size())) * 1.75;
        (void)n;
        // Only the copies are sorted, because xs[k] and ys[k] must keep matching objects[k].
        std::vector<int> sx = xs, sy = ys;
        std::sort(sx.begin(), sx.end());
        std::sort(sy.begin(), sy.end());
        auto bands = [](const std::vector<int> &v, double tol) {
            int count = 1;
            // A band is measured from its first value, not from its latest. With a tolerance of
            // 70, the values 100, 110 and 300 make two bands, starting at 100 and 300.
            double start = v.front();
            for (int value : v)
                if (value > start + tol) {
                    count++;
                    start = value;
                }
            return count;
        };
        // The spread is divided by the number of steps between bands, at least 1. In that example
        // the column step is 200 / 1 = 200, and 110 then rounds back to 100.
        double col = std::max(0, sx.back() - sx.front()) / static_cast<double>(std::max(1, bands(sx, tol_x) - 1));
        double row = std::max(0, sy.back() - sy.front()) / static_cast<double>(std::max(1, bands(sy, tol_y) - 1));
        for (size_t k = 0; k < objects.size(); k++) {
            // A step of 0 means that all centres agree on this axis, so the coordinate is kept and
            // nothing is divided by zero.
            int gx = col > 0 ? static_cast<int>(std::round((xs[k] - sx.front()) / col) * col + sx.front()) : xs[k];
            int gy = row > 0 ? static_cast<int>(std::round((ys[k] - sy.front()) / row) * row + sy.front()) : ys[k];
            if (gx != xs[k] || gy != ys[k]) {
                panel->MoveObjectTo(objects[k], gx, gy, moved);
                changed = true;
            }
        }
    }
    if (!changed) return;
    if (!moved.empty()) panel->RepairArrowsAfterMove(moved);
    panel->RefreshGeometry();
    panel->FitOutlineToSelection();
    // The menu text can carry a shortcut after a tab, and BeforeFirst keeps only the words before
    // it. The point is recorded after the arrows are repaired.
    URPoint(GetMessageText(layout_description(id)).BeforeFirst('\t'), undo_kind_model, -1);
    if (id != id_fit_sizes) panel->ResetVirtualSize();
    Refresh(true);
}
