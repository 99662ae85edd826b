// The sketch tool bar: one pressed tool at a time decides what a click on the sketch
// does; the layout button opens the alignment commands.
#include <cstring>

#include <wx/aui/auibar.h>

#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"
#include "gui/app/resource_archive.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr int sketch_icon_size = 24;

struct tag_tool_row {
    int id;
    const char *icon;
    long label, help;
    bool enabled;  // tools whose features come later are shown disabled
};

// 0 in id: a separator.
const tag_tool_row tool_rows[] = {
    {sketch_tool_lock, "lock.svg", key_tool_lock, key_help_lock, true},
    {sketch_tool_move, "026-move.svg", key_tool_move, key_help_move, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_variable, "new_variable.svg", key_tool_variable, key_help_variable, true},
    {sketch_tool_stock, "new_stock.svg", key_tool_stock, key_help_stock, true},
    {sketch_tool_lookup, "lookup_edit.svg", key_tool_lookup, key_help_lookup, true},
    {sketch_tool_arrow, "curve-arrow.svg", key_tool_arrow, key_help_arrow, true},
    {sketch_tool_flow, "flow.svg", key_tool_flow, key_help_flow, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_add_existing, "add-existing.svg", key_tool_add_existing, key_help_add_existing, true},
    {sketch_tool_shadow, "shadow_var.svg", key_tool_shadow, key_help_shadow, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_merge, "merge.svg", key_tool_merge, key_help_merge, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_io_button, "io_object.svg", key_tool_io, key_help_io, false},
    {sketch_tool_comment, "comment.svg", key_tool_comment, key_help_comment, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_show, "show.svg", key_tool_show, key_help_show, true},
    {sketch_tool_hide, "hide.svg", key_tool_hide, key_help_hide, true},
    {sketch_tool_erase, "erase.svg", key_tool_erase, key_help_erase, true},
    {sketch_tool_delete, "delete.svg", key_tool_delete, key_help_delete, true},
    {0, nullptr, 0, 0, true},
    {sketch_tool_equation, "function.svg", key_tool_equation, key_help_equation, false},
    {0, nullptr, 0, 0, true},
    {sketch_tool_reference_mode, "refmode_graph.svg", key_tool_refmode, key_help_refmode, false},
    {0, nullptr, 0, 0, true},
    {sketch_tool_right_click, "right_click.svg", key_tool_right_click, key_help_right_click, false},
    {sketch_tool_layout, "layout.svg", key_tool_layout, key_help_layout, true},
};
}  // namespace

void wxPelgorTopWindow::CreateSketchToolBar()
{
    m_sketchToolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    PopulateSketchToolBar();
}

void wxPelgorTopWindow::PopulateSketchToolBar()
{
    wxAuiToolBar *bar = m_sketchToolBar;
    bar->ClearTools();
    for (const tag_tool_row &row : tool_rows) {
        if (!row.id) {
            bar->AddSeparator();
            continue;
        }
        wxBitmap icon = LoadSvgBitmap(wxString::FromUTF8(row.icon), sketch_icon_size, sketch_icon_size);
        wxItemKind kind = row.id == sketch_tool_layout ? wxITEM_NORMAL : wxITEM_CHECK;
        wxString label = GetMessageText(row.label), help = GetMessageText(row.help);
        // a missing archive member leaves an empty button, never an invalid bitmap
        if (!icon.IsOk()) {
            wxImage blank(sketch_icon_size, sketch_icon_size);
            blank.InitAlpha();
            memset(blank.GetAlpha(), 0, sketch_icon_size * sketch_icon_size);
            icon = wxBitmap(blank);
        }
        wxBitmap disabled = icon.ConvertToDisabled();
        bar->AddTool(row.id, label, icon, disabled, kind, label, help, nullptr);
        bar->EnableTool(row.id, row.enabled);
    }
    bar->SetToolDropDown(sketch_tool_layout, true);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnLayoutToolDropDown, this, sketch_tool_layout);
    bar->ToggleTool(sketch_tool_lock, true);
    bar->EnableTool(sketch_tool_layout, false);
    m_sketchTool = sketch_tool_lock;
    AddAppearanceControls(bar);
    bar->Realize();
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent &event) {
        if (event.GetId() == sketch_tool_layout) return;  // with the layout commands
        m_sketchWindow->GetSketchPanel()->OnSketchTool(event);
    });
}

void wxPelgorTopWindow::PressSketchTool(int id)
{
    m_sketchTool = id;
    if (!m_sketchToolBar) return;
    for (const tag_tool_row &row : tool_rows)
        if (row.id && row.id != sketch_tool_layout) m_sketchToolBar->ToggleTool(row.id, row.id == id);
    m_sketchToolBar->EnableTool(sketch_tool_layout, id == sketch_tool_move);
    m_sketchToolBar->Refresh();
    // the lock tool takes the appearance controls away
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->UpdateAppearanceTools();
}

bool wxPelgorTopWindow::IsSketchToolBarShown()
{
    return m_sketchToolBar && m_sketchToolBar->IsShownOnScreen();
}
