// The classic font dialog, the view's default font and the list of installed faces.
#include "gui/classic/dialogs/font_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/classic/shared/colour_button.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Edits a font in a modal dialog, alone or together with a view's colours, and keeps the sorted
// list of installed faces that the dialog offers. The two choose methods put a copy of the font in
// edited_font, run the dialog on it and write the copy back only after OK. The procedures and the
// sample window share that file-level state, so one font dialog can run at a time. The sample
// reads the controls themselves at each paint, so it shows choices not yet accepted.
const int size_choices[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 30, 36, 48, 60, 72};
static_assert(std::size(size_choices) == 17);

constexpr uint32_t notify_list_selection = 1;
constexpr uint32_t notify_combo_edit = 5;
constexpr uint32_t notify_edit_change = 768;
constexpr uint32_t font_type_outline_bit = 4;
constexpr int32_t default_text_colour = 0;
constexpr int face_chars = 31;
constexpr int size_chars = 4;
constexpr int dummy_size = 33;

// Sorted by strcmp and free of duplicate names; add_font_face keeps it so, and the binary searches
// depend on it.
std::vector<tag_font_face> faces;
// Tells a list not yet built from one that was built and came out empty.
bool faces_listed = false;

// What the dialog edits for the time it runs.
yfont *edited_font = nullptr;
// Not 0 when the font's colour button should also offer no colour.
int edited_colour_mode = 0;
bool body_changed = false;
// The view whose colours template 211 shows, with its model window.
classic_window_rec *colour_window = nullptr;

// The view's colours by their controls and the colour buttons' style words.
struct view_colour_item {
    int32_t item;
    int style;
};
const view_colour_item view_colour_items[] = {
    {font_item_background, colour_button_nearest | colour_button_allow_none},
    {font_item_line_colour, colour_button_nearest},
    {font_item_arrow_colour, colour_button_nearest},
    {font_item_fill_colour, colour_button_allow_none},
    {font_item_initial_links, colour_button_nearest},
};
// Points straight into the view's record, so the result must not be kept across anything that can
// move the view.
int32_t *view_colour_word(tag_view_record *v, int32_t item)
{
    switch (item) {
    case font_item_background: return &v->colours[0];
    case font_item_line_colour: return &v->colours[1];
    case font_item_arrow_colour: return &v->colours[2];
    case font_item_fill_colour: return &v->colours[3];
    default: return &v->background;  // the colour of links that only feed an initial value
    }
}

// Null unless choose_view_font is running, as only that sets colour_window. It looks the record up
// afresh at each call.
tag_view_record *colour_view()
{
    tag_sketch_view *view = colour_window ? sketch_window_view(model_window_sketch(colour_window)) : nullptr;
    return view ? view_record(view) : nullptr;
}

bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }

void enable_item(PelgorHandle dialog, int32_t item, bool on) { PelgorEnableWindow(PelgorGetDlgItem(dialog, item), on); }

void redraw_sample(PelgorHandle dialog) { PelgorInvalidateRect(PelgorGetDlgItem(dialog, font_item_sample), nullptr, 1); }

// Null for a face that is not installed, which a typed name may well be. The comparison must match
// the order used in add_font_face.
const tag_font_face *listed_face(const char *face)
{
    const std::vector<tag_font_face> &list = font_face_list();
    auto at = std::lower_bound(list.begin(), list.end(), face,
                               [](const tag_font_face &f, const char *name) { return strcmp(f.face.c_str(), name) < 0; });
    return at != list.end() && at->face == face ? &*at : nullptr;
}

void show_font(PelgorHandle dialog, const yfont &font)
{
    PelgorHandle sizes = PelgorGetDlgItem(dialog, font_item_size);
    SendMessageEmulation(sizes, cb_reset_content, 0, 0);
    char text[16];
    for (int size : size_choices) {
        snprintf(text, sizeof text, "%d", size);
        SendMessageEmulation(sizes, cb_add_string, 0, reinterpret_cast<int64_t>(text));
    }
    PelgorHandle list = PelgorGetDlgItem(dialog, font_item_faces);
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    for (const tag_font_face &face : font_face_list())
        SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(face.face.c_str()));
    // The face is put in as text rather than selected in the list, so a font that is not installed
    // still shows its name.
    PelgorSetDlgItemText(dialog, font_item_face, font.face);
    snprintf(text, sizeof text, "%d", font.size);
    PelgorSetDlgItemText(dialog, font_item_size, text);
    SendMessageEmulation(PelgorGetDlgItem(dialog, font_item_colour), colour_button_set,
                         static_cast<uint64_t>(edited_colour_mode ? colour_button_nearest | colour_button_allow_none
                                                                  : colour_button_nearest),
                         font.colour);
    PelgorCheckDlgButton(dialog, font_item_bold, (font.style & font_bold) != 0);
    PelgorCheckDlgButton(dialog, font_item_italic, (font.style & font_italic) != 0);
    PelgorCheckDlgButton(dialog, font_item_underline, (font.style & font_underline) != 0);
    PelgorCheckDlgButton(dialog, font_item_strikeout, (font.style & font_strikeout) != 0);
    const bool vertical = (font.style & font_style_v) != 0;
    PelgorCheckDlgButton(dialog, font_item_vertical, vertical);
    // Downward refines vertical, so it is shown checked only together with it, and its box is
    // enabled only then.
    PelgorCheckDlgButton(dialog, font_item_downward, vertical && (font.style & font_style_d) != 0);
    enable_item(dialog, font_item_downward, vertical);
}

bool same_font(const yfont &a, const yfont &b)
{
    return a.size == b.size && a.style == b.style && a.colour == b.colour &&
           strncmp(a.face, b.face, sizeof a.face) == 0;
}

void show_view_colours(PelgorHandle dialog)
{
    tag_view_record *v = colour_view();
    // The background button exists only in the template with view colours; its absence means there
    // is nothing to show.
    if (!v || !PelgorGetDlgItem(dialog, font_item_background)) return;
    for (const view_colour_item &c : view_colour_items)
        SendMessageEmulation(PelgorGetDlgItem(dialog, c.item), colour_button_set, static_cast<uint64_t>(c.style),
                             *view_colour_word(v, c.item));
}

void store_view_colours(PelgorHandle dialog, tag_view_record *v)
{
    for (const view_colour_item &c : view_colour_items)
        *view_colour_word(v, c.item) =
            static_cast<int32_t>(SendMessageEmulation(PelgorGetDlgItem(dialog, c.item), colour_button_get, 0, 0));
}

// OK of the outer procedure: the result code; the view's undo step comes before any change.
int64_t accept(PelgorHandle dialog)
{
    // 1 means accepted with the font unchanged and 2 that the font differs. Changed view colours
    // alone still give 1.
    int64_t result = 1;
    tag_view_record *v = PelgorGetDlgItem(dialog, font_item_background) ? colour_view() : nullptr;
    if (v) {
        push_view_snapshot_undo(model_window_sketch(colour_window), undo_view_font);
        // Taking the snapshot may move the view, so the record is looked up again before anything
        // is written to it.
        v = colour_view();
    }
    yfont read = *edited_font;
    // If the size or face cannot be used, the edited font stays as it was, and OK still closes the
    // dialog and stores the view's colours.
    if (read_font_dialog(dialog, &read)) {
        if (!same_font(read, *edited_font)) result = 2;
        *edited_font = read;
    }
    if (v) store_view_colours(dialog, v);
    return result;
}

}  // namespace

const std::vector<tag_font_face> &font_face_list()
{
    // The list is built at its first use and then kept until rebuild_font_list is called again.
    if (!faces_listed) rebuild_font_list();
    return faces;
}

void rebuild_font_list(PelgorHandle printer)
{
    faces.clear();
    faces_listed = true;
    // The printer goes first because add_font_face keeps the first entry of a name. A face that
    // both devices have is thus recorded with its printer data, and the screen pass adds only what
    // is new.
    if (printer) PelgorEnumFontFamilies(printer, nullptr, add_font_face, 1);
    PelgorEnumFontFamilies(nullptr, nullptr, add_font_face, 0);
}

int add_font_face(const PelgorLogFont *face, const PelgorTextMetrics *, uint32_t type, int64_t data)
{
    // 1 asks the enumeration to go on, so a nameless face is skipped without ending it. 0 would
    // stop the listing.
    if (!face || !face->face_name[0]) return 1;
    // One byte longer than the field, so a name that fills it completely still ends in a zero.
    char name[sizeof face->face_name + 1] = {};
    memcpy(name, face->face_name, sizeof face->face_name);
    auto at = std::lower_bound(faces.begin(), faces.end(), name,
                               [](const tag_font_face &f, const char *n) { return strcmp(f.face.c_str(), n) < 0; });
    if (at != faces.end() && at->face == name) return 1;
    // The outline flag wins over the printer flag: an outline face of the printer is marked
    // outline. data is 1 in the printer pass and 0 in the screen pass.
    const uint8_t flags = (type & font_type_outline_bit) ? font_face_outline : data ? font_face_printer : 0;
    faces.insert(at, tag_font_face{name, face->char_set, flags});
    return 1;
}

// Reads the controls into out, all or nothing: 0 means that the size or face cannot be used and
// out was not touched. The callers rely on this and pass a copy of the current font.
int read_font_dialog(PelgorHandle dialog, yfont *out)
{
    char text[64] = "";
    PelgorGetDlgItemText(dialog, font_item_size, text, size_chars + 1);
    int size = 0;
    // The size is stored in a signed byte, hence the limit of 127; 128 would not fit. Text after
    // the number is ignored, so "12pt" reads as 12.
    if (sscanf(text, "%d", &size) != 1 || size < 1 || size > 127) return 0;
    char face[64] = "";
    PelgorGetDlgItemText(dialog, font_item_face, face, face_chars + 1);
    if (!face[0]) return 0;
    uint8_t style = 0;
    if (checked(dialog, font_item_bold)) style |= font_bold;
    if (checked(dialog, font_item_italic)) style |= font_italic;
    if (checked(dialog, font_item_underline)) style |= font_underline;
    if (checked(dialog, font_item_strikeout)) style |= font_strikeout;
    if (checked(dialog, font_item_vertical)) style |= font_style_v;
    // Downward sets the vertical bit as well, so a downward style without vertical cannot arise.
    if (checked(dialog, font_item_downward)) style |= font_style_v | font_style_d;
    int32_t colour = static_cast<int32_t>(SendMessageEmulation(PelgorGetDlgItem(dialog, font_item_colour),
                                                               colour_button_get, 0, 0));
    // The button can answer with two values that are not stored as a font colour; both turn into
    // the default text colour.
    if (colour == -1 || colour == -2) colour = default_text_colour;
    out->size = static_cast<int8_t>(size);
    snprintf(out->face, sizeof out->face, "%s", face);
    out->style = style;
    out->colour = colour;
    return 1;
}

int64_t font_dialog_body_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    // Outside a run of the dialog there is no font to edit, so messages that arrive then are left
    // unhandled.
    if (!edited_font) return 0;
    if (message == wm_init_dialog) {
        body_changed = false;
        show_font(dialog, *edited_font);
        return 1;
    }
    if (message != wm_command) return 0;
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (item) {
    // font_dialog_proc handles item 1 itself, so this case is reached when the body is used
    // without it. It stores the font but does not end the dialog.
    case 1: {
        yfont read = *edited_font;
        if (read_font_dialog(dialog, &read)) {
            body_changed = read.size != edited_font->size || read.style != edited_font->style ||
                           strncmp(read.face, edited_font->face, sizeof read.face) != 0;
            *edited_font = read;
        }
        return 1;
    }
    case font_item_faces:
        if (notification == notify_list_selection) {
            PelgorHandle list = PelgorGetDlgItem(dialog, font_item_faces);
            const int64_t at = SendMessageEmulation(list, lb_get_cur_sel, 0, 0);
            char face[256] = "";
            // wparam carries two values: the row in the low 32 bits and the buffer's size in the
            // high ones, so row 3 is sent as 3 with 256 above it. An empty reply leaves the face
            // field alone.
            if (at >= 0 && SendMessageEmulation(list, lb_get_text, static_cast<uint64_t>(at) | (uint64_t{sizeof face} << 32),
                                                reinterpret_cast<int64_t>(face)) > 0)
                PelgorSetDlgItemText(dialog, font_item_face, face);
            redraw_sample(dialog);
        }
        return 1;
    case font_item_vertical: {
        const bool vertical = checked(dialog, font_item_vertical);
        // The box has to be cleared, not just disabled: read_font_dialog takes a checked downward
        // box as vertical too and would bring the style back.
        if (!vertical) PelgorCheckDlgButton(dialog, font_item_downward, 0);
        enable_item(dialog, font_item_downward, vertical);
        redraw_sample(dialog);
        return 1;
    }
    case font_item_size:
        // Covers both a size picked from the list and one typed in; other notices of the box need
        // no new sample.
        if (notification == notify_list_selection || notification == notify_combo_edit) redraw_sample(dialog);
        return 1;
    case font_item_face:
        if (notification == notify_edit_change) redraw_sample(dialog);
        return 1;
    case font_item_bold:
    case font_item_colour:
    case font_item_italic:
    case font_item_strikeout:
    case font_item_underline:
    case font_item_downward: redraw_sample(dialog); return 1;
    default: return 0;
    }
}

int64_t font_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!edited_font) return 0;
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        show_view_colours(dialog);
        return font_dialog_body_proc(dialog, message, wparam, lparam);
    }
    if (message == wm_command && (wparam & 0xFFFF) == 1) {
        // accept runs before the dialog ends, while the controls it reads still exist.
        PelgorEndDialog(dialog, accept(dialog));
        return 1;
    }
    if (message == wm_command && (wparam & 0xFFFF) == 2) {
        PelgorEndDialog(dialog, 0);
        return 1;
    }
    return font_dialog_body_proc(dialog, message, wparam, lparam);
}

// Returns 0 for cancelled, 1 for accepted without a change and 2 for a changed font. The caller's
// font is not touched on cancel.
int choose_font_dialog(yfont *font, int colour_mode)
{
    if (!font) return 0;
    yfont copy = *font;
    edited_font = &copy;
    edited_colour_mode = colour_mode;
    const int64_t result = PelgorDialogBox(font_dialog_template, nullptr, font_dialog_proc, 0);
    edited_font = nullptr;
    if (result >= 1) *font = copy;
    return result >= 2 ? 2 : result == 1 ? 1 : 0;
}

int choose_view_font(classic_window_rec *record)
{
    tag_sketch_view *view = sketch_window_view(model_window_sketch(record));
    if (!view) return 0;
    yfont copy = view_record(view)->font;
    edited_font = &copy;
    edited_colour_mode = 1;
    // Gives the procedures access to the view's colours. It is set before the dialog opens,
    // because the start message already shows them, and reset right after the run.
    colour_window = record;
    const int64_t result = PelgorDialogBoxForView(view_font_dialog_template, record, font_dialog_proc, 0);
    edited_font = nullptr;
    colour_window = nullptr;
    if (result < 1) return 0;
    // the undo step may have moved the view
    view = sketch_window_view(model_window_sketch(record));
    // accept has already stored the colours in the record; the font follows here, after the undo
    // step taken there, so one undo covers both.
    if (view) view_record(view)->font = copy;
    return result >= 2 ? 2 : 1;
}

int64_t font_sample_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message != wm_paint) return PelgorDefWindowProc(window, message, wparam, lparam);
    PelgorPaintStruct paint{};
    PelgorHandle dc = PelgorBeginPaint(window, &paint);
    if (!dc) return 0;
    yfont font = edited_font ? *edited_font : yfont{0, 10, 0, "Pelgor Sans"};
    // While a size is half typed the read fails and the sample keeps the edited font's last stored
    // values.
    read_font_dialog(PelgorGetParent(window), &font);
    const tag_font_face *listed = listed_face(font.face);
    // a font that differs only in its face's first letters would be taken from a cache:
    // a dummy first makes the real one be made anew
    yfont dummy = font;
    dummy.size = dummy_size;
    // Cuts the face to its first letter: "Pelgor Sans" becomes "P".
    dummy.face[1] = 0;
    PelgorHandle made_dummy = create_font_from_spec(&dummy, dc);
    PelgorHandle made = create_font_from_spec(&font, dc);
    // Remembers the font the context came with. It is selected again before both made fonts are
    // deleted, since a font must not be deleted while a context uses it.
    PelgorHandle old = PelgorSelectObject(dc, made_dummy);
    PelgorSelectObject(dc, made);
    PelgorSetBkColor(dc, PelgorGetSysColor(15));
    PelgorSetTextColor(dc, static_cast<uint32_t>(font.colour));
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const bool vertical = (font.style & font_style_v) != 0;
    const int length = static_cast<int>(strlen(font.face));
    // Only listed faces marked as printer or outline are drawn vertically; any other keeps the
    // horizontal sample, though its vertical box may be checked.
    if (vertical && listed && (listed->flags == font_face_printer || listed->flags == font_face_outline)) {
        const int32_t middle = (client.left + client.right) / 2;
        // Downward text starts at the top edge, and other vertical text starts at the bottom edge
        // and runs up.
        if (font.style & font_style_d) PelgorTextOut(dc, middle, client.top, font.face, length);
        else PelgorTextOut(dc, middle, client.bottom, font.face, length);
    } else {
        PelgorTextOut(dc, 2, 2, font.face, length);
    }
    PelgorSelectObject(dc, old);
    if (made) PelgorDeleteObject(made);
    if (made_dummy) PelgorDeleteObject(made_dummy);
    PelgorEndPaint(window, dc);
    return 0;
}
