// Whether windows are drawn for the dark appearance, and the helpers that turn black colour
// words white then. Asked on every call, so a change of appearance shows at the next drawing.
#pragma once

#include <cstdint>

struct yfont;

// True when the new-GUI mode is on and the system appearance is dark.
bool IsDarkMode();
// The rule behind IsDarkMode, with its two inputs given.
bool dark_mode_from(bool new_gui, bool system_dark);

// In dark mode a black word (0), or any word with force set, becomes white (0xFFFFFF) and
// the result is 1; otherwise the word stays and the result is 0. dark is the mode to use.
int force_white(int32_t *colour_word, bool force, bool dark);
int ForceWhiteInDarkMode(int32_t *colour_word, int force);
// The same on the colour of each of count font records; returns count.
int ForceWhiteInRecords(int count, yfont *records, int force);
