// Select by kind: adds every object of one kind of the shown view to the selection (the
// Edit menu's select submenu).
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
constexpr uint8_t level_type = 8;  // the node code of a level (stock) variable
constexpr uint8_t word_primary = 0x01;  // the word stands for its variable, not a shadow
constexpr uint8_t copied_from_companion = 0x02;

bool is_level(model_hnd model, uint64_t sym)
{
    const tag_sym_entry *entry = sym ? sym_entry(model, static_cast<uint32_t>(sym)) : nullptr;
    return entry && entry->type == level_type;
}
}  // namespace

void wxPelgorSketchPanel::SelectByKind(int id)
{
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    if (HasCapture()) ReleaseMouse();
    for (int i = 1; i < part_next_index(part); i++) {
        const unsigned char *record = GetSketchObject(view, i);
        if (!record || (record[3] & copied_from_companion)) continue;
        const int kind = record[2];
        const auto *node = reinterpret_cast<const tag_node_object *>(record);
        const auto *arrow = reinterpret_cast<const tag_arrow_object *>(record);
        const bool word = kind == sketch_kind_variable;
        bool take = false, pair = false;
        switch (id) {
        case 6051: take = kind == sketch_kind_arrow || kind >= sketch_kind_valve || (word && (node->flags & word_primary)); break;
        case 6052: take = word && !(node->flags & word_primary); break;
        case 6053: take = word && !is_level(part->model, node->reference); break;
        case 6054:
            // everything that can be seen
            selectAll(false);
            Refresh();
            return;
        case 6055: take = kind == sketch_kind_arrow && (arrow->route & 0x9F) <= 3; break;
        case 6056: take = kind == sketch_kind_arrow && (arrow->route & 0x9F) > 3; break;
        case 6057: take = word && is_level(part->model, node->reference); break;
        case 6058: take = pair = kind == sketch_kind_valve; break;
        default: return;
        }
        if (take) SelectionAdd(i, pair);
    }
    SelectionChanged(true);
    Refresh();
}
