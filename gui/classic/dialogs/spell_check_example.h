// The example band of the spell-check dialog: the name being corrected, word by word, its
// misspelt word in red, on white inside a black frame.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// The procedure of the window class "spellcheck_example_window": paints the example.
int64_t SpellCheckExampleWndProc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// Draws the example anew in the dialog's example window.
void redraw_spell_check_example(winemu::PelgorHandle dialog);
