// The spreadsheet aliases page.
#include "gui/settings/wxPelgorModelSettingsDialog_Excel.h"

#include <algorithm>
#include <cstring>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include "engine/files/settings_lines.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/hblk.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/dialogs/wxPelgorNewExcelAliasDialog.h"
#include "gui/app_support/documentation_address.h"

namespace {

// Edits a model's spreadsheet aliases in a grid and stores them as one list in the settings
// record. CreateControls splits the entries from alias_entries into alias and file cells, and from
// then on the grid is the working copy that the add, remove and double-click handlers change.
// OnDismiss joins the rows again through Entries and stores the list if it differs from the
// record's. File paths are kept relative to m_modelDirectory where possible, and that is empty for
// a model without a file name.
const char *const aliases_page = "documentation/fn_get_xls_data.html";

// The entries of the record's alias list, in order.
std::vector<wxString> alias_entries(model_hnd model)
{
    std::vector<wxString> entries;
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    if (!s || !s->heap) return entries;
    uint32_t off = *settings_field<uint32_t>(s, settings_alias_list_byte);
    // Offset 0 means that the model has no alias list.
    if (!off) return entries;
    // The list is a run of zero-terminated texts closed by an empty one: "?a=x.xls", "?b=y.xls",
    // "". Stepping by strlen + 1 passes the terminator, and reaching the empty text ends the loop.
    for (const char *p = hblk_text(s->heap, off); p && *p; p += strlen(p) + 1) entries.push_back(wxString::FromUTF8(p));
    return entries;
}

}  // namespace

wxPelgorModelSettingsDialog_Excel::wxPelgorModelSettingsDialog_Excel(const tag_model_settings_context &context,
                                                                     wxWindow *parent, wxWindowID id,
                                                                     const wxPoint &pos, const wxSize &size,
                                                                     long style)
    : m_model(context.model)
{
    // Set before any handler can run, since SetRowFile and the file chooser rely on it.
    if (!context.file_name.empty()) m_modelDirectory = wxFileName(context.file_name).GetPath();
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_Excel::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_dlg_aliases_box, &box, 1);
    auto *add = dialog_art_button(box, wxART_PLUS, GetMessageText(key_dlg_aliases_add));
    auto *remove = dialog_svg_button(box, "minus-button.svg", GetMessageText(key_dlg_aliases_remove));
    auto *help = dialog_help_button(box);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add, wxSizerFlags().Border());
    buttons->Add(remove, wxSizerFlags().Border());
    buttons->Add(help, wxSizerFlags().Border());
    group->Add(buttons);

    m_grid = new wxGrid(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 150)), wxWANTS_CHARS, wxS("grid"));
    // The grid starts without rows, and whole rows are selected, which is what OnRemove asks for
    // through GetSelectedRows.
    m_grid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
    m_grid->SetDefaultColSize(50);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetColLabelValue(column_alias, GetMessageText(key_dlg_aliases_alias_column));
    m_grid->SetColLabelValue(column_file, GetMessageText(key_dlg_aliases_file_column));
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_grid->HideRowLabels();
    m_grid->SetLabelBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    group->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    add->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_Excel::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_Excel::OnRemove, this);
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { open_documentation_page(aliases_page); });
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &wxPelgorModelSettingsDialog_Excel::OnChooseFile, this);
    // A double click on a column label arrives here too, with row -1, which OnChooseFile turns
    // away.
    m_grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &wxPelgorModelSettingsDialog_Excel::OnChooseFile, this);
    m_grid->Bind(wxEVT_SIZE, &wxPelgorModelSettingsDialog_Excel::OnGridSize, this);

    for (const wxString &entry : alias_entries(m_model)) {
        int row = m_grid->GetNumberRows();
        m_grid->AppendRows(1);
        // an entry without "=" after its first character keeps its whole text as the alias
        int eq = entry.Find('=');
        // Splits at the first "=", so "?a=b=c.xls" gives alias "?a" and file "b=c.xls". An entry
        // that starts with "=" has its first "=" at 0 and is not split.
        bool split = eq > 0;
        m_grid->SetCellValue(row, column_alias, split ? entry.Left(eq) : entry);
        m_grid->SetCellValue(row, column_file, split ? entry.Mid(eq + 1) : wxString());
        // Cells are read-only, so a name cannot be typed over and slip past the duplicate check in
        // AddAlias; files change through the double click.
        m_grid->SetReadOnly(row, column_alias);
        m_grid->SetReadOnly(row, column_file);
    }
    m_grid->AutoSizeColLabelSize(column_alias);
}

bool wxPelgorModelSettingsDialog_Excel::AddAlias(const wxString &alias, const wxString &file)
{
    // Checks all rows before adding one, so "?Data" is refused when "?data" is listed.
    for (int row = 0; row < m_grid->GetNumberRows(); row++)
        if (m_grid->GetCellValue(row, column_alias).IsSameAs(alias, false)) {
            wxMessageBox(wxString::Format(GetMessageText(key_dlg_aliases_taken), alias), GetMessageText(key_caption),
                         wxOK | wxCENTRE, this);
            return false;
        }
    int row = m_grid->GetNumberRows();
    m_grid->AppendRows(1);
    m_grid->SetCellValue(row, column_alias, alias);
    m_grid->SetCellValue(row, column_file, file);
    m_grid->SetReadOnly(row, column_alias);
    m_grid->SetReadOnly(row, column_file);
    return true;
}

void wxPelgorModelSettingsDialog_Excel::SetRowFile(int row, const wxString &path)
{
    if (row < 0 || row >= m_grid->GetNumberRows()) return;
    // Without a model folder there is nothing to be relative to, and the path is stored as given.
    m_grid->SetCellValue(row, column_file, m_modelDirectory.empty() ? path : path_relative_to(m_modelDirectory, path));
}

std::vector<std::string> wxPelgorModelSettingsDialog_Excel::Entries() const
{
    std::vector<std::string> entries;
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        wxString alias = m_grid->GetCellValue(row, column_alias);
        wxString file = m_grid->GetCellValue(row, column_file);
        if (alias.empty() && file.empty()) continue;
        // The reverse of the split in CreateControls: without a file the alias goes out alone,
        // with no "=" added.
        entries.emplace_back((file.empty() ? alias : alias + wxS("=") + file).utf8_str());
    }
    return entries;
}

void wxPelgorModelSettingsDialog_Excel::OnDismiss(wxCommandEvent &event)
{
    tag_model_settings *s = m_model ? settings_of(m_model) : nullptr;
    if (!s) return;
    std::vector<std::string> entries = Entries();
    std::vector<std::string> before;
    for (const wxString &e : alias_entries(m_model)) before.emplace_back(e.utf8_str());
    // The comparison includes the order. Removing an alias and adding it again puts it at the end,
    // which counts as a change even though the same entries are listed.
    if (entries == before) return;
    store_alias_list(s, entries);
    MarkChanged(event);
}

void wxPelgorModelSettingsDialog_Excel::OnAdd(wxCommandEvent &)
{
    wxPelgorNewExcelAliasDialog dialog(m_modelDirectory, this, wxDefaultPosition, wxSize(400, 300),
                                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxOK) AddAlias(dialog.GetAliasName(), dialog.GetFileName());
}

void wxPelgorModelSettingsDialog_Excel::OnRemove(wxCommandEvent &)
{
    wxArrayInt rows = m_grid->GetSelectedRows();
    if (rows.empty()) return;
    // One row goes per click, the topmost of the selection: with rows 7, 3 and 5 selected it is
    // row 3. The record keeps the entry until OnDismiss.
    int first = *std::min_element(rows.begin(), rows.end());
    if (wxMessageBox(GetMessageText(key_dlg_aliases_remove_question), GetMessageText(key_save_changes_caption),
                     wxYES_NO | wxCENTRE, this) == wxYES)
        m_grid->DeleteRows(first, 1);
}

void wxPelgorModelSettingsDialog_Excel::OnChooseFile(wxGridEvent &event)
{
    int row = event.GetRow();
    if (row < 0 || row >= m_grid->GetNumberRows()) return;
    wxString title = m_grid->GetCellValue(row, column_alias) + wxS(" : ") + GetMessageText(key_dlg_aliases_file_column);
    wxString current = m_grid->GetCellValue(row, column_file);
    wxFileDialog chooser(this, title, m_modelDirectory, current, GetMessageText(key_dlg_alias_filter), wxFD_OPEN,
                         wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    // GetPath gives the full path, and SetRowFile makes it relative. Cancelling leaves the row as
    // it was.
    if (chooser.ShowModal() == wxID_OK) SetRowFile(row, chooser.GetPath());
}

// Fits the columns before the last to their contents and gives the last one the remaining width.
void wxPelgorModelSettingsDialog_Excel::OnGridSize(wxSizeEvent &event)
{
    int used = m_grid->GetRowLabelSize();
    for (int c = 0; c + 1 < m_grid->GetNumberCols(); c++) {
        m_grid->AutoSizeColumn(c, true);
        used += m_grid->GetColSize(c);
    }
    int last = m_grid->GetNumberCols() - 1;
    // With a client width of 400 and 90 used, the file column gets 400 - 90 - 1 = 309. The lower
    // limit of 20 keeps it visible, and the width positive, when the other columns fill the grid.
    if (last >= 0) m_grid->SetColSize(last, std::max(m_grid->GetClientSize().GetWidth() - used - 1, 20));
    // Lets the grid's own size handling run as well; without it the grid would not lay itself out
    // for the new size.
    event.Skip();
}
