// The valve options panel.
#include "gui/sketch/wxPelgorValveEditorDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// Edits one valve's record in place. Populate stores the sketch part and the valve's index, then
// shows the record's values in the controls. The change handlers find the record again through
// Record, write their field and end in Written, which sets the undo point and has the host redraw
// the valve. They do nothing while m_populating is set. Closing goes through the host, so no
// handler destroys the panel itself.
constexpr uint8_t own_colour = 0x01;
// The text position each entry stores: below, above, right, left.
const int side_codes[] = {1, 3, 4, 2};
// Pairs with side_codes by index, so both lists must keep the same order and length: entry 2 shows
// the label for right and stores 4.
const long side_labels[] = {key_text_place_below, key_text_place_above, key_text_place_right, key_text_place_left};

wxSizerFlags label_flags() { return wxSizerFlags().CentreVertical().Border(wxALL, 5); }

}  // namespace

// The host is kept as a plain pointer and not owned; it may be null, so its uses test it first.
wxPelgorValveEditorDialog::wxPelgorValveEditorDialog(wxPelgorObjectPaneHost *host) : m_topWindow(host) {}

bool wxPelgorValveEditorDialog::Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size,
                                       long style)
{
    // Stops command events of the child controls from travelling on to the parent window's
    // handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, position, size, style, wxS("panel"))) return false;
    SetName(GetMessageText(key_pane_valve_options));
    CreateControls();
    return true;
}

void wxPelgorValveEditorDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The controls of the group take the static box as their parent, while the close button
    // belongs to the panel itself.
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_pane_valve_options));
    wxWindow *box = group->GetStaticBox();
    // Three columns: each row must add a label, a control and a spacer. Leaving out the spacer
    // would move the next row's label into the third column.
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, wxSizerFlags().Expand());
    top->Add(group, wxSizerFlags().Expand().Border(wxALL, 5));

    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_name_position)), label_flags());
    m_positionChoice = new wxChoice(box, wxID_ANY);
    m_positionChoice->SetName(GetMessageText(key_panel_name_position));
    for (long label : side_labels) m_positionChoice->Append(GetMessageText(label));
    grid->Add(m_positionChoice, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
    grid->AddSpacer(5);

    m_colourLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_colour_button));
    grid->Add(m_colourLabel, label_flags());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    m_defaultColourCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_default));
    m_defaultColourCheck->SetName(GetMessageText(key_panel_colour_button) + wxS(" ") + GetMessageText(key_panel_default));
    m_colourButton = new wxButton(box, wxID_ANY, wxString());
    m_colourButton->SetName(GetMessageText(key_panel_colour_button));
    row->Add(m_defaultColourCheck, label_flags());
    row->Add(m_colourButton, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    grid->Add(row, wxSizerFlags().Expand().CentreVertical());
    grid->AddSpacer(5);

    auto *closeButton = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close));
    top->Add(closeButton, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));

    m_positionChoice->Bind(wxEVT_CHOICE, &wxPelgorValveEditorDialog::OnPosition, this);
    m_defaultColourCheck->Bind(wxEVT_CHECKBOX, &wxPelgorValveEditorDialog::OnDefaultColour, this);
    m_colourButton->Bind(wxEVT_BUTTON, &wxPelgorValveEditorDialog::OnColour, this);
    closeButton->Bind(wxEVT_BUTTON, &wxPelgorValveEditorDialog::OnCloseButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorValveEditorDialog::OnClose, this);
    Bind(wxEVT_DESTROY, &wxPelgorValveEditorDialog::OnDestroy, this);
    BindEscapeToClose(this);
}

// Returns the valve the panel points at, or null. A pointer is not kept between events, because
// the node at this index can change while the panel is open.
tag_node_object *wxPelgorValveEditorDialog::Record()
{
    if (!m_sketchState || m_objectIndex == no_sketch_object || m_objectIndex > 0xFFFF) return nullptr;
    tag_node_object *valve = GetSketchNode(part_view(m_sketchState), static_cast<int>(m_objectIndex));
    // If the index now leads to nothing or to another kind of object, the panel forgets its
    // target. Later calls then stop at the first test until Populate sets a new one.
    if (valve && valve->kind == sketch_kind_valve) return valve;
    m_sketchState = nullptr;
    m_objectIndex = no_sketch_object;
    return nullptr;
}

// Call after the field is written, and while m_objectIndex still names the valve, since the redraw
// uses it. Without a host there is neither undo point nor redraw.
void wxPelgorValveEditorDialog::Written()
{
    if (!m_topWindow) return;
    m_topWindow->URPoint(GetMessageText(key_undo_valve_edit), 1, -1);
    m_topWindow->RefreshSketchObject(static_cast<int>(m_objectIndex));
}

void wxPelgorValveEditorDialog::Populate(tag_model_window_part *part, uint32_t index, bool colourEditing)
{
    // The target is stored before anything else because Record reads these members.
    m_sketchState = part;
    m_objectIndex = index;
    m_colourEditing = colourEditing;
    if (!part) {
        ClosePanel();
        return;
    }
    const tag_node_object *valve = Record();
    if (!valve) return;
    // From here until the end the handlers ignore events, so filling the controls cannot write
    // back to the record or add an undo point.
    m_populating = true;
    // A stored position that is not in side_codes shows as entry 0, below; the record itself stays
    // unchanged. A stored 4 gives entry 2.
    int entry = 0;
    for (int i = 0; i < 4; i++)
        if (side_codes[i] == valve->label_position) entry = i;
    m_positionChoice->SetSelection(entry);
    if (valve->extras & own_colour) {
        m_colourButton->SetBackgroundColour(colour_from_packed(valve->colour_a));
        m_defaultColourCheck->SetValue(false);
    } else {
        // Without an own colour the button shows the view's border colour. A transparent one could
        // not be seen on the button, so the system's button text colour stands in.
        wxColour colour = GetViewBorderColour(part_view(part), part->model, false);
        if (is_transparent(colour)) colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        m_colourButton->SetBackgroundColour(colour);
        m_defaultColourCheck->SetValue(true);
    }
    // Must come after the check box is set, since the colour button's state depends on it.
    EnableWindows();
    m_populating = false;
}

// The index is read after Populate on purpose: if the valve is gone, Record has reset it, and the
// caller gets no_sketch_object.
uint32_t wxPelgorValveEditorDialog::Repopulate()
{
    if (!m_sketchState) return no_sketch_object;
    Populate(m_sketchState, m_objectIndex, m_colourEditing);
    return m_objectIndex;
}

// The colour button needs both colour editing and an unticked default box; the label and the box
// need only colour editing.
void wxPelgorValveEditorDialog::EnableWindows()
{
    m_colourLabel->Enable(m_colourEditing);
    m_defaultColourCheck->Enable(m_colourEditing);
    m_colourButton->Enable(m_colourEditing && !m_defaultColourCheck->GetValue());
}

void wxPelgorValveEditorDialog::ClosePanel()
{
    if (m_topWindow) m_topWindow->CloseObjectPane(property_pane_valve, true);
}

void wxPelgorValveEditorDialog::OnClose(wxCloseEvent &) { ClosePanel(); }
void wxPelgorValveEditorDialog::OnCloseButton(wxCommandEvent &) { ClosePanel(); }

void wxPelgorValveEditorDialog::OnPosition(wxCommandEvent &)
{
    tag_node_object *valve = m_populating ? nullptr : Record();
    // GetSelection gives -1 when nothing is selected, which the range test below rejects before
    // side_codes is indexed.
    const int entry = m_positionChoice->GetSelection();
    if (!valve || entry < 0 || entry > 3) return;
    valve->label_position = static_cast<int8_t>(side_codes[entry]);
    // the flow's name follows to its new side
    if (wxPelgorSketchPanel *sketch = m_topWindow ? m_topWindow->GetSketchPanel() : nullptr)
        sketch->AlignValveAndFlowWord(static_cast<int>(m_objectIndex));
    Written();
}

void wxPelgorValveEditorDialog::OnDefaultColour(wxCommandEvent &)
{
    tag_node_object *valve = m_populating ? nullptr : Record();
    if (valve) {
        const bool useDefault = m_defaultColourCheck->GetValue();
        // Further writes go through the pointer returned here, which may be null. Ticking the box
        // clears the flag and leaves colour_a as it was; unticking sets the flag and then fills
        // colour_a.
        valve = set_own_flag(part_view(m_sketchState), static_cast<int>(m_objectIndex), own_colour, !useDefault);
        // the valve keeps the colour it is shown in
        if (valve && !useDefault) valve->colour_a = static_cast<int32_t>(m_colourButton->GetBackgroundColour().GetRGB());
        if (valve) Written();
    }
    // Runs even when no valve was found, so the colour button still follows the check box.
    EnableWindows();
}

void wxPelgorValveEditorDialog::OnColour(wxCommandEvent &)
{
    // Tested before the colour dialog opens, so that nobody is asked for a colour that has no
    // valve to go to.
    if (m_populating || !Record()) return;
    wxColour colour = m_colourButton->GetBackgroundColour();
    // A cancelled choice leaves button, record and undo list untouched.
    if (!choose_panel_colour(this, colour)) return;
    m_colourButton->SetBackgroundColour(colour);
    tag_node_object *valve = set_own_flag(part_view(m_sketchState), static_cast<int>(m_objectIndex), own_colour, true);
    if (!valve) return;
    // GetRGB packs red in the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF, or 33023.
    valve->colour_a = static_cast<int32_t>(colour.GetRGB());
    Written();
    EnableWindows();
}
