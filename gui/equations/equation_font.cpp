// The program-wide equation font record.
#include "gui/equations/equation_font.h"

yfont &equation_font()
{
    static yfont font = {0, 12, 0, "Pelgor Sans Mono"};
    return font;
}
