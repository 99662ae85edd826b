// Placing an input/output object or an on-sketch control with the input/output tool: the
// new record goes into the shown view at the click point and its pane opens on it.
#include <algorithm>

#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_sizes.h"
#include "gui/app_support/message_maps.h"
#include "gui/sketch/control_tools.h"
#include "gui/app_support/sketch_control_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
// Records store half sizes around a centre: an image with width w is drawn from x - w and is 2 * w
// wide. These are therefore half the default box.
constexpr int comment_half_width = default_box_width / 2;
constexpr int comment_half_height = default_box_height / 2;
constexpr int slider_extra_height = 25;  // the three heights of a live slider under the name
constexpr int graph_half_size = 150;
constexpr uint8_t io_object_flags = 0x03 | node_flag_reference;
constexpr uint8_t control_flags = 0x03;
constexpr uint8_t plain_shape = 0, comment_shape = 8;
}  // namespace

// Returns the new record's index, or 0 when there is no view or the table cannot take it. Index 0
// is never handed out, so callers can test the result as a flag.
int wxPelgorSketchPanel::AddPlacedRecord(const wxPoint &point, int kind, bool io_object)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return 0;
    tag_node_object record{};
    record.kind = sketch_kind_comment;
    record.x = static_cast<int16_t>(ClampSketchCoordinate(point.x));
    record.y = static_cast<int16_t>(ClampSketchCoordinate(point.y));
    record.width = comment_half_width;
    record.height = comment_half_height;
    // Kinds 1 and 2 start at half the comment size, but PlaceIOToolObject then gives them the
    // graph size.
    if (io_object && kind != 0 && kind != 3) {
        record.width /= 2;
        record.height /= 2;
    }
    if (!io_object) GetObjectDefaultDimensions(kind, &record.width, &record.height);
    record.shape = io_object ? plain_shape : comment_shape;
    record.flags = io_object ? io_object_flags : control_flags;
    // The tool's kind is kept in label_position, since the record's own kind is
    // sketch_kind_comment for everything placed here.
    record.label_position = static_cast<int8_t>(kind);
    record.colour_a = record.colour_b = -1;
    record.size = static_cast<uint16_t>(node_record_bytes(0));
    // New records go at the current count, but never below 1: an empty view gives index 1, a count
    // of 7 gives index 7.
    int index = view_record(view)->object_count < 1 ? 1 : view_record(view)->object_count;
    // The table has to grow before the record is added at that index.
    if (!grow_object_table(view, 1)) return 0;
    if (!add_node_object(view, &record, nullptr, index)) return 0;
    return index;
}

void wxPelgorSketchPanel::PlaceIOToolObject(const wxPoint &point)
{
    if (!m_host) return;
    const int kind = GetSelectedGUIToolType(m_host->GetIOObjectToolID());
    // Kinds 0 to 3 are input/output objects; any other number is treated as an on-sketch control.
    const bool io_object = kind >= 0 && kind <= 3;
    const int index = AddPlacedRecord(point, kind, io_object);
    if (!index) return;
    SelectionClear();
    if (!io_object) {
        // a control gets its text, and its undo point, from the comment editor
        m_controls.Sync();
        SelectionAdd(index, true);
        SelectionChanged(true);
        m_host->ShowCommentEditorPane(index, true);
        ResetVirtualSize();
        Refresh();
        return;
    }
    m_host->ShowIOObjectPropertiesPane(index);
    tag_sketch_view *view = part_view(m_host->GetSketchSpecific());
    if (kind == 0) {
        // The word is sized to its text first and the slider's height is added afterwards, so that
        // the sizing does not overwrite the addition.
        AutoSizeWord(index, false, false);
        if (tag_node_object *record = GetSketchNode(view, index))
            record->height = static_cast<uint16_t>(record->height + slider_extra_height);
    } else if (tag_node_object *record = GetSketchNode(view, index)) {
        if (kind == 3) {
            // For example, a half height of 20 becomes (20 + 25) * 4 = 180.
            record->height = static_cast<uint16_t>((record->height + slider_extra_height) * 4);
        } else {
            // Being half sizes, these give a box 300 wide and 300 high.
            record->width = graph_half_size;
            record->height = graph_half_size;
        }
    }
    // Cached data for the object is dropped only after its final size is set, and the undo point
    // follows so that it covers the finished object.
    InvalidateObjectCaches(index);
    m_host->URPoint(GetMessageText(key_undo_io_object), 1, -1);
    ResetVirtualSize();
    Refresh();
}
