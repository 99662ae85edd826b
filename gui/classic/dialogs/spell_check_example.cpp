// The spell-check dialog's example window.
#include "gui/classic/dialogs/spell_check_example.h"

#include <string>
#include <vector>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/dialogs/spell_check_dialog.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/spell_check_service.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;
using namespace spell_dialog_items;

namespace {
// Paints the band that shows the name under correction, and leaves messages other than the paint
// message to the default procedure. The name and its misspelt word are read from the dialog's
// state at each paint and not kept here, so after a change the dialog has to call
// redraw_spell_check_example to make the band follow. One paint fills the band white, frames it,
// then writes the words from left to right on one line.
constexpr int32_t transparent = 1;
// colour references, red in the low byte; the band is white in every scheme, so its other
// words are black
constexpr uint32_t white = 0xFFFFFF, red = 0x0000FF, black = 0;
constexpr uint32_t pattern_copy = 0x00F00021;
constexpr int32_t stock_hollow_brush = 5, stock_black_pen = 7;
constexpr int first_word_x = 5;
constexpr double word_advance = 1.2;  // of each word's width, so the words stand apart

// The words the example shows: those of the spell check's splitting, or the name whole.
std::vector<std::string> example_words(const std::string &name)
{
    // An empty name without a checker gives no words, so only the white band and its frame are
    // drawn.
    if (const tag_spell_checker *c = spell_checker()) return c->name_words(name.c_str());
    return name.empty() ? std::vector<std::string>{} : std::vector<std::string>{name};
}

void paint_spell_check_example(PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    PelgorHandle dc = context->drawing_device;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorSetBkMode(dc, transparent);
    PelgorHandle brush = PelgorCreateSolidBrush(white);
    PelgorHandle old_brush = PelgorSelectObject(dc, brush);
    PelgorPatBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, pattern_copy);
    // The hollow brush keeps the rectangle below from filling over the white band, so it draws the
    // frame alone.
    PelgorSelectObject(dc, PelgorGetStockObject(stock_hollow_brush));
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    PelgorRectangle(dc, client.left, client.top, client.right, client.bottom);
    PelgorHandle font = reinterpret_cast<PelgorHandle>(SendMessageEmulation(PelgorGetParent(window), wm_get_font, 0, 0));
    PelgorHandle old_font = font ? PelgorSelectObject(dc, font) : nullptr;

    const std::string &current_word = spell_current_word();
    int x = first_word_x, y = 0;
    for (const std::string &word : example_words(spell_current_name())) {
        PelgorSize size{};
        PelgorSafeGetTextExtentPoint(dc, word.c_str(), static_cast<int32_t>(word.size()), &size);
        // The first word's height sets the line for the whole name: a band 40 high and text 16
        // high give y = 20 - 8 = 12.
        if (!y) y = (client.top + client.bottom) / 2 - static_cast<int>(size.height) / 2;
        PelgorSetTextColor(dc, word == current_word ? red : black);
        PelgorTextOut(dc, x, y, word.c_str(), static_cast<int32_t>(word.size()));
        // A word 30 wide moves the next one 36 to the right, which leaves a gap of 6.
        x += static_cast<int>(size.width * word_advance);
    }
    // The old objects go back into the device first, so the white brush is no longer selected when
    // it is deleted.
    if (old_font) PelgorSelectObject(dc, old_font);
    PelgorSelectObject(dc, old_pen);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(brush);
    release_draw_context(context);
}
}  // namespace

int64_t SpellCheckExampleWndProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message != wm_paint) return PelgorDefWindowProc(window, message, wparam, lparam);
    paint_spell_check_example(window);
    return 0;
}

void redraw_spell_check_example(PelgorHandle dialog)
{
    if (PelgorHandle example = PelgorGetDlgItem(dialog, item_example)) PelgorSafeInvalidateRect(example, nullptr, 1);
}
