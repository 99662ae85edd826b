// The main window's commands in one table: each command's texts, key, places and the
// conditions it needs. Menus (as they open), tool bars (at idle), keys and pop-up menus
// all enable a command by the same test: its needed conditions are among those that hold.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "gui/mainwindow/command_ids.h"

struct tag_menu_state;

// Conditions a command may need, one bit each. Derived conditions (editable, copying
// allowed) are single bits too, so that every rule is one mask.
enum command_condition : uint64_t {
    cond_not_busy = 1ull << 0,          // no live run, no game, no simulation set-up open
    cond_idle = 1ull << 1,              // the run mode is idle (the set-up dialog may be open)
    cond_live = 1ull << 2,              // live simulation is on
    cond_game = 1ull << 3,              // a game is running
    cond_game_can_go_on = 1ull << 4,    // the game holds a pause short of its final time
    cond_game_can_back_up = 1ull << 5,  // the game is paused past its first pause
    cond_not_packaged = 1ull << 6,      // the model was not opened from a package
    cond_copy_allowed = 1ull << 7,      // not packaged, or its protection leaves copying free
    cond_save_copy_allowed = 1ull << 8, // not packaged, or an unprotected package
    cond_model = 1ull << 9,             // a model with its settings record is open
    cond_selection = 1ull << 10,        // objects are selected on the sketch
    cond_can_undo = 1ull << 11,
    cond_can_redo = 1ull << 12,
    cond_can_paste = 1ull << 13,        // copied sketch structure is kept
    cond_model_text_file = 1ull << 14,  // the model file is model text
    cond_publishable_file = 1ull << 15, // the model file's kind can be published
    cond_variable_words = 1ull << 16,   // variable words are among the selected objects
    cond_variable_selected = 1ull << 17,// the selection is one variable
    cond_workbench_variable = 1ull << 18,
    cond_a_view = 1ull << 19,
    cond_two_views = 1ull << 20,
    cond_move_tool = 1ull << 21,        // the move (or right-click) tool is current
    cond_layout_node = 1ull << 22,      // the selection holds something other than arrows
    cond_layout_one = 1ull << 23,       // with the move tool: one movable object selected
    cond_layout_two = 1ull << 24,       // ... two
    cond_layout_three = 1ull << 25,     // ... three
    cond_sketch_unlocked = 1ull << 26,  // no simulation set-up holds the sketch
    cond_toolbar_writable = 1ull << 27, // the analysis tool bar is not read-only
    cond_documentation = 1ull << 28,    // a help page can be opened
    cond_never = 1ull << 29,            // holds in no state: the command is shown, never offered
    // conditions of one item or object, added by its pop-up or bar to the window's mask
    cond_other_view = 1ull << 40,       // a view item names a view other than the one shown
    cond_tool_has_window = 1ull << 41,  // an analysis tool whose output this program shows
};

constexpr uint64_t cond_editable = cond_not_busy | cond_not_packaged;

// Where a command is offered: the menu of the menu bar that holds it (its submenus
// included), and the tool bar (the view bar under the sketch; bar_popup for the pop-up
// menus of the bars and the sketch; bar_struxels the Struxels pane's). The builders give the
// order within each.
enum command_menu : uint8_t {
    menu_none, menu_file, menu_edit, menu_view, menu_layout, menu_model, menu_simulate,
    menu_tools, menu_windows, menu_window, menu_help,
};
enum command_bar : uint8_t {
    bar_none, bar_simulation, bar_sketch, bar_layout, bar_view, bar_popup, bar_struxels,
};

struct tag_command_row {
    int first_id, last_id;   // one command, or a family of ids under one rule
    uint64_t needs;          // every condition that must hold for it to be offered
    long label, help;        // menu texts (message keys); 0 where the item builds its text itself
    int accel_flags, accel_key;  // the frame's standing key for it; 0 for none
    command_menu menu;
    command_bar bar;
    // the tool's texts (message keys) on its tool bar; in the live tool set, where that set
    // shows the tool otherwise; 0 where it has no tool or the tool builds its text itself
    long tool_label = 0, tool_help = 0;
    long live_label = 0, live_help = 0;
};

// The row of command id; null when no row holds it (such a command is always offered).
const tag_command_row *find_command_row(int id);
// The table's own rows, in order, and how many there are.
const tag_command_row *command_rows(int *count);

// The conditions that hold in state.
uint64_t conditions_now(const tag_menu_state &state);
// The conditions of item id itself in state (a view item that is not the shown view's own).
uint64_t item_conditions(int id, const tag_menu_state &state);
// Whether command id may be used when the conditions in holding hold.
bool command_enabled(int id, uint64_t holding);
// The same in state: the window's conditions and the item's own.
bool command_enabled(int id, const tag_menu_state &state);

// The label of command id from its row, or empty.
wxString command_label(int id);
wxString command_help(int id);
// The texts of command id's tool, in the live tool set when live_set; empty without them.
wxString command_tool_label(int id, bool live_set = false);
wxString command_tool_help(int id, bool live_set = false);

// Adds a row for a test: the next lookups and every place that asks find it.
void add_command_row_for_test(const tag_command_row &row);
void remove_command_rows_for_test();
