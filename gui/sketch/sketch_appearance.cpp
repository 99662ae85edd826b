// The appearance commands of the sketch panel: font, style, colours and shape of the
// selected words and comments, colour, line style and polarity of the selected arrows,
// the Ctrl+B/I/U style toggles, and what the tool bar is told about the selection.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// Bits of a node's extras byte. A set bit means the record's own value counts, a clear one that
// the default does: own_border goes with colour_a, own_fill with colour_b, and the others with the
// font's colour, size and style.
constexpr uint8_t own_border = 0x01, own_text = 0x02, own_fill = 0x04, own_size = 0x08, own_style = 0x10;

// GetRGB puts red in the low byte and leaves out alpha, so pure red packs to 255. No packed colour
// is negative, which keeps -1 free for the unset font colour.
int32_t packed_colour(const wxColour &colour) { return static_cast<int32_t>(colour.GetRGB()); }

bool is_word_or_comment(const tag_node_object *record)
{
    return record && (record->kind == sketch_kind_variable || record->kind == sketch_kind_comment);
}

}  // namespace

// Sets the extras byte and, when that changes the record's length, puts a new record under the
// same number. Pointers to the old record are then stale, so callers must go on with the returned
// one. Null means there is no such node or the new record could not be added.
tag_node_object *set_node_extras(tag_sketch_view *view, int number, uint8_t extras)
{
    tag_node_object *node = GetSketchNode(view, number);
    if (!node) return nullptr;
    // Equal lengths mean that the fields already have their place, so the byte can change where it
    // is.
    if (node_record_bytes(node->extras) == node_record_bytes(extras)) {
        node->extras = extras;
        return node;
    }
    tag_node_object record{};
    // Only the old record's length may be read. Fields it did not have stay zero from the
    // initialiser.
    std::memcpy(&record, node, node_record_bytes(node->extras));
    if (!(node->extras)) {
        // the font fields appear now: they start as the unset font
        record.font.colour = -1;
    }
    record.extras = extras;
    // The text is copied out first because it belongs to the node that is about to be replaced.
    const char *old_text = node_object_text(node);
    std::string text = old_text ? old_text : "";
    // a picture's data moves to the new record: the old one must not free it
    bool picture = node->kind >= sketch_first_picture_kind && node->kind <= sketch_last_owned_kind;
    uint64_t reference = node->reference;
    if (picture) node->reference = 0;
    bool has_text = node->flags & node_flag_text;
    if (!add_node_object(view, &record, has_text ? text.c_str() : nullptr, number)) {
        // The picture goes back to the node still under this number, so a failed change does not
        // lose it.
        if (picture) GetSketchNode(view, number)->reference = reference;
        return nullptr;
    }
    return GetSketchNode(view, number);
}

// Switches one bit and leaves the others: extras 0x18 without own_size (0x08) becomes 0x10. The
// record may move, as in set_node_extras, so the caller writes the value itself through the
// returned pointer.
tag_node_object *set_own_flag(tag_sketch_view *view, int number, uint8_t flag, bool own)
{
    tag_node_object *node = GetSketchNode(view, number);
    if (!node) return nullptr;
    uint8_t extras = own ? static_cast<uint8_t>(node->extras | flag) : static_cast<uint8_t>(node->extras & ~flag);
    return set_node_extras(view, number, extras);
}

namespace {

// Command id, then the shape code for the low five bits of the shape byte. The codes do not follow
// the ids (6371 gives 8, 6372 gives 2), hence a table.
const int shape_codes[][2] = {{6369, 0}, {6370, 3}, {6371, 8}, {6372, 2}, {6373, 11},
                              {6374, 6}, {6375, 9}, {6376, 10}, {6377, 4}, {6378, 5}};
// Command id, then the character stored as the arrow's polarity; 6395 stores '+'. The id 6402 has
// no row and is treated as unknown.
const int polarity_values[][2] = {{6395, '+'}, {6396, '-'}, {6397, 'S'}, {6398, 'O'}, {6399, 'Y'},
                                  {6400, 'N'}, {6401, 'U'}, {6403, '?'}, {6404, ' '}};

int line_style_value(int id)
{
    // The first two ids run against their values, 6380 giving 2 and 6381 giving 1, so only the
    // later ones can be computed: 6382 gives 12 and 6386 gives 16.
    if (id == 6380) return 2;
    if (id == 6381) return 1;
    if (id >= 6382 && id <= 6386) return 12 + (id - 6382);
    return 0;  // 6379 and any id not listed: solid
}

}  // namespace

// Returns indices and not pointers, because the commands replace records while they walk the list.
// With arrows set, any_node has no effect; otherwise it widens the choice from words and comments
// to every kind from sketch_kind_variable up.
std::vector<int> wxPelgorSketchPanel::SelectedOfKind(bool arrows, bool any_node)
{
    std::vector<int> out;
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    for (int index : m_selection) {
        unsigned char *record = GetSketchObject(view, index);
        if (!record) continue;
        if (arrows) {
            // The kind is the third byte of arrow and node records alike, so it can be read before
            // the record is cast to either.
            if (record[2] == sketch_kind_arrow) out.push_back(index);
        } else if (any_node ? record[2] >= sketch_kind_variable
                            : is_word_or_comment(reinterpret_cast<tag_node_object *>(record))) {
            out.push_back(index);
        }
    }
    return out;
}

void wxPelgorSketchPanel::FinishAppearanceCommand(long message, bool update)
{
    // Called once after the loop over the selection, so one undo step takes back the change for
    // all objects together.
    if (m_host) m_host->URPoint(GetMessageText(message), 1, -1);
    Refresh(true);
    // Refresh only marks the panel for painting; Update paints it before the command returns.
    if (update) Update();
    UpdateAppearanceTools();
}

void wxPelgorSketchPanel::SetSelectionFontSize(const int64_t *size)
{
    tag_model_window_part *part = (m_host ? m_host->GetSketchSpecific() : nullptr);
    tag_sketch_view *view = part_view(part);
    if (view && size) {
        int default_size = view_record(view)->font.size;
        // The size is stored in a signed byte, so 200 becomes 127, and 0 becomes 1.
        int value = static_cast<int>(std::clamp<int64_t>(*size, 1, 127));
        for (int index : SelectedOfKind(false, false)) {
            // Picking the view's own size clears the flag, and the object follows the default
            // again. With a view size of 10, choosing 14 sets own_size and choosing 10 removes it.
            tag_node_object *node = set_own_flag(view, index, own_size, value != default_size);
            if (node && value != default_size) node->font.size = static_cast<int8_t>(value);
            InvalidateObjectCaches(index);
        }
    }
    FinishAppearanceCommand(key_undo_font, true);
}

void wxPelgorSketchPanel::SetSelectionFontStyleBit(const bool *state, int bit)
{
    tag_model_window_part *part = (m_host ? m_host->GetSketchSpecific() : nullptr);
    tag_sketch_view *view = part_view(part);
    if (view && state) {
        for (int index : SelectedOfKind(false, false)) {
            tag_node_object *node = GetSketchNode(view, index);
            // An object that gets its own style for the first time starts from the default's bits,
            // so only the asked one changes. With a bold default (0x01), switching italic on gives
            // 0x03; without this step bold would be lost.
            if (!(node->extras & own_style)) {
                // Read before set_own_flag, which may replace the record that node points to.
                uint8_t style = view_record(GetObjectDefaultsView(part, node))->font.style;
                node = set_own_flag(view, index, own_style, true);
                if (!node) continue;
                node->font.style = style;
            }
            node->font.style = static_cast<uint8_t>(*state ? node->font.style | bit : node->font.style & ~bit);
            m_labelCache.erase(index);
        }
    }
    FinishAppearanceCommand(key_undo_font, true);
}

void wxPelgorSketchPanel::SetSelectionFont(const wxFont &font)
{
    tag_model_window_part *part = (m_host ? m_host->GetSketchSpecific() : nullptr);
    tag_sketch_view *view = part_view(part);
    if (view && font.IsOk()) {
        const yfont &view_font = view_record(view)->font;
        uint8_t style = 0;
        // The same bits as in ToggleFontStyle, with 0x08 for strikethrough in addition.
        if (font.GetWeight() >= wxFONTWEIGHT_BOLD) style |= 0x01;
        if (font.GetStyle() == wxFONTSTYLE_ITALIC) style |= 0x02;
        if (font.GetUnderlined()) style |= 0x04;
        if (font.GetStrikethrough()) style |= 0x08;
        int size = std::clamp(font.GetPointSize(), 1, 127);
        // A copy that owns its bytes, since the buffer from utf8_str() is gone at the end of the
        // statement.
        std::string face(font.GetFaceName().utf8_str());
        for (int index : SelectedOfKind(false, false)) {
            tag_node_object *node = GetSketchNode(view, index);
            tag_sketch_view *defaults = GetObjectDefaultsView(part, node);
            bool vertical = false;
            wxString current = GetWordFontInfo(part, node, &vertical).GetFaceName();
            wxString wanted = wxString::FromUTF8(face.c_str());
            // Faces are compared without regard to case, so "Sans" and "sans" do not count as a
            // change. A name is written only when it differs from the face in use; one that is in
            // use and is also the default's is passed as null instead.
            if (!wanted.IsSameAs(current, false)) {
                node = set_object_face_name(view, index, face.c_str());
            } else if (wanted.IsSameAs(wxString::FromUTF8(view_record(defaults)->font.face), false)) {
                node = set_object_face_name(view, index, nullptr);
            }
            if (!node) continue;
            // Each call may replace the record, so node is taken anew every time, and a null
            // result skips the steps that remain.
            node = set_own_flag(view, index, own_size, size != view_font.size);
            if (node && size != view_font.size) node->font.size = static_cast<int8_t>(size);
            if (node) node = set_own_flag(view, index, own_style, style != view_font.style);
            if (node && style != view_font.style) node->font.style = style;
            // the font carries no colour: each object keeps its text colour
            m_labelCache.erase(index);
        }
    }
    FinishAppearanceCommand(key_undo_font, true);
}

// which is 0 for the border, 1 for the fill and 2 for the text. Unlike the font commands it takes
// every selected node, not just words and comments.
void wxPelgorSketchPanel::SetSelectionColour(int which, const wxColour &colour)
{
    tag_model_window_part *part = (m_host ? m_host->GetSketchSpecific() : nullptr);
    tag_sketch_view *view = part_view(part);
    if (view && colour.IsOk()) {
        int32_t value = packed_colour(colour);
        uint8_t flag = which == 0 ? own_border : which == 1 ? own_fill : own_text;
        for (int index : SelectedOfKind(false, true)) {
            // The defaults are looked up for each object, as they need not come from the view
            // shown.
            tag_sketch_view *defaults = GetObjectDefaultsView(part, GetSketchNode(view, index));
            wxColour fallback = which == 0   ? GetViewBorderColour(defaults, part->model, true)
                                : which == 1 ? GetViewFillColour(defaults, part->model, true)
                                             : GetViewTextColour(defaults, part->model, true);
            // A colour equal to the default clears the flag, so the object follows later changes
            // of the default. Without a valid default there is nothing to compare with, and the
            // colour is kept as the object's own.
            bool own = !fallback.IsOk() || packed_colour(fallback) != value;
            tag_node_object *node = set_own_flag(view, index, flag, own);
            if (node && own) {
                if (which == 0) node->colour_a = value;
                else if (which == 1) node->colour_b = value;
                else node->font.colour = value;
            }
            m_labelCache.erase(index);
        }
    }
    FinishAppearanceCommand(which == 2 ? key_undo_font : key_undo_appearance, true);
}

void wxPelgorSketchPanel::SetSelectionBorderColour(const wxColour &colour) { SetSelectionColour(0, colour); }
void wxPelgorSketchPanel::SetSelectionFillColour(const wxColour &colour) { SetSelectionColour(1, colour); }
void wxPelgorSketchPanel::SetSelectionTextColour(const wxColour &colour) { SetSelectionColour(2, colour); }

// Gives the arrow its own colour under the same index. Null means the index holds no arrow or the
// larger record could not be added. As with nodes, an earlier pointer to the arrow may be stale
// afterwards.
tag_arrow_object *set_arrow_own_colour(tag_sketch_view *view, int index, int32_t colour)
{
    auto *arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index));
    if (!arrow || arrow->kind != sketch_kind_arrow) return nullptr;
    if (arrow->extras) {
        // the colour has its place behind the points already
        arrow->extras |= arrow_extras_colour;
        // The colour lies right behind the last point, at a place that depends on n_points. It is
        // copied as four bytes because no struct field stands for it.
        std::memcpy(reinterpret_cast<unsigned char *>(arrow_points(arrow) + arrow->n_points), &colour, 4);
        return arrow;
    }
    tag_arrow_object header = *arrow;
    header.extras = arrow_extras_colour;
    // Points and label are copied out because they belong to the arrow that add_arrow_object
    // replaces.
    std::vector<tag_arrow_point> points(arrow_points(arrow), arrow_points(arrow) + arrow->n_points);
    const char *name = arrow_name(arrow);
    std::string label = name ? name : "";
    yfont font{};
    // The larger record has a font as well; -1 leaves its colour unset.
    font.colour = -1;
    if (!add_arrow_object(view, &header, points.data(), &font, colour, label.c_str(), index)) return nullptr;
    return reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index));
}

void wxPelgorSketchPanel::SetArrowColourOnSelectedItems(const wxColour &colour)
{
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    if (view && colour.IsOk())
        for (int index : SelectedOfKind(true, false)) set_arrow_own_colour(view, index, packed_colour(colour));
    FinishAppearanceCommand(key_undo_appearance, true);
}

void wxPelgorSketchPanel::SetArrowPolarityOnSelectedItems(int id)
{
    // Stays -1 for an id without a row. The assertion only reports that, while the test before the
    // loop keeps -1 from being stored as 255.
    int value = -1;
    for (const auto &row : polarity_values)
        if (row[0] == id) value = row[1];
    wxASSERT_MSG(value >= 0, "SetArrowPolarityOnSelectedItems: no such polarity");
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    if (view && value >= 0)
        for (int index : SelectedOfKind(true, false))
            reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index))->name_flag = static_cast<uint8_t>(value);
    FinishAppearanceCommand(key_undo_appearance, true);
}

void wxPelgorSketchPanel::SetArrowLineStyleOnSelectedItems(int id)
{
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    if (view)
        for (int index : SelectedOfKind(true, false))
            reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, index))->byte11 =
                static_cast<int8_t>(line_style_value(id));
    FinishAppearanceCommand(key_undo_appearance, true);
}

void wxPelgorSketchPanel::SetShapeOnSelectedItems(int id)
{
    int code = 64;  // an id not listed: shape 0 marked as unknown
    for (const auto &row : shape_codes)
        if (row[0] == id) code = row[1];
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    if (view)
        for (int index : SelectedOfKind(false, false)) {
            tag_node_object *node = GetSketchNode(view, index);
            // Only the low five bits hold the code; the upper three are kept. A shape byte of 0x23
            // with code 8 becomes 0x28.
            node->shape = static_cast<uint8_t>(code | (node->shape & 0xE0));
            m_labelCache.erase(index);
        }
    FinishAppearanceCommand(key_undo_appearance, true);
}

// Takes 'b', 'i' or 'u' in lower case. Any other letter returns before an undo point is recorded.
void wxPelgorSketchPanel::ToggleFontStyle(char letter)
{
    uint8_t bit = letter == 'b' ? 0x01 : letter == 'i' ? 0x02 : letter == 'u' ? 0x04 : 0;
    tag_sketch_view *view = part_view((m_host ? m_host->GetSketchSpecific() : nullptr));
    if (!view || !bit) return;
    std::vector<int> words;
    for (int index : m_selection)
        if (tag_node_object *node = GetSketchNode(view, index); node && node->kind == sketch_kind_variable)
            words.push_back(index);
    // the first word decides, so a mixed selection becomes uniform; the stored style bits
    // count even while the word follows the default style
    int style = -1;
    if (!words.empty()) {
        tag_node_object *first = GetSketchNode(view, words.front());
        // A plain record ends before the font fields, so its style must not be read and counts as
        // 0.
        uint8_t own = node_record_bytes(first->extras) > node_plain_bytes ? first->font.style : 0;
        // All four bits come from the first word, not only the toggled one. If it is plain and the
        // letter is 'b', the result is 0x01, and an italic second word (0x02) also ends at 0x01.
        style = (own & 0x0F) ^ bit;
    }
    for (int index : words) {
        tag_node_object *node = set_own_flag(view, index, own_style, true);
        if (!node) continue;
        // The bits above 0x0F remain each word's own.
        node->font.style = static_cast<uint8_t>((node->font.style & ~0x0F) | style);
        m_labelCache.erase(index);
    }
    FinishAppearanceCommand(key_undo_font, false);
}

// The result tells whether the command was carried out. It is false, with nothing changed, without
// a host, with the lock tool, or when no variable word is selected.
bool wxPelgorSketchPanel::UnderlineSelectionCommand(wxCommandEvent &)
{
    if (!m_host || m_host->GetSketchToolID() == sketch_tool_lock || CountSelectedVariableWords() == 0) return false;
    ToggleFontStyle('u');
    return true;
}

void wxPelgorSketchPanel::FitClearBoxesToContent(tag_model_window_part *part)
{
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    for (int i = 1; i < part_next_index(part); i++) {
        tag_node_object *node = GetSketchNode(view, i);
        // byte 3 bit 0x02: copied from the companion view, whose own sizes stay
        if (!node || node->kind != sketch_kind_variable || (node->spare_3 & 0x02)) continue;
        // The upper three bits are masked off first, so 0x28 counts as code 8. Words with a code
        // other than 0 and 8 keep their size.
        int code = node->shape & 0x1F;
        if (code != 0 && code != 8) continue;
        // All three bits, 0x08, 0x10 and 0x20, must be set for the word to be passed over. One
        // with just its own font size and style (0x18) is still fitted.
        if ((node->extras & 0x38) == 0x38) continue;
        AutoSizeWord(i, false, false);
    }
}

void wxPelgorSketchPanel::UpdateAppearanceTools()
{
    if (!m_host || m_kind != 0) return;
    tag_model_window_part *part = (m_host ? m_host->GetSketchSpecific() : nullptr);
    tag_sketch_view *view = part_view(part);
    if (!view) return;
    int words = 0, arrows = 0;
    const tag_node_object *first_word = nullptr;
    const tag_arrow_object *first_arrow = nullptr;
    // The object selected last supplies the values for the controls if it is still in the
    // selection. A comment is not taken here; it can only become the sample in the loop below.
    if (m_lastSelected && m_selection.count(m_lastSelected))
        if (unsigned char *record = GetSketchObject(view, m_lastSelected)) {
            if (record[2] == sketch_kind_arrow) first_arrow = reinterpret_cast<tag_arrow_object *>(record);
            else if (record[2] == sketch_kind_variable) first_word = reinterpret_cast<tag_node_object *>(record);
        }
    for (int index : m_selection) {
        unsigned char *record = GetSketchObject(view, index);
        if (!record) continue;
        if (record[2] == sketch_kind_arrow) {
            arrows++;
            if (!first_arrow) first_arrow = reinterpret_cast<tag_arrow_object *>(record);
        } else if (is_word_or_comment(reinterpret_cast<tag_node_object *>(record))) {
            words++;
            if (!first_word) first_word = reinterpret_cast<tag_node_object *>(record);
        }
    }
    // A sample is null when nothing of its sort is selected. Both point into the view's records,
    // which a later appearance command may replace, so they hold for this call only.
    m_host->UpdateAppearanceControls(words, arrows, first_word, first_arrow, GetSketchBackgroundColour(part));
}
