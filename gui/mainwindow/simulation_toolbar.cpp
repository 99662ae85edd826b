// The simulation tool bar of the main window: its pane, its controls (the run-name box and
// the gaming controls), its tool sets, its right-click menu and the menu items that follow
// live mode.
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <cstdlib>
#include <cstring>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/subscripts_panel_messages.h"
#include "gui/app_support/game_messages.h"
#include "gui/app_support/run_mode.h"

namespace {
// Widths are in device-independent pixels and go through FromDIP before use, so 300 becomes 450
// real pixels on a display scaled to 150%.
constexpr int run_name_width = 300;
constexpr int game_time_width = 100;
constexpr int game_time_blanks = 35;

// Commands not named among the menu's: 6006 is a File command no menu offers, 6079 and 6080 dock the
// simulation tool bar left and right (bound, offered by no menu).
enum {
    id_file_reserved = 6006,
    id_dock_simulation_left = 6079,
    id_dock_simulation_right = 6080,
};

// The tools' texts are the command table's.
struct tool_row {
    // The zero and negative values are markers that RebuildSimulationToolBar interprets before it
    // looks up a command, so they must never reach AddTool or the command table.
    int id;             // 0: a separator; -1: the run-name label; -2: the run-name box
    const char *icon;
};

// The normal set, then the common tail (after a separator).
const tool_row normal_set[] = {
    {id_new_model, "add-file.svg"},
    {id_open_model, "open-folder.svg"},
    {id_save, "diskettecolor.svg"},
    {0, nullptr},
    {id_print_preview, "print.svg"},
    {0, nullptr},
    {id_cut, "cut.svg"},
    {id_copy, "copy.svg"},
    {id_paste, "clipboard.svg"},
    {0, nullptr},
    {id_undo, "left.svg"},
    {id_redo, "right.svg"},
    {0, nullptr},
    {id_simulation_control, "control-panel.svg"},
    {-1, nullptr},
    {-2, nullptr},
    {id_run_name_file, "open-folder.svg"},
    {id_run_comment, "comment_blue_outline.svg"},
    {0, nullptr},
    {id_simulate, "play_simulate_modded.svg"},
    {id_live_tool, "play_drevlin_modded.svg"},
    {id_plausor, "play_plausor.svg"},
    {id_start_game, "play_game.svg"},
};
// Added after the separator in normal, live and gaming mode alike, so a tool placed here shows
// whatever the run mode is.
const tool_row common_tail[] = {
    {id_show_outputs, "line-chart-show.svg"},
    {id_hide_outputs, "line-chart-hide.svg"},
    {id_close_outputs, "line-chart-closeall.svg"},
    {0, nullptr},
    {id_subscripts_pane, "txt-file-format.svg"},
    {id_control_panel, "tools.svg"},
    {id_error_list, "errorlist.svg"},
    {id_project_explorer, "folders.svg"},
};

// The tool texts without mnemonics and accelerators.
wxString plain(const wxString &text) { return wxStripMenuCodes(text); }
}  // namespace

// Makes the bar, its controls and their bindings, but adds no tools; RebuildSimulationToolBar does
// that and returns early until this has run. The menu bar must already exist, because commands are
// bound through it.
void wxPelgorTopWindow::CreateSimulationToolBar()
{
    long style = wxAUI_TB_OVERFLOW | wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND | toolbar_label_style();
    m_simulationToolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    wxAuiToolBar *bar = m_simulationToolBar;

    wxString blanks(wxS(' '), game_time_blanks);
    m_gameTimeLabel = new wxStaticText(bar, wxID_ANY, GetMessageText(key_game_time) + wxS(" =") + blanks,
                                       wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    // The gaming controls are made once as children of the bar and start hidden. A control that is
    // a child but not among the current tools would otherwise be drawn over the bar.
    m_gameTimeLabel->SetSize(FromDIP(game_time_width), -1);
    m_gameTimeLabel->Hide();
    m_gameEntryLabel = new wxStaticText(bar, wxID_ANY, GetMessageText(key_game_entry));
    m_gameEntryLabel->Hide();
    m_gameEntryBox = new wxTextCtrl(bar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                    wxDefaultValidator, wxS("text"));
    m_gameEntryBox->Hide();
    m_runNameLabel = new wxStaticText(bar, wxID_ANY, GetMessageText(key_run_name_label));
    // Without wxTE_PROCESS_ENTER the box would send no wxEVT_TEXT_ENTER, and the Enter key would
    // not start a simulation through OnRunNameEnter.
    m_runNameControl = new wxTextCtrl(bar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    m_runNameControl->SetFont(m_runNameControl->GetFont().Bold());
    m_runNameControl->SetMinSize(wxSize(FromDIP(run_name_width), -1));
    m_runNameControl->SetToolTip(GetMessageText(key_run_name_tooltip));
    m_runNameControl->Bind(wxEVT_ENTER_WINDOW, &wxPelgorTopWindow::OnRunNameEnterWindow, this);
    m_runNameControl->Bind(wxEVT_LEAVE_WINDOW, &wxPelgorTopWindow::OnRunNameLeaveWindow, this);
    m_runNameControl->Bind(wxEVT_TEXT, &wxPelgorTopWindow::OnRunNameText, this);
    m_runNameControl->Bind(wxEVT_TEXT_ENTER, &wxPelgorTopWindow::OnRunNameEnter, this);
    bar->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &wxPelgorTopWindow::OnSimulationToolBarRightClick, this);
    // the menu offers what is bound through it
    m_menuBar->BindCommand(this, id_simulate, &wxPelgorTopWindow::OnSimulate);
    m_menuBar->BindCommand(this, id_run_name_file, &wxPelgorTopWindow::OnChooseRunNameFile);
    m_menuBar->BindCommand(this, id_toolbar_simulation, &wxPelgorTopWindow::OnToggleSimulationToolBar);
    // All four sides share one handler, which reads the side from the command id, so a new docking
    // command needs both a binding here and a case there.
    for (int id : {int(id_dock_simulation_top), int(id_dock_simulation_left), int(id_dock_simulation_right),
                   int(id_dock_simulation_bottom)})
        m_menuBar->BindCommand(this, id, &wxPelgorTopWindow::OnDockSimulationToolBar);
    BindGameCommands();
    BindLiveCommands();
    // Bound to the id of this one timer, so that ticks of other timers owned by the window do not
    // land in OnWaitCheck.
    Bind(wxEVT_TIMER, &wxPelgorTopWindow::OnWaitCheck, this, m_waitCheck.GetId());
    SetToolBarDisabledBitmaps(bar);
    bar->Realize();
}

// Empties the bar and fills it for the current run mode: the mode's own set, a separator, then the
// common tail. It can be called repeatedly, since the label and text controls are kept and only
// the tool entries are made anew.
void wxPelgorTopWindow::RebuildSimulationToolBar()
{
    wxAuiToolBar *bar = m_simulationToolBar;
    if (!bar) return;
    // Holds back painting until the matching Thaw, so the half-filled bar is not seen. An early
    // return added between the two would leave the bar frozen.
    bar->Freeze();
    bar->ClearTools();
    bar->Realize();
    // Puts the controls back to the normal state first: game controls hidden, run-name controls
    // shown. The mode-specific calls below start from this state whatever mode was active before.
    m_gameTimeLabel->Hide();
    m_gameEntryLabel->Hide();
    m_gameEntryBox->Hide();
    m_runNameLabel->Show();
    m_runNameControl->Show();
    int size = sketch_icon_size();
    wxSize bitmap_size(FromDIP(size), FromDIP(size));
    // the live set comes with its mode; a game has its own set
    if (m_runMode == run_mode_game) AddGamingTools(bitmap_size);
    if (m_runMode == run_mode_live) AddLiveTools(bitmap_size);
    for (const tool_row &row : normal_set) {
        // In gaming and live mode the first pass leaves the loop at once, as those tools are
        // already in place. The common tail is still added, because it has a loop of its own.
        if (m_runMode == run_mode_game || m_runMode == run_mode_live) break;
        switch (row.id) {
        case 0: bar->AddSeparator(); break;
        case -1: bar->AddControl(m_runNameLabel); break;
        case -2:
            m_runNameControl->SetSize(FromDIP(run_name_width), -1);
            bar->AddControl(m_runNameControl);
            break;
        default:
            // The table's texts are written for menus, so plain turns a text such as
            // "&Save\tCtrl+S" into "Save" before it is used as a label or help.
            bar->AddTool(row.id, plain(command_tool_label(row.id)),
                         LoadToolBitmap(wxString::FromUTF8(row.icon), bitmap_size.x, bitmap_size.y),
                         plain(command_tool_help(row.id)));
            break;
        }
    }
    bar->AddSeparator();
    // The lookup guards against sets without the live tool. The pressed state has to be set again
    // here because clearing the tools lost it.
    if (bar->FindTool(id_live_tool)) bar->ToggleTool(id_live_tool, IsLiveSimulationOn());
    for (const tool_row &row : common_tail) {
        if (row.id == 0) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(row.id, plain(command_tool_label(row.id)),
                     LoadToolBitmap(wxString::FromUTF8(row.icon), bitmap_size.x, bitmap_size.y),
                     plain(command_tool_help(row.id)));
    }
    // the control panel tool's arrow lists the pages; a refill binds it again
    bar->SetToolDropDown(id_control_panel, true);
    // Unbinding first keeps one handler entry however often the bar is refilled. On the first fill
    // there is nothing to unbind, and Unbind merely returns false.
    bar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnToolsDropDown, this, id_control_panel);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnToolsDropDown, this, id_control_panel);
    // the subscripts tool's arrow offers the pane's settings
    bar->SetToolDropDown(id_subscripts_pane, true);
    bar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnSubscriptsToolDropDown, this, id_subscripts_pane);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnSubscriptsToolDropDown, this, id_subscripts_pane);
    // a tool whose command has no handler yet shows disabled
    UpdateMenus();
    SetToolBarDisabledBitmaps(bar);
    // The tools have to be realized before the pane is measured, as GetBestSize below depends on
    // the layout worked out here.
    bar->Realize();
    bar->Layout();
    bar->Thaw();
    bar->Refresh();
    // the pane takes the size of the tools it now holds
    wxAuiPaneInfo &pane = m_auiManager.GetPane(bar);
    if (pane.IsOk()) pane.BestSize(bar->GetBestSize()).MinSize(bar->GetBestSize());
    // Changes to a pane's info take effect on screen only when the manager is updated.
    m_auiManager.Update();
}

// The live items have no refresh of their own; the whole menu state is worked out again.
void wxPelgorTopWindow::UpdateLiveMenuItems()
{
    UpdateMenus();
}

// Copies the model's current run name into the box. With no box or no model settings the shown
// text stays as it was.
void wxPelgorTopWindow::RefreshRunNameFromModel()
{
    tag_model_settings *s = settings_of(m_part.model);
    if (!m_runNameControl || !s) return;
    // ChangeValue sends no wxEVT_TEXT, so OnRunNameText does not treat a name read from the model
    // as one the user typed.
    m_runNameControl->ChangeValue(wxString::FromUTF8(current_run_name(s)));
}

void wxPelgorTopWindow::OnRunNameEnterWindow(wxMouseEvent &event)
{
    // Skipping lets the text control go on with its own handling of the mouse event.
    event.Skip();
    DoGiveHelp(GetMessageText(key_run_name_status_help), true);
}

void wxPelgorTopWindow::OnRunNameLeaveWindow(wxMouseEvent &event)
{
    event.Skip();
    // The empty text with false ends the help that OnRunNameEnterWindow put up.
    DoGiveHelp(wxString(), false);
}

void wxPelgorTopWindow::OnRunNameEnter(wxCommandEvent &event)
{
    OnSimulate(event);
}

// Lets the user pick a run by file and puts its name, without extension, into the box. Nothing is
// written to disk here, and cancelling leaves the box alone.
void wxPelgorTopWindow::OnChooseRunNameFile(wxCommandEvent &)
{
    if (!m_part.model || !m_runNameControl) return;
    // A model that has no path yet has no folder, so the dialog starts in the current directory.
    wxString folder = m_modelPath.empty() ? wxGetCwd() : wxFileName(m_modelPath).GetPath();
    // A save dialog is used because the run may not exist yet; choosing an existing file asks for
    // confirmation.
    wxFileDialog dialog(this, GetMessageText(key_run_name_file_title), folder, wxString(),
                        GetMessageText(key_run_file_filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName chosen(dialog.GetPath());
    chosen.ClearExt();
    wxString name = chosen.GetFullPath();
    // a run inside the model's folder is named relative to it
    if (!folder.empty() && name.Left(folder.length()).IsSameAs(folder, false)) {
        name = name.Mid(folder.length());
        // The folder normally comes without a trailing separator, so one is left in front: with
        // "C:\models" (9 characters), "C:\models\runs\base" is cut to "\runs\base" and then to
        // "runs\base". A root folder such as "C:\" already ends in one, hence the test.
        if (!name.empty() && wxFileName::IsPathSeparator(name[0])) name = name.Mid(1);
    }
    // SetValue, unlike ChangeValue, sends wxEVT_TEXT, so OnRunNameText handles the chosen name
    // just like a typed one.
    m_runNameControl->SetValue(name);
}

// Entries for the clicked tool come first, then those shared by the whole bar. A click beside the
// tools matches neither test and gets the shared part only.
void wxPelgorTopWindow::OnSimulationToolBarRightClick(wxAuiToolBarEvent &event)
{
    wxMenu menu;
    if (event.GetToolId() == id_error_list) {
        menu.Append(id_syntax_panel_settings, GetMessageText(key_errlist_settings_title));
        menu.AppendSeparator();
    }
    if (event.GetToolId() == id_control_panel) {
        menu.Append(id_control_panel_settings, GetMessageText(key_control_panel_settings));
        menu.AppendSeparator();
    }
    menu.Append(id_toolbar_preferences, GetMessageText(key_toolbar_preferences));
    menu.AppendSeparator();
    menu.Append(id_dock_simulation_top, GetMessageText(key_dock_top));
    menu.Append(id_dock_simulation_bottom, GetMessageText(key_dock_bottom));
    PopupToolBarMenu(&menu, m_simulationToolBar);
}

void wxPelgorTopWindow::OnDockSimulationToolBar(wxCommandEvent &event)
{
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_simulationToolBar);
    // GetPane returns an invalid pane rather than null when the bar is not managed, so this test
    // must come before any change.
    if (!pane.IsOk()) return;
    switch (event.GetId()) {
    case id_dock_simulation_top: pane.Top(); break;
    case id_dock_simulation_left: pane.Left(); break;
    case id_dock_simulation_right: pane.Right(); break;
    default: pane.Bottom(); break;
    }
    // Choosing a side only records the direction; Dock also brings back a bar that was floating.
    pane.Dock();
    m_auiManager.Update();
}

void wxPelgorTopWindow::OnToggleSimulationToolBar(wxCommandEvent &)
{
    // Here the pane is found by name, not by window, so this message text has to equal the name
    // under which the pane was added to the manager.
    wxAuiPaneInfo &pane = m_auiManager.GetPane(GetMessageText(key_dock_simulation));
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    m_auiManager.Update();
}
