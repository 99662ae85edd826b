// The main window's menu bar: every menu and item with its command id, the record of which
// commands have a handler, and the rules that enable items each time a menu opens.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "engine/sketch/sketch_view.h"
#include "gui/app_support/run_mode.h"
#include "gui/app_support/wxPelgorMenu.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"

// What the enabling rules read; the frame fills it each time it updates its commands.
struct tag_menu_state {
    int run_mode = run_mode_idle;    // the frame's run mode
    bool sim_control_open = false;   // the simulation control dialog is shown
    bool packaged = false;           // opened from a packaged model
    int protection_level = 0;        // packaged-model protection of the settings record
    int model_protection_level = 0;  // the copy kept in the model record
    bool has_settings = false;       // the model has a settings record
    wxString model_file_name;
    int selected_count = 0;          // objects selected on the sketch
    bool move_tool = false;          // the move tool is the current sketch tool
    int layout_objects = 0;          // distinct movable objects selected (count_layout_objects)
    bool layout_any_node = false;    // the selection holds something other than arrows
    bool toolbar_read_only = false;  // the analysis tool bar is read-only
    bool can_undo = false;           // an undo point before the current one
    bool can_redo = false;           // an undo point after it
    bool workbench_variable = false; // the workbench names a variable of the model
    bool variable_selected = false;  // the selection is one variable word (with its valve)
    int variable_words_selected = 0; // variable words among the selected objects
    bool can_paste = false;          // copied sketch structure is kept
    int view_count = 0;              // views of the model shown
    int own_underlay_item = 0;       // the Linked Views item of the hidden view shown, or 0
    int game_state = 0;              // the engine's game state: 2 paused, 4 at the first pause
    bool game_can_go_on = false;     // the game holds a pause short of FINAL TIME
    bool documentation_address = false; // a help page can be opened: an address, or the shipped pages
    // The engine's recent-model list, newest first; null when it keeps none.
    const std::vector<wxString> *recent_models = nullptr;
};

class wxPelgorMainMenuBar : public wxMenuBar {
public:
    wxPelgorMainMenuBar();

    // Binds handler to command id on target and records that the command is built, so
    // the menus offer it. Commands never bound stay disabled whatever the rules say.
    template <class Target, class Method>
    void BindCommand(Target *target, int id, Method method)
    {
        target->Bind(wxEVT_MENU, method, target, id);
        SetCommandBuilt(id);
    }
    template <class Functor>
    void BindCommandTo(wxEvtHandler *target, int id, Functor functor)
    {
        target->Bind(wxEVT_MENU, functor, id);
        SetCommandBuilt(id);
    }
    // For commands bound elsewhere (the application object, a range handler). The item
    // is enabled or disabled at once; the next opening of its menu applies the rules.
    void SetCommandBuilt(int id, bool built = true);
    bool IsCommandBuilt(int id) const;

    // Sets the items of menu from state and disables those without a handler; the File
    // menu also gets the recent models.
    void ApplyOpenRules(wxMenu *menu, const tag_menu_state &state);
    // true when menu is one of this bar's menus or their submenus; false for a pop-up menu,
    // which its own window sets (apply_command_rules) as it fills it.
    bool HoldsMenu(const wxMenu *menu) const;
    // Sets the items of every menu by the rules, the recent models left as they are: the
    // accelerators of disabled items do nothing, so the items follow the state at once.
    void ApplyRulesToAll(const tag_menu_state &state);
    // Sets each tool of bar with a command id by the same rules as its menu item. true when
    // a tool changed (the bar then wants drawing again).
    bool ApplyToolRules(wxAuiToolBar *bar, const tag_menu_state &state);
    bool ApplyToolRules(wxToolBar *bar, const tag_menu_state &state);

    // Lists the windows in the Window menu under its two commands for all of them: one
    // entry per label, numbered from id_window_entry_first; labels beyond the entry numbers
    // are left out.
    void FillWindowMenu(const std::vector<wxString> &labels);

    // The standing accelerators (hide one level, simulate, next window, preferences) and,
    // when shared_underline is not 0, Ctrl+U for that command.
    static wxAcceleratorTable MakeAccelerators(int shared_underline = 0);

    wxPelgorMenu *m_fileMenu = nullptr;
    wxPelgorMenu *m_editMenu = nullptr;
    wxPelgorMenu *m_hideLevelMenu = nullptr;
    wxPelgorMenu *m_viewMenu = nullptr;
    wxPelgorMenu *m_viewsSubmenu = nullptr;
    unsigned m_viewsSubmenuItemID = 0;
    wxPelgorMenu *m_layoutMenu = nullptr;
    wxPelgorMenu *m_modelMenu = nullptr;
    wxPelgorMenu *m_simulateMenu = nullptr;
    wxPelgorMenu *m_toolsMenu = nullptr;
    wxPelgorMenu *m_windowMenu = nullptr;
    unsigned m_sizeSubmenuItemID = 0;
    unsigned m_alignSubmenuItemID = 0;

private:
    void FillEditMenu();
    void FillViewMenu();
    void FillRecentModels(const tag_menu_state &state);
    // Sets every item of menu and its submenus by the command table; true when one is enabled.
    bool ApplyRules(wxMenu *menu, const tag_menu_state &state);
    bool ApplyRules(wxMenu *menu, const tag_menu_state &state, uint64_t holding);
    // A command with a handler whose conditions, the window's in holding and the item's own,
    // hold.
    bool ItemOffered(int id, const tag_menu_state &state, uint64_t holding) const;
    // Disables the items of menu without a handler; true when any item has one.
    bool DisableUnbuilt(wxMenu *menu);

    std::set<int> m_built;
};

// Sets the items of a pop-up menu by the command table in state (items without a row stay
// offered): the pop-ups of the tool bars and the sketch follow the rules of the menu bar.
void apply_command_rules(wxMenu *menu, const tag_menu_state &state);

// Counts the distinct objects of selection (object numbers of view) that layout commands
// move: arrows do not count, and a valve with its attached variable word counts once.
// any_node, when given, tells whether anything but arrows is selected.
int count_layout_objects(tag_sketch_view *view, const std::vector<int> &selection, bool *any_node);
