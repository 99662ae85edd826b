// The engine's side of the dark appearance: whether the classic windows draw for it, font
// records in a handle block turned white, and the default window colour.
#pragma once

#include <cstdint>

#include "engine/runtime/hblk.h"

// True while the new-GUI mode is on and the desktop reports a dark appearance; asked on
// every call.
bool engine_dark_mode();

// In dark mode the colour (first word) of each of count 10-word font records from word
// offset word_off of the block turns white when it is black, or always with force. count;
// a null block or records past its end change nothing (0).
int ForceWhiteInBlock(int count, tag_hblk_head **handle, uint32_t word_off, int force);

// The default window colour of the classic windows: white in the dark appearance, else
// the system window colour (as the shared colours were last loaded).
uint32_t DarkModeWindowColour();
