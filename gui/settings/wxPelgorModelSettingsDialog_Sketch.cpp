// The sketch defaults page.
#include "gui/settings/wxPelgorModelSettingsDialog_Sketch.h"

#include <cstring>
#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/fontpicker.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/wxPelgorNotebook.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/settings/font_records.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/sketch_default_controls.h"
#include "gui/settings/wxPelgorColourDialog.h"
#include "gui/settings/wxPelgorColourPickerControl.h"
#include "gui/settings/wxPelgorSettings_VariableAppearance.h"

namespace {

// Where a flag box lives: 0 the classic-sketch byte, 1 the model's first option byte, 2 its
// second; a box shows the bit inverted for the options that hide things.
struct flag_row {
    // Message key of the box's text.
    long label;
    int byte;
    // Mask within the option byte. It plays no part for byte 0, which is read and written as a
    // whole.
    uint8_t bit;
    // True where a set bit hides something while the box says show, so the box is ticked when the
    // bit is clear.
    bool inverted;
};
// The position in this table is also the index into m_flags. The masks for the second option byte
// leave out 0x08, which the sliders page uses for its text option.
const flag_row flag_rows[wxPelgorModelSettingsDialog_Sketch::n_flags] = {
    {key_ms_sk_show_initial_links, 1, 0x02, true}, {key_ms_sk_option2_bit4, 2, 0x10, false},
    {key_ms_sk_show_lookups, 1, 0x04, true},       {key_ms_sk_show_shadows, 1, 0x40, true},
    {key_ms_sk_option1_bit7, 1, 0x80, false},      {key_ms_sk_classic_sketch, 0, 0x01, false},
    {key_ms_sk_option2_bit5, 2, 0x20, false},      {key_ms_sk_option2_bit6, 2, 0x40, false},
};

// The model's sketch defaults in the settings record. The shapes keep the file's order
// (auxiliary, constant, data, level, flow name); the page shows level first.
const int shape_slots[wxPelgorModelSettingsDialog_Sketch::n_shapes] = {3, 4, 0, 1, 2};
// Same row order as shape_slots. Row 0 is the level and reads file slot 3, row 1 the flow name in
// slot 4, and row 2 the auxiliary in slot 0.
const long shape_labels[wxPelgorModelSettingsDialog_Sketch::n_shapes] = {
    key_pref_shape_level, key_tool_flow, key_pref_shape_auxiliary, key_pref_shape_constant, key_pref_shape_data};
// The record keeps background, outline, arrow, fill and marked arrow in that order.
const int colour_slots[wxPelgorModelSettingsDialog_Sketch::n_colours] = {0, 1, 3, 2, 4};
// Same row order as colour_slots. Fill and arrow trade places: fill is row 2 but slot 3, arrow is
// row 3 but slot 2.
const long colour_labels[wxPelgorModelSettingsDialog_Sketch::n_colours] = {
    key_pp_vd_background, key_pp_vd_outline, key_pp_vd_fill, key_pp_vd_arrow, key_pp_vd_marked_arrow};
const long slider_labels[4] = {key_ms_sk_slider_filled, key_ms_sk_slider_track, key_ms_sk_slider_thumb,
                               key_ms_sk_slider_dragged};

// Gives a pointer, so loading and storing reach a flag through the same place. Any value but 1 and
// 2 leads to the byte in the settings record.
uint8_t *flag_byte(model_hnd model, int byte)
{
    tag_model_block *m = model_head(model);
    if (byte == 1) return &m->model_options;
    if (byte == 2) return &m->byte_269;
    return &settings_lines(settings_of(model))->byte_102;
}

// The colour a reset shows for a page row. Background and fill have no preference here and give
// -1, which stands for automatic.
int32_t preference_colour(int row)
{
    switch (row) {
    case wxPelgorModelSettingsDialog_Sketch::colour_outline: return session_preferences().view_outline_colour;
    case wxPelgorModelSettingsDialog_Sketch::colour_arrow: return session_preferences().view_arrow_colour;
    case wxPelgorModelSettingsDialog_Sketch::colour_marked_arrow: return session_preferences().view_second_arrow_colour;
    default: return -1;
    }
}
// Points at the first of four colours that are read with indexes 0 to 3. They have to lie one
// after another in the preferences, in the order of slider_labels.
const int32_t *preference_slider_colours() { return &session_preferences().slider_bar_colour; }

// The label shows the font's description in the font itself. The colour is set in a separate step
// because the constructor takes just a font.
wxFontPickerCtrl *new_font_picker(wxWindow *parent, const yfont &font)
{
    wxFontData data = yfont_to_wxFontData(font);
    auto *picker = new wxFontPickerCtrl(parent, wxID_ANY, data.GetChosenFont(), wxDefaultPosition,
                                        wxSize(parent->FromDIP(200), -1),
                                        wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL, wxDefaultValidator,
                                        wxS("fontpicker"));
    picker->SetSelectedColour(data.GetColour());
    return picker;
}

// Changes the picker alone. The record follows when the page is stored.
void show_font(wxFontPickerCtrl *picker, const yfont &font)
{
    wxFontData data = yfont_to_wxFontData(font);
    picker->SetSelectedFont(data.GetChosenFont());
    picker->SetSelectedColour(data.GetColour());
}

// A picker left as it was shown writes nothing: a record the toolkit cannot show exactly
// (no face yet, say) stays as it is.
void store_font(wxFontPickerCtrl *picker, yfont &font)
{
    // The record goes through the same conversion that filled the picker, so whatever the
    // conversion loses is lost on both sides and an untouched picker compares equal.
    const wxFontData shown = yfont_to_wxFontData(font);
    if (picker->GetSelectedFont() == shown.GetChosenFont() && picker->GetSelectedColour() == shown.GetColour())
        return;
    wxFontData data;
    data.SetChosenFont(picker->GetSelectedFont());
    data.SetColour(picker->GetSelectedColour());
    wxFontData_to_yfont(data, font);
}

// A colour as a control shows it: automatic (-1) shows white, as all three channels read 255.
wxColour shown_colour(int32_t colour)
{
    // Red is the lowest byte, then green, then blue: 0x804020 gives red 32, green 64 and blue 128.
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The button's background doubles as the storage of the chosen colour until the page is stored, so
// the colour must go in here and not just be painted.
void show_button_colour(wxButton *button, int32_t colour)
{
    button->SetBackgroundColour(shown_colour(colour));
}

// A scrolled page of the book with its vertical sizer in *sizer.
wxScrolledWindow *new_page(wxWindow *book, wxBoxSizer **sizer)
{
    auto *page = new wxScrolledWindow(book, wxID_ANY);
    // A horizontal rate of 0 leaves vertical scrolling only, so the contents have to fit the
    // page's width.
    page->SetScrollRate(0, 10);
    *sizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(*sizer);
    return page;
}

// A titled group on PAGE below the groups before it; its box is the parent of its controls.
wxStaticBoxSizer *add_group(wxWindow *page, wxBoxSizer *sizer, long title_key)
{
    auto *group = new wxStaticBoxSizer(wxVERTICAL, page, GetMessageText(title_key));
    sizer->Add(group, 0, wxEXPAND | wxALL, 5);
    return group;
}

// The last cell of a grid row: the group's reset button on its first row, a spacer on the others.
void add_reset_cell(wxFlexGridSizer *grid, wxWindow *box, bool first_row, std::function<void()> reset)
{
    // The spacer fills the cell, because the grid places its items by order and a skipped cell
    // would shift the following rows.
    if (!first_row) {
        grid->AddSpacer(5);
        return;
    }
    wxBitmapButton *button = new_svg_button(box, wxS("reset_settings.svg"), GetMessageText(key_ms_sk_reset));
    // The function is captured by value, since the button is pressed long after this call has
    // returned.
    button->Bind(wxEVT_BUTTON, [reset](wxCommandEvent &) { reset(); });
    grid->Add(button, 0, wxALL, 5);
}

}  // namespace

// Keeps the model handle alone. The window has to exist before the notebook can be made its child,
// and the layout is finished last.
wxPelgorModelSettingsDialog_Sketch::wxPelgorModelSettingsDialog_Sketch(const tag_model_settings_context &context,
                                                                       wxWindow *parent, wxWindowID id,
                                                                       const wxPoint &pos, const wxSize &size,
                                                                       long style)
    : m_model(context.model)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Builds the three notebook pages from the model's present values. Nothing is written to the model
// before OnDismiss.
void wxPelgorModelSettingsDialog_Sketch::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *book = new wxPelgorNotebook(this, wxID_ANY);
    top->Add(book, 1, wxEXPAND | wxALL, 5);
    book->AddPage(MakeGeneralPage(book), GetMessageText(key_ms_sk_general));
    book->AddPage(MakeShapesPage(book), GetMessageText(key_ms_sk_shapes));
    book->AddPage(MakeSlidersPage(book), GetMessageText(key_ms_sk_sliders));
    // Called once all pages exist, because it touches controls of both the general and the sliders
    // page.
    UpdateEnables();
}

// Builds three groups: the flags, the colours and the default font. The arrays filled here are
// read back row by row in OnDismiss, so row order must match the tables above.
wxWindow *wxPelgorModelSettingsDialog_Sketch::MakeGeneralPage(wxWindow *book)
{
    wxBoxSizer *sizer = nullptr;
    wxScrolledWindow *page = new_page(book, &sizer);
    tag_settings_lines *lines = settings_lines(settings_of(m_model));

    wxStaticBoxSizer *flags = add_group(page, sizer, key_ms_sk_flags);
    // two columns, so the page fits the book without scrolling
    auto *flag_grid = new wxFlexGridSizer(0, 2, 0, 0);
    flags->Add(flag_grid, 0, wxEXPAND);
    for (int i = 0; i < n_flags; i++) {
        const flag_row &row = flag_rows[i];
        m_flags[i] = dialog_check(flags->GetStaticBox(), row.label);
        // Byte 0 counts as set when it is non-zero, while the option bytes are tested by mask.
        const bool set = row.byte == 0 ? *flag_byte(m_model, 0) != 0 : (*flag_byte(m_model, row.byte) & row.bit) != 0;
        // Comparing with inverted flips the sense where needed. With 0x42 in the first option
        // byte, initial links (0x02) and shadows (0x40) are unticked, lookups (0x04, clear) is
        // ticked, and the plain 0x80 flag is unticked.
        m_flags[i]->SetValue(set != row.inverted);
        flag_grid->Add(m_flags[i], 0, wxALL, 2);
    }

    wxStaticBoxSizer *colours = add_group(page, sizer, key_ms_sk_colours);
    wxWindow *box = colours->GetStaticBox();
    // Four cells a row: label, colour button, automatic box and reset. Rows without an automatic
    // box still have to fill its cell.
    auto *grid = new wxFlexGridSizer(0, 4, 0, 0);
    grid->AddGrowableCol(1);
    colours->Add(grid, 0, wxEXPAND | wxALL, 5);
    for (int i = 0; i < n_colours; i++) {
        const int32_t colour = lines->colours[colour_slots[i]];
        grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(colour_labels[i]) + wxS(" : ")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // the colour is what the button shows; its tool tip names it
        m_colourButtons[i] = new wxButton(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, wxS("button"));
        m_colourButtons[i]->SetToolTip(GetMessageText(colour_labels[i]));
        show_button_colour(m_colourButtons[i], colour);
        grid->Add(m_colourButtons[i], 1, wxEXPAND | wxALL, 5);
        // Just these two colours can be automatic. For the other rows there is no box, so code
        // that uses m_colourAutomatic tests the pointer first.
        if (i == colour_background || i == colour_fill) {
            m_colourAutomatic[i] = dialog_check(box, key_pp_vd_automatic);
            // -1 in the record means automatic, and the button beside it then shows white.
            m_colourAutomatic[i]->SetValue(colour == -1);
            m_colourAutomatic[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UpdateEnables(); });
            grid->Add(m_colourAutomatic[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        } else {
            grid->AddSpacer(5);
        }
        add_reset_cell(grid, box, i == 0, [this] { ResetColours(); });
        // The row number is captured by value, as the loop variable is gone by the time the button
        // is pressed.
        m_colourButtons[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent &) { ChooseColour(m_colourButtons[i]); });
    }

    wxStaticBoxSizer *font = add_group(page, sizer, key_ms_sk_font);
    AddDefaultFontNotes(font->GetStaticBox(), font);
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    font->Add(row, 0, wxEXPAND | wxALL, 5);
    m_defaultFont = new_font_picker(font->GetStaticBox(), lines->sketch_font);
    row->Add(m_defaultFont, 1, wxEXPAND | wxALL, 5);
    wxBitmapButton *reset = new_svg_button(font->GetStaticBox(), wxS("reset_settings.svg"),
                                           GetMessageText(key_ms_sk_reset));
    // Shows the preference font in the picker. It reaches the model's record through store_font if
    // the dialog is accepted.
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { show_font(m_defaultFont, session_preferences().default_fonts[sketch_preference_font]); });
    row->Add(reset, 0, wxALL, 5);
    return page;
}

// Builds one choice for each shape row, with a single reset button in the first row that covers
// the whole group.
wxWindow *wxPelgorModelSettingsDialog_Sketch::MakeShapesPage(wxWindow *book)
{
    wxBoxSizer *sizer = nullptr;
    wxScrolledWindow *page = new_page(book, &sizer);
    wxStaticBoxSizer *group = add_group(page, sizer, key_ms_sk_shapes);
    wxWindow *box = group->GetStaticBox();
    auto *grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    const uint8_t *codes = settings_lines(settings_of(m_model))->appearance;
    for (int i = 0; i < n_shapes; i++) {
        grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(shape_labels[i])), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_shapes[i] = wxPelgorSettings_VariableAppearance::MakeShapeChoice(box);
        // The record keeps the codes as unsigned bytes, and the cast brings back negative ones:
        // 255 is read as -1.
        wxPelgorSettings_VariableAppearance::SetVarShape(m_shapes[i], static_cast<int8_t>(codes[shape_slots[i]]));
        grid->Add(m_shapes[i], 1, wxEXPAND | wxALL, 5);
        add_reset_cell(grid, box, i == 0, [this] { ResetShapes(); });
    }
    return page;
}

// Builds the slider options, their four colours and their font. The colours and the font can each
// follow a default, through a tick box of their own.
wxWindow *wxPelgorModelSettingsDialog_Sketch::MakeSlidersPage(wxWindow *book)
{
    wxBoxSizer *sizer = nullptr;
    wxScrolledWindow *page = new_page(book, &sizer);
    tag_settings_lines *lines = settings_lines(settings_of(m_model));

    wxStaticBoxSizer *options = add_group(page, sizer, key_ms_sk_slider_options);
    m_compactSliders = dialog_check(options->GetStaticBox(), key_ms_sk_compact_sliders);
    // The two options live in different places: this one is a whole byte of the settings record,
    // the next one bit 0x08 of the model's second option byte.
    m_compactSliders->SetValue(lines->byte_108 != 0);
    m_noSliderText = dialog_check(options->GetStaticBox(), key_ms_sk_no_slider_text);
    m_noSliderText->SetValue((model_head(m_model)->byte_269 & 0x08) != 0);
    options->Add(m_compactSliders, 0, wxALL, 5);
    options->Add(m_noSliderText, 0, wxALL, 5);

    wxStaticBoxSizer *colours = add_group(page, sizer, key_ms_sk_slider_options);
    wxWindow *box = colours->GetStaticBox();
    auto *grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableCol(1);
    colours->Add(grid, 0, wxEXPAND | wxALL, 5);
    for (int i = 0; i < 4; i++) {
        const int32_t colour = lines->more_colours[i];
        grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(slider_labels[i])), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // an automatic colour shows the preference the sliders then use
        m_sliderPickers[i] = new wxPelgorColourPickerControl(
            box, wxID_ANY, shown_colour(colour == -1 ? preference_slider_colours()[i] : colour));
        grid->Add(m_sliderPickers[i], 1, wxEXPAND | wxALL, 5);
        m_sliderAutomatic[i] = dialog_check(box, key_pp_vd_automatic);
        // Keeps automatic apart from a chosen colour that happens to equal the preference. The
        // picker alone could not show the difference.
        m_sliderAutomatic[i]->SetValue(colour == -1);
        m_sliderAutomatic[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UpdateEnables(); });
        grid->Add(m_sliderAutomatic[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    wxStaticBoxSizer *font = add_group(page, sizer, key_ms_sk_slider_font);
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    font->Add(row, 0, wxEXPAND | wxALL, 5);
    // An empty face name is the mark for a slider font that follows the default font, so no
    // separate flag is stored.
    const bool follows = lines->second_font.face[0] == 0;
    m_sliderFontDefault = dialog_check(font->GetStaticBox(), key_ms_sk_slider_default_font);
    m_sliderFontDefault->SetValue(follows);
    m_sliderFontDefault->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UpdateEnables(); });
    // When following, the picker shows the default font as stored, which gives a sensible start if
    // the box is then unticked.
    m_sliderFont = new_font_picker(font->GetStaticBox(), follows ? lines->sketch_font : lines->second_font);
    row->Add(m_sliderFontDefault, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(m_sliderFont, 1, wxEXPAND | wxALL, 5);
    return page;
}

// Greys out each colour or font control whose automatic or default box is ticked. It works from
// the boxes' present state alone, so it can be called at any time after the pages are built.
void wxPelgorModelSettingsDialog_Sketch::UpdateEnables()
{
    for (int i = 0; i < n_colours; i++)
        if (m_colourAutomatic[i]) m_colourButtons[i]->Enable(!m_colourAutomatic[i]->GetValue());
    for (int i = 0; i < 4; i++) m_sliderPickers[i]->Enable(!m_sliderAutomatic[i]->GetValue());
    m_sliderFont->Enable(!m_sliderFontDefault->GetValue());
}

// Starts the colour dialog from the button's background and puts the choice back there. Cancel
// leaves the button as it was.
void wxPelgorModelSettingsDialog_Sketch::ChooseColour(wxButton *button)
{
    wxColourData data;
    data.SetColour(button->GetBackgroundColour());
    wxPelgorColourDialog dialog(button, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    button->SetBackgroundColour(dialog.GetColourData().GetColour());
    // Asks for a repaint, so the new background is seen at once.
    button->Refresh();
}

// Puts the preference colours on the buttons and ticks automatic for background and fill. The
// record is untouched until the page is stored.
void wxPelgorModelSettingsDialog_Sketch::ResetColours()
{
    for (int i = 0; i < n_colours; i++) {
        show_button_colour(m_colourButtons[i], preference_colour(i));
        if (m_colourAutomatic[i]) m_colourAutomatic[i]->SetValue(true);
        m_colourButtons[i]->Refresh();
    }
    // Needed here because setting a tick box from code sends no event, so the bound handlers do
    // not run.
    UpdateEnables();
}

void wxPelgorModelSettingsDialog_Sketch::ResetShapes()
{
    // fixed shapes, whatever the preferences say: a box for levels, plain words otherwise
    wxPelgorSettings_VariableAppearance::SetVarShape(m_shapes[0], 3);
    // Starts at 1 because row 0, the level, got its own shape above.
    for (int i = 1; i < n_shapes; i++) wxPelgorSettings_VariableAppearance::SetVarShape(m_shapes[i], 8);
}

// Moves all controls back into the settings record and the model's option bytes, then marks the
// model if anything differs. The mapping tables used for loading are used again here, so values
// return to the slots they came from.
void wxPelgorModelSettingsDialog_Sketch::OnDismiss(wxCommandEvent &event)
{
    tag_model_block *m = model_head(m_model);
    tag_model_settings *s = settings_of(m_model);
    if (!m || !s) return;
    tag_settings_lines *lines = settings_lines(s);
    // compared whole before and after, so an unchanged page records no change
    const tag_settings_lines before = *lines;
    // The two option bytes lie in the model block, outside the copied settings lines, so they need
    // a copy of their own. The classic-sketch byte is part of those lines.
    const uint8_t options_before[2] = {m->model_options, m->byte_269};

    for (int i = 0; i < n_flags; i++) {
        const flag_row &row = flag_rows[i];
        // Undoes the flip made on loading: ticking shadows, an inverted row, gives false and
        // clears bit 0x40.
        const bool set = m_flags[i]->GetValue() != row.inverted;
        uint8_t *byte = flag_byte(m_model, row.byte);
        // The classic-sketch byte is stored as plain 0 or 1, while the option bytes have one bit
        // changed and keep the rest.
        if (row.byte == 0) *byte = set ? 1 : 0;
        else if (set) *byte |= row.bit;
        else *byte &= static_cast<uint8_t>(~row.bit);
    }
    // The slot table turns page order back into file order: the level choice in row 0 goes to slot
    // 3.
    for (int i = 0; i < n_shapes; i++)
        lines->appearance[shape_slots[i]] =
            static_cast<uint8_t>(wxPelgorSettings_VariableAppearance::GetVarShape(m_shapes[i]));
    // The automatic box passed along is null for outline, arrow and marked arrow.
    for (int i = 0; i < n_colours; i++)
        StoreButtonColour(m_colourButtons[i], m_colourAutomatic[i], lines->colours[colour_slots[i]]);
    // Has to be stored before the slider font below, which copies this record when it follows the
    // default font.
    store_font(m_defaultFont, lines->sketch_font);
    // Changed by mask, because the flag rows have just written other bits of the same byte.
    if (m_noSliderText->GetValue()) m->byte_269 |= 0x08;
    else m->byte_269 &= static_cast<uint8_t>(~0x08);
    lines->byte_108 = m_compactSliders->GetValue() ? 1 : 0;
    // Automatic is written as -1, and the preference colour the picker was showing is not stored,
    // so the slider goes on following later changes of the preference.
    for (int i = 0; i < 4; i++)
        lines->more_colours[i] = m_sliderAutomatic[i]->GetValue() ? -1 : colour_to_record(m_sliderPickers[i]->GetColour());
    if (m_sliderFontDefault->GetValue()) {
        // the slider font follows the default font: its size, style and colour, no face
        lines->second_font = lines->sketch_font;
        // The empty face is what makes the box come up ticked the next time the page is built.
        lines->second_font.face[0] = 0;
    } else {
        // Writes nothing if the picker still matches the stored slider font.
        store_font(m_sliderFont, lines->second_font);
    }

    // The comparison is by final values, so a setting that was changed and put back on the page
    // does not count as a change.
    if (memcmp(&before, lines, sizeof before) != 0 || options_before[0] != m->model_options ||
        options_before[1] != m->byte_269)
        MarkChanged(event);
}
