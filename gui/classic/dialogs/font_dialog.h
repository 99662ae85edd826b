// The classic font dialog: a face list and field, sizes, a colour, the style boxes and a
// sample drawn in the font, editing one font record; the same dialog with the colours of
// a model window's view beside it edits the view's default font; and the sorted list of
// the installed faces that the face list shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/classic/main/model_window_record.h"
#include "engine/runtime/yfont.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/handles.h"

constexpr int32_t font_dialog_template = 164;
constexpr int32_t view_font_dialog_template = 211;

// The dialog's controls.
enum : int32_t {
    font_item_bold = 604,
    font_item_colour = 605,
    font_item_face = 606,
    font_item_faces = 607,
    font_item_italic = 608,
    font_item_sample = 609,
    font_item_size = 610,
    font_item_strikeout = 611,
    font_item_underline = 612,
    font_item_vertical = 613,
    font_item_downward = 1739,
    // the view's colours (template 211 only)
    font_item_arrow_colour = 1723,
    font_item_background = 1724,
    font_item_fill_colour = 1725,
    font_item_initial_links = 1726,
    font_item_line_colour = 1727,
};

// One installed face. flags: font_face_outline for a scalable face, font_face_printer for
// one the printer offered, else 0.
constexpr uint8_t font_face_printer = 2;
constexpr uint8_t font_face_outline = 4;
struct tag_font_face {
    std::string face;
    uint8_t char_set;
    uint8_t flags;
};

// The faces, sorted byte by byte; built on first use.
const std::vector<tag_font_face> &font_face_list();
// Empties the list, then enumerates the printer's faces (when printer is given) and the
// screen's faces into it.
void rebuild_font_list(winemu::PelgorHandle printer = nullptr);
// The enumeration callback: inserts the face in its place unless it is listed already (the
// first occurrence keeps its flags, so a face the printer offered stays marked so). The
// flags are font_face_outline when type has bit 4, else font_face_printer while the
// printer is enumerated (data not 0), else 0. Returns 1 (go on).
int add_font_face(const winemu::PelgorLogFont *face, const winemu::PelgorTextMetrics *metrics, uint32_t type,
                  int64_t data);

// Runs template 164 on font; colour_mode non-zero lets the colour be "none". 0 when
// cancelled (font unchanged), 1 for OK without a change of size, style, colour or face,
// 2 for OK with one (font replaced).
int choose_font_dialog(yfont *font, int colour_mode);

// Runs template 211 over the model window on the default font and the colours of the
// view it shows; OK first records one undo step holding the view, then stores the
// dialog into the view. The results of choose_font_dialog; 0 without a view.
int choose_view_font(classic_window_rec *record);

// The outer procedure: the view's colours and the result codes; the rest goes to the body.
int64_t font_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// Fills the controls from the edited font and keeps the sample and the reading-downward
// box in step; command 1 alone (without the outer procedure) stores the dialog into the
// edited font and returns 1.
int64_t font_dialog_body_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// Size, face, style and colour from the controls into *out (the colour "automatic" or
// "cancelled" becomes the default text colour); 0 when the size or the face does not read,
// *out then unchanged.
int read_font_dialog(winemu::PelgorHandle dialog, yfont *out);
// The window procedure of the sample: paints the face name in the font the dialog shows.
int64_t font_sample_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
