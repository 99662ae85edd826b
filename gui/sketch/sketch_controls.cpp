// Keeping the panel's control widgets in step with the shown view.
#include "gui/sketch/sketch_controls.h"

#include <cstring>
#include <vector>

#include <wx/ctrlsub.h>

#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_view.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchGUIObject.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int inset = 2;  // the widget sits this many pixels inside the object's box

// A control is stored as a comment object whose label_position holds the control's kind. A null
// record counts as no control, so a lookup result can be passed in unchecked.
bool is_control(const tag_node_object *record)
{
    return record && record->kind == sketch_kind_comment && record->label_position >= control_button &&
           record->label_position <= control_last_kind;
}
// True for a choice or list box of variant 1 that has no items yet. The cast gives null for a
// control that is no item container, and that counts as not empty.
bool is_empty_subscript_picker(wxPelgorSketchGUIObject *widget)
{
    if (widget->GetVariant() != 1) return false;
    auto *items = dynamic_cast<wxItemContainer *>(widget->GetControl());
    return items && (widget->GetControlType() == control_choice || widget->GetControlType() == control_list_box) &&
           items->IsEmpty();
}
}  // namespace

// The result is a string of raw bytes, zeros included, and serves only to be compared with an
// earlier one. Position and size are left out because Sync compares those with the widget itself.
std::string wxPelgorSketchControls::Signature(const tag_node_object *record)
{
    std::string s(reinterpret_cast<const char *>(&record->reference), sizeof record->reference);
    const unsigned char fields[] = {record->extras, static_cast<unsigned char>(record->label_position),
                                    record->option11, record->option12};
    s.append(reinterpret_cast<const char *>(fields), sizeof fields);
    // How long the fixed part is depends on extras. A record that ends before colour_a adds
    // nothing here; without the test the unsigned subtraction would wrap to a huge length.
    const size_t fixed = node_record_bytes(record->extras);
    if (fixed > offsetof(tag_node_object, colour_a))
        s.append(reinterpret_cast<const char *>(&record->colour_a), fixed - offsetof(tag_node_object, colour_a));
    const char *text = node_object_text(record);
    if (text) s += text;
    return s;
}

// Null when the object has no widget.
wxPelgorSketchGUIObject *wxPelgorSketchControls::Find(int index) const
{
    auto found = m_widgets.find(index);
    return found == m_widgets.end() ? nullptr : found->second;
}

// Both maps are emptied together, since the pointers in m_widgets are of no use after Destroy and
// a signature without its widget would be stale.
void wxPelgorSketchControls::DestroyAll()
{
    for (auto &[index, widget] : m_widgets) widget->Destroy();
    m_widgets.clear();
    m_signatures.clear();
}

// Works in three passes: drop all widgets if another model or view is shown, drop those whose
// object no longer fits, then walk the view's objects to make or update one widget each.
void wxPelgorSketchControls::Sync()
{
    // A call that arrives while Sync is at work returns at once, so the maps don't change under
    // the loops below.
    if (m_syncing) return;
    m_syncing = true;
    wxPelgorSketchHost *host = m_panel->GetHost();
    tag_model_window_part *part = host ? host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    model_hnd model = part ? part->model : nullptr;
    const int view_index = part ? part->view_index : -1;
    // Widgets are keyed by object index, which means something only within one view of one model.
    if (model != m_model || view_index != m_view || !view) DestroyAll();
    m_model = model;
    m_view = view_index;
    if (!view) {
        m_syncing = false;
        return;
    }
    const int run_mode = host->GetRunMode();
    // live mode and games leave the sketch unedited: the controls take the mouse whatever tool
    const bool pass = host->GetSketchToolID() != sketch_tool_lock && !run_mode_in_progress(run_mode);
    const double zoom = m_panel->GetZoom();
    const int next = part_next_index(part);
    std::vector<int> gone;
    // The indices are collected first because erasing from the map inside this loop would
    // invalidate its iterator.
    for (auto &[index, widget] : m_widgets) {
        const tag_node_object *record = index < next ? GetSketchNode(view, index) : nullptr;
        // A widget is built for one kind and variant, so a change of either needs a new widget;
        // other changes are applied to the existing one further down.
        if (!is_control(record) || record->label_position != widget->GetControlType() ||
            record->option11 != widget->GetVariant())
            gone.push_back(index);
    }
    for (int index : gone) {
        m_widgets[index]->Destroy();
        m_widgets.erase(index);
        m_signatures.erase(index);
    }
    for (int i = 1; i < next; i++) {
        const tag_node_object *record = GetSketchNode(view, i);
        if (!is_control(record)) continue;
        // The record holds the centre and half sizes. With a half width of 40 and a zoom of 1.5
        // the widget is 2 * 40 * 1.5 - 2 = 118 pixels wide; very small boxes are held at 1 pixel.
        const wxPoint corner = m_panel->LogicalToDevice(wxPoint(record->x - record->width, record->y - record->height)) +
                               wxPoint(inset, inset);
        const wxSize size(std::max(1, static_cast<int>(2 * record->width * zoom - inset)),
                          std::max(1, static_cast<int>(2 * record->height * zoom - inset)));
        wxPelgorSketchGUIObject *widget = Find(i);
        if (!widget) {
            widget = new wxPelgorSketchGUIObject(record, part, i, m_panel, corner, size,
                                                 wxPelgorSketchPanel::GetSketchBackgroundColour(part), zoom);
            m_widgets[i] = widget;
            m_signatures[i] = Signature(record);
            widget->SetPassMouseToParent(pass);
            if (run_mode_in_progress(run_mode)) widget->PrepareForDrevlinOrGame(model, GetSketchNode(view, i));
            // a group box lies behind the controls it groups
            if (widget->IsStaticBox()) widget->Lower();
            else widget->Raise();
            // Fetched again, so that the hide level is not read through a pointer taken before the
            // widget calls.
            record = GetSketchNode(view, i);
        } else {
            std::string signature = Signature(record);
            if (signature != m_signatures[i]) {
                m_signatures[i] = signature;
                widget->OnPropertiesChanged();
                record = GetSketchNode(view, i);
            } else if (std::strchr(GetCommentStringFromWord(record, 0).utf8_str(), '@')) {
                widget->RefreshPlaceholders();
            } else if (is_empty_subscript_picker(widget)) {
                // a range has its elements only once the model was prepared
                widget->OnPropertiesChanged();
            }
            // This and the setters below run only on a difference, as Sync comes before each paint
            // and needless changes could bring on further painting.
            if (widget->GetPosition() != corner || widget->GetSize() != size) widget->SetSize(wxRect(corner, size));
            if (widget->scale != zoom) widget->SetScale(zoom);
            if (widget->GetPassMouseToParent() != pass) widget->SetPassMouseToParent(pass);
        }
        const bool shown = !IsObjectHiddenByLevel(part, record);
        if (widget->IsShown() != shown) widget->Show(shown);
        const bool selected = m_panel->GetSelection().count(i) > 0;
        if (widget->selected != selected) widget->SetSelected(selected);
    }
    m_syncing = false;
}

// Reaches only widgets that exist already. One that Sync makes during a run is prepared there,
// when it is created.
void wxPelgorSketchControls::PrepareAll()
{
    wxPelgorSketchHost *host = m_panel->GetHost();
    tag_model_window_part *part = host ? host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    for (auto &[index, widget] : m_widgets)
        if (tag_node_object *record = GetSketchNode(view, index)) widget->PrepareForDrevlinOrGame(part->model, record);
}

void wxPelgorSketchControls::PropertiesChanged(int index)
{
    wxPelgorSketchGUIObject *widget = Find(index);
    if (!widget) return;
    widget->OnPropertiesChanged();
    tag_model_window_part *part = m_panel->GetHost() ? m_panel->GetHost()->GetSketchSpecific() : nullptr;
    // Taken after the widget has read the record, so the next Sync finds no difference and does
    // not apply the same change twice.
    if (const tag_node_object *record = GetSketchNode(part_view(part), index)) m_signatures[index] = Signature(record);
}

// Goes to all widgets, the one at index included; each gets index and slot to judge whether the
// change concerns it.
void wxPelgorSketchControls::NotifyGUIControlsOfChange(int index, int64_t slot, double value)
{
    for (auto &[other, widget] : m_widgets) widget->OnOtherGUIControlChanged(index, slot, value);
}
