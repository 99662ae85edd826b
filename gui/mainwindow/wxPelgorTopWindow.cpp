// The main window: frame, menu bar, model attachment, closing and the title.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <cstring>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "engine/files/model_file_open.h"
#include "engine/files/model_state.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/gv.h"
#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"
#include "gui/mainwindow/model_settings_rewrite.h"
#include "gui/app/resource_archive.h"

namespace {
constexpr int status_fields = 2;
constexpr int path_bytes = 1025;

// Command ids of the menus (the toolkit's own ids where one exists).
enum {
    id_new_model = 6000,
    id_open_model = 6001,
    id_close_model = 6002,
    id_save = 6003,
    id_save_as = 6004,
    id_publish = 6005,
    id_print = 6009,
    id_print_preview = 6010,
    id_page_setup = 6011,
    id_undo = 6024,
    id_redo = 6025,
    id_cut = 6026,
    id_copy = 6027,
    id_paste = 6029,
    id_select_all = 6050,
    id_zoom_fit = 6099,
    id_zoom_in = 6100,
    id_zoom_out = 6101,
    id_zoom_100 = 6102,
    id_zoom_percent = 6103,
    id_previous_view = 6107,
    id_next_view = 6108,
    id_bring_forward = 6190,
    id_fit_sizes = 6192,
    id_space_across = 6202,
    id_space_down = 6203,
    id_snap_to_grid = 6204,
    id_model_settings = 6208,
    id_time_bounds = 6209,
    id_check_model = 6210,
    id_check_units = 6211,
    id_reference_modes = 6216,
    id_simulate = 6217,
    id_simulation_setup = 6218,
    id_sensitivity = 6224,
    id_optimize = 6225,
    id_struxels = 6288,
    id_output_windows = 6298,
    id_tile_outputs = 6299,
    id_cascade_outputs = 6300,
    id_close_outputs = 6302,
    id_help_topics = 6309,
    id_show_log = 6312,
};

wxMenu *menu_of(std::initializer_list<std::pair<int, int>> items)
{
    auto *menu = new wxMenu;
    for (auto [id, text] : items) {
        if (id == 0) menu->AppendSeparator();
        else menu->Append(id, GetMessageText(text));
    }
    return menu;
}
}  // namespace

wxPelgorTopWindow::wxPelgorTopWindow()
    : wxFrame(nullptr, wxID_ANY, GetMessageText(msg_gui_caption), wxDefaultPosition,
              wxGetClientDisplayRect().GetSize() * 3 / 4)
{
    SetIcon(LoadArchiveIcon(wxS("pelgor_icon.svg")));
    BuildMenuBar();
    CreateStatusBar(status_fields);
    m_sketchWindow = new wxPelgorSketchWindow(this, this);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sketchWindow, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorTopWindow::OnClose, this);
    Bind(wxEVT_MENU_OPEN, &wxPelgorTopWindow::OnMenuOpen, this);
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnOpenCommand, this, id_open_model);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { Close(false); }, wxID_EXIT);
    Maximize(true);
}

wxPelgorTopWindow::~wxPelgorTopWindow()
{
    if (m_part.model) CloseModel(nullptr);
}

void wxPelgorTopWindow::BuildMenuBar()
{
    auto *file = new wxMenu;
    auto item = [&](wxMenu *menu, int id, int text, int help) { menu->Append(id, GetMessageText(text), GetMessageText(help)); };
    item(file, id_new_model, msg_gui_new, msg_gui_help_new);
    item(file, id_open_model, msg_gui_open, msg_gui_help_open);
    file->AppendSeparator();
    item(file, id_close_model, msg_gui_close, msg_gui_help_close);
    item(file, id_save, msg_gui_save, msg_gui_help_save);
    item(file, id_save_as, msg_gui_save_as, msg_gui_help_save_as);
    file->AppendSeparator();
    item(file, id_publish, msg_gui_publish, msg_gui_help_publish);
    file->AppendSeparator();
    item(file, id_print, msg_gui_print, msg_gui_help_print);
    item(file, id_print_preview, msg_gui_preview, msg_gui_help_preview);
    item(file, id_page_setup, msg_gui_page_setup, msg_gui_help_page_setup);
    file->AppendSeparator();
    item(file, wxID_EXIT, msg_gui_exit, msg_gui_help_exit);

    auto *bar = new wxMenuBar;
    bar->Append(file, GetMessageText(msg_gui_menu_file));
    bar->Append(menu_of({{id_undo, msg_gui_undo}, {id_redo, msg_gui_redo}, {0, 0}, {id_cut, msg_gui_cut},
                         {id_copy, msg_gui_copy}, {id_paste, msg_gui_paste}, {0, 0}, {id_select_all, msg_gui_select_all}}),
                GetMessageText(msg_gui_menu_edit));
    bar->Append(menu_of({{id_zoom_in, msg_gui_zoom_in}, {id_zoom_out, msg_gui_zoom_out}, {id_zoom_100, msg_gui_zoom_100},
                         {id_zoom_percent, msg_gui_zoom_percent}, {id_zoom_fit, msg_gui_zoom_fit}, {0, 0},
                         {id_previous_view, msg_gui_previous_view}, {id_next_view, msg_gui_next_view}}),
                GetMessageText(msg_gui_menu_view));
    bar->Append(menu_of({{id_space_across, msg_gui_space_across}, {id_space_down, msg_gui_space_down},
                         {id_snap_to_grid, msg_gui_snap_to_grid}, {id_bring_forward, msg_gui_bring_forward},
                         {id_fit_sizes, msg_gui_fit_sizes}}),
                GetMessageText(msg_gui_menu_layout));
    bar->Append(menu_of({{id_model_settings, msg_gui_model_settings}, {0, 0}, {id_time_bounds, msg_gui_time_bounds},
                         {id_check_model, msg_gui_check_model}, {id_check_units, msg_gui_check_units}, {0, 0},
                         {id_reference_modes, msg_gui_reference_modes}}),
                GetMessageText(msg_gui_menu_model));
    bar->Append(menu_of({{id_simulate, msg_gui_simulate}, {0, 0}, {id_simulation_setup, msg_gui_simulation_setup},
                         {0, 0}, {id_sensitivity, msg_gui_sensitivity}, {id_optimize, msg_gui_optimize}}),
                GetMessageText(msg_gui_menu_simulate));
    bar->Append(menu_of({{id_struxels, msg_gui_struxels}, {0, 0}, {wxID_PREFERENCES, msg_gui_preferences}}),
                GetMessageText(msg_gui_menu_tools));
    bar->Append(menu_of({{id_output_windows, msg_gui_output_windows}, {id_tile_outputs, msg_gui_tile_outputs},
                         {id_cascade_outputs, msg_gui_cascade_outputs}, {0, 0}, {id_close_outputs, msg_gui_close_outputs}}),
                GetMessageText(msg_gui_menu_windows));
    bar->Append(new wxMenu, GetMessageText(msg_gui_menu_window));
    bar->Append(menu_of({{id_help_topics, msg_gui_help_topics}, {0, 0}, {wxID_ABOUT, msg_gui_about},
                         {id_show_log, msg_gui_show_log}}),
                GetMessageText(msg_gui_menu_help));
    SetMenuBar(bar);
    // Only commands that have a handler are offered; the rest come with their features.
    for (size_t m = 0; m < bar->GetMenuCount(); m++)
        for (wxMenuItem *entry : bar->GetMenu(m)->GetMenuItems())
            if (!entry->IsSeparator()) entry->Enable(entry->GetId() == id_open_model || entry->GetId() == wxID_EXIT);
}

void wxPelgorTopWindow::OnMenuOpen(wxMenuEvent &event)
{
    if (wxMenuItem *exit = GetMenuBar()->FindItem(wxID_EXIT)) exit->Enable(m_runMode == 0);
    event.Skip();
}

bool wxPelgorTopWindow::OpenModelFile(const wxString &path)
{
    if (m_part.model && !CloseModel(nullptr)) return false;
    if (!path.empty() && !wxFileName::FileExists(path)) {
        wxMessageBox(wxString::Format(GetMessageText(msg_gui_no_such_model), path), GetMessageText(msg_gui_caption),
                     wxOK | wxCENTRE, this);
    }
    bool from_file = !path.empty() && wxFileName::FileExists(path);
    char buffer[path_bytes] = {};
    wxString absolute = from_file ? wxFileName(path).GetAbsolutePath() : wxString();
    strncpy(buffer, absolute.utf8_str(), sizeof buffer - 1);
    model_hnd model = open_model_file(from_file ? 1 : 0, 0, buffer, nullptr);
    if (!model && from_file) model = open_model_file(0, 0, buffer, nullptr);  // an empty model instead
    if (!model) return false;
    AttachModel(model, from_file ? absolute : wxString());
    return true;
}

void wxPelgorTopWindow::AttachModel(model_hnd model, const wxString &path)
{
    m_modelPath = path;
    load_working_view(&m_part, model, 0);
    m_part.sketch_ready = true;
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    panel->ClearDrawingCaches();
    m_sketchWindow->ReloadViewList();
    panel->ResetVirtualSize();
    UpdateTitle();
}

void wxPelgorTopWindow::SwitchToView(int index)
{
    if (!m_part.model) return;
    load_working_view(&m_part, m_part.model, index);
    m_part.sketch_ready = true;
    m_sketchWindow->GetSketchPanel()->ClearDrawingCaches();
    m_sketchWindow->GetSketchPanel()->ResetVirtualSize();
}

bool wxPelgorTopWindow::CloseModel(wxCloseEvent *event)
{
    if (m_runMode != 0) {
        wxMessageBox(GetMessageText(msg_gui_run_in_progress), GetMessageText(msg_gui_caption), wxOK | wxCENTRE);
        if (event) event->Veto();
        return false;
    }
    model_hnd model = m_part.model;
    if (!model) return true;
    if (!m_modelPath.empty()) rewrite_model_settings_section(model, m_modelPath.utf8_str());
    m_part = tag_model_window_part{};
    if (GV.current_model == model) GV.current_model = nullptr;
    free_model(model, 0);
    m_modelPath.clear();
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->ClearDrawingCaches();
    return true;
}

void wxPelgorTopWindow::OnClose(wxCloseEvent &event)
{
    if (!CloseModel(&event)) return;
    Destroy();
}

void wxPelgorTopWindow::OnOpenCommand(wxCommandEvent &)
{
    wxFileDialog dialog(this, GetMessageText(msg_gui_open).BeforeFirst('\t'), wxString(), wxString(),
                        GetMessageText(msg_gui_model_file_filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) OpenModelFile(dialog.GetPath());
}

void wxPelgorTopWindow::UpdateTitle()
{
    wxString name = m_modelPath.empty() ? GetMessageText(msg_gui_untitled) : wxFileName(m_modelPath).GetFullName();
    wxString version = GetMessageText(msg_gui_caption) + wxS(" ");
    wxString title = version + wxString::Format(GetMessageText(msg_gui_title), name, IsModified() ? wxS("*") : wxS(""), wxS(""));
    CallAfter([this, title]() { SetTitle(title); });
}
