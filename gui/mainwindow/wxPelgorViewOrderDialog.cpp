// The view order dialog.
#include "gui/mainwindow/wxPelgorViewOrderDialog.h"

#include <numeric>
#include <utility>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/view_messages.h"

namespace {
constexpr int list_columns = 24;
constexpr int list_rows = 12;
}  // namespace

wxPelgorViewOrderDialog::wxPelgorViewOrderDialog(wxWindow *parent, const wxArrayString &names)
    : wxDialog(parent, wxID_ANY, GetMessageText(key_views_order_title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_names(names), m_order(names.size())
{
    std::iota(m_order.begin(), m_order.end(), 0);
    CreateControls();
}

void wxPelgorViewOrderDialog::CreateControls()
{
    auto *prompt = new wxStaticText(this, wxID_ANY, GetMessageText(key_views_order_prompt));
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_names, wxLB_SINGLE);
    m_list->SetName(prompt->GetLabel());
    m_up = new wxButton(this, wxID_UP, GetMessageText(key_views_move_up));
    m_down = new wxButton(this, wxID_DOWN, GetMessageText(key_views_move_down));
    wxStdDialogButtonSizer *buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);

    wxSize char_size = GetTextExtent(wxS("M"));
    m_list->SetMinSize(wxSize(char_size.x * list_columns, char_size.y * list_rows));
    auto *moves = new wxBoxSizer(wxVERTICAL);
    moves->Add(m_up, wxSizerFlags().Expand().Border(wxBOTTOM));
    moves->Add(m_down, wxSizerFlags().Expand());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, wxSizerFlags(1).Expand());
    row->Add(moves, wxSizerFlags().Border(wxLEFT));
    auto *column = new wxBoxSizer(wxVERTICAL);
    column->Add(prompt, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP));
    column->Add(row, wxSizerFlags(1).Expand().Border(wxALL));
    column->Add(buttons, wxSizerFlags().Expand().DoubleBorder(wxALL));
    SetSizerAndFit(column);

    m_up->Bind(wxEVT_BUTTON, &wxPelgorViewOrderDialog::OnUp, this);
    m_down->Bind(wxEVT_BUTTON, &wxPelgorViewOrderDialog::OnDown, this);
    m_list->Bind(wxEVT_LISTBOX, &wxPelgorViewOrderDialog::OnSelect, this);
    if (!m_names.empty()) m_list->SetSelection(0);
    UpdateButtons();
    m_list->SetFocus();
}

void wxPelgorViewOrderDialog::MoveSelection(int delta)
{
    const int from = m_list->GetSelection();
    const int to = from + delta;
    if (from == wxNOT_FOUND || to < 0 || to >= static_cast<int>(m_order.size())) return;
    std::swap(m_order[static_cast<size_t>(from)], m_order[static_cast<size_t>(to)]);
    wxString moved = m_list->GetString(static_cast<unsigned>(from));
    m_list->SetString(static_cast<unsigned>(from), m_list->GetString(static_cast<unsigned>(to)));
    m_list->SetString(static_cast<unsigned>(to), moved);
    m_list->SetSelection(to);
    UpdateButtons();
}

void wxPelgorViewOrderDialog::UpdateButtons()
{
    const int at = m_list->GetSelection();
    m_up->Enable(at != wxNOT_FOUND && at > 0);
    m_down->Enable(at != wxNOT_FOUND && at + 1 < static_cast<int>(m_order.size()));
}

void wxPelgorViewOrderDialog::OnUp(wxCommandEvent &) { MoveSelection(-1); }
void wxPelgorViewOrderDialog::OnDown(wxCommandEvent &) { MoveSelection(1); }
void wxPelgorViewOrderDialog::OnSelect(wxCommandEvent &) { UpdateButtons(); }
