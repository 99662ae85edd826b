// The Variable appearance page of the preferences.
#include "gui/settings/wxPelgorSettings_VariableAppearance.h"

#include <functional>
#include <iterator>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/documentation_address.h"

namespace {

// The sketch shape code of each item of a shape choice, in item order.
constexpr int shape_codes[] = {0, 3, 8, 2, 11, 6, 9, 10};
// Runs parallel to shape_codes: item 4 is the diamond and has code 11. An item moved or added in
// one table must be moved or added at the same place in the other.
constexpr long shape_labels[] = {key_shape_clear,   key_shape_box,     key_shape_light_box, key_shape_circle,
                                 key_shape_diamond, key_shape_hexagon, key_shape_triangle,  key_shape_inverted_triangle};
// Stops the build when the tables differ in length. It cannot notice two entries in a different
// order.
static_assert(std::size(shape_codes) == std::size(shape_labels));

// Entries of the default shape table, by kind of variable.
enum { shape_auxiliary = 0, shape_constant = 1, shape_data = 2, shape_level = 3, shape_rate_name = 4 };

// The click handler keeps its own copy of the action, so the function passed in may go out of
// scope once the button is made.
wxBitmapButton *help_button(wxWindow *parent, std::function<void()> action)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY,
                                      wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16)),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    button->Bind(wxEVT_BUTTON, [action](wxCommandEvent &) { action(); });
    return button;
}

void show_help_text(const wxString &text)
{
    wxMessageBox(text, GetMessageText(key_pref_help_caption), wxOK | wxCENTRE);
}

}  // namespace

// Builds the page at once through Create. The default constructor leaves every control pointer
// null until Create is called, so the page must not be dismissed before that.
wxPelgorSettings_VariableAppearance::wxPelgorSettings_VariableAppearance(wxWindow *parent, wxWindowID id,
                                                                         const wxString &caption, const wxPoint &pos,
                                                                         const wxSize &size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

// The caption is accepted but not used. The window is made before CreateControls, which needs it
// as the parent of the outer box.
bool wxPelgorSettings_VariableAppearance::Create(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                                 const wxSize &size, long style)
{
    create_settings_page(this, parent, id, pos, size, style);
    CreateControls();
    return true;
}

// Adds the labels in table order, so an item's index is also its index in shape_codes. SetVarShape
// and GetVarShape rely on that; sorting the items would break both. Nothing is selected yet.
wxChoice *wxPelgorSettings_VariableAppearance::MakeShapeChoice(wxWindow *parent)
{
    wxArrayString items;
    for (long label : shape_labels) items.Add(GetMessageText(label));
    return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator, wxS("choice"));
}

// Searches the table for the code and selects the item at the same index: code 11 is the fifth
// entry, so item 4 is selected. Code 5 is not in the table and selects item 0.
void wxPelgorSettings_VariableAppearance::SetVarShape(wxChoice *choice, int code)
{
    for (size_t item = 0; item < std::size(shape_codes); item++) {
        if (shape_codes[item] == code) {
            choice->SetSelection(static_cast<int>(item));
            return;
        }
    }
    // a code the choice cannot show reads as no shape, and is stored so
    choice->SetSelection(0);
}

int wxPelgorSettings_VariableAppearance::GetVarShape(wxChoice *choice)
{
    const int item = choice->GetSelection();
    // No selection is wxNOT_FOUND, which is negative, so it has to be caught before the table is
    // indexed. It reads as code 0, the same as item 0.
    if (item < 0 || item >= static_cast<int>(std::size(shape_codes))) return 0;
    return shape_codes[item];
}

// Lays out the options and the shapes in two boxes, then fills the controls from the session
// preferences. OnDismiss copies the same fields back, so a new control needs a line in both
// methods.
void wxPelgorSettings_VariableAppearance::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *outer = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pref_variables));
    auto *outerSizer = new wxStaticBoxSizer(outer, wxVERTICAL);
    top->Add(outerSizer, wxSizerFlags(1).Expand().Border(wxALL, 5));

    auto *namesBox = new wxStaticBox(outer, wxID_ANY, GetMessageText(key_pref_names_numbers));
    auto *namesSizer = new wxStaticBoxSizer(namesBox, wxVERTICAL);
    outerSizer->Add(namesSizer, wxSizerFlags().Expand().Border(wxALL, 5));
    auto *names = new wxFlexGridSizer(2, 0, 0);
    names->AddGrowableCol(1);
    namesSizer->Add(names, wxSizerFlags().Expand().Border(wxALL, 5));
    // Takes the address of the member pointer, so one call makes the box and stores it in the
    // page. It adds exactly two cells, the box and its help button, which is one full row of the
    // grid.
    auto add_option = [&](wxCheckBox **box, long label, std::function<void()> help) {
        *box = new wxCheckBox(namesBox, wxID_ANY, GetMessageText(label));
        names->Add(*box, wxSizerFlags().CentreVertical().Border(wxALL, 5));
        names->Add(help_button(namesBox, std::move(help)), wxSizerFlags().Left().CentreVertical().Border(wxALL, 5));
    };
    add_option(&m_showUnderbar, key_pref_show_underbar, [] {
        show_help_text(wxS("Show_underbar, if marked, causes underbars rather than spaces to appear within variable names."));
    });
    add_option(&m_capitalise, key_pref_capitalise_by_type, [] { open_documentation_page("documentation/20390.html"); });
    add_option(&m_showMacroInternals, key_pref_show_macro_internals, [] {
        show_help_text(GetMessageText(key_pref_macro_help_1) + GetMessageText(key_pref_macro_help_2) +
                       GetMessageText(key_pref_macro_help_3));
    });
    // The box stands for the first entry of xls_options; the page leaves the other entries alone.
    add_option(&m_decimalComma, key_pref_decimal_comma, [] { open_documentation_page("documentation/25225.html"); });

    auto *shapesBox = new wxStaticBox(outer, wxID_ANY, GetMessageText(key_pref_default_shapes));
    auto *shapesSizer = new wxStaticBoxSizer(shapesBox, wxVERTICAL);
    outerSizer->Add(shapesSizer, wxSizerFlags().Expand().Border(wxALL, 5));
    auto *shapes = new wxFlexGridSizer(3, 0, 0);
    shapes->AddGrowableCol(1);
    shapesSizer->Add(shapes, wxSizerFlags().Expand().Border(wxALL, 5));
    // Adds three cells on each call: label, choice and help button.
    auto add_shape = [&](wxChoice **choice, long label, bool with_help) {
        shapes->Add(new wxStaticText(shapesBox, wxID_STATIC, GetMessageText(label)),
                    wxSizerFlags().CentreVertical().Border(wxALL, 5));
        *choice = MakeShapeChoice(shapesBox);
        (*choice)->SetName(GetMessageText(label));
        shapes->Add(*choice, wxSizerFlags().Expand().CentreVertical().Border(wxALL, 5));
        // The spacer stands in for a missing help button. Without it the next label would slide
        // into the third column and the rows after it would be out of step.
        if (with_help)
            shapes->Add(help_button(shapesBox, [] { open_documentation_page("documentation/20390.html"); }),
                        wxSizerFlags().Centre().Border(wxALL, 5));
        else shapes->Add(5, 5);
    };
    add_shape(&m_levelShape, key_pref_shape_level, true);
    add_shape(&m_rateShape, key_tool_flow, false);
    add_shape(&m_auxiliaryShape, key_pref_shape_auxiliary, false);
    add_shape(&m_constantShape, key_pref_shape_constant, false);
    add_shape(&m_dataShape, key_pref_shape_data, false);

    const tag_engine_preferences &p = session_preferences();
    // The rows are shown in a different order from the stored table: levels come first on the page
    // but are entry 3. The named indexes keep the two apart, here and in OnDismiss.
    SetVarShape(m_levelShape, p.variable_shapes[shape_level]);
    SetVarShape(m_rateShape, p.variable_shapes[shape_rate_name]);
    SetVarShape(m_auxiliaryShape, p.variable_shapes[shape_auxiliary]);
    SetVarShape(m_constantShape, p.variable_shapes[shape_constant]);
    SetVarShape(m_dataShape, p.variable_shapes[shape_data]);
    m_showUnderbar->SetValue(p.Show_underbar != 0);
    m_capitalise->SetValue(p.capitalise_names_by_type != 0);
    // Remembers what the box showed at opening, so that OnDismiss can tell whether the user
    // changed it. It must be taken from the preferences before the box can be clicked.
    m_shownMacroInternals = p.show_macro_internals != 0;
    m_showMacroInternals->SetValue(m_shownMacroInternals);
    m_decimalComma->SetValue(p.xls_options[0] != 0);
}

// Apart from the macro internals box, each control is written back whether or not it changed. The
// event is left untouched, so the caller gets no sign of a change from this page.
void wxPelgorSettings_VariableAppearance::OnDismiss(wxCommandEvent &)
{
    tag_engine_preferences &p = session_preferences();
    p.variable_shapes[shape_level] = GetVarShape(m_levelShape);
    p.variable_shapes[shape_rate_name] = GetVarShape(m_rateShape);
    p.variable_shapes[shape_auxiliary] = GetVarShape(m_auxiliaryShape);
    p.variable_shapes[shape_constant] = GetVarShape(m_constantShape);
    p.variable_shapes[shape_data] = GetVarShape(m_dataShape);
    p.Show_underbar = m_showUnderbar->GetValue();
    p.capitalise_names_by_type = m_capitalise->GetValue();
    // the General page shows the same setting: only a box the user changed writes it
    if (m_showMacroInternals->GetValue() != m_shownMacroInternals)
        p.show_macro_internals = m_showMacroInternals->GetValue();
    p.xls_options[0] = m_decimalComma->GetValue();
}
