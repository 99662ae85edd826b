// Whether the sketch's origin follows the window's scrolls.
#include "engine/sketch/sketch_origin.h"

#include "engine/runtime/gv.h"

int sketch_origin_follows_scrolls()
{
    return session_preferences().graphics_options[graphics_sketch_mode_byte] == sketch_mode_origin_follows_scrolls ? 1 : 0;
}
