// The text and number fields of classic value dialogs.
#include "gui/classic/shared/dialog_number_fields.h"

#include <cstdio>

#include "engine/runtime/number_format.h"
#include "gui/winemu/dialogs.h"

using namespace winemu;

// Moves text and numbers between dialog fields and C++ values through fixed local buffers, reading
// a number on top of the plain text read.
std::string dialog_item_text(PelgorHandle dialog, int32_t item)
{
    char text[512] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

void set_dialog_number(PelgorHandle dialog, int32_t item, double value)
{
    char text[40];
    // Six significant digits remain, so 1234567 shows as 1.23457e+06.
    snprintf(text, sizeof text, "%lg", value);
    PelgorSetDlgItemText(dialog, item, text);
}

bool read_dialog_number(PelgorHandle dialog, int32_t item, double *value)
{
    std::string text = dialog_item_text(dialog, item);
    double v = 0;
    // Parsing into v keeps *value untouched on failure.
    if (!parse_number_field(text.data(), &v, 0)) return false;
    *value = v;
    return true;
}
