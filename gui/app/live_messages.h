// Message keys of the live mode: its wait windows, questions and live tool set.
#pragma once

// Plain compile-time numbers that name the live mode's texts, each value used once here, so the
// wording can change without touching the code.
constexpr long key_live_wait_title = 99001;
constexpr long key_live_starting = 99002;
constexpr long key_live_stopping = 99003;
constexpr long key_live_stop_question = 99004;
constexpr long key_live_no_model = 99005;
constexpr long key_live_save_run = 99006;
// A help key takes the number right after the key it belongs to, as 99006 and 99007 here.
constexpr long key_help_live_save_run = 99007;
constexpr long key_live_reset_selected = 99008;
constexpr long key_help_live_reset_selected = 99009;
constexpr long key_live_reset_all = 99010;
constexpr long key_help_live_reset_all = 99011;
constexpr long key_live_freeze_levels = 99012;
constexpr long key_help_live_freeze_levels = 99013;
constexpr long key_live_stop_tool = 99014;
constexpr long key_live_save_title = 99015;
constexpr long key_live_saving = 99016;
constexpr long key_live_run_filter = 99017;
constexpr long key_live_hold = 99018;
constexpr long key_help_live_hold = 99019;
constexpr long key_live_confirm = 99020;
constexpr long key_live_slider_range = 99021;
// The numbering jumps here from 99021 to 99040; the values between are not defined in this header.
constexpr long key_live_keep_values = 99040;
constexpr long key_live_keep_values_undo = 99041;
