// The model-test panel.
#include "gui/dialogs/wxPelgorPlausorPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_output.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/plausor_tests.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/plausor_messages.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/dialogs/wxPelgorPlausorHost.h"

namespace {

// Lets the user pick test inputs, range filters and a graph option, and asks the host to run the
// tests. Populate has the engine build its test list and mirrors it in the input list, where row i
// stands for engine entry i; choosing a constraint selects the inputs that belong to it.
// Selections live only in the controls until ApplySettings copies them to the engine, which each
// run button does before calling the host. The graph option is stored as soon as it changes.
// Constraint rows hold only text, so a row is turned back into its symbol by name.
constexpr int constraint_list_height = 200;
constexpr int border = 5;
// the two fixed rows of the constraint list
constexpr int row_all_inputs = 0;
constexpr int row_no_inputs = 1;
// The k-th constraint, counted from 0, is in row 2 + k. Comparing with this bound also rejects
// wxNOT_FOUND (-1), so a list without a selection needs no separate test.
constexpr int first_constraint_row = 2;

// The choice entries of the graph display, in the engine's order.
constexpr int display_options[] = {plausor_draw_all, plausor_draw_failed, plausor_draw_none, plausor_draw_default};

// An entry of the test list as the equation writer prints it; a test-input head shows the
// expression after it, as the report does.
wxString test_entry_text(model_hnd model, const tag_expr_node *node)
{
    if (!node) return wxString();
    if (expr_node_code(node) == TEST_INPUT) node = node_next(node);
    // The expression printer writes to the current output destination, so output is sent to memory
    // first and collected with join_lines afterwards.
    set_output_destination(512, 512, 1, output_to_memory, nullptr, nullptr);
    write_expression(model, node);
    docprintf("%s", "");
    docprint_end_line(0);
    const char *joined = join_lines(1);
    // the writer breaks long expressions over lines: a row runs on, one blank apart
    wxString text;
    // A blank is only remembered here and is written when the next visible character arrives. So
    // "a +", a line break, a tab and "b" become "a + b", and leading or trailing white space
    // disappears.
    bool blank = false;
    for (wxUniChar c : wxString::FromUTF8(joined ? joined : "")) {
        if (c == ' ' || c == '\t' || c == '\n') {
            blank = !text.empty();
            continue;
        }
        if (blank) text += ' ';
        blank = false;
        text += c;
    }
    return text;
}

// The symbol a row's text names: as typed, else as the model file writes it.
uint32_t symbol_named(model_hnd model, const wxString &name)
{
    // 0 means that no symbol was found; callers test for it before looking up an entry.
    if (!model || name.empty()) return 0;
    std::string text(name.utf8_str());
    if (uint32_t sym = find_symbol(model, text.data(), 0)) return sym;
    char *written = normalize_name(text.data(), 0, 0);
    if (!written) return 0;
    // Copies the normalized name into a string of its own, which gives find_symbol a modifiable
    // buffer.
    std::string again = written;
    return find_symbol(model, again.data(), 0);
}

// "%g" reads back as the same f32 for the range numbers people write (2.7, 10, 0.5).
wxString filter_text(float value) { return wxString::Format(wxS("%g"), static_cast<double>(value)); }

bool is_constraint(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    return e && e->type == CONSTRAINT;
}

}  // namespace

wxPelgorPlausorPanel::wxPelgorPlausorPanel(wxPelgorPlausorHost *host, wxWindow *parent)
    : m_host(host), m_model(host ? host->GetPlausorModel() : nullptr)
{
    // Keeps command events from travelling on to the parent window. The model is read from the
    // host once, at construction, and a null host leaves the panel without a model.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_plausor_title), wxDefaultPosition,
                     FromDIP(wxSize(400, 300)),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    Populate();
    // Fitting comes after Populate so that the filled lists and choices count towards the minimum
    // size.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorPlausorPanel::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *outer = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_plausor_tests_group));
    outer->GetStaticBox()->SetName(wxS("groupBox"));
    top->Add(outer, 999, wxEXPAND | wxALL, border);
    wxWindow *outerBox = outer->GetStaticBox();

    // Controls are children of the static box that surrounds them, and nested boxes are children
    // of the outer box. The proportions 1, 2 and 0 give the inputs about twice the width of the
    // constraints and leave the run column at its minimum.
    auto *constraintGroup = new wxStaticBoxSizer(wxHORIZONTAL, outerBox, GetMessageText(key_vl_constraints));
    outer->Add(constraintGroup, 1, wxEXPAND | wxALL, border);
    m_constraints = new wxListBox(constraintGroup->GetStaticBox(), wxID_ANY, wxDefaultPosition,
                                  FromDIP(wxSize(-1, constraint_list_height)), 0, nullptr, wxLB_SINGLE);
    m_constraints->SetName(GetMessageText(key_vl_constraints));
    constraintGroup->Add(m_constraints, 1, wxEXPAND | wxALL, border);

    auto *inputGroup = new wxStaticBoxSizer(wxHORIZONTAL, outerBox, GetMessageText(key_vl_test_inputs));
    outer->Add(inputGroup, 2, wxEXPAND | wxALL, border);
    // Several rows can be selected at once, so SetSelection adds a row to the selection instead of
    // replacing it. The list is not sorted, which keeps its rows in step with the engine's
    // entries.
    m_testInputs = new wxListBox(inputGroup->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_MULTIPLE);
    m_testInputs->SetName(GetMessageText(key_vl_test_inputs));
    inputGroup->Add(m_testInputs, 2, wxEXPAND | wxALL, border);

    auto *runGroup = new wxStaticBoxSizer(wxHORIZONTAL, outerBox, GetMessageText(key_plausor_run_group));
    outer->Add(runGroup, 0, wxEXPAND | wxALL, border);
    wxWindow *runBox = runGroup->GetStaticBox();
    auto *column = new wxFlexGridSizer(1);
    runGroup->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_check = new wxButton(runBox, wxID_ANY, GetMessageText(key_plausor_check));
    m_runOne = new wxButton(runBox, wxID_ANY, GetMessageText(key_plausor_run_one));
    m_runAll = new wxButton(runBox, wxID_ANY, GetMessageText(key_plausor_run_all));
    for (wxButton *button : {m_check, m_runOne, m_runAll}) column->Add(button, 0, wxEXPAND | wxALL, border);
    auto *filters = new wxFlexGridSizer(2);
    filters->AddGrowableCol(1);
    column->Add(filters, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    auto add_choice = [&](long label) {
        filters->Add(new wxStaticText(runBox, wxID_ANY, GetMessageText(label)), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto *choice = new wxChoice(runBox, wxID_ANY);
        choice->SetName(GetMessageText(label));
        filters->Add(choice, 999, wxEXPAND);
        return choice;
    };
    m_firstFilter = add_choice(key_plausor_first_filter);
    m_secondFilter = add_choice(key_plausor_second_filter);
    m_display = add_choice(key_plausor_show);

    // The wxID_CANCEL id lets Escape reach this button. Closing does not call ApplySettings, so
    // inputs and filters changed since the last run button are not stored.
    m_close = new wxButton(this, wxID_CANCEL, GetMessageText(key_plausor_close));
    top->Add(m_close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    m_constraints->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &event) { ChooseConstraintRow(event.GetSelection()); });
    m_check->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnCheck(); });
    m_runOne->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnRunOne(); });
    m_runAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnRunAll(); });
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
    m_display->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { OnDisplayChoice(); });
}

bool wxPelgorPlausorPanel::Populate()
{
    m_display->Clear();
    for (long key : {key_plausor_show_all, key_plausor_show_failed, key_plausor_show_none, key_plausor_show_default})
        m_display->Append(GetMessageText(key));
    const int draw = plausor_settings().draw;
    // Turns the stored option into a row. A value that is not in the table selects row 3, the
    // default entry.
    const int *found = std::find(std::begin(display_options), std::end(display_options), draw);
    // the option never set shows as the default
    m_display->SetSelection(found == std::end(display_options) ? 3 : static_cast<int>(found - display_options));

    // Both lists are emptied before the test list is built, so a failed build cannot leave rows
    // from an earlier fill.
    m_testInputs->Clear();
    m_constraints->Clear();
    if (!m_model || !build_plausor_test_list(m_model)) {
        close_plausor_list();
        m_firstFilter->Disable();
        m_secondFilter->Disable();
        return false;
    }
    const int32_t count = plausor_test_count();
    wxArrayString inputs;
    for (int32_t i = 0; i < count; i++) inputs.Add(test_entry_text(m_model, plausor_test_node(i)));
    m_testInputs->Append(inputs);

    m_constraints->Append(GetMessageText(key_plausor_all_inputs));
    m_constraints->Append(GetMessageText(key_plausor_no_inputs));
    const tag_model_block *m = model_head(m_model);
    for (int32_t i = 0; m && m->sorted_symbols && i < m->symbol_count; i++) {
        const uint32_t sym = m->sorted_symbols[i];
        // The row shows the display name, and symbol_named must later find the symbol again from
        // that text; a change to how names are shown has to keep this working.
        if (is_constraint(m_model, sym))
            m_constraints->Append(wxString::FromUTF8(symbol_display_name(m_model, sym, 1)));
    }
    FillFilter(m_firstFilter, false);
    FillFilter(m_secondFilter, true);

    // Starts from the engine's own choice of entries, so selections stored by an earlier
    // ApplySettings show again if the engine still holds them.
    for (int32_t i = 0; i < count; i++) {
        if (plausor_entry_state(plausor_test_node(i)) == 1) m_testInputs->SetSelection(i);
        else m_testInputs->Deselect(i);
    }
    return true;
}

void wxPelgorPlausorPanel::FillFilter(wxChoice *choice, bool maximum)
{
    // The filter compares a range number exactly: offer the numbers themselves, in
    // numeric order, each once.
    const float missing = static_cast<float>(missing_value);
    std::vector<float> values;
    const tag_model_block *m = model_head(m_model);
    for (int32_t i = 0; m && m->sorted_symbols && i < m->symbol_count; i++) {
        const tag_sym_entry *e = sym_entry(m_model, m->sorted_symbols[i]);
        if (!e || e->type != CONSTRAINT) continue;
        const float value = maximum ? e->range_max : e->range_min;
        // Unset range numbers and repeats are left out: minimums of 10, 0.5, 10 and an unset one
        // give the rows "any", 0.5 and 10.
        if (value != missing && std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    std::sort(values.begin(), values.end());
    choice->Clear();
    // Without a single range number there is nothing to filter by. The choice stays empty and
    // disabled, and ApplySettings reads it as no filter.
    if (values.empty()) {
        choice->Disable();
        return;
    }
    choice->Enable();
    choice->Append(GetMessageText(key_plausor_any));
    for (float value : values) choice->Append(filter_text(value));
    choice->SetSelection(0);
}

void wxPelgorPlausorPanel::ChooseConstraintRow(int row)
{
    const unsigned count = m_testInputs->GetCount();
    if (row == row_all_inputs) {
        for (unsigned i = 0; i < count; i++) m_testInputs->SetSelection(static_cast<int>(i));
        return;
    }
    // Clears the old selection before any early return, so the fixed "no inputs" row and a name
    // that is not found both end with nothing selected.
    m_testInputs->DeselectAll();
    if (row < first_constraint_row || row >= static_cast<int>(m_constraints->GetCount())) return;
    // The engine's marks add up over the constraint's equations, so they are cleared once before
    // the loop and copied to the list after it.
    plausor_clear_selection();
    const uint32_t sym = symbol_named(m_model, m_constraints->GetString(static_cast<unsigned>(row)));
    const tag_sym_entry *e = sym ? sym_entry(m_model, sym) : nullptr;
    if (!e) return;
    // Follows the chain of equation records from the symbol's first one; an offset of 0 ends it.
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(m_model, eq)->next)
        select_constraint_test_entries(m_model, equation_nodes(m_model, eq));
    if (plausor_selection_count() == 0) return;
    for (unsigned i = 0; i < count; i++)
        if (plausor_entry_selected(static_cast<int32_t>(i))) m_testInputs->SetSelection(static_cast<int>(i));
}

void wxPelgorPlausorPanel::ApplySettings()
{
    // Writes a 0 for unselected rows too, so that an entry chosen earlier is switched off again.
    for (unsigned i = 0; i < m_testInputs->GetCount(); i++)
        plausor_choose_entry(static_cast<int32_t>(i), m_testInputs->IsSelected(static_cast<int>(i)) ? 1 : 0);
    auto filter_value = [](wxChoice *choice) {
        const int at = choice->GetSelection();
        double value;
        // Row 0 is "any" and -1 is an empty choice; both store the missing value, as does text
        // that is not a number. Row 2 of "any", 0.5, 10 stores 10.
        if (at <= 0 || !choice->GetString(static_cast<unsigned>(at)).ToCDouble(&value))
            return static_cast<float>(missing_value);
        return static_cast<float>(value);
    };
    plausor_settings().filter[0] = filter_value(m_firstFilter);
    plausor_settings().filter[1] = filter_value(m_secondFilter);
}

void wxPelgorPlausorPanel::OnDisplayChoice()
{
    const int at = m_display->GetSelection();
    // Row 1 stores plausor_draw_failed, for example; row 3 or no selection stores the default.
    plausor_settings().draw = at >= 0 && at < 3 ? display_options[at] : plausor_draw_default;
}

void wxPelgorPlausorPanel::OnCheck()
{
    ApplySettings();
    if (m_host) m_host->RunPlausorJob(this);
}

void wxPelgorPlausorPanel::OnRunOne()
{
    // Settings are stored even if no constraint is selected and nothing runs.
    ApplySettings();
    const int row = m_constraints->GetSelection();
    if (row < first_constraint_row || !m_host) return;
    const wxString name = m_constraints->GetString(static_cast<unsigned>(row));
    const uint32_t sym = symbol_named(m_model, name);
    // Checks that the name still leads to a constraint, so a symbol of 0 or of another type never
    // reaches the host.
    if (is_constraint(m_model, sym)) m_host->RunOnePlausorTest(sym, name, this);
}

void wxPelgorPlausorPanel::OnRunAll()
{
    ApplySettings();
    if (m_host) m_host->RunAllPlausorTests(this);
}
