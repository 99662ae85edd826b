// The custom graph editor dialog: its controls and series grid, moving a definition's form
// in and out of them, and the handlers of the type choice, the pickers, the grid and the
// OK and Cancel buttons.
#include "gui/output/wxPelgorCustomGraphEditor.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/graph_definitions.h"
#include "engine/runtime/gui_services.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/experiments/variable_picker.h"
#include "gui/output/control_page_host.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/output/wxPelgorGridButtonRenderer.h"

// Moves one graph definition through a modal dialog in three steps. LoadDefinition fetches a
// working record, custom_graph_form_load turns it into a form of plain texts and flags, and
// ShowForm spreads that form over the controls and the series grid. OK runs the same path
// backwards through ReadForm and custom_graph_form_save, then commits the record; Cancel and the
// close box only end the modal loop. The controls must exist before a definition is loaded, so
// construction or Create comes first, then LoadDefinition once, then ShowModal. The working record
// pointer is the shared state: while it is null, the dialog still opens but OK stores nothing.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorCustomGraphEditor, wxDialog);

namespace {

// Column labels in the order of custom_graph_column.
const long column_labels[n_custom_graph_columns] = {key_cg_col_scale,  key_cg_col_variable, key_cg_col_pick,
                                                    key_cg_col_dataset, key_cg_col_label,   key_cg_col_width,
                                                    key_cg_col_units,   key_cg_col_y_min,   key_cg_col_y_max};
// Items of the type choice in the order of custom_graph_type.
const long type_labels[] = {key_cg_type_lines, key_cg_type_dots, key_cg_type_cumulative, key_cg_type_cumulative_dots,
                            key_cg_type_stacked};
// The column that takes the grid's width left over by the others.
constexpr int stretch_column = column_variable;

// Form texts are UTF-8, controls hold wxString; these two helpers are the border between them.
// FromUTF8 yields an empty string for bytes that are not valid UTF-8.
wxString wx(const std::string &text) { return wxString::FromUTF8(text.c_str()); }
// The std::string copies the characters before the temporary buffer of utf8_str is gone, so the
// result may be kept.
std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

}  // namespace

// Sets the owner before the window is built. The owner supplies the current model for loading and
// for the variable pickers; with a null owner the dialog still works as an empty form and the
// pickers choose nothing.
wxPelgorCustomGraphEditor::wxPelgorCustomGraphEditor(control_page_host *owner, wxWindow *parent, const wxPoint &pos,
                                                     const wxSize &size, long style)
    : m_owner(owner)
{
    Create(parent, pos, size, style);
}

// Second step after the default constructor, or called by the other one. Used after the default
// constructor it leaves the owner null. The controls are built only once the window exists,
// because they need it as their parent.
bool wxPelgorCustomGraphEditor::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Stops command events of the controls from travelling on to the parent window, whose handlers
    // might otherwise react to them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_cg_editor_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Needs the sizer that CreateControls installs: it fits the dialog to its contents and makes
    // that size the minimum.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    after_create_controls_hook(this);
    return true;
}

// Builds all the controls and fills the member pointers, which the other methods use without a
// null test, so it has to run before any of them. The order in which controls are created is also
// their order for the Tab key, so moving a creation line changes keyboard navigation even when the
// layout stays the same.
void wxPelgorCustomGraphEditor::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags label = wxSizerFlags().CentreVertical().Border(wxALL, 5);
    auto text = [](wxWindow *parent, long key) {
        auto *field = new wxTextCtrl(parent, wxID_ANY);
        field->SetName(GetMessageText(key));
        return field;
    };
    auto check = [](wxWindow *parent, long key) {
        return new wxCheckBox(parent, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    };
    auto stat = [](wxWindow *parent, long key) {
        return new wxStaticText(parent, wxID_STATIC, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText"));
    };

    auto *nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(stat(this, key_cg_name), label);
    m_name = text(this, key_cg_name);
    nameRow->Add(m_name, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    top->Add(nameRow, 0, wxEXPAND | wxALL, 5);

    // the graph group
    auto *graph = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_cg_graph_group));
    // Controls of a group are children of its static box, not of the dialog, so that the box and
    // its contents are drawn and enabled together.
    wxWindow *g = graph->GetStaticBox();
    g->SetName(GetMessageText(key_cg_graph_group));
    // Two columns, label and content, filled from left to right. Each line must add exactly two
    // items; one too few or too many would shift all the lines after it into the wrong column.
    auto *fields = new wxFlexGridSizer(2, 0, 0);
    fields->AddGrowableCol(1);
    auto row = [&](long key, wxSizer *content) {
        fields->Add(stat(g, key), label);
        fields->Add(content, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    };
    auto *titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_title = text(g, key_cg_title);
    m_titleHidden = check(g, key_cg_hide);
    titleRow->Add(m_title, wxSizerFlags(1).Expand().Border(wxALL, 5));
    titleRow->Add(m_titleHidden, label);
    row(key_cg_title, titleRow);
    auto single = [&](wxTextCtrl *field) {
        auto *sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(field, wxSizerFlags(1).Expand().Border(wxALL, 5));
        return sizer;
    };
    m_stamp = text(g, key_cg_stamp);
    row(key_cg_stamp, single(m_stamp));
    m_stamp2 = text(g, key_cg_stamp2);
    row(key_cg_stamp2, single(m_stamp2));
    m_yDiv = text(g, key_cg_y_divisions);
    row(key_cg_y_divisions, single(m_yDiv));
    auto *typeRow = new wxBoxSizer(wxHORIZONTAL);
    m_type = new wxChoice(g, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                          wxS("choice"));
    m_type->SetName(GetMessageText(key_cg_type));
    // The position of an item is the value stored in the form's type, so the labels must keep the
    // order of the enum.
    for (long key : type_labels) m_type->Append(GetMessageText(key));
    // Selects a type from the start, so that ReadForm gets a real index even if no definition is
    // shown.
    m_type->SetSelection(type_lines);
    m_stackLabel = stat(g, key_cg_stack);
    m_stack = text(g, key_cg_stack);
    m_fill = check(g, key_cg_fill);
    typeRow->Add(m_type, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    typeRow->Add(m_stackLabel, label);
    typeRow->Add(m_stack, label);
    typeRow->Add(m_fill, label);
    row(key_cg_type, typeRow);
    auto *size = new wxFlexGridSizer(4, 0, 0);
    size->AddGrowableCol(1);
    size->AddGrowableCol(3);
    m_width = text(g, key_cg_width);
    m_height = text(g, key_cg_height);
    size->Add(stat(g, key_cg_width), wxSizerFlags().Centre().Border(wxALL, 5));
    size->Add(m_width, wxSizerFlags().Expand().Border(wxALL, 5));
    size->Add(stat(g, key_cg_height), wxSizerFlags().Centre().Border(wxALL, 5));
    size->Add(m_height, wxSizerFlags().Expand().Border(wxALL, 5));
    row(key_cg_size, size);
    // Fills the label column, since this line of options has no label of its own.
    fields->AddSpacer(5);
    auto *optionRow = new wxBoxSizer(wxHORIZONTAL);
    m_wip = check(g, key_cg_wip);
    m_maxPoints = text(g, key_cg_max_points);
    m_noLegend = check(g, key_cg_no_legend);
    optionRow->Add(m_wip, label);
    optionRow->AddSpacer(5);
    optionRow->Add(stat(g, key_cg_max_points), label);
    optionRow->Add(m_maxPoints, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    optionRow->AddSpacer(5);
    optionRow->Add(m_noLegend, label);
    fields->Add(optionRow, 0, wxEXPAND);
    fields->AddSpacer(5);
    m_softBounds = check(g, key_cg_soft_bounds);
    fields->Add(m_softBounds, label);
    graph->Add(fields, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(graph, 0, wxEXPAND | wxALL, 5);

    // the x axis group
    auto *axis = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_cg_x_group));
    wxWindow *a = axis->GetStaticBox();
    auto *axisFields = new wxFlexGridSizer(2, 0, 0);
    axisFields->AddGrowableCol(1);
    auto *variableRow = new wxBoxSizer(wxHORIZONTAL);
    m_xAxis = text(a, key_cg_variable);
    auto *picker = new wxBitmapButton(a, wxID_ANY, LoadToolBitmap(wxS("list.svg"), 16, 16), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    picker->SetToolTip(GetMessageText(key_cg_pick_x));
    picker->SetName(GetMessageText(key_cg_pick_x));
    variableRow->Add(m_xAxis, wxSizerFlags(1).Expand().Border(wxALL, 5));
    variableRow->Add(picker, label);
    axisFields->Add(stat(a, key_cg_variable), label);
    axisFields->Add(variableRow, 0, wxEXPAND);
    auto *labelRow = new wxBoxSizer(wxHORIZONTAL);
    m_xLabel = text(a, key_cg_label);
    m_xLabelHidden = check(a, key_cg_hide);
    m_labelIntervals = check(a, key_cg_between_ticks);
    labelRow->Add(m_xLabel, wxSizerFlags(1).Expand().Border(wxALL, 5));
    labelRow->Add(m_xLabelHidden, label);
    labelRow->Add(m_labelIntervals, label);
    axisFields->Add(stat(a, key_cg_label), label);
    axisFields->Add(labelRow, 0, wxEXPAND);
    axisFields->AddSpacer(5);
    // Three pairs of label and text in one line: columns 0, 2 and 4 hold the labels, and 1, 3 and
    // 5 hold the texts and share the spare width.
    auto *bounds = new wxFlexGridSizer(6, 0, 0);
    for (int c : {1, 3, 5}) bounds->AddGrowableCol(static_cast<size_t>(c));
    m_xMin = text(a, key_cg_minimum);
    m_xMax = text(a, key_cg_maximum);
    m_xDiv = text(a, key_cg_divisions);
    // Only the first entry spells out std::pair; it fixes the element type for the entries after
    // it.
    for (auto [key, field] : {std::pair{key_cg_minimum, m_xMin}, {key_cg_maximum, m_xMax}, {key_cg_divisions, m_xDiv}}) {
        bounds->Add(stat(a, key), wxSizerFlags().Centre().Border(wxALL, 5));
        bounds->Add(field, wxSizerFlags().Expand().Border(wxALL, 5));
    }
    axisFields->Add(bounds, 0, wxEXPAND);
    axis->Add(axisFields, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(axis, 0, wxEXPAND | wxALL, 5);

    // the series group
    auto *series = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cg_series_group));
    wxWindow *s = series->GetStaticBox();
    auto *gridRow = new wxBoxSizer(wxHORIZONTAL);
    CreateSeriesGrid(s, gridRow);
    auto *buttons = new wxBoxSizer(wxVERTICAL);
    auto button = [&](const wxBitmap &bitmap, long key) {
        auto *b = new wxBitmapButton(s, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                     wxDefaultValidator, wxS("button"));
        b->SetToolTip(GetMessageText(key));
        b->SetName(GetMessageText(key));
        buttons->Add(b, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));
        return b;
    };
    m_addRow = button(wxArtProvider::GetBitmap(wxASCII_STR(wxART_PLUS), wxASCII_STR(wxART_OTHER), wxSize(16, 16)), key_cg_add_row);
    m_pickRow = button(wxArtProvider::GetBitmap(wxASCII_STR(wxART_EDIT), wxASCII_STR(wxART_OTHER), wxSize(16, 16)), key_cg_choose);
    m_removeRow = button(LoadToolBitmap(wxS("delete.svg"), 16, 16), key_cg_remove_row);
    gridRow->Add(buttons, 0, wxALL, 0);
    series->Add(gridRow, 1, wxEXPAND);
    top->Add(series, 1, wxEXPAND | wxALL, 5);

    auto *answer = new wxStdDialogButtonSizer();
    auto *ok = new wxButton(this, wxID_OK);
    auto *cancel = new wxButton(this, wxID_CANCEL);
    answer->AddButton(ok);
    answer->AddButton(cancel);
    // Puts the added buttons into the order usual on the platform; it must follow the AddButton
    // calls.
    answer->Realize();
    top->Add(answer, 0, wxEXPAND | wxALL, 10);
    SetSizer(top);

    m_type->Bind(wxEVT_CHOICE, &wxPelgorCustomGraphEditor::OnGraphTypeChoice, this);
    picker->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnPickXAxisVariable, this);
    // OnOK and OnCancel do not skip the event, so wxDialog's own button handling is not reached
    // and ShowModal returns accepted or cancelled instead of wxID_OK or wxID_CANCEL.
    ok->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnCancel, this);
    m_addRow->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnAddRow, this);
    m_pickRow->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnPickRowVariable, this);
    m_removeRow->Bind(wxEVT_BUTTON, &wxPelgorCustomGraphEditor::OnRemoveRow, this);
    // the close box cancels
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { EndModal(cancelled); });
    // Brings the stack controls in line with the type selected above, as setting a selection in
    // code sends no choice event.
    UpdateStackControls();
}

// Starts the grid with no rows; they come from AppendRow, which also sets up the pick cell. The
// handlers bound here replace much of the grid's usual mouse behaviour.
void wxPelgorCustomGraphEditor::CreateSeriesGrid(wxWindow *parent, wxSizer *sizer)
{
    m_grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 150)),
                        wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, wxS("grid"));
    m_grid->SetName(GetMessageText(key_cg_series_group));
    m_grid->CreateGrid(0, n_custom_graph_columns, wxGrid::wxGridSelectCells);
    m_grid->SetDefaultColSize(60);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Tab at the end of a row goes on to the start of the next one, so that a series can be typed
    // in without the mouse.
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_grid->SetCellHighlightColour(wxColour(255, 0, 0));
    // Shows the cell as a check box. Its value is still text, with "1" for checked, which is what
    // OnAddRow and OnGridCellLeftClick write.
    m_grid->SetColFormatBool(column_new_scale);
    for (int c = 0; c < n_custom_graph_columns; c++) m_grid->SetColLabelValue(c, GetMessageText(column_labels[c]));
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    m_grid->Bind(wxEVT_SIZE, &wxPelgorCustomGraphEditor::OnGridSize, this);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &wxPelgorCustomGraphEditor::OnGridCellLeftClick, this);
    // a double click opens no editor and the grid's own change notices go no further:
    // the current cell moves by keyboard, and typing on it edits it
    for (auto type : {wxEVT_GRID_LABEL_LEFT_DCLICK, wxEVT_GRID_CELL_LEFT_DCLICK, wxEVT_GRID_CELL_CHANGED})
        m_grid->Bind(type, [](wxGridEvent &) {});
}

// Asks the engine for the working record and shows it. ShowForm appends its rows to those already
// in the grid, so a second call would list the series of both definitions.
void wxPelgorCustomGraphEditor::LoadDefinition(const wxString &name, bool copy)
{
    m_definitionName = name;
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (model) {
        // Done before the engine call, so that the call works with the owner's model as the
        // current one.
        m_owner->MakeModelCurrent();
        // Kept in a local because the pointer passed below must stay valid during the call.
        std::string text = utf8(name);
        // An empty name is passed as a null pointer, which asks for a new definition. The returned
        // record is viewed as a graph here, but only its head is read until the kind has been
        // tested below.
        m_record = static_cast<tag_graph_def *>(
            save_graph_tool(nullptr, text.empty() ? nullptr : text.c_str(), copy ? 1 : 0, model, 1));
    }
    // a table's record has another layout: it is not edited as a graph (the pane says so
    // before it opens the editor)
    if (m_record && m_record->head.kind != graph_kind_graph) m_record = nullptr;
    if (!m_record) {
        UpdateStackControls();
        return;
    }
    // Only a new definition gets the defaults; an existing one or a copy has a name here and keeps
    // its contents.
    if (name.empty()) custom_graph_new_defaults(*m_record);
    ShowForm(custom_graph_form_load(*m_record, graph_edit_heap()));
    UpdateStackControls();
}

// Fills the controls from the form. The list of pairs has its mirror image in ReadForm: a field
// added to one of them must be added to the other, or its value is shown but lost on OK, or stored
// without having been shown.
void wxPelgorCustomGraphEditor::ShowForm(const tag_custom_graph_form &f)
{
    for (auto [field, value] : {std::pair{m_name, &f.name}, {m_title, &f.title}, {m_stamp, &f.stamp},
                                {m_stamp2, &f.stamp2}, {m_xAxis, &f.x_axis}, {m_xLabel, &f.x_label},
                                {m_xMin, &f.x_min}, {m_xMax, &f.x_max}, {m_width, &f.width}, {m_height, &f.height},
                                {m_xDiv, &f.x_div}, {m_yDiv, &f.y_div}, {m_maxPoints, &f.max_points},
                                {m_stack, &f.stack}})
        field->ChangeValue(wx(*value));
    // Sends no event, which is why LoadDefinition calls UpdateStackControls afterwards.
    m_type->SetSelection(f.type);
    m_titleHidden->SetValue(f.title_hidden);
    m_xLabelHidden->SetValue(f.x_label_hidden);
    m_noLegend->SetValue(f.no_legend);
    m_labelIntervals->SetValue(f.label_intervals);
    m_wip->SetValue(f.wip);
    m_softBounds->SetValue(f.soft_bounds);
    m_fill->SetValue(f.fill);
    // One grid row per series. The pick column holds a button and no data, so its entry is
    // skipped.
    for (const auto &cells : f.rows) {
        AppendRow();
        int r = m_grid->GetNumberRows() - 1;
        for (int c = 0; c < n_custom_graph_columns; c++)
            if (c != column_pick) m_grid->SetCellValue(r, c, wx(cells[static_cast<size_t>(c)]));
    }
}

// Collects the controls into a new form and changes nothing. Numbers such as the bounds and
// divisions are taken as typed; nothing is parsed or checked here.
tag_custom_graph_form wxPelgorCustomGraphEditor::ReadForm() const
{
    tag_custom_graph_form f;
    for (auto [field, value] : {std::pair{m_name, &f.name}, {m_title, &f.title}, {m_stamp, &f.stamp},
                                {m_stamp2, &f.stamp2}, {m_xAxis, &f.x_axis}, {m_xLabel, &f.x_label},
                                {m_xMin, &f.x_min}, {m_xMax, &f.x_max}, {m_width, &f.width}, {m_height, &f.height},
                                {m_xDiv, &f.x_div}, {m_yDiv, &f.y_div}, {m_maxPoints, &f.max_points},
                                {m_stack, &f.stack}})
        *value = utf8(field->GetValue());
    f.type = m_type->GetSelection();
    f.title_hidden = m_titleHidden->GetValue();
    f.x_label_hidden = m_xLabelHidden->GetValue();
    f.no_legend = m_noLegend->GetValue();
    f.label_intervals = m_labelIntervals->GetValue();
    f.wip = m_wip->GetValue();
    f.soft_bounds = m_softBounds->GetValue();
    f.fill = m_fill->GetValue();
    // Rows are taken from top to bottom, so the grid order is the series order, and a row left
    // blank is passed on as well.
    for (int r = 0; r < m_grid->GetNumberRows(); r++) {
        // Declared inside the loop, so each row starts with empty texts. The pick entry stays
        // empty but keeps its place, so that the index into the array remains the column number.
        std::array<std::string, n_custom_graph_columns> cells;
        for (int c = 0; c < n_custom_graph_columns; c++)
            if (c != column_pick) cells[static_cast<size_t>(c)] = utf8(m_grid->GetCellValue(r, c));
        f.rows.push_back(cells);
    }
    return f;
}

// Changes only the working copy; the definition set is untouched until OnOK commits it.
void wxPelgorCustomGraphEditor::SaveDefinition()
{
    if (!m_record) return;
    // an edit the user is still typing in a cell counts
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    // Uses the same heap as the load in LoadDefinition, so the record's data stays with one
    // allocator.
    custom_graph_form_save(ReadForm(), *m_record, graph_edit_heap());
}

// Used for loaded and for added series alike, so that every row has its button. The caller finds
// the new row as the last one.
void wxPelgorCustomGraphEditor::AppendRow()
{
    m_grid->AppendRows(1);
    int r = m_grid->GetNumberRows() - 1;
    // The grid takes over the renderer and frees it, so each row is given one of its own and
    // nothing is deleted here.
    m_grid->SetCellRenderer(r, column_pick, new wxPelgorGridButtonRenderer(GetMessageText(key_cg_choose)));
    // Keeps typing on the button cell from opening a text editor.
    m_grid->SetReadOnly(r, column_pick);
}

// Disabling keeps the contents: changing from stacked to lines and back loses no stack text, and
// ReadForm reads these controls whatever the type is.
void wxPelgorCustomGraphEditor::UpdateStackControls()
{
    const bool stacked = m_type->GetSelection() == type_stacked;
    m_stackLabel->Enable(stacked);
    m_stack->Enable(stacked);
    m_fill->Enable(stacked);
}

// Returns false without a model, before any picker opens. Callers use the name only on true, so a
// cancelled choice leaves the old variable in place.
bool wxPelgorCustomGraphEditor::PickVariable(const wxString &initial, wxString *name)
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    return model && PickVariableName(this, model, picker_variable, initial, name);
}

void wxPelgorCustomGraphEditor::OnGraphTypeChoice(wxCommandEvent &) { UpdateStackControls(); }

void wxPelgorCustomGraphEditor::OnPickXAxisVariable(wxCommandEvent &)
{
    wxString name;
    if (PickVariable(m_xAxis->GetValue(), &name)) m_xAxis->SetValue(name);
}

// The order matters: the controls go into the working copy first, the commit then stores that
// copy, and the refreshes come last so that they see the stored state. The result is accepted even
// without a working copy, so it tells how the dialog was closed, not that something was stored.
void wxPelgorCustomGraphEditor::OnOK(wxCommandEvent &)
{
    if (m_record) {
        SaveDefinition();
        commit_edited_definition(0);
        refresh_sketch_sliders();
        newgui_refresh_sketch();
    }
    EndModal(accepted);
}

void wxPelgorCustomGraphEditor::OnCancel(wxCommandEvent &) { EndModal(cancelled); }

void wxPelgorCustomGraphEditor::OnAddRow(wxCommandEvent &)
{
    AppendRow();
    int r = m_grid->GetNumberRows() - 1;
    // a new series goes onto a scale of its own
    m_grid->SetCellValue(r, column_new_scale, wxS("1"));
    // Makes the new row the current one, so that typing or the choose button acts on it at once.
    m_grid->SetGridCursor(r, column_variable);
    FitColumns();
}

// Acts on the row of the grid cursor. Clicks on cells do not move that cursor, so it is the row
// last reached by keyboard or just added, not the one last clicked.
void wxPelgorCustomGraphEditor::OnRemoveRow(wxCommandEvent &)
{
    int r = m_grid->GetGridCursorRow();
    // The cursor row may be -1 when no cell is current, for example in an empty grid; then nothing
    // is deleted.
    if (r >= 0 && r < m_grid->GetNumberRows()) m_grid->DeleteRows(r, 1);
}

// Works on the cursor row, while a click on the button inside a row works on the row clicked, see
// OnGridCellLeftClick.
void wxPelgorCustomGraphEditor::OnPickRowVariable(wxCommandEvent &)
{
    int r = m_grid->GetGridCursorRow();
    if (r < 0 || r >= m_grid->GetNumberRows()) return;
    wxString name;
    if (PickVariable(m_grid->GetCellValue(r, column_variable), &name)) m_grid->SetCellValue(r, column_variable, name);
}

void wxPelgorCustomGraphEditor::OnGridSize(wxSizeEvent &event)
{
    // Lets the grid's own size handling run too, which its scrollbars depend on.
    event.Skip();
    FitColumns();
}

// Fits the columns first and stretches afterwards. Since the variable column is also set back to
// its contents on each call, the extra width of earlier calls does not add up.
void wxPelgorCustomGraphEditor::FitColumns()
{
    const int n = m_grid->GetNumberCols();
    int used = m_grid->GetRowLabelSize();
    for (int c = 0; c + 1 < n; c++) {
        // The true also makes the fitted width the column's minimum, so dragging cannot cut off
        // its contents.
        m_grid->AutoSizeColumn(c, true);
        used += m_grid->GetColSize(c);
    }
    // the last column keeps its width; the variable column takes what is left beside it
    if (n > 0) used += m_grid->GetColSize(n - 1);
    // Example: a client width of 600 with 400 for the fitted columns and 60 for the last leaves
    // 600 - 460 - 1 = 139, which goes to the variable column; the total of 599 stays one pixel
    // inside the window. If nothing is left, the columns keep their fitted widths and the grid
    // scrolls.
    const int left = m_grid->GetClientSize().x - used - 1;
    if (n > 0 && left > 0) m_grid->SetColSize(stretch_column, m_grid->GetColSize(stretch_column) + left);
}

// Gives two columns a meaning on a single click, the scale box and the pick button; clicks on
// other cells do nothing.
void wxPelgorCustomGraphEditor::OnGridCellLeftClick(wxGridEvent &event)
{
    // consumed: the grid neither moves its cursor nor opens an editor on a click
    const int r = event.GetRow();
    if (event.GetCol() == column_new_scale) {
        // Only "1" counts as checked. An empty cell therefore goes to "1" on the first click, to
        // "0" on the second and back to "1" on the third.
        m_grid->SetCellValue(r, column_new_scale, m_grid->GetCellValue(r, column_new_scale) == wxS("1") ? wxS("0")
                                                                                                          : wxS("1"));
    } else if (event.GetCol() == column_pick) {
        wxString name;
        // The picker opens over the variable already in the clicked row, and the choice is written
        // to that same row, wherever the grid cursor is.
        if (PickVariable(m_grid->GetCellValue(r, column_variable), &name)) m_grid->SetCellValue(r, column_variable, name);
    }
}
