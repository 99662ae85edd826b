// Message texts and engine texts as toolkit strings.
#include "gui/app/gui_text.h"

#include "engine/model/display_names.h"
#include "engine/runtime/language_file.h"

// Turns engine UTF-8 into toolkit strings; null text, a null model or a zero symbol ends in an
// empty string before any conversion or name lookup.
wxString FromEngineText(const char *text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

wxString get_wxstring_varname_formatted_for_display(model_hnd model, uint32_t symbol, int angle)
{
    if (!model || !symbol) return wxString();
    return FromEngineText(symbol_display_name_ex(model, symbol, angle, 0));
}
