// Reading one settings value with the table loaded for the call when none is.
#include "gui/app/settings_value.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"

wxString read_setting_value(const char *key)
{
    const bool loaded = ini_table_loaded();
    if (!loaded && read_ini_file(nullptr, nullptr, 1) != 1) return wxString();
    wxString value = get_profile_string(key, "") ? wxString::FromUTF8(GV.line_buffer) : wxString();
    if (!loaded) write_ini_file(0);
    return value;
}
