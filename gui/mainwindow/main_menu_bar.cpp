// The main window's side of its menu bar: building it, binding the commands the window
// carries out, and the state the enabling rules read when a menu opens.
#include <algorithm>

#include <wx/filename.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/sim/game_values.h"
#include "engine/sketch/structure_paste.h"
#include "engine/sketch/view_links.h"
#include "gui/app_support/documentation_address.h"
#include "gui/mainwindow/recent_models.h"
#include "gui/mainwindow/struxel_commands.h"
#include "gui/sketch/wxPelgorStruxelsWindow.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorToolBar.h"

void wxPelgorTopWindow::BuildMenuBar()
{
    if (wxMenuBar *old = GetMenuBar()) {
        SetMenuBar(nullptr);
        delete old;
    }
    m_menuBar = new wxPelgorMainMenuBar;
    SetMenuBar(m_menuBar);
}

void wxPelgorTopWindow::BindMenuCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommand(this, id_open_model, &wxPelgorTopWindow::OnOpenCommand);
    bar->BindCommand(this, id_new_model, &wxPelgorTopWindow::OnNewCommand);
    bar->BindCommand(this, id_close_model, &wxPelgorTopWindow::OnCloseCommand);
    bar->BindCommand(this, id_model_settings, &wxPelgorTopWindow::OnModelSettings);
    bar->BindCommandTo(this, id_save, [this](wxCommandEvent &) { if (m_part.model) SaveModel(false); });
    bar->BindCommandTo(this, id_save_as, [this](wxCommandEvent &) { SaveModel(true); });
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnRecentModel, this, id_recent_first, id_recent_last);
    for (int id = id_recent_first; id <= id_recent_last; id++) bar->SetCommandBuilt(id);
    // the application carries out the switch to the other kind of windows
    bar->SetCommandBuilt(id_toolkit_gui);
    SetUpFileCommands();
    BindSyntaxErrorCommands();
    BindControlPanelCommands();
    BindReformCleanCommand();
    BindModelDialogCommands();
    BindModelFileCommands();
    BindSimControlCommands();
    BindSensToAllCommands();
    BindSensitivitySpreadCommands();
    bar->BindCommand(this, id_variable_list, &wxPelgorTopWindow::OnShowVariableList);
    BindPreferencesCommands();
    BindProjectCommands();
    bar->BindCommandTo(this, id_exit, [this](wxCommandEvent &) { Close(false); });
    Bind(wxEVT_MENU_OPEN, &wxPelgorTopWindow::OnMenu, this);
    // items, keys and tools follow the model, the selection and the undo points as they
    // change
    Bind(wxEVT_IDLE, [this](wxIdleEvent &event) {
        event.Skip();
        UpdateCommandStates();
    });
    BindSharedCommands();
    SetAcceleratorTable(wxPelgorMainMenuBar::MakeAccelerators(m_sharedUnderlineId));
}

bool wxPelgorTopWindow::CommandAllowedNow(int id) const
{
    return command_enabled(id, GetMenuState());
}

uint64_t wxPelgorTopWindow::ConditionsNow() const
{
    return conditions_now(GetMenuState());
}

bool wxPelgorTopWindow::TryBefore(wxEvent &event)
{
    // a key reaches its command even where no menu item or tool stands to be greyed
    if (event.GetEventType() == wxEVT_MENU && m_menuBar && !m_dying) {
        const tag_command_row *row = find_command_row(event.GetId());
        if (row && row->accel_key && !CommandAllowedNow(event.GetId())) return true;
    }
    return wxFrame::TryBefore(event);
}

void wxPelgorTopWindow::ApplyCommandRules(wxMenu *menu) const
{
    if (menu) apply_command_rules(menu, GetMenuState());
}

tag_menu_state wxPelgorTopWindow::GetMenuState() const
{
    tag_menu_state state;
    state.run_mode = m_runMode;
    state.sim_control_open = m_simControlDialog != nullptr;
    state.model_file_name = m_modelPath;
    // the layout commands work on the selection of either tool that shows the layout bar
    state.move_tool = m_sketchTool == id_move_tool || m_sketchTool == sketch_tool_right_click;
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        std::vector<int> selection(panel->GetSelection().begin(), panel->GetSelection().end());
        state.selected_count = static_cast<int>(selection.size());
        state.layout_objects = count_layout_objects(part_view(&m_part), selection, &state.layout_any_node);
        state.variable_selected = m_part.model && SelectedVariableSymbol() != 0;
        state.variable_words_selected = panel->CountSelectedVariableWords();
    }
    state.can_undo = m_undo.m_currentUndoPoint >= 1;
    state.can_redo = m_undo.m_currentUndoPoint + 1 < m_undo.Count();
    state.workbench_variable = m_part.model && m_workbenchSymbol != 0;
    state.can_paste = m_part.model && kept_structure().model != nullptr;
    state.view_count = m_part.model ? model_head(m_part.model)->sketch_view_count : 0;
    // a hidden view is listed among the views it could be linked to, never offered
    if (m_part.model && view_is_hidden(m_part.model, m_part.view_index)) {
        const std::vector<int> hidden = hidden_views(m_part.model);
        state.own_underlay_item = id_underlay_view_first + 1 +
                                  static_cast<int>(std::find(hidden.begin(), hidden.end(), m_part.view_index) - hidden.begin());
    }
    state.game_state = run_ctx->run_state;
    state.game_can_go_on = game_is_paused();
    state.documentation_address = !documentation_page_url("").empty();
    if (tag_model_settings *s = m_part.model ? settings_of(m_part.model) : nullptr) {
        state.has_settings = true;
        state.packaged = GetModelOpenFlag() != 0;
        // the packaged-model opener keeps the protection level beside the open flag; the
        // model keeps no copy of its own here, so both readings are that byte
        state.protection_level = *settings_field<uint8_t>(s, settings_package_subtype_byte);
        state.model_protection_level = state.protection_level;
    }
    m_recentModels.clear();
    for (const std::string &path : recent_model_entries()) m_recentModels.push_back(wxString::FromUTF8(path));
    state.recent_models = &m_recentModels;
    return state;
}

int wxPelgorTopWindow::GetModelOpenFlag() const
{
    tag_model_settings *s = m_part.model ? settings_of(m_part.model) : nullptr;
    return s ? s->package_open & 1 : 0;
}

void wxPelgorTopWindow::OnMenu(wxMenuEvent &event)
{
    // the engine works on this window's model while its commands run
    MakeModelCurrent();
    event.Skip();
    // the open event of a pop-up shown over the frame's windows reaches the frame too: the
    // menu bar's rules are not the pop-up's
    if (!m_menuBar || !m_menuBar->HoldsMenu(event.GetMenu())) return;
    if (event.GetMenu() == m_menuBar->m_viewMenu) {
        FillUnderlayViewMenu();
        // the classic-sketch tick is the model's own
        if (wxMenuItem *item = m_menuBar->FindItem(id_old_sketch)) item->Check(IsOldSketchActive());
    }
    m_menuBar->ApplyOpenRules(event.GetMenu(), GetMenuState());
}

void wxPelgorTopWindow::UpdateMenus()
{
    if (!m_menuBar) return;
    tag_menu_state state = GetMenuState();
    for (size_t m = 0; m < m_menuBar->GetMenuCount(); m++) m_menuBar->ApplyOpenRules(m_menuBar->GetMenu(m), state);
    UpdateCommandStates();
}

void wxPelgorTopWindow::UpdateCommandStates()
{
    if (!m_menuBar || m_dying) return;
    tag_menu_state state = GetMenuState();
    m_menuBar->ApplyRulesToAll(state);
    m_menuBar->ApplyToolRules(m_simulationToolBar, state);
    m_menuBar->ApplyToolRules(m_sketchToolBar, state);
    m_menuBar->ApplyToolRules(m_layoutToolBar, state);
    // a model opened from a package is not drawn on: the table greys its tools, and the
    // bar's appearance controls, which are no commands, go with them
    const bool drawable = command_enabled(sketch_tool_lock, state);
    if (m_sketchToolBar && m_sketchToolBar->IsEnabled() != drawable) m_sketchToolBar->Enable(drawable);
    if (m_analysisToolBar) m_analysisToolBar->UpdateToolStates(conditions_now(state));
    if (m_sketchWindow) m_menuBar->ApplyToolRules(m_sketchWindow->GetViewToolBar(), state);
    if (wxPelgorStruxelsWindow *struxels = FindStruxelBrowser(this)) struxels->UpdateTools();
}
