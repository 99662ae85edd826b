// The sensitivity setup dialog's parameter grid (rows, labels, pickers) and its control
// file (loading the dialog from one, and the set-up as the file holds it).
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sensitivity_file_names.h"
#include "gui/experiments/variable_picker.h"
#include "gui/experiments/wxPelgorGridCellFloatEditor.h"
#include "gui/experiments/wxPelgorSensGridCellRenderer.h"
#include "gui/experiments/wxPelgorSensitivitySetupDialog.h"

namespace {
// Moves a sensitivity set-up between its control file and the dialog. LoadControlFile reads the
// file into a tag_sens_control_text, passes each parameter to AddParameterRow and puts the header
// into the controls; GetControlText gathers the same structure from the controls and
// write_sensc_output writes it. Cells show a distribution without its RANDOM_ prefix, so looking a
// keyword up or saving it goes through FullDistributionName first. OnUseVariable and PickCellValue
// fill single cells with a variable of the current model.
const wxString random_prefix = wxS("RANDOM_");
const wxString vector_name = wxS("VECTOR");
constexpr size_t max_keyword = 999;
constexpr int method_grid = 3;

// The grid's form of a keyword: without its prefix, VECTOR as it is.
wxString shown_keyword(const wxString &full)
{
    if (full == vector_name || !full.StartsWith(random_prefix)) return full;
    // RANDOM_UNIFORM is shown as UNIFORM: the seven characters of the prefix are skipped, and
    // max_keyword only caps what is taken after them.
    return full.Mid(random_prefix.length(), max_keyword);
}

// The keyword as the table names it when the text names one (case ignored, a blank for
// an underscore, as runs read it); else the text unchanged.
wxString known_keyword(const std::vector<wxPelgorSensitivitySetupDialog_Distribution> &table, const wxString &text)
{
    // "random uniform" folds to RANDOM_UNIFORM, which counts only if the table holds exactly that
    // name; otherwise the user's own spelling and case are kept.
    wxString folded = text.Upper();
    folded.Replace(wxS(" "), wxS("_"));
    for (const auto &d : table)
        if (d.GetName() == folded) return folded;
    return text;
}
}  // namespace

// Undoes shown_keyword for a listed distribution: a cell with UNIFORM gives RANDOM_UNIFORM, while
// VECTOR never carried the prefix and stays as it is.
wxString wxPelgorSensitivitySetupDialog::FullDistributionName(int row) const
{
    wxString text = m_grid->GetCellValue(row, sens_col_distribution);
    return text == vector_name ? text : random_prefix + text;
}

// The comparison is exact, so the caller passes the full upper-case keyword, not the cell's text.
// The result indexes m_distributions; -1 means no match and must be tested before use.
int wxPelgorSensitivitySetupDialog::FindDistribution(const wxString &keyword) const
{
    for (size_t i = 0; i < m_distributions.size(); i++)
        if (m_distributions[i].GetName() == keyword) return static_cast<int>(i);
    return -1;
}

// The heading of an argument cell depends on the row's distribution: the first argument column
// asks for parameter 0, the next for 1, and so on.
wxString wxPelgorSensitivitySetupDialog::GetCellLabel(int row, int col) const
{
    int index = FindDistribution(FullDistributionName(row));
    if (index < 0) return wxS("ERROR");
    return m_distributions[index].GetDistributionParameter(col - sens_col_first_argument);
}

bool wxPelgorSensitivitySetupDialog::IsNumber(const wxString &text)
{
    double value;
    return text.ToDouble(&value);
}

void wxPelgorSensitivitySetupDialog::AddParameterRow(const wxString &line)
{
    tag_sens_parameter_text parameter;
    // a line that does not split still gives a row, so the user sees and mends it
    if (!split_sensitivity_parameter_line(line.utf8_str(), &parameter)) parameter.name = line.utf8_str();
    m_grid->AppendRows(1);
    int row = m_grid->GetNumberRows() - 1;
    wxArrayString choices;
    for (const auto &d : m_distributions) choices.push_back(shown_keyword(d.GetName()));
    // The grid takes over the new editor. Passing false limits the user to the listed choices,
    // though SetCellValue below can still put in a keyword that is not listed.
    m_grid->SetCellEditor(row, sens_col_distribution, new wxGridCellChoiceEditor(choices, false));
    m_grid->SetCellValue(row, sens_col_use, wxS("1"));
    m_grid->SetCellValue(row, sens_col_name, wxString::FromUTF8(parameter.name));
    wxString keyword = known_keyword(m_distributions, wxString::FromUTF8(parameter.distribution));
    m_grid->SetCellValue(row, sens_col_distribution, shown_keyword(keyword));
    // Arguments beyond the last argument column are dropped; columns without an argument stay
    // empty.
    for (size_t i = 0; i < parameter.arguments.size() && sens_col_first_argument + i <= sens_col_last_argument; i++)
        m_grid->SetCellValue(row, sens_col_first_argument + static_cast<int>(i),
                             wxString::FromUTF8(parameter.arguments[i]));
    m_grid->SetGridCursor(row, sens_col_use);
    // A renderer is made for each cell because SetCellRenderer takes over one reference to the
    // object it is given.
    for (int col = sens_col_first_argument; col <= sens_col_last_argument; col++)
        m_grid->SetCellRenderer(row, col, new wxPelgorSensGridCellRenderer(this));
    m_grid->SelectRow(row);
    m_grid->SetGridCursor(row, sens_col_use);
}

// True only if a name was picked and stored. The lookup column offers lookups when the row's
// distribution is LOOKUP; otherwise it must pass the second test like any other column.
bool wxPelgorSensitivitySetupDialog::PickCellValue(int row, int col)
{
    if (row < 0) return false;
    int kind;
    if (col == sens_col_lookup && m_grid->GetCellValue(row, sens_col_distribution) == wxS("LOOKUP"))
        kind = picker_lookup;
    else if (col == sens_col_name || (col >= sens_col_first_argument && col <= sens_col_last_argument))
        kind = picker_constant;
    else
        return false;
    wxString initial = m_grid->GetCellValue(row, col);
    // The "no variable" message is a placeholder, not a name, so the picker starts empty instead
    // of searching for it.
    if (initial == GetMessageText(key_sens_no_variable)) initial.clear();
    wxString name;
    if (!PickVariableName(this, m_host->GetCurrentModel(), kind, initial, &name)) return false;
    m_grid->SetCellValue(row, col, name);
    SetModified(true);
    return true;
}

void wxPelgorSensitivitySetupDialog::OnUseVariable(wxCommandEvent &)
{
    int row = m_menuRow, col = m_menuCol;
    if (row < 0 || row >= m_grid->GetNumberRows() || col < 0) return;
    wxString kept = m_grid->GetCellValue(row, col);
    wxGridCellEditor *keptEditor = m_grid->GetCellEditor(row, col);  // a reference of our own
    m_grid->SetCellEditor(row, col, new wxGridCellTextEditor);
    // PickCellValue reads the cell for its starting name, so clearing it first opens the picker
    // with no name.
    m_grid->SetCellValue(row, col, wxString());
    if (!PickCellValue(row, col)) {
        // SetCellEditor takes over the reference held in keptEditor, so this path must not release
        // it; the successful path, which does not give it back, calls DecRef.
        m_grid->SetCellEditor(row, col, keptEditor);
        m_grid->SetCellValue(row, col, kept);
        return;
    }
    keptEditor->DecRef();
}

void wxPelgorSensitivitySetupDialog::SaveFileNameToModel()
{
    SetSensitivityControlName(m_host->GetCurrentModel(), GetFileName());
}

int wxPelgorSensitivitySetupDialog::LoadControlFile(const wxString &name)
{
    bool wasLoading = m_loading;
    // The earlier value is restored at the end, so a load started while m_loading is already set
    // does not clear it too soon.
    m_loading = true;
    m_grid->Freeze();
    wxString fileName = name;
    if (!fileName.empty()) set_file_extension(fileName, wxS("ysc"));
    tag_sens_control_text text;
    wxString path = PathInFolder(fileName, m_host->GetModelDirectory());
    if (!path.empty()) read_sensitivity_control_text(path.utf8_str(), &text);
    for (const tag_sens_parameter_text &p : text.parameters)
        AddParameterRow(wxString::FromUTF8(sensitivity_parameter_line(p)));
    const tag_sens_control_header &h = text.header;
    // sensitivity to all is set up elsewhere: the dialog offers the methods of a file
    int method = h.method >= 0 && h.method <= 4 ? h.method : 0;
    wxString count = wxString::Format(wxS("%d"), h.count);
    // The header has one count, which belongs to the grid points for method 3 and to the
    // simulations otherwise. ChangeValue sets the text without sending a text event.
    if (method == method_grid) m_gridPointsText->ChangeValue(count);
    else m_simulationsText->ChangeValue(count);
    m_seedText->ChangeValue(wxString::Format(wxS("%lld"), static_cast<long long>(h.seed)));
    m_methodChoice->SetSelection(method);
    m_samplingFileText->ChangeValue(wxString::FromUTF8(h.sample_file));
    m_warningCheck->SetValue(h.warnings != 0);
    m_trace = h.trace;
    m_fileText->ChangeValue(fileName);
    UpdateControls();
    if (m_grid->GetNumberRows() > 0) {
        m_grid->SelectRow(0);
        m_grid->SetGridCursor(0, 0);
    }
    m_grid->Thaw();
    m_loading = wasLoading;
    return 0;
}

// On false, badField names the first field that is not a whole number and out holds only default
// values; the seed is not looked at when the count already failed.
bool wxPelgorSensitivitySetupDialog::GetControlText(tag_sens_control_text *out, wxWindow **badField)
{
    *out = tag_sens_control_text{};
    *badField = nullptr;
    int method = m_methodChoice->GetSelection();
    wxTextCtrl *countField = method == method_grid ? m_gridPointsText : m_simulationsText;
    long count = 0, seed = 0;
    if (!countField->GetValue().ToLong(&count)) *badField = countField;
    else if (!m_seedText->GetValue().ToLong(&seed)) *badField = m_seedText;
    if (*badField) return false;
    tag_sens_control_header &h = out->header;
    h.count = static_cast<int32_t>(count);
    h.method = method == wxNOT_FOUND ? 0 : method;
    h.seed = seed;
    h.sample_file = m_samplingFileText->GetValue().utf8_str();
    h.warnings = m_warningCheck->GetValue() ? 1 : 0;
    h.trace = m_trace;
    // Text still being typed lives in the cell editor, not in the grid's table, and would be
    // missing from the rows read below.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        tag_sens_parameter_text p;
        p.name = m_grid->GetCellValue(row, sens_col_name).utf8_str();
        p.distribution = FullDistributionName(row).utf8_str();
        // Empty cells are added too, so each argument keeps its position.
        for (int col = sens_col_first_argument; col <= sens_col_last_argument; col++)
            p.arguments.push_back(std::string(m_grid->GetCellValue(row, col).utf8_str()));
        out->parameters.push_back(std::move(p));
    }
    return true;
}

// A bad number stops before anything is written. The file stays open for the caller.
bool wxPelgorSensitivitySetupDialog::write_sensc_output(FILE *file)
{
    tag_sens_control_text text;
    wxWindow *bad = nullptr;
    return GetControlText(&text, &bad) && write_sensitivity_control_text(file, text);
}
