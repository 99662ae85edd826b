// Message keys of the main window's message window, Help menu, view commands and problem
// report (texts named msg_gui_main_... in messages.tsv).
#pragma once

constexpr long key_message_window_title = 100000;
constexpr long key_message_window_errors = 100001;
