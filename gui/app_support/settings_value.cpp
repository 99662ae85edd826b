// Reading one settings value: from the loaded table, else from the file itself.
#include "gui/app_support/settings_value.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"

wxString read_setting_value(const char *key)
{
    // Read from the file, not through a table loaded for the call: command states ask on
    // every idle turn, also while a worker reads a model through the engine's line input
    // and handle blocks. A loaded table may hold changes not yet written.
    if (!ini_table_loaded()) return wxString::FromUTF8(ini_file_value(key).c_str());
    return get_profile_string(key, "") ? wxString::FromUTF8(text_path.line_buffer) : wxString();
}
