// Message keys of the main window's message window, Help menu, view commands and problem
// report (texts named msg_gui_main_... in messages.tsv).
#pragma once

// Numbers that name texts of the main window; the message window passes some of them to
// GetMessageText for its title and status bar counts.
constexpr long key_message_window_title = 100000;
// Used as a format with one int, the count, so the text must hold a matching placeholder; a count
// of exactly 1 takes key_message_window_one_error instead.
constexpr long key_message_window_errors = 100001;
constexpr long key_about_title = 100002;
constexpr long key_about_banner = 100003;
constexpr long key_about_family = 100004;
constexpr long key_about_notice_1 = 100005;
constexpr long key_about_notice_2 = 100006;
constexpr long key_about_toolkit = 100007;
constexpr long key_help_read_me = 100008;
constexpr long key_report_problem = 100009;
constexpr long key_report_title = 100010;
constexpr long key_report_description = 100011;
constexpr long key_report_email = 100012;
constexpr long key_report_include_settings = 100013;
constexpr long key_report_save = 100014;
constexpr long key_report_written = 100015;
constexpr long key_report_not_written = 100016;
constexpr long key_message_window_one_error = 100017;
constexpr long key_message_window_units_problems = 100018;
constexpr long key_message_window_one_units_problem = 100019;
constexpr long key_report_written_unsent = 100020;
// These two lie outside the block that runs from 100000 to 100020.
constexpr long key_run_finished_status = 60103;
constexpr long key_sens_finished_status = 60104;
