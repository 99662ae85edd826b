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
#include "engine/files/model_text_file.h"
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

// The commands this window carries out; the others are shown disabled.
bool has_handler(int id)
{
    switch (id) {
    case id_new_model:
    case id_open_model:
    case id_close_model:
    case id_save:
    case id_save_as:
    case wxID_EXIT: return true;
    default: return false;
    }
}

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

wxPelgorTopWindow *wxPelgorTopWindow::s_openTarget = nullptr;

wxPelgorTopWindow::wxPelgorTopWindow()
    : wxFrame(nullptr, wxID_ANY, GetMessageText(key_caption), wxDefaultPosition,
              wxGetClientDisplayRect().GetSize() * 3 / 4)
{
    SetIcon(LoadArchiveIcon(wxS("pelgor_icon.svg")));
    BuildMenuBar();
    CreateStatusBar(status_fields);
    m_sketchWindow = new wxPelgorSketchWindow(this, this);
    m_sketchWindow->ShowWorkbenchVariable(GetMessageText(key_workbench_none));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sketchWindow, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorTopWindow::OnClose, this);
    Bind(wxEVT_MENU_OPEN, &wxPelgorTopWindow::OnMenuOpen, this);
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnOpenCommand, this, id_open_model);
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnNewCommand, this, id_new_model);
    // with the one main window, closing the model leaves the window with a new empty one
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnNewCommand, this, id_close_model);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { SaveModel(false); }, id_save);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { SaveModel(true); }, id_save_as);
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
    item(file, id_new_model, key_new, key_help_new);
    item(file, id_open_model, key_open, key_help_open);
    file->AppendSeparator();
    item(file, id_close_model, key_close, key_help_close);
    item(file, id_save, key_save, key_help_save);
    item(file, id_save_as, key_save_as, key_help_save_as);
    file->AppendSeparator();
    item(file, id_publish, key_publish, key_help_publish);
    file->AppendSeparator();
    item(file, id_print, key_print, key_help_print);
    item(file, id_print_preview, key_preview, key_help_preview);
    item(file, id_page_setup, key_page_setup, key_help_page_setup);
    file->AppendSeparator();
    item(file, wxID_EXIT, key_exit, key_help_exit);

    auto *bar = new wxMenuBar;
    bar->Append(file, GetMessageText(key_menu_file));
    bar->Append(menu_of({{id_undo, key_undo}, {id_redo, key_redo}, {0, 0}, {id_cut, key_cut},
                         {id_copy, key_copy}, {id_paste, key_paste}, {0, 0}, {id_select_all, key_select_all}}),
                GetMessageText(key_menu_edit));
    bar->Append(menu_of({{id_zoom_in, key_zoom_in}, {id_zoom_out, key_zoom_out}, {id_zoom_100, key_zoom_100},
                         {id_zoom_percent, key_zoom_percent}, {id_zoom_fit, key_zoom_fit}, {0, 0},
                         {id_previous_view, key_previous_view}, {id_next_view, key_next_view}}),
                GetMessageText(key_menu_view));
    bar->Append(menu_of({{id_space_across, key_space_across}, {id_space_down, key_space_down},
                         {id_snap_to_grid, key_snap_to_grid}, {id_bring_forward, key_bring_forward},
                         {id_fit_sizes, key_fit_sizes}}),
                GetMessageText(key_menu_layout));
    bar->Append(menu_of({{id_model_settings, key_model_settings}, {0, 0}, {id_time_bounds, key_time_bounds},
                         {id_check_model, key_check_model}, {id_check_units, key_check_units}, {0, 0},
                         {id_reference_modes, key_reference_modes}}),
                GetMessageText(key_menu_model));
    bar->Append(menu_of({{id_simulate, key_simulate}, {0, 0}, {id_simulation_setup, key_simulation_setup},
                         {0, 0}, {id_sensitivity, key_sensitivity}, {id_optimize, key_optimize}}),
                GetMessageText(key_menu_simulate));
    bar->Append(menu_of({{id_struxels, key_struxels}, {0, 0}, {wxID_PREFERENCES, key_preferences}}),
                GetMessageText(key_menu_tools));
    bar->Append(menu_of({{id_output_windows, key_output_windows}, {id_tile_outputs, key_tile_outputs},
                         {id_cascade_outputs, key_cascade_outputs}, {0, 0}, {id_close_outputs, key_close_outputs}}),
                GetMessageText(key_menu_windows));
    bar->Append(new wxMenu, GetMessageText(key_menu_window));
    bar->Append(menu_of({{id_help_topics, key_help_topics}, {0, 0}, {wxID_ABOUT, key_about},
                         {id_show_log, key_show_log}}),
                GetMessageText(key_menu_help));
    SetMenuBar(bar);
    // Only commands that have a handler are offered; the rest come with their features.
    for (size_t m = 0; m < bar->GetMenuCount(); m++)
        for (wxMenuItem *entry : bar->GetMenu(m)->GetMenuItems())
            if (!entry->IsSeparator()) entry->Enable(has_handler(entry->GetId()));
}

void wxPelgorTopWindow::UpdateMenus()
{
    if (wxMenuItem *exit = GetMenuBar()->FindItem(wxID_EXIT)) exit->Enable(m_runMode == 0);
}

void wxPelgorTopWindow::RefreshSketch()
{
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->Refresh();
}

void wxPelgorTopWindow::OnMenuOpen(wxMenuEvent &event)
{
    UpdateMenus();
    event.Skip();
}

bool wxPelgorTopWindow::OpenModelFile(const wxString &path)
{
    if (m_part.model && !CloseModel(nullptr)) return false;
    if (!path.empty() && !wxFileName::FileExists(path)) {
        wxMessageBox(wxString::Format(GetMessageText(key_no_such_model), path), GetMessageText(key_caption),
                     wxOK | wxCENTRE, this);
    }
    bool from_file = !path.empty() && wxFileName::FileExists(path);
    char buffer[path_bytes] = {};
    wxString absolute = from_file ? wxFileName(path).GetAbsolutePath() : wxString();
    strncpy(buffer, absolute.utf8_str(), sizeof buffer - 1);
    // With windows the engine hands the opened model to this window itself.
    s_openTarget = this;
    model_hnd model = open_model_file(from_file ? 1 : 0, 0, buffer, nullptr);
    if (!model && from_file) {
        buffer[0] = 0;
        model = open_model_file(0, 0, buffer, nullptr);  // an empty model instead
        from_file = false;
    }
    s_openTarget = nullptr;
    if (!model) return false;
    if (m_part.model != model) AttachModel(model, from_file ? absolute : wxString());
    return true;
}

void wxPelgorTopWindow::AttachModel(model_hnd model, const wxString &path)
{
    if (m_part.model && m_part.model != model) CloseModel(nullptr);
    m_modelPath = path;
    // the current model belongs to this window: the engine never frees it
    if (GV.current_model != model) set_current_model(model, this, 0, nullptr, path.empty() ? nullptr : static_cast<const char *>(path.utf8_str()));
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

void wxPelgorTopWindow::SetHideLevel(int level)
{
    if (!m_part.model || level < 0 || level > 17) return;
    m_part.hide_level = level;
    m_sketchWindow->SetHideLevelChoice(level);
    m_sketchWindow->GetSketchPanel()->Refresh();
}

bool wxPelgorTopWindow::CloseModel(wxCloseEvent *event)
{
    if (m_runMode != 0) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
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
    wxFileDialog dialog(this, GetMessageText(key_open).BeforeFirst('\t'), wxString(), wxString(),
                        GetMessageText(key_model_file_filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) OpenModelFile(dialog.GetPath());
}

void wxPelgorTopWindow::OnNewCommand(wxCommandEvent &)
{
    if (m_part.model && !CloseModel(nullptr)) return;
    OpenModelFile(wxString());
}

bool wxPelgorTopWindow::SaveModel(bool save_as)
{
    if (!m_part.model) return false;
    wxString path = m_modelPath;
    if (save_as || path.empty()) {
        wxString filter = GetMessageText(key_filter_model_text) + wxS(" (*.mdl)|*.mdl");
        wxString start = path.empty() ? wxString(wxS("untitled.mdl")) : wxFileName(path).GetFullName();
        wxFileDialog dialog(this, GetMessageText(key_save_as_title), path.empty() ? wxGetCwd() : wxFileName(path).GetPath(),
                            start, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        wxFileName chosen(dialog.GetPath());
        if (!chosen.GetExt().IsSameAs(wxS("mdl"), false)) chosen.SetFullName(chosen.GetFullName() + wxS(".mdl"));
        path = chosen.GetFullPath();
    }
    // the engine writes through a temporary file and keeps the old file when it fails
    if (write_model_text(m_part.model, path.utf8_str(), 0, 0, 0) != 1) return false;
    m_modelPath = path;
    UpdateTitle();
    return true;
}

void wxPelgorTopWindow::UpdateTitle()
{
    wxString name = m_modelPath.empty() ? GetMessageText(key_untitled) : wxFileName(m_modelPath).GetFullName();
    wxString version = GetMessageText(key_caption) + wxS(" ");
    wxString title = version + wxString::Format(GetMessageText(key_title), name, IsModified() ? wxS("*") : wxS(""), wxS(""));
    CallAfter([this, title]() { SetTitle(title); });
}
