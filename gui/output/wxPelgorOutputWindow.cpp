// The output window frame: style, placement, keep-open switch, close protocol, the
// window menu's commands and the quit command.
#include "gui/output/wxPelgorOutputWindow.h"

#include <algorithm>

#include <cstring>

#include <wx/app.h>
#include <wx/textentry.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/frame_keys.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/output/live_registry.h"
#include "gui/output/output_placement.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/output_windows_list.h"

namespace {
wxPelgorOutputWindow::tag_hooks installed_hooks;
constexpr int cascade_step = 28;  // pixels at 96 dots per inch
constexpr int window_gap = 6;
constexpr uint32_t engine_quit_command = 593;
}

void wxPelgorOutputWindow::SetHooks(const tag_hooks &hooks) { installed_hooks = hooks; }

long wxPelgorOutputWindow::FrameStyle(wxWindow *parent)
{
    // new-GUI output windows are tool windows without minimise and maximise boxes that
    // float over the main window
    if (!session_preferences().toolkit_gui) return wxDEFAULT_FRAME_STYLE | wxBORDER_THEME | wxFRAME_NO_TASKBAR;
    long style = wxCAPTION | wxBORDER_THEME | wxCLIP_CHILDREN | wxCLOSE_BOX | wxSYSTEM_MENU | wxRESIZE_BORDER |
                 wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
    if (parent) style |= wxFRAME_FLOAT_ON_PARENT;
    return style;
}

wxPoint wxPelgorOutputWindow::InitialPosition(wxWindow *parent)
{
    wxRect sketch;
    if (parent && installed_hooks.sketch_area && installed_hooks.sketch_area(parent, &sketch)) return sketch.GetTopLeft();
    return wxDefaultPosition;
}

bool wxPelgorOutputWindow::Show(bool show)
{
    if (show && !m_placed) {
        m_placed = true;
        TakePlace();
    }
    return wxFrame::Show(show);
}

bool wxPelgorOutputWindow::PlacementArea(wxWindow *parent, bool besideDrawing, wxRect *area)
{
    if (!parent || !installed_hooks.sketch_area || !installed_hooks.sketch_area(parent, area)) return false;
    wxRect drawing;
    if (besideDrawing && installed_hooks.drawing_area && installed_hooks.drawing_area(parent, &drawing))
        *area = free_area_beside_drawing(*area, drawing, parent->FromDIP(least_drawing_strip),
                                         parent->FromDIP(drawing_strip_gap));
    return true;
}

wxSize wxPelgorOutputWindow::FirstSizeBesideOthers(wxWindow *parent, const wxSize &wanted, int across)
{
    wxRect free;
    if (!PlacementArea(parent, true, &free)) return wanted;
    return fit_to_free_area(wanted, free, across, parent->FromDIP(window_gap));
}

void wxPelgorOutputWindow::TakePlace()
{
    wxWindow *parent = GetParent();
    wxRect sketch;
    if (!PlacementArea(parent, m_leavesDrawingSeen, &sketch)) return;
    wxWindow *main = wxGetTopLevelParent(parent);
    std::vector<wxRect> open;
    for (wxPelgorOutputWindow *other : get_output_windows_list())
        if (other != this && other->IsShown()) open.push_back(other->GetRect());
    // a title bar's height: the title of the window under stays in sight
    const int step = FromDIP(cascade_step);
    wxRect given = GetRect();
    const wxRect mainRect = main ? main->GetScreenRect() : wxRect();
    if (m_leavesDrawingSeen && !sketch.IsEmpty() && mainRect.Contains(given.GetTopLeft())) {
        // the rectangle of the window closed last (another model's, beside another drawing)
        // is brought whole into this drawing's free area
        wxSize size = given.GetSize();
        size.DecTo(sketch.GetSize());
        given.SetSize(size);
        given.x = std::clamp(given.x, sketch.x, sketch.GetRight() + 1 - given.width);
        given.y = std::clamp(given.y, sketch.y, sketch.GetBottom() + 1 - given.height);
        if (given.GetSize() != GetSize()) SetSize(given.GetSize());
    }
    wxPoint at = place_output_window(given, mainRect, sketch, open, step, FromDIP(window_gap));
    if (at != GetPosition()) Move(at);
}

wxPelgorOutputWindow::wxPelgorOutputWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *, const wxString &title,
                                           const wxString &engineClassName, bool docked)
    : wxFrame(parent, wxID_ANY, title, InitialPosition(parent), wxDefaultSize, FrameStyle(parent), wxS("frame")),
      m_baseTitle(title), m_docked(docked), m_engineClassName(engineClassName)
{
    Set_lpfnWndProc();
    if (m_docked) {
        m_manager.SetManagedWindow(this);
        AddToolBar();
    }
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) { OnClose(event); });
    Bind(wxEVT_CHAR_HOOK, &wxPelgorOutputWindow::OnCharHook, this);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnQuit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnKeepOpen, this, id_output_keep_open);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnCloseCommand, this, id_output_close);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnWindowMenu, this, id_output_show_all);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnWindowMenu, this, id_output_close_all);
    Bind(wxEVT_MENU, &wxPelgorOutputWindow::OnWindowMenu, this, id_output_window_first, id_output_window_last);
}

wxPelgorOutputWindow::~wxPelgorOutputWindow()
{
    // the manager's handler must leave the frame before the frame goes
    if (m_manager.GetManagedWindow()) m_manager.UnInit();
    // a window destroyed with its parent, without a close, must not stay listed
    output_window_erase(this);
    // nor its series be fed the live run's steps
    ForgetLiveData(this);
}

void wxPelgorOutputWindow::SetKeptOpen(bool keep)
{
    m_keepOpen = keep;
    SetTitle(keep ? m_baseTitle + GetMessageText(key_kept_suffix) : m_baseTitle);
}

void wxPelgorOutputWindow::OnCharHook(wxKeyEvent &event)
{
    event.Skip();
    if (!installed_hooks.model_key || !GetParent() || !is_command_key(event)) return;
    // the window's own menus and keys come first (its copy, print, select all)
    if (frame_key_command(this, event) != wxNOT_FOUND) return;
    // and a field one types into keeps its editing keys
    const int code = event.GetKeyCode();
    const bool editing_key =
        event.GetModifiers() == wxMOD_CONTROL && code > 0 && code < 128 && std::strchr("ACVXYZ", code) != nullptr;
    if (editing_key) {
        wxWindow *focus = FindFocus();
        auto *entry = focus ? dynamic_cast<wxTextEntry *>(focus) : nullptr;
        if (entry && entry->IsEditable()) return;
    }
    if (installed_hooks.model_key(GetParent(), event)) event.Skip(false);
}

void wxPelgorOutputWindow::OnQuit(wxCommandEvent &)
{
    // The engine's quit asks about unsaved changes on a worker and then closes the
    // application itself: a second close posted beside it would run while that question
    // waits, and take the program down before the answer.
    if (queue_main_command(engine_quit_command, 0, 0)) return;
    newgui_post_app_close();
}

void wxPelgorOutputWindow::OnKeepOpen(wxCommandEvent &) { SetKeptOpen(!m_keepOpen); }

void wxPelgorOutputWindow::OnCloseCommand(wxCommandEvent &) { Close(false); }

void wxPelgorOutputWindow::OnClose(wxCloseEvent &event)
{
    if (m_keepOpen && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
    output_window_erase(this);
}

void wxPelgorOutputWindow::OnWindowMenu(wxCommandEvent &event)
{
    if (event.GetId() == id_output_show_all) newgui_show_output_windows();
    else if (event.GetId() == id_output_close_all) newgui_close_output_windows(0);
    else RaiseWindowMenuEntry(event.GetId() - id_output_window_first);
}

void wxPelgorOutputWindow::RaiseWindowMenuEntry(int index)
{
    if (index < 0) return;
    std::vector<std::vector<wxPelgorOutputWindow *>> groups = output_window_menu_groups();
    if (static_cast<size_t>(index) >= groups.size()) return;
    for (wxPelgorOutputWindow *window : groups[static_cast<size_t>(index)]) {
        window->Show(true);
        window->Raise();
    }
}

wxString wxPelgorOutputWindow::GetDefaultFolder(wxWindow *window)
{
    wxWindow *parent = window ? window->GetParent() : nullptr;
    if (!parent || !wxDynamicCast(parent, wxFrame) || !installed_hooks.model_folder) return wxString();
    return installed_hooks.model_folder(parent);
}
