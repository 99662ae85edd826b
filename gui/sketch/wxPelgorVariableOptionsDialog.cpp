// The variable options panel.
#include "gui/sketch/wxPelgorVariableOptionsDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valnum.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// The line style word each entry of the list stores, and its pen; keep in step.
const long line_style_labels[] = {key_line_solid, key_panel_line_short_dash, key_panel_line_dot,
                                  key_panel_line_dot_dash, key_panel_line_long_dash};
// The position in this list is the number stored in values[0], so 2 means dotted. Reordering the
// entries would change how existing records are shown; new styles belong at the end.
const wxPenStyle line_style_pens[] = {wxPENSTYLE_SOLID, wxPENSTYLE_SHORT_DASH, wxPENSTYLE_DOT, wxPENSTYLE_DOT_DASH,
                                      wxPENSTYLE_LONG_DASH};
// Stops the build when one list gains an entry and the other does not, as the fill loop indexes
// both with one count.
static_assert(sizeof line_style_labels / sizeof line_style_labels[0] ==
              sizeof line_style_pens / sizeof line_style_pens[0]);
constexpr int line_style_count = static_cast<int>(sizeof line_style_pens / sizeof line_style_pens[0]);

// The drawing reads the width as a signed byte: wider lines would come out as 1.
constexpr int max_line_width = 127;

wxSizerFlags label_flags() { return wxSizerFlags().CentreVertical().Border(wxALL, 5); }
wxSizerFlags control_flags() { return wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5); }

}  // namespace

// Draws black on white into a new bitmap and returns it. A doubled line is two parallel strokes
// around the middle instead of one through it.
wxBitmap line_style_bitmap(int penStyle, int width, int height, int thickness, bool doubled)
{
    wxBitmap bitmap(width, height);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, thickness, static_cast<wxPenStyle>(penStyle)));
    if (doubled) {
        // The gap is at least 2, so thin strokes stay apart: height 16 and thickness 1 give lines
        // at y 6 and y 10. With thickness 4 they lie at 4 and 12.
        const int gap = std::max(2, thickness);
        dc.DrawLine(1, height / 2 - gap, width - 1, height / 2 - gap);
        dc.DrawLine(1, height / 2 + gap, width - 1, height / 2 + gap);
    } else {
        dc.DrawLine(1, height / 2, width - 1, height / 2);
    }
    // The bitmap must be released from the drawing context before it is handed out, because a
    // bitmap still selected there cannot be reliably used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxPelgorVariableOptionsDialog::wxPelgorVariableOptionsDialog(wxPelgorObjectPaneHost *host)
    : wxPelgorSketchObjectDialogBase(host)
{
}

bool wxPelgorVariableOptionsDialog::Create(wxWindow *parent, wxWindowID id, const wxPoint &position,
                                           const wxSize &size, long style)
{
    // Keeps the controls' command events from reaching the parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, position, size, style, wxS("panel"))) return false;
    SetName(GetMessageText(key_pane_variable_options));
    CreateControls();
    return true;
}

void wxPelgorVariableOptionsDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Stays empty until Populate puts in the variable's name.
    m_titleText = new wxStaticText(this, wxID_STATIC, wxString());
    top->Add(m_titleText, wxSizerFlags().Expand().Border(wxALL, 5));

    // appearance
    auto *look = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_panel_appearance));
    wxWindow *box = look->GetStaticBox();
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    look->Add(grid, wxSizerFlags(1).Expand());
    top->Add(look, wxSizerFlags().Expand().Border(wxALL, 5));

    m_shapeLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_shape));
    m_shapeChoice = new wxChoice(box, wxID_ANY);
    m_shapeChoice->SetName(GetMessageText(key_shape));
    FillShapeChoice();
    grid->Add(m_shapeLabel, label_flags());
    grid->Add(m_shapeChoice, control_flags());

    m_hideShadowCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_hide_shadow));
    // Fills the label column, so that the check box lands in the control column and the two-column
    // rows below stay aligned.
    grid->AddSpacer(5);
    grid->Add(m_hideShadowCheck, control_flags());

    // a row of a default check box and the button that chooses an own value
    auto default_row = [&](long label, wxCheckBox *&check, wxButton *&button, const wxString &buttonLabel,
                           wxStaticText **rowLabel) {
        auto *text = new wxStaticText(box, wxID_STATIC, GetMessageText(label));
        // Only the border and fill rows hand in a place to keep their label; the font and text
        // colour rows pass null because their labels are not needed later.
        if (rowLabel) *rowLabel = text;
        check = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_default));
        // Four check boxes carry the same visible text, so the row's label is put in front of it
        // to tell their names apart.
        check->SetName(GetMessageText(label) + wxS(" ") + GetMessageText(key_panel_default));
        button = new wxButton(box, wxID_ANY, buttonLabel);
        button->SetName(GetMessageText(label));
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(check, label_flags());
        row->Add(button, wxSizerFlags(1).Expand().Border(wxALL, 5));
        grid->Add(text, label_flags());
        grid->Add(row, wxSizerFlags(1).Expand().CentreVertical());
    };
    default_row(key_panel_font, m_defaultFontCheck, m_fontButton, wxString(), nullptr);
    default_row(key_text_colour, m_defaultTextColourCheck, m_textColourButton, GetMessageText(key_panel_colour_button),
                nullptr);
    default_row(key_border_colour, m_defaultOutlineCheck, m_outlineColourButton, wxString(), &m_outlineLabel);
    default_row(key_fill_colour, m_defaultFillCheck, m_fillColourButton, wxString(), &m_fillLabel);

    m_internalFillLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_internal_fill));
    m_internalFillChoice = new wxChoice(box, wxID_ANY);
    // The entry number is what OnInternalFillStyle stores: 0 for the whole, 1 for the inner part.
    // The order of these two calls therefore matters.
    m_internalFillChoice->Append(GetMessageText(key_panel_internal_fill_whole));
    m_internalFillChoice->Append(GetMessageText(key_panel_internal_fill_inner));
    m_internalFillChoice->SetName(GetMessageText(key_panel_internal_fill));
    grid->Add(m_internalFillLabel, label_flags());
    grid->Add(m_internalFillChoice, control_flags());

    m_lineStyleLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_line_style));
    m_lineStyleCombo = new wxBitmapComboBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                            wxCB_READONLY);
    m_lineStyleCombo->SetName(GetMessageText(key_panel_line_style));
    const int icon = sketch_icon_size();
    // Entries are added in index order, since selection and stored style are the same number. Each
    // picture is twice as wide as high, which leaves room for the dash pattern.
    for (int i = 0; i < line_style_count; i++)
        m_lineStyleCombo->Append(GetMessageText(line_style_labels[i]),
                                 line_style_bitmap(line_style_pens[i], 2 * icon, icon));
    grid->Add(m_lineStyleLabel, label_flags());
    grid->Add(m_lineStyleCombo, control_flags());

    m_lineWidthLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_line_width));
    wxIntegerValidator<int> width;
    // Limits what can be typed, but the field can still be left empty, so OnLineWidthKillFocus
    // checks the value again.
    width.SetRange(1, max_line_width);
    m_lineWidthText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, width);
    m_lineWidthText->SetName(GetMessageText(key_panel_line_width));
    m_lineWidthUnitLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_pixels));
    auto *widthRow = new wxBoxSizer(wxHORIZONTAL);
    widthRow->Add(m_lineWidthText, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    widthRow->Add(m_lineWidthUnitLabel, label_flags());
    grid->Add(m_lineWidthLabel, label_flags());
    grid->Add(widthRow, wxSizerFlags().Expand().CentreVertical());

    // the name's place
    auto *textGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_panel_text_group));
    wxWindow *textBox = textGroup->GetStaticBox();
    auto *textGrid = new wxFlexGridSizer(2, 0, 0);
    textGrid->AddGrowableCol(1);
    textGroup->Add(textGrid, wxSizerFlags().Expand());
    top->Add(textGroup, wxSizerFlags().Expand().Border(wxALL, 5));
    m_textPositionLabel = new wxStaticText(textBox, wxID_STATIC, GetMessageText(key_panel_text_position));
    m_textPositionChoice = new wxChoice(textBox, wxID_ANY);
    m_textPositionChoice->SetName(GetMessageText(key_panel_text_position));
    FillTextPositionChoice();
    m_alignmentLabel = new wxStaticText(textBox, wxID_STATIC, GetMessageText(key_panel_alignment));
    m_alignmentChoice = new wxChoice(textBox, wxID_ANY);
    m_alignmentChoice->SetName(GetMessageText(key_panel_alignment));
    FillAlignmentChoice();
    textGrid->Add(m_textPositionLabel, label_flags());
    textGrid->Add(m_textPositionChoice, control_flags());
    textGrid->Add(m_alignmentLabel, label_flags());
    textGrid->Add(m_alignmentChoice, control_flags());

    // close, and the equation
    auto *buttons = new wxGridSizer(2, 0, 0);
    auto *closeButton = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close));
    buttons->Add(closeButton, wxSizerFlags().Left().CentreVertical().Border(wxALL, 5));
    auto *equationRow = new wxBoxSizer(wxHORIZONTAL);
    m_equationLabel = new wxStaticText(this, wxID_STATIC, GetMessageText(key_context_edit_variable));
    // The button has only a picture, so the name set on the next line is what describes it to a
    // screen reader.
    m_equationButton = new wxBitmapButton(this, wxID_ANY, LoadSvgBitmap(wxS("function.svg"), 16, 16));
    m_equationButton->SetName(GetMessageText(key_context_edit_variable));
    equationRow->Add(m_equationLabel, label_flags());
    equationRow->Add(m_equationButton, label_flags());
    buttons->Add(equationRow, wxSizerFlags().Right().CentreVertical());
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 5));

    m_shapeChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableOptionsDialog::OnShape, this);
    m_hideShadowCheck->Bind(wxEVT_CHECKBOX, &wxPelgorVariableOptionsDialog::OnHideShadow, this);
    m_defaultFontCheck->Bind(wxEVT_CHECKBOX, &wxPelgorVariableOptionsDialog::OnDefaultFont, this);
    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnFont, this);
    m_defaultTextColourCheck->Bind(wxEVT_CHECKBOX, &wxPelgorVariableOptionsDialog::OnDefaultTextColour, this);
    m_textColourButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnTextColour, this);
    m_defaultOutlineCheck->Bind(wxEVT_CHECKBOX, &wxPelgorVariableOptionsDialog::OnDefaultOutline, this);
    m_outlineColourButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnOutlineColour, this);
    m_defaultFillCheck->Bind(wxEVT_CHECKBOX, &wxPelgorVariableOptionsDialog::OnDefaultFill, this);
    m_fillColourButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnFillColour, this);
    m_internalFillChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableOptionsDialog::OnInternalFillStyle, this);
    m_lineStyleCombo->Bind(wxEVT_COMBOBOX, &wxPelgorVariableOptionsDialog::OnLineStyle, this);
    // The width is taken when the field loses focus, not at each key: typing 12 gives one edit
    // instead of one for 1 and another for 12.
    m_lineWidthText->Bind(wxEVT_KILL_FOCUS, &wxPelgorVariableOptionsDialog::OnLineWidthKillFocus, this);
    m_textPositionChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableOptionsDialog::OnTextPosition, this);
    m_alignmentChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableOptionsDialog::OnAlignment, this);
    closeButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnCloseButton, this);
    m_equationButton->Bind(wxEVT_BUTTON, &wxPelgorVariableOptionsDialog::OnEditEquation, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorVariableOptionsDialog::OnClose, this);
    Bind(wxEVT_DESTROY, &wxPelgorVariableOptionsDialog::OnDestroy, this);
    BindEscapeToClose(this);
}

// Fills the controls from the record without writing to it. Values the controls cannot show are
// replaced on screen only.
void wxPelgorVariableOptionsDialog::Populate(tag_model_window_part *part, uint32_t index)
{
    // Must come first, because Record looks up the word that Attach has set.
    Attach(part, index);
    const tag_node_object *record = Record();
    if (!record) return;
    m_titleText->SetLabel(GetMessageText(key_panel_variable_title) + wxS(" : ") +
                          get_wxstring_varname_formatted_for_display(part->model,
                                                                     static_cast<uint32_t>(record->reference), 0, 1));
    ShowShape(record);
    m_hideShadowCheck->SetValue(record_shadow_byte(record) != 0);
    ShowFont(record);
    ShowOutlineColour(record);
    ShowFillColour(record);
    // Any stored value other than 1 shows as the first entry.
    m_internalFillChoice->SetSelection(record->values[1] == 1 ? 1 : 0);
    // A style outside 0 to 4 shows as solid. The record keeps its number until the user picks an
    // entry.
    const int style = record->values[0];
    m_lineStyleCombo->SetSelection(style >= 0 && style < line_style_count ? style : 0);
    // The byte is read as signed, and 0 counts as 1. A stored 3 shows 3, while 200 reads as -56
    // and is raised to 1 by the next line.
    m_shownLineWidth = record->size_byte ? static_cast<int8_t>(record->size_byte) : 1;
    if (m_shownLineWidth < 1) m_shownLineWidth = 1;
    // ChangeValue sends no text event, unlike SetValue. The number shown here is the one
    // OnLineWidthKillFocus compares with.
    m_lineWidthText->ChangeValue(wxString::Format(wxS("%d"), m_shownLineWidth));
    ShowTextPosition(record);
    // The list is indexed by the stored byte; anything above 2 is shown as entry 2.
    m_alignmentChoice->SetSelection(std::min<int>(record_alignment_byte(record), 2));
    // Comes after the values are shown, and sets which controls can be used for this word's shape.
    UpdateControls();
    Layout();
    // Refresh only marks the panel as needing paint; Update then paints it at once rather than
    // with the next paint event.
    Refresh(true);
    Update();
    // Cleared last, so that nothing done while filling the controls leaves the panel marked as
    // changed.
    m_changed = false;
}

// Shows the same word again, for example after its record was changed elsewhere. The index is read
// after Populate, so the caller gets whatever the lookup left there.
uint32_t wxPelgorVariableOptionsDialog::Repopulate()
{
    if (!m_sketchState) return no_sketch_object;
    Populate(m_sketchState, m_objectIndex);
    return m_objectIndex;
}

// Only asks the host to close the pane; without a host nothing happens.
void wxPelgorVariableOptionsDialog::ClosePanel()
{
    if (m_topWindow) m_topWindow->CloseObjectPane(property_pane_variable, true);
}

void wxPelgorVariableOptionsDialog::OnClose(wxCloseEvent &) { ClosePanel(); }
void wxPelgorVariableOptionsDialog::OnCloseButton(wxCommandEvent &) { ClosePanel(); }

void wxPelgorVariableOptionsDialog::UpdateControls()
{
    // The base class sets the state of the shared controls first; this override then adds the ones
    // that exist only here.
    wxPelgorSketchObjectDialogBase::UpdateControls();
    const tag_node_object *record = Record();
    // Only the low five bits of the shape hold its code: 0x28 gives 8, so the line controls are
    // disabled. Without a record the code is -1, which leaves them enabled, and their handlers
    // then return without writing.
    const int code = record ? record->shape & 0x1F : -1;
    const bool lines = !(code == 0 || code == 8);
    for (wxWindow *w : std::initializer_list<wxWindow *>{m_lineStyleLabel, m_lineStyleCombo, m_internalFillLabel,
                                                         m_internalFillChoice, m_lineWidthLabel, m_lineWidthText,
                                                         m_lineWidthUnitLabel})
        if (w) w->Enable(lines);
}

void wxPelgorVariableOptionsDialog::OnInternalFillStyle(wxCommandEvent &)
{
    tag_node_object *record = Record();
    // The selection is -1 when nothing is chosen, and that must not reach the record.
    const int entry = m_internalFillChoice->GetSelection();
    if (!record || entry < 0) return;
    // The entry number is stored as it is, matching how Populate reads values[1].
    record->values[1] = entry;
    Written(key_undo_internal_fill);
}

void wxPelgorVariableOptionsDialog::OnLineStyle(wxCommandEvent &)
{
    tag_node_object *record = Record();
    const int entry = m_lineStyleCombo->GetSelection();
    if (!record || entry < 0) return;
    // Stored unconverted, as an index into line_style_pens, not as a wxPenStyle value.
    record->values[0] = entry;
    Written(key_undo_line_style);
}

// Turns the typed text into a width from 1 to 127, shows the result and writes it only if it
// differs from the width shown before.
void wxPelgorVariableOptionsDialog::OnLineWidthKillFocus(wxFocusEvent &event)
{
    // Lets the text control handle the loss of focus as well; without it the native control may
    // misbehave, for instance in drawing its caret.
    event.Skip();
    tag_node_object *record = Record();
    if (!record) return;
    long value = 0;
    // Empty text, letters, 0 and negative numbers all become 1. The next line brings large numbers
    // down, so 300 becomes 127.
    if (!m_lineWidthText->GetValue().ToLong(&value, 10) || value < 1) value = 1;
    if (value > max_line_width) value = max_line_width;
    // Puts the corrected number in the field even when nothing is written, so the field never
    // keeps text that was not accepted.
    m_lineWidthText->ChangeValue(wxString::Format(wxS("%ld"), value));
    // leaving the field without a change is no edit
    if (value == m_shownLineWidth) return;
    // Remembered so that leaving the field again with the same number adds no second undo point. A
    // record whose odd byte was shown as 1 is likewise not rewritten just by passing through the
    // field.
    m_shownLineWidth = static_cast<int>(value);
    record->size_byte = static_cast<uint8_t>(value);
    Written(key_undo_line_width);
}

// Changes nothing in the record. It passes the host both the variable's symbol, taken from the
// record, and the index of this word in the sketch.
void wxPelgorVariableOptionsDialog::OnEditEquation(wxCommandEvent &)
{
    const tag_node_object *record = Record();
    if (!record || !m_topWindow) return;
    const uint32_t symbol = static_cast<uint32_t>(record->reference);
    m_topWindow->EditVariableEquation(symbol, static_cast<int>(m_objectIndex), 0);
}
