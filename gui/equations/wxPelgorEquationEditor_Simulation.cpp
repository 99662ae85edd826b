/*
 * Builds a panel with two groups of value rows, one for a constant's minimum, maximum and
 * increment and one for a variable's minimum and maximum, and moves their texts between the model
 * entry and the caller. SetEquationType drives it: it enables the group that fits the sub-type,
 * then has FillValues load the values of the editor's current symbol. The minimum and maximum copy
 * methods read whichever box is enabled, so they depend on that earlier call. Typing is reported
 * to the editor as a modification, while m_filling keeps loading from counting as one. The model
 * is only read here; the texts leave through the copy methods.
 */
#include "gui/equations/wxPelgorEquationEditor_Simulation.h"

#include <cfloat>
#include <cstdio>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/equations/panel_text_copy.h"

namespace {
constexpr int subtype_constant = 3;
// For these two sub-types neither group is enabled and no minimum or maximum is loaded.
bool is_test_subtype(int subtype) { return subtype == 9 || subtype == 10; }

// A range value as the model text writes it; empty for the missing value.
wxString range_text(float value)
{
    // The constant is narrowed to float first, so that it equals a float stored from it even if it
    // has more digits than a float can hold.
    if (static_cast<double>(value) == static_cast<double>(static_cast<float>(missing_value))) return wxString();
    char text[32];
    // Six significant digits: 0.1 held as a float reads "0.1", not "0.100000001". The longest such
    // text fits easily in 32 characters.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return wxString::FromUTF8(text);
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorEquationEditor_Simulation, wxWindow);
// The table is empty because the text events are bound to the boxes in CreateControls.
wxBEGIN_EVENT_TABLE(wxPelgorEquationEditor_Simulation, wxWindow)
wxEND_EVENT_TABLE()

wxPelgorEquationEditor_Simulation::wxPelgorEquationEditor_Simulation(wxPelgorEquationTopHost *topWindow,
                                                                     wxPelgorEquationEditorHost *editor,
                                                                     wxWindow *parent)
    : m_topWindow(topWindow), m_editor(editor)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
}

// The panel owns this validator. Each text box works with its own clone, so deleting it here
// leaves the boxes unharmed.
wxPelgorEquationEditor_Simulation::~wxPelgorEquationEditor_Simulation() { delete m_validator; }

bool wxPelgorEquationEditor_Simulation::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos,
                                               const wxSize &size, long style)
{
    // Text events are handled on the boxes themselves; this style keeps command events that are
    // not handled there from climbing past this window to its parents.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxWindow::Create(parent, id, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    return true;
}

void wxPelgorEquationEditor_Simulation::CreateControls()
{
    // The null pointer means the validator transfers no value of its own: it restricts typing, and
    // FillValues and the copy methods move the texts.
    m_validator = new wxFloatingPointValidator<float>(-1, nullptr, wxNUM_VAL_NO_TRAILING_ZEROES);
    // The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal value and would
    // shut out zero and negative numbers.
    m_validator->SetRange(-FLT_MAX, FLT_MAX);

    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    std::vector<wxBitmapButton *> helpButtons;
    // Returns the grid to put rows in and hands the static box out through the reference, because
    // the row controls need that box as their parent. The grid has four columns: label, text box,
    // units and help; the text box takes the spare width.
    auto add_group = [&](long label, wxStaticBox *&box) {
        auto *group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, GetMessageText(label), wxDefaultPosition,
                                                           wxDefaultSize, 0, wxS("groupBox")),
                                           wxHORIZONTAL);
        box = group->GetStaticBox();
        top->Add(group, 0, wxEXPAND | wxALL, 5);
        auto *grid = new wxFlexGridSizer(0, 4, 0, 0);
        grid->AddGrowableCol(1);
        group->Add(grid, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return grid;
    };
    auto add_row = [&](wxFlexGridSizer *grid, wxStaticBox *box, long label, value_row &row, bool withHelp) {
        row.label = new wxStaticText(box, wxID_STATIC, GetMessageText(label), wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("staticText"));
        grid->Add(row.label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row.box = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, *m_validator,
                                 wxS("text"));
        grid->Add(row.box, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row.units = new wxStaticText(box, wxID_STATIC, GetMessageText(key_eqed_units_label), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText"));
        grid->Add(row.units, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        if (withHelp) {
            auto *help = new wxBitmapButton(
                box, wxID_ANY,
                wxArtProvider::GetBitmap(wxString::FromUTF8(wxART_HELP), wxString::FromUTF8(wxART_OTHER), wxSize(16, 16)),
                wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
            help->SetToolTip(GetMessageText(key_eqed_help));
            help->SetLabel(GetMessageText(key_eqed_help));  // what a screen reader says
            grid->Add(help, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
            helpButtons.push_back(help);
        } else {
            // The spacer fills the fourth cell. Without it the next row's label would slide into
            // the help column and shift every row after it.
            grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        }
    };
    wxFlexGridSizer *constants = add_group(key_eqed_constant_range, m_constantGroup);
    add_row(constants, m_constantGroup, key_eqed_constant_min, m_constantMin, true);
    add_row(constants, m_constantGroup, key_eqed_constant_max, m_constantMax, false);
    add_row(constants, m_constantGroup, key_eqed_increment, m_increment, false);
    wxFlexGridSizer *variables = add_group(key_eqed_variable_range, m_variableGroup);
    add_row(variables, m_variableGroup, key_eqed_variable_min, m_variableMin, true);
    add_row(variables, m_variableGroup, key_eqed_variable_max, m_variableMax, false);

    // One handler serves all five boxes, since it only needs to know that something changed.
    for (const value_row *row : {&m_constantMin, &m_constantMax, &m_increment, &m_variableMin, &m_variableMax})
        row->box->Bind(wxEVT_TEXT, &wxPelgorEquationEditor_Simulation::OnValueChanged, this);
    // no page of the documentation is about ranges: the buttons have nothing to open
    for (wxBitmapButton *help : helpButtons) help->Disable();
}

void wxPelgorEquationEditor_Simulation::EnableRow(const value_row &row, bool enable)
{
    row.label->Enable(enable);
    row.box->Enable(enable);
    row.units->Enable(enable);
}

// These setters each switch one row and leave the group box alone. A row enabled inside a disabled
// group still counts as disabled, since IsEnabled looks at the parents too.
void wxPelgorEquationEditor_Simulation::SetConstantMinimumEnabled(bool enable) { EnableRow(m_constantMin, enable); }
void wxPelgorEquationEditor_Simulation::SetConstantMaximumEnabled(bool enable) { EnableRow(m_constantMax, enable); }
void wxPelgorEquationEditor_Simulation::SetIncrementEnabled(bool enable) { EnableRow(m_increment, enable); }
void wxPelgorEquationEditor_Simulation::SetVariableMinimumEnabled(bool enable) { EnableRow(m_variableMin, enable); }
void wxPelgorEquationEditor_Simulation::SetVariableMaximumEnabled(bool enable) { EnableRow(m_variableMax, enable); }

// Sub-type 3 enables the constant group, 9 and 10 enable neither, and any other value enables the
// variable group. Each call reloads the boxes, so text typed but not yet copied out is replaced.
void wxPelgorEquationEditor_Simulation::SetEquationType(int subtype)
{
    const bool constant = subtype == subtype_constant;
    const bool variable = !constant && !is_test_subtype(subtype);
    SetConstantMinimumEnabled(constant);
    SetConstantMaximumEnabled(constant);
    SetIncrementEnabled(constant);
    SetVariableMinimumEnabled(variable);
    SetVariableMaximumEnabled(variable);
    // Rows and group must agree: EnabledBox sees a box as enabled only if its group is enabled as
    // well.
    m_constantGroup->Enable(constant);
    m_variableGroup->Enable(variable);
    FillValues(subtype);
}

void wxPelgorEquationEditor_Simulation::FillValues(int subtype)
{
    // Stays set until the last line, so a return added in between would have to clear it, or later
    // typing would no longer be reported.
    m_filling = true;
    model_hnd model = m_topWindow->GetCurrentModel();
    const uint32_t symbol = m_editor->GetSymbolTableIndex();
    // Without a model or with symbol 0 there is no entry, and all five boxes are emptied below.
    const tag_sym_entry *entry = model && symbol ? sym_entry(model, symbol) : nullptr;
    const wxString units = get_wxstring_units(model, symbol, false);
    for (const value_row *row : {&m_constantMin, &m_constantMax, &m_increment, &m_variableMin, &m_variableMax})
        row->units->SetLabel(units);
    if (!entry) {
        for (const value_row *row : {&m_constantMin, &m_constantMax, &m_increment, &m_variableMin, &m_variableMax})
            row->box->ChangeValue(wxString());
    } else {
        wxTextCtrl *minBox = nullptr, *maxBox = nullptr;
        // Emptied first, so that values of the former sub-type do not linger in the group that is
        // not filled now.
        for (const value_row *row : {&m_constantMin, &m_constantMax, &m_variableMin, &m_variableMax})
            row->box->ChangeValue(wxString());
        if (subtype == subtype_constant) {
            minBox = m_constantMin.box;
            maxBox = m_constantMax.box;
        } else if (!is_test_subtype(subtype)) {
            minBox = m_variableMin.box;
            maxBox = m_variableMax.box;
        }
        // Both pointers are still null for the test sub-types, whose range boxes therefore stay
        // empty.
        if (minBox) minBox->ChangeValue(range_text(entry->range_min));
        if (maxBox) maxBox->ChangeValue(range_text(entry->range_max));
        // Only a positive step is shown: 0.5 gives "0.5", 0 gives an empty box. It is loaded for a
        // variable too, although its box is disabled then, because CopyRangeIncrement reads the
        // box in either state.
        if (!is_test_subtype(subtype))
            m_increment.box->ChangeValue(entry->range_step > 0 ? range_text(entry->range_step) : wxString());
    }
    // The units labels may have changed width, so the rows are laid out again.
    Layout();
    Refresh();
    m_filling = false;
}

wxTextCtrl *wxPelgorEquationEditor_Simulation::EnabledBox(const value_row &first, const value_row &second) const
{
    if (first.box->IsEnabled()) return first.box;
    if (second.box->IsEnabled()) return second.box;
    return nullptr;
}

int wxPelgorEquationEditor_Simulation::CopyRangeMin(char *buffer, size_t size) const
{
    // After SetEquationType at most one of the two is enabled. For sub-type 3 the variable box is
    // disabled and the constant's minimum is copied; for 9 there is no box and an empty text is
    // copied.
    wxTextCtrl *box = EnabledBox(m_variableMin, m_constantMin);
    return copy_utf8_into(box ? box->GetValue() : wxString(), buffer, size);
}

int wxPelgorEquationEditor_Simulation::CopyRangeMax(char *buffer, size_t size) const
{
    wxTextCtrl *box = EnabledBox(m_variableMax, m_constantMax);
    return copy_utf8_into(box ? box->GetValue() : wxString(), buffer, size);
}

int wxPelgorEquationEditor_Simulation::CopyRangeIncrement(char *buffer, size_t size) const
{
    return copy_utf8_into(m_increment.box->GetValue(), buffer, size);
}

bool wxPelgorEquationEditor_Simulation::DoesATextControlHaveFocus() const
{
    wxWindow *focus = wxWindow::FindFocus();
    for (const value_row *row : {&m_constantMin, &m_constantMax, &m_increment, &m_variableMin, &m_variableMax})
        if (focus && focus == row->box) return true;
    return false;
}

// Adds all five boxes, disabled ones included, and does not clear the set, so a caller can gather
// the boxes of several panels in one set.
void wxPelgorEquationEditor_Simulation::AddTextControls(std::set<wxWindow *> &windows)
{
    for (const value_row *row : {&m_constantMin, &m_constantMax, &m_increment, &m_variableMin, &m_variableMax})
        windows.insert(row->box);
}

void wxPelgorEquationEditor_Simulation::OnValueChanged(wxCommandEvent &)
{
    // The text is neither read nor checked at this point; the copy methods fetch it when asked.
    if (m_filling) return;
    m_editor->MarkModified(change_documentation, 1);
}
