// Message keys of the start screen with its latest-version check, and of Model > Export
// XMILE and Model > Compare (texts named msg_gui_start_... and msg_gui_model_file_... in
// messages.tsv).
#pragma once

constexpr long key_start_check_now = 110000;
constexpr long key_start_close = 110001;
constexpr long key_start_check_at_startup = 110002;
constexpr long key_start_licence = 110003;
constexpr long key_start_not_checked = 110004;
constexpr long key_start_up_to_date = 110005;
constexpr long key_start_newer = 110006;
constexpr long key_start_first_question = 110007;
constexpr long key_start_newer_question = 110008;
constexpr long key_start_newer_caption = 110009;
constexpr long key_start_failed = 110010;
constexpr long key_start_failed_question = 110011;
constexpr long key_start_no_host = 110012;
constexpr long key_start_checking = 110013;
constexpr long key_export_xmile_title = 110020;
constexpr long key_export_xmile_done = 110021;
constexpr long key_compare_title = 110022;
constexpr long key_compare_refused_running = 110023;
