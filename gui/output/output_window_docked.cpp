// The docked form of the output window frame, which hosts a classic engine window: the
// engine window procedure its class name selects, the content as the docking manager's
// centre pane, and the copy and save tool bar above it.
#include <wx/aui/auibar.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/output/wxPelgorOutputWindow.h"

namespace {

struct tag_engine_window_class {
    const char *name;
    winemu::PelgorWindowProc procedure;
};

// The classic windows a docked frame can host.
constexpr tag_engine_window_class engine_window_classes[] = {
    {"Pelgor_text", text_window_proc},
    {"Pelgor_graphics", graphics_window_proc},
    {"Pelgor_spread", table_window_proc},
};

}  // namespace

void wxPelgorOutputWindow::Set_lpfnWndProc()
{
    if (m_engineClassName.empty()) return;
    for (const tag_engine_window_class &entry : engine_window_classes) {
        if (m_engineClassName != wxString::FromUTF8(entry.name)) continue;
        m_engineWindowProc = entry.procedure;
        return;
    }
    wxFAIL_MSG(wxS("Set_lpfnWndProc: no window procedure for the engine window class ") + m_engineClassName);
}

void wxPelgorOutputWindow::AddToolBar()
{
    // tool bar icons are half the sketch's
    const int size = sketch_icon_size() / 2;
    auto *bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    wxAuiToolBarItem *copy = bar->AddTool(wxID_ANY, GetMessageText(key_copy_tool),
                                          LoadToolBitmap(wxS("copy.svg"), size, size), GetMessageText(key_copy_tool));
    wxAuiToolBarItem *save =
        bar->AddTool(wxID_ANY, GetMessageText(key_save_tool), LoadToolBitmap(wxS("diskettecolor.svg"), size, size),
                     GetMessageText(key_help_save_output));
    bar->Realize();
    Bind(wxEVT_TOOL, &wxPelgorOutputWindow::OnCopy, this, copy->GetId());
    Bind(wxEVT_TOOL, &wxPelgorOutputWindow::OnSave, this, save->GetId());
    const wxString pane = GetMessageText(key_dock_simulation);
    m_manager.AddPane(bar, wxAuiPaneInfo().Name(pane).Caption(pane).ToolbarPane().Top().Dockable(false));
    m_manager.Update();
}

void wxPelgorOutputWindow::SetContentWindow(wxWindow *window)
{
    m_content = window;
    window->Reparent(this);
    if (!m_docked) return;
    m_manager.AddPane(window, wxAuiPaneInfo().CenterPane().Caption(wxString()));
    m_manager.Update();
}

void wxPelgorOutputWindow::AddNativeAUIWindow(void *)
{
    wxFAIL_MSG(wxS("AddNativeAUIWindow"));
    if (!m_docked || !m_content) return;
    m_manager.AddPane(m_content, wxAuiPaneInfo().CenterPane().Caption(wxString()));
    m_manager.Update();
}
