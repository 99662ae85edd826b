// Message keys of the floating object panels and their panes (texts msg_gui_panel_... in
// messages.tsv). PELGOR_OBJECT_PANEL_MESSAGE_ROWS joins them in the message key table.
#pragma once

// Pane names and captions; a pane is found again by its name.
constexpr long key_pane_io_object = 4553;
// A pane is looked up again by its name, so the code that makes a pane and the code that finds it
// have to take the text from the same key. With 5182 on one side and 5294 on the other the search
// would miss the pane.
constexpr long key_pane_comment_editor = 5182;
constexpr long key_pane_variable_options = 5294;
constexpr long key_pane_arrow_options = 5307;
// The pane's caption, apart from key_valve_side_title (4138) and from the undo text
// key_undo_valve_edit (96024).
constexpr long key_pane_valve_options = 5324;

// Text position and alignment entries.
constexpr long key_text_place_default = 3242;
// The place keys don't follow one another: below and above are 1231 and 1232, left and right 721
// and 722, and the default is 3242. A list of places has to name each key, since adding an index
// to the first would land on other texts.
constexpr long key_text_place_below = 1231;
constexpr long key_text_place_left = 721;
constexpr long key_text_place_above = 1232;
constexpr long key_text_place_right = 722;
// Only the centre entry has an alignment key of its own in this group. It is a different text from
// the default place, 3242.
constexpr long key_align_centre_entry = 718;

// Labels shared by the panels.
constexpr long key_panel_appearance = 96000;
// The label of the control; the undo entry for the same setting is key_undo_hide_shadow (96013).
// The two are separate texts, so rewording one leaves the other as it was.
constexpr long key_panel_hide_shadow = 5018;
constexpr long key_panel_font = 4301;
constexpr long key_panel_default = 96001;
constexpr long key_panel_colour_button = 3243;
// Heading of the text group, distinct from key_panel_text_position (5011), which labels one
// setting.
constexpr long key_panel_text_group = 5017;
constexpr long key_panel_text_position = 5011;
constexpr long key_panel_alignment = 5186;
constexpr long key_panel_close = 96002;
// A notice, not a label. It has its own number in the 96000 run next to the shared labels, below
// the undo descriptions that start at 96010.
constexpr long key_panel_text_too_long = 96003;

// Undo descriptions of the panels' changes.
constexpr long key_undo_shape = 96010;
// The undo keys run from 96010 to 96017 in the order of these lines, each for one kind of change,
// so an undo entry can say which setting it takes back.
constexpr long key_undo_text_position = 96011;
constexpr long key_undo_text_alignment = 96012;
constexpr long key_undo_hide_shadow = 96013;
// Its message is msg_gui_panel_undo_font, without the second "panel" of the key's name. The rows
// at the end pair the two by hand, so a name can't be derived from its partner.
constexpr long key_undo_panel_font = 96014;
constexpr long key_undo_font_colour = 96015;
constexpr long key_undo_fill_colour = 96016;
constexpr long key_undo_outline_colour = 96017;

// The variable, arrow and valve panels and the rescale dialog.
constexpr long key_panel_variable_title = 5295;
// The heading is 5284 and its two choices are 5286 and 5287. The number between them, 5285, is the
// pixel label, so heading plus one is not the first choice.
constexpr long key_panel_internal_fill = 5284;
constexpr long key_panel_internal_fill_whole = 5286;
constexpr long key_panel_internal_fill_inner = 5287;
constexpr long key_panel_line_style = 3244;
// The four dash patterns run without a gap from 5289 to 5292, in the order short dash, dot,
// dot-dash, long dash. Their heading, 3244, lies outside that run.
constexpr long key_panel_line_short_dash = 5289;
constexpr long key_panel_line_dot = 5290;
constexpr long key_panel_line_dot_dash = 5291;
constexpr long key_panel_line_long_dash = 5292;
constexpr long key_panel_line_width = 5016;
constexpr long key_panel_pixels = 5285;
// The second run of undo keys, 96020 to 96024, is shared out by panel: three for fill and line
// here, then the arrow edit and the valve edit further down.
constexpr long key_undo_internal_fill = 96020;
constexpr long key_undo_line_style = 96021;
constexpr long key_undo_line_width = 96022;
constexpr long key_panel_arrow_from = 5304;
// Not next to its partner: "from" is 5304 but "to" is 1745, while 5305 is the text for an end that
// is not a variable.
constexpr long key_panel_arrow_to = 1745;
constexpr long key_panel_not_a_variable = 5305;
constexpr long key_panel_double_line = 5306;
constexpr long key_panel_arrowhead = 5296;
constexpr long key_panel_cross_bars = 5297;
constexpr long key_panel_sign = 5298;
constexpr long key_panel_other_sign = 4279;
constexpr long key_panel_sign_place = 5299;
// The four places of the sign are numbered by side, then by head or bend: 5300 plus 2 for the
// right side plus 1 for the bend. Right side at the bend gives 5300 + 2 + 1 = 5303. Reordering
// these values would break that pattern.
constexpr long key_panel_sign_head_left = 5300;
constexpr long key_panel_sign_bend_left = 5301;
constexpr long key_panel_sign_head_right = 5302;
constexpr long key_panel_sign_bend_right = 5303;
// One description covers an arrow edit as a whole, unlike the fill, line style and line width
// changes, which have one each.
constexpr long key_undo_arrow_edit = 96023;
constexpr long key_panel_name_position = 4143;
constexpr long key_undo_valve_edit = 96024;
constexpr long key_rescale_horizontal = 4761;
constexpr long key_rescale_positions = 4762;
constexpr long key_rescale_sizes = 4763;
constexpr long key_rescale_vertical = 4764;
// The rescale labels run from 4761 to 4766, but the choice of all views is 84, so the two view
// choices can't be reached from each other by counting.
constexpr long key_rescale_same = 4765;
constexpr long key_rescale_current_view = 4766;
constexpr long key_rescale_all_views = 84;
// Vertical comes first here (1507, then 1508), while among the labels horizontal comes first
// (4761, then 4764). Picking an error text by the label's order would blame the wrong direction.
constexpr long key_rescale_bad_vertical = 1507;
constexpr long key_rescale_bad_horizontal = 1508;
constexpr long key_undo_rescale = 76;
constexpr long key_rescale_failed = 96026;
// The title is 4138 and its undo text is the number below it, 4137.
constexpr long key_valve_side_title = 4138;
constexpr long key_undo_valve_side = 4137;
// Undo points of the classic options dialogs a Shift+right click opens.
constexpr long key_undo_classic_variable = 4148;
// The classic dialogs have undo texts apart from the panels': an arrow changed there is 4149, one
// changed in the panel 96023. The variable and the arrow are neighbours, 4148 and 4149; this one
// is 4121.
constexpr long key_undo_classic_io_object = 4121;
constexpr long key_undo_classic_arrow = 4149;

// The subscript range selection dialog.
constexpr long key_ranges_group = 96030;
// The title, new and twice texts are consecutive, 5887 to 5889, but the group and position labels
// are not part of that run.
constexpr long key_ranges_position = 454;
constexpr long key_ranges_title = 5887;
constexpr long key_ranges_new = 5888;
constexpr long key_ranges_twice = 5889;

// Each row is a pair of message and key. The list ends without a comma, so a user that puts more
// rows after it has to add one. The msg_gui_panel_ names are needed only where the macro is
// expanded, not where this header is included. A new key needs a row here too, or this list won't
// carry it into the table. Every row but the last needs its comma and backslash, and a line
// comment inside would swallow the rows after it, because the lines are joined before comments are
// removed.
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
    {msg_gui_panel_undo_outline_colour, key_undo_outline_colour}, \
    {msg_gui_panel_variable_title, key_panel_variable_title}, \
    {msg_gui_panel_internal_fill, key_panel_internal_fill}, \
    {msg_gui_panel_internal_fill_whole, key_panel_internal_fill_whole}, \
    {msg_gui_panel_internal_fill_inner, key_panel_internal_fill_inner}, \
    {msg_gui_panel_line_style, key_panel_line_style}, \
    {msg_gui_panel_line_short_dash, key_panel_line_short_dash}, \
    {msg_gui_panel_line_dot, key_panel_line_dot}, \
    {msg_gui_panel_line_dot_dash, key_panel_line_dot_dash}, \
    {msg_gui_panel_line_long_dash, key_panel_line_long_dash}, \
    {msg_gui_panel_line_width, key_panel_line_width}, \
    {msg_gui_panel_pixels, key_panel_pixels}, \
    {msg_gui_panel_undo_internal_fill, key_undo_internal_fill}, \
    {msg_gui_panel_undo_line_style, key_undo_line_style}, \
    {msg_gui_panel_undo_line_width, key_undo_line_width}, \
    {msg_gui_panel_arrow_from, key_panel_arrow_from}, \
    {msg_gui_panel_arrow_to, key_panel_arrow_to}, \
    {msg_gui_panel_not_a_variable, key_panel_not_a_variable}, \
    {msg_gui_panel_double_line, key_panel_double_line}, \
    {msg_gui_panel_arrowhead, key_panel_arrowhead}, \
    {msg_gui_panel_cross_bars, key_panel_cross_bars}, \
    {msg_gui_panel_sign, key_panel_sign}, \
    {msg_gui_panel_other_sign, key_panel_other_sign}, \
    {msg_gui_panel_sign_place, key_panel_sign_place}, \
    {msg_gui_panel_sign_head_left, key_panel_sign_head_left}, \
    {msg_gui_panel_sign_bend_left, key_panel_sign_bend_left}, \
    {msg_gui_panel_sign_head_right, key_panel_sign_head_right}, \
    {msg_gui_panel_sign_bend_right, key_panel_sign_bend_right}, \
    {msg_gui_panel_undo_arrow_edit, key_undo_arrow_edit}, \
    {msg_gui_panel_name_position, key_panel_name_position}, \
    {msg_gui_panel_undo_valve_edit, key_undo_valve_edit}, \
    {msg_gui_panel_rescale_horizontal, key_rescale_horizontal}, \
    {msg_gui_panel_rescale_positions, key_rescale_positions}, \
    {msg_gui_panel_rescale_sizes, key_rescale_sizes}, \
    {msg_gui_panel_rescale_vertical, key_rescale_vertical}, \
    {msg_gui_panel_rescale_same, key_rescale_same}, \
    {msg_gui_panel_rescale_current_view, key_rescale_current_view}, \
    {msg_gui_panel_rescale_all_views, key_rescale_all_views}, \
    {msg_gui_panel_rescale_bad_vertical, key_rescale_bad_vertical}, \
    {msg_gui_panel_rescale_bad_horizontal, key_rescale_bad_horizontal}, \
    {msg_gui_panel_undo_rescale, key_undo_rescale}, \
    {msg_gui_panel_rescale_failed, key_rescale_failed}, \
    {msg_gui_panel_valve_side_title, key_valve_side_title}, \
    {msg_gui_panel_undo_valve_side, key_undo_valve_side}, \
    {msg_gui_panel_ranges_group, key_ranges_group}, \
    {msg_gui_panel_ranges_position, key_ranges_position}, \
    {msg_gui_panel_ranges_title, key_ranges_title}, \
    {msg_gui_panel_ranges_new, key_ranges_new}, \
    {msg_gui_panel_ranges_twice, key_ranges_twice}, \
    {msg_gui_panel_undo_classic_variable, key_undo_classic_variable}, \
    {msg_gui_panel_undo_classic_io_object, key_undo_classic_io_object}, \
    {msg_gui_panel_undo_classic_arrow, key_undo_classic_arrow}
