// Whether the sketch's origin follows the window's scrolls.
#include "engine/sketch/sketch_origin.h"

#include "engine/runtime/session_record.h"

int sketch_origin_follows_scrolls(const tag_engine_preferences &preferences)
{
    return preferences.graphics_options[graphics_sketch_mode_byte] == sketch_mode_origin_follows_scrolls ? 1 : 0;
}
