// The data import layout dialog.
#include "gui/dialogs/wxPelgorDataImportDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "engine/files/import/sheet_format.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"

namespace {

// The layout fields are UTF-8 strings and the controls hold wxString; this function and the next
// convert between the two.
std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }
// The length is passed along, so a zero byte does not end the text early. Bytes that are not valid
// UTF-8 give an empty string.
wxString from_utf8(const std::string &text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorDataImportDialog, wxDialog);

// Keeps the caller's pointer, not a copy, so the grid must outlive the dialog. FillControls
// carries the layout from the grid to the controls, GetFields reads it back, and OnAccept applies
// it to the grid. With a null grid the controls are not filled and accepting applies nothing.
wxPelgorDataImportDialog::wxPelgorDataImportDialog(tag_import_grid *grid, const wxString &modelDirectory,
                                                   wxWindow *parent, const wxPoint &pos, const wxSize &size,
                                                   long style)
    : m_grid(grid), m_modelDirectory(modelDirectory)
{
    Create(parent, pos, size, style);
}

// The steps depend on each other: FillControls needs the controls, and the size is fitted after it
// because UpdateDependentControls shows and hides fields, which changes the room the sizer asks
// for. If the window itself cannot be made, no controls are created and the result is false.
bool wxPelgorDataImportDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Keeps command events of the controls from reaching the handlers of the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_dlg_import_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    FillControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent(wxBOTH);
    return true;
}

// Makes the controls, lays them out and binds the handlers, in that order. Tab moves between
// siblings in the order they were created, so the order of creation matters to the user even
// though the sizers alone decide where things stand.
void wxPelgorDataImportDialog::CreateControls()
{
    // the controls
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL,
                              wxS("toolbar"));
    int icon = sketch_icon_size();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_STATIC, GetMessageText(key_dlg_import_layout_file)));
    m_toolBar->AddTool(id_open_layout, GetMessageText(key_dlg_import_open),
                       LoadToolBitmap(wxS("open-folder.svg"), icon, icon), GetMessageText(key_dlg_import_open_tip));
    m_toolBar->AddTool(id_save_layout, GetMessageText(key_dlg_import_save),
                       LoadToolBitmap(wxS("diskettecolor.svg"), icon, icon), GetMessageText(key_dlg_import_save_tip));
    // The label keeps its size when LoadLayout or SaveLayout puts a path in it, because automatic
    // resizing is off. The minimum set below is 40 characters, or 280 pixels at 7 pixels a
    // character.
    m_pathLabel = new wxStaticText(m_toolBar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE, wxS("staticText"));
    m_pathLabel->SetMinSize(wxSize(GetCharWidth() * 40, -1));
    m_toolBar->AddControl(m_pathLabel);
    // Has to follow the last tool and control, since a toolbar shows its additions only once it is
    // realized.
    m_toolBar->Realize();

    auto *layoutBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_import_layout_box), wxDefaultPosition,
                                      wxDefaultSize, 0, wxS("groupBox"));
    // The group's controls get the static box as their parent, which is what wx recommends for
    // windows placed in a wxStaticBoxSizer.
    wxWindow *lb = layoutBox;
    auto *eachLabel = dialog_label(lb, key_dlg_import_each_variable);
    m_rowsBox = dialog_check(lb, key_dlg_import_row);
    m_columnsBox = dialog_check(lb, key_dlg_import_column);
    auto *timeNameLabel = dialog_label(lb, key_dlg_import_time_name);
    m_timeName = dialog_field(lb, wxString(), 0, timeNameLabel->GetLabelText());
    auto *timeFromLabel = dialog_label(lb, key_dlg_import_time_from);
    wxArrayString timeItems;
    // An item's position is the value of time_source: 0 finds the time by name, 1 by row or column
    // number, 2 computes it. FillControls, GetFields and UpdateDependentControls rely on this
    // order.
    timeItems.Add(GetMessageText(key_dlg_import_time_by_name));
    timeItems.Add(GetMessageText(key_dlg_import_time_row_number));
    timeItems.Add(GetMessageText(key_dlg_import_time_computed));
    m_timeSource = new wxChoice(lb, wxID_ANY, wxDefaultPosition, wxDefaultSize, timeItems, 0, wxDefaultValidator,
                                wxS("choice"));
    m_timeSource->SetLabel(timeFromLabel->GetLabelText());
    m_timeNumber = dialog_field(lb, wxString(), 0, GetMessageText(key_dlg_import_time_row_number));
    m_timeFirst = dialog_field(lb);
    m_plusLabel = new wxStaticText(lb, wxID_STATIC, wxS("+"), wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_timeStep = dialog_field(lb);
    m_stepSuffix = new wxStaticText(lb, wxID_STATIC, GetMessageText(key_dlg_import_per_row), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("staticText"));

    auto *namesBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_import_names_box), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("groupBox"));
    wxWindow *nb = namesBox;
    auto *namesInLabel = dialog_label(nb, key_dlg_import_names_in);
    wxArrayString nameItems;
    nameItems.Add(wxS("Row        "));  // replaced by the orientation's text at the first update
    // Must stay item 1: GetFields and UpdateDependentControls tell a numbered row or column from a
    // names file by position alone.
    nameItems.Add(GetMessageText(key_dlg_import_names_file));
    m_namesSource = new wxChoice(nb, wxID_ANY, wxDefaultPosition, wxDefaultSize, nameItems, 0, wxDefaultValidator,
                                 wxS("choice"));
    m_namesSource->SetLabel(namesInLabel->GetLabelText());
    m_namesNumber = dialog_field(nb, wxString(), 0, namesInLabel->GetLabelText());
    m_namesFile = dialog_field(nb, wxString(), 0, GetMessageText(key_dlg_import_names_file));
    m_wholeTable = dialog_check(nb, key_dlg_import_whole_table);
    // This order is also the index order of m_bounds and m_boundLabels: 0 and 1 are the rows, 2
    // and 3 the columns. FillControls, GetFields and the layout below address them by these
    // numbers.
    const long boundKeys[4] = {key_dlg_import_first_row, key_dlg_import_last_row, key_dlg_import_first_column,
                               key_dlg_import_last_column};
    for (int k = 0; k < 4; k++) {
        m_boundLabels[k] = dialog_label(nb, boundKeys[k]);
        m_bounds[k] = dialog_field(nb, wxString(), 0, m_boundLabels[k]->GetLabelText());
    }

    auto *skipBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_import_leave_out), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("groupBox"));
    auto *skipRowsLabel = dialog_label(skipBox, key_dlg_import_skip_rows);
    m_skipRows = dialog_field(skipBox, wxString(), 0, skipRowsLabel->GetLabelText());
    auto *skipColumnsLabel = dialog_label(skipBox, key_dlg_import_skip_columns);
    m_skipColumns = dialog_field(skipBox, wxString(), 0, skipColumnsLabel->GetLabelText());

    auto *cellsBox = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_import_cells_box), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("groupBox"));
    auto *textCellLabel = dialog_label(cellsBox, key_dlg_import_text_cell_value);
    m_textCellValue = dialog_field(cellsBox, wxString(), 0, textCellLabel->GetLabelText());
    m_stripQuotes = dialog_check(cellsBox, key_dlg_import_strip_quotes);
    m_combine = dialog_check(cellsBox, key_dlg_import_combine);

    wxButton *accept = dialog_button(this, key_ok_button, wxID_OK);
    wxButton *cancel = dialog_button(this, key_delete_cancel, wxID_CANCEL);

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_toolBar, wxSizerFlags().Expand().Border());

    auto *layoutSizer = new wxStaticBoxSizer(layoutBox, wxVERTICAL);
    // Cells fill from left to right, three to a row: label, control, extra. A row without an extra
    // needs a spacer, or the next label would slide up into its third cell.
    auto *layoutGrid = new wxFlexGridSizer(3, 0, 0);
    layoutGrid->AddGrowableCol(1);
    auto *orientation = new wxBoxSizer(wxHORIZONTAL);
    orientation->Add(m_rowsBox, wxSizerFlags().Border());
    orientation->Add(m_columnsBox, wxSizerFlags().Border());
    layoutGrid->Add(eachLabel, wxSizerFlags().CentreVertical().Border());
    layoutGrid->Add(orientation, wxSizerFlags().Expand());
    layoutGrid->AddSpacer(5);
    layoutGrid->Add(timeNameLabel, wxSizerFlags().CentreVertical().Border());
    layoutGrid->Add(m_timeName, wxSizerFlags().Expand().Border());
    layoutGrid->AddSpacer(5);
    layoutGrid->Add(timeFromLabel, wxSizerFlags().CentreVertical().Border());
    layoutGrid->Add(m_timeSource, wxSizerFlags().Expand().Border());
    auto *timeValues = new wxBoxSizer(wxHORIZONTAL);
    timeValues->Add(m_timeNumber, wxSizerFlags().CentreVertical().Border());
    timeValues->Add(m_timeFirst, wxSizerFlags().CentreVertical().Border());
    timeValues->Add(m_plusLabel, wxSizerFlags().CentreVertical().Border());
    timeValues->Add(m_timeStep, wxSizerFlags().CentreVertical().Border());
    timeValues->Add(m_stepSuffix, wxSizerFlags().CentreVertical().Border());
    layoutGrid->Add(timeValues, wxSizerFlags().CentreVertical());
    layoutSizer->Add(layoutGrid, wxSizerFlags().Expand());
    top->Add(layoutSizer, wxSizerFlags().Expand().Border());

    auto *namesSizer = new wxStaticBoxSizer(namesBox, wxVERTICAL);
    auto *namesRow = new wxBoxSizer(wxHORIZONTAL);
    namesRow->Add(namesInLabel, wxSizerFlags().CentreVertical().Border());
    namesRow->Add(m_namesSource, wxSizerFlags().CentreVertical().Border());
    namesRow->Add(m_namesNumber, wxSizerFlags(1).CentreVertical().Border());
    namesRow->Add(m_namesFile, wxSizerFlags(1).CentreVertical().Border());
    namesSizer->Add(namesRow, wxSizerFlags().Expand());
    // Five columns: the whole-table box, then a label and a field twice. Columns 2 and 4, counted
    // from 0, hold the fields and share the spare width.
    auto *boundsGrid = new wxFlexGridSizer(5, 0, 0);
    boundsGrid->AddGrowableCol(2);
    boundsGrid->AddGrowableCol(4);
    boundsGrid->Add(m_wholeTable, wxSizerFlags().CentreVertical().Border());
    boundsGrid->Add(m_boundLabels[0], wxSizerFlags().CentreVertical().Border());
    boundsGrid->Add(m_bounds[0], wxSizerFlags().Expand().Border());
    boundsGrid->Add(m_boundLabels[1], wxSizerFlags().CentreVertical().Border());
    boundsGrid->Add(m_bounds[1], wxSizerFlags().Expand().Border());
    // Leaves the cell below the whole-table box empty, so that the column bounds line up under the
    // row bounds.
    boundsGrid->AddSpacer(0);
    boundsGrid->Add(m_boundLabels[2], wxSizerFlags().CentreVertical().Border());
    boundsGrid->Add(m_bounds[2], wxSizerFlags().Expand().Border());
    boundsGrid->Add(m_boundLabels[3], wxSizerFlags().CentreVertical().Border());
    boundsGrid->Add(m_bounds[3], wxSizerFlags().Expand().Border());
    namesSizer->Add(boundsGrid, wxSizerFlags().Expand());
    top->Add(namesSizer, wxSizerFlags().Expand().Border());

    auto *skipSizer = new wxStaticBoxSizer(skipBox, wxVERTICAL);
    auto *skipGrid = new wxFlexGridSizer(4, 0, 0);
    skipGrid->AddGrowableCol(1);
    skipGrid->AddGrowableCol(3);
    skipGrid->Add(skipRowsLabel, wxSizerFlags().CentreVertical().Border());
    skipGrid->Add(m_skipRows, wxSizerFlags().Expand().Border());
    skipGrid->Add(skipColumnsLabel, wxSizerFlags().CentreVertical().Border());
    skipGrid->Add(m_skipColumns, wxSizerFlags().Expand().Border());
    skipSizer->Add(skipGrid, wxSizerFlags().Expand());
    top->Add(skipSizer, wxSizerFlags().Expand().Border());

    auto *cellsSizer = new wxStaticBoxSizer(cellsBox, wxVERTICAL);
    auto *cellsGrid = new wxFlexGridSizer(4, 0, 0);
    cellsGrid->Add(textCellLabel, wxSizerFlags().CentreVertical().Border());
    cellsGrid->Add(m_textCellValue, wxSizerFlags().Expand().Border());
    cellsGrid->Add(m_stripQuotes, wxSizerFlags().CentreVertical().Border());
    cellsGrid->Add(m_combine, wxSizerFlags().CentreVertical().Border());
    cellsSizer->Add(cellsGrid, wxSizerFlags().Expand());
    top->Add(cellsSizer, wxSizerFlags().Expand().Border());

    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(accept);
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    Bind(wxEVT_MENU, &wxPelgorDataImportDialog::OnOpenLayout, this, id_open_layout);
    // A click on a tool arrives as wxEVT_MENU with the tool's id and travels up from the toolbar,
    // so the dialog can catch it here.
    Bind(wxEVT_MENU, &wxPelgorDataImportDialog::OnSaveLayout, this, id_save_layout);
    // Bound on the buttons themselves to handlers that do not Skip, so wxDialog's own treatment of
    // wxID_OK and wxID_CANCEL does not run. That lets OnAccept and OnCancel keep the dialog open.
    accept->Bind(wxEVT_BUTTON, &wxPelgorDataImportDialog::OnAccept, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorDataImportDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorDataImportDialog::OnClose, this);
    m_rowsBox->Bind(wxEVT_CHECKBOX, &wxPelgorDataImportDialog::OnOrientation, this);
    m_columnsBox->Bind(wxEVT_CHECKBOX, &wxPelgorDataImportDialog::OnOrientation, this);
    m_timeSource->Bind(wxEVT_CHOICE, &wxPelgorDataImportDialog::OnUpdateEvent, this);
    m_namesSource->Bind(wxEVT_CHOICE, &wxPelgorDataImportDialog::OnUpdateEvent, this);
    m_wholeTable->Bind(wxEVT_CHECKBOX, &wxPelgorDataImportDialog::OnUpdateEvent, this);
    m_stripQuotes->Bind(wxEVT_CHECKBOX, &wxPelgorDataImportDialog::OnOptionBox, this);
    m_combine->Bind(wxEVT_CHECKBOX, &wxPelgorDataImportDialog::OnOptionBox, this);
    // The thirteen text fields, which report an edit when they lose the focus. A field added to
    // the dialog belongs here as well as in FillControls and GetFields.
    wxTextCtrl *fields[] = {m_timeName,   m_timeNumber, m_timeFirst,   m_timeStep,  m_namesNumber,
                            m_namesFile,  m_bounds[0],  m_bounds[1],   m_bounds[2], m_bounds[3],
                            m_skipRows,   m_skipColumns, m_textCellValue};
    for (wxTextCtrl *field : fields) field->Bind(wxEVT_KILL_FOCUS, &wxPelgorDataImportDialog::OnFieldKillFocus, this);
}

// Runs when the dialog is created and again after a layout file is loaded. ChangeValue on a field
// and the setters of check boxes and choices send no events, so no handler runs while the values
// go in; that is why UpdateDependentControls is called once at the end.
void wxPelgorDataImportDialog::FillControls()
{
    if (!m_grid) return;
    tag_import_layout_fields f = import_layout_fields_of(*m_grid);
    m_timeName->ChangeValue(from_utf8(f.time_name));
    m_skipRows->ChangeValue(from_utf8(f.skip_rows));
    m_skipColumns->ChangeValue(from_utf8(f.skip_columns));
    m_namesFile->ChangeValue(from_utf8(f.names_file));
    m_timeFirst->ChangeValue(from_utf8(f.time_first));
    m_timeStep->ChangeValue(from_utf8(f.time_step));
    m_textCellValue->ChangeValue(from_utf8(f.text_cell_value));
    m_bounds[0]->ChangeValue(from_utf8(f.first_row));
    m_bounds[1]->ChangeValue(from_utf8(f.last_row));
    m_bounds[2]->ChangeValue(from_utf8(f.first_column));
    m_bounds[3]->ChangeValue(from_utf8(f.last_column));
    m_timeNumber->ChangeValue(from_utf8(f.time_index));
    m_namesNumber->ChangeValue(from_utf8(f.names_index));
    m_wholeTable->SetValue(f.whole_table);
    // a time source the choice does not have leaves nothing selected
    m_timeSource->SetSelection(f.time_source >= 0 && f.time_source < 3 ? f.time_source : wxNOT_FOUND);
    // One flag sets both boxes to opposite values, and OnOrientation keeps them opposite
    // afterwards.
    m_rowsBox->SetValue(!f.by_columns);
    m_columnsBox->SetValue(f.by_columns);
    m_namesSource->SetSelection(f.names_source);
    m_stripQuotes->SetValue(f.strip_quotes);
    m_combine->SetValue(f.combine);
    UpdateDependentControls();
}

// The reverse of FillControls: the two must name the same control for the same field. Numbers
// travel as the text the user typed, with no check here, and the grid is left alone, so SaveLayout
// can call this while editing goes on.
tag_import_layout_fields wxPelgorDataImportDialog::GetFields() const
{
    tag_import_layout_fields f;
    f.time_name = utf8(m_timeName->GetValue());
    f.skip_rows = utf8(m_skipRows->GetValue());
    f.skip_columns = utf8(m_skipColumns->GetValue());
    f.names_file = utf8(m_namesFile->GetValue());
    f.time_first = utf8(m_timeFirst->GetValue());
    f.time_step = utf8(m_timeStep->GetValue());
    f.text_cell_value = utf8(m_textCellValue->GetValue());
    f.first_row = utf8(m_bounds[0]->GetValue());
    f.last_row = utf8(m_bounds[1]->GetValue());
    f.first_column = utf8(m_bounds[2]->GetValue());
    f.last_column = utf8(m_bounds[3]->GetValue());
    f.time_index = utf8(m_timeNumber->GetValue());
    f.names_index = utf8(m_namesNumber->GetValue());
    f.whole_table = m_wholeTable->GetValue();
    // With nothing selected GetSelection gives -1, which is raised to 0, the source by name.
    f.time_source = std::max(0, m_timeSource->GetSelection());
    // Reading one of the two orientation boxes is enough, since the other shows the opposite.
    f.by_columns = m_columnsBox->GetValue();
    // Only item 1 means a names file; item 0 and no selection both give 0.
    f.names_source = m_namesSource->GetSelection() == 1 ? 1 : 0;
    f.strip_quotes = m_stripQuotes->GetValue();
    f.combine = m_combine->GetValue();
    return f;
}

// Brings captions, visible fields and enabled fields in line with the orientation, the two sources
// and the whole-table box. It works from the controls alone, so it can be repeated after a change
// to any of these, and it needs FillControls or the user to have set them first.
void wxPelgorDataImportDialog::UpdateDependentControls()
{
    bool rows = m_rowsBox->GetValue();
    // The captions turn with the orientation. With a variable in each row, the names stand in a
    // column, the time is found by row number and the computed time advances per column; with a
    // variable in each column it is the other way round.
    m_namesSource->SetString(0, GetMessageText(rows ? key_dlg_import_column : key_dlg_import_row));
    m_timeSource->SetString(1, GetMessageText(rows ? key_dlg_import_time_row_number : key_dlg_import_time_column_number));
    m_stepSuffix->SetLabel(GetMessageText(rows ? key_dlg_import_per_column : key_dlg_import_per_row));
    m_timeNumber->SetLabel(m_timeSource->GetString(1));

    bool byIndex = m_namesSource->GetSelection() == 0;
    // The number and the file name take turns in one place of the row, so one of them is shown and
    // the other hidden.
    m_namesNumber->Show(byIndex);
    m_namesFile->Show(!byIndex);

    bool bounded = !m_wholeTable->GetValue();
    // The bounds are greyed, not emptied: the numbers come back into use when the whole-table box
    // is cleared, and GetFields reads them in either state.
    for (int k = 0; k < 4; k++) {
        m_bounds[k]->Enable(bounded);
        m_boundLabels[k]->Enable(bounded);
    }

    int source = m_timeSource->GetSelection();
    // With no time source selected (-1) the time fields stay as they were. Source 0 hides them
    // all, 1 shows the number, and 2 shows the first value, the plus sign, the step and its
    // suffix.
    if (source >= 0 && source <= 2) {
        m_timeNumber->Show(source == 1);
        for (wxWindow *w : {static_cast<wxWindow *>(m_timeFirst), static_cast<wxWindow *>(m_plusLabel),
                            static_cast<wxWindow *>(m_timeStep), static_cast<wxWindow *>(m_stepSuffix)})
            w->Show(source == 2);
    }
    // Show does not move the neighbours; laying out again closes the gaps of hidden fields and
    // makes room for shown ones.
    Layout();
}

// Tells the caller whether it may go on, not whether anything was saved: answering No also gives
// true. The result is false only after a Yes when the user then leaves the file chooser or the
// file cannot be written. Without a layout file in use there is no question.
bool wxPelgorDataImportDialog::ConfirmLayoutChange()
{
    if (!m_changed || m_layoutPath.empty()) return true;
    int answer = wxMessageBox(GetMessageText(key_dlg_import_save_question), GetMessageText(key_save_changes_caption),
                              wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES) return true;
    return SaveLayoutAs();
}

bool wxPelgorDataImportDialog::SaveLayoutAs()
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_import_save_title), m_modelDirectory, m_layoutPath,
                         GetMessageText(key_dlg_import_filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                         wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() != wxID_OK) return false;
    return SaveLayout(chooser.GetPath());
}

// Writes what the controls show now, so edits not yet accepted reach the file. The grid is handed
// over as const and does not change; without one, a default grid takes its place.
bool wxPelgorDataImportDialog::SaveLayout(const wxString &path)
{
    tag_import_grid empty;
    const tag_import_grid &layout = m_grid ? *m_grid : empty;
    if (!save_import_layout_fields(layout, GetFields(), path.utf8_str())) {
        wxMessageBox(wxString::Format(GetMessageText(key_dlg_import_cannot_write), path), GetMessageText(key_caption),
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    // Reached only after a successful write. A failed one leaves the old path and m_changed as
    // they were, so ConfirmLayoutChange asks again next time.
    m_layoutPath = path;
    m_pathLabel->SetLabel(path);
    m_changed = false;
    return true;
}

// Reads a layout file straight into the caller's grid and then shows it in the controls, so the
// grid changes at this point and not first at OK. A publish settings file is refused before the
// read, while the grid is still untouched. Path and label change only on success.
bool wxPelgorDataImportDialog::LoadLayout(const wxString &path)
{
    std::string file = utf8(path);
    if (import_layout_file_is_publish_settings(file.c_str())) {
        wxMessageBox(wxString::Format(GetMessageText(key_dlg_import_publish_settings), path),
                     GetMessageText(key_caption), wxOK | wxCENTRE | wxICON_ERROR);
        return false;
    }
    // The null test comes first and ends the expression, so a dialog without a grid reports the
    // file as unreadable and the read is not tried.
    if (!m_grid || !read_format_file(m_grid, file.c_str())) {
        wxMessageBox(wxString::Format(GetMessageText(key_dlg_import_cannot_read), path), GetMessageText(key_caption),
                     wxOK | wxCENTRE | wxICON_ERROR);
        return false;
    }
    m_layoutPath = path;
    FillControls();
    // From here on the controls match the file, so edits made before the load no longer call for
    // the question.
    m_changed = false;
    m_pathLabel->SetLabel(path);
    return true;
}

// Ends a modal run with the code as ShowModal's result; a dialog shown without ShowModal has no
// result to give and is only hidden.
void wxPelgorDataImportDialog::EndWith(int code)
{
    if (IsModal()) EndModal(code);
    else Hide();
}

// The question about the layout file comes first, because a false answer has to leave both the
// grid and the dialog as they are. Only after it do the controls' values go into the grid.
void wxPelgorDataImportDialog::OnAccept(wxCommandEvent &)
{
    if (!ConfirmLayoutChange()) return;
    if (m_grid) apply_import_layout_fields(m_grid, GetFields());
    // This is the style flag wxOK (4), not wxID_OK. ShowDataImportDialog compares with the same
    // constant, so the two must change together.
    EndWith(wxOK);
}

// Cancel gives up the import, but edits to an open layout file may still be worth saving, so the
// same question is asked. The controls' values are not applied to the grid.
void wxPelgorDataImportDialog::OnCancel(wxCommandEvent &)
{
    if (!ConfirmLayoutChange()) return;
    EndWith(wxCANCEL);
}

void wxPelgorDataImportDialog::OnClose(wxCloseEvent &event)
{
    // the close box is Cancel: the import is abandoned unless the user stays to save
    if (event.CanVeto() && !ConfirmLayoutChange()) {
        // The veto tells the code that asked for the close that the window stays. A close that
        // cannot be vetoed skips the question and ends as Cancel.
        event.Veto();
        return;
    }
    EndWith(wxCANCEL);
}

// The question comes before the chooser opens, because loading a file replaces whatever was edited
// in the controls.
void wxPelgorDataImportDialog::OnOpenLayout(wxCommandEvent &)
{
    if (!ConfirmLayoutChange()) return;
    wxFileDialog chooser(this, GetMessageText(key_dlg_import_open_title), m_modelDirectory, wxString(),
                         GetMessageText(key_dlg_import_filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                         wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() != wxID_OK) return;
    LoadLayout(chooser.GetPath());
}

// Asks for a file name each time, even when a layout file is already in use; the present path is
// offered as the starting name.
void wxPelgorDataImportDialog::OnSaveLayout(wxCommandEvent &) { SaveLayoutAs(); }

// Makes the two check boxes act as a pair of radio buttons: clearing the rows box ticks the
// columns box, and the reverse. SetValue sends no event, so changing the partner does not bring
// control back here.
void wxPelgorDataImportDialog::OnOrientation(wxCommandEvent &event)
{
    if (event.GetEventObject() == m_rowsBox) m_columnsBox->SetValue(!m_rowsBox->GetValue());
    else m_rowsBox->SetValue(!m_columnsBox->GetValue());
    UpdateDependentControls();
}

void wxPelgorDataImportDialog::OnUpdateEvent(wxCommandEvent &) { UpdateDependentControls(); }

// These two options affect no other control, so noting the change is enough.
void wxPelgorDataImportDialog::OnOptionBox(wxCommandEvent &) { m_changed = true; }

// Leaving a field counts as a change even if its text is the same as before, since the old text is
// not compared.
void wxPelgorDataImportDialog::OnFieldKillFocus(wxFocusEvent &event)
{
    m_changed = true;
    // The text control needs the focus event for its own handling, so it has to be passed on.
    event.Skip();
}

// Gives 1 when the user accepted and 0 otherwise. The dialog works on the caller's grid itself, so
// after a 1 the chosen layout is already in it.
int ShowDataImportDialog(wxWindow *parent, const wxString &modelDirectory, tag_import_grid *grid)
{
    wxPelgorDataImportDialog dialog(grid, modelDirectory, parent);
    return dialog.ShowModal() == wxOK ? 1 : 0;
}
