// Message keys of the analysis tool windows: the tool option dialogs, the toolbar editor,
// the Trovent tree and the question dialog (texts msg_gui_tw_... in messages.tsv, joined to
// these keys in the message key table).
#pragma once

// Gives the analysis tool windows' texts fixed numeric keys, so code can name a text by a constant
// and leave the wording to the message table. The keys form two unbroken runs, 32210 to 32312 and
// 62600 to 62622, with no number used twice. The second run also has a macro that pairs its keys
// with their message identifiers, ready to be spliced into a table. The constants have internal
// linkage, so several source files can include them without clashing at link time.
constexpr long key_tw_tool_group = 32210;
constexpr long key_tw_tool_name = 32211;
constexpr long key_tw_tool_auto = 32212;
constexpr long key_tw_tool_options_title = 32213;
constexpr long key_tw_ok = 32214;
constexpr long key_tw_cancel = 32215;
constexpr long key_tw_table_group = 32216;
constexpr long key_tw_transposed = 32217;
constexpr long key_tw_number_format = 32218;
constexpr long key_tw_number_format_default = 32219;
constexpr long key_tw_number_format_own = 32220;
constexpr long key_tw_format = 32221;
constexpr long key_tw_font = 32222;
constexpr long key_tw_font_default = 32223;
constexpr long key_tw_font_choose = 32224;
constexpr long key_tw_interval = 32225;
constexpr long key_tw_interval_default = 32226;
constexpr long key_tw_first_width = 32227;
constexpr long key_tw_width_default = 32228;
constexpr long key_tw_width = 32229;
constexpr long key_tw_more = 32230;
constexpr long key_tw_transform = 32231;
constexpr long key_tw_transform_none = 32232;
constexpr long key_tw_transform_change = 32233;
constexpr long key_tw_transform_percent = 32234;
constexpr long key_tw_parameter = 32235;
constexpr long key_tw_equilibrium = 32236;
constexpr long key_tw_relative_tolerance = 32237;
constexpr long key_tw_absolute_tolerance = 32238;
constexpr long key_tw_at_time_box = 32239;
constexpr long key_tw_at_time = 32240;
// The four choices from here run without a gap, 32241 to 32244, followed directly by key_tw_time
// at 32245. A fifth choice cannot be slotted in without renumbering what follows or taking a
// number from the end of the run.
constexpr long key_tw_at_time_current = 32241;
constexpr long key_tw_at_time_axis_start = 32242;
constexpr long key_tw_at_time_axis_end = 32243;
constexpr long key_tw_at_time_other = 32244;
constexpr long key_tw_time = 32245;
constexpr long key_tw_selection_group = 32246;
constexpr long key_tw_selection = 32247;
constexpr long key_tw_selection_workbench = 32248;
constexpr long key_tw_selection_causes = 32249;
constexpr long key_tw_selection_uses = 32250;
constexpr long key_tw_selection_view_selected = 32251;
constexpr long key_tw_selection_view_all = 32252;
// Not the same key as key_tw_selection_view_all just above: 32253 here, 32252 there. Swapping them
// compiles without complaint and shows the wrong text.
constexpr long key_tw_selection_all = 32253;
constexpr long key_tw_listing_dynamic = 32254;
constexpr long key_tw_listing_initial = 32255;
constexpr long key_tw_kinds_group = 32256;
constexpr long key_tw_kinds = 32257;
constexpr long key_tw_levels = 32258;
constexpr long key_tw_auxiliaries = 32259;
constexpr long key_tw_data = 32260;
constexpr long key_tw_initials = 32261;
constexpr long key_tw_constants = 32262;
constexpr long key_tw_lookups = 32263;
constexpr long key_tw_game_inputs = 32264;
constexpr long key_tw_compare_title = 32265;
constexpr long key_tw_compare_group = 32266;
constexpr long key_tw_tolerances = 32267;
constexpr long key_tw_font_group = 32268;
// Easily confused with key_tw_font_default, which is 32223. The two are separate messages, so a
// change to one text leaves the other as it was.
constexpr long key_tw_default_font = 32269;
constexpr long key_tw_help = 32270;
constexpr long key_tw_no_options = 32271;
constexpr long key_tw_menu_options = 32272;
constexpr long key_tw_menu_edit_tools = 32273;
constexpr long key_tw_editor_title = 32274;
constexpr long key_tw_editor_group = 32275;
constexpr long key_tw_available = 32276;
constexpr long key_tw_current = 32277;
// The cat keys are one block of 21, from 32278 here to key_tw_cat_compare at 32298. Counting from
// this one, key_tw_cat_graph is at offset 3 and key_tw_cat_compare at offset 20.
constexpr long key_tw_cat_tree = 32278;
constexpr long key_tw_cat_causes_tree = 32279;
constexpr long key_tw_cat_uses_tree = 32280;
constexpr long key_tw_cat_graph = 32281;
constexpr long key_tw_cat_cumulative = 32282;
constexpr long key_tw_cat_stacked = 32283;
constexpr long key_tw_cat_scatter = 32284;
constexpr long key_tw_cat_scatter_cumulative = 32285;
constexpr long key_tw_cat_scatter_stacked = 32286;
constexpr long key_tw_cat_table = 32287;
constexpr long key_tw_cat_table_transposed = 32288;
constexpr long key_tw_cat_strip = 32289;
constexpr long key_tw_cat_strip_causes = 32290;
constexpr long key_tw_cat_strip_uses = 32291;
constexpr long key_tw_cat_strip_scatter = 32292;
constexpr long key_tw_cat_strip_scatter_causes = 32293;
constexpr long key_tw_cat_strip_scatter_uses = 32294;
constexpr long key_tw_cat_document = 32295;
constexpr long key_tw_cat_loops = 32296;
constexpr long key_tw_cat_units = 32297;
constexpr long key_tw_cat_compare = 32298;
constexpr long key_tw_add = 32299;
constexpr long key_tw_remove = 32300;
constexpr long key_tw_up = 32301;
constexpr long key_tw_down = 32302;
constexpr long key_tw_copy = 32303;
constexpr long key_tw_save = 32304;
constexpr long key_tw_choose_tool_first = 32305;
constexpr long key_tw_save_tool_set = 32306;
constexpr long key_tw_tool_set_files = 32307;
constexpr long key_tw_drevlin = 32308;
constexpr long key_tw_trovent_title = 32309;
constexpr long key_tw_run_holds_model = 32310;
constexpr long key_tw_message = 32311;
// The highest key of the first run. A new key can take 32313 without moving the others; the
// compiler accepts two names with one number, so uniqueness has to be kept by hand.
constexpr long key_tw_question_title = 32312;

// The text-editor tool's options: title, group, the file-type choice and the mask.
constexpr long key_te_title = 62600;
// Keys of this run do not fit a signed 16-bit integer: 62601 would turn into -2935. Keep them in a
// long wherever they are stored or passed.
constexpr long key_te_group = 62601;
constexpr long key_te_file_type = 62602;
constexpr long key_te_custom = 62603;
// The file-type labels start at the very next number, so there is no room for another dialog key
// here. With "All files" at position 0, the label at position p has key 62604 + p: key_te_txt, at
// position 16, is 62620.
constexpr long key_te_mask = 62604;
// The labels of the file-type list, in list order after "All files".
constexpr long key_te_csv = 62605, key_te_cmd = 62606, key_te_cin = 62607, key_te_dat = 62608,
               key_te_ydi = 62609, key_te_ydo = 62610, key_te_gin = 62611, key_te_ygd = 62612,
               key_te_log = 62613, key_te_out = 62614, key_te_rep = 62615, key_te_prm = 62616,
               key_te_lst = 62617, key_te_ysc = 62618, key_te_tab = 62619, key_te_txt = 62620,
               key_te_ycd = 62621, key_te_xml = 62622;
// One brace-enclosed pair for each of the 23 keys of this run, message identifier first. The
// msg_gui_te names are looked up only where the macro is expanded, so they must be declared there
// and not here. The last row has no trailing comma, so an initializer that continues after the
// macro supplies its own. A new key needs a row as well: forgetting it still compiles, but the key
// is then not joined to a text through this list.
#define PELGOR_TEXT_EDITOR_OPTION_MESSAGE_ROWS \
    {msg_gui_te_title, key_te_title}, {msg_gui_te_group, key_te_group}, \
    {msg_gui_te_file_type, key_te_file_type}, {msg_gui_te_custom, key_te_custom}, \
    {msg_gui_te_mask, key_te_mask}, {msg_gui_te_csv, key_te_csv}, {msg_gui_te_cmd, key_te_cmd}, \
    {msg_gui_te_cin, key_te_cin}, {msg_gui_te_dat, key_te_dat}, {msg_gui_te_ydi, key_te_ydi}, \
    {msg_gui_te_ydo, key_te_ydo}, {msg_gui_te_gin, key_te_gin}, {msg_gui_te_ygd, key_te_ygd}, \
    {msg_gui_te_log, key_te_log}, {msg_gui_te_out, key_te_out}, {msg_gui_te_rep, key_te_rep}, \
    {msg_gui_te_prm, key_te_prm}, {msg_gui_te_lst, key_te_lst}, {msg_gui_te_ysc, key_te_ysc}, \
    {msg_gui_te_tab, key_te_tab}, {msg_gui_te_txt, key_te_txt}, {msg_gui_te_ycd, key_te_ycd}, \
    {msg_gui_te_xml, key_te_xml}
