// The sensitivity-to-all window frame.
#include "gui/sens_to_all/wxPelgorSensToAllOutputWindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>

#include "gui/app_support/message_maps.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensToAllChartArea.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWidget.h"

wxPelgorSensToAllOutputWindow::wxPelgorSensToAllOutputWindow(const wxString &runName, wxPelgorSensToAllHost *host,
                                                             wxWindow *parent, const tag_sens_to_all_options &settings)
    : wxPelgorOutputToolWindow(parent, GetMessageText(key_sa_window_title)), m_settings(settings), m_host(host)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    m_aui.SetManagedWindow(this);
    m_widget = new wxPelgorSensToAllOutputWidget(runName, host, this, m_settings, wxSize(600, 400));
    m_aui.AddPane(m_widget, wxAuiPaneInfo().CenterPane().Caption(wxString()));
    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_sa_close), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    m_aui.AddPane(close, wxAuiPaneInfo().Name(wxS("test")).Caption(wxS("test")).ToolbarPane().Bottom().Row(1)
                             .Dockable(false).CloseButton(false).CaptionVisible(false));
    m_aui.Update();
    close->Bind(wxEVT_BUTTON, &wxPelgorSensToAllOutputWindow::OnCloseButton, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &) { m_aui.Update(); });
    FitToContent();
}

void wxPelgorSensToAllOutputWindow::FitToContent()
{
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize wanted(std::max(200, m_settings.window_width), std::max(150, m_settings.window_height));
    const wxSize floor(std::min(wanted.x, screen.width), std::min(wanted.y, screen.height));
    SetMinSize(wxDefaultSize);
    SetSize(floor);
    m_aui.Update();
    // the widget lays out at idle on its own; the chart's height is wanted now
    m_widget->Layout();
    m_widget->GetMainPage()->Layout();
    // the rows the chart cannot show at this size are added to the window's height
    wxPelgorSensToAllChartArea *chart = m_widget->GetChartArea();
    const int missing = std::max(0, chart->GetRowsHeight() - chart->GetClientSize().y);
    // as a client size, so the window manager's frame does not eat into the rows
    const int frame = GetSize().y - GetClientSize().y;
    SetMinSize(floor);
    SetClientSize(GetClientSize().x, std::min(GetClientSize().y + missing, screen.height - frame));
    m_aui.Update();
    CentreOnParent();
    // centred on a parent near the edge it may stick out: keep it on the screen
    wxRect rect = GetRect();
    rect.x = std::max(screen.x, std::min(rect.x, screen.GetRight() - rect.width + 1));
    rect.y = std::max(screen.y, std::min(rect.y, screen.GetBottom() - rect.height + 1));
    Move(rect.GetPosition());
}

wxPelgorSensToAllOutputWindow::~wxPelgorSensToAllOutputWindow() { m_aui.UnInit(); }

void wxPelgorSensToAllOutputWindow::OnClose(wxCloseEvent &event)
{
    // the window goes off the list of output windows and is destroyed by its main window
    if (m_host) {
        m_host->CloseToolWindow(this);
        return;
    }
    wxPelgorOutputToolWindow::OnClose(event);
}

void wxPelgorSensToAllOutputWindow::OnCloseButton(wxCommandEvent &) { Close(false); }
