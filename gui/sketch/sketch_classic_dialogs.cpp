// Shift with a right click on an object of the sketch panel: the engine's classic options
// dialog of the object instead of its floating pane, and afterwards the object laid out
// again and one undo point for an accepted change.
#include <wx/utils.h>

#include <algorithm>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

constexpr uint8_t shape_code_mask = 0x1F;
constexpr uint8_t level_sketch_code = 8;
constexpr int result_edit_equation = 2;

}  // namespace

bool wxPelgorSketchPanel::RunClassicDialogOnShift(int dialog, int index)
{
    if (!(m_mouse.m_modifiers & wxMOD_SHIFT) || !m_host) return false;
    tag_model_window_part *part = m_host->GetSketchSpecific();
    const tag_node_object *record = GetSketchNode(part_view(part), index);
    const int kind = record ? record->kind : sketch_kind_arrow;
    const int shape = record ? record->shape & shape_code_mask : 0;
    const int old_width = record ? record->width : 0, old_height = record ? record->height : 0;
    const int result = m_host->RunClassicObjectDialog(dialog, index);
    record = GetSketchNode(part_view(part), index);
    long undo_message = 0;
    if (dialog == classic_dialog_arrow) {
        undo_message = key_undo_classic_arrow;
    } else if (dialog == classic_dialog_io_object) {
        undo_message = key_undo_classic_io_object;
    } else if (kind == sketch_kind_valve) {
        if (result) AlignValveAndFlowWord(index);
        undo_message = key_undo_valve_side;
    } else if (kind < sketch_kind_valve) {
        undo_message = key_undo_classic_variable;
        const uint32_t symbol = word_symbol(part_view(part), index);
        if (result == result_edit_equation && symbol) {
            tag_sym_entry *entry = sym_entry(part->model, symbol);
            if (entry && shape == 3 && entry->sketch_byte == 0) entry->sketch_byte = level_sketch_code;
        }
    } else {
        undo_message = key_undo_comment;
        // the comment's text may have changed whatever the answer
        InvalidateObjectCaches(index);
    }
    if (result && record && dialog == classic_dialog_object && kind != sketch_kind_valve) {
        // sized to its text, but never below the size it had when its shape stays
        const bool same_shape = (record->shape & shape_code_mask) == shape;
        AutoSizeWord(index, false, false);
        tag_node_object *sized = GetSketchNode(part_view(part), index);
        if (sized && same_shape) {
            sized->width = static_cast<uint16_t>(std::max<int>(sized->width, old_width));
            sized->height = static_cast<uint16_t>(std::max<int>(sized->height, old_height));
        }
        InvalidateObjectCaches(index);
    }
    if (result) {
        RefreshGeometry();
        ResetVirtualSize();
        m_host->URPoint(GetMessageText(undo_message), 1, -1);
    }
    if (result == result_edit_equation && kind < sketch_kind_valve) {
        if (const uint32_t symbol = word_symbol(part_view(part), index)) m_host->EditVariableEquation(symbol, index, 0);
    }
    Refresh();
    Update();
    return true;
}
