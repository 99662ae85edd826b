// The appearance controls of the sketch tool bar: font, size, style buttons, colours, the
// shape of words and comments, and the line style, polarity and colour of arrows. They
// show what the sketch panel says about its selection and hand their values to the
// panel's appearance commands.
#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"

namespace {
constexpr int format_icon_size = 16;
constexpr int font_button_chars = 14;  // the font button shows about this many characters
constexpr int size_choice_chars = 4;

struct tag_menu_row {
    // Serves both as the menu command and as the value handed to the panel, so the ids must stay
    // inside the ranges that OnAppearanceMenu tests.
    int id;
    const char *icon;  // null: a text item
    long label;
    // Appended to the translated label, which lets the five width rows share one message: the row
    // with "3" shows the width text followed by 3.
    const char *suffix;
};

// The order matters: shape_icon pairs each row with a shape code by position, so a row added or
// moved here needs the same change in its code table.
const tag_menu_row shape_rows[] = {
    {6369, "clear_square.svg", key_shape_clear, ""},   {6370, "square.svg", key_shape_box, ""},
    {6371, "light_square.svg", key_shape_light_box, ""}, {6372, "circle.svg", key_shape_circle, ""},
    {6373, "rhombus.svg", key_shape_diamond, ""},       {6374, "hexagon.svg", key_shape_hexagon, ""},
    {6375, "triangle.svg", key_shape_triangle, ""},
    {6376, "inverted_triangle.svg", key_shape_inverted_triangle, ""},
    {6377, "clockwise.svg", key_shape_clockwise, ""},   {6378, "anti-clockwise.svg", key_shape_anticlockwise, ""},
};
const tag_menu_row line_rows[] = {
    {6379, "minus-horizontal-straight-line1.svg", key_line_solid, ""},
    {6380, "dotted-barline.svg", key_line_dotted, ""},
    {6381, "dashed-barline.svg", key_line_dashed, ""},
    {6382, "minus-horizontal-straight-line2.svg", key_line_width, "2"},
    {6383, "minus-horizontal-straight-line3.svg", key_line_width, "3"},
    {6384, "minus-horizontal-straight-line4.svg", key_line_width, "4"},
    {6385, "minus-horizontal-straight-line5.svg", key_line_width, "5"},
    {6386, "minus-horizontal-straight-line6.svg", key_line_width, "6"},
};
// Ids are kept as text beside their symbols and converted with atoi when the menu is built. The
// sequence has a gap, as 6402 is not offered.
const char *const polarity_texts[][2] = {{"6395", "+"}, {"6396", "-"}, {"6397", "S"}, {"6398", "O"}, {"6399", "Y"},
                                          {"6400", "N"}, {"6401", "U"}, {"6403", "?"}, {"6404", " "}};
const int default_font_sizes[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 36, 48, 60, 72};

// The icon of a shape code as the shape button shows it.
const char *shape_icon(int code)
{
    for (const tag_menu_row &row : shape_rows)
        if (row.id != 6369) {
            // Runs parallel to shape_rows, with the index taken from the row's address. Code 11
            // stands at index 4, which is row 6373, so the button shows the rhombus. The entry for
            // row 6369 is never compared, since that row is skipped above.
            static const int codes[] = {0, 3, 8, 2, 11, 6, 9, 10, 4, 5};
            if (codes[&row - shape_rows] == code) return row.icon;
        }
    // Code 0 ends here, and so does a code absent from the table, such as 1 or 7.
    return "clear_square.svg";
}

wxBitmap icon_or_blank(const char *name, int size)
{
    // An icon that cannot be loaded is replaced by a bitmap of the same size, so the button or
    // menu item still gets a valid bitmap and keeps its dimensions.
    wxBitmap icon = LoadToolBitmap(wxString::FromUTF8(name), size, size);
    return icon.IsOk() ? icon : wxBitmap(size, size);
}
}  // namespace

// Creates the controls, adds them to the bar in display order and binds their events. The bar is
// not realized here; that is left to the caller.
void wxPelgorTopWindow::AddAppearanceControls(wxAuiToolBar *bar)
{
    for (int size : default_font_sizes) m_fontSizes[size] = wxString::Format(wxS("%d"), size);

    m_fontButton = new wxButton(bar, wxID_ANY, GetMessageText(key_font_button));
    m_fontButton->SetMinSize(wxSize(m_fontButton->GetCharWidth() * font_button_chars, -1));
    // Remembers the button's own point size. UpdateAppearanceControls shows the button in the
    // selected word's typeface but at this size, so a 72-point word does not blow up the tool bar.
    m_fontButtonPointSize = m_fontButton->GetFont().GetPointSize();
    m_fontSizeLabel = new wxStaticText(bar, wxID_ANY, GetMessageText(key_font_size));
    m_fontSizeChoice = new wxChoice(bar, wxID_ANY);
    // Works out at 4 * 2 = 8 average character widths, for example 56 pixels when a character is 7
    // wide.
    m_fontSizeChoice->SetMinSize(wxSize(m_fontSizeChoice->GetCharWidth() * size_choice_chars * 2, -1));
    // -1 means that no extra size is to be added, so only the defaults are listed.
    FillFontSizeChoice(-1);
    m_textColourButton = new wxButton(bar, wxID_ANY, wxS("Aa"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_textColourButton->SetToolTip(GetMessageText(key_text_colour));
    const char *style_icons[] = {"bold.svg", "italic.svg", "underline.svg", "strikethrough.svg"};
    const long style_labels[] = {key_bold, key_italic, key_underline, key_strikethrough};
    for (int i = 0; i < 4; i++) {
        // The ids run from 6362 to 6365 in the order bold, italic, underline, strikethrough.
        // OnStyleButton gets the index back from the id and turns it into a style bit, so this
        // order must not change on its own.
        m_styleButtons[i] = new wxBitmapButton(bar, 6362 + i, icon_or_blank(style_icons[i], format_icon_size),
                                               wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        m_styleButtons[i]->SetToolTip(GetMessageText(style_labels[i]));
    }
    m_borderColourButton = new wxButton(bar, wxID_ANY, wxString::FromUTF8("\u2b1a"), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT);
    m_borderColourButton->SetFont(m_borderColourButton->GetFont().Bold());
    m_borderColourButton->SetToolTip(GetMessageText(key_border_colour));
    auto icon_button = [bar](const char *icon, long tip, long style) {
        auto *button = new wxBitmapButton(bar, wxID_ANY, icon_or_blank(icon, format_icon_size), wxDefaultPosition,
                                          wxDefaultSize, style);
        button->SetToolTip(GetMessageText(tip));
        return button;
    };
    m_fillColourButton = icon_button("fill.svg", key_fill_colour, wxBORDER_NONE);
    m_shapeButton = icon_button("shapes.svg", key_shape, 0);
    m_lineStyleButton = icon_button("curve-arrow.svg", key_line_style, wxBORDER_NONE);
    m_polarityButton = icon_button("positive_negative.svg", key_polarity, wxBORDER_NONE);
    m_arrowColourButton = icon_button("curve-arrow.svg", key_arrow_colour, wxBORDER_NONE);

    m_objectHideLevelChoice = new wxChoice(bar, wxID_ANY);
    // Levels are appended from 0 without gaps, so the index of an entry is also its level. Reading
    // and setting the selection both rely on that.
    for (int level = 0; level <= 17; level++) m_objectHideLevelChoice->Append(wxString::Format(wxS("%d"), level));
    m_objectHideLevelChoice->SetToolTip(GetMessageText(key_object_hide_level));
    m_objectHideLevelCheck = new wxCheckBox(bar, wxID_ANY, GetMessageText(key_hide_only));
    m_objectHideLevelCheck->SetToolTip(GetMessageText(key_object_hide_only));

    bar->AddSeparator();
    bar->AddControl(m_fontButton, GetMessageText(key_font_button));
    bar->AddControl(m_fontSizeLabel);
    bar->AddControl(m_fontSizeChoice);
    bar->AddControl(m_textColourButton);
    for (wxBitmapButton *button : m_styleButtons) bar->AddControl(button);
    bar->AddSeparator();
    // The list type is spelled out because the pointers are of different button classes, from
    // which the compiler cannot deduce a common element type.
    for (wxControl *control : std::initializer_list<wxControl *>{m_borderColourButton, m_fillColourButton, m_shapeButton,
                                                               m_lineStyleButton, m_polarityButton, m_arrowColourButton})
        bar->AddControl(control);
    bar->AddSeparator();
    bar->AddControl(m_objectHideLevelChoice);
    bar->AddControl(m_objectHideLevelCheck);

    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnFontButton, this);
    m_fontSizeChoice->Bind(wxEVT_CHOICE, &wxPelgorTopWindow::OnFontSizeChoice, this);
    m_textColourButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnTextColourButton, this);
    for (wxBitmapButton *button : m_styleButtons) button->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnStyleButton, this);
    m_borderColourButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnBorderColourButton, this);
    m_fillColourButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnFillColourButton, this);
    m_shapeButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnShapeButton, this);
    m_lineStyleButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnLineStyleButton, this);
    m_polarityButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnPolarityButton, this);
    m_arrowColourButton->Bind(wxEVT_BUTTON, &wxPelgorTopWindow::OnArrowColourButton, this);
    m_objectHideLevelChoice->Bind(wxEVT_CHOICE, &wxPelgorTopWindow::OnObjectHideLevel, this);
    m_objectHideLevelCheck->Bind(wxEVT_CHECKBOX, &wxPelgorTopWindow::OnObjectHideLevel, this);
    // One handler covers the shape, line and polarity menus. The range also takes in 6387 to 6394,
    // which belong to none of the three and which the handler passes on.
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnAppearanceMenu, this, 6369, 6404);
    // Starts with nothing selected, which disables the controls until a selection is reported.
    UpdateAppearanceControls(0, 0, nullptr, nullptr, wxColour());
}

// Refills the list, first adding the given size if it is not -1. An added size stays: 13 joins the
// 19 defaults and is offered from then on, while a size already present just replaces its own
// text. Clearing also loses the selection, so the caller has to select again.
void wxPelgorTopWindow::FillFontSizeChoice(int size)
{
    if (size != -1) m_fontSizes[size] = wxString::Format(wxS("%d"), size);
    m_fontSizeChoice->Clear();
    for (const auto &[value, text] : m_fontSizes) m_fontSizeChoice->Append(text);
}

// Brings the controls in line with the selection. Words and arrows are counted separately, and the
// first of each supplies the values shown. Values are set in the controls only and nothing is
// written back to the objects.
void wxPelgorTopWindow::UpdateAppearanceControls(int words, int arrows, const tag_node_object *first_word,
                                                 const tag_arrow_object *first_arrow, const wxColour &background)
{
    // Stored before the early return, so the selection is known even while the controls do not
    // exist yet. The two object pointers are merely borrowed from the caller.
    m_appearance = {words, arrows, first_word, first_arrow, background};
    if (!m_fontButton) return;
    bool locked = m_sketchTool == sketch_tool_lock;
    // The lock tool disables both groups whatever is selected, so a locked sketch cannot be
    // changed from here.
    bool text_tools = words > 0 && !locked, arrow_tools = arrows > 0 && !locked;
    for (wxWindow *control : std::initializer_list<wxWindow *>{m_fontSizeLabel, m_fontSizeChoice, m_fontButton,
                                                               m_textColourButton, m_borderColourButton,
                                                               m_fillColourButton, m_shapeButton})
        control->Enable(text_tools);
    for (wxBitmapButton *button : m_styleButtons) button->Enable(text_tools);
    for (wxWindow *control : {m_lineStyleButton, m_polarityButton, m_arrowColourButton}) control->Enable(arrow_tools);
    // Hiding applies to words and arrows alike, so either kind of selection is enough.
    m_objectHideLevelChoice->Enable(text_tools || arrow_tools);
    m_objectHideLevelCheck->Enable(text_tools || arrow_tools);
    if (text_tools || arrow_tools) {
        // In a mixed selection the arrow's value wins over the word's.
        int hide = first_arrow ? first_arrow->byte9 : first_word ? first_word->option7 : 0;
        // The low five bits hold the level and 0x20 the check box: 0x25 gives level 5 with the box
        // ticked. Five bits can reach 31, so the level is capped at 17, the last entry of the
        // list.
        m_objectHideLevelChoice->SetSelection(std::min(hide & 0x1F, 17));
        m_objectHideLevelCheck->SetValue((hide & 0x20) != 0);
    }

    tag_model_window_part *part = GetSketchSpecific();
    tag_sketch_view *view = part_view(part);
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (arrow_tools && first_arrow && view) {
        // The first match wins: the arrow's own colour if its flag is set and the value is not -1,
        // then the view's border colour for byte11 of 20 or more, then the alternate arrow colour
        // for bit 0 of byte15, and last the view's arrow colour. The stored number is packed as
        // blue, green, red from the top, so 0x0000FF is red.
        if ((first_arrow->extras & arrow_extras_colour) && arrow_colour(first_arrow) != -1)
            m_arrowColour = wxColour(static_cast<unsigned long>(arrow_colour(first_arrow)));
        else if (first_arrow->byte11 >= 20)
            m_arrowColour = GetViewBorderColour(view, part->model, true);
        else if (first_arrow->byte15 & 0x01)
            m_arrowColour = GetViewAlternateArrowColour(view, part->model, true);
        else
            m_arrowColour = GetViewArrowColour(view, part->model, true);
        m_arrowColourButton->SetBackgroundColour(m_arrowColour);
    }
    // Becomes null when the sketch is locked or no word is selected. The font part below then
    // shows the view's font, and the colour and shape part is skipped.
    const tag_node_object *word = text_tools ? first_word : nullptr;
    if (panel && part && view) {
        bool vertical = false;
        wxFont font(panel->GetWordFontInfo(part, word, &vertical));
        // The word's own size counts only if its 0x08 flag is set; otherwise the view's size is
        // taken.
        int size = word && (word->extras & 0x08) ? word->font.size
                                                 : static_cast<int>(view_record(view)->font.size);
        // A size of zero or less is no usable point size, so the size of the actual font is shown.
        if (size <= 0) size = font.GetPointSize();
        // Without a word the font dialog keeps its last starting font, and the size list is not
        // extended.
        if (word) {
            m_font = font;
            FillFontSizeChoice(size);
        }
        wxFont shown = font;
        shown.SetPointSize(m_fontButtonPointSize);
        m_fontButton->SetFont(shown);
        m_fontButton->SetLabel(font.GetFaceName());
        // Selecting from code sends no wxEVT_CHOICE, so showing the size does not apply it to the
        // selection again.
        m_fontSizeChoice->SetStringSelection(wxString::Format(wxS("%d"), size));
    }
    if (word && view) {
        // Colours the word does not define itself are taken from this view, which may depend on
        // the word.
        tag_sketch_view *defaults = GetObjectDefaultsView(part, word);
        m_textColour = (word->extras & 0x02) && word->font.colour >= 0
                           ? wxColour(static_cast<unsigned long>(word->font.colour))
                           : GetViewTextColour(defaults, part->model, true);
        m_textColourButton->SetForegroundColour(m_textColour);
        // As with the text colour, both a flag and a valid value are needed: bit 0x01 must be set
        // and the value must not be -1, otherwise the default border colour is shown.
        m_borderColour = (word->extras & 0x01) && word->colour_a != -1
                             ? wxColour(static_cast<unsigned long>(word->colour_a))
                             : GetViewBorderColour(defaults, part->model, true);
        m_borderColourButton->SetForegroundColour(m_borderColour);
        m_fillColour = GetWordFillColour(part, word, background);
        // A fully transparent colour means no fill. A button cannot show that as a background, so
        // the null colour gives it back its default look.
        bool no_fill = m_fillColour.Alpha() == 0;
        m_fillColourButton->SetBackgroundColour(no_fill ? wxNullColour : m_fillColour);
        // Only the low five bits of the field are the shape code, so the rest must be masked off
        // before the lookup.
        m_shapeButton->SetBitmap(icon_or_blank(shape_icon(word->shape & 0x1F), format_icon_size));
    }
    if (m_sketchToolBar) {
        m_sketchToolBar->Refresh(true);
        // Refresh only marks the bar as needing paint; Update paints it at once instead of waiting
        // for the event loop.
        m_sketchToolBar->Update();
    }
}

void wxPelgorTopWindow::OnFontSizeChoice(wxCommandEvent &)
{
    long size = 0;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    // With nothing selected the text is empty and the conversion fails, so no size is applied.
    if (!panel || !m_fontSizeChoice->GetStringSelection().ToLong(&size, 10)) return;
    // The panel takes the address of a 64-bit value, while long has only 32 bits on Windows, hence
    // the copy. It lives only as long as this call.
    int64_t value = size;
    panel->SetSelectionFontSize(&value);
}

void wxPelgorTopWindow::OnStyleButton(wxCommandEvent &event)
{
    int i = event.GetId() - 6362;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    // Must come before the array access, as the index is computed from an event id.
    if (i < 0 || i > 3 || !panel) return;
    m_styleFlags[i] = !m_styleFlags[i];
    // The bit follows from the button's position: id 6364 gives index 2 and so bit 4, underline.
    panel->SetSelectionFontStyleBit(&m_styleFlags[i], 1 << i);
}

// Opens the font dialog on the font last shown for a word. If the dialog is cancelled or yields no
// valid font, neither m_font nor the selection changes.
void wxPelgorTopWindow::OnFontButton(wxCommandEvent &)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel) return;
    wxFontData data;
    data.SetInitialFont(m_font);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return;
    m_font = chosen;
    panel->SetSelectionFont(m_font);
}

// The colour is both input and output: the dialog opens on it, and OK replaces it. On cancel it
// stays untouched and false tells the caller to apply nothing.
bool wxPelgorTopWindow::ChooseColour(wxWindow *button, wxColour &colour)
{
    wxColourData data;
    data.SetColour(colour);
    wxColourDialog dialog(button, &data);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.GetColourData().GetColour();
    return colour.IsOk();
}

void wxPelgorTopWindow::OnTextColourButton(wxCommandEvent &)
{
    // The panel is tested first, so without a sketch no dialog opens.
    if (GetSketchPanel() && ChooseColour(m_textColourButton, m_textColour))
        GetSketchPanel()->SetSelectionTextColour(m_textColour);
}

void wxPelgorTopWindow::OnBorderColourButton(wxCommandEvent &)
{
    if (GetSketchPanel() && ChooseColour(m_borderColourButton, m_borderColour))
        GetSketchPanel()->SetSelectionBorderColour(m_borderColour);
}

void wxPelgorTopWindow::OnFillColourButton(wxCommandEvent &)
{
    if (GetSketchPanel() && ChooseColour(m_fillColourButton, m_fillColour))
        GetSketchPanel()->SetSelectionFillColour(m_fillColour);
}

void wxPelgorTopWindow::OnArrowColourButton(wxCommandEvent &)
{
    // The dialog starts from the colour UpdateAppearanceControls last worked out for an arrow,
    // even if that came from the view and not from the arrow itself.
    if (GetSketchPanel() && ChooseColour(m_arrowColourButton, m_arrowColour))
        GetSketchPanel()->SetArrowColourOnSelectedItems(m_arrowColour);
}

// Builds the menu for one button: 0 for shapes, 1 for line styles, anything else for polarity. The
// choice arrives in OnAppearanceMenu through the id range bound on this window.
void wxPelgorTopWindow::PopupAppearanceMenu(int which)
{
    wxMenu menu;
    // Taking the rows as a reference to the array keeps its length, so one lambda serves tables of
    // different sizes.
    auto add_rows = [&menu](const auto &rows) {
        for (const tag_menu_row &row : rows) {
            wxString label = GetMessageText(row.label) + wxString::FromUTF8(row.suffix);
            auto *item = new wxMenuItem(&menu, row.id, label, label);
            // The bitmap is set before the item is appended, since on Windows a later change may
            // not show. After Append the menu owns the item.
            item->SetBitmap(icon_or_blank(row.icon, 24));
            menu.Append(item);
        }
    };
    if (which == 0) add_rows(shape_rows);
    else if (which == 1) add_rows(line_rows);
    else
        for (const auto &row : polarity_texts) menu.Append(std::atoi(row[0]), wxString::FromUTF8(row[1]));
    // The mouse position is in screen coordinates, whereas PopupMenu expects them relative to this
    // window. The call returns only when the menu is closed, so the menu can live on the stack.
    PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
}

void wxPelgorTopWindow::OnShapeButton(wxCommandEvent &) { PopupAppearanceMenu(0); }
void wxPelgorTopWindow::OnLineStyleButton(wxCommandEvent &) { PopupAppearanceMenu(1); }
void wxPelgorTopWindow::OnPolarityButton(wxCommandEvent &) { PopupAppearanceMenu(2); }

void wxPelgorTopWindow::OnAppearanceMenu(wxCommandEvent &event)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    int id = event.GetId();
    if (!panel) return;
    // The tests depend on their order and on the bound range, which rules out ids below 6369. For
    // example, 6382 fails the first test, passes the second and sets a line style.
    if (id <= 6378) panel->SetShapeOnSelectedItems(id);
    else if (id <= 6386) panel->SetArrowLineStyleOnSelectedItems(id);
    else if (id >= 6395) panel->SetArrowPolarityOnSelectedItems(id);
    else event.Skip();
}

void wxPelgorTopWindow::OnObjectHideLevel(wxCommandEvent &)
{
    // Both values are sent whichever of the two controls was changed. The controls are enabled
    // only in an update that also sets them, so a level is selected by the time the user can act.
    if (wxPelgorSketchPanel *panel = GetSketchPanel())
        panel->SetHideLevelOfSelection(m_objectHideLevelChoice->GetSelection(), m_objectHideLevelCheck->GetValue());
}
