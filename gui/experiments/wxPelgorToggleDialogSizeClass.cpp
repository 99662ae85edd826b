// Folding a dialog down to its bottom row of buttons and bringing it back.
#include "gui/experiments/wxPelgorToggleDialogSizeClass.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"

namespace {
constexpr int toggle_icon_size = 16;
// room under the bottom row of a folded dialog
constexpr int folded_extra_height = 40;

int caption_height(wxWindow *window)
{
    // GTK does not always know the height of the window manager's caption
    return std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, window));
}
}  // namespace

void wxPelgorToggleDialogSizeClass::LoadToggleBitmaps()
{
    m_minimiseBitmap = LoadToolBitmap(wxS("minimize_window.svg"), toggle_icon_size, toggle_icon_size);
    m_restoreBitmap = LoadToolBitmap(wxS("maximize_window.svg"), toggle_icon_size, toggle_icon_size);
}

void wxPelgorToggleDialogSizeClass::AddToggleButton()
{
    LoadToggleBitmaps();
    m_toggleButton = new wxButton(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT | wxBU_NOTEXT, wxDefaultValidator, wxS("button"));
    m_toggleButton->SetBitmap(m_minimiseBitmap, wxLEFT);
    m_toggleButton->SetToolTip(GetMessageText(key_toggle_minimise));
    m_buttonSizer->Add(m_toggleButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_toggleButton->Bind(wxEVT_BUTTON, &wxPelgorToggleDialogSizeClass::OnToggleSize, this);
}

void wxPelgorToggleDialogSizeClass::OnToggleSize(wxCommandEvent &)
{
    if (!m_panel || !m_buttonSizer || !m_toggleButton) return;
    m_minimised = !m_minimised;
    if (m_minimised) {
        // every fold remembers the size to come back to: the user may have resized the
        // dialog since the last one
        m_fullSize = GetSize();
        m_fullMinSize = GetMinSize();
        m_fullSizeSaved = true;
        m_toggleButton->SetBitmap(m_restoreBitmap, wxLEFT);
        m_toggleButton->SetToolTip(GetMessageText(key_toggle_restore));
        m_panelRect = m_panel->GetRect();
        m_panel->Hide();
        m_panel->SetSize(m_panelRect.width, 0);
        wxSize folded(GetSize().x, m_buttonSizer->GetSize().y + caption_height(this) + folded_extra_height);
        SetMinSize(folded);
        SetSize(folded);
        return;
    }
    m_toggleButton->SetBitmap(m_minimiseBitmap, wxLEFT);
    m_toggleButton->SetToolTip(GetMessageText(key_toggle_minimise));
    m_panel->SetSize(m_panel->GetSize().x, m_panelRect.height);
    m_panel->Show();
    SetMinSize(m_fullMinSize);
    SetSize(m_fullSize);
    Layout();
    Refresh(true);
    Update();
    SendSizeEvent();
}
