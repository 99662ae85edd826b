// The payoff grid of the sensitivity-to-all set-up and its list files.
#include "gui/sens_to_all/wxPelgorSensitivityToAllPanel.h"

#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textfile.h>
#include <wx/wupdlock.h>

#include "engine/runtime/utf8_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/experiments/variable_picker.h"

namespace {
// Keeps the payoff rows in the grid cells themselves, a tick and a name, with no second list to
// hold in step. Adding and loading both go through AddPayoffRow; checking and exporting read the
// cells back through IsRowTicked and GetRowName. The list methods tell of failure only by their
// result, and the button handlers around them ask for the path and show the message. The grid must
// exist before a row method is called, which the constructor ensures by calling CreateControls.
constexpr int tick_column = 0;
// GetRowName in the header reads column 1 by number, so the two must change together.
constexpr int name_column = 1;
constexpr int min_name_width = 20;

// The variable name of a reference, its subscripts dropped; the text itself when it
// cannot be split.
wxString variable_of(const wxString &reference)
{
    std::string text = reference.utf8_string();
    // The scan takes a writable char pointer, so it gets a zero-ended copy, and the name is
    // converted before that copy goes out of scope.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    tag_var_ref ref{};
    if (!scan_var_name(buffer.data(), &ref, 0, 0) || !ref.name) return reference;
    return wxString::FromUTF8(ref.name);
}
}  // namespace

wxPelgorSensitivityToAllPanel::wxPelgorSensitivityToAllPanel(wxWindow *parent, model_hnd model,
                                                             const wxString &folder)
    : m_model(model), m_folder(folder)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    CreateControls();
}

void wxPelgorSensitivityToAllPanel::CreateControls()
{
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_sa_window_title), wxDefaultPosition,
                                  wxDefaultSize, 0, wxS("groupBox"));
    auto *intro = new wxStaticText(group, wxID_ANY, GetMessageText(key_sa_setup_intro));
    m_grid = new wxGrid(group, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(500, 200)),
                        wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN, wxS("grid"));
    // Selection by whole rows is what lets OnRemove ask the grid for its selected rows.
    m_grid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
    m_grid->SetColLabelValue(tick_column, GetMessageText(key_sa_tick_column));
    m_grid->SetColLabelValue(name_column, GetMessageText(key_sa_name_column));
    m_grid->HideRowLabels();
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    // The bool format draws "1" as ticked and empty text as clear, the two values that
    // SetRowTicked writes.
    m_grid->SetColFormatBool(tick_column);
    auto *add = new wxButton(group, wxID_ANY, GetMessageText(key_sa_add));
    auto *remove = new wxButton(group, wxID_ANY, GetMessageText(key_sa_remove));
    auto *load = new wxButton(group, wxID_ANY, GetMessageText(key_sa_load));
    auto *save = new wxButton(group, wxID_ANY, GetMessageText(key_sa_save));
    m_fileLabel = new wxStaticText(group, wxID_ANY, wxString());

    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *box = new wxStaticBoxSizer(group, wxVERTICAL);
    box->Add(intro, wxSizerFlags().Expand().Border());
    box->Add(m_grid, wxSizerFlags(1).Expand().Border());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton *button : {add, remove, load, save}) row->Add(button, wxSizerFlags().Border());
    box->Add(row, wxSizerFlags());
    box->Add(m_fileLabel, wxSizerFlags().Expand().Border());
    top->Add(box, wxSizerFlags(1).Expand().Border());
    SetSizerAndFit(top);

    m_grid->Bind(wxEVT_SIZE, &wxPelgorSensitivityToAllPanel::OnGridSize, this);
    add->Bind(wxEVT_BUTTON, &wxPelgorSensitivityToAllPanel::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, &wxPelgorSensitivityToAllPanel::OnRemove, this);
    load->Bind(wxEVT_BUTTON, &wxPelgorSensitivityToAllPanel::OnLoad, this);
    save->Bind(wxEVT_BUTTON, &wxPelgorSensitivityToAllPanel::OnSave, this);
    // a click on a tick turns it over at once
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent &event) {
        // A click on a name is passed on so that the grid still moves its cursor and selects. A
        // click on a tick is not, so it changes the tick and leaves the selection for OnRemove as
        // it was.
        if (event.GetCol() != tick_column) {
            event.Skip();
            return;
        }
        SetRowTicked(event.GetRow(), !IsRowTicked(event.GetRow()));
    });
}

// The row goes to the end and starts ticked. Names are not compared with the rows already there,
// so one name can stand in several rows.
void wxPelgorSensitivityToAllPanel::AddPayoffRow(const wxString &name, double weight)
{
    (void)weight;  // every row counts with weight 1
    // The count before the append is the index of the new row: with rows 0 to 2 present it is 3.
    const int row = m_grid->GetNumberRows();
    m_grid->AppendRows(1);
    m_grid->SetCellValue(row, tick_column, wxS("1"));
    m_grid->SetCellValue(row, name_column, name);
    m_grid->SetReadOnly(row, name_column);
    // Read-only stops the cell editor, not SetCellValue, so the tick still changes through the
    // click handler and SetRowTicked.
    m_grid->SetReadOnly(row, tick_column);
}

// The row must exist, as there is no range check here; SetRowTicked ignores a row out of range.
bool wxPelgorSensitivityToAllPanel::IsRowTicked(int row) const
{
    const wxString v = m_grid->GetCellValue(row, tick_column);
    return !v.empty() && v != wxS("0");
}

void wxPelgorSensitivityToAllPanel::SetRowTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_grid->GetNumberRows()) return;
    m_grid->SetCellValue(row, tick_column, ticked ? wxS("1") : wxString());
}

bool wxPelgorSensitivityToAllPanel::HasCheckedRow() const
{
    for (int row = 0; row < m_grid->GetNumberRows(); row++)
        if (IsRowTicked(row)) return true;
    return false;
}

// Lines are appended to what the array already holds, two for each ticked row: a ticked "sales"
// adds "*P" and then "sales/1.0".
void wxPelgorSensitivityToAllPanel::SavePayoffToArray(wxArrayString *lines) const
{
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        if (!IsRowTicked(row)) continue;
        lines->Add(wxS("*P"));
        lines->Add(GetRowName(row) + wxS("/1.0"));
    }
}

void wxPelgorSensitivityToAllPanel::SaveSelectionToArray(wxArrayString *lines) const
{
    std::set<wxString> seen;
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        if (!IsRowTicked(row)) continue;
        const wxString name = variable_of(GetRowName(row));
        // The insert succeeds only for a name not met before, so ticked rows "sales[north]" and
        // "sales[south]" add "sales" once, at the place of the first.
        if (seen.insert(name).second) lines->Add(name);
    }
}

bool wxPelgorSensitivityToAllPanel::WritePayoffList(const wxString &path)
{
    wxTextFile file(path);
    // wxTextFile reads an existing file into memory on Open. Clear drops those lines in memory
    // only, and the file on disk changes at Write.
    if (!(file.Exists() ? file.Open() : file.Create())) return false;
    file.Clear();
    // Ticks are not stored: unticked rows are written too, and every row comes back ticked on
    // loading.
    for (int row = 0; row < m_grid->GetNumberRows(); row++) file.AddLine(GetRowName(row));
    return file.Write(wxTextFileType_Unix) && file.Close();
}

bool wxPelgorSensitivityToAllPanel::LoadPayoffList(const wxString &path)
{
    wxTextFile file(path);
    // This check comes before anything is changed, so an unreadable file leaves the rows, the file
    // name and the label as they were.
    if (!file.Exists() || !file.Open()) return false;
    m_fileName = path;
    UpdateFileLabel();
    wxWindowUpdateLocker freeze(this);
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // Eof is already true on the last line, so the condition still lets a last line with text in
    // and the break below ends the loop after it. Lines "a", "" and "b" make three rows; an empty
    // file makes none.
    for (wxString line = file.GetFirstLine(); !file.Eof() || !line.empty(); line = file.GetNextLine()) {
        line.Trim(true).Trim(false);
        // The search runs from the right: "a/b/1.0" gives "a/b", while "/x" and a line without a
        // slash are kept whole. The weight after the slash is dropped.
        int slash = line.Find('/', true);
        AddPayoffRow(slash >= 1 ? line.Left(slash) : line, 1.0);
        if (file.Eof()) break;
    }
    return true;
}

void wxPelgorSensitivityToAllPanel::UpdateFileLabel()
{
    m_fileLabel->SetLabel(GetMessageText(key_sa_file_label) + wxS(" : ") + m_fileName);
    m_fileLabel->Refresh();
}

void wxPelgorSensitivityToAllPanel::OnAdd(wxCommandEvent &)
{
    wxString name;
    if (PickVariableName(this, m_model, picker_outcome, wxString(), &name) && !name.empty()) AddPayoffRow(name, 1.0);
}

void wxPelgorSensitivityToAllPanel::OnRemove(wxCommandEvent &)
{
    wxArrayInt rows = m_grid->GetSelectedRows();
    // With no row selected, the row of the grid cursor is removed instead.
    if (rows.empty() && m_grid->GetGridCursorRow() >= 0) rows.Add(m_grid->GetGridCursorRow());
    // Deleting runs from the highest index down, because each deletion moves the later rows up.
    // For rows 1 and 3, taking 1 first would turn the old row 3 into row 2.
    rows.Sort([](int *a, int *b) { return *b - *a; });
    for (int row : rows)
        if (row >= 0 && row < m_grid->GetNumberRows()) m_grid->DeleteRows(row, 1);
}

void wxPelgorSensitivityToAllPanel::OnLoad(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(key_sa_list_title), m_folder, wxString(), GetMessageText(key_sa_list_files),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    if (!LoadPayoffList(dialog.GetPath()))
        wxMessageBox(GetMessageText(key_sa_list_unreadable) + dialog.GetPath() + wxS(". ") +
                         GetMessageText(key_sa_list_check),
                     GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
}

void wxPelgorSensitivityToAllPanel::OnSave(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(key_sa_list_title), m_folder, wxString(), GetMessageText(key_sa_list_files),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    m_fileName = dialog.GetPath();
    UpdateFileLabel();
    if (!WritePayoffList(m_fileName))
        wxMessageBox(GetMessageText(key_sa_report_failed), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                     this);
}

void wxPelgorSensitivityToAllPanel::OnGridSize(wxSizeEvent &event)
{
    // Skipping lets the grid do its own layout for the new size as well.
    event.Skip();
    wxWindowUpdateLocker freeze(this);
    m_grid->AutoSizeColumn(tick_column);
    // The name column takes the width the tick column leaves, less one pixel: 500 and 60 give 439.
    // In a very narrow grid min_name_width keeps it from reaching zero or less.
    int width = m_grid->GetClientSize().x - m_grid->GetColSize(tick_column) - 1;
    m_grid->SetColSize(name_column, std::max(width, min_name_width));
}
