// The slider page: reads the slider's settings text, writes it back on each commit.
#include "gui/sketch/wxPelgorIOObjectProperties_Slider.h"

#include <cstring>
#include <string>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/live_sliders.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/comment_messages.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"

namespace {
// This bit belongs to the record's flags byte, while hide_filter_bits below applies to option7, so
// the shared 0x40 is no clash: setting or clearing one leaves the other alone.
constexpr uint8_t show_name_bit = 0x40;
constexpr uint8_t hide_filter_bits = 0xC0;  // set by the engine while it filters a view
// The same number is the position of the time entry in the kind choice and the value stored in the
// record's option11. Changing it, or the order in which the entries are appended, breaks both
// Populate and SaveChanges.
constexpr int kind_time = 1;

// The text is copied out because the buffer utf8_str gives may last no longer than the expression.
std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }
}  // namespace

// The controls are built here but hold no settings until Populate reads the object. Populate must
// come before the first commit: m_shown is still empty, so SaveChanges would take the untouched
// controls for an edit. From then on the handlers funnel into SaveChanges, which compares the
// controls with m_shown and writes to the record of the owner's object.
wxPelgorIOObjectProperties_Slider::wxPelgorIOObjectProperties_Slider(wxPelgorIOObjectProperties *owner,
                                                                     wxWindow *parent)
    : m_owner(owner)
{
    // This stops command events of the child controls from travelling on to the parent windows, so
    // the page's own handlers are the last to see them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    CreateControls();
    // The hints are computed from the sizer, so CreateControls has to have set it by now.
    GetSizer()->SetSizeHints(this);
}

void wxPelgorIOObjectProperties_Slider::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cmt_io_slider_group));
    wxWindow *box = group->GetStaticBox();
    // The grid has three columns: label, field and units. Cells fill in the order of the Add
    // calls, so a row with nothing in a column needs a spacer there; leaving one out shifts
    // everything after it by a cell.
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    const wxSizerFlags label = wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5);
    const wxSizerFlags field = wxSizerFlags(1).Expand().Border(wxALL, 5);
    // The label takes the next free grid cell at the moment of the call, so this has to be called
    // right after the row's field is added.
    auto units = [&]() {
        auto *text = new wxStaticText(box, wxID_STATIC, GetMessageText(key_cmt_io_no_units));
        grid->Add(text, label);
        return text;
    };

    m_varKindChoice = new wxChoice(box, wxID_ANY);
    // The variable entry must be first and the time entry second, giving selections 0 and 1,
    // because the selection is compared directly with kind_time.
    m_varKindChoice->Append(GetMessageText(key_cmt_io_kind_variable));
    m_varKindChoice->Append(GetMessageText(key_cmt_io_kind_time));
    grid->Add(m_varKindChoice, label);
    auto *nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_nameText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                wxDefaultValidator, wxS("name"));
    m_pickerButton = new wxBitmapButton(box, wxID_ANY, LoadSvgBitmap(wxS("list.svg"), 16, 16));
    m_pickerButton->SetToolTip(GetMessageText(key_cmt_pick_variable_title));
    m_functionButton = new wxBitmapButton(box, wxID_ANY, LoadSvgBitmap(wxS("function.svg"), 16, 16));
    m_functionButton->SetToolTip(GetMessageText(key_cmt_io_edit_equation));
    nameRow->Add(m_nameText, field);
    nameRow->Add(m_pickerButton, label);
    nameRow->Add(m_functionButton, label);
    grid->Add(nameRow, wxSizerFlags(1).Expand());
    m_unitsLabels[0] = units();

    grid->AddSpacer(5);
    m_showNameCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_cmt_io_show_name));
    grid->Add(m_showNameCheck, label);
    grid->AddSpacer(5);
    grid->AddSpacer(5);
    m_defaultRangeCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_cmt_io_default_range));
    grid->Add(m_defaultRangeCheck, label);
    grid->AddSpacer(5);
    const long range_keys[] = {key_cmt_io_min, key_cmt_io_max, key_cmt_io_step};
    // The addresses of the members let one loop create the three fields and still leave each in
    // its own pointer. The three arrays must keep the same order: minimum, maximum, step.
    wxTextCtrl **range_fields[] = {&m_minText, &m_maxText, &m_stepText};
    const char *range_names[] = {"minimum", "maximum", "step"};
    for (int i = 0; i < 3; i++) {
        grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(range_keys[i])), label);
        *range_fields[i] = new wxTextCtrl(box, wxID_ANY, i == 2 ? wxS("0") : wxString(), wxDefaultPosition,
                                          wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator,
                                          wxString::FromUTF8(range_names[i]));
        grid->Add(*range_fields[i], field);
        // Label 0 sits beside the name, so the range rows use labels 1 to 3.
        m_unitsLabels[i + 1] = units();
    }
    group->Add(grid, wxSizerFlags(1).Expand());
    top->Add(group, wxSizerFlags(0).Expand().Border(wxALL, 5));
    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close));
    top->Add(close, wxSizerFlags(0).CenterHorizontal().Border(wxALL, 5));
    SetSizer(top);

    // The handlers read several controls at once, so they are bound after the last of those
    // controls has been created.
    m_varKindChoice->Bind(wxEVT_CHOICE, &wxPelgorIOObjectProperties_Slider::OnChoiceVarType, this);
    for (wxTextCtrl *text : {m_nameText, m_minText, m_maxText, m_stepText}) {
        text->Bind(wxEVT_TEXT_ENTER, &wxPelgorIOObjectProperties_Slider::OnTextEnter, this);
        text->Bind(wxEVT_KILL_FOCUS, &wxPelgorIOObjectProperties_Slider::OnKillFocus, this);
    }
    m_showNameCheck->Bind(wxEVT_CHECKBOX, &wxPelgorIOObjectProperties_Slider::OnShowNameCheck, this);
    m_defaultRangeCheck->Bind(wxEVT_CHECKBOX, &wxPelgorIOObjectProperties_Slider::OnDefaultRangeCheck, this);
    // The name field has no such binding: a changed name is taken up when it is committed, not at
    // each key.
    for (wxTextCtrl *text : {m_minText, m_maxText, m_stepText})
        text->Bind(wxEVT_TEXT, &wxPelgorIOObjectProperties_Slider::OnRangeText, this);
    m_pickerButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Slider::OnPickVariable, this);
    m_functionButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Slider::OnEditEquation, this);
    close->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Slider::OnCloseButton, this);
}

// Fills the controls from the record in two passes: first the stored settings, then, if no range
// of the user's own is stored, the computed default range over them. The snapshot in m_shown is
// taken last, so that filling the fields does not count as an edit.
void wxPelgorIOObjectProperties_Slider::Populate()
{
    const tag_node_object *record = m_owner->GetObjectRecord();
    model_hnd model = m_owner->GetModel();
    const tag_slider_settings s = slider_settings_read(model, record ? node_object_text(record) : nullptr);
    m_nameText->ChangeValue(wxString::FromUTF8(s.name.c_str()));
    // A slider without text has not been set up yet, so its name is shown whatever the flag says;
    // otherwise the record's flag decides.
    m_showNameCheck->SetValue(!s.has_text || (record && (record->flags & show_name_bit)));
    m_minText->ChangeValue(wxString::Format(wxS("%g"), s.minimum));
    m_maxText->ChangeValue(wxString::Format(wxS("%g"), s.maximum));
    m_stepText->ChangeValue(wxString::Format(wxS("%g"), s.step));
    const int kind = record ? record->option11 : 0;
    // A value of option11 other than 1 selects the variable entry, as does a missing record.
    m_varKindChoice->SetSelection(kind == kind_time ? kind_time : 0);
    ShowUnits();
    // Three equal numbers stand for the default range, which is how SaveChanges stores it: 0, 0
    // and 0. A slider without text leaves the box unticked, although its fields follow the default
    // range as well.
    m_defaultRangeCheck->SetValue(s.has_text && s.minimum == s.maximum && s.minimum == s.step);
    // a new slider, one whose text gives no range and one with the default range show the
    // range the slider takes
    std::string reference;
    tag_typed_range typed{};
    input_slider_text_read(model, record ? node_object_text(record) : nullptr, &reference, &typed);
    // This starts afresh at each fill, so a range typed earlier no longer holds the fields once
    // the record has been read again.
    m_rangeFollowsName = !s.has_text || input_slider_default_range(typed);
    if (m_rangeFollowsName) ShowDefaultRange();
    // Taken before ShowDefaultRange, this would make the next loss of focus look like an edit and
    // write the record.
    m_shown = ControlState();
    EnableWindows();
    Layout();
}

// The time has a fixed name, so the name and its picker are greyed for it. The range fields depend
// on the default range box alone, whichever kind is selected.
void wxPelgorIOObjectProperties_Slider::EnableWindows()
{
    const bool time = m_varKindChoice->GetSelection() == kind_time;
    m_nameText->Enable(!time);
    m_pickerButton->Enable(!time);
    const bool range = !m_defaultRangeCheck->GetValue();
    for (wxTextCtrl *text : {m_minText, m_maxText, m_stepText}) text->Enable(range);
}

// A commit passes two tests. The first compares the controls with m_shown and costs no work in the
// model; the second compares the encoded text, kind and flags with the record, and so catches
// edits that come to the same settings. Past both, the record is written and the owner told.
void wxPelgorIOObjectProperties_Slider::SaveChanges()
{
    tag_node_object *record = m_owner->GetObjectRecord();
    if (!record) {
        // Until the message is closed, the program's other windows take no input.
        wxWindowDisabler disabler;
        wxMessageBox(GetMessageText(key_cmt_io_no_object), GetMessageText(key_caption), wxOK | wxICON_WARNING);
        return;
    }
    // a pane opened and closed, or left, without an edit changes nothing
    if (ControlState() == m_shown) return;
    // the units and the default range follow the name
    ShowUnits();
    // This has to come before the fields are read below: when the name changes and no range was
    // typed, the new variable's range is stored, not the one left from the previous name.
    if (m_rangeFollowsName) ShowDefaultRange();
    const bool time = m_varKindChoice->GetSelection() == kind_time;
    const bool defaults = m_defaultRangeCheck->GetValue();
    // For the time kind the fixed name is stored whatever the name field holds.
    const std::string name = time ? special_time_name : utf8(m_nameText->GetValue());
    // With the box ticked the range in the greyed fields is for display, and three zeros are
    // stored in its place. Populate recognises them as the default range by their being equal.
    const std::string plain = defaults ? slider_settings_text(name, "0", "0", "0")
                                       : slider_settings_text(name, utf8(m_minText->GetValue()),
                                                              utf8(m_maxText->GetValue()), utf8(m_stepText->GetValue()));
    // The record holds the encoded form, so the comparison below must use this and not the plain
    // text.
    const std::string stored = encode_comment_reference(m_owner->GetModel(), plain.c_str());
    const uint8_t kind = time ? kind_time : 0;
    const bool show = m_showNameCheck->GetValue();
    // This text is compared before SetObjectText puts the new text in its place, and is not used
    // after that.
    const char *old = node_object_text(record);
    // leaving a field saves: a save that changes nothing is no change
    if (old && stored == old && record->option11 == kind && ((record->flags & show_name_bit) != 0) == show &&
        !(record->option7 & hide_filter_bits))
        return;
    const int index = static_cast<int>(m_owner->GetObjectIndex());
    // The record is taken again from the result, so the fields below are written to the record the
    // call returns and not through the earlier pointer.
    record = wxPelgorFloatingPropertiesPanelBase::SetObjectText(m_owner->GetTopWindow(), m_owner->GetSketchState(),
                                                                static_cast<uint16_t>(index), stored.c_str());
    // Without a record m_shown stays as it was, so the next commit still sees the edit and tries
    // again.
    if (!record) return;
    // A written slider loses both filter marks and keeps the other bits: 0xC1 becomes 0x01. The
    // test for an unchanged record asks for these bits to be clear for the same reason.
    record->option7 &= static_cast<uint8_t>(~hide_filter_bits);
    record->option11 = kind;
    if (show) record->flags |= show_name_bit;
    else record->flags &= static_cast<uint8_t>(~show_name_bit);
    // With the snapshot renewed, a commit by Enter followed by the field losing focus writes once.
    m_shown = ControlState();
    m_owner->Changed();
}

std::vector<wxString> wxPelgorIOObjectProperties_Slider::ControlState() const
{
    // The fields are compared as text, so changing 1 to 1.0 counts as an edit here, and the
    // comparison with the record then decides whether it is written.
    return {wxString::Format(wxS("%d"), m_varKindChoice->GetSelection()), m_nameText->GetValue(), m_minText->GetValue(),
            m_maxText->GetValue(), m_stepText->GetValue(), m_showNameCheck->GetValue() ? wxS("1") : wxS("0"),
            m_defaultRangeCheck->GetValue() ? wxS("1") : wxS("0")};
}

uint32_t wxPelgorIOObjectProperties_Slider::NamedSymbol(int64_t *slot) const
{
    *slot = -1;
    model_hnd model = m_owner->GetModel();
    const std::string reference = utf8(m_nameText->GetValue());
    // The scan is given its own writable, zero-ended copy, while the lookup below uses the
    // untouched reference.
    std::vector<char> text(reference.begin(), reference.end());
    text.push_back(0);
    tag_var_ref ref{};
    if (!model || !scan_var_name(text.data(), &ref, 0, 0) || ref.error || !ref.name) return 0;
    // the lookup normalises the names in ref: the symbol is found after it
    if (!var_slot_from_name(model, reference.c_str(), &ref, slot, 0, 0) || *slot < 0) return 0;
    const uint32_t symbol = find_symbol(model, ref.name, 0);
    // A symbol without an entry counts as no variable.
    return sym_entry(model, symbol) ? symbol : 0;
}

void wxPelgorIOObjectProperties_Slider::ShowUnits()
{
    model_hnd model = m_owner->GetModel();
    int64_t slot = -1;
    // The time has a symbol of its own and needs no name lookup; a name that finds no variable
    // gives 0 and ends as the text for no units.
    const uint32_t symbol = m_varKindChoice->GetSelection() == kind_time ? model_time_symbol(model) : NamedSymbol(&slot);
    wxString units = symbol ? get_wxstring_units(model, symbol, false) : wxString();
    if (units.empty()) units = GetMessageText(key_cmt_io_no_units);
    bool changed = false;
    // The range is in the units of the variable, so the four labels share one text. Labels that
    // already show it are left alone, and the page is laid out again only after a real change.
    for (wxStaticText *label : m_unitsLabels) {
        if (label->GetLabel() == units) continue;
        label->SetLabel(units);
        changed = true;
    }
    if (changed) Layout();
}

void wxPelgorIOObjectProperties_Slider::ShowDefaultRange()
{
    model_hnd model = m_owner->GetModel();
    // A time slider has no variable to take a range from, so its fields stay as they are.
    if (!model || m_varKindChoice->GetSelection() == kind_time) return;
    int64_t slot = -1;
    const uint32_t symbol = NamedSymbol(&slot);
    const tag_model_block *head = model_head(model);
    // Value slots are numbered through the levels and then the auxiliaries. With 10 and 5 of them,
    // slot 14 can be read and slot 15 leaves the fields unchanged.
    if (!symbol || !head || slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count)) return;
    // the value the live slider starts from: the run buffers' while they belong to this
    // model, else the model's own
    double value = missing_value;
    // The run buffers are asked for only when the object's model is the session's, since a slot
    // number means nothing in the values of another model.
    const double *buffers = model == session_model() ? run_buffer_values(model) : nullptr;
    if (buffers) value = buffers[slot];
    else if (run_ctx->value_vector && model == session_model() && slot < run_ctx->n_slots) value = run_ctx->value_vector[slot];
    else if (head->value_vector) value = head->value_vector[slot];
    // Three missing values mean that no range was typed, so the range comes from the variable and
    // its value.
    const tag_slider_range range =
        input_slider_range(model, symbol, value, tag_typed_range{missing_value, missing_value, missing_value});
    m_minText->ChangeValue(wxString::Format(wxS("%g"), range.minimum));
    m_maxText->ChangeValue(wxString::Format(wxS("%g"), range.maximum));
    m_stepText->ChangeValue(wxString::Format(wxS("%g"), range.step));
}

void wxPelgorIOObjectProperties_Slider::OnRangeText(wxCommandEvent &event)
{
    // only typing sends this (the page fills the fields without events): the user's range
    // stays when the name changes
    m_rangeFollowsName = false;
    event.Skip();
}

void wxPelgorIOObjectProperties_Slider::OnChoiceVarType(wxCommandEvent &)
{
    // Nothing is written here; the changed selection is part of ControlState, so the next commit
    // picks it up.
    if (m_varKindChoice->GetSelection() == kind_time) m_nameText->ChangeValue(wxString::FromUTF8(special_time_name));
    ShowUnits();
    EnableWindows();
}

void wxPelgorIOObjectProperties_Slider::OnTextEnter(wxCommandEvent &) { SaveChanges(); }

void wxPelgorIOObjectProperties_Slider::OnKillFocus(wxFocusEvent &event)
{
    // The native control needs the focus event as well, so it is passed on before anything else
    // happens.
    event.Skip();
    // Fields also lose focus while the pane is being closed, and that must not start another save.
    if (!m_owner->IsClosing()) SaveChanges();
}

void wxPelgorIOObjectProperties_Slider::OnShowNameCheck(wxCommandEvent &) { SaveChanges(); }

void wxPelgorIOObjectProperties_Slider::OnDefaultRangeCheck(wxCommandEvent &)
{
    // Ticking the box stores three zeros here, and the computed range is put in the fields
    // afterwards. Unticking it stores the range the fields show, which becomes the slider's own.
    SaveChanges();
    // the greyed fields show the range the slider takes
    if (m_defaultRangeCheck->GetValue()) {
        m_rangeFollowsName = true;
        ShowDefaultRange();
        // SaveChanges took its snapshot before the fields were refilled, so it is taken again;
        // otherwise leaving a field would pass for an edit.
        m_shown = ControlState();
    }
    EnableWindows();
}

void wxPelgorIOObjectProperties_Slider::OnPickVariable(wxCommandEvent &)
{
    // a slider varies a constant or a lookup; a cancelled picker leaves the name as it was
    wxPelgorAddOrFindVarDialog picker(2, this, m_owner->GetModel(), true, m_nameText->GetValue(),
                                      GetMessageText(key_cmt_pick_variable_title));
    if (picker.ShowModal() != add_or_find_accepted || picker.GetVariableName().empty()) return;
    m_nameText->ChangeValue(picker.GetVariableName());
    // The name must be saved before Populate, which fills the controls from the record and would
    // put the old name back.
    SaveChanges();
    Populate();
}

void wxPelgorIOObjectProperties_Slider::OnEditEquation(wxCommandEvent &)
{
    model_hnd model = m_owner->GetModel();
    if (!model || !m_owner->GetTopWindow()) return;
    std::string name = utf8(m_nameText->GetValue());
    // The equation belongs to the whole variable, so subscripts and the spaces before them are
    // dropped: "stock [a1]" becomes "stock". Without a bracket the whole name is kept.
    name = name.substr(0, name.find('['));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (uint32_t sym = find_symbol(model, name.data(), 0)) {
        m_owner->GetTopWindow()->EditVariableEquation(sym, -1, 0);
        return;
    }
    wxWindowDisabler disabler;
    wxMessageBox(GetMessageText(key_cmt_io_no_variable), GetMessageText(key_caption), wxOK | wxICON_WARNING);
}

void wxPelgorIOObjectProperties_Slider::OnCloseButton(wxCommandEvent &) { m_owner->ApplyAndClose(); }
