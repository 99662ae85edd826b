#include "gui/classic/shared/clipboard_text.h"

#include "gui/winemu/clipboard.h"

using namespace winemu;

void put_text_on_clipboard(PelgorHandle window, PelgorHandle block)
{
    if (!block) return;
    if (!PelgorOpenClipboard(window)) {
        PelgorGlobalFree(block);
        return;
    }
    PelgorEmptyClipboard();
    PelgorSetClipboardData(clipboard_unicode_text, block);
    PelgorCloseClipboard();
}
