// Message keys of the game commands and the gaming tool set.
#pragma once

constexpr long key_start_game = 32610;
constexpr long key_end_game = 32611;
constexpr long key_game_continue = 32612;
constexpr long key_game_back_up = 32613;
constexpr long key_in_game = 32614;
constexpr long key_help_start_game = 32615;
constexpr long key_help_game_continue = 32616;
constexpr long key_help_game_back_up = 32617;
constexpr long key_gaming_values = 101000;
constexpr long key_help_gaming_values = 101001;
