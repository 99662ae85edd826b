// The placeholder page: which variables it lists and how a typed number reaches the model.
#include "gui/output/wxPelgorPlaceholderControlPanelPane.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"

// Fills a one-column grid from the model's symbol table and writes an edited cell back into the
// equation of its variable. Construction runs through Create to CreateControls, which must have
// made the grid before UpdateControls touches it, and rows appear once UpdateControls is called.
// The row label is the link between a row and its variable: UpdateControls stores the display name
// there, and OnCellChanged finds the symbol by it. The host is asked for the model on each call,
// so no model pointer is kept here.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorPlaceholderControlPanelPane, wxWindow);

namespace {
// An auxiliary whose first equation opens with A FUNCTION OF; its number argument, when it
// has one, goes to number.
bool is_placeholder(model_hnd model, uint32_t sym, bool *has_number, float *number)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    // On this early return both outputs stay as the caller set them, which is why UpdateControls
    // gives them starting values for each symbol.
    if (!e || !e->name || e->type != AUXILIARY || !e->first_equation) return false;
    const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, e->first_equation));
    if (!head || expr_node_code(head) != A_FUNCTION_OF) return false;
    // the number is written first, but a model read from text may carry it after the names
    *has_number = false;
    // The first number ends the search. When there is none, number is left unwritten, so
    // has_number must be read before it.
    for (const tag_expr_node *arg = node_next(head); arg && !*has_number; arg = node_next(arg)) {
        if (expr_node_code(arg) != NUMBER) continue;
        *has_number = true;
        *number = expr_node_number(arg);
    }
    return true;
}
}  // namespace

wxPelgorPlaceholderControlPanelPane::wxPelgorPlaceholderControlPanelPane(wxPelgorControlPanelHost *topWindow,
                                                                         wxWindow *parent, wxWindowID id,
                                                                         const wxString &caption, const wxPoint &pos,
                                                                         const wxSize &size, long style)
    : m_topWindow(topWindow)
{
    Create(parent, id, caption, pos, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorPlaceholderControlPanelPane::Create(wxWindow *parent, wxWindowID id, const wxString &,
                                                 const wxPoint &pos, const wxSize &size, long style)
{
    // Stops command events at this window: a grid edit reaches the handler bound on the pane but
    // climbs no further to its parents.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWindow::Create(parent, id, pos, size, style, wxS("panel"))) return false;
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxPelgorPlaceholderControlPanelPane::CreateControls()
{
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_placeholder_box));
    // a child of the box: beside it the grid would cover the box's label
    m_grid = new wxGrid(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    m_grid->SetName(GetMessageText(key_placeholder_box));
    m_grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    m_grid->InsertCols(0, 1);
    m_grid->SetColLabelValue(0, GetMessageText(key_placeholder_value));
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_note = new wxStaticText(box, wxID_STATIC, wxString());

    auto *column = new wxStaticBoxSizer(box, wxVERTICAL);
    // The grid takes all the spare height; the note, with proportion 0, keeps its own.
    column->Add(m_grid, 999, wxEXPAND | wxALL, 5);
    column->Add(m_note, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(column);

    // The event climbs from the grid through the box to the pane, and the grid's id keeps out cell
    // changes from other grids.
    Bind(wxEVT_GRID_CELL_CHANGED, &wxPelgorPlaceholderControlPanelPane::OnCellChanged, this, m_grid->GetId());
}

void wxPelgorPlaceholderControlPanelPane::UpdateControls()
{
    // Holds back repainting while the rows are rebuilt, and releases it on the early return too,
    // when the grid is left empty for want of a model.
    wxGridUpdateLocker batch(m_grid);
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    model_hnd model = m_topWindow ? m_topWindow->GetCurrentModel() : nullptr;
    if (!model_head(model)) return;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        bool has_number = false;
        float number = 0;
        if (!is_placeholder(model, sym, &has_number, &number)) continue;
        wxString name = wxString::FromUTF8(symbol_display_name(model, sym, 0));
        int row = m_grid->GetNumberRows();
        m_grid->AppendRows(1);
        m_grid->SetRowLabelValue(row, name);
        // A placeholder without a number shows its own name as its value. The %g form keeps six
        // significant digits, so 1234567 appears as 1.23457e+06. Setting a cell from code raises
        // no change event, so filling the grid does not run OnCellChanged.
        m_grid->SetCellValue(row, 0, has_number ? wxString::Format(wxS("%g"), number) : name);
    }
    m_grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    m_grid->AutoSizeColumn(0, true);
    Refresh();
}

void wxPelgorPlaceholderControlPanelPane::OnCellChanged(wxGridEvent &event)
{
    int row = event.GetRow(), col = event.GetCol();
    model_hnd model = m_topWindow ? m_topWindow->GetCurrentModel() : nullptr;
    if (!model_head(model) || row < 0 || row >= m_grid->GetNumberRows()) return;
    uint32_t sym = find_symbol(model, scratch_strdup(m_grid->GetRowLabelValue(row).utf8_str()), 0);
    if (!sym) return;
    double value = 0;
    // The whole text must be a number with a decimal point, whatever the locale: 2.5 passes, while
    // 2.5x, an empty cell or the variable's name leaves the model untouched.
    if (!m_grid->GetCellValue(row, col).ToCDouble(&value)) return;
    auto number = static_cast<float>(value);
    tag_sketch_edit edit;
    edit.model = model;
    // URPoint is called just when the equation was built, so a refused edit does not reach it.
    if (build_a_function_of_eq(&edit, sym, change_rebuild, 0, 0, &number) == 1)
        m_topWindow->URPoint(GetMessageText(key_placeholder_page), 1, -1);
}
