// The sketch window: its panel, the tool bar with the view list, the view commands and the
// display hide level, and switching views from the list.
#include "gui/sketch/wxPelgorSketchWindow.h"

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/wxPelgorQuestionBar.h"
#include "gui/sketch/wxPelgorChoice.h"
#include "engine/sketch/view_links.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int view_choice_chars = 30;  // the view list is as wide as this many characters
constexpr int hide_choice_chars = 12;

// Command ids of the view tools; the main window carries them out.
constexpr int id_rename_view_tool = 6179;
constexpr int id_previous_view_tool = 6107;
constexpr int id_next_view_tool = 6108;
constexpr int id_new_view_tool = 6111;
constexpr int id_find_in_control_panel = 6112;

struct tag_view_tool {
    int id;
    const char *icon;  // an archive member, or a stock picture of the toolkit (art)
    bool art;
    long label;
};
const tag_view_tool view_tools[] = {
    {id_rename_view_tool, "rename.svg", false, key_rename_view},
    {id_previous_view_tool, "previous_up.svg", false, key_previous_view_tool},
    {id_next_view_tool, "next_down.svg", false, key_next_view_tool},
    {id_new_view_tool, wxART_PLUS, true, key_add_view_tool},
    {id_find_in_control_panel, wxART_FIND_AND_REPLACE, true, key_find_in_control_panel},
};

// An icon drawn at about two thirds of size, with an even margin so that it fills size.
wxBitmap padded_icon(const wxBitmap &icon, int size)
{
    wxImage canvas(size, size);
    canvas.InitAlpha();
    memset(canvas.GetAlpha(), 0, static_cast<size_t>(size) * static_cast<size_t>(size));
    if (icon.IsOk()) {
        int margin = (size - icon.GetWidth()) / 2;
        canvas.Paste(icon.ConvertToImage(), margin, margin, wxIMAGE_ALPHA_BLEND_COMPOSE);
    }
    return wxBitmap(canvas);
}

// The tool's picture: drawn at about two thirds of size (so at about size with its margin).
wxBitmap view_tool_icon(const tag_view_tool &tool, int size)
{
    const int small = size * 67 / 100;
    wxBitmap icon = tool.art ? wxArtProvider::GetBitmap(wxString::FromAscii(tool.icon), wxString::FromAscii(wxART_OTHER),
                                                       wxSize(small, small))
                             : LoadToolBitmap(wxString::FromUTF8(tool.icon), small, small);
    return padded_icon(icon, size);
}
}  // namespace

wxPelgorSketchWindow::wxPelgorSketchWindow(wxWindow *parent, wxPelgorSketchHost *host)
    : wxWindow(parent, wxID_ANY), m_host(host)
{
    m_sketchPanel = new wxPelgorSketchPanel(this, host, 0);
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_BOTTOM | wxTB_FLAT,
                              wxS("toolbar"));
    const int size = sketch_icon_size();
    m_toolBar->SetToolBitmapSize(wxSize(size, size));

    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, wxS("  ")));
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, GetMessageText(key_view_label)));
    m_viewChoice = new wxChoice(m_toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, wxS("choice"));
    m_viewChoice->SetMinSize(wxSize(GetTextExtent(wxString('M', view_choice_chars)).x, -1));
    m_toolBar->AddControl(m_viewChoice);
    for (const tag_view_tool &tool : view_tools) {
        // the menu text without its mnemonic and accelerator
        wxString label = wxStripMenuCodes(GetMessageText(tool.label));
        m_toolBar->AddTool(tool.id, label, view_tool_icon(tool, size), label);
    }
    // the control panel that the find tool opens comes later
    m_toolBar->EnableTool(id_find_in_control_panel, false);
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, GetMessageText(key_display_level_label) + wxS(":")));
    m_hideLevelChoice = new wxPelgorChoice(m_toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                           wxDefaultValidator, wxS("choice"));
    FillHideLevelChoice(m_hideLevelChoice, false);
    m_hideLevelChoice->SetMinSize(wxSize(GetTextExtent(wxString('M', hide_choice_chars)).x, -1));
    m_toolBar->AddControl(m_hideLevelChoice);
    // the spin button sits against the choice it steps
    int separation = m_toolBar->GetToolSeparation();
    m_toolBar->SetToolSeparation(0);
    m_hideLevelSpin = new wxSpinButton(m_toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_VERTICAL | wxSP_WRAP, wxS("wxSpinButton"));
    m_hideLevelSpin->SetRange(0, 2);
    m_hideLevelSpin->SetValue(1);
    m_toolBar->AddControl(m_hideLevelSpin);
    m_toolBar->SetToolSeparation(separation);
    m_toolBar->AddSeparator();
    m_toolBar->Realize();

    // under the sketch, not over it: the bar lays out its parent as it comes and goes, and a
    // drawing that moved down under the pointer would take the next click somewhere else
    m_questionBar = new wxPelgorQuestionBar(this);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sketchPanel, wxSizerFlags(1).Expand().Border(wxALL, 1));
    sizer->Add(m_questionBar, wxSizerFlags().Expand());
    sizer->Add(m_toolBar, wxSizerFlags().Expand());
    SetSizer(sizer);

    m_viewChoice->Bind(wxEVT_CHOICE, &wxPelgorSketchWindow::OnViewChoice, this);
    m_hideLevelChoice->Bind(wxEVT_CHOICE, &wxPelgorSketchWindow::OnHideLevelChoice, this);
    m_hideLevelSpin->Bind(wxEVT_SPIN, &wxPelgorSketchWindow::OnHideLevelSpin, this);
}

void wxPelgorSketchWindow::ShowWorkbenchVariable(const wxString &name)
{
    if (auto *frame = wxDynamicCast(GetParent(), wxFrame))
        if (frame->GetStatusBar()) frame->SetStatusText(GetMessageText(key_workbench_label) + name, 0);
}

void wxPelgorSketchWindow::ReloadViewList()
{
    tag_model_window_part *part = m_host->GetSketchSpecific();
    m_viewChoice->Freeze();
    m_viewChoice->Clear();
    tag_model_block *head = part ? model_head(part->model) : nullptr;
    int count = head ? head->sketch_view_count : 0;
    for (int i = 0; i < count; i++) {
        tag_sketch_view *view = sketch_view_at(part->model, i);
        wxString name = view ? FromEngineText(view_record(view)->name) : wxString();
        if (view && view_is_hidden(part->model, i)) name += wxS(" ") + wxString(wxUniChar(hidden_view_mark));
        m_viewChoice->Append(name);
    }
    // a model opened from a package gets no new view
    if (head && !m_host->IsModelPackaged()) m_viewChoice->Append(GetMessageText(key_new_view_entry));
    SetViewIndex(part ? part->view_index : -1);
    SetHideLevelChoice(part ? part->hide_level : 0);
    m_viewChoice->Thaw();
}

void wxPelgorSketchWindow::SetViewIndex(int index)
{
    m_currentView = index;
    if (index >= 0 && index < static_cast<int>(m_viewChoice->GetCount())) m_viewChoice->SetSelection(index);
}

void wxPelgorSketchWindow::FillHideLevelChoice(wxChoice *choice, bool numbers_only)
{
    choice->Freeze();
    choice->Append(GetMessageText(key_hide_level_base));
    for (int n = 1; n <= 16; n++)
        choice->Append(numbers_only ? wxString::Format(wxS("%d"), n)
                                    : wxString::Format(GetMessageText(key_hide_level_n), n));
    choice->Append(GetMessageText(key_hide_level_all));
    choice->Thaw();
}

void wxPelgorSketchWindow::SetHideLevelChoice(int level)
{
    if (level >= 0 && level < static_cast<int>(m_hideLevelChoice->GetCount())) m_hideLevelChoice->SetSelection(level);
}

void wxPelgorSketchWindow::OnHideLevelChoice(wxCommandEvent &event)
{
    m_host->SetHideLevel(event.GetInt());
}

void wxPelgorSketchWindow::OnHideLevelSpin(wxSpinEvent &event)
{
    int selected = m_hideLevelChoice->GetSelection();
    int count = static_cast<int>(m_hideLevelChoice->GetCount());
    int step = event.GetPosition() == 0 ? 1 : event.GetPosition() == 2 ? -1 : 0;
    if (step && selected + step >= 0 && selected + step < count) m_host->SetHideLevel(selected + step);
    m_hideLevelSpin->SetValue(1);
}

void wxPelgorSketchWindow::OnViewChoice(wxCommandEvent &event)
{
    if (!m_host->GetSketchSpecific()) return;
    // the last entry, known by its text, asks for a new view
    if (event.GetString() == GetMessageText(key_new_view_entry)) {
        m_host->SwitchToView(-1);
        SetViewIndex(m_host->GetSketchSpecific()->view_index);
        return;
    }
    if (event.GetInt() == m_currentView) return;
    m_currentView = event.GetInt();
    m_host->SwitchToView(m_currentView);
}

void wxPelgorSketchWindow::RefreshViewToolIcons()
{
    const int size = sketch_icon_size();
    for (const tag_view_tool &tool : view_tools) m_toolBar->SetToolNormalBitmap(tool.id, view_tool_icon(tool, size));
    m_toolBar->Refresh();
}

void wxPelgorSketchWindow::RedrawIfPending(bool closing)
{
    if (closing || !m_redrawPending) return;
    m_redrawPending = false;
    wxPelgorSketchControls &controls = m_sketchPanel->GetSketchControls();
    controls.DestroyAll();
    controls.Sync();
    if (m_host && m_host->GetRunMode() == run_mode_live) m_sketchPanel->UpdateDrevlinSliders();
    m_sketchPanel->Refresh();
}
