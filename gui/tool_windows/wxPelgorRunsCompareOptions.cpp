// The Runs Compare tool's options dialog.
#include "gui/tool_windows/wxPelgorRunsCompareOptions.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "gui/app_support/message_maps.h"
#include "gui/tool_windows/tool_option_support.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

namespace {
// The check boxes' labels in screen order; KindByte gives the byte of each.
const long kind_keys[7] = {key_tw_constants, key_tw_data,        key_tw_levels,     key_tw_initials,
                           key_tw_lookups,   key_tw_game_inputs, key_tw_auxiliaries};
}  // namespace

// The window comes into being in Create, so the extra style is set first and the controls follow
// after. SetSizeHints then needs the sizer installed by CreateControls, and centring needs the
// final size.
wxPelgorRunsCompareOptions::wxPelgorRunsCompareOptions(tool_hnd tool, wxWindow *parent) : m_tool(tool)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_tw_compare_title), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

// Looks the block up anew on each call instead of caching it, because the block can move when the
// tool's name is stored. Callers must check for null.
tag_compare_settings *wxPelgorRunsCompareOptions::Settings() const
{
    return static_cast<tag_compare_settings *>(tool_settings(m_tool));
}

// Translates a screen position into the byte that stores it, since the two orders differ and the
// game inputs have a byte outside the array. Box 2, the levels, gives classes[0]; box 6, the
// auxiliaries, falls to the default and gives classes[1]. FillControls and OnOK both go through
// here, so reading and writing cannot disagree. s must not be null.
uint8_t *wxPelgorRunsCompareOptions::KindByte(tag_compare_settings *s, int box) const
{
    // classes: levels, auxiliaries, data, initials, constants, lookups
    switch (box) {
    case 0: return &s->classes[4];
    case 1: return &s->classes[2];
    case 2: return &s->classes[0];
    case 3: return &s->classes[3];
    case 4: return &s->classes[5];
    case 5: return &s->game_inputs;
    default: return &s->classes[1];
    }
}

void wxPelgorRunsCompareOptions::CreateControls()
{
    // The validator has no variable attached, so it only restricts what can be typed; FillControls
    // and OnOK move the values. Each text control clones it, which lets it be a local.
    wxFloatingPointValidator<double> real(nullptr, wxNUM_VAL_NO_TRAILING_ZEROES);
    m_namePanel = new wxPelgorWorkbenchToolNameOptionsPanel(m_tool, this, false);
    auto *compareBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_compare_group), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("groupBox"));
    // Position i ties together the label in kind_keys, the box in m_kinds and the case in
    // KindByte; a change to the order must be made in all three.
    for (int i = 0; i < 7; i++)
        m_kinds[i] = new wxCheckBox(compareBox, wxID_ANY, GetMessageText(kind_keys[i]), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    auto *toleranceBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_tolerances), wxDefaultPosition,
                                         wxDefaultSize, 0, wxS("groupBox"));
    auto *relativeLabel = new wxStaticText(toleranceBox, wxID_STATIC, GetMessageText(key_tw_relative_tolerance));
    m_relative = new wxTextCtrl(toleranceBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, real,
                                wxS("text"));
    m_relative->SetName(GetMessageText(key_tw_relative_tolerance));
    auto *absoluteLabel = new wxStaticText(toleranceBox, wxID_STATIC, GetMessageText(key_tw_absolute_tolerance));
    m_absolute = new wxTextCtrl(toleranceBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, real,
                                wxS("text"));
    m_absolute->SetName(GetMessageText(key_tw_absolute_tolerance));
    auto *help = make_help_button(toleranceBox, "23865.html?zoom_highlightsub=Equilibrium+Testing");
    auto *fontBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_font_group), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("groupBox"));
    m_defaultFont = new wxCheckBox(fontBox, wxID_ANY, GetMessageText(key_tw_default_font), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    m_fontButton = new wxButton(fontBox, wxID_ANY, GetMessageText(key_tw_font_choose), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    make_ok_cancel(this, &m_ok, &m_cancel);

    const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_namePanel, wxSizerFlags().Expand().Border());
    auto *compare = new wxStaticBoxSizer(compareBox, wxVERTICAL);
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    for (int c = 0; c < 3; c++) grid->AddGrowableCol(c);
    // Seven boxes in three columns fill two rows and leave the last box alone in a third.
    for (wxCheckBox *box : m_kinds) grid->Add(box, cell);
    compare->Add(grid, wxSizerFlags().Expand());
    sizer->Add(compare, wxSizerFlags().Expand().Border());
    auto *tolerances = new wxStaticBoxSizer(toleranceBox, wxHORIZONTAL);
    tolerances->Add(relativeLabel, cell);
    tolerances->Add(m_relative, wxSizerFlags(1).CentreVertical().Border());
    tolerances->Add(absoluteLabel, cell);
    tolerances->Add(m_absolute, wxSizerFlags(1).CentreVertical().Border());
    tolerances->Add(help, cell);
    sizer->Add(tolerances, wxSizerFlags().Expand().Border());
    auto *font = new wxStaticBoxSizer(fontBox, wxHORIZONTAL);
    font->Add(m_defaultFont, cell);
    font->Add(m_fontButton, wxSizerFlags(1).CentreVertical().Border());
    sizer->Add(font, wxSizerFlags().Expand().Border());
    add_ok_cancel_row(sizer, m_ok, m_cancel);
    SetSizer(sizer);

    // Only the button's state changes here. The font chosen so far stays in m_font, so unticking
    // the box brings it back into use.
    m_defaultFont->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { m_fontButton->Enable(!m_defaultFont->GetValue()); });
    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorRunsCompareOptions::OnChangeFont, this);
    m_ok->Bind(wxEVT_BUTTON, &wxPelgorRunsCompareOptions::OnOK, this);
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
    // Comes last because it writes to controls that must all exist by now.
    FillControls();
}

void wxPelgorRunsCompareOptions::FillControls()
{
    tag_compare_settings *s = Settings();
    // Without an option block the controls keep the blank state they were created with.
    if (!s) return;
    for (int i = 0; i < 7; i++) m_kinds[i]->SetValue(*KindByte(s, i) != 0);
    // ChangeValue, unlike SetValue, sends no text event.
    m_relative->ChangeValue(number_text(s->rel_tolerance));
    m_absolute->ChangeValue(number_text(s->abs_tolerance));
    m_defaultFont->SetValue(is_default_tool_font(s->font));
    m_fontButton->SetLabel(font_face_label(s->font));
    // The dialog works on its own copy of the font, so a font picked before Cancel never reaches
    // the block.
    m_font = s->font;
    m_fontButton->Enable(!m_defaultFont->GetValue());
}

void wxPelgorRunsCompareOptions::OnChangeFont(wxCommandEvent &)
{
    // The label follows m_font only when the chooser reports success; otherwise the button goes on
    // naming the earlier font.
    if (choose_tool_font(this, m_font)) m_fontButton->SetLabel(font_face_label(m_font));
    m_fontButton->Enable(!m_defaultFont->GetValue());
}

// Writes the controls into the block, then the name, then closes. If there is no block, the name
// is still transferred and the dialog still ends with wxID_OK.
void wxPelgorRunsCompareOptions::OnOK(wxCommandEvent &)
{
    tag_compare_settings *s = Settings();
    if (s) {
        for (int i = 0; i < 7; i++) *KindByte(s, i) = m_kinds[i]->GetValue() ? 1 : 0;
        double value = 0;
        // Text that does not read as a number leaves the stored tolerance as it was, and no
        // message is shown. value is used only after a successful read, so nothing carries over
        // from one field to the next.
        if (read_number(m_relative->GetValue(), &value)) s->rel_tolerance = static_cast<float>(value);
        if (read_number(m_absolute->GetValue(), &value)) s->abs_tolerance = static_cast<float>(value);
        // A ticked default box wins over any font picked with the button.
        s->font = m_defaultFont->GetValue() ? default_tool_font() : m_font;
    }
    // the options first: storing a longer name may move the block
    m_namePanel->TransferToToolRecord();
    EndModal(wxID_OK);
}

// The braces fill tag_controls by position, so their order must match its declaration. An array
// member cannot be initialised from another array, hence the empty braces for kinds and the loop
// after them.
wxPelgorRunsCompareOptions::tag_controls wxPelgorRunsCompareOptions::Controls() const
{
    tag_controls c{m_namePanel, {}, m_relative, m_absolute, m_defaultFont, m_fontButton, m_ok, m_cancel};
    for (int i = 0; i < 7; i++) c.kinds[i] = m_kinds[i];
    return c;
}
