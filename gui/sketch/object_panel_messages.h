// Message keys of the floating object panels and their panes (texts msg_gui_panel_... in
// messages.tsv). PELGOR_OBJECT_PANEL_MESSAGE_ROWS joins them in the message key table.
#pragma once

// Pane names and captions; a pane is found again by its name.
constexpr long key_pane_io_object = 4553;
// No two constants in this header share a value, so a key leads to one row of the table below.
constexpr long key_pane_comment_editor = 5182;
constexpr long key_pane_variable_options = 5294;
constexpr long key_pane_arrow_options = 5307;
constexpr long key_pane_valve_options = 5324;

// Text position and alignment entries.
constexpr long key_text_place_default = 3242;
// The place keys form no single run: below and above are 1231 and 1232, left and right are 721 and
// 722, and the default is 3242. A list position therefore cannot be turned into a key by adding to
// the first one; each entry has to be named.
constexpr long key_text_place_below = 1231;
constexpr long key_text_place_left = 721;
constexpr long key_text_place_above = 1232;
constexpr long key_text_place_right = 722;
constexpr long key_align_centre_entry = 718;

// Labels shared by the panels.
constexpr long key_panel_appearance = 96000;
// The labels mix low keys with the run from 96000 to 96003, so their order here says nothing about
// their values.
constexpr long key_panel_hide_shadow = 5018;
constexpr long key_panel_font = 4301;
constexpr long key_panel_default = 96001;
constexpr long key_panel_colour_button = 3243;
constexpr long key_panel_text_group = 5017;
constexpr long key_panel_text_position = 5011;
constexpr long key_panel_alignment = 5186;
constexpr long key_panel_close = 96002;
constexpr long key_panel_text_too_long = 96003;

// Undo descriptions of the panels' changes.
constexpr long key_undo_shape = 96010;
// The undo keys run from 96010 to 96017 without a gap, apart from the label keys that end at
// 96003.
constexpr long key_undo_text_position = 96011;
constexpr long key_undo_text_alignment = 96012;
constexpr long key_undo_hide_shadow = 96013;
constexpr long key_undo_panel_font = 96014;
constexpr long key_undo_font_colour = 96015;
constexpr long key_undo_fill_colour = 96016;
constexpr long key_undo_outline_colour = 96017;

// Each constant above has one row here, and a new one needs its own row to be joined in the table.
// The msg_gui_panel_ names are looked up only where the macro is expanded, so this header does not
// declare them. The last row has neither comma nor backslash: a table that goes on after the macro
// supplies the comma itself. A line comment inside the list would swallow the rows after it, since
// the backslashes join them into one line.
#define PELGOR_OBJECT_PANEL_MESSAGE_ROWS \
    {msg_gui_panel_io_object, key_pane_io_object}, \
    {msg_gui_panel_comment_editor, key_pane_comment_editor}, \
    {msg_gui_panel_variable_options, key_pane_variable_options}, \
    {msg_gui_panel_arrow_options, key_pane_arrow_options}, \
    {msg_gui_panel_valve_options, key_pane_valve_options}, \
    {msg_gui_panel_place_default, key_text_place_default}, \
    {msg_gui_panel_place_below, key_text_place_below}, \
    {msg_gui_panel_place_left, key_text_place_left}, \
    {msg_gui_panel_place_above, key_text_place_above}, \
    {msg_gui_panel_place_right, key_text_place_right}, \
    {msg_gui_panel_align_centre, key_align_centre_entry}, \
    {msg_gui_panel_appearance, key_panel_appearance}, \
    {msg_gui_panel_hide_shadow, key_panel_hide_shadow}, \
    {msg_gui_panel_font, key_panel_font}, \
    {msg_gui_panel_default, key_panel_default}, \
    {msg_gui_panel_colour_button, key_panel_colour_button}, \
    {msg_gui_panel_text_group, key_panel_text_group}, \
    {msg_gui_panel_text_position, key_panel_text_position}, \
    {msg_gui_panel_alignment, key_panel_alignment}, \
    {msg_gui_panel_close, key_panel_close}, \
    {msg_gui_panel_text_too_long, key_panel_text_too_long}, \
    {msg_gui_panel_undo_shape, key_undo_shape}, \
    {msg_gui_panel_undo_text_position, key_undo_text_position}, \
    {msg_gui_panel_undo_text_alignment, key_undo_text_alignment}, \
    {msg_gui_panel_undo_hide_shadow, key_undo_hide_shadow}, \
    {msg_gui_panel_undo_font, key_undo_panel_font}, \
    {msg_gui_panel_undo_font_colour, key_undo_font_colour}, \
    {msg_gui_panel_undo_fill_colour, key_undo_fill_colour}, \
    {msg_gui_panel_undo_outline_colour, key_undo_outline_colour}
