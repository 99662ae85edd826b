// The appearance window: its two groups of controls, what the selected objects share, and
// writing each change into every object of the set with one undo point.
#include "gui/sketch/wxPelgorAppearanceDialog.h"

#include <cstring>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/appearance_messages.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/object_pane_host.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxArrowStyleComboBox.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// Shows what the selected sketch objects share and writes changes back to them. Populate copies
// the selection into m_objects, reduces its objects to one set of values and lets ShowFields
// display them. A change in a list goes straight to OnSomethingChanged, while the font and colour
// buttons first ask for a value and set a changed flag. OnSomethingChanged reads the lists back
// and calls WriteArrow or WriteNode for each object that still exists. List item 0, or line style
// -1, means unchanged, so differing values survive a write.
constexpr uint8_t own_border = 0x01, own_text = 0x02, own_fill = 0x04, own_size = 0x08, own_style = 0x10;
constexpr uint8_t shape_flag = 0x40;  // bits 5 and 7 of the shape byte are other flags
// Item 2 is shape_rows[1], the row with code -1. That code is not written: the item stands for
// shape_flag instead, so this number must follow the row if the table is reordered.
constexpr int shape_flag_item = 2;
constexpr int first_double_line = 20;  // line-style codes from here on are pipes

// The shape list after its "unchanged" entry: the label and the code each writes.
const struct {
    long key;
    int code;
} shape_rows[] = {{key_shape_clear, 0},      {key_ap_no_shape, -1},         {key_shape_box, 3},
                  {key_shape_light_box, 8},  {key_shape_circle, 2},         {key_shape_hexagon, 6},
                  {key_shape_diamond, 11},   {key_shape_triangle, 9},       {key_shape_inverted_triangle, 10},
                  {key_shape_clockwise, 4},  {key_shape_anticlockwise, 5}};
// Row i is list item i + 1, because the unchanged entry comes first; readers add 1 and writers
// subtract it.
const struct {
    long key;
    int code;
} text_position_rows[] = {{key_text_place_default, 0}, {key_text_place_above, 3}, {key_text_place_below, 1},
                          {key_text_place_left, 2},    {key_text_place_right, 4}};
// The texts are the stored codes themselves and are read back as numbers, so they can't be
// replaced by words. 0 is a plain line, 1 and 2 are dashed, 12 to 16 are widths of 2 to 6, and 21
// to 25 are pipes.
const char *const line_style_items[] = {"0", "1", "2", "12", "13", "14", "15", "16", "21", "22", "23", "24", "25"};
// The polarity list after "unchanged" and the empty entry of no polarity.
const long polarity_keys[] = {0, 0, key_ap_same, key_ap_opposite, key_ap_unknown, key_ap_uncertain};
// These become items 2 and 3, ahead of the worded polarities.
const char *const polarity_signs[] = {"+", "-"};

// GetRGB puts red in the lowest byte and leaves the top byte zero: pure blue gives 0xFF0000. The
// result is therefore never -1, which the records use for no colour.
int32_t packed(const wxColour &colour) { return static_cast<int32_t>(colour.GetRGB()); }

// A shape code as its list item; -1 for a code the list lacks.
int shape_item(uint8_t shape)
{
    // Tested before the mask below, which would drop the flag: 0x40 & 0x1F is 0 and would pass for
    // the first row, key_shape_clear.
    if (shape & shape_flag) return shape_flag_item;
    // Drops the other flags as well: 0xA3 becomes 3, found in row 2 and so returned as item 3.
    const int code = shape & 0x1F;
    for (size_t i = 0; i < sizeof shape_rows / sizeof shape_rows[0]; i++)
        if (static_cast<int>(i) + 1 != shape_flag_item && shape_rows[i].code == code) return static_cast<int>(i) + 1;
    // Equals wxNOT_FOUND, so the list shows no selection, and WriteNode, which writes only items
    // above 0, leaves the unknown shape alone.
    return -1;
}

int text_position_item(int8_t position)
{
    // files write -1 for a word placed by default
    const int code = position < 0 ? 0 : position;
    // Position 3 is in row 1 and gives item 2; a position of -1 has become 0 and gives item 1.
    for (size_t i = 0; i < sizeof text_position_rows / sizeof text_position_rows[0]; i++)
        if (text_position_rows[i].code == code) return static_cast<int>(i) + 1;
    return -1;
}

wxStaticText *label(wxWindow *parent, long key, long style = 0)
{
    return new wxStaticText(parent, wxID_STATIC, GetMessageText(key), wxDefaultPosition, wxDefaultSize, style);
}

wxChoice *named_choice(wxWindow *parent, const wxArrayString &items, long key)
{
    auto *choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                                wxS("choice"));
    choice->SetName(GetMessageText(key));
    return choice;
}

// The colour an arrow is drawn in when it has none of its own.
wxColour arrow_default_colour(tag_sketch_view *defaults, model_hnd model, const tag_arrow_object *arrow)
{
    // Bit 0 of byte15 chooses between the view's two default arrow colours.
    return (arrow->byte15 & 0x01) ? GetViewAlternateArrowColour(defaults, model, true)
                                  : GetViewArrowColour(defaults, model, true);
}

wxColour arrow_shown_colour(tag_sketch_view *defaults, model_hnd model, const tag_arrow_object *arrow)
{
    // An own colour counts only with its flag set and a value other than -1. It comes before the
    // pipe test, so a pipe with its own colour shows that one and not the border colour.
    if ((arrow->extras & arrow_extras_colour) && arrow_colour(arrow) != -1) return colour_from_packed(arrow_colour(arrow));
    if (arrow->byte11 >= first_double_line) return GetViewBorderColour(defaults, model, true);
    return arrow_default_colour(defaults, model, arrow);
}

}  // namespace

wxPelgorAppearanceDialog::wxPelgorAppearanceDialog(wxWindow *parent, wxPelgorObjectPaneHost *topWindow,
                                                   wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
                                                   const wxString &name)
    : wxWindow(parent, id, pos, size, style, name), m_topWindow(topWindow)
{
    CreateControls();
    // Both groups start disabled; Populate enables each once it finds an object of that sort.
    m_wordGroup->GetStaticBox()->Disable();
    m_arrowGroup->GetStaticBox()->Disable();
    CentreOnParent(wxBOTH);
}

void wxPelgorAppearanceDialog::CreateControls()
{
    m_wordGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ap_words));
    m_arrowGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ap_arrows));
    // The controls are made as children of the static boxes, so that disabling a box disables
    // everything in it.
    wxStaticBox *words = m_wordGroup->GetStaticBox(), *arrows = m_arrowGroup->GetStaticBox();

    m_fontButton = new wxButton(words, wxID_ANY, GetMessageText(key_ap_font));
    auto *borderLabel = label(words, key_ap_border, wxALIGN_CENTRE_HORIZONTAL);
    m_borderColourButton = new wxButton(words, wxID_ANY, wxEmptyString);
    m_borderColourButton->SetName(GetMessageText(key_ap_border));
    auto *fillLabel = label(words, key_ap_fill, wxALIGN_CENTRE_HORIZONTAL);
    m_fillColourButton = new wxButton(words, wxID_ANY, wxEmptyString);
    m_fillColourButton->SetName(GetMessageText(key_ap_fill));
    // Goes first in all four lists, which makes item 0 mean the same everywhere.
    const wxString unchanged = GetMessageText(key_ap_unchanged);
    wxArrayString shapes, positions, styles, polarities;
    shapes.Add(unchanged);
    for (const auto &row : shape_rows) shapes.Add(GetMessageText(row.key));
    positions.Add(unchanged);
    for (const auto &row : text_position_rows) positions.Add(GetMessageText(row.key));
    styles.Add(unchanged);
    for (const char *item : line_style_items) styles.Add(wxString::FromUTF8(item));
    polarities.Add(unchanged);
    // Item 1, the arrow without polarity, which WriteArrow stores as 0.
    polarities.Add(wxString());
    for (const char *sign : polarity_signs) polarities.Add(wxString::FromUTF8(sign));
    // Skips the two leading zeros of polarity_keys. With the two signs already added, the words
    // become items 4 to 7.
    for (size_t i = 2; i < sizeof polarity_keys / sizeof polarity_keys[0]; i++)
        polarities.Add(GetMessageText(polarity_keys[i]));
    auto *shapeLabel = label(words, key_shape);
    m_shapeChoice = named_choice(words, shapes, key_shape);
    auto *positionLabel = label(words, key_panel_text_position);
    m_textPositionChoice = named_choice(words, positions, key_panel_text_position);

    m_arrowColourButton = new wxButton(arrows, wxID_ANY, GetMessageText(key_ap_arrow_colour));
    auto *styleLabel = label(arrows, key_panel_line_style);
    // Any missing link in the chain from host window to sketch host counts as not classic.
    m_lineStyleCombo = new wxArrowStyleComboBox(arrows, wxID_ANY, styles, m_topWindow && m_topWindow->GetSketchPanel() &&
                                                                              m_topWindow->GetSketchPanel()->GetHost() &&
                                                                              m_topWindow->GetSketchPanel()->GetHost()->IsOldSketchActive());
    m_lineStyleCombo->SetName(GetMessageText(key_panel_line_style));
    auto *polarityLabel = label(arrows, key_polarity);
    m_polarityChoice = named_choice(arrows, polarities, key_polarity);
    // Needs the lists and both colour buttons to exist already.
    ShowFields();

    const wxSizerFlags control = wxSizerFlags().Expand().Border();
    const wxSizerFlags caption = wxSizerFlags().Expand().Border(wxLEFT);
    m_wordGroup->Add(m_fontButton, control);
    auto *colours = new wxFlexGridSizer(2, 0, 0);
    colours->AddGrowableCol(0);
    colours->AddGrowableCol(1);
    colours->Add(borderLabel, wxSizerFlags().Expand().Border());
    colours->Add(fillLabel, wxSizerFlags().Expand().Border());
    colours->Add(m_borderColourButton, control);
    colours->Add(m_fillColourButton, control);
    m_wordGroup->Add(colours, wxSizerFlags().Expand());
    m_wordGroup->Add(shapeLabel, caption);
    m_wordGroup->Add(m_shapeChoice, control);
    m_wordGroup->Add(positionLabel, caption);
    m_wordGroup->Add(m_textPositionChoice, control);
    m_arrowGroup->Add(m_arrowColourButton, control);
    m_arrowGroup->Add(styleLabel, caption);
    m_arrowGroup->Add(m_lineStyleCombo, control);
    m_arrowGroup->Add(polarityLabel, caption);
    m_arrowGroup->Add(m_polarityChoice, control);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wordGroup, wxSizerFlags().Expand().Border());
    sizer->Add(m_arrowGroup, wxSizerFlags().Expand().Border());
    SetSizerAndFit(sizer);

    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorAppearanceDialog::OnFont, this);
    m_borderColourButton->Bind(wxEVT_BUTTON, &wxPelgorAppearanceDialog::OnBorderColour, this);
    m_fillColourButton->Bind(wxEVT_BUTTON, &wxPelgorAppearanceDialog::OnFillColour, this);
    m_arrowColourButton->Bind(wxEVT_BUTTON, &wxPelgorAppearanceDialog::OnArrowColour, this);
    for (wxChoice *choice : {m_shapeChoice, m_textPositionChoice, m_polarityChoice})
        choice->Bind(wxEVT_CHOICE, &wxPelgorAppearanceDialog::OnSomethingChanged, this);
    m_lineStyleCombo->Bind(wxEVT_COMBOBOX, &wxPelgorAppearanceDialog::OnSomethingChanged, this);
}

void wxPelgorAppearanceDialog::ShowFields()
{
    // SetSelection sends no choice event, so filling the lists doesn't write to the objects. An
    // item of -1 clears the selection.
    m_shapeChoice->SetSelection(m_shapeItem);
    m_textPositionChoice->SetSelection(m_textPositionItem);
    m_polarityChoice->SetSelection(m_polarityItem);
    // A shared style is looked up by its code: 12 is item 4. A code the list lacks, such as 11,
    // leaves nothing selected, and OnSomethingChanged then reads that as unchanged.
    int style = m_lineStyle == -1 ? 0 : wxNOT_FOUND;
    for (unsigned i = 1; style == wxNOT_FOUND && i < m_lineStyleCombo->GetCount(); i++)
        if (m_lineStyleCombo->ItemCode(static_cast<int>(i)) == m_lineStyle) style = static_cast<int>(i);
    m_lineStyleCombo->SetSelection(style);
    // A colour not yet set leaves its button as it is.
    if (m_borderColour.IsOk()) m_borderColourButton->SetBackgroundColour(m_borderColour);
    if (m_fillColour.IsOk()) m_fillColourButton->SetBackgroundColour(m_fillColour);
}

void wxPelgorAppearanceDialog::Populate()
{
    // The flags stay set after a write, so until the next call here every further change writes
    // the chosen font and colours again.
    m_fontChanged = m_borderColourChanged = m_fillColourChanged = m_arrowColourChanged = false;
    m_shapeItem = m_textPositionItem = m_polarityItem = 0;
    m_lineStyle = -1;
    // Later writes go to this copy and not to the panel's live selection, so the window must be
    // populated again when the selection changes. Without a panel or view the set stays empty, the
    // loop below does nothing and both groups end up disabled.
    m_objects.clear();
    wxPelgorSketchPanel *panel = m_topWindow ? m_topWindow->GetSketchPanel() : nullptr;
    tag_model_window_part *part = panel && panel->GetHost() ? panel->GetHost()->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (panel && view)
        for (int index : panel->GetSelection()) m_objects.insert(static_cast<uint64_t>(index));

    bool anyNode = false, anyArrow = false;
    for (uint64_t index : m_objects) {
        const unsigned char *record = GetSketchObject(view, static_cast<int>(index));
        // Byte 2 is the object's kind and 0 marks a deleted one; it has to be checked before the
        // record is read as an arrow or a node.
        if (!record || record[2] == 0) continue;
        if (record[2] == sketch_kind_arrow) {
            const auto *arrow = reinterpret_cast<const tag_arrow_object *>(record);
            int polarity = arrow->name_flag == 0 ? 1 : 0;
            // Finds the first item whose text begins with the stored character, so '+' gives item
            // 2. Without a match the polarity stays 0, which shows as unchanged and keeps the
            // stored value.
            for (unsigned item = 2; polarity == 0 && item < m_polarityChoice->GetCount(); item++)
                if (m_polarityChoice->GetString(item).StartsWith(wxString(wxUniChar(static_cast<unsigned>(arrow->name_flag)))))
                    polarity = static_cast<int>(item);
            // The first arrow sets the values and any later one that differs resets them. With
            // styles 1, 2, 1 the second gives -1, and the third differs from -1 and so leaves it.
            // The colour is the first arrow's alone.
            if (!anyArrow) {
                m_arrowColour = arrow_shown_colour(view, part->model, arrow);
                m_lineStyle = arrow->byte11;
                m_polarityItem = polarity;
            } else {
                if (arrow->byte11 != m_lineStyle) m_lineStyle = -1;
                if (polarity != m_polarityItem) m_polarityItem = 0;
            }
            anyArrow = true;
            continue;
        }
        const auto *node = reinterpret_cast<const tag_node_object *>(record);
        tag_sketch_view *defaults = GetObjectDefaultsView(part, node);
        const bool extended = node->extras != 0;  // the colour words exist only then
        const int shape = shape_item(node->shape), position = text_position_item(node->label_position);
        // Font and colours come from the first node without comparison; they are written back only
        // after the user has chosen new ones.
        if (!anyNode) {
            m_fontData.SetInitialFont(wxFont(GetSketchObjectFont(defaults, node)));
            m_fontData.SetColour(extended && (node->extras & own_text) ? colour_from_packed(node->font.colour)
                                                                       : GetViewTextColour(defaults, part->model, true));
            m_shapeItem = shape;
            m_textPositionItem = position;
            m_borderColour = extended && (node->extras & own_border) && node->colour_a != -1
                                 ? colour_from_packed(node->colour_a)
                                 : GetViewBorderColour(defaults, part->model, true);
            m_fillColour = extended && (node->extras & own_fill) && node->colour_b != -1
                               ? colour_from_packed(node->colour_b)
                               : GetViewFillColour(defaults, part->model, true);
        } else {
            // Once reset to 0 it stays there, since shape_item returns -1 or at least 1, never 0.
            if (shape != m_shapeItem) m_shapeItem = 0;
            if (position != m_textPositionItem) m_textPositionItem = 0;
        }
        anyNode = true;
    }
    m_wordGroup->GetStaticBox()->Enable(anyNode);
    m_arrowGroup->GetStaticBox()->Enable(anyArrow);
    ShowFields();
}

void wxPelgorAppearanceDialog::WriteArrow(int index)
{
    // Relies on OnSomethingChanged, which has checked the window, panel, host and view, and that
    // the record is an arrow.
    tag_model_window_part *part = m_topWindow->GetSketchPanel()->GetHost()->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    auto *arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index));
    // Written before the colour, because the test for an own colour below looks at the new style.
    if (m_lineStyle != -1) arrow->byte11 = static_cast<int8_t>(m_lineStyle);
    // Item 1 clears the polarity. Higher items store the first byte of their text, so "+" is kept
    // as 43; item 0 or no selection changes nothing.
    if (m_polarityItem == 1) arrow->name_flag = 0;
    else if (m_polarityItem >= 2)
        arrow->name_flag = static_cast<uint8_t>(m_polarityChoice->GetString(m_polarityItem).utf8_str()[0]);
    if (!m_arrowColourChanged) return;
    // pipes always keep the chosen colour as their own
    const bool own = arrow->byte11 >= first_double_line ||
                     packed(m_arrowColour) != packed(arrow_default_colour(view, part->model, arrow));
    if (own) set_arrow_own_colour(view, index, packed(m_arrowColour));
    else arrow->extras &= static_cast<uint8_t>(~arrow_extras_colour);
}

void wxPelgorAppearanceDialog::WriteNode(int index)
{
    tag_model_window_part *part = m_topWindow->GetSketchPanel()->GetHost()->GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    tag_node_object *node = GetSketchNode(view, index);
    tag_sketch_view *defaults = GetObjectDefaultsView(part, node);
    if (m_shapeItem > 0) {
        const int code = shape_rows[m_shapeItem - 1].code;
        // 0xA0 keeps bits 5 and 7 and drops the old code and shape_flag. A shape of 0xA8 becomes
        // 0xA3 for item 3, the box, and 0xE0 for item 2.
        const uint8_t kept = node->shape & 0xA0;
        node->shape = m_shapeItem == shape_flag_item ? static_cast<uint8_t>(kept | shape_flag)
                                                     : static_cast<uint8_t>(kept | (code & 0x1F));
    }
    // A word read with position -1 shows as item 1 and is written back as 0, which reads the same.
    if (m_textPositionItem > 0) node->label_position = static_cast<int8_t>(text_position_rows[m_textPositionItem - 1].code);
    // each own flag may grow the record: it is found again through the flag's result
    if (m_borderColourChanged && node) {
        // Choosing the default colour clears the own flag instead of storing a copy, so the object
        // goes on following the view's default.
        const bool own = packed(m_borderColour) != packed(GetViewBorderColour(defaults, part->model, true));
        node = set_own_flag(view, index, own_border, own);
        // Stored only after the flag is set, and through the pointer just returned, since the
        // record may have moved.
        if (node && own) node->colour_a = packed(m_borderColour);
    }
    if (m_fillColourChanged && node) {
        const bool own = packed(m_fillColour) != packed(GetViewFillColour(defaults, part->model, true));
        node = set_own_flag(view, index, own_fill, own);
        if (node && own) node->colour_b = packed(m_fillColour);
    }
    if (m_fontChanged && node) {
        const wxFont font = m_fontData.GetChosenFont();
        // Makes the chosen font the one the font chooser starts with next time.
        m_fontData.SetInitialFont(font);
        const yfont &standard = view_record(view)->font;
        const wxString face = font.GetFaceName();
        if (face != wxFont(GetSketchObjectFont(defaults, node)).GetFaceName()) {
            node = set_object_face_name(view, index, std::string(face.utf8_str()).c_str());
            if (!node) node = GetSketchNode(view, index);  // on-sketch controls keep no face
        } else if (face == wxString::FromUTF8(view_record(defaults)->font.face)) {
            node = set_object_face_name(view, index, nullptr);
            // A null result here must not end the work: size, style and text colour are still to
            // be written.
            if (!node) node = GetSketchNode(view, index);
        }
        const int size = font.GetPointSize();
        if (node) node = set_own_flag(view, index, own_size, size != standard.size);
        if (node && size != standard.size) node->font.size = static_cast<int8_t>(size);
        // One bit for each property, so bold and underlined together give 0x05. Weights above bold
        // count as bold.
        uint8_t style = 0;
        if (font.GetWeight() >= wxFONTWEIGHT_BOLD) style |= 0x01;
        if (font.GetStyle() == wxFONTSTYLE_ITALIC) style |= 0x02;
        if (font.GetUnderlined()) style |= 0x04;
        if (font.GetStrikethrough()) style |= 0x08;
        if (node) node = set_own_flag(view, index, own_style, style != standard.style);
        if (node && style != standard.style) node->font.style = style;
        const wxColour colour = m_fontData.GetColour();
        const bool ownColour = packed(colour) != packed(GetViewTextColour(view, part->model, true));
        if (node) node = set_own_flag(view, index, own_text, ownColour);
        if (node && ownColour) node->font.colour = packed(colour);
    }
}

void wxPelgorAppearanceDialog::OnSomethingChanged(wxCommandEvent &)
{
    if (m_objects.empty() || !m_topWindow) return;
    wxPelgorSketchPanel *panel = m_topWindow->GetSketchPanel();
    tag_sketch_view *view = panel && panel->GetHost() ? part_view(panel->GetHost()->GetSketchSpecific()) : nullptr;
    if (!view) return;
    m_shapeItem = m_shapeChoice->GetSelection();
    m_textPositionItem = m_textPositionChoice->GetSelection();
    m_polarityItem = m_polarityChoice->GetSelection();
    const int style = m_lineStyleCombo->GetSelection();
    // Item 0 and an empty selection both become -1, which WriteArrow skips.
    m_lineStyle = style > 0 ? m_lineStyleCombo->ItemCode(style) : -1;
    for (uint64_t index : m_objects) {
        // Looked up again for each write, because an object may have been deleted since Populate
        // collected its number.
        const unsigned char *record = GetSketchObject(view, static_cast<int>(index));
        if (!record || record[2] == 0) continue;
        if (record[2] == sketch_kind_arrow) WriteArrow(static_cast<int>(index));
        else WriteNode(static_cast<int>(index));
        panel->InvalidateObjectCaches(static_cast<int>(index));
    }
    // Set after the loop, so that one undo takes back the change in all the objects.
    m_topWindow->URPoint(GetMessageText(key_ap_undo), 1, -1);
    panel->ClearLoopHighlight();
    panel->Refresh();
    // Repaints at once instead of waiting for the next paint event.
    panel->Update();
}

void wxPelgorAppearanceDialog::OnFont(wxCommandEvent &event)
{
    // The chooser works on a copy, so cancelling leaves m_fontData as it was.
    wxFontData data = m_fontData;
    if (!choose_panel_font(this, data)) return;
    // Flag and data must both be in place before OnSomethingChanged, since WriteNode reads them
    // there.
    m_fontChanged = true;
    m_fontData = data;
    OnSomethingChanged(event);
}

// Shared by the three colour buttons: colour and changed refer to the caller's own members, which
// are touched only if a colour was chosen. A null shows means that no button displays the colour.
void wxPelgorAppearanceDialog::AskColour(wxCommandEvent &event, wxColour &colour, bool &changed, wxButton *shows)
{
    wxColour chosen = colour;
    if (!choose_panel_colour(this, chosen)) return;
    changed = true;
    colour = chosen;
    if (shows) shows->SetBackgroundColour(chosen);
    OnSomethingChanged(event);
}

void wxPelgorAppearanceDialog::OnBorderColour(wxCommandEvent &event)
{
    AskColour(event, m_borderColour, m_borderColourChanged, m_borderColourButton);
}

void wxPelgorAppearanceDialog::OnFillColour(wxCommandEvent &event)
{
    AskColour(event, m_fillColour, m_fillColourChanged, m_fillColourButton);
}

// the arrow colour is shown nowhere in the window
void wxPelgorAppearanceDialog::OnArrowColour(wxCommandEvent &event)
{
    AskColour(event, m_arrowColour, m_arrowColourChanged, nullptr);
}

wxPelgorAppearanceDialog::tag_controls wxPelgorAppearanceDialog::Controls() const
{
    // Matched to the fields of tag_controls by position, so the order here must follow its
    // declaration; two swapped buttons could go unnoticed.
    return {m_fontButton,     m_borderColourButton, m_fillColourButton, m_arrowColourButton, m_shapeChoice,
            m_textPositionChoice, m_polarityChoice, m_lineStyleCombo, m_wordGroup,        m_arrowGroup};
}
