// The on-sketch control widget: making the control of each kind, binding it to its
// variable, zoom, selection, printing and the preparation for live mode.
#include "gui/sketch/wxPelgorSketchGUIObject.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/gauge.h>
#include <wx/generic/calctrlg.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/comment_messages.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/sketch/sketch_placeholders.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/sketch/wxPelgorStaticBox.h"

// Wraps one native control in a sketch widget and ties it to the sketch record it was made from.
// The constructor makes the control for the record's kind, connects its mouse events, lets a sizer
// stretch it over the widget and then applies the zoom. Kinds that stand for a model value look up
// the variable named in the record and keep its slot, type and value. Preparing for a run drops
// that binding and makes it again, because the control may be used only while a changeable
// variable is found. The object keeps the record's index, not its address.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorSketchGUIObject, wxWindow);

namespace {
constexpr long static_text_style = wxST_NO_AUTORESIZE;
const wxColour selected_grey(128, 128, 128);

// The value vector a run starts from has this many entries.
int64_t slot_count(model_hnd model)
{
    tag_model_block *head = model_head(model);
    // A model without a head counts as having no slots, so the range tests below refuse every
    // slot.
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }
}  // namespace

// The same option also decides what a list shows: with 0 it is a single-choice list bound to a
// variable, with 1 a multiple-choice list of a subscript range's elements.
long GetStyle_wxListbox(const tag_node_object *record)
{
    if (!record) return 0;
    switch (record->option11) {
    case 0: return wxLB_SINGLE;
    case 1: return wxLB_MULTIPLE;
    default: return 0;
    }
}

// The record must not be null, as the initialisers read it. Its label_position gives the control
// kind and is sign-extended from eight bits: a stored 0xFF becomes 0xFFFFFFFF, not 255.
wxPelgorSketchGUIObject::wxPelgorSketchGUIObject(const tag_node_object *record, tag_model_window_part *part, int index,
                                                 wxPelgorSketchPanel *panel, const wxPoint &pos, const wxSize &size,
                                                 const wxColour &defaultBackground, double zoom)
    : wxPelgorOutputWidget(panel, wxID_ANY, pos, size, wxBORDER_NONE),
      m_controlType(static_cast<uint32_t>(static_cast<int8_t>(record->label_position))),
      m_variant(record->option11),
      m_objectIndex(static_cast<uint32_t>(index)),
      m_sketchPanel(panel),
      m_sketchState(part),
      m_value(missing_value),
      m_defaultBackground(defaultBackground)
{
    outputKind = output_sketch_object;
    // The zoom is stored before CreateControl, which sizes a button from it. SetScale is still
    // needed further down, because it sets the font and can do so only once the control exists.
    scale = zoom;
    passMouseToParent = false;
    selected = false;
    SetName(wxS("control"));
    CreateControl(record);
    // This has to follow CreateControl: a walk through the child windows can only meet those that
    // already exist.
    BindMouseEventsRecursively(this, this);
    // A kind without a control gets no sizer and stays an empty widget.
    if (m_control) {
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_control, wxSizerFlags(1).Expand());
        SetSizer(sizer);
    }
    OnPropertiesChanged();
    SetScale(zoom);
    Layout();
}

wxPelgorSketchGUIObject::~wxPelgorSketchGUIObject() = default;

const tag_node_object *wxPelgorSketchGUIObject::GetRecord() const
{
    // fetched again every time: a record that grows moves within the view's pool
    return m_sketchState ? GetSketchNode(part_view(m_sketchState), static_cast<int>(m_objectIndex)) : nullptr;
}

model_hnd wxPelgorSketchGUIObject::GetModel() const { return m_sketchState ? m_sketchState->model : nullptr; }

// Each case sets m_control itself; a kind that leaves it null is skipped by the methods that work
// on the control. The variable is bound here already, so a control can show its value before any
// run is prepared.
void wxPelgorSketchGUIObject::CreateControl(const tag_node_object *record)
{
    const wxString label = GetObjectLabelText(record);
    const wxSize own = GetClientSize();
    switch (m_controlType) {
    case control_button: {
        // The record's width and height count as half sizes. A record of 40 by 10 at zoom 1.5
        // gives 2 * 40 * 1.5 - 1 = 119 by 2 * 10 * 1.5 - 1 = 29 pixels.
        wxSize size(static_cast<int>(2 * record->width * scale) - 1, static_cast<int>(2 * record->height * scale - 1));
        auto *button = new wxButton(this, wxID_ANY, label, wxDefaultPosition, size, 0, wxDefaultValidator, wxS("button"));
        button->Bind(wxEVT_BUTTON, &wxPelgorSketchGUIObject::OnClicked, this);
        m_control = button;
        break;
    }
    case control_static_text: {
        // Made in two steps because the transparent background style has to be set before the
        // native window is created.
        auto *text = new wxStaticText;
        text->SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
        text->Create(this, wxID_ANY, label, wxDefaultPosition, own, static_text_style, wxS("staticText"));
        SetControlBackgroundColour(text, record, m_defaultBackground);
        m_control = text;
        break;
    }
    case control_text_box: {
        if (m_variant == 0) {
            auto *box = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                       wxDefaultValidator, wxS("text"));
            // The validator has no variable to transfer to and only filters typing; the number
            // itself reaches the box through ShowNumber.
            m_validator = std::make_unique<wxFloatingPointValidator<double>>(nullptr, wxNUM_VAL_NO_TRAILING_ZEROES);
            box->SetValidator(*m_validator);
            box->Bind(wxEVT_TEXT_ENTER, &wxPelgorSketchGUIObject::OnChanged_wxTextCtrl, this);
            box->Bind(wxEVT_KILL_FOCUS, &wxPelgorSketchGUIObject::OnTextKillFocus, this);
            box->Bind(wxEVT_LEFT_UP, &wxPelgorSketchGUIObject::OnTextLeftUp, this);
            m_control = box;
            // The order matters: binding reads the current value into m_value, and
            // SetInitialValue_wxTextCtrl then writes it into the box, which it finds through
            // m_control.
            BindToModelVariable(GetModel(), record);
            SetInitialValue_wxTextCtrl();
        } else if (m_variant == 1) {
            wxPelgorSketchHost *host = m_sketchPanel->GetHost();
            auto *box = new wxTextCtrl(this, wxID_ANY, host ? host->GetRunNameText() : wxString(), wxDefaultPosition,
                                       wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
            // Bound after the box got its first text, so filling in the run name does not count as
            // an edit by the user.
            box->Bind(wxEVT_TEXT, &wxPelgorSketchGUIObject::OnRunNameChanged, this);
            box->Bind(wxEVT_LEFT_UP, &wxPelgorSketchGUIObject::OnTextLeftUp, this);
            m_control = box;
        }
        break;
    }
    case control_choice: {
        auto *choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                    wxS("choice"));
        choice->Bind(wxEVT_CHOICE, &wxPelgorSketchGUIObject::OnClicked_wxChoice, this);
        m_control = choice;
        // With variant 1 the text names a subscript range instead of a variable, and the choice
        // stays empty until PrepareForDrevlinOrGame fills it.
        if (m_variant == 0) BindToModelVariable(GetModel(), record);
        break;
    }
    case control_list_box: {
        auto *list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   GetStyle_wxListbox(record), wxDefaultValidator, wxS("listBox"));
        list->Bind(wxEVT_LISTBOX, &wxPelgorSketchGUIObject::OnClicked_wxListBox, this);
        m_control = list;
        // As for the choice: a variant 1 list is filled when the run is prepared.
        if (m_variant == 0) BindToModelVariable(GetModel(), record);
        break;
    }
    case control_check_box: {
        auto *check = new wxCheckBox(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                     wxS("check"));
        check->Bind(wxEVT_CHECKBOX, &wxPelgorSketchGUIObject::OnClicked, this);
        m_control = check;
        BindToModelVariable(GetModel(), record);
        SetControlBackgroundColour(check, record, m_defaultBackground);
        break;
    }
    case control_radio_button: {
        // every radio button is its own group, with a hidden second member: a radio button
        // alone in its group could never be cleared when another control sets another value
        auto *radio = new wxRadioButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                        wxDefaultValidator, wxS("radioButton"));
        // Made directly after the visible button and without wxRB_GROUP, which is what puts it
        // into that button's group.
        m_radioOff = new wxRadioButton(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, wxS("radioButtonOff"));
        m_radioOff->Hide();
        // Selecting the hidden partner makes the visible button start cleared.
        m_radioOff->SetValue(true);
        radio->Bind(wxEVT_RADIOBUTTON, &wxPelgorSketchGUIObject::OnClicked, this);
        m_control = radio;
        BindToModelVariable(GetModel(), record);
        SetControlBackgroundColour(radio, record, m_defaultBackground);
        break;
    }
    case control_group_box: m_control = new wxPelgorStaticBox(this, wxID_ANY, label); break;
    case control_grid: {
        auto *grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, wxS("grid"));
        grid->CreateGrid(0, 0);
        m_control = grid;
        break;
    }
    case control_lookup_editor: {
        wxPelgorSketchHost *host = m_sketchPanel->GetHost();
        // The cast gives a null owner when there is no host or when the host does not also serve
        // lookup editors.
        auto *owner = dynamic_cast<wxPelgorLookupEditorHost *>(host);
        auto *editor = new wxPelgorLookupEditorPanel(owner, this, wxDefaultPosition, lookup_mode_sketch, label);
        editor->Show();
        m_control = editor;
        break;
    }
    case control_date_picker:
        m_control = new wxDatePickerCtrl(this, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                         wxDP_SHOWCENTURY | wxDP_DEFAULT, wxDefaultValidator, wxS("datectrl"));
        break;
    case control_calendar:
        m_control = new wxGenericCalendarCtrl(this, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                              wxCAL_SHOW_HOLIDAYS, wxS("CalendarCtrl"));
        break;
    case control_hyperlink:
        // the kind shows a sample link: what it should open is not decided
        m_control = new wxHyperlinkCtrl(this, wxID_ANY, label, wxString(), wxDefaultPosition, wxDefaultSize,
                                        wxHL_DEFAULT_STYLE, wxS("hyperlink"));
        break;
    case control_gauge:
        m_control = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                                wxDefaultValidator, wxS("gauge"));
        break;
    case control_check_list:
        m_control = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                       wxDefaultValidator, wxS("listBox"));
        break;
    default: break;  // kinds 65 to 70 show an empty widget
    }
}

// Finds the variable named in the record's text and keeps its type and slot. Success needs a
// changeable type and a slot above 0 and below the slot count: with 50 slots, 1 to 49 bind while 0
// and 50 do not. On failure slot and type are both 0, which marks the control as unbound.
bool wxPelgorSketchGUIObject::BindToModelVariable(model_hnd model, const tag_node_object *record)
{
    wxString name = GetCommentStringFromWord(record, 1);
    // Cleared before the lookup, so a text box whose variable is not found keeps no earlier
    // number.
    if (m_controlType == control_text_box) m_value = missing_value;
    if (m_controlType == control_radio_button) {
        wxString left, right;
        double number = 0;
        // A radio button's text holds both the variable's name and the number the button stands
        // for. Only the name goes into the lookup; the number becomes m_value.
        if (SplitNameValue(name, left, &right, number)) {
            name = left;
            m_value = number;
        } else {
            // a malformed text finds no variable
            m_value = missing_value;
        }
    }
    int64_t slot = 0;
    // Type 0 means that no variable was found; without a model or a record the lookup is not even
    // tried.
    int type = model && record ? var_slot_from_name(model, utf8(name).c_str(), nullptr, &slot, 1, 0) : 0;
    if (type && is_changeable_type(model, type) && slot > 0 && slot < slot_count(model)) {
        m_varType = static_cast<uint32_t>(type);
        m_valueSlot = slot;
        // For a radio button m_value is the number from its own text. Reading the current value
        // over it would lose what the button stands for.
        if (m_controlType != control_radio_button) m_value = ReadCurrentValue(model);
        return true;
    }
    m_valueSlot = 0;
    m_varType = 0;
    return false;
}

// Prefers the values of the running session and falls back on the model's own value vector; gives
// the missing value when neither exists or the slot is out of range. The slot is tested again here
// because it was stored earlier, while the count is taken from the model as it is now.
double wxPelgorSketchGUIObject::ReadCurrentValue(model_hnd model) const
{
    if (m_valueSlot <= 0 || m_valueSlot >= slot_count(model)) return missing_value;
    // The session's values are laid out by the slots of the session's model, so they may be
    // indexed only when that is the model asked for.
    if (run_ctx->sess_vals && session_model() == model) return run_ctx->sess_vals[m_valueSlot];
    tag_model_block *head = model_head(model);
    if (head && head->value_vector) return head->value_vector[m_valueSlot];
    return missing_value;
}

wxString wxPelgorSketchGUIObject::GetObjectLabelText(const tag_node_object *record)
{
    if (!record) return GetMessageText(key_cmt_default_button_text);
    wxString text = GetCommentStringFromWord(record, 0);
    // Placeholders are expanded before the line-break mark is replaced, so a mark that comes in
    // with an expanded text turns into a line break too.
    ExpandPlaceholders(m_sketchPanel ? m_sketchPanel->GetHost() : nullptr, m_sketchState, text);
    text.Replace(wxS("|<<NnN>>|"), wxS("\n"));
    return text;
}

void wxPelgorSketchGUIObject::SetControlBackgroundColour(wxWindow *control, const tag_node_object *record,
                                                         const wxColour &fallback)
{
    if (!control) return;
    // The record's own colour counts only when its flag bit 0x04 is set and a colour is really
    // stored; -1 means none. The fallback is used as passed in, without the conversion for
    // display.
    bool own = record && (record->extras & 0x04) && record->colour_b != -1;
    control->SetBackgroundColour(own ? get_display_colour(colour_from_packed(record->colour_b)) : fallback);
}

wxColour wxPelgorSketchGUIObject::GetViewBackgroundColour() const
{
    return get_display_colour(wxPelgorSketchPanel::GetSketchBackgroundColour(m_sketchState));
}

void wxPelgorSketchGUIObject::ShowNumber(double value)
{
    auto *box = dynamic_cast<wxTextCtrl *>(m_control);
    if (!box) return;
    // ChangeValue sends no text event, unlike SetValue, so a number shown by the program is not
    // taken for typing. %g keeps six significant digits: 0.5 shows as 0.5 and 1234567 as
    // 1.23457e+06. The missing value shows as an empty box.
    box->ChangeValue(value == missing_value ? wxString() : wxString::Format(wxS("%g"), value));
    box->Refresh();
}

void wxPelgorSketchGUIObject::SetInitialValue_wxTextCtrl()
{
    auto *box = dynamic_cast<wxTextCtrl *>(m_control);
    if (!box) return;
    if (m_variant == 1) {
        wxPelgorSketchHost *host = m_sketchPanel->GetHost();
        // No text event is sent here either, so OnRunNameChanged is not called for a name that
        // came from the host.
        box->ChangeValue(host ? host->GetRunNameText() : wxString());
        box->Refresh();
        return;
    }
    ShowNumber(m_value);
}

void wxPelgorSketchGUIObject::EnableGUIObject(bool enable)
{
    // A static text takes no input, so it is left alone instead of being greyed.
    if (!m_control || m_controlType == control_static_text) return;
    if (m_controlType == control_text_box) {
        // read-only, never greyed: the number stays readable while the sketch is edited
        if (auto *box = dynamic_cast<wxTextCtrl *>(m_control)) box->SetEditable(enable);
        return;
    }
    m_control->Enable(enable);
}

// Both settings move together: while the mouse belongs to the sketch the control cannot be
// operated, and it is released again when it gets the mouse back. Unlike PrepareForDrevlinOrGame,
// this does not ask whether a variable is bound.
void wxPelgorSketchGUIObject::SetPassMouseToParent(bool pass)
{
    passMouseToParent = pass;
    EnableGUIObject(!pass);
}

bool wxPelgorSketchGUIObject::IsStaticBox() const { return m_controlType == control_group_box; }

void wxPelgorSketchGUIObject::SetSelected(bool on)
{
    // A button keeps its colours; for it only the flag below changes.
    if (m_controlType != control_button) {
        // no sketch background preference exists: white, as the sketch starts
        wxColour colour = on ? selected_grey : *wxWHITE;
        if (inverted_colours_option()) colour = invert_colour_lightness(colour);
        SetBackgroundColour(colour);
        if (m_control) m_control->SetBackgroundColour(colour);
        Refresh();
    }
    selected = on;
}

// Sets the control's font for a zoom. The size always starts from the unscaled font of the record,
// the view or the control's defaults, never from the font now in use, so repeated calls do not add
// up: 10 points at zoom 1.5 give 15, and a later zoom of 2 gives 20, not 30. Without a control or
// a record nothing changes, not even the stored scale.
void wxPelgorSketchGUIObject::SetScale(double zoom)
{
    const tag_node_object *record = GetRecord();
    if (!m_control || !record) return;
    scale = zoom;
    tag_sketch_view *defaults = GetObjectDefaultsView(m_sketchState, record);
    // A size of the record's own needs both the flag bit 0x08 and a positive size. Failing that,
    // the view's default size is tried, and without either the control's standard font is taken.
    bool own_size = (record->extras & 0x08) && record->font.size > 0;
    bool view_size = defaults && view_record(defaults)->font.size > 0;
    wxFont font = own_size || view_size ? wxFont(GetSketchObjectFont(defaults, record))
                                        : m_control->GetDefaultAttributes().font;
    if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFractionalPointSize(font.GetFractionalPointSize() * zoom);
    m_control->SetFont(font);
    // Text entered into a text control follows its default style, so the font has to be given
    // there as well.
    if (auto *box = dynamic_cast<wxTextCtrl *>(m_control)) box->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, font));
}

bool wxPelgorSketchGUIObject::DrawToDC(wxDC &dc, bool noOutline, bool overlay)
{
    wxColour colour = GetBackgroundColour();
    dc.SetPen(noOutline ? *wxTRANSPARENT_PEN : wxPen(colour, 1));
    dc.SetBrush(wxBrush(colour));
    wxSize size = GetSize();
    // The window's size is in zoomed pixels and is divided back to sketch units: 300 pixels at
    // scale 1.5 draw 200 units. Only the background area is drawn here, not the control on it.
    dc.DrawRectangle(0, 0, static_cast<int>(size.x / scale), static_cast<int>(size.y / scale));
    return overlay;
}

// Makes the control ready for live use. The untyped pointers must be a model_hnd and a
// tag_node_object, as they are cast without a check. The old binding goes first, so the kinds that
// return early end up unbound.
void wxPelgorSketchGUIObject::PrepareForDrevlinOrGame(void *model, void *record)
{
    m_valueSlot = 0;
    m_varType = 0;
    auto *node = static_cast<const tag_node_object *>(record);
    if (m_controlType == control_static_text) CollectPlaceholders(GetObjectLabelText(node), m_placeholders);
    switch (m_controlType) {
    case control_button:
    case control_static_text:
    case control_group_box:
    case control_lookup_editor:
    case control_date_picker:
    case control_calendar:
    case control_hyperlink:
    case control_gauge:
    case control_check_list: return;
    case control_text_box:
        if (m_variant == 1) {
            // The run name may have changed since the box was made, so it is fetched from the host
            // again.
            SetInitialValue_wxTextCtrl();
            return;
        }
        break;
    case control_choice:
    case control_list_box:
        if (m_variant == 1) {
            // a range's elements are known once the model is prepared: the list shows them now
            if (m_control) {
                // The casts sort out which control it is: the one that does not match is null and
                // FillSubscriptControl skips it. The control is enabled without a binding, as it
                // stands for a range and not for a variable.
                FillSubscriptControl(node, dynamic_cast<wxListBox *>(m_control), dynamic_cast<wxChoice *>(m_control));
                m_control->Enable(true);
            }
            return;
        }
        break;
    default: break;
    }
    // The remaining kinds need a variable that can be changed. Without one the control is
    // disabled, since it has no slot that a change could go to, and a text box keeps the text it
    // had.
    bool bound = BindToModelVariable(static_cast<model_hnd>(model), node);
    if (m_controlType == control_text_box && bound) ShowNumber(m_value);
    if (m_control) m_control->Enable(bound);
}

void wxPelgorSketchGUIObject::RefreshPlaceholders()
{
    const tag_node_object *record = GetRecord();
    if (!record || !m_control) return;
    // Only these kinds have their label renewed from the record's text; the others are left as
    // they are.
    if (m_controlType != control_static_text && m_controlType != control_button && m_controlType != control_check_box &&
        m_controlType != control_radio_button && m_controlType != control_group_box)
        return;
    wxString label = GetObjectLabelText(record);
    // Setting the label only when it differs spares a redraw on each refresh that changes nothing.
    if (m_control->GetLabel() != label) m_control->SetLabel(label);
}

// Gives the element symbols of the subscript range named in the record, in the order of the
// range's family entry. No record, no model, an unknown name or a symbol that is not a range gives
// an empty list.
std::vector<uint32_t> wxPelgorSketchGUIObject::GetSubscriptMap(model_hnd model)
{
    std::vector<uint32_t> elements;
    const tag_node_object *record = GetRecord();
    if (!record || !model) return elements;
    // Blanks around the name are cut off, as they would keep the symbol from being found.
    std::string name = utf8(GetCommentStringFromWord(record, 1).Trim(true).Trim(false));
    uint32_t range = name.empty() ? 0 : find_symbol(model, name.data(), 0);
    const tag_sym_entry *e = range ? sym_entry(model, range) : nullptr;
    if (!e || e->type != FVAR) return elements;
    const uint32_t *family = GetSubscriptFamilyEntry(model, e->range_record);
    if (!family) return elements;
    // The entry holds its element count at index 1 and the elements from index 3 on: a count of 2
    // yields family[3] and family[4].
    for (uint32_t i = 0; i < family[1]; i++) elements.push_back(family[3 + i]);
    return elements;
}

// Refills whichever of the two controls is given; either may be null. The old names are cleared
// before the range is looked up, so a name that is no range does not leave stale entries behind.
void wxPelgorSketchGUIObject::FillSubscriptControl(const tag_node_object *record, wxListBox *listBox, wxChoice *choice)
{
    if (listBox) {
        // Frozen until all names and selections are in, so the control is redrawn once. A Freeze
        // needs its Thaw at the end, so a return added in between would leave the control frozen.
        listBox->Freeze();
        listBox->Clear();
    }
    if (choice) {
        choice->Freeze();
        choice->Clear();
    }
    model_hnd model = GetModel();
    std::string name = utf8(GetCommentStringFromWord(record, 1).Trim(true).Trim(false));
    uint32_t range = model && !name.empty() ? find_symbol(model, name.data(), 0) : 0;
    const tag_sym_entry *e = range ? sym_entry(model, range) : nullptr;
    // only a subscript range has an element list; any other name leaves the control empty
    if (e && e->type == FVAR && GetSubscriptFamilyEntry(model, e->range_record)) {
        wxArrayString names;
        std::vector<bool> flagged;
        int32_t prefix_length = 0;
        PopulateSubscriptElements(model, &names, nullptr, nullptr, nullptr, nullptr, nullptr, wxString(), prefix_length,
                                  wxString(), range, nullptr, nullptr, &flagged);
        if (listBox) listBox->Append(names);
        if (choice) choice->Append(names);
        bool chosen = false;
        // names and flagged run in parallel, and the loop stops at the shorter of them. A
        // multiple-choice list selects each flagged element, while a choice can show just one and
        // takes the first: with flags 0, 1, 1 the list selects entries 1 and 2 and the choice
        // shows entry 1.
        for (size_t i = 0; i < names.size() && i < flagged.size(); i++) {
            if (listBox) {
                if (flagged[i]) listBox->SetSelection(static_cast<int>(i));
                else listBox->Deselect(static_cast<int>(i));
            }
            if (choice && !chosen && flagged[i]) {
                choice->SetSelection(static_cast<int>(i));
                chosen = true;
            }
        }
    }
    if (listBox) listBox->Thaw();
    if (choice) choice->Thaw();
}
