// The arrow options panel.
#include "gui/sketch/wxPelgorArrowOptionsDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdata.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/settings/font_records.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/sketch/wxPelgorVariableOptionsDialog.h"

namespace {

// Style flags of an arrow: own colour, and the sign font's own colour, size, style, face.
constexpr uint8_t arrow_own_colour = 0x01;
// The four sign flags share the extras byte with arrow_own_colour. A clear flag means the value
// comes from the default font, whatever the record's own font holds.
constexpr uint8_t sign_own_colour = 0x02;
constexpr uint8_t sign_own_size = 0x08;
constexpr uint8_t sign_own_style = 0x10;
constexpr uint8_t sign_own_face = 0x20;
// Kept in the route byte next to the shape number. shape_kind masks it out, so hiding the head
// does not change the shape: route 0x24 & 0x9F gives 4, the same as 0x04.
constexpr uint8_t shape_no_head = 0x20;
constexpr uint8_t option_cross_bars = 0x01;
// Placement shares byte14 with option_cross_bars, so each handler that writes one has to keep the
// bits of the other.
constexpr uint8_t placement_bits = 0xC0;
constexpr int double_line_shape = 4;
constexpr uint8_t label_polarity = 1;  // the record carries a label text instead of a sign

// The line style rows: label, appended width digit (0 none), stored code, pen, thickness,
// doubled; the last five rows only for arrows of the shape that may be drawn doubled.
struct line_row {
    // A message key, not text; several rows share one key and differ by the digit appended to it.
    long label;
    int digit, code;
    wxPenStyle pen;
    int thickness;
    bool doubled;
};
// A row's position is also its position in the combo box, and OnLineStyle indexes the table with
// the selection. Codes are not positions: code 2 is row 1 and code 1 is row 2. The doubled rows
// have to stay last, because arrows of other shapes are offered only the front of the table.
const line_row line_rows[] = {
    {key_line_solid, 0, 0, wxPENSTYLE_SOLID, 1, false},   {key_line_dotted, 0, 2, wxPENSTYLE_DOT, 1, false},
    {key_line_dashed, 0, 1, wxPENSTYLE_SHORT_DASH, 1, false}, {key_line_width, 2, 12, wxPENSTYLE_SOLID, 2, false},
    {key_line_width, 3, 13, wxPENSTYLE_SOLID, 3, false},  {key_line_width, 4, 14, wxPENSTYLE_SOLID, 4, false},
    {key_line_width, 5, 15, wxPENSTYLE_SOLID, 5, false},  {key_line_width, 6, 16, wxPENSTYLE_SOLID, 6, false},
    {key_panel_double_line, 2, 21, wxPENSTYLE_SOLID, 1, true}, {key_panel_double_line, 3, 22, wxPENSTYLE_SOLID, 1, true},
    {key_panel_double_line, 4, 23, wxPENSTYLE_SOLID, 1, true}, {key_panel_double_line, 5, 24, wxPENSTYLE_SOLID, 2, true},
    {key_panel_double_line, 6, 25, wxPENSTYLE_SOLID, 2, true},
};
// The number of rows before the first doubled one, kept by hand: a new single line row has to go
// before the doubled rows and raise this count.
constexpr int single_line_rows = 8;
constexpr int line_row_count = static_cast<int>(sizeof line_rows / sizeof line_rows[0]);

// The choice is filled in this order and its selection indexes the array. The blank in row 0
// stands for no sign and is stored as 0, not as a space.
const char polarity_rows[] = {' ', '+', '-', 'S', 'O', 'Y', 'N', 'U', '?'};
constexpr int polarity_row_count = static_cast<int>(sizeof polarity_rows);

// Placement rows: bits 6 and 7 of the options byte.
const uint8_t placement_rows[] = {0x40, 0x00, 0xC0, 0x80};
// Runs parallel to placement_rows: entry i names the place whose bits are in entry i there, so the
// two are reordered together.
const long placement_labels[] = {key_panel_sign_head_left, key_panel_sign_bend_left, key_panel_sign_head_right,
                                 key_panel_sign_bend_right};

// Drops bits 5 and 6 of route, bit 5 being the missing arrowhead, and leaves the number that is
// compared with double_line_shape.
int shape_kind(const tag_arrow_object *arrow) { return arrow->route & 0x9F; }

// The whole arrow, to change and write back when its length may change.
struct arrow_copy {
    tag_arrow_object header{};
    std::vector<tag_arrow_point> points;
    int32_t colour = -1;
    yfont font{};
    std::string label;
};

// Takes the record apart into values the copy owns, so the points and the label do not depend on
// the record while it is being replaced.
arrow_copy read_arrow(tag_arrow_object *arrow)
{
    arrow_copy c;
    c.header = *arrow;
    c.points.assign(arrow_points(arrow), arrow_points(arrow) + arrow->n_points);
    c.colour = arrow_colour(arrow);
    arrow_font(arrow, &c.font);
    // Without any style flag the sign has no colour of its own; -1 marks that, and OnFont tests
    // for it before it takes the colour over.
    if (!arrow->extras) c.font.colour = -1;
    // An arrow without a name leaves the label empty, and write_arrow then passes an empty string
    // rather than null.
    if (const char *name = arrow_name(arrow)) c.label = name;
    return c;
}

// Stores the copy under the same index, then looks the record up again instead of reusing the
// pointer the copy was read from. Null means nothing usable was stored, and callers then skip
// Written, so no undo point is made.
tag_arrow_object *write_arrow(tag_sketch_view *view, int index, const arrow_copy &c)
{
    if (!add_arrow_object(view, &c.header, c.points.data(), &c.font, c.colour, c.label.c_str(), index)) return nullptr;
    return sketch_arrow(view, index);
}

wxSizerFlags label_flags() { return wxSizerFlags().CentreVertical().Border(wxALL, 5); }

}  // namespace

// Only remembers the host; the window and its controls come into being in Create. The host may be
// null: changes still reach the record, but there is no undo point, no repaint and no closing of
// the pane.
wxPelgorArrowOptionsDialog::wxPelgorArrowOptionsDialog(wxPelgorObjectPaneHost *host) : m_topWindow(host) {}

bool wxPelgorArrowOptionsDialog::Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size,
                                        long style)
{
    // Keeps the command events of the controls from travelling on to the parent windows, which
    // could otherwise take them for their own.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The panel has to exist before CreateControls, which makes it the parent of the controls.
    if (!wxPanel::Create(parent, id, position, size, style, wxS("panel"))) return false;
    SetName(GetMessageText(key_pane_arrow_options));
    CreateControls();
    return true;
}

void wxPelgorArrowOptionsDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The headings stay empty until Populate: "from" title, source name, "to" title, target name,
    // in that order.
    for (wxStaticText *&heading : m_headings) {
        heading = new wxStaticText(this, wxID_STATIC, wxString());
        top->Add(heading, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 5));
    }

    auto *look = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_panel_appearance));
    wxWindow *box = look->GetStaticBox();
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    look->Add(grid, wxSizerFlags(1).Expand());
    top->Add(look, wxSizerFlags().Expand().Border(wxALL, 5));
    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_colour_button)), label_flags());
    auto *colourRow = new wxBoxSizer(wxHORIZONTAL);
    m_defaultColourCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_default));
    // Two check boxes carry the same "default" label, so the window name puts the row's label in
    // front to tell colour and font apart.
    m_defaultColourCheck->SetName(GetMessageText(key_panel_colour_button) + wxS(" ") + GetMessageText(key_panel_default));
    m_colourButton = new wxButton(box, wxID_ANY, wxString());
    m_colourButton->SetName(GetMessageText(key_panel_colour_button));
    colourRow->Add(m_defaultColourCheck, label_flags());
    colourRow->Add(m_colourButton, wxSizerFlags(1).Expand().Border(wxALL, 5));
    grid->Add(colourRow, wxSizerFlags(1).Expand().CentreVertical());
    m_arrowheadCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_arrowhead));
    // Fills the label column of the two-column grid; without it the check box would land in the
    // first column and shift the cells after it.
    grid->AddSpacer(5);
    grid->Add(m_arrowheadCheck, label_flags());
    m_crossBarsCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_panel_cross_bars));
    grid->AddSpacer(5);
    grid->Add(m_crossBarsCheck, label_flags());
    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_panel_line_style)), label_flags());
    // Created empty, because the rows on offer depend on the arrow's shape; Populate fills it for
    // each arrow.
    m_lineStyleCombo = new wxBitmapComboBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                            wxCB_READONLY);
    m_lineStyleCombo->SetName(GetMessageText(key_panel_line_style));
    grid->Add(m_lineStyleCombo, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));

    auto *signGroup = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_polarity));
    wxWindow *signBox = signGroup->GetStaticBox();
    auto *signGrid = new wxFlexGridSizer(2, 0, 0);
    signGrid->AddGrowableCol(1);
    signGroup->Add(signGrid, wxSizerFlags(1).Expand());
    top->Add(signGroup, wxSizerFlags().Expand().Border(wxALL, 5));
    signGrid->Add(new wxStaticText(signBox, wxID_STATIC, GetMessageText(key_panel_sign)), label_flags());
    auto *signRow = new wxBoxSizer(wxHORIZONTAL);
    m_polarityChoice = new wxChoice(signBox, wxID_ANY);
    m_polarityChoice->SetName(GetMessageText(key_panel_sign));
    for (char sign : polarity_rows) m_polarityChoice->Append(wxString(sign));
    m_polarityText = new wxTextCtrl(signBox, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(GetTextExtent(wxS("MMM")).x, -1));
    // A sign is a single character, and OnPolarityText looks at the first one only.
    m_polarityText->SetMaxLength(1);
    m_polarityText->SetName(GetMessageText(key_panel_other_sign));
    signRow->Add(m_polarityChoice, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    signRow->Add(new wxStaticText(signBox, wxID_STATIC, GetMessageText(key_panel_other_sign)), label_flags());
    signRow->Add(m_polarityText, label_flags());
    signGrid->Add(signRow, wxSizerFlags().Expand().CentreVertical());
    signGrid->Add(new wxStaticText(signBox, wxID_STATIC, GetMessageText(key_panel_font)), label_flags());
    auto *fontRow = new wxBoxSizer(wxHORIZONTAL);
    m_defaultFontCheck = new wxCheckBox(signBox, wxID_ANY, GetMessageText(key_panel_default));
    m_defaultFontCheck->SetName(GetMessageText(key_panel_font) + wxS(" ") + GetMessageText(key_panel_default));
    m_fontButton = new wxButton(signBox, wxID_ANY, GetMessageText(key_panel_font));
    fontRow->Add(m_defaultFontCheck, label_flags());
    fontRow->Add(m_fontButton, wxSizerFlags(1).Expand().Border(wxALL, 5));
    signGrid->Add(fontRow, wxSizerFlags().Expand());
    signGrid->Add(new wxStaticText(signBox, wxID_STATIC, GetMessageText(key_panel_sign_place)), label_flags());
    m_placementChoice = new wxChoice(signBox, wxID_ANY);
    m_placementChoice->SetName(GetMessageText(key_panel_sign_place));
    for (long label : placement_labels) m_placementChoice->Append(GetMessageText(label));
    signGrid->Add(m_placementChoice, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));

    auto *closeButton = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close));
    top->Add(closeButton, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));

    m_defaultColourCheck->Bind(wxEVT_CHECKBOX, &wxPelgorArrowOptionsDialog::OnDefaultColour, this);
    m_colourButton->Bind(wxEVT_BUTTON, &wxPelgorArrowOptionsDialog::OnColour, this);
    m_arrowheadCheck->Bind(wxEVT_CHECKBOX, &wxPelgorArrowOptionsDialog::OnArrowhead, this);
    m_crossBarsCheck->Bind(wxEVT_CHECKBOX, &wxPelgorArrowOptionsDialog::OnCrossBars, this);
    m_lineStyleCombo->Bind(wxEVT_COMBOBOX, &wxPelgorArrowOptionsDialog::OnLineStyle, this);
    m_polarityChoice->Bind(wxEVT_CHOICE, &wxPelgorArrowOptionsDialog::OnPolarityChoice, this);
    m_polarityText->Bind(wxEVT_TEXT, &wxPelgorArrowOptionsDialog::OnPolarityText, this);
    m_defaultFontCheck->Bind(wxEVT_CHECKBOX, &wxPelgorArrowOptionsDialog::OnDefaultFont, this);
    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorArrowOptionsDialog::OnFont, this);
    m_placementChoice->Bind(wxEVT_CHOICE, &wxPelgorArrowOptionsDialog::OnPlacement, this);
    closeButton->Bind(wxEVT_BUTTON, &wxPelgorArrowOptionsDialog::OnCloseButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorArrowOptionsDialog::OnClose, this);
    Bind(wxEVT_DESTROY, &wxPelgorArrowOptionsDialog::OnDestroy, this);
    BindEscapeToClose(this);
}

// An index outside 0 to 3 gives an empty string. A valid one needs the controls, so Create must
// have run.
wxString wxPelgorArrowOptionsDialog::GetHeading(int i) const
{
    return i >= 0 && i < 4 ? m_headings[i]->GetLabel() : wxString();
}

// Finds the arrow afresh by index on every use, since edits and undo can replace or remove
// records; the panel keeps no record pointer between events. Once the arrow is gone the fields are
// reset, and later calls stop at the first test until Populate is given an arrow again.
tag_arrow_object *wxPelgorArrowOptionsDialog::Record()
{
    if (!m_sketchState || m_objectIndex == no_sketch_object || m_objectIndex > 0xFFFF) return nullptr;
    tag_arrow_object *arrow = sketch_arrow(part_view(m_sketchState), static_cast<int>(m_objectIndex));
    if (!arrow) {
        // the arrow went (an undo, a deletion): the panel forgets it
        m_sketchState = nullptr;
        m_objectIndex = no_sketch_object;
    }
    return arrow;
}

// To be called after the record has been changed and only when the change succeeded: it adds the
// undo point and has the arrow redrawn. Nothing compares old and new values, so choosing the value
// already stored makes an undo point too.
void wxPelgorArrowOptionsDialog::Written()
{
    if (!m_topWindow) return;
    m_topWindow->URPoint(GetMessageText(key_undo_arrow_edit), 1, -1);
    m_topWindow->RefreshSketchObject(static_cast<int>(m_objectIndex));
}

// Names the object at one end of the arrow, given its index. A valve with no attached word (index
// 0) remains a valve and so gets the "not a variable" text, as does an end whose object is not
// found.
wxString wxPelgorArrowOptionsDialog::EndName(int end) const
{
    const tag_node_object *node = GetSketchNode(part_view(m_sketchState), end);
    // a valve is named by the flow word attached to it
    if (node && node->kind == sketch_kind_valve)
        if (const int word = GetAttachedObjectIndex(m_sketchState, end)) node = GetSketchNode(part_view(m_sketchState), word);
    if (!node || node->kind != sketch_kind_variable) return GetMessageText(key_panel_not_a_variable);
    return get_wxstring_varname_formatted_for_display(m_sketchState->model, static_cast<uint32_t>(node->reference), 0, 1);
}

// Fills every control from the record. The two fields are set first because Record works from
// them. If the arrow is not found, the controls keep what they showed before.
void wxPelgorArrowOptionsDialog::Populate(tag_model_window_part *part, uint32_t index)
{
    m_sketchState = part;
    m_objectIndex = index;
    tag_arrow_object *arrow = Record();
    if (!arrow) return;
    // While this is set the handlers write nothing, so filling the controls cannot change the
    // arrow or add undo points. There must be no return before it is cleared below, or the panel
    // would stop reacting to the user.
    m_populating = true;
    m_headings[0]->SetLabel(GetMessageText(key_panel_arrow_from));
    m_headings[1]->SetLabel(wxS("\t") + EndName(arrow->from));
    m_headings[2]->SetLabel(GetMessageText(key_panel_arrow_to));
    m_headings[3]->SetLabel(wxS("\t") + EndName(arrow->to));

    yfont font{};
    arrow_font(arrow, &font);
    tag_sketch_view *view = part_view(part);
    // The face is looked for in three places: the sign's own, if its flag is set and the name is
    // not empty, then the view's font, then the model's sketch font.
    const bool ownFace = (arrow->extras & sign_own_face) && font.face[0];
    wxString face = ownFace ? wxString::FromUTF8(font.face) : wxString::FromUTF8(view_record(view)->font.face);
    if (face.empty())
        if (const yfont *model = model_sketch_font(part->model); model && model->face[0]) face = wxString::FromUTF8(model->face);
    m_defaultFontCheck->SetValue(!ownFace);
    // The label is more than display: OnDefaultFont and OnFont take the face name back from it.
    m_fontButton->SetLabel(face.empty() ? GetMessageText(key_panel_font) : face);

    const int sign = arrow->name_flag;
    // No sign (0) and a text label (1) both show as the blank row. The search respects case, so
    // 's' is not found as 'S'.
    const int row = sign == 0 || sign == label_polarity ? 0 : m_polarityChoice->FindString(wxString(static_cast<char>(sign)), true);
    if (sign > label_polarity && sign < 128 && row == wxNOT_FOUND) {
        m_polarityChoice->SetSelection(0);
        // A sign outside the list goes into the text field, with the choice left blank: 'x' (120)
        // shows there, while '+' (43) selects row 1. ChangeValue, unlike SetValue, sends no text
        // event.
        m_polarityText->ChangeValue(wxString(static_cast<char>(sign)));
    } else {
        m_polarityChoice->SetSelection(row == wxNOT_FOUND ? 0 : row);
        m_polarityText->ChangeValue(wxString());
    }

    if (arrow->extras & arrow_own_colour) {
        m_defaultColourCheck->SetValue(false);
        // The button's background doubles as the current colour; OnDefaultColour and OnColour read
        // it from there.
        m_colourButton->SetBackgroundColour(colour_from_packed(arrow_colour(arrow)));
    } else {
        m_defaultColourCheck->SetValue(true);
        wxColour colour = GetViewArrowColour(view, part->model, false);
        // A transparent default would leave nothing to see on the button, so the system's button
        // text colour stands in for it.
        if (is_transparent(colour)) colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        m_colourButton->SetBackgroundColour(colour);
    }
    // The flag says that the head is missing, so the box shows its opposite.
    m_arrowheadCheck->SetValue(!(arrow->route & shape_no_head));
    int placement = 0;
    // The rows cover all four values of the two bits, so one of them matches: byte14 0xC1 gives
    // 0xC0, row 2, and its lowest bit ticks the cross bars below.
    for (int r = 0; r < 4; r++)
        if ((arrow->byte14 & placement_bits) == placement_rows[r]) placement = r;
    m_placementChoice->SetSelection(placement);
    m_crossBarsCheck->SetValue(arrow->byte14 & option_cross_bars);

    // Rebuilt each time, because the previous arrow may have had a longer or shorter list.
    m_lineStyleCombo->Clear();
    const int rows = shape_kind(arrow) == double_line_shape ? line_row_count : single_line_rows;
    const int icon = sketch_icon_size();
    int selected = 0;
    for (int r = 0; r < rows; r++) {
        const line_row &l = line_rows[r];
        wxString label = GetMessageText(l.label);
        if (l.digit) label << l.digit;
        m_lineStyleCombo->Append(label, line_style_bitmap(l.pen, 2 * icon, icon, l.thickness, l.doubled));
        // Code 22 selects row 9 on an arrow of shape 4. On other shapes the loop ends at row 7,
        // nothing matches and row 0 stays selected.
        if (l.code == arrow->byte11) selected = r;
    }
    // a double line on an arrow that cannot be drawn doubled shows as the thin line; the
    // record keeps its code until the user picks another
    m_lineStyleCombo->SetSelection(selected);
    m_populating = false;
    Layout();
    EnableWindows();
}

// Shows the same arrow again after a change from outside. The index is read after Populate, so the
// caller gets no_sketch_object when the arrow has gone in the meantime.
uint32_t wxPelgorArrowOptionsDialog::Repopulate()
{
    if (!m_sketchState) return no_sketch_object;
    Populate(m_sketchState, m_objectIndex);
    return m_objectIndex;
}

// A pick button is live only while its "default" box is clear, so colour and font can be picked
// only for an arrow that has its own.
void wxPelgorArrowOptionsDialog::EnableWindows()
{
    m_colourButton->Enable(!m_defaultColourCheck->GetValue());
    m_fontButton->Enable(!m_defaultFontCheck->GetValue());
}

// The host is asked to close the pane; the panel does not destroy itself, neither for the close
// event nor for its button.
void wxPelgorArrowOptionsDialog::ClosePanel()
{
    if (m_topWindow) m_topWindow->CloseObjectPane(property_pane_arrow, true);
}

void wxPelgorArrowOptionsDialog::OnClose(wxCloseEvent &) { ClosePanel(); }
void wxPelgorArrowOptionsDialog::OnCloseButton(wxCommandEvent &) { ClosePanel(); }

void wxPelgorArrowOptionsDialog::OnDefaultColour(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (arrow) {
        arrow_copy c = read_arrow(arrow);
        if (m_defaultColourCheck->GetValue()) {
            // Clearing the flag is enough to return to the default; the colour value goes back
            // with the copy unchanged.
            c.header.extras &= static_cast<uint8_t>(~arrow_own_colour);
        } else {
            // the arrow keeps the colour it is shown in
            c.header.extras |= arrow_own_colour;
            // GetRGB packs red into the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF,
            // or 33023. The result cannot be the -1 that means no colour.
            c.colour = static_cast<int32_t>(m_colourButton->GetBackgroundColour().GetRGB());
        }
        if (write_arrow(part_view(m_sketchState), static_cast<int>(m_objectIndex), c)) Written();
    }
    // Runs even when nothing was written, so the button keeps in step with the check box.
    EnableWindows();
}

void wxPelgorArrowOptionsDialog::OnColour(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (!arrow) return;
    wxColour colour = m_colourButton->GetBackgroundColour();
    // Cancelling leaves both the button and the record as they were.
    if (!choose_panel_colour(this, colour)) return;
    m_colourButton->SetBackgroundColour(colour);
    arrow_copy c = read_arrow(arrow);
    c.header.extras |= arrow_own_colour;
    c.colour = static_cast<int32_t>(colour.GetRGB());
    if (write_arrow(part_view(m_sketchState), static_cast<int>(m_objectIndex), c)) Written();
    EnableWindows();
}

void wxPelgorArrowOptionsDialog::OnArrowhead(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (!arrow) return;
    // Only a bit in the fixed part changes, so the record is edited in place without a copy.
    // Clearing the head on route 0x04 gives 0x24.
    arrow->route = static_cast<uint8_t>(m_arrowheadCheck->GetValue() ? arrow->route & ~shape_no_head
                                                                     : arrow->route | shape_no_head);
    Written();
}

void wxPelgorArrowOptionsDialog::OnCrossBars(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (!arrow) return;
    // Only the lowest bit changes; the sign's placement in the top two bits is kept.
    arrow->byte14 = static_cast<uint8_t>(m_crossBarsCheck->GetValue() ? arrow->byte14 | option_cross_bars
                                                                      : arrow->byte14 & ~option_cross_bars);
    Written();
}

void wxPelgorArrowOptionsDialog::OnLineStyle(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    const int row = m_lineStyleCombo->GetSelection();
    // The list is a front part of line_rows, so the selection needs no translation: row 9 stores
    // code 22. No selection is -1 and writes nothing.
    if (!arrow || row < 0 || row >= line_row_count) return;
    arrow->byte11 = static_cast<int8_t>(line_rows[row].code);
    Written();
}

// Stores a sign for both polarity controls; 0 removes it. A plain sign is one byte and is replaced
// in place, while dropping a label shortens the record, which has to go through a copy.
void wxPelgorArrowOptionsDialog::StorePolarity(int sign)
{
    tag_arrow_object *arrow = Record();
    if (!arrow) return;
    if (arrow->name_flag == label_polarity) {
        // a label gives way to the sign: the record loses its text
        arrow_copy c = read_arrow(arrow);
        // The flag has to change together with the text, otherwise the record would still claim to
        // carry a label that is now empty.
        c.header.name_flag = static_cast<uint8_t>(sign);
        c.label.clear();
        if (!write_arrow(part_view(m_sketchState), static_cast<int>(m_objectIndex), c)) return;
    } else {
        arrow->name_flag = static_cast<uint8_t>(sign);
    }
    Written();
}

void wxPelgorArrowOptionsDialog::OnPolarityChoice(wxCommandEvent &)
{
    // With the arrow gone the handler stops before it touches the other control.
    if (m_populating || !Record()) return;
    const int row = m_polarityChoice->GetSelection();
    m_populating = true;
    // The list and the text field exclude each other: using one blanks the other, so only one sign
    // is shown.
    m_polarityText->ChangeValue(wxString());
    m_populating = false;
    // Row 3 stores 'S'; the blank row and no selection (-1) both store 0.
    StorePolarity(row > 0 && row < polarity_row_count ? polarity_rows[row] : 0);
}

void wxPelgorArrowOptionsDialog::OnPolarityText(wxCommandEvent &)
{
    if (m_populating || !Record()) return;
    const wxString text = m_polarityText->GetValue();
    m_populating = true;
    // Selecting from code sends no choice event, so this does not come back through
    // OnPolarityChoice and wipe the sign just typed.
    m_polarityChoice->SetSelection(0);
    m_populating = false;
    int sign = 0;
    // An emptied field or a space removes the sign.
    if (!text.empty() && text[0] != ' ') {
        const wxUniChar c = text[0];
        // the drawing shows single-byte signs only; 0 and 1 mean no sign and a label
        sign = c.GetValue() > label_polarity && c.GetValue() < 128 ? static_cast<int>(c.GetValue()) : '?';
    }
    StorePolarity(sign);
}

void wxPelgorArrowOptionsDialog::OnPlacement(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (!arrow) return;
    const int row = m_placementChoice->GetSelection();
    const uint8_t bits = row >= 0 && row < 4 ? placement_rows[row] : 0;
    // The old placement is cleared before the new one is put in, since an OR alone could not turn
    // a bit off: 0x41 with row 2 becomes 0x01, then 0xC1, and the cross bars stay.
    arrow->byte14 = static_cast<uint8_t>((arrow->byte14 & ~placement_bits) | bits);
    Written();
}

void wxPelgorArrowOptionsDialog::OnDefaultFont(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (arrow) {
        arrow_copy c = read_arrow(arrow);
        if (m_defaultFontCheck->GetValue()) {
            // Going back to the default gives up the sign's own size, style and colour as well as
            // its face.
            c.header.extras &= static_cast<uint8_t>(~(sign_own_face | sign_own_size | sign_own_style | sign_own_colour));
        } else {
            // the face shown becomes the sign's own, so that the sign looks the same until
            // another font is picked
            const std::string face(m_fontButton->GetLabel().utf8_str());
            // Zeroed first and filled to one byte less than its size, so the name stays
            // terminated; a longer one is cut.
            std::memset(c.font.face, 0, sizeof c.font.face);
            std::strncpy(c.font.face, face.c_str(), sizeof c.font.face - 1);
            // Only the face becomes the sign's own here; size, style and colour get their flags
            // when a font is picked in OnFont.
            c.header.extras |= sign_own_face;
        }
        if (write_arrow(part_view(m_sketchState), static_cast<int>(m_objectIndex), c)) Written();
    }
    EnableWindows();
}

void wxPelgorArrowOptionsDialog::OnFont(wxCommandEvent &)
{
    tag_arrow_object *arrow = m_populating ? nullptr : Record();
    if (!arrow) return;
    arrow_copy c = read_arrow(arrow);
    tag_sketch_view *view = part_view(m_sketchState);
    // The dialog opens on the font as shown: the view's font, then the face from the button, then
    // the sign's own colour, size and style where their flags are set.
    yfont initial = view_record(view)->font;
    const std::string face(m_fontButton->GetLabel().utf8_str());
    std::memset(initial.face, 0, sizeof initial.face);
    std::strncpy(initial.face, face.c_str(), sizeof initial.face - 1);
    if ((c.header.extras & sign_own_colour) && c.font.colour != -1) initial.colour = c.font.colour;
    if (c.header.extras & sign_own_size) initial.size = c.font.size;
    if (c.header.extras & sign_own_style) initial.style = c.font.style;
    // A font without a usable size would give the dialog nothing to start from, so 12 is taken.
    if (initial.size <= 0) initial.size = 12;
    wxFontData data = yfont_to_wxFontData(initial);
    if (!choose_panel_font(this, data)) return;
    // Starts as a copy of the initial font, so anything the conversion does not set keeps its
    // value.
    yfont chosen = initial;
    wxFontData_to_yfont(data, chosen);
    c.font = chosen;
    // A confirmed choice makes colour, size and face the sign's own even if they equal the
    // defaults, so later changes to the view's font no longer reach them. Style gets its flag only
    // when at least one of the four effects is on.
    c.header.extras |= sign_own_colour | sign_own_size | sign_own_face;
    if (chosen.style & (font_bold | font_italic | font_underline | font_strikeout))
        c.header.extras |= sign_own_style;
    else
        c.header.extras &= static_cast<uint8_t>(~sign_own_style);
    // The button and check box change only after the record has been stored, so a failed write
    // leaves the panel showing the old font.
    if (!write_arrow(view, static_cast<int>(m_objectIndex), c)) return;
    m_fontButton->SetLabel(wxString::FromUTF8(chosen.face));
    m_defaultFontCheck->SetValue(false);
    Written();
    EnableWindows();
}
