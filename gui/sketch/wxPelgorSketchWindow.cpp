// The sketch window: its panel, its view list and switching views.
#include "gui/sketch/wxPelgorSketchWindow.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"

namespace {
constexpr int view_choice_chars = 30;  // the view list is as wide as this many characters
}  // namespace

wxPelgorSketchWindow::wxPelgorSketchWindow(wxWindow *parent, wxPelgorSketchHost *host)
    : wxWindow(parent, wxID_ANY), m_host(host)
{
    m_sketchPanel = new wxPelgorSketchPanel(this, host, 0);
    auto *bar = new wxPanel(this);
    auto *label = new wxStaticText(bar, wxID_ANY, GetMessageText(key_views_label));
    m_viewChoice = new wxChoice(bar, wxID_ANY);
    m_viewChoice->SetMinSize(wxSize(GetTextExtent(wxString('M', view_choice_chars)).x, -1));
    m_hideLevelChoice = new wxChoice(bar, wxID_ANY);
    FillHideLevelChoice(m_hideLevelChoice, false);

    auto *bar_sizer = new wxBoxSizer(wxHORIZONTAL);
    bar_sizer->Add(label, wxSizerFlags().Border().CenterVertical());
    bar_sizer->Add(m_viewChoice, wxSizerFlags().Border().CenterVertical());
    bar_sizer->Add(m_hideLevelChoice, wxSizerFlags().DoubleBorder(wxLEFT).CenterVertical());
    bar->SetSizer(bar_sizer);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sketchPanel, wxSizerFlags(1).Expand());
    sizer->Add(bar, wxSizerFlags().Expand());
    SetSizer(sizer);

    m_viewChoice->Bind(wxEVT_CHOICE, &wxPelgorSketchWindow::OnViewChoice, this);
    m_hideLevelChoice->Bind(wxEVT_CHOICE, &wxPelgorSketchWindow::OnHideLevelChoice, this);
}

void wxPelgorSketchWindow::ShowWorkbenchVariable(const wxString &name)
{
    if (auto *frame = wxDynamicCast(GetParent(), wxFrame))
        if (frame->GetStatusBar()) frame->SetStatusText(GetMessageText(key_workbench_label) + name, 0);
}

void wxPelgorSketchWindow::ReloadViewList()
{
    m_viewChoice->Clear();
    tag_model_window_part *part = m_host->GetSketchSpecific();
    tag_model_block *head = part ? model_head(part->model) : nullptr;
    int count = head ? head->sketch_view_count : 0;
    for (int i = 0; i < count; i++) {
        tag_sketch_view *view = sketch_view_at(part->model, i);
        m_viewChoice->Append(view ? FromEngineText(view_record(view)->name) : wxString());
    }
    SetViewIndex(part ? part->view_index : -1);
    SetHideLevelChoice(part ? part->hide_level : 0);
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

void wxPelgorSketchWindow::OnViewChoice(wxCommandEvent &event)
{
    if (event.GetInt() == m_currentView) return;
    m_currentView = event.GetInt();
    m_host->SwitchToView(m_currentView);
}
