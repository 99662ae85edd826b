// Message keys of the model dialogs (texts msg_gui_dlg_... in messages.tsv). Each key is
// the number of its text; PELGOR_DIALOG_MESSAGE_ROWS joins them in the message key table.
#pragma once

// Numbers the texts of the model dialogs in one unbroken run, 32000 to 32163, and pairs each
// number with its msg_gui_dlg_ constant in the row macro at the end. Dialog code uses the key; the
// table that expands the macro leads from the key to the text. The part of the name after key_dlg_
// shows which dialog a key belongs to, but one dialog's keys need not lie together. A new text
// needs a constant here and a row in the macro, and the next number after the run is 32164.
constexpr long key_dlg_import_title = 32000;
constexpr long key_dlg_import_layout_file = 32001;
// Two pairs of label and tip: 32002 with its tip 32003, and 32004 with its tip 32005. The same two
// actions have further keys for titles, 32034 and 32035, so a change of wording may concern three
// texts for each.
constexpr long key_dlg_import_open = 32002;
constexpr long key_dlg_import_open_tip = 32003;
constexpr long key_dlg_import_save = 32004;
constexpr long key_dlg_import_save_tip = 32005;
constexpr long key_dlg_import_layout_box = 32006;
// A lead-in followed by its two choices, row (32008) and column (32009). The per_column and
// per_row keys (32016 and 32017) are separate texts and come in the opposite order, so an index of
// 0 or 1 cannot serve for both pairs.
constexpr long key_dlg_import_each_variable = 32007;
constexpr long key_dlg_import_row = 32008;
constexpr long key_dlg_import_column = 32009;
constexpr long key_dlg_import_time_name = 32010;
// A lead-in followed by the four sources of the times: found by name, a row number, a column
// number, or computed. They run from 32012 to 32015 in that order. The name itself is labelled by
// the key before this one, 32010.
constexpr long key_dlg_import_time_from = 32011;
constexpr long key_dlg_import_time_by_name = 32012;
constexpr long key_dlg_import_time_row_number = 32013;
constexpr long key_dlg_import_time_column_number = 32014;
constexpr long key_dlg_import_time_computed = 32015;
constexpr long key_dlg_import_per_column = 32016;
constexpr long key_dlg_import_per_row = 32017;
// The box title comes first and its fields follow, as with the layout box (32006) and the cells
// box (32029). The names file is one of the inputs of a sheet import, beside the sheet itself and
// the layout file.
constexpr long key_dlg_import_names_box = 32018;
constexpr long key_dlg_import_names_in = 32019;
constexpr long key_dlg_import_names_file = 32020;
// The whole table, then the four limits of a part of it: first and last row, then first and last
// column. The rows come before the columns here and in the skip keys 32027 and 32028.
constexpr long key_dlg_import_whole_table = 32021;
constexpr long key_dlg_import_first_row = 32022;
constexpr long key_dlg_import_last_row = 32023;
constexpr long key_dlg_import_first_column = 32024;
constexpr long key_dlg_import_last_column = 32025;
constexpr long key_dlg_import_leave_out = 32026;
constexpr long key_dlg_import_skip_rows = 32027;
constexpr long key_dlg_import_skip_columns = 32028;
constexpr long key_dlg_import_cells_box = 32029;
constexpr long key_dlg_import_text_cell_value = 32030;
constexpr long key_dlg_import_strip_quotes = 32031;
constexpr long key_dlg_import_combine = 32032;
// From here to 32040 the import keys are the question, titles, file filter and failure texts
// around the dialog, no longer the labels of its fields. The two failures are not neighbours:
// reading is 32036 and writing is 32038, with the publish settings text between them.
constexpr long key_dlg_import_save_question = 32033;
constexpr long key_dlg_import_open_title = 32034;
constexpr long key_dlg_import_save_title = 32035;
constexpr long key_dlg_import_cannot_read = 32036;
constexpr long key_dlg_import_publish_settings = 32037;
constexpr long key_dlg_import_cannot_write = 32038;
constexpr long key_dlg_import_filter = 32039;
constexpr long key_dlg_import_refused_running = 32040;
// The two menu keys belong to different dialogs, the data import and the groups. Their numbers
// stand between the import keys and the first groups key, so the import run ends at 32040 and goes
// on only with 32162.
constexpr long key_dlg_menu_import_data = 32041;
constexpr long key_dlg_menu_groups = 32042;
// The title stands apart from the other groups keys, which start at 32093: the 49 publish keys,
// 32044 to 32092, lie between. A loop over a range of numbers starting here would run into the
// publish dialog's texts.
constexpr long key_dlg_groups_title = 32043;
constexpr long key_dlg_pub_title = 32044;
constexpr long key_dlg_pub_files_box = 32045;
constexpr long key_dlg_pub_package_name = 32046;
constexpr long key_dlg_pub_model_name = 32047;
constexpr long key_dlg_pub_kind = 32048;
// The only entry under the kind label (32048). A second kind would have to take a number from the
// end of the run, since 32050 is already the general box.
constexpr long key_dlg_pub_kind_model = 32049;
constexpr long key_dlg_pub_general_box = 32050;
// Four things that can go into the package: settings, tools, graphs and other files. The last
// leads on to the next box (32055), which has its own text and the two column headings of the file
// list.
constexpr long key_dlg_pub_include_settings = 32051;
constexpr long key_dlg_pub_include_tools = 32052;
constexpr long key_dlg_pub_include_graphs = 32053;
constexpr long key_dlg_pub_include_other = 32054;
constexpr long key_dlg_pub_other_files_box = 32055;
constexpr long key_dlg_pub_other_files_text = 32056;
constexpr long key_dlg_pub_mark_column = 32057;
constexpr long key_dlg_pub_name_column = 32058;
constexpr long key_dlg_pub_options_box = 32059;
constexpr long key_dlg_pub_options_text = 32060;
// The options count from 1, and option n has the number 32060 + n: option 1 is 32061 and option 6
// is 32066. With n = 0 the sum gives 32060, the explanation above the options, and with n = 7 it
// gives 32067, the title of the next box. Code that computes a key from an index must therefore
// keep to 1 to 6.
constexpr long key_dlg_pub_option_1 = 32061;
constexpr long key_dlg_pub_option_2 = 32062;
constexpr long key_dlg_pub_option_3 = 32063;
constexpr long key_dlg_pub_option_4 = 32064;
constexpr long key_dlg_pub_option_5 = 32065;
constexpr long key_dlg_pub_option_6 = 32066;
constexpr long key_dlg_pub_restrict_box = 32067;
// These count from 1 as the options do, with 32067 + n: restriction 3 is 32070. Here n = 0 gives
// the box title and n = 4 gives the title of the password box.
constexpr long key_dlg_pub_restrict_1 = 32068;
constexpr long key_dlg_pub_restrict_2 = 32069;
constexpr long key_dlg_pub_restrict_3 = 32070;
constexpr long key_dlg_pub_password_box = 32071;
// The switch, the password and its repetition stand together, but the message for two entries that
// differ is further down, at 32079, among the outcomes of publishing.
constexpr long key_dlg_pub_use_password = 32072;
constexpr long key_dlg_pub_password = 32073;
constexpr long key_dlg_pub_confirm = 32074;
constexpr long key_dlg_pub_description_box = 32075;
constexpr long key_dlg_pub_description = 32076;
constexpr long key_dlg_pub_publish = 32077;
// Not the same text as key_dlg_import_publish_settings (32037), which has the import prefix
// although it also speaks of publish settings.
constexpr long key_dlg_pub_settings_file = 32078;
constexpr long key_dlg_pub_passwords_differ = 32079;
constexpr long key_dlg_pub_done = 32080;
constexpr long key_dlg_pub_failed = 32081;
// Titles for choosing files: adding files to the package, loading the settings and saving them.
// The titles for choosing a package and a model follow at 32087 and 32088.
constexpr long key_dlg_pub_add_files_title = 32082;
constexpr long key_dlg_pub_load_title = 32083;
constexpr long key_dlg_pub_save_title = 32084;
constexpr long key_dlg_pub_from_package = 32085;
constexpr long key_dlg_pub_check_failed = 32086;
constexpr long key_dlg_pub_choose_package = 32087;
constexpr long key_dlg_pub_choose_model = 32088;
// Four file filters in one run, 32089 to 32092: all files, packages, models and settings files.
// The import, image and alias dialogs have filter keys of their own: 32039, 32131 and 32149.
constexpr long key_dlg_pub_filter_all = 32089;
constexpr long key_dlg_pub_filter_package = 32090;
constexpr long key_dlg_pub_filter_model = 32091;
constexpr long key_dlg_pub_filter_settings = 32092;
// The groups dialog goes on here after its title at 32043. Its undo (32097) is a different text
// from the undo of the rich text keys (32102), so either can be reworded without touching the
// other.
constexpr long key_dlg_groups_box = 32093;
constexpr long key_dlg_groups_text = 32094;
constexpr long key_dlg_groups_add = 32095;
constexpr long key_dlg_groups_edit = 32096;
constexpr long key_dlg_groups_undo = 32097;
constexpr long key_dlg_groups_empty_name = 32098;
constexpr long key_dlg_list_title = 32099;
constexpr long key_dlg_list_box = 32100;
// The rich text keys run without a gap from 32101 to 32131: first the editing and formatting
// commands, then the toolbar, the kinds of list, the commands on a list, and last the texts for
// links and images.
constexpr long key_dlg_rt_rich = 32101;
constexpr long key_dlg_rt_undo = 32102;
constexpr long key_dlg_rt_redo = 32103;
constexpr long key_dlg_rt_font = 32104;
constexpr long key_dlg_rt_bold = 32105;
constexpr long key_dlg_rt_italic = 32106;
constexpr long key_dlg_rt_underline = 32107;
constexpr long key_dlg_rt_strikethrough = 32108;
// One of four keys with nearly the same name: bullets (32109), bullet_list (32119), bullets_title
// (32122) and bulleted_selection (32124). All four are valid keys, so the compiler accepts a
// mix-up and only the text shown gives it away.
constexpr long key_dlg_rt_bullets = 32109;
constexpr long key_dlg_rt_align_left = 32110;
constexpr long key_dlg_rt_centre = 32111;
constexpr long key_dlg_rt_align_right = 32112;
// Indent less and more are separate from promote and demote (32126 and 32127), which stand with
// the list commands.
constexpr long key_dlg_rt_indent_less = 32113;
constexpr long key_dlg_rt_indent_more = 32114;
constexpr long key_dlg_rt_symbol = 32115;
constexpr long key_dlg_rt_link = 32116;
constexpr long key_dlg_rt_image = 32117;
constexpr long key_dlg_rt_toolbar = 32118;
// Three kinds of list in the order bullet, numbered, outline. The selection keys 32123 and 32124
// put numbered before bulleted and have no outline entry, so the two groups cannot share an index.
constexpr long key_dlg_rt_bullet_list = 32119;
constexpr long key_dlg_rt_numbered_list = 32120;
constexpr long key_dlg_rt_outline_list = 32121;
constexpr long key_dlg_rt_bullets_title = 32122;
constexpr long key_dlg_rt_numbered_selection = 32123;
constexpr long key_dlg_rt_bulleted_selection = 32124;
constexpr long key_dlg_rt_renumber = 32125;
constexpr long key_dlg_rt_promote = 32126;
constexpr long key_dlg_rt_demote = 32127;
constexpr long key_dlg_rt_clear_list = 32128;
// The link and image commands have their labels at 32116 and 32117. These are the texts used once
// a command is chosen: a prompt for the link, and a title and a filter for the image file.
constexpr long key_dlg_rt_link_prompt = 32129;
constexpr long key_dlg_rt_image_title = 32130;
constexpr long key_dlg_rt_image_filter = 32131;
// The one key with the startup prefix, placed between the rich text keys and the paste keys.
constexpr long key_dlg_startup_close = 32132;
constexpr long key_dlg_paste_title = 32133;
constexpr long key_dlg_paste_box = 32134;
// Three of the paste choices come as a label and a longer text one number higher: rename (32135,
// 32136), numbered (32139, 32140) and shadows (32141, 32142). The prefix and suffix between them
// are labels alone, so adding one to key_dlg_paste_prefix gives the suffix label and not an
// explanation.
constexpr long key_dlg_paste_rename = 32135;
constexpr long key_dlg_paste_rename_text = 32136;
constexpr long key_dlg_paste_prefix = 32137;
constexpr long key_dlg_paste_suffix = 32138;
constexpr long key_dlg_paste_numbered = 32139;
constexpr long key_dlg_paste_numbered_text = 32140;
constexpr long key_dlg_paste_shadows = 32141;
constexpr long key_dlg_paste_shadows_text = 32142;
// Singular alias keys, 32143 to 32153, are for entering one alias: its name, its file and the
// choice of that file. The plural aliases keys from 32154 on are for the page that lists them. The
// prefixes differ by two letters, so check which of the two a call means.
constexpr long key_dlg_alias_title = 32143;
constexpr long key_dlg_alias_box = 32144;
constexpr long key_dlg_alias_name = 32145;
constexpr long key_dlg_alias_file = 32146;
constexpr long key_dlg_alias_browse = 32147;
constexpr long key_dlg_alias_choose_title = 32148;
constexpr long key_dlg_alias_filter = 32149;
// Three complaints about an entry: no file, no name, and one about the question mark. The caption
// for messages follows them at 32153. An alias that is already taken has its message among the
// plural keys, at 32161.
constexpr long key_dlg_alias_no_file = 32150;
constexpr long key_dlg_alias_no_name = 32151;
constexpr long key_dlg_alias_no_question_mark = 32152;
constexpr long key_dlg_alias_message_caption = 32153;
constexpr long key_dlg_aliases_page = 32154;
constexpr long key_dlg_aliases_box = 32155;
constexpr long key_dlg_aliases_alias_column = 32156;
constexpr long key_dlg_aliases_file_column = 32157;
constexpr long key_dlg_aliases_add = 32158;
constexpr long key_dlg_aliases_remove = 32159;
// The question that goes with removing, apart from the label of the command itself (32159).
constexpr long key_dlg_aliases_remove_question = 32160;
constexpr long key_dlg_aliases_taken = 32161;
// Import texts again, at the end of the run and not beside the others: a number inserted after
// 32040 would have moved every later key by one.
constexpr long key_dlg_import_wip_title = 32162;
constexpr long key_dlg_import_wip_text = 32163;

// One row for each key above, in the same order, each pairing a text constant with its key. The
// rows are separated by commas with none after the last, so whoever puts more rows behind the
// macro adds that comma. The msg_gui_dlg_ names must be declared where the macro is expanded, not
// where this header is included. Each line but the last needs its backslash: without it the macro
// ends there and the rest is read as code. A line comment ending in a backslash among the rows
// would swallow the rows after it.
#define PELGOR_DIALOG_MESSAGE_ROWS \
    {msg_gui_dlg_import_title, key_dlg_import_title}, \
    {msg_gui_dlg_import_layout_file, key_dlg_import_layout_file}, \
    {msg_gui_dlg_import_open, key_dlg_import_open}, \
    {msg_gui_dlg_import_open_tip, key_dlg_import_open_tip}, \
    {msg_gui_dlg_import_save, key_dlg_import_save}, \
    {msg_gui_dlg_import_save_tip, key_dlg_import_save_tip}, \
    {msg_gui_dlg_import_layout_box, key_dlg_import_layout_box}, \
    {msg_gui_dlg_import_each_variable, key_dlg_import_each_variable}, \
    {msg_gui_dlg_import_row, key_dlg_import_row}, \
    {msg_gui_dlg_import_column, key_dlg_import_column}, \
    {msg_gui_dlg_import_time_name, key_dlg_import_time_name}, \
    {msg_gui_dlg_import_time_from, key_dlg_import_time_from}, \
    {msg_gui_dlg_import_time_by_name, key_dlg_import_time_by_name}, \
    {msg_gui_dlg_import_time_row_number, key_dlg_import_time_row_number}, \
    {msg_gui_dlg_import_time_column_number, key_dlg_import_time_column_number}, \
    {msg_gui_dlg_import_time_computed, key_dlg_import_time_computed}, \
    {msg_gui_dlg_import_per_column, key_dlg_import_per_column}, \
    {msg_gui_dlg_import_per_row, key_dlg_import_per_row}, \
    {msg_gui_dlg_import_names_box, key_dlg_import_names_box}, \
    {msg_gui_dlg_import_names_in, key_dlg_import_names_in}, \
    {msg_gui_dlg_import_names_file, key_dlg_import_names_file}, \
    {msg_gui_dlg_import_whole_table, key_dlg_import_whole_table}, \
    {msg_gui_dlg_import_first_row, key_dlg_import_first_row}, \
    {msg_gui_dlg_import_last_row, key_dlg_import_last_row}, \
    {msg_gui_dlg_import_first_column, key_dlg_import_first_column}, \
    {msg_gui_dlg_import_last_column, key_dlg_import_last_column}, \
    {msg_gui_dlg_import_leave_out, key_dlg_import_leave_out}, \
    {msg_gui_dlg_import_skip_rows, key_dlg_import_skip_rows}, \
    {msg_gui_dlg_import_skip_columns, key_dlg_import_skip_columns}, \
    {msg_gui_dlg_import_cells_box, key_dlg_import_cells_box}, \
    {msg_gui_dlg_import_text_cell_value, key_dlg_import_text_cell_value}, \
    {msg_gui_dlg_import_strip_quotes, key_dlg_import_strip_quotes}, \
    {msg_gui_dlg_import_combine, key_dlg_import_combine}, \
    {msg_gui_dlg_import_save_question, key_dlg_import_save_question}, \
    {msg_gui_dlg_import_open_title, key_dlg_import_open_title}, \
    {msg_gui_dlg_import_save_title, key_dlg_import_save_title}, \
    {msg_gui_dlg_import_cannot_read, key_dlg_import_cannot_read}, \
    {msg_gui_dlg_import_publish_settings, key_dlg_import_publish_settings}, \
    {msg_gui_dlg_import_cannot_write, key_dlg_import_cannot_write}, \
    {msg_gui_dlg_import_filter, key_dlg_import_filter}, \
    {msg_gui_dlg_import_refused_running, key_dlg_import_refused_running}, \
    {msg_gui_dlg_menu_import_data, key_dlg_menu_import_data}, \
    {msg_gui_dlg_menu_groups, key_dlg_menu_groups}, \
    {msg_gui_dlg_groups_title, key_dlg_groups_title}, \
    {msg_gui_dlg_pub_title, key_dlg_pub_title}, \
    {msg_gui_dlg_pub_files_box, key_dlg_pub_files_box}, \
    {msg_gui_dlg_pub_package_name, key_dlg_pub_package_name}, \
    {msg_gui_dlg_pub_model_name, key_dlg_pub_model_name}, \
    {msg_gui_dlg_pub_kind, key_dlg_pub_kind}, \
    {msg_gui_dlg_pub_kind_model, key_dlg_pub_kind_model}, \
    {msg_gui_dlg_pub_general_box, key_dlg_pub_general_box}, \
    {msg_gui_dlg_pub_include_settings, key_dlg_pub_include_settings}, \
    {msg_gui_dlg_pub_include_tools, key_dlg_pub_include_tools}, \
    {msg_gui_dlg_pub_include_graphs, key_dlg_pub_include_graphs}, \
    {msg_gui_dlg_pub_include_other, key_dlg_pub_include_other}, \
    {msg_gui_dlg_pub_other_files_box, key_dlg_pub_other_files_box}, \
    {msg_gui_dlg_pub_other_files_text, key_dlg_pub_other_files_text}, \
    {msg_gui_dlg_pub_mark_column, key_dlg_pub_mark_column}, \
    {msg_gui_dlg_pub_name_column, key_dlg_pub_name_column}, \
    {msg_gui_dlg_pub_options_box, key_dlg_pub_options_box}, \
    {msg_gui_dlg_pub_options_text, key_dlg_pub_options_text}, \
    {msg_gui_dlg_pub_option_1, key_dlg_pub_option_1}, \
    {msg_gui_dlg_pub_option_2, key_dlg_pub_option_2}, \
    {msg_gui_dlg_pub_option_3, key_dlg_pub_option_3}, \
    {msg_gui_dlg_pub_option_4, key_dlg_pub_option_4}, \
    {msg_gui_dlg_pub_option_5, key_dlg_pub_option_5}, \
    {msg_gui_dlg_pub_option_6, key_dlg_pub_option_6}, \
    {msg_gui_dlg_pub_restrict_box, key_dlg_pub_restrict_box}, \
    {msg_gui_dlg_pub_restrict_1, key_dlg_pub_restrict_1}, \
    {msg_gui_dlg_pub_restrict_2, key_dlg_pub_restrict_2}, \
    {msg_gui_dlg_pub_restrict_3, key_dlg_pub_restrict_3}, \
    {msg_gui_dlg_pub_password_box, key_dlg_pub_password_box}, \
    {msg_gui_dlg_pub_use_password, key_dlg_pub_use_password}, \
    {msg_gui_dlg_pub_password, key_dlg_pub_password}, \
    {msg_gui_dlg_pub_confirm, key_dlg_pub_confirm}, \
    {msg_gui_dlg_pub_description_box, key_dlg_pub_description_box}, \
    {msg_gui_dlg_pub_description, key_dlg_pub_description}, \
    {msg_gui_dlg_pub_publish, key_dlg_pub_publish}, \
    {msg_gui_dlg_pub_settings_file, key_dlg_pub_settings_file}, \
    {msg_gui_dlg_pub_passwords_differ, key_dlg_pub_passwords_differ}, \
    {msg_gui_dlg_pub_done, key_dlg_pub_done}, \
    {msg_gui_dlg_pub_failed, key_dlg_pub_failed}, \
    {msg_gui_dlg_pub_add_files_title, key_dlg_pub_add_files_title}, \
    {msg_gui_dlg_pub_load_title, key_dlg_pub_load_title}, \
    {msg_gui_dlg_pub_save_title, key_dlg_pub_save_title}, \
    {msg_gui_dlg_pub_from_package, key_dlg_pub_from_package}, \
    {msg_gui_dlg_pub_check_failed, key_dlg_pub_check_failed}, \
    {msg_gui_dlg_pub_choose_package, key_dlg_pub_choose_package}, \
    {msg_gui_dlg_pub_choose_model, key_dlg_pub_choose_model}, \
    {msg_gui_dlg_pub_filter_all, key_dlg_pub_filter_all}, \
    {msg_gui_dlg_pub_filter_package, key_dlg_pub_filter_package}, \
    {msg_gui_dlg_pub_filter_model, key_dlg_pub_filter_model}, \
    {msg_gui_dlg_pub_filter_settings, key_dlg_pub_filter_settings}, \
    {msg_gui_dlg_groups_box, key_dlg_groups_box}, \
    {msg_gui_dlg_groups_text, key_dlg_groups_text}, \
    {msg_gui_dlg_groups_add, key_dlg_groups_add}, \
    {msg_gui_dlg_groups_edit, key_dlg_groups_edit}, \
    {msg_gui_dlg_groups_undo, key_dlg_groups_undo}, \
    {msg_gui_dlg_groups_empty_name, key_dlg_groups_empty_name}, \
    {msg_gui_dlg_list_title, key_dlg_list_title}, \
    {msg_gui_dlg_list_box, key_dlg_list_box}, \
    {msg_gui_dlg_rt_rich, key_dlg_rt_rich}, \
    {msg_gui_dlg_rt_undo, key_dlg_rt_undo}, \
    {msg_gui_dlg_rt_redo, key_dlg_rt_redo}, \
    {msg_gui_dlg_rt_font, key_dlg_rt_font}, \
    {msg_gui_dlg_rt_bold, key_dlg_rt_bold}, \
    {msg_gui_dlg_rt_italic, key_dlg_rt_italic}, \
    {msg_gui_dlg_rt_underline, key_dlg_rt_underline}, \
    {msg_gui_dlg_rt_strikethrough, key_dlg_rt_strikethrough}, \
    {msg_gui_dlg_rt_bullets, key_dlg_rt_bullets}, \
    {msg_gui_dlg_rt_align_left, key_dlg_rt_align_left}, \
    {msg_gui_dlg_rt_centre, key_dlg_rt_centre}, \
    {msg_gui_dlg_rt_align_right, key_dlg_rt_align_right}, \
    {msg_gui_dlg_rt_indent_less, key_dlg_rt_indent_less}, \
    {msg_gui_dlg_rt_indent_more, key_dlg_rt_indent_more}, \
    {msg_gui_dlg_rt_symbol, key_dlg_rt_symbol}, \
    {msg_gui_dlg_rt_link, key_dlg_rt_link}, \
    {msg_gui_dlg_rt_image, key_dlg_rt_image}, \
    {msg_gui_dlg_rt_toolbar, key_dlg_rt_toolbar}, \
    {msg_gui_dlg_rt_bullet_list, key_dlg_rt_bullet_list}, \
    {msg_gui_dlg_rt_numbered_list, key_dlg_rt_numbered_list}, \
    {msg_gui_dlg_rt_outline_list, key_dlg_rt_outline_list}, \
    {msg_gui_dlg_rt_bullets_title, key_dlg_rt_bullets_title}, \
    {msg_gui_dlg_rt_numbered_selection, key_dlg_rt_numbered_selection}, \
    {msg_gui_dlg_rt_bulleted_selection, key_dlg_rt_bulleted_selection}, \
    {msg_gui_dlg_rt_renumber, key_dlg_rt_renumber}, \
    {msg_gui_dlg_rt_promote, key_dlg_rt_promote}, \
    {msg_gui_dlg_rt_demote, key_dlg_rt_demote}, \
    {msg_gui_dlg_rt_clear_list, key_dlg_rt_clear_list}, \
    {msg_gui_dlg_rt_link_prompt, key_dlg_rt_link_prompt}, \
    {msg_gui_dlg_rt_image_title, key_dlg_rt_image_title}, \
    {msg_gui_dlg_rt_image_filter, key_dlg_rt_image_filter}, \
    {msg_gui_dlg_startup_close, key_dlg_startup_close}, \
    {msg_gui_dlg_paste_title, key_dlg_paste_title}, \
    {msg_gui_dlg_paste_box, key_dlg_paste_box}, \
    {msg_gui_dlg_paste_rename, key_dlg_paste_rename}, \
    {msg_gui_dlg_paste_rename_text, key_dlg_paste_rename_text}, \
    {msg_gui_dlg_paste_prefix, key_dlg_paste_prefix}, \
    {msg_gui_dlg_paste_suffix, key_dlg_paste_suffix}, \
    {msg_gui_dlg_paste_numbered, key_dlg_paste_numbered}, \
    {msg_gui_dlg_paste_numbered_text, key_dlg_paste_numbered_text}, \
    {msg_gui_dlg_paste_shadows, key_dlg_paste_shadows}, \
    {msg_gui_dlg_paste_shadows_text, key_dlg_paste_shadows_text}, \
    {msg_gui_dlg_alias_title, key_dlg_alias_title}, \
    {msg_gui_dlg_alias_box, key_dlg_alias_box}, \
    {msg_gui_dlg_alias_name, key_dlg_alias_name}, \
    {msg_gui_dlg_alias_file, key_dlg_alias_file}, \
    {msg_gui_dlg_alias_browse, key_dlg_alias_browse}, \
    {msg_gui_dlg_alias_choose_title, key_dlg_alias_choose_title}, \
    {msg_gui_dlg_alias_filter, key_dlg_alias_filter}, \
    {msg_gui_dlg_alias_no_file, key_dlg_alias_no_file}, \
    {msg_gui_dlg_alias_no_name, key_dlg_alias_no_name}, \
    {msg_gui_dlg_alias_no_question_mark, key_dlg_alias_no_question_mark}, \
    {msg_gui_dlg_alias_message_caption, key_dlg_alias_message_caption}, \
    {msg_gui_dlg_aliases_page, key_dlg_aliases_page}, \
    {msg_gui_dlg_aliases_box, key_dlg_aliases_box}, \
    {msg_gui_dlg_aliases_alias_column, key_dlg_aliases_alias_column}, \
    {msg_gui_dlg_aliases_file_column, key_dlg_aliases_file_column}, \
    {msg_gui_dlg_aliases_add, key_dlg_aliases_add}, \
    {msg_gui_dlg_aliases_remove, key_dlg_aliases_remove}, \
    {msg_gui_dlg_aliases_remove_question, key_dlg_aliases_remove_question}, \
    {msg_gui_dlg_aliases_taken, key_dlg_aliases_taken}, \
    {msg_gui_dlg_import_wip_title, key_dlg_import_wip_title}, \
    {msg_gui_dlg_import_wip_text, key_dlg_import_wip_text}
