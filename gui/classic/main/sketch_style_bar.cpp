// The classic model window's style bar: its record shown in the bottom bar's fields.
#include "gui/classic/main/sketch_style_bar.h"

#include <algorithm>
#include <cstring>

#include "gui/classic/shared/colour_button.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/status_bar.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_styles.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"

using namespace winemu;

namespace {

// A null window gives null here, and the functions this result goes to are written to meet a
// missing record, so callers need no check of their own before asking for the host.
classic_window_rec *host_of(tag_sketch_window *w) { return w ? static_cast<classic_window_rec *>(w->host) : nullptr; }

// Null when the record has no state or its state has no status window yet. Both callers test the
// result before they touch a field of the bar.
tag_status_record *bar_window_record(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    return s && s->status_window ? status_record_of(static_cast<PelgorHandle>(s->status_window)) : nullptr;
}

template <size_t n>
void copy_field(char (&field)[n], const char *text)
{
    // The text goes in as an argument of "%s", so a percent sign in a view or variable name is
    // shown as it is. Text longer than the field is cut to n - 1 characters, and null becomes an
    // empty field.
    snprintf(field, n, "%s", text ? text : "");
}

// The bar's invalidate: its record goes into the bottom bar's fields, which are redrawn.
void show_style_bar(tag_style_bar *bar)
{
    // The host pointer is untyped, so this cast holds only because attach_style_bar stored a
    // classic_window_rec there.
    tag_status_record *r = bar_window_record(static_cast<classic_window_rec *>(bar->host));
    if (!r) return;
    copy_field(r->name, bar->view_name);
    copy_field(r->second, bar->face);
    copy_field(r->short_text, bar->size_text);
    copy_field(r->small_text, bar->layer_text);
    // the letters stand at every second place of the record's text
    for (int i = 0; i < 4; i++) {
        // Mark 3, for example, takes style_letters[6]; the zero after it makes each mark a string
        // of at most one letter.
        r->marks[i][0] = bar->style_letters[2 * i];
        r->marks[i][1] = 0;
    }
    r->colours[0] = bar->font_colour;
    r->colours[1] = bar->line_colour;
    r->colours[2] = bar->arrow_colour;
    copy_field(r->state, bar->position_text);
    copy_field(r->long_text, bar->workbench_text);
    PelgorInvalidateRect(r->window, nullptr, 0);
}

int add_face(const PelgorLogFont *font, const PelgorTextMetrics *, uint32_t, int64_t data)
{
    // The data value is the address of the caller's vector, which therefore has to outlive the
    // enumeration.
    auto *faces = reinterpret_cast<std::vector<std::string> *>(data);
    if (font && font->face_name[0]) faces->emplace_back(font->face_name);
    // A nonzero answer keeps the enumeration going; zero would end it after the first face.
    return 1;
}

}  // namespace

void attach_style_bar(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    // Without a sketch there is nothing to own the bar, and a second call leaves the existing bar
    // in place instead of replacing it.
    if (!s || !s->sketch || s->sketch->style_bar) return;
    auto *bar = new tag_style_bar;
    // The host is set together with the callback because show_style_bar finds the bottom bar
    // through it.
    bar->host = record;
    bar->invalidate = show_style_bar;
    s->sketch->style_bar = bar;
}

void refresh_style_bar(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->sketch || !s->sketch->style_bar) return;
    update_style_bar(s->sketch->style_bar, s->sketch);
    show_style_bar(s->sketch->style_bar);
}

int sync_toolbar_style(tag_sketch_state *s, int word, int arrow)
{
    tag_sketch_window *w = s ? s->sketch : nullptr;
    tag_sketch_view *view = sketch_window_view(w);
    // An index of 0 or less means no object, so the call needs at least one positive index.
    if (!w || !w->style_bar || !view || (word <= 0 && arrow <= 0)) return 0;
    // The word wins when both are given: word 5 with arrow 9 passes on 5 and 0.
    return pick_style_from_object(w->style_bar, view, word > 0 ? word : 0, word > 0 ? 0 : arrow);
}

int style_bar_follow_object(classic_window_rec *record, int object)
{
    tag_sketch_window *w = model_window_sketch(record);
    tag_sketch_view *view = sketch_window_view(w);
    if (!w || !w->style_bar || !view) return 0;
    const unsigned char *o = object > 0 ? view_object(view, object) : nullptr;
    int changed = 0;
    // Arrows go in the second argument and other kinds in the first; an object whose kind byte is
    // 0 is passed to neither, and changed stays 0.
    if (o && o[2] == sketch_kind_arrow) changed = sync_toolbar_style(model_window_state(record), 0, object);
    else if (o && o[2]) changed = sync_toolbar_style(model_window_state(record), object, 0);
    // Runs for object 0 too, so that a click on nothing also updates the position text before the
    // bar is drawn.
    set_style_bar_position(w->style_bar, view, object);
    show_style_bar(w->style_bar);
    return changed;
}

void style_bar_follow_selection(classic_window_rec *record)
{
    tag_sketch_window *w = model_window_sketch(record);
    tag_sketch_view *view = sketch_window_view(w);
    if (!w || !w->style_bar || !view) return;
    // Holds 0 for none found, an index for exactly one, and -1 for several. With objects 3 and 7
    // selected it becomes 3, then -1, and the loop stops there.
    int only = 0;
    // Starts at 1 because index 0 stands for no object.
    for (int i = 1; i < view_record(view)->object_count; i++) {
        const unsigned char *o = view_object(view, i);
        if (!o || !o[2] || !(o[3] & object_state_selected)) continue;
        if (only) {
            only = -1;
            break;
        }
        only = i;
    }
    if (only > 0) {
        style_bar_follow_object(record, only);
        return;
    }
    set_style_bar_position(w->style_bar, view, 0);
    show_style_bar(w->style_bar);
}

int32_t pick_style_colour(tag_sketch_window *w, int which, int32_t current)
{
    tag_status_record *r = bar_window_record(host_of(w));
    if (!r) return colour_cancelled;
    // above the bar's button of that colour
    int32_t x = 0;
    // Relies on the three colour fields having consecutive numbers from field_colour_1 on. If no
    // segment matches, x stays 0 and the chooser opens at the bar's left edge.
    for (const tag_status_segment &segment : r->defaults)
        if (segment.kind == segment_colour && segment.field == field_colour_1 + which) x = segment.x;
    PelgorPoint at{x, 0};
    // Segment positions are relative to the bar's window, while the chooser is placed in screen
    // coordinates.
    PelgorClientToScreen(r->window, &at);
    return pick_colour(r->window, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), segment_height, 1,
                       colour_button_allow_none, current);
}

std::vector<std::string> sketch_font_faces(tag_sketch_window *w)
{
    std::vector<std::string> faces;
    tag_sketch_state *s = model_window_state(host_of(w));
    PelgorHandle window = s ? static_cast<PelgorHandle>(s->sketch_child) : nullptr;
    PelgorHandle dc = PelgorGetDC(window);
    PelgorEnumFontFamilies(dc, nullptr, add_face, reinterpret_cast<int64_t>(&faces));
    PelgorReleaseDC(window, dc);
    std::sort(faces.begin(), faces.end());
    // unique removes only neighbouring duplicates, so the sort has to come first. A face reported
    // once per character set then appears once.
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}
