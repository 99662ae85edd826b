// Access to the records of the shown view for the sketch panel: a record by index, the
// parts of a comment's text line, the view whose defaults a record uses, the hide-level
// test, valve and flow-word pairs, and engine fonts as toolkit fonts.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "gui/sketch/model_window_part.h"

// The record of index in view, or null (index outside 1 to next index - 1, no view).
inline tag_node_object *GetSketchNode(tag_sketch_view *view, int index)
{
    return reinterpret_cast<tag_node_object *>(GetSketchObject(view, index));
}

// The shown text of a record's text line is its part 0 (line-break separators as line feeds),
// part 1 the head (the target of a linked comment).
wxString GetCommentStringFromWord(const tag_node_object *record, int part);

// True for an input-slider object: a comment that names a variable, of input/output kind 0.
inline bool is_input_slider_object(const tag_node_object *record)
{
    return record && record->kind == sketch_kind_comment && (record->flags & node_flag_reference) &&
           record->label_position == 0;
}

// The flag of an input-slider object that shows its variable's name.
constexpr uint8_t input_slider_name_bit = 0x40;
// The name an input-slider object shows on the sketch: its variable reference when it
// asks for its name, else empty.
wxString InputSliderShownName(model_hnd model, const tag_node_object *record);

// The view whose default font and colours a record uses.
tag_sketch_view *GetObjectDefaultsView(tag_model_window_part *part, const tag_node_object *record);
// True when the record is hidden at the window's current hide level.
bool IsObjectHiddenByLevel(const tag_model_window_part *part, const tag_node_object *record);
// The symbol of a variable word whose variable a game sets (a gaming variable); 0 for any
// other record.
uint32_t gaming_word_symbol(model_hnd model, const tag_node_object *record);
// True when the arrow is not drawn: hidden by the window's hide level, or not ready.
bool is_arrow_hidden(const tag_model_window_part *part, const tag_arrow_object *a);
// The index of the other member of a valve and flow-word pair, or 0.
int GetAttachedObjectIndex(tag_model_window_part *part, int index);

// An engine point size as a pixel height on a sketch on the screen.
int ScaleByContentFactor(int size);
// Font description of an engine font: on the screen at its pixel height; in a drawing off
// the screen, that font scaled by the drawing's text scale.
wxFontInfo yfont_to_wxFont(const yfont &font);
// Font of a sketch object: the record's own style, size and face where it has them.
wxFontInfo GetSketchObjectFont(tag_sketch_view *defaults, const tag_node_object *record);
// The model's default sketch font, or null when the model has no settings record.
const yfont *model_sketch_font(model_hnd model);
// The model's default sketch colours (packed, -1 for automatic), in the slots a view's
// colours use: 0 background, 1 outline, 2 arrows, 3 fill, and 4 the marked arrows (a
// view's background field). -1 without a settings record.
enum { model_colour_background, model_colour_outline, model_colour_arrow, model_colour_fill, model_colour_marked_arrow,
       model_colour_count };
int32_t model_sketch_colour(model_hnd model, int which);

// The display bytes of a word or comment (the three low bytes of its third value word):
// non-zero hides its drop shadow; the alignment of its text (0 centred, 1 left, 2 right).
inline uint8_t record_shadow_byte(const tag_node_object *record) { return static_cast<uint8_t>(record->values[2] & 0xFF); }
inline uint8_t record_alignment_byte(const tag_node_object *record)
{
    return static_cast<uint8_t>((record->values[2] >> 8) & 0xFF);
}
inline void set_record_shadow_byte(tag_node_object *record, uint8_t value)
{
    record->values[2] = static_cast<int32_t>((static_cast<uint32_t>(record->values[2]) & 0xFFFFFF00u) | value);
}
inline void set_record_alignment_byte(tag_node_object *record, uint8_t value)
{
    record->values[2] =
        static_cast<int32_t>((static_cast<uint32_t>(record->values[2]) & 0xFFFF00FFu) | (uint32_t{value} << 8));
}
// The loop-highlight byte of a word (the third display byte): set on the words of the
// loop the panel highlights, never saved as meaning anything.
inline int word_loop_highlight(const tag_node_object *record) { return (record->values[2] >> 16) & 0xFF; }
inline void set_word_highlight(tag_node_object *record, int value)
{
    record->values[2] = static_cast<int32_t>((static_cast<uint32_t>(record->values[2]) & 0xFF00FFFFu) |
                                             (static_cast<uint32_t>(value & 0xFF) << 16));
}
constexpr uint8_t arrow_loop_highlight = 0x02;  // in an arrow's highlight flags

// A full copy of a word record (fields its length leaves out read as unset: colours and
// font colour -1), to change and write back with rewrite_node_record.
tag_node_object read_node_record(const tag_node_object *record);
// Writes record over object index, keeping the object's text; its length follows the
// record's extras. The record in the view, which may have moved; null when the pool
// cannot grow (the object is then unchanged).
tag_node_object *rewrite_node_record(tag_sketch_view *view, int index, const tag_node_object &record);

// Gives object number its new own-value flags (extras), growing or cutting the record when
// its length changes (a record without extras carries no colours or font). The record,
// which may have moved; null when the pool cannot grow (the record is then unchanged).
tag_node_object *set_node_extras(tag_sketch_view *view, int number, uint8_t extras);
// Sets or clears one own-value flag of object number; the record, which may have moved.
tag_node_object *set_own_flag(tag_sketch_view *view, int number, uint8_t flag, bool own);
// Gives arrow index its own colour (packed), growing the record when it has no place for
// one. The arrow, which may have moved; null for no arrow or when the pool cannot grow
// (the arrow is then unchanged).
tag_arrow_object *set_arrow_own_colour(tag_sketch_view *view, int index, int32_t colour);
