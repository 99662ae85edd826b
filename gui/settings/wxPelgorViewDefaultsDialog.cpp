// The view defaults dialog.
#include "gui/settings/wxPelgorViewDefaultsDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/files/settings_record.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/settings/font_records.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/sketch_default_controls.h"
#include "gui/settings/wxPelgorColourDialog.h"

namespace {
// The order is that of the buttons: background, outline, fill, arrow, marked arrow. ColourField
// takes the same index, so a change of order here needs the same change there.
const long colour_labels[wxPelgorViewDefaultsDialog::n_colours] = {
    key_pp_vd_background, key_pp_vd_outline, key_pp_vd_fill, key_pp_vd_arrow, key_pp_vd_marked_arrow};

// The lowest byte is red, then green, then blue. 0x00FF8040 gives red 64, green 128 and blue 255.
wxColour shown_colour(int32_t colour)
{
    // automatic shows white: all three channels of -1 read 255
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Prefers the initial font and falls back to the chosen one. Either may be unset, so the result
// can be an invalid font and the caller has to test it.
wxFont font_of(const wxFontData &data)
{
    return data.GetInitialFont().IsOk() ? data.GetInitialFont() : data.GetChosenFont();
}
}  // namespace

// The members are set before Create runs, because CreateControls reads the view and the model. The
// view is held by pointer and written on OK, so it must not be null and must outlive the dialog.
wxPelgorViewDefaultsDialog::wxPelgorViewDefaultsDialog(model_hnd model, tag_view_record *view, wxWindow *parent,
                                                       const wxPoint &centre,
                                                       std::function<void()> open_model_sketch_settings,
                                                       const wxSize &size, long style)
    : m_model(model), m_view(view), m_openModelSketchSettings(std::move(open_model_sketch_settings))
{
    Create(parent, centre, size, style);
}

bool wxPelgorViewDefaultsDialog::Create(wxWindow *parent, const wxPoint &centre, const wxSize &size, long style)
{
    // Command events from the controls stop at this dialog instead of climbing on to the parent
    // window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_pp_vd_title), wxDefaultPosition, size, style,
                     wxS("dialog"));
    CreateControls();
    // Fits the dialog to its contents and makes that the smallest size. The centring below needs
    // the final size, so it has to come after this step.
    GetSizer()->SetSizeHints(this);
    Layout();
    const wxSize shown = GetSize();
    // centre is a screen point. For a centre of (800, 600) and a dialog of 640 by 400, the top
    // left corner goes to (480, 400).
    Move(centre.x - shown.x / 2, centre.y - shown.y / 2);
    return true;
}

// Gives a pointer into the view's record, so the same mapping serves for reading at opening and
// for writing on OK. Button 2, the fill, is colours[3], and button 3, the arrow, is colours[2].
int32_t *wxPelgorViewDefaultsDialog::ColourField(int index) const
{
    // the record keeps background, outline, arrow, fill, then the marked-arrow colour after
    // the font
    switch (index) {
    case 0: return &m_view->colours[0];
    case 1: return &m_view->colours[1];
    case 2: return &m_view->colours[3];
    case 3: return &m_view->colours[2];
    // The record's field named background holds the marked-arrow colour; the view's background is
    // colours[0]. An index outside 0 to 4 would also end up here, so callers keep to n_colours.
    default: return &m_view->background;
    }
}

// Makes all the controls, then loads them from the view. From then on the controls hold the edits,
// and the record stays as it was until OnOK.
void wxPelgorViewDefaultsDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto *colourBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pp_vd_colours), wxDefaultPosition,
                                      wxDefaultSize, 0, wxS("groupBox"));
    auto *colourSizer = new wxStaticBoxSizer(colourBox, wxHORIZONTAL);
    top->Add(colourSizer, wxSizerFlags(0).Expand().Border(wxALL, 5));
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    colourSizer->Add(grid, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    for (int i = 0; i < n_colours; i++) {
        auto *label = new wxStaticText(colourBox, wxID_STATIC, GetMessageText(colour_labels[i]), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("staticText"));
        // The button has no text because its background is the value: ChooseButtonColour reads and
        // sets it there, and OnOK stores from it.
        m_colourButtons[i] = new wxButton(colourBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, wxS("button"));
        // a label-less button still needs a name a screen reader can say
        m_colourButtons[i]->SetHelpText(GetMessageText(colour_labels[i]));
        m_automatic[i] = new wxCheckBox(colourBox, wxID_ANY, GetMessageText(key_pp_vd_automatic), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        grid->Add(label, wxSizerFlags().CentreVertical().Border(wxALL, 5));
        grid->Add(m_colourButtons[i], wxSizerFlags(1).Expand().Border(wxALL, 5));
        grid->Add(m_automatic[i], wxSizerFlags().CentreVertical().Border(wxALL, 5));
    }

    auto *fontBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pp_vd_font), wxDefaultPosition, wxDefaultSize,
                                    0, wxS("groupBox"));
    auto *fontSizer = new wxStaticBoxSizer(fontBox, wxVERTICAL);
    top->Add(fontSizer, wxSizerFlags(0).Expand().Border(wxALL, 5));
    AddDefaultFontNotes(fontBox, fontSizer);
    auto *fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontSizer->Add(fontRow, wxSizerFlags().Expand());
    m_fontAutomatic = new wxCheckBox(fontBox, wxID_ANY, GetMessageText(key_pp_vd_automatic), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    // Starts without a font; the real one is set at the end of this method. The flags make the
    // picker's label describe the font and be drawn in it.
    m_fontPicker = new wxFontPickerCtrl(fontBox, wxID_ANY, wxNullFont, wxDefaultPosition, wxSize(FromDIP(200), -1),
                                        wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL, wxDefaultValidator,
                                        wxS("fontpicker"));
    fontRow->Add(m_fontAutomatic, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    fontRow->Add(m_fontPicker, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));

    auto *linkRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(linkRow, wxSizerFlags().Expand().Border(wxALL, 5));
    linkRow->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(key_pp_vd_model_link)),
                 wxSizerFlags(1).CentreVertical());
    auto *settings = new wxBitmapButton(this, wxID_ANY, LoadSvgBitmap(wxS("settings.svg"), 16, 16), wxDefaultPosition,
                                        wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    settings->SetToolTip(GetMessageText(key_pp_vd_model_link));
    linkRow->Add(settings, wxSizerFlags().CentreVertical());
    settings->Bind(wxEVT_BUTTON, &wxPelgorViewDefaultsDialog::OnModelSketchSettings, this);

    auto *ok = new wxButton(this, wxID_ANY, GetMessageText(key_pp_vd_ok));
    auto *cancel = new wxButton(this, wxID_ANY, GetMessageText(key_pp_vd_cancel));
    // the buttons end the dialog with their own codes, not as standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->SetAffirmativeButton(ok);
    buttons->SetCancelButton(cancel);
    // Arranges the buttons in the platform's order from the roles given above, so it has to follow
    // them.
    buttons->Realize();
    top->Add(buttons, wxSizerFlags(1).CentreHorizontal().Border(wxALL, 5));
    ok->Bind(wxEVT_BUTTON, &wxPelgorViewDefaultsDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorViewDefaultsDialog::OnCancel, this);
    // the buttons carry no standard ids, so Escape and the close box are pointed at Cancel
    SetEscapeId(cancel->GetId());

    for (int i = 0; i < n_colours; i++) {
        // A stored -1 ticks the automatic box, and any other value leaves it clear.
        const int32_t colour = *ColourField(i);
        m_colourButtons[i]->SetBackgroundColour(shown_colour(colour));
        m_automatic[i]->SetValue(colour == -1);
        m_automatic[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UpdateEnables(); });
        // A copy for the handler to capture by value, so each button's click keeps its own button
        // after the loop has ended.
        wxButton *button = m_colourButtons[i];
        button->Bind(wxEVT_BUTTON, [this, button](wxCommandEvent &) { ChooseButtonColour(button); });
    }
    m_fontAutomatic->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UpdateEnables(); });

    // an empty face follows the model: the picker shows the model's default font then
    const bool automatic_font = m_view->font.face[0] == 0;
    // A copy, so that showing the model's font for an automatic view does not write it into the
    // view's record.
    yfont shown = m_view->font;
    // Without a model or its settings, the view's own font record is shown even though its face is
    // empty.
    if (automatic_font && m_model && settings_of(m_model)) shown = settings_lines(settings_of(m_model))->sketch_font;
    const wxFontData data = yfont_to_wxFontData(shown);
    const wxFont font = font_of(data);
    // An invalid font is not passed to the picker, which then keeps the one it was made with.
    if (font.IsOk()) {
        m_fontPicker->SetSelectedFont(font);
        m_fontPicker->SetFont(font);
    }
    m_fontPicker->SetSelectedColour(data.GetColour());
    m_fontAutomatic->SetValue(automatic_font);
    // Setting a box from code sends no click event, so the enabled states have to be worked out
    // once by hand.
    UpdateEnables();
}

void wxPelgorViewDefaultsDialog::UpdateEnables()
{
    for (int i = 0; i < n_colours; i++) m_colourButtons[i]->Enable(!m_automatic[i]->GetValue());
    m_fontPicker->Enable(!m_fontAutomatic->GetValue());
}

// Opens the colour dialog on the button's present colour. A choice changes only the button's
// background, and cancelling changes nothing; the record is written in OnOK.
void wxPelgorViewDefaultsDialog::ChooseButtonColour(wxButton *button)
{
    wxColourData data;
    data.SetColour(button->GetBackgroundColour());
    wxPelgorColourDialog dialog(this, &data);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return;
    button->SetBackgroundColour(dialog.GetColourData().GetColour());
    button->Refresh();
    UpdateEnables();
}

void wxPelgorViewDefaultsDialog::OnOK(wxCommandEvent &)
{
    // ColourField pairs each button and its box with the same record field they were loaded from.
    for (int i = 0; i < n_colours; i++) StoreButtonColour(m_colourButtons[i], m_automatic[i], *ColourField(i));
    yfont &font = m_view->font;
    if (m_fontAutomatic->GetValue()) {
        // size and style stay for a later return to a font of the view's own
        font.face[0] = 0;
        // The empty face is what marks the font as automatic when the dialog next opens. The
        // colour goes back to -1 with it.
        font.colour = -1;
    } else {
        wxFontData data;
        // Both fonts are set alike, so whichever of the two the conversion reads, it finds the
        // picker's font.
        data.SetInitialFont(m_fontPicker->GetSelectedFont());
        data.SetChosenFont(m_fontPicker->GetSelectedFont());
        data.SetColour(m_fontPicker->GetSelectedColour());
        wxFontData_to_yfont(data, font);
        // Set after the conversion, so that this is the colour value that stays in the record.
        font.colour = colour_to_record(m_fontPicker->GetSelectedColour());
    }
    // EndModal may be called only while the dialog runs modally. Otherwise just the result code is
    // set, and the window stays as it is.
    if (IsModal()) EndModal(view_defaults_ok);
    else SetReturnCode(view_defaults_ok);
}

// Has nothing to undo, because the edits live in the controls. Escape and the close box arrive
// here too, through the escape id set in CreateControls.
void wxPelgorViewDefaultsDialog::OnCancel(wxCommandEvent &)
{
    if (IsModal()) EndModal(view_defaults_cancel);
    else SetReturnCode(view_defaults_cancel);
}

void wxPelgorViewDefaultsDialog::OnModelSketchSettings(wxCommandEvent &)
{
    // Calling an empty std::function would throw, so a dialog made without this command ignores
    // the click.
    if (m_openModelSketchSettings) m_openModelSketchSettings();
}
