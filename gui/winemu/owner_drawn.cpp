// Owner-drawn list and combo boxes: items are drawn and measured by the owner window's
// procedure through messages 43 and 44 with Win32-style records.
#include <wx/dc.h>

#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// The shared item DC: a record of its own in a slot of its own, outside the handle table,
// so that it is never freed and survives the table's release.
PelgorDCRecord item_dc_record{};
void *item_dc_slot = nullptr;

uint64_t word_of(const PelgorItemData &data, size_t n) { return n < data.words.size() ? data.words[n] : 0; }

void draw_item(PelgorHandle window, const PelgorItemData &data, wxDC &dc, const wxRect &rect, size_t n)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return;
    PelgorDrawItemRecord r{};
    r.control_id = static_cast<uint32_t>(w->control_id);
    r.item_index = static_cast<uint32_t>(n);
    r.action = 1;
    r.dc = reinterpret_cast<uint64_t>(PelgorItemDrawDC());
    PelgorSetItemDrawTarget(&dc);
    r.left = rect.x;
    r.top = rect.y;
    r.right = rect.x + rect.width;
    r.bottom = rect.y + rect.height;
    r.item_data = word_of(data, n);
    SendMessageEmulation(w->parent, wm_draw_item, n, reinterpret_cast<int64_t>(&r));
    PelgorSetItemDrawTarget(nullptr);
}

// The owner's answer, height or width; 1 without an owner. An owner that leaves the
// record alone gets 1 too, so that no item is measured as empty.
wxCoord measure_item(PelgorHandle window, const PelgorItemData &data, size_t n, bool width)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return 1;
    PelgorMeasureItemRecord r{};
    r.control_id = static_cast<uint32_t>(w->control_id);
    r.item_index = static_cast<uint32_t>(n);
    r.item_data = word_of(data, n);
    SendMessageEmulation(w->parent, wm_measure_item, n, reinterpret_cast<int64_t>(&r));
    uint32_t answer = width ? r.item_width : r.item_height;
    return answer ? static_cast<wxCoord>(answer) : 1;
}

}  // namespace

PelgorHandle PelgorItemDrawDC()
{
    if (!item_dc_slot) {
        item_dc_record.header = {kind_dc, sizeof(PelgorDCRecord), object_check_word};
        item_dc_record.borrowed = 1;
        item_dc_slot = &item_dc_record;
    }
    return &item_dc_slot;
}

void PelgorSetItemDrawTarget(wxDC *dc)
{
    PelgorItemDrawDC();
    item_dc_record.dc = dc;
    item_dc_record.font = item_dc_record.pen = item_dc_record.brush = item_dc_record.bitmap = nullptr;
}

void PelgorUDListBox::OnDrawItem(wxDC &dc, const wxRect &rect, size_t n) const
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    draw_item(window_handle(), item_data, dc, rect, n);
}

wxCoord PelgorUDListBox::OnMeasureItem(size_t n) const { return measure_item(window_handle(), item_data, n, false); }

void PelgorUDComboBox::OnDrawItem(wxDC &dc, const wxRect &rect, int item, int) const
{
    if (item < 0) return;
    draw_item(window_handle(), item_data, dc, rect, static_cast<size_t>(item));
}

wxCoord PelgorUDComboBox::OnMeasureItem(size_t item) const
{
    return measure_item(window_handle(), item_data, item, false);
}

wxCoord PelgorUDComboBox::OnMeasureItemWidth(size_t item) const
{
    return measure_item(window_handle(), item_data, item, true);
}

}  // namespace winemu
