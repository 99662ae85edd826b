// The Sketch page of the preferences.
#include "gui/settings/wxPelgorSettings_Sketch.h"

#include <cstdlib>
#include <string>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/fontpicker.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "engine/runtime/default_preferences.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/wxPelgorNotebook.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/settings/font_records.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/wxPelgorColourPickerControl.h"

namespace {
// The font new views take is the second of the preference fonts.
constexpr int sketch_font_index = sketch_preference_font;

// Shared layout for the simple grid cells: centred vertically with a 5 pixel border on all sides.
const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border(wxALL, 5);

// A page of the book with its vertical sizer in *sizer.
wxPanel *new_page(wxWindow *book, wxBoxSizer **sizer)
{
    auto *page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxS("panel"));
    *sizer = new wxBoxSizer(wxVERTICAL);
    // The page owns the sizer from here on; the caller's pointer is only for adding groups and
    // must not be deleted.
    page->SetSizer(*sizer);
    return page;
}

// Adds a titled box under the groups already in top and returns the sizer for its contents.
// Controls of the group take *box as their parent, not the page, because they lie inside the
// static box. Proportion 0 lets the groups stack at their natural height.
wxSizer *add_group(wxWindow *page, wxSizer *top, long title, wxStaticBox **box)
{
    *box = new wxStaticBox(page, wxID_ANY, GetMessageText(title), wxDefaultPosition, wxDefaultSize, 0,
                           wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(*box, wxHORIZONTAL);
    top->Add(boxSizer, wxSizerFlags(0).Expand().Border(wxALL, 5));
    return boxSizer;
}

wxPelgorColourPickerControl *picker(wxWindow *parent)
{
    // White is a placeholder until FillControls or FillSliderColours sets the colour from the
    // preferences.
    return new wxPelgorColourPickerControl(parent, wxID_ANY, *wxWHITE);
}

wxTextCtrl *make_integer_field(wxWindow *parent)
{
    // digits and a leading minus sign within the 32-bit range; each field keeps a copy
    wxIntegerValidator<int32_t> validator;
    auto *field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, validator,
                                 wxS("text"));
    // wide enough for any 32-bit number, no wider: four columns share the page
    field->SetInitialSize(field->GetSizeFromTextSize(field->GetTextExtent(wxS("-00000000000")).x));
    return field;
}

// Takes up two grid cells, label then control, so a four-column grid holds two such pairs in a
// row. The control must already exist and should share the label's parent.
void add_labelled(wxSizer *grid, wxWindow *parent, long key, wxWindow *control)
{
    grid->Add(dialog_label(parent, key), cell);
    grid->Add(control, cell);
}

// A setting's colour as a picker shows it: the low three bytes, so "no colour" shows white.
wxColour shown(int32_t colour) { return colour_from_packed(colour & 0xFFFFFF); }
}  // namespace

wxPelgorSettings_Sketch::wxPelgorSettings_Sketch(wxWindow *parent, const wxPoint &pos, const wxSize &size,
                                                 long style)
{
    // Makes the finished page at once; after default construction the caller has to run Create
    // itself.
    Create(parent, pos, size, style);
}

bool wxPelgorSettings_Sketch::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // The window comes first because every control below is created as its descendant, and the
    // finishing step comes last, when the notebook has been built and filled.
    create_settings_page(this, parent, wxID_ANY, pos, size, style);
    CreateControls();
    finish_settings_page(this);
    return true;
}

void wxPelgorSettings_Sketch::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *book = new wxPelgorNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("notebook"));
    top->Add(book, wxSizerFlags(1).Expand().Border(wxALL, 5));
    book->AddPage(CreateAppearancePage(book), GetMessageText(key_pp_sk_general), false);
    book->AddPage(CreateSlidersPage(book), GetMessageText(key_pp_sk_sliders), false);
    // Filling has to wait until both notebook pages exist, since it writes to controls on each of
    // them and their pointers are null before that.
    FillControls();
}

// Builds the general, colour, arrow and size groups and returns the page for the notebook. The
// variables box, group and grid are reused from group to group: add_group replaces box, so a
// control must be created after its own group's call or it lands in the previous box.
wxWindow *wxPelgorSettings_Sketch::CreateAppearancePage(wxNotebook *book)
{
    wxBoxSizer *sizer = nullptr;
    wxPanel *page = new_page(book, &sizer);
    wxStaticBox *box = nullptr;

    wxSizer *group = add_group(page, sizer, key_pp_sk_general, &box);
    auto *grid = new wxFlexGridSizer(4, 0, 0);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(2);
    group->Add(grid, wxSizerFlags(1));
    m_classicSketch = dialog_check(box, key_pp_sk_classic);
    grid->Add(m_classicSketch, cell);
    // The check box and three spacers complete the first row of four, so the font row starts the
    // second row in column 0.
    for (int i = 0; i < 3; i++) grid->Add(5, 5);
    auto *fontRow = new wxBoxSizer(wxHORIZONTAL);
    // The picker starts without a font; FillControls gives it the one from the preferences record.
    m_font = new wxFontPickerCtrl(box, wxID_ANY, wxNullFont, wxDefaultPosition, wxDefaultSize,
                                  wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL,
                                  wxDefaultValidator, wxS("fontpicker"));
    fontRow->Add(dialog_label(box, key_pp_sk_default_font), cell);
    fontRow->Add(m_font, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    grid->Add(fontRow, wxSizerFlags().Expand());

    group = add_group(page, sizer, key_pp_sk_colours, &box);
    grid = new wxFlexGridSizer(4, 0, 0);
    group->Add(grid, wxSizerFlags(1));
    m_fillColour = picker(box);
    m_outlineColour = picker(box);
    m_backgroundColour = picker(box);
    m_shadowColour = picker(box);
    // Four label and picker pairs make eight cells, which is two full rows.
    add_labelled(grid, box, key_pp_vd_fill, m_fillColour);
    add_labelled(grid, box, key_pp_vd_outline, m_outlineColour);
    add_labelled(grid, box, key_pp_vd_background, m_backgroundColour);
    add_labelled(grid, box, key_pp_sk_shadow, m_shadowColour);

    group = add_group(page, sizer, key_pp_sk_arrows, &box);
    grid = new wxFlexGridSizer(4, 0, 0);
    group->Add(grid, wxSizerFlags(1));
    m_filledHeads = dialog_check(box, key_pp_sk_filled_heads);
    m_polarityAtHead = dialog_check(box, key_pp_sk_polarity_at_head);
    m_polarityOffset = make_integer_field(box);
    m_headWidth = make_integer_field(box);
    m_headLength = make_integer_field(box);
    m_arrowColour = picker(box);
    m_secondArrowColour = picker(box);
    // The spacers shape this grid. Each check box is followed by an empty cell, so the two fill
    // one row; the polarity offset is followed by two, so the head width starts a new row. The
    // remaining four pairs fill two rows. Adding a control here means recounting the cells in
    // fours.
    grid->Add(m_filledHeads, cell);
    grid->Add(5, 5);
    grid->Add(m_polarityAtHead, cell);
    grid->Add(5, 5);
    add_labelled(grid, box, key_pp_sk_polarity_offset, m_polarityOffset);
    grid->Add(5, 5);
    grid->Add(5, 5);
    add_labelled(grid, box, key_pp_sk_head_width, m_headWidth);
    add_labelled(grid, box, key_pp_sk_head_length, m_headLength);
    add_labelled(grid, box, key_pp_sk_arrow_colour, m_arrowColour);
    add_labelled(grid, box, key_pp_sk_second_arrow, m_secondArrowColour);

    group = add_group(page, sizer, key_pp_sk_sizes, &box);
    // A plain grid sizer gives all cells the same size, unlike the flexible grids above. Five
    // pairs make ten cells, so the third row is half filled.
    auto *sizes = new wxGridSizer(4, 0, 0);
    group->Add(sizes, wxSizerFlags(1));
    m_valveHeight = make_integer_field(box);
    m_valveWidth = make_integer_field(box);
    m_boxWidth = make_integer_field(box);
    m_boxHeight = make_integer_field(box);
    m_circleSize = make_integer_field(box);
    add_labelled(sizes, box, key_pp_sk_valve_height, m_valveHeight);
    add_labelled(sizes, box, key_pp_sk_valve_width, m_valveWidth);
    add_labelled(sizes, box, key_pp_sk_box_width, m_boxWidth);
    add_labelled(sizes, box, key_pp_sk_box_height, m_boxHeight);
    add_labelled(sizes, box, key_pp_sk_circle_size, m_circleSize);
    return page;
}

// Works like CreateAppearancePage, with the same reuse of box and grid between its two groups. The
// slider pickers made here stay white until FillSliderColours runs.
wxWindow *wxPelgorSettings_Sketch::CreateSlidersPage(wxNotebook *book)
{
    wxBoxSizer *sizer = nullptr;
    wxPanel *page = new_page(book, &sizer);
    wxStaticBox *box = nullptr;

    wxSizer *group = add_group(page, sizer, key_pp_sk_general, &box);
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    group->Add(grid, wxSizerFlags(1));
    m_compactSliders = dialog_check(box, key_pp_sk_compact_sliders);
    grid->Add(m_compactSliders, cell);
    // there is no help page for it: the button stays disabled
    auto *help = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16)),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                    wxS("button"));
    help->Enable(false);
    grid->Add(help, cell);

    group = add_group(page, sizer, key_pp_sk_colours, &box);
    // The group sizer is horizontal, so a vertical one inside it is needed to put the reset button
    // below the pickers.
    auto *column = new wxBoxSizer(wxVERTICAL);
    group->Add(column, wxSizerFlags(1).Expand());
    grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1, with the pickers, takes the spare width.
    grid->AddGrowableCol(1);
    column->Add(grid, wxSizerFlags().Expand());
    m_sliderBar = picker(box);
    m_sliderTrack = picker(box);
    m_sliderKnob = picker(box);
    m_sliderActiveKnob = picker(box);
    add_labelled(grid, box, key_pp_sk_slider_bar, m_sliderBar);
    add_labelled(grid, box, key_pp_sk_slider_track, m_sliderTrack);
    add_labelled(grid, box, key_pp_sk_slider_knob, m_sliderKnob);
    add_labelled(grid, box, key_pp_sk_slider_active_knob, m_sliderActiveKnob);
    auto *reset = new wxBitmapButton(box, wxID_ANY, LoadSvgBitmap(wxS("reset.svg"), 16, 16), wxDefaultPosition,
                                     wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    reset->SetToolTip(GetMessageText(key_pp_sk_reset_sliders));
    column->Add(reset, wxSizerFlags().Border(wxALL, 5));
    reset->Bind(wxEVT_BUTTON, &wxPelgorSettings_Sketch::OnResetSliderColours, this);
    return page;
}

// Pairs each number field with its preference, so that FillControls and OnDismiss cannot disagree
// about which belongs to which. The array reference fixes the size at compile time. A new field
// needs a row here and a higher n_integer_fields: raising the count alone would leave a pair of
// null pointers, which both callers would dereference.
void wxPelgorSettings_Sketch::IntegerFields(integer_field (&fields)[n_integer_fields])
{
    // The setting pointers lead straight into the session's preferences, so writing through one
    // changes the live value. Callers fetch the table afresh each time and do not keep it.
    tag_engine_preferences &p = session_preferences();
    const integer_field all[n_integer_fields] = {
        {&m_polarityOffset, &p.polarity_offset},    {&m_headWidth, &p.arrowhead_width},
        {&m_headLength, &p.arrowhead_length},       {&m_valveHeight, &p.default_valve_height},
        {&m_valveWidth, &p.default_valve_width},    {&m_boxWidth, &p.default_box_width},
        {&m_boxHeight, &p.default_box_height},      {&m_circleSize, &p.default_circle_size},
    };
    for (int i = 0; i < n_integer_fields; i++) fields[i] = all[i];
}

// Copies the preferences into the controls and then records the font state that OnDismiss compares
// against. All controls of both pages must exist by now.
void wxPelgorSettings_Sketch::FillControls()
{
    const tag_engine_preferences &p = session_preferences();
    // Element 0 is the classic-style flag and element 1 the compact-slider flag; OnDismiss uses
    // the same indices. Any non-zero value counts as ticked.
    m_compactSliders->SetValue(p.NewGui2[1] != 0);
    m_classicSketch->SetValue(p.NewGui2[0] != 0);
    // Masking keeps the low 24 bits: a setting of -1 becomes 0xFFFFFF, which the picker shows as
    // white.
    m_fillColour->SetColour(shown(p.view_fill_colour));
    m_outlineColour->SetColour(shown(p.view_outline_colour));
    m_backgroundColour->SetColour(shown(p.view_background_colour));
    m_shadowColour->SetColour(shown(p.shadow_word_colour));
    m_arrowColour->SetColour(shown(p.view_arrow_colour));
    m_secondArrowColour->SetColour(shown(p.view_second_arrow_colour));
    // Kept apart from the rest so that the reset button can refresh these four pickers without
    // losing unsaved edits elsewhere on the page.
    FillSliderColours();
    m_filledHeads->SetValue(p.arrowhead_filled != 0);
    m_polarityAtHead->SetValue(p.polarity_at_head != 0);
    integer_field fields[n_integer_fields];
    IntegerFields(fields);
    // The fields are pointers to the member pointers, hence the double dereference. ChangeValue
    // sends no text event.
    for (const integer_field &f : fields) (*f.field)->ChangeValue(wxString::Format(wxS("%d"), *f.setting));
    const wxFontData data = yfont_to_wxFontData(p.default_fonts[sketch_font_index]);
    // If the record yields no usable font, the picker keeps the font it already has; the colour is
    // set either way.
    if (data.GetChosenFont().IsOk()) m_font->SetSelectedFont(data.GetChosenFont());
    m_font->SetSelectedColour(data.GetColour());
    // The font and colour are read back from the picker rather than taken from data, so that
    // OnDismiss compares two values from the same source. This must follow the two setters above,
    // or an untouched picker would look changed.
    m_shownFont = m_font->GetSelectedFont();
    m_shownFontColour = m_font->GetSelectedColour();
}

// Reads the preferences as they stand at the moment of the call, which OnResetSliderColours relies
// on to show values it has put there only briefly.
void wxPelgorSettings_Sketch::FillSliderColours()
{
    const tag_engine_preferences &p = session_preferences();
    m_sliderBar->SetColour(shown(p.slider_bar_colour));
    m_sliderTrack->SetColour(shown(p.slider_track_colour));
    m_sliderKnob->SetColour(shown(p.slider_knob_colour));
    m_sliderActiveKnob->SetColour(shown(p.slider_active_knob_colour));
}

void wxPelgorSettings_Sketch::OnResetSliderColours(wxCommandEvent &)
{
    // the pickers show the default colours; the preferences take them with the rest of the
    // page, on OK
    tag_engine_preferences &p = session_preferences();
    // The current values must be saved before the reset, which overwrites them in the preferences.
    const int32_t kept[] = {p.slider_bar_colour, p.slider_track_colour, p.slider_knob_colour,
                            p.slider_active_knob_colour};
    reset_slider_colours();
    // This has to run between the reset and the restoring lines: earlier it would show the old
    // colours, later the restored ones.
    FillSliderColours();
    // The indices follow the order in kept: bar, track, knob, active knob. With the old values
    // back, leaving the page without OnDismiss keeps the colours the user had.
    p.slider_bar_colour = kept[0];
    p.slider_track_colour = kept[1];
    p.slider_knob_colour = kept[2];
    p.slider_active_knob_colour = kept[3];
}

// Stores the page in one pass: flags and colours, then the numbers, then the font. Apart from the
// numbers and the font, values are written whether or not they were changed.
void wxPelgorSettings_Sketch::OnDismiss(wxCommandEvent &)
{
    tag_engine_preferences &p = session_preferences();
    p.NewGui2[0] = m_classicSketch->GetValue() ? 1 : 0;
    p.NewGui2[1] = m_compactSliders->GetValue() ? 1 : 0;
    p.view_fill_colour = colour_to_record(m_fillColour->GetColour());
    p.view_outline_colour = colour_to_record(m_outlineColour->GetColour());
    p.view_background_colour = colour_to_record(m_backgroundColour->GetColour());
    p.shadow_word_colour = colour_to_record(m_shadowColour->GetColour());
    p.view_arrow_colour = colour_to_record(m_arrowColour->GetColour());
    p.view_second_arrow_colour = colour_to_record(m_secondArrowColour->GetColour());
    // Colours put into the pickers by the reset button become settings here, just like colours
    // picked by hand.
    p.slider_bar_colour = colour_to_record(m_sliderBar->GetColour());
    p.slider_track_colour = colour_to_record(m_sliderTrack->GetColour());
    p.slider_knob_colour = colour_to_record(m_sliderKnob->GetColour());
    p.slider_active_knob_colour = colour_to_record(m_sliderActiveKnob->GetColour());
    p.arrowhead_filled = m_filledHeads->GetValue() ? 1 : 0;
    p.polarity_at_head = m_polarityAtHead->GetValue() ? 1 : 0;
    integer_field fields[n_integer_fields];
    // The table points at the same preferences as p, so the loop below writes directly into them.
    IntegerFields(fields);
    for (const integer_field &f : fields) {
        // a field that does not start with a number keeps its setting
        const std::string text = (*f.field)->GetValue().utf8_string();
        char *end = nullptr;
        // strtoll leaves end at the start of the text when it finds no number. An empty field or a
        // lone minus sign therefore keeps the old setting, while "-12" stores -12. The text is
        // held in a local string because end points into it.
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (end != text.c_str()) *f.setting = static_cast<int32_t>(value);
    }
    // an untouched picker leaves the record alone: the toolkit's font made from it would
    // replace a face the system does not have
    if (m_font->GetSelectedFont() == m_shownFont && m_font->GetSelectedColour() == m_shownFontColour) return;
    // Reached only when the font or its colour differs from what the page first showed. The return
    // above leaves the whole method, so a new setting has to be stored before that test or it
    // would be skipped whenever the font is untouched.
    wxFontData data;
    data.SetInitialFont(m_font->GetSelectedFont());
    data.SetChosenFont(m_font->GetSelectedFont());
    data.SetColour(m_font->GetSelectedColour());
    // Writes to the same record FillControls read, so the next opening of the page starts from
    // this choice.
    wxFontData_to_yfont(data, p.default_fonts[sketch_font_index]);
}
