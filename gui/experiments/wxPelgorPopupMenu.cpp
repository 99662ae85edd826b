// The popup list of choices: its list box, its entries and the command a click sends.
#include "gui/experiments/wxPelgorPopupMenu.h"

#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {
// Imitates a menu with a dialog that holds a single list box. Each added entry records its command
// id under its list position; a click looks the id up, ends the dialog with 1 and then sends the
// owner the command, while loss of focus ends it with 0. The two endings must not both run for one
// click.
constexpr int side_margin = 20;
constexpr int end_margin = 10;
}  // namespace

wxPelgorPopupMenu::wxPelgorPopupMenu(wxWindow *owner, const wxPoint &position) : m_owner(owner)
{
    // Clears the event blocking that dialogs have by default, so unhandled command events can
    // reach the owner.
    SetExtraStyle(0);
    wxDialog::Create(owner, wxID_ANY, wxString(), position, wxDefaultSize, wxBORDER_NONE, wxS("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->Fit(this);
}

void wxPelgorPopupMenu::CreateControls()
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    m_listBox = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxBORDER_NONE | wxLB_SINGLE, wxDefaultValidator, wxS("listBox"));
    m_listBox->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_listBox->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    m_listBox->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));

    sizer->Add(m_listBox, 1, wxEXPAND, 0);
    SetSizer(sizer);

    m_listBox->Bind(wxEVT_LISTBOX, &wxPelgorPopupMenu::OnListBox, this);
    // Takes the focus before the focus handlers are bound, so this move cannot close the list.
    m_listBox->SetFocus();
    m_listBox->Bind(wxEVT_KILL_FOCUS, &wxPelgorPopupMenu::OnKillFocus, this);
    Bind(wxEVT_KILL_FOCUS, &wxPelgorPopupMenu::OnKillFocus, this);
}

void wxPelgorPopupMenu::AddItem(int commandId, const wxString &text)
{
    // Positions can serve as keys because the list is unsorted and only appended to.
    m_itemIds[static_cast<int>(m_listBox->Append(text))] = commandId;
    // Fitting to the contents first keeps the margins from adding up in the size: contents of 100
    // by 60 pixels give 140 by 80 after each call.
    GetSizer()->Fit(this);
    GetSizer()->Layout();
    wxRect rect = GetRect();
    rect.Inflate(side_margin, end_margin);
    SetSize(rect);
    Refresh();
}

void wxPelgorPopupMenu::OnListBox(wxCommandEvent &)
{
    // closing takes the focus from the list: that is no second ending
    m_listBox->Unbind(wxEVT_KILL_FOCUS, &wxPelgorPopupMenu::OnKillFocus, this);
    // With no selection the position is -1, which is not in the map, and the command goes out with
    // id 0.
    auto it = m_itemIds.find(m_listBox->GetSelection());
    wxCommandEvent command(wxEVT_MENU, it == m_itemIds.end() ? 0 : it->second);
    command.SetEventObject(this);
    EndDialog(1);
    if (m_owner) m_owner->ProcessWindowEvent(command);
}

void wxPelgorPopupMenu::OnKillFocus(wxFocusEvent &event)
{
    // Lets the native control finish its own focus handling.
    event.Skip();
    // the focus also leaves while the dialog is being destroyed
    if (!IsBeingDeleted()) EndDialog(0);
}
