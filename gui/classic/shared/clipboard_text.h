// Hands a text block to the clipboard for the output windows' Copy.
#pragma once

#include "gui/winemu/handles.h"

// Puts block (a movable global block of UTF-8 text ending in 0) on the clipboard as text,
// owned by window. The clipboard owns the block afterwards; when the clipboard cannot be
// opened the block is freed. Null blocks are ignored.
void put_text_on_clipboard(winemu::PelgorHandle window, winemu::PelgorHandle block);
