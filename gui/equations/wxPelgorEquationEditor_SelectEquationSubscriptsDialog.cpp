// The equation subscripts selection dialog.
#include "gui/equations/wxPelgorEquationEditor_SelectEquationSubscriptsDialog.h"

#include <algorithm>
#include <string>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/subscript_dialog_messages.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"

// Any mode other than combination_form becomes exceptions_form, so m_mode holds one of the two
// known values even in a build where the assert is compiled out. The brackets go here, because
// CreateControls splits the text at its commas. Create() runs in the body, once every member it
// reads is set.
wxPelgorEquationEditor_SelectEquationSubscriptsDialog::wxPelgorEquationEditor_SelectEquationSubscriptsDialog(
    unsigned mode, const wxString &subscripts, const wxArrayString *exceptions, wxPelgorEquationTopHost *top,
    wxWindow *parent)
    : m_mode(mode == combination_form ? combination_form : exceptions_form),
      m_subscripts(strip_brackets(subscripts)),
      m_top(top),
      m_parent(parent)
{
    wxASSERT_MSG(mode == exceptions_form || mode == combination_form, wxS("unknown form of the subscripts dialog"));
    // Copied before Create(), which fills the grid from this list. A null pointer leaves it empty
    // and the grid starts without rows.
    if (exceptions) m_initialExceptions = *exceptions;
    Create();
}

bool wxPelgorEquationEditor_SelectEquationSubscriptsDialog::Create()
{
    // Command events stop at this dialog instead of climbing on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(m_parent, wxID_ANY, GetMessageText(key_subdlg_equation_title), wxDefaultPosition,
                          wxDefaultSize, wxCAPTION | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxS("dialog")))
        return false;
    // CreateControls sets the sizer that the next line asks for. Centring comes after the size
    // hints, because they may change the size of the dialog.
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // wider, never taller
    if (m_mode == combination_form) fit_window_to_best_size(this);
    return true;
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::CreateControls()
{
    // the controls, laid out as they are made: the rows depend on the model
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_subdlg_equation_group));
    wxStaticBox *box = group->GetStaticBox();
    box->SetName(wxS("groupBox"));
    top->Add(group, wxSizerFlags(1).Expand().Border());
    if (m_mode == exceptions_form) {
        auto *heading = new wxBoxSizer(wxHORIZONTAL);
        heading->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_subdlg_heading), wxDefaultPosition,
                                      wxDefaultSize, 0, wxS("staticText")),
                     wxSizerFlags(1).CentreVertical());
        group->Add(heading, wxSizerFlags().Expand().Border());
    }
    // Three columns: position label, name, choice. The last one takes the spare width.
    auto *rows = new wxFlexGridSizer(3, 0, 0);
    rows->AddGrowableCol(2);
    group->Add(rows, wxSizerFlags().Expand());

    wxArrayString parts;
    split_wxstring(m_subscripts, parts, ',');
    model_hnd model = m_top ? m_top->GetCurrentModel() : nullptr;
    // At most 8 rows, the size of the control arrays: "north,age" gives 2, a list of ten parts
    // gives 8. Without a model no row is made, every m_choices entry stays null and
    // GetSelectionText returns no names.
    const int count = model ? std::min<int>(static_cast<int>(parts.size()), positions) : 0;
    for (int i = 0; i < count; i++) {
        // a name never starts or ends with a blank: "[north, age]" names age second
        const wxString part = wxString(parts[i]).Trim(true).Trim(false);
        std::string utf8(part.utf8_str());
        // An empty part gets symbol 0 without a lookup. Symbol 0 also skips the fillers below, so
        // that choice offers nothing beyond the name entry.
        uint32_t symbol = utf8.empty() ? 0 : find_symbol(model, utf8.data(), 0);
        const wxString name = get_var_name_wxstring(model, symbol);
        m_labels[i] = new wxStaticText(box, wxID_STATIC, GetMessageText(key_subdlg_position) + wxS(" : "),
                                       wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
        m_rangeNames[i] = new wxStaticText(box, wxID_STATIC, name, wxDefaultPosition, wxDefaultSize, 0,
                                           wxS("staticText"));
        m_choices[i] = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(250), -1), 0, nullptr, 0,
                                    wxDefaultValidator, wxS("choice"));
        rows->Add(m_labels[i], wxSizerFlags().CentreVertical().Border());
        rows->Add(m_rangeNames[i], wxSizerFlags().CentreVertical().Border());
        auto *choiceRow = new wxBoxSizer(wxHORIZONTAL);
        choiceRow->Add(m_choices[i], wxSizerFlags(1).CentreVertical().Border());
        rows->Add(choiceRow, wxSizerFlags().Expand().CentreVertical());

        // the name itself, the ranges it heads, the elements of its record
        m_choices[i]->Append(name);
        const tag_sym_entry *e = sym_entry(model, symbol);
        if (symbol && e) {
            int32_t noPrefix = 0;
            bool found = false;
            PopulateSubscriptFamilyRanges(model, nullptr, m_choices[i], nullptr, nullptr, wxString(), noPrefix,
                                          wxString(), symbol, found, nullptr);
            // The entry is fetched again after the filler has run, so the test below does not rest
            // on a pointer taken before that call.
            e = sym_entry(model, symbol);
            // Elements are added only for an FVAR entry whose range_record leads to a family
            // entry; any other symbol keeps just its name and ranges.
            if (e->type == FVAR && GetSubscriptFamilyEntry(model, e->range_record))
                PopulateSubscriptElements(model, nullptr, nullptr, m_choices[i], nullptr, nullptr, nullptr, wxString(),
                                          noPrefix, wxString(), symbol, nullptr, nullptr, nullptr);
        }
        // Done last, because only an entry already in the list can be selected. A part that
        // matches no entry leaves the selection as it was.
        if (!part.empty()) m_choices[i]->SetStringSelection(part);
    }

    // The combination form skips this block and leaves m_grid null, which is why the methods that
    // use the grid test it first.
    if (m_mode == exceptions_form) {
        auto *exceptions = new wxStaticBoxSizer(wxVERTICAL, box, GetMessageText(key_subdlg_exceptions));
        wxStaticBox *exceptionBox = exceptions->GetStaticBox();
        exceptionBox->SetName(wxS("groupBox"));
        group->Add(exceptions, wxSizerFlags(1).Expand().Border());
        auto *tools = new wxBoxSizer(wxHORIZONTAL);
        wxBitmapButton *add = dialog_art_button(exceptionBox, wxART_PLUS, GetMessageText(key_subdlg_add_exception));
        add->SetToolTip(GetMessageText(key_subdlg_add_exception));
        wxBitmapButton *remove =
            dialog_svg_button(exceptionBox, "delete.svg", GetMessageText(key_subdlg_delete_exceptions));
        tools->Add(add, wxSizerFlags().CentreVertical().Border());
        tools->Add(remove, wxSizerFlags().CentreVertical().Border());
        exceptions->Add(tools, wxSizerFlags().Expand());
        m_grid = new wxGrid(exceptionBox, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 100)),
                            wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN, wxS("grid"));
        // Selection goes by whole rows, so that GetSelectedRows in OnDeleteExceptions reports what
        // the user marked.
        m_grid->CreateGrid(0, 1, wxGrid::wxGridSelectRows);
        m_grid->SetDefaultColSize(50);
        m_grid->SetDefaultRowSize(25);
        // Zero sizes hide the row and column headers, and the grid looks like a plain list.
        m_grid->SetRowLabelSize(0);
        m_grid->SetColLabelSize(0);
        for (const wxString &text : m_initialExceptions) {
            const int row = m_grid->GetNumberRows();
            m_grid->AppendRows(1);
            // Cells are not typed into: a text changes only through the nested dialog, on a double
            // click.
            m_grid->SetReadOnly(row, 0);
            m_grid->SetCellValue(row, 0, text);
        }
        exceptions->Add(m_grid, wxSizerFlags(1).Expand().Border());
        add->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnAddException, this);
        remove->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnDeleteExceptions, this);
        // Bound only where the grid exists, so OnGridSize can use m_grid without a test.
        m_grid->Bind(wxEVT_SIZE, &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnGridSize, this);
        m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
                     &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnExceptionDoubleClick, this);
    }

    wxButton *ok = nullptr, *cancel = nullptr;
    wxStdDialogButtonSizer *buttons = dialog_ok_cancel_row(this, &ok, &cancel);
    top->Add(buttons, wxSizerFlags().CentreHorizontal().Border());
    SetSizer(top);
    // Neither handler skips its event, so the toolkit's own handling of these two buttons does not
    // run as well.
    ok->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnCancel, this);
}

// Rows are made from position 0 without gaps, so a comma before each one but the first is enough.
// With north and age selected the text is "north,age", or "[north,age]" enclosed; with nothing
// selected in the second row it is "north,".
wxString wxPelgorEquationEditor_SelectEquationSubscriptsDialog::GetSelectionText(bool enclose) const
{
    wxString text;
    for (int i = 0; i < positions; i++) {
        if (!m_choices[i]) continue;
        if (i > 0) text << wxS(",");
        text << m_choices[i]->GetStringSelection();
    }
    return enclose ? wxS("[") + text + wxS("]") : text;
}

int wxPelgorEquationEditor_SelectEquationSubscriptsDialog::GetExceptions(wxArrayString &exceptions) const
{
    if (m_mode == combination_form || !m_grid) return 0;
    exceptions.clear();
    // The cells are the only record of the current rows; m_initialExceptions still holds the list
    // the dialog opened with.
    for (int row = 0; row < m_grid->GetNumberRows(); row++) exceptions.Add(m_grid->GetCellValue(row, 0));
    return m_grid->GetNumberRows();
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnOK(wxCommandEvent &)
{
    end_dialog(this, wxID_OK);
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnCancel(wxCommandEvent &)
{
    end_dialog(this, wxID_CANCEL);
}

// The nested dialog has no exception grid, so it cannot open a further one and nesting ends at one
// level. On cancel *chosen is left untouched, and callers change the grid only on true.
bool wxPelgorEquationEditor_SelectEquationSubscriptsDialog::AskCombination(const wxString &subscripts, wxString *chosen)
{
    wxPelgorEquationEditor_SelectEquationSubscriptsDialog nested(combination_form, subscripts, nullptr, m_top,
                                                                 m_parent);
    if (nested.ShowModal() == wxID_CANCEL) return false;
    *chosen = nested.GetSelectionText(true);
    return true;
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnAddException(wxCommandEvent &)
{
    wxString chosen;
    // The nested dialog starts from the subscripts this dialog was opened on, not from what its
    // choices show now. The row is appended only after OK, so a cancel leaves no empty row behind.
    if (!m_grid || !AskCombination(m_subscripts, &chosen)) return;
    // The count before appending is the index of the new row: with 2 rows present it is row 2.
    const int row = m_grid->GetNumberRows();
    m_grid->AppendRows(1);
    m_grid->SetReadOnly(row, 0);
    m_grid->SetCellValue(row, 0, chosen);
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnExceptionDoubleClick(wxGridEvent &event)
{
    const int row = event.GetRow();
    wxString chosen;
    if (!m_grid || row < 0 || row >= m_grid->GetNumberRows()) return;
    // Starts from the row's own text; its brackets are removed by the constructor and put back by
    // GetSelectionText. A cancel keeps the old text.
    if (AskCombination(m_grid->GetCellValue(row, 0), &chosen)) m_grid->SetCellValue(row, 0, chosen);
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnDeleteExceptions(wxCommandEvent &)
{
    if (!m_grid) return;
    wxArrayInt rows = m_grid->GetSelectedRows();
    if (rows.empty()) return;
    // The backward loop below needs ascending order. A selection reported as 3, 1 becomes 1, 3,
    // and row 3 goes before row 1; the other way round, old row 3 would by then be row 2.
    std::sort(rows.begin(), rows.end());
    // Both early returns come before this line, so every Freeze meets its Thaw.
    m_grid->Freeze();
    // from the last: the rows still to go keep their numbers
    for (size_t i = rows.size(); i-- > 0;) m_grid->DeleteRows(rows[i], 1);
    m_grid->Thaw();
}

void wxPelgorEquationEditor_SelectEquationSubscriptsDialog::OnGridSize(wxSizeEvent &event)
{
    // Skipping lets the grid's own size handling run too.
    event.Skip();
    Freeze();
    // The single column follows the width of the grid, 2 pixels short of it: a client width of 200
    // gives a column of 198.
    m_grid->SetColSize(0, m_grid->GetClientSize().x - 2);
    Thaw();
}
