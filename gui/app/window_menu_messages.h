// Message keys of the main window's Window menu, which lists the open output windows.
#pragma once

constexpr long key_window_bring_all = 66800;
constexpr long key_window_close_all = 66801;
constexpr long key_window_group_entry = 66802;
