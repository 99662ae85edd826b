// Record access, comment text parts, hide levels and fonts of sketch objects.
#include "gui/sketch/sketch_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/sketch/control_text.h"
#include "engine/sketch/io_settings.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_text.h"

namespace {
const char line_break_separator[] = "|<<NnN>>|";
const char marker_1[] = "\x7C\xA3\xAC\x24";
const char marker_2[] = "\x7C\xE3\xEC\x24";
constexpr uint8_t link_marker_form = 254;
constexpr uint8_t link_bar_form = 253;

// Each separator becomes one line feed, so "a|<<NnN>>|b" gives two lines. The search goes on after
// the inserted character, and sizeof counts the closing zero, hence the minus one.
wxString with_line_feeds(const std::string &text)
{
    std::string out = text;
    for (size_t at = out.find(line_break_separator); at != std::string::npos;
         at = out.find(line_break_separator, at + 1))
        out.replace(at, sizeof line_break_separator - 1, "\n");
    return wxString::FromUTF8(out.c_str());
}
}  // namespace

wxString InputSliderShownName(model_hnd model, const tag_node_object *record)
{
    if (!is_input_slider_object(record) || !(record->flags & input_slider_name_bit)) return wxString();
    return wxString::FromUTF8(slider_settings_read(model, node_object_text(record)).name.c_str());
}

// Part 0 is the text shown and part 1 what is stored before the separator; another part, or a
// record without text, gives an empty string.
wxString GetCommentStringFromWord(const tag_node_object *record, int part)
{
    const char *stored = record ? node_object_text(record) : nullptr;
    if (!stored || (part != 0 && part != 1)) return wxString();
    std::string text = stored, head, shown;
    auto split = [&](size_t at, size_t width) {
        if (at == std::string::npos) {
            // Without a separator the whole text is the head and nothing is left to show.
            head = text;
            return;
        }
        // With the bar form, "a.txt|Read me" gives the head "a.txt" and the shown text "Read me";
        // the separator itself is dropped.
        head = text.substr(0, at);
        shown = text.substr(at + width);
    };
    // This test comes first, so such a record is split as control text even if its option bytes
    // hold a link form.
    if (record->label_position > 4) {
        split_control_text(text, &head, &shown);
    } else if (record->option11 == link_marker_form && record->option12 == link_marker_form) {
        size_t at = text.find(marker_1);
        if (at == std::string::npos) at = text.find(marker_2);
        // Both markers are four bytes long, the width skipped here.
        split(at, 4);
    } else if (record->option11 == link_bar_form && record->option12 == link_bar_form) {
        split(text.find('|'), 1);
    } else {
        shown = text;
    }
    // Only the shown text gets line feeds; the head is returned with its separators as stored.
    return part == 0 ? with_line_feeds(shown) : wxString::FromUTF8(head.c_str());
}

tag_sketch_view *GetObjectDefaultsView(tag_model_window_part *part, const tag_node_object *record)
{
    // Companion views are not loaded yet: every record takes the shown view's defaults.
    (void)record;
    return part_view(part);
}

// An object appears from its own level upwards, while bit 0x20 limits it to that level and to
// level 17. With option7 4 it is hidden at level 3 and shown at 5; with 0x23 it is shown at 3,
// hidden at 5 and shown again at 17.
bool IsObjectHiddenByLevel(const tag_model_window_part *part, const tag_node_object *record)
{
    if (!part || !record) return false;
    unsigned h = record->option7;
    int level = part->hide_level;
    if (static_cast<int>(h) <= level) return false;
    if (static_cast<int>(h & ~0x20u) == level) return false;
    if (level != 17) return true;
    return (h & ~0x20u) > 17;
}

// Attached objects sit next to each other in the index, the valve first: the valve at 7 gives 8,
// and its partner at 8 gives 7. Moving one alone breaks the pair. 0 means nothing is attached.
int GetAttachedObjectIndex(tag_model_window_part *part, int index)
{
    const tag_node_object *record = GetSketchNode(part_view(part), index);
    if (!record || record->kind < sketch_kind_variable || !(record->shape & 0x20)) return 0;
    return record->kind == sketch_kind_valve ? index + 1 : index - 1;
}

int ScaleByContentFactor(int size)
{
    return static_cast<int>(size * GetScreenTextLineFactor());
}

namespace {
// Shared by the screen font and the scaled one, so that they differ in size only.
wxFontInfo styled_font(wxFontInfo info, const yfont &font)
{
    info.FaceName(wxString::FromUTF8(font.face))
        .Bold((font.style & font_bold) != 0)
        .Italic((font.style & font_italic) != 0)
        .Underlined((font.style & font_underline) != 0)
        .Strikethrough((font.style & font_strikeout) != 0);
    return info;
}
}  // namespace

wxFontInfo yfont_to_wxFont(const yfont &font)
{
    wxFontInfo screen = styled_font(wxFontInfo(wxSize(0, ScaleByContentFactor(font.size))), font);
    const double scale = GetOffScreenTextScale();
    if (scale == 1.0) return screen;
    // a font asked for by its pixel height comes in whole points, so the smaller pixel height
    // of a printout or a picture could land a point or more below its share: it is the
    // screen's font scaled instead, in fractions of a point
    return styled_font(wxFontInfo(wxFont(screen).GetFractionalPointSize() * scale), font);
}

wxFontInfo GetSketchObjectFont(tag_sketch_view *defaults, const tag_node_object *record)
{
    // The view's font is the base, and the record replaces just the parts its extras bits name:
    // 0x18 takes style and size from the record and keeps the view's face.
    yfont font = defaults ? view_record(defaults)->font : yfont{};
    if (record && record->extras) {
        if (record->extras & 0x10) font.style = record->font.style;
        if (record->extras & 0x08) font.size = record->font.size;
        if (record->extras & node_extras_face) memcpy(font.face, record->font.face, sizeof font.face);
    }
    // The face is copied as a fixed run of bytes that may lack a closing zero, and it is read as a
    // string next.
    font.face[font_face_bytes - 1] = 0;
    return yfont_to_wxFont(font);
}

const yfont *model_sketch_font(model_hnd model)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->settings) return nullptr;
    return &settings_lines(head->settings)->sketch_font;
}

// -1 stands for no colour set, also for a number out of range or a model without settings.
int32_t model_sketch_colour(model_hnd model, int which)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->settings || which < 0 || which >= model_colour_count) return -1;
    const int32_t *colours = settings_lines(head->settings)->colours;
    // five blacks (a black sketch with black boxes) were written by files saved before
    // their models had sketch defaults: they set nothing
    if (std::all_of(colours, colours + model_colour_count, [](int32_t c) { return c == 0; })) return -1;
    return colours[which];
}

// Neither pointer may be null. Either of the bits 0xC0 hides the arrow at every level; the low
// five bits are its level, and 0x20 works as it does for objects.
bool is_arrow_hidden(const tag_model_window_part *part, const tag_arrow_object *a)
{
    if (part->loading || !part->sketch_ready || a->from == 0) return true;
    unsigned h = a->byte9;
    if (h & 0xC0) return true;
    int level = part->hide_level;
    if (static_cast<int>(h & 0x1F) > level) return true;
    if (!(h & 0x20)) return false;
    return !(level == 17 || static_cast<int>(h & ~0x20u) == level);
}

tag_node_object read_node_record(const tag_node_object *record)
{
    tag_node_object copy{};
    // A stored record can be shorter than the structure, its length depending on extras. The
    // defaults go in before the copy, so fields beyond the stored bytes keep them.
    copy.colour_a = copy.colour_b = -1;
    copy.font.colour = -1;
    std::memcpy(&copy, record, std::min<size_t>(node_record_bytes(record->extras), sizeof copy));
    if (!(record->extras & 0x20)) std::memset(copy.font.face, 0, sizeof copy.font.face);
    return copy;
}

tag_node_object *rewrite_node_record(tag_sketch_view *view, int index, const tag_node_object &record)
{
    tag_node_object *old = GetSketchNode(view, index);
    if (!old) return nullptr;
    const char *old_text = node_object_text(old);
    // Text and flag are saved before the record is added again under the same index, since the old
    // pointers may not outlast that. The text flag follows the stored record, not the caller's, so
    // the text can be neither lost nor invented.
    std::string text = old_text ? old_text : "";
    bool has_text = old->flags & 0x04;
    tag_node_object copy = record;
    copy.flags = static_cast<uint8_t>((copy.flags & ~0x04) | (has_text ? 0x04 : 0));
    if (!add_node_object(view, &copy, has_text ? text.c_str() : nullptr, index)) return nullptr;
    // Looked up afresh, because old may no longer point at the record.
    return GetSketchNode(view, index);
}

uint32_t gaming_word_symbol(model_hnd model, const tag_node_object *record)
{
    if (!record || record->kind != sketch_kind_variable || !record->reference) return 0;
    const uint32_t sym = static_cast<uint32_t>(record->reference);
    const tag_sym_entry *e = sym_entry(model, sym);
    tag_model_block *head = model_head(model);
    if (!e || !head) return 0;
    // The symbol's own type decides first; otherwise the type of its first slot does.
    if (e->type == GAMING_VAR) return sym;
    // The slot is checked against the table before it is used as an index: 3 level and 5 auxiliary
    // slots allow 0 to 7.
    const bool slot_known = head->slot_types && e->first_slot >= 0 &&
                            e->first_slot < static_cast<int64_t>(head->level_slot_count + head->aux_slot_count);
    return slot_known && head->slot_types[e->first_slot] == GAMING_VAR ? sym : 0;
}
