// The subscripted parameter editor: values of every element combination, or a pick of one
// range or element per dimension.
#include "gui/dialogs/wxPelgorSubscriptedParameterEditor.h"

#include <cmath>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_ctx.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/subscript_dialog_messages.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/dialogs/wxPelgorSubscriptDialogHost.h"
#include "gui/output/leading_numbers.h"

namespace {

// From this state on a run has set up its own values; before it the run buffers hold the
// values the next run starts from.
constexpr uint8_t sim_state_values_current = 4;

// The values the rows show and OK writes; null when there are none.
double *current_values()
{
    // The buffer is looked up again at every call and not kept, so filling the grid and OnOK each
    // use the one that fits the state at that moment: state 3 gives sess_vals, state 4 and above
    // give value_vector.
    return run_ctx->simulation_state < sim_state_values_current ? run_ctx->sess_vals : run_ctx->value_vector;
}

// The valid slots are 0 up to the sum of both counts, exclusive: with 10 level slots and 5 aux
// slots, 14 passes and 15 does not. Without a model head no slot passes, so callers need no test
// of their own before they index the value buffer.
bool slot_of_model(model_hnd model, long long slot)
{
    const tag_model_block *head = model_head(model);
    return head && slot >= 0 && slot < static_cast<long long>(head->level_slot_count + head->aux_slot_count);
}

}  // namespace

// Two-step creation: the base is default-constructed and the window made by Create. The three
// members must be set before that call, because CreateControls reads the mode, the symbol and the
// main window to decide what to build.
wxPelgorSubscriptedParameterEditor::wxPelgorSubscriptedParameterEditor(int mode, uint32_t symbol,
                                                                       wxPelgorSubscriptDialogHost *main,
                                                                       wxWindow *parent, const wxString &prefix,
                                                                       wxWindowID id, const wxPoint &position,
                                                                       const wxSize &size, long style)
    : m_main(main), m_symbol(symbol), m_mode(mode)
{
    model_hnd model = m_main ? m_main->GetCurrentModel() : nullptr;
    // Without a model or with symbol 0 the name stays null, and the dialog is still created, with
    // no filters and, in the editing modes, a grid without rows.
    const char *name = model && symbol ? symbol_display_name_ex(model, symbol, 0, 1) : nullptr;
    Create(parent, prefix + wxS(" : ") + FromEngineText(name), id, position, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorSubscriptedParameterEditor::Create(wxWindow *parent, const wxString &title, wxWindowID id,
                                                const wxPoint &position, const wxSize &size, long style)
{
    // Stops command events of the controls from travelling on to the parent window, which could
    // otherwise react to the dialog's buttons and choices.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, wxS("dialog"))) return false;
    // Must come before the size code below: CreateControls installs the sizer whose minimum size
    // is asked for.
    CreateControls();
    // what the sizer needs wins over the size asked for
    const wxSize needed = GetSizer()->GetMinSize();
    SetClientSize(needed);
    // The same size is also the lower limit, so the resizable border can enlarge the dialog but
    // not cut off controls.
    SetMinClientSize(needed);
    fit_window_to_best_size(this);
    return true;
}

// The filters are made in every mode and the grid only in the two editing modes, so m_grid stays
// null when elements are picked; OnFilterChoice relies on that. The handlers of OK and Cancel are
// bound last, when both buttons exist.
void wxPelgorSubscriptedParameterEditor::CreateControls()
{
    // the controls, laid out as they are made: the filters depend on the model
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *filterGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_subdlg_filter_group));
    filterGroup->GetStaticBox()->SetName(wxS("groupBox"));
    auto *table = new wxFlexGridSizer(2, 0, 0);
    table->AddGrowableCol(1);
    filterGroup->Add(table, wxSizerFlags(1).Expand().Border());
    top->Add(filterGroup, wxSizerFlags().Expand().Border());
    CreateSubscriptRangeFilters(filterGroup->GetStaticBox(), table);

    if (m_mode == edit_values || m_mode == edit_pending_values) {
        auto *valueGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_subdlg_values_group));
        valueGroup->GetStaticBox()->SetName(wxS("groupBox"));
        m_grid = new wxGrid(valueGroup->GetStaticBox(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 150)),
                            wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN, wxS("grid"));
        m_grid->SetDefaultColSize(50);
        m_grid->SetDefaultRowSize(25);
        m_grid->SetColLabelSize(25);
        m_grid->SetRowLabelSize(50);
        valueGroup->Add(m_grid, wxSizerFlags(1).Expand().Border());
        top->Add(valueGroup, wxSizerFlags(1).Expand().Border());
        // Needs m_grid to exist already, and runs before SetSizer so that the filled grid counts
        // in the minimum size Create asks for.
        PopulateGrid();
    } else if (m_mode != pick_elements) {
        // An unknown mode is reported in debug builds; the dialog then goes on with its filters
        // and buttons but without a grid.
        wxFAIL_MSG(wxS("wxPelgorSubscriptedParameterEditor::CreateControls: false"));
    }

    wxButton *ok = nullptr, *cancel = nullptr;
    wxStdDialogButtonSizer *buttons = dialog_ok_cancel_row(this, &ok, &cancel);
    top->Add(buttons, wxSizerFlags().Centre().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorSubscriptedParameterEditor::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorSubscriptedParameterEditor::OnCancel, this);
}

// Makes one caption and one choice per dimension, in dimension order. That order matters later:
// OnFilterChoice and the two filter text methods take the index in m_filterChoices as the position
// within a combination.
void wxPelgorSubscriptedParameterEditor::CreateSubscriptRangeFilters(wxWindow *box, wxFlexGridSizer *table)
{
    model_hnd model = m_main ? m_main->GetCurrentModel() : nullptr;
    // Called without an output buffer, just for its return value, which serves as the number of
    // dimensions; symbol 0 gives none.
    const int n = m_symbol ? get_subscript_list_string(nullptr, m_symbol, model, false, true) : 0;
    for (int d = 0; d < n; d++) {
        const wxString rangeName = get_wxstring_range_name(model, m_symbol, d);
        auto *caption = new wxStaticText(box, wxID_STATIC, rangeName, wxDefaultPosition, wxDefaultSize, 0,
                                         wxS("staticText"));
        table->Add(caption, wxSizerFlags().CentreVertical().Border());
        auto *choice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(250), -1), 0, nullptr, 0,
                                    wxDefaultValidator, wxS("choice"));
        table->Add(choice, wxSizerFlags().Expand().CentreVertical().Border());
        choice->Bind(wxEVT_CHOICE, &wxPelgorSubscriptedParameterEditor::OnFilterChoice, this);
        m_filterChoices.push_back(choice);

        std::string utf8(rangeName.utf8_str());
        // The range is found again through its displayed name, since the steps below need its
        // symbol; without a model or a name it is 0.
        uint32_t range = model && !utf8.empty() ? find_symbol(model, utf8.data(), 0) : 0;
        // Entry 0 stands for the whole dimension. When picking it is the range's own name, which
        // goes into the result text; when editing it is the text for all rows, which
        // OnFilterChoice recognises by comparing strings.
        if (m_mode == pick_elements) choice->Append(rangeName);
        else choice->Append(GetMessageText(key_subdlg_all_rows));
        // noPrefix and found are there because the filler takes them; their values are not used
        // afterwards.
        int32_t noPrefix = 0;
        bool found = false;
        PopulateSubscriptFamilyRanges(model, nullptr, choice, nullptr, nullptr, wxString(), noPrefix, wxString(), range,
                                      found, nullptr);
        AppendRangeElements(choice, range, model);
        // Starts on entry 0, so in the editing modes the filters agree with the grid, which opens
        // with every row shown.
        choice->SetSelection(0);
    }
}

// Fills the grid with one row per combination and keeps two vectors parallel to the rows: the slot
// a row belongs to and its value. Edits go to the value vector, and OnOK copies it back, so the
// engine's values stay untouched until then.
void wxPelgorSubscriptedParameterEditor::PopulateGrid()
{
    m_rowCount = 0;
    m_rowSlots.clear();
    m_rowValues.clear();
    model_hnd model = m_main ? m_main->GetCurrentModel() : nullptr;
    const tag_sym_entry *e = m_symbol ? sym_entry(model, m_symbol) : nullptr;
    const wxArrayString labels = e ? subscript_combination_labels(model, m_symbol) : wxArrayString();
    if (e) {
        const tag_sub_rec *sub = symbol_sub_record(model, m_symbol);
        // A check only: a range without a record is reported and the filling goes on. The limit of
        // 8 bounds the index into ranges whatever n_dims says.
        for (int d = 0; sub && d < sub->n_dims && d < 8; d++) {
            const tag_sym_entry *range = sym_entry(model, sub->ranges[d]);
            if (!range || !GetSubscriptFamilyEntry(model, range->range_record))
                report_internal_error(wxS("wxPelgorSubscriptedParameterEditor::PopulateGrid: a range without a record"));
        }
    }
    m_rowCount = static_cast<int64_t>(labels.size());
    // Done even with no rows, because the column label and the cell settings below need a created
    // grid.
    m_grid->CreateGrid(static_cast<int>(m_rowCount), 1, wxGrid::wxGridSelectCells);
    m_grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetColLabelValue(0, GetMessageText(key_value_column));
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_grid->SetCellHighlightColour(*wxRED);
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &wxPelgorSubscriptedParameterEditor::OnCellChanged, this);
    m_grid->Bind(wxEVT_SIZE, &wxPelgorSubscriptedParameterEditor::OnGridSize, this);
    // Also protects the code below from a null symbol entry: without an entry there are no labels,
    // so the row count is 0 and e is not dereferenced.
    if (m_rowCount == 0) return;

    const double *values = current_values();
    const long long first = e->first_slot;
    // Combinations lie in consecutive slots in the order of the labels: with first_slot 40 and
    // three labels, rows 0, 1 and 2 are slots 40, 41 and 42.
    for (int r = 0; r < static_cast<int>(m_rowCount); r++) {
        const long long slot = first + r;
        // a slot outside the model's values is shown as missing and never written
        const double value = values && slot_of_model(model, slot) ? values[slot] : missing_value;
        m_rowSlots.push_back(slot);
        m_rowValues.push_back(value);
        m_grid->SetRowLabelValue(r, labels[static_cast<size_t>(r)]);
        // The cell shows six decimals while m_rowValues keeps the full value: 0.123456789 is shown
        // as 0.123457, yet an untouched row is written back unrounded. Setting the cell from code
        // sends no change event, so OnCellChanged does not run here.
        m_grid->SetCellValue(r, 0, wxString::FromCDouble(value, 6));
    }
    m_grid->SetRowLabelSize(wxGRID_AUTOSIZE);
}

// Shows a row when all filters match its label and hides it otherwise. It works on label text
// alone and changes neither m_rowSlots nor m_rowValues, so row numbers stay valid while rows are
// hidden.
void wxPelgorSubscriptedParameterEditor::OnFilterChoice(wxCommandEvent &)
{
    if (!m_grid) return;
    Freeze();
    const wxString all = GetMessageText(key_subdlg_all_rows);
    const size_t n = m_filterChoices.size();
    for (int r = 0; r < m_grid->GetNumberRows(); r++) {
        // Undoes the hiding of an earlier choice first; the row is hidden again below if it still
        // does not match.
        m_grid->ShowRow(r);
        const wxString label = m_grid->GetRowLabelValue(r);
        size_t matches = 0;
        for (size_t i = 0; i < n; i++) {
            const wxString sel = m_filterChoices[i]->GetStringSelection();
            if (sel == all) matches++;
            else if (n == 1) matches += label == sel;
            else {
                // a plain search: "a," also occurs in "ba,..."
                const wxString pattern = i == 0 ? sel + wxS(",") : i == n - 1 ? wxS(",") + sel : wxS(",") + sel + wxS(",");
                // The comma tells the dimension: with choices a, b and c the patterns are "a,",
                // ",b," and ",c", and the label "a,b,c" contains all three, which makes matches
                // equal to n.
                matches += label.Find(pattern) != wxNOT_FOUND;
            }
        }
        if (matches != n) m_grid->HideRow(r);
    }
    Thaw();
}

void wxPelgorSubscriptedParameterEditor::OnCellChanged(wxGridEvent &event)
{
    const int row = event.GetRow();
    // Keeps the index within the values read by PopulateGrid, as the grid reports its own row
    // numbers.
    if (row < 0 || static_cast<size_t>(row) >= m_rowValues.size()) return;
    double value = 0;
    // the number the text begins with, in C notation; anything else keeps the row's value
    if (read_leading_number(std::string(m_grid->GetCellValue(row, 0).utf8_str()), &value, false) && std::isfinite(value))
        m_rowValues[static_cast<size_t>(row)] = value;
}

void wxPelgorSubscriptedParameterEditor::OnGridSize(wxSizeEvent &event)
{
    // Lets the grid do its own layout for the new size as well.
    event.Skip();
    const int columns = m_grid->GetNumberCols();
    if (columns <= 0) return;
    int others = 0;
    for (int c = 0; c < columns - 1; c++) {
        m_grid->AutoSizeColumn(c);
        others += m_grid->GetColSize(c);
    }
    // The last column takes the width that is left: a client width of 300 with row labels of 80
    // and no other columns gives 219. When nothing is left over, the column keeps its width.
    const int width = m_grid->GetClientSize().x - m_grid->GetRowLabelSize() - others - 1;
    if (width > 0) m_grid->SetColSize(columns - 1, width);
}

void wxPelgorSubscriptedParameterEditor::OnOK(wxCommandEvent &)
{
    // Picking writes nothing to the model; the caller reads the result with GetFilterSelections
    // after the dialog has ended.
    if (m_mode == pick_elements) {
        end_dialog(this, wxOK);
        return;
    }
    model_hnd model = m_main ? m_main->GetCurrentModel() : nullptr;
    // The slots are tested against the model as it is now, not as it was when the grid was filled.
    if (double *values = current_values()) {
        // hidden rows too: the filters only choose what is shown
        for (size_t r = 0; r < m_rowSlots.size(); r++)
            if (slot_of_model(model, m_rowSlots[r])) values[m_rowSlots[r]] = m_rowValues[r];
    }
    if (m_main && m_mode == edit_pending_values)
        for (size_t r = 0; r < m_rowSlots.size(); r++) m_main->SetPendingConstantValue(m_rowSlots[r], m_rowValues[r]);
    // Comes after the writes above, so that the run asked for finds the new values in place.
    if (m_main && m_main->IsLiveSimulationOn()) m_main->RequestLiveRun(2, false);
    end_dialog(this, wxOK);
}

// Nothing has to be undone: edits have so far reached only m_rowValues.
void wxPelgorSubscriptedParameterEditor::OnCancel(wxCommandEvent &) { end_dialog(this, wxCANCEL); }

// Writes the form SetFilterSelections reads, so a pick can be stored as text and set again later.
wxString wxPelgorSubscriptedParameterEditor::GetFilterSelections() const
{
    wxString text = wxS("[");
    for (size_t i = 0; i < m_filterChoices.size(); i++) {
        if (i) text << wxS(",");
        text << m_filterChoices[i]->GetStringSelection();
    }
    return text + wxS("]");
}

void wxPelgorSubscriptedParameterEditor::SetFilterSelections(const wxString &text)
{
    wxString rest = text;
    rest.Trim(true).Trim(false);
    if (rest.empty()) return;
    if (rest.StartsWith(wxS("["))) rest.Remove(0, 1);
    if (rest.EndsWith(wxS("]"))) rest.RemoveLast();
    // The null escape character turns escaping off, so a backslash in a name is an ordinary
    // character. With three filters, "[a,,b]" gives the parts "a", "" and "b": the first and third
    // are set and the second is left alone.
    const wxArrayString parts = wxSplit(rest, ',', '\0');
    if (parts.size() != m_filterChoices.size()) return;
    for (size_t i = 0; i < parts.size(); i++) {
        const int at = parts[i].empty() ? wxNOT_FOUND : m_filterChoices[i]->FindString(parts[i]);
        if (at != wxNOT_FOUND) m_filterChoices[i]->SetSelection(at);
    }
}
