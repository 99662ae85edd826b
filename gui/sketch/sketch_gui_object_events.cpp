// What an on-sketch control does when it is used: a value typed, checked or chosen goes
// into the constant the next run starts from (and, live, asks for a run); buttons switch
// views or open files and pages after the link question; subscript pickers choose which
// elements outputs show; the run-name box feeds the main window.
#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "engine/model/symbol_table.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sketch/control_kinds.h"
#include "gui/app_support/run_mode.h"
#include "gui/sketch/sketch_controls.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchGUIObject.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
// Bit in a subscript element's flags that PickSubscripts sets for a chosen element and clears for
// the others; the remaining bits are left as they are.
constexpr int sym_flag_shown_element = 0x2;
constexpr int live_request_change = 0;

// These are compared with m_variant, which OnPropertiesChanged loads from the record's option11,
// so the order is the stored numbering: 1 previous, 2 next, 3 file, 4 web. Reordering them would
// change what existing buttons do.
enum button_action { action_none, action_previous, action_next, action_file, action_web };
}  // namespace

// Common end of the check box, radio button, list and typed-number handlers. It writes straight
// into the run buffer, then repaints, tells the other controls and, in live mode, asks for a run.
void wxPelgorSketchGUIObject::SetModelValue(double value)
{
    model_hnd model = GetModel();
    // Values are written only while this control's model is the session's model; otherwise the
    // pointer stays null and the input is dropped.
    double *values = model && session_model() == model ? run_buffer_values(model) : nullptr;
    if (!values || m_valueSlot <= 0) return;
    tag_model_block *head = model_head(model);
    // Slot 0 means unbound, and valid slots end one below the sum of the two counts: with 10
    // levels and 20 auxiliaries, slots 1 to 29 pass and 30 is refused.
    if (!head || m_valueSlot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count)) return;
    double &entry = values[m_valueSlot];
    // The old value must be copied before the write, because entry refers to the buffer itself and
    // would already hold the new number at the comparison below.
    const double old = entry;
    entry = value;
    m_sketchPanel->Refresh();
    // The object index names the sender: OnOtherGUIControlChanged does nothing when the index it
    // receives is its own.
    m_sketchPanel->GetSketchControls().NotifyGUIControlsOfChange(static_cast<int>(m_objectIndex), m_valueSlot, value);
    wxPelgorSketchHost *host = m_sketchPanel->GetHost();
    // Choosing the same value again still repaints and notifies, but asks for no run.
    if (value != old && host && host->GetRunMode() == run_mode_live) host->RequestLiveRunFromSketch(live_request_change);
}

void wxPelgorSketchGUIObject::OnClicked(wxCommandEvent &event)
{
    switch (m_controlType) {
    case control_button: OnClicked_wxButton(event); break;
    case control_check_box:
        if (m_valueSlot) SetModelValue(static_cast<wxCheckBox *>(m_control)->GetValue() ? 1 : 0);
        break;
    case control_radio_button:
        // A radio button writes its own fixed number m_value; missing_value means it has none to
        // write.
        if (m_valueSlot && m_value != missing_value) SetModelValue(m_value);
        break;
    default: break;
    }
}

void wxPelgorSketchGUIObject::OnClicked_wxButton(wxCommandEvent &)
{
    const tag_node_object *record = GetRecord();
    if (!record) return;
    const wxString target = GetCommentStringFromWord(record, 1);
    wxPelgorSketchHost *host = m_sketchPanel->GetHost();
    model_hnd model = GetModel();
    int view = -1;
    switch (m_variant) {
    case action_previous:
    case action_next: {
        if (!model || !m_sketchState) return;
        const int count = model_head(model)->sketch_view_count, current = m_sketchState->view_index;
        // Clamping makes the ends do nothing: from view 0, previous gives max(0, -1) = 0, the
        // current view, so no switch follows. A count of 0 gives -1 for next, which the view >= 0
        // test rejects.
        view = m_variant == action_previous ? std::max(0, current - 1) : std::min(count - 1, current + 1);
        if (view != current && view >= 0 && host) host->SwitchToView(view);
        return;
    }
    // files and pages go through the same checks and question as a comment's link; a
    // model or run file opened that way is the link's business too
    case action_file: m_sketchPanel->OpenLinkedFile(target, false); return;
    case action_web: m_sketchPanel->OpenLinkedFile(target, true); return;
    default: return;
    }
}

// Items count from 0 but the model's values from 1, so picking the third item (index 2) writes 3.
// OnOtherGUIControlChanged does the reverse.
template <class T> void wxPelgorSketchGUIObject::OnClicked_List_SetValue(T *control)
{
    // nothing selected reads as -1 and writes 0
    if (m_valueSlot) SetModelValue(control->GetSelection() + 1);
}

// chosen runs parallel to the elements of GetSubscriptMap: position i decides element i.
void wxPelgorSketchGUIObject::PickSubscripts(const std::vector<bool> &chosen)
{
    model_hnd model = GetModel();
    std::vector<uint32_t> elements = GetSubscriptMap(model);
    for (size_t i = 0; i < elements.size(); i++) {
        tag_sym_entry *e = sym_entry(model, elements[i]);
        if (!e) continue;
        // Elements beyond the end of chosen count as not chosen.
        bool on = i < chosen.size() && chosen[i];
        e->flags = static_cast<uint16_t>(on ? (e->flags | sym_flag_shown_element) : (e->flags & ~sym_flag_shown_element));
    }
    // The host is told once, after the last flag is set, so it never sees a half-changed
    // selection.
    if (wxPelgorSketchHost *host = m_sketchPanel->GetHost()) host->SubscriptSelectionChanged();
}

void wxPelgorSketchGUIObject::OnClicked_wxChoice(wxCommandEvent &)
{
    auto *choice = static_cast<wxChoice *>(m_control);
    if (m_variant == 0) {
        OnClicked_List_SetValue(choice);
    } else if (m_variant == 1) {
        // Exactly the picked position becomes true, so a new pick replaces the earlier element
        // instead of adding to it.
        std::vector<bool> chosen(choice->GetCount(), false);
        int s = choice->GetSelection();
        if (s >= 0 && static_cast<size_t>(s) < chosen.size()) chosen[static_cast<size_t>(s)] = true;
        PickSubscripts(chosen);
    }
}

void wxPelgorSketchGUIObject::OnClicked_wxListBox(wxCommandEvent &)
{
    auto *list = static_cast<wxListBox *>(m_control);
    if (m_variant == 0) {
        OnClicked_List_SetValue(list);
        return;
    }
    if (m_variant != 1) return;
    wxArrayInt selections;
    if (list->GetSelections(selections) == 0) {
        // the last element cannot be taken away: the list shows the flags again
        FillSubscriptControl(GetRecord(), list, nullptr);
        return;
    }
    std::vector<bool> chosen(list->GetCount(), false);
    for (int s : selections) chosen[static_cast<size_t>(s)] = true;
    PickSubscripts(chosen);
}

// Runs both on the text event and on loss of focus. The second commit of an unchanged number finds
// the same value in the buffer, so it asks for no further run.
void wxPelgorSketchGUIObject::CommitTypedNumber()
{
    auto *box = dynamic_cast<wxTextCtrl *>(m_control);
    if (m_variant != 0 || !box || !m_valueSlot) return;
    double number = 0;
    // text that is not a number is left in the box and changes nothing
    if (!box->GetValue().Trim(true).Trim(false).ToCDouble(&number)) return;
    m_value = number;
    SetModelValue(m_value);
}

void wxPelgorSketchGUIObject::OnChanged_wxTextCtrl(wxCommandEvent &) { CommitTypedNumber(); }

void wxPelgorSketchGUIObject::OnTextKillFocus(wxFocusEvent &event)
{
    // Skipping lets the native text control do its own focus handling as well.
    event.Skip();
    CommitTypedNumber();
}

void wxPelgorSketchGUIObject::OnRunNameChanged(wxCommandEvent &)
{
    auto *box = static_cast<wxTextCtrl *>(m_control);
    if (wxPelgorSketchHost *host = m_sketchPanel->GetHost()) host->SetRunNameText(box->GetValue());
}

void wxPelgorSketchGUIObject::OnTextLeftUp(wxMouseEvent &event)
{
    // The native mouse handling still has to run, hence the skip; selecting everything lets the
    // next typed character replace the old text.
    event.Skip();
    if (auto *box = dynamic_cast<wxTextCtrl *>(m_control)) box->SelectAll();
}

// Brings this control into line with a value another control wrote to the same slot. It only
// changes what is shown and never calls SetModelValue itself.
void wxPelgorSketchGUIObject::OnOtherGUIControlChanged(int objectIndex, int64_t slot, double value)
{
    if (!m_valueSlot || slot != m_valueSlot || objectIndex == static_cast<int>(m_objectIndex) || !m_control) return;
    // The cast drops the fraction, so 2.7 is treated as 2 by the lists and the check box; text
    // boxes and radio buttons compare the full value.
    const int n = static_cast<int>(value);
    switch (m_controlType) {
    case control_text_box:
        if (m_variant == 0 && value != m_value) {
            m_value = value;
            ShowNumber(value);
        }
        break;
    case control_choice:
    case control_list_box: {
        if (m_variant != 0) break;
        auto *items = dynamic_cast<wxItemContainer *>(m_control);
        int current = m_controlType == control_choice ? static_cast<wxChoice *>(m_control)->GetSelection()
                                                      : static_cast<wxListBox *>(m_control)->GetSelection();
        // current is -1 with nothing selected, so a value of 0 matches an empty selection and
        // leaves it alone.
        if (!items || n == current + 1) break;
        // In a list of five items, 3 selects index 2, while 0 or 6 matches no item and clears the
        // selection.
        if (n >= 1 && n <= static_cast<int>(items->GetCount())) {
            items->SetSelection(n - 1);
            m_control->Enable(true);
        } else if (m_controlType == control_choice) {
            static_cast<wxChoice *>(m_control)->SetSelection(wxNOT_FOUND);
        } else {
            static_cast<wxListBox *>(m_control)->SetSelection(wxNOT_FOUND);
        }
        break;
    }
    case control_check_box: {
        auto *check = static_cast<wxCheckBox *>(m_control);
        // A number other than 0 or 1 has no check box state, so the box keeps the one it has.
        if ((n == 0 || n == 1) && n != (check->GetValue() ? 1 : 0)) {
            check->SetValue(n == 1);
            check->Enable(true);
        }
        break;
    }
    case control_radio_button:
        // On any other value the selection moves to m_radioOff, where there is one, instead of
        // calling SetValue(false) on this button.
        if (value == m_value) static_cast<wxRadioButton *>(m_control)->SetValue(true);
        else if (m_radioOff) m_radioOff->SetValue(true);
        break;
    default: break;
    }
    Refresh();
}
