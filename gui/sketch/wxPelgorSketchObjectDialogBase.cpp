// The shared appearance controls of the variable options panel and the comment editor.
#include "gui/sketch/wxPelgorSketchObjectDialogBase.h"

#include <cstring>
#include <string>

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdata.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/settings/font_records.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"

namespace {

// Parallel to shape_choice_codes: the entry picked here is the index OnShape uses to read the
// code, and shape_choice_entry finds the entry again from the code. A shape added or moved in one
// table must be added or moved in the other.
const long shape_labels[shape_choice_count] = {key_shape_clear,    key_shape_box,       key_shape_light_box,
                                               key_shape_triangle, key_shape_inverted_triangle,
                                               key_shape_clockwise, key_shape_anticlockwise, key_shape_hexagon,
                                               key_shape_diamond,  key_shape_circle};
// The index is the stored label_position for entries 1 to 4, so the order is part of the data.
// Entry 0, the default, is stored as text_place_default instead of 0.
const long text_place_labels[] = {key_text_place_default, key_text_place_below, key_text_place_left,
                                  key_text_place_above, key_text_place_right};
// The index is the alignment byte OnAlignment stores (0, 1 or 2), so reordering these labels would
// change the meaning of existing records.
const long alignment_labels[] = {key_align_centre_entry, key_text_place_left, key_text_place_right};

// Stored in a signed byte it becomes -1. ShowTextPosition reads it unsigned as 255, which is above
// 4 and selects entry 0, while IsControlGUIObject reads it signed, below 5, so it isn't taken for
// a control.
constexpr uint8_t text_place_default = 255;

// GetRGB holds red in the low byte and drops alpha: pure red gives 255, pure blue 0xFF0000. The
// result therefore can't equal the -1 that marks a colour field as unset.
int32_t packed(const wxColour &colour) { return static_cast<int32_t>(colour.GetRGB()); }

// The face a record without a face of its own is drawn in.
wxString default_face(tag_model_window_part *part, tag_sketch_view *defaults)
{
    // The lookup goes from near to far: the view's own default face, then the model's sketch font,
    // then a fixed name. Either pointer may be null, so a usable name comes back in every case.
    if (defaults && view_record(defaults)->font.face[0]) return wxString::FromUTF8(view_record(defaults)->font.face);
    if (const yfont *font = part ? model_sketch_font(part->model) : nullptr; font && font->face[0])
        return wxString::FromUTF8(font->face);
    return wxS("Pelgor Sans");
}

// The default font of a view as the sketch draws it.
yfont default_font(tag_model_window_part *part, tag_sketch_view *defaults)
{
    // Without a defaults view the font starts zeroed. Only the face falls back to the model
    // through default_face; size, style and colour come from the view alone.
    yfont font = defaults ? view_record(defaults)->font : yfont{};
    std::string face(default_face(part, defaults).utf8_str());
    // Clearing the whole array and copying at most its size less one keeps the last byte zero, so
    // even an overlong face name ends properly.
    std::memset(font.face, 0, sizeof font.face);
    std::strncpy(font.face, face.c_str(), sizeof font.face - 1);
    // A size of zero or less means none was set, as with the zeroed font above, and becomes 12.
    if (font.size <= 0) font.size = 12;
    return font;
}

// Lets UpdateControls name every control without testing each one, since a panel may have created
// only some of them.
void enable(wxWindow *window, bool on)
{
    if (window) window->Enable(on);
}

}  // namespace

// The reverse of the table lookup in OnShape. A code that isn't in the table shows as entry 0; the
// record itself keeps its code until the user picks a shape.
int shape_choice_entry(int code)
{
    for (int entry = 0; entry < shape_choice_count; entry++)
        if (shape_choice_codes[entry] == code) return entry;
    return 0;
}

wxPelgorSketchObjectDialogBase::wxPelgorSketchObjectDialogBase(wxPelgorObjectPaneHost *host) : m_topWindow(host) {}

tag_sketch_view *wxPelgorSketchObjectDialogBase::View() const { return part_view(m_sketchState); }

// The record is looked up afresh from view and index on each call and no pointer is kept, because
// the functions that change a record's extras hand back the pointer to use from then on. Null
// means nothing is attached or the object is below the variable kinds, and handlers must expect
// it.
tag_node_object *wxPelgorSketchObjectDialogBase::Record() const
{
    // The range is tested on the unsigned index before the cast to int, so a large value can't
    // turn into a negative index.
    if (!m_sketchState || m_objectIndex == no_sketch_object || m_objectIndex > 0xFFFF) return nullptr;
    tag_node_object *record = GetSketchNode(View(), static_cast<int>(m_objectIndex));
    return record && record->kind >= sketch_kind_variable ? record : nullptr;
}

tag_sketch_view *wxPelgorSketchObjectDialogBase::DefaultsView(const tag_node_object *record) const
{
    return GetObjectDefaultsView(m_sketchState, record);
}

void wxPelgorSketchObjectDialogBase::Attach(tag_model_window_part *part, uint32_t index)
{
    // Both members are set before the check because Record reads them. If it finds no usable
    // object, both are reset together, so a half attached state doesn't remain.
    m_sketchState = part;
    m_objectIndex = index;
    if (!Record()) {
        m_sketchState = nullptr;
        m_objectIndex = no_sketch_object;
    }
}

// The last step of an edit: the caller finishes changing the record first, then this marks the
// panel changed, asks the host for the undo point and has the object redrawn. Without a host only
// the changed mark is set.
void wxPelgorSketchObjectDialogBase::Written(long undoKey)
{
    m_changed = true;
    if (!m_topWindow) return;
    m_topWindow->URPoint(GetMessageText(undoKey), 1, -1);
    m_topWindow->RefreshSketchObject(static_cast<int>(m_objectIndex));
}

// --- fillers and readers

void wxPelgorSketchObjectDialogBase::FillShapeChoice()
{
    if (!m_shapeChoice) return;
    // Clearing first lets the list be filled again without doubled entries. It also drops the
    // selection, so ShowShape has to follow.
    m_shapeChoice->Clear();
    for (long label : shape_labels) m_shapeChoice->Append(GetMessageText(label));
}

void wxPelgorSketchObjectDialogBase::FillTextPositionChoice()
{
    if (!m_textPositionChoice) return;
    m_textPositionChoice->Clear();
    for (long label : text_place_labels) m_textPositionChoice->Append(GetMessageText(label));
}

void wxPelgorSketchObjectDialogBase::FillAlignmentChoice()
{
    if (!m_alignmentChoice) return;
    m_alignmentChoice->Clear();
    for (long label : alignment_labels) m_alignmentChoice->Append(GetMessageText(label));
}

void wxPelgorSketchObjectDialogBase::ShowShape(const tag_node_object *record)
{
    // The low five bits hold the shape code and the upper three hold something else: a shape byte
    // of 0x28 gives code 8.
    if (m_shapeChoice && record) m_shapeChoice->SetSelection(shape_choice_entry(record->shape & 0x1F));
}

void wxPelgorSketchObjectDialogBase::ShowTextPosition(const tag_node_object *record)
{
    if (!m_textPositionChoice || !record) return;
    // Read unsigned, so the default -1 becomes 255. That and the control kinds, 5 and up, fall
    // outside 0 to 4 and show as the default entry.
    const int place = static_cast<uint8_t>(record->label_position);
    m_textPositionChoice->SetSelection(place <= 4 ? place : 0);
}

// Shows the object's own face and text colour where its extras bits say it has them, otherwise the
// inherited ones. The part must be attached, since the inherited colour is read through
// m_sketchState.
void wxPelgorSketchObjectDialogBase::ShowFont(const tag_node_object *record)
{
    if (!record) return;
    tag_sketch_view *defaults = DefaultsView(record);
    const bool ownFace = record->extras & node_extras_face;
    if (m_defaultFontCheck) m_defaultFontCheck->SetValue(!ownFace);
    if (m_fontButton)
        m_fontButton->SetLabel(ownFace ? wxString::FromUTF8(record->font.face) : default_face(m_sketchState, defaults));
    const bool ownColour = record->extras & own_text_colour_bit;
    if (m_defaultTextColourCheck) m_defaultTextColourCheck->SetValue(!ownColour);
    if (m_textColourButton)
        m_textColourButton->SetBackgroundColour(ownColour ? colour_from_packed(record->font.colour)
                                                          : GetViewTextColour(defaults, m_sketchState->model, true));
}

void wxPelgorSketchObjectDialogBase::ShowOutlineColour(const tag_node_object *record)
{
    if (!record) return;
    const bool own = record->extras & own_outline_bit;
    // The button takes the record's colour only when the outline is the object's own; otherwise it
    // keeps the colour it had, and the ticked default box leaves it disabled in UpdateControls.
    if (own && m_outlineColourButton) m_outlineColourButton->SetBackgroundColour(colour_from_packed(record->colour_a));
    if (m_defaultOutlineCheck) m_defaultOutlineCheck->SetValue(!own);
}

void wxPelgorSketchObjectDialogBase::ShowFillColour(const tag_node_object *record)
{
    if (!record) return;
    const bool own = record->extras & own_fill_bit;
    if (own && m_fillColourButton) m_fillColourButton->SetBackgroundColour(colour_from_packed(record->colour_b));
    if (m_defaultFillCheck) m_defaultFillCheck->SetValue(!own);
}

// --- the rule of the enabled controls

void wxPelgorSketchObjectDialogBase::UpdateControls()
{
    // These are the values used when no record is attached. With one, the blocks below adjust them
    // in order, and later blocks override earlier ones: shape code, own font bits, click action,
    // picture, then control.
    bool shadow = true, shape = true, outline = false, outlineButton = true, fill = false, fontButton = false,
         textColourButton = false, hasTarget = true, hasText = true, alignment = true, noPicture = false,
         textPosition = true, hasAction = true;
    if (const tag_node_object *record = Record()) {
        // Asked only once a record is known to exist, because IsControlGUIObject raises an
        // assertion without one.
        const bool control = IsControlGUIObject();
        const int code = record->shape & 0x1F;
        if (code == 0) textPosition = alignment = false;
        if (code == 0 || code == 8) {
            // a box without outline draws no outline, whatever the record holds
            outline = false;
            outlineButton = false;
            fill = true;
        } else {
            outline = fill = true;
        }
        if (record->extras & node_extras_face) fontButton = true;
        if (record->extras & own_text_colour_bit) textColourButton = true;
        // Choices 1, 4, 5 and 6 take an argument, while 0, 2 and 3 don't. With no selection (-1)
        // the flag stays true. For a control the choice has other meanings, so
        // GetControlProperties deals with it below.
        if (m_onClickChoice && !control) {
            switch (m_onClickChoice->GetSelection()) {
            case 0: case 2: case 3: hasTarget = false; break;
            case 1: case 4: case 5: case 6: hasTarget = true; break;
            default: break;
            }
        }
        // Must come after the shape code block, which would otherwise switch outline and fill on
        // again for a picture.
        if (record->kind >= sketch_first_picture_kind) {
            noPicture = true;
            outlineButton = fill = outline = shape = false;
        }
        if (control) {
            GetControlProperties(static_cast<int8_t>(record->label_position),
                                 m_onClickChoice ? m_onClickChoice->GetSelection() : -1, noPicture, hasAction,
                                 hasTarget, hasText);
            // A control's label_position holds its control kind, so the text position choice has
            // to be off: using it would overwrite the kind. Fill is left as worked out above.
            shape = outline = alignment = textPosition = shadow = false;
        }
    }
    enable(m_hideShadowCheck, shadow);
    enable(m_shapeLabel, shape);
    enable(m_shapeChoice, shape);
    enable(m_outlineLabel, outline);
    enable(m_defaultOutlineCheck, outline);
    // The colour buttons follow the tick boxes and not the record, so the boxes must be brought up
    // to date before UpdateControls runs. A missing box counts as ticked and keeps the button off.
    enable(m_outlineColourButton, outlineButton && m_defaultOutlineCheck && !m_defaultOutlineCheck->GetValue());
    enable(m_fillLabel, fill);
    enable(m_defaultFillCheck, fill);
    enable(m_fillColourButton, fill && m_defaultFillCheck && !m_defaultFillCheck->GetValue());
    enable(m_fontButton, fontButton);
    enable(m_textColourButton, textColourButton);
    enable(m_onClickArgument, hasTarget);
    enable(m_onClickListButton, hasTarget);
    enable(m_objectText, hasText);
    enable(m_alignmentChoice, alignment);
    enable(m_alignmentLabel, alignment);
    enable(m_textPositionChoice, textPosition);
    enable(m_textPositionLabel, textPosition);
    enable(m_clipartChoice, !noPicture);
    enable(m_clipartBox, !noPicture);
    enable(m_onClickLabel, hasAction);
    enable(m_onClickArgumentLabel, hasAction);
    enable(m_onClickChoice, hasAction);
}

void wxPelgorSketchObjectDialogBase::OnTextChanged(wxCommandEvent &event)
{
    // Lets the text control go on with its own handling of the event.
    event.Skip();
    UpdateCommentString();
    UpdateControls();
}

// label_position does double duty: -1 is the default text place, 1 to 4 are chosen places, and 5
// or more is a control kind. The signed cast matters, since an unsigned 255 would pass the test.
bool wxPelgorSketchObjectDialogBase::IsControlGUIObject()
{
    const tag_node_object *record = Record();
    if (!record) {
        wxFAIL_MSG(wxS("wxPelgorSketchObjectDialogBase::IsControlGUIObject: false"));
        return false;
    }
    return static_cast<int8_t>(record->label_position) >= 5;
}

// --- handlers

void wxPelgorSketchObjectDialogBase::OnShape(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        const int entry = m_shapeChoice ? m_shapeChoice->GetSelection() : -1;
        // No selection, or one past the table, gives code 0.
        const int code = entry >= 0 && entry < shape_choice_count ? shape_choice_codes[entry] : 0;
        // Only the low five bits are replaced. With 0x65 stored and code 8 chosen, 0x60 is kept
        // and the result is 0x68.
        record->shape = static_cast<uint8_t>((record->shape & 0xE0) | code);
        if (code == 0 || code == 8) {
            // a shape without outline keeps no own outline or fill: both go with the shape,
            // so that one undo takes all of it back
            const int index = static_cast<int>(m_objectIndex);
            // Continue with the returned pointer, not the old one; it can be null, hence the test
            // on the next line.
            record = set_node_extras(View(), index, record->extras & ~(own_outline_bit | own_fill_bit));
            if (record && record->extras) record->colour_a = record->colour_b = -1;
            // SetValue sends no event, so ticking the boxes here doesn't run their handlers or add
            // further undo points.
            if (m_defaultOutlineCheck) m_defaultOutlineCheck->SetValue(true);
            if (m_defaultFillCheck) m_defaultFillCheck->SetValue(true);
        }
        Written(key_undo_shape);
    }
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnTextPosition(wxCommandEvent &)
{
    tag_node_object *record = Record();
    if (!record) return;
    const int entry = m_textPositionChoice ? m_textPositionChoice->GetSelection() : -1;
    // Entries 1 to 4 are stored as they are; entry 0 and no selection both store the default,
    // which the signed byte holds as -1.
    record->label_position = static_cast<int8_t>(entry >= 1 && entry <= 4 ? entry : text_place_default);
    Written(key_undo_text_position);
}

void wxPelgorSketchObjectDialogBase::OnAlignment(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        const int entry = m_alignmentChoice ? m_alignmentChoice->GetSelection() : 0;
        // No selection (-1) is stored as 0, the centre entry.
        set_record_alignment_byte(record, static_cast<uint8_t>(entry >= 0 && entry <= 2 ? entry : 0));
        Written(key_undo_text_alignment);
    }
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnHideShadow(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        set_record_shadow_byte(record, m_hideShadowCheck && m_hideShadowCheck->GetValue() ? 1 : 0);
        Written(key_undo_hide_shadow);
    }
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnDefaultFont(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        const int index = static_cast<int>(m_objectIndex);
        if (m_defaultFontCheck && m_defaultFontCheck->GetValue()) {
            // A null name takes the object's own face away, so it follows the view's default
            // again.
            record = set_object_face_name(View(), index, nullptr);
        } else {
            // the default face as its own: the object looks the same until another font is picked
            std::string face(default_face(m_sketchState, DefaultsView(record)).utf8_str());
            record = set_object_face_name(View(), index, face.c_str());
        }
        if (record) {
            UpdateCommentString();
            Written(key_undo_panel_font);
            // Needed only when the own face was dropped. In the other case the object just
            // received the default face.
            if (m_fontButton && !(record->extras & node_extras_face))
                m_fontButton->SetLabel(default_face(m_sketchState, DefaultsView(record)));
        }
    }
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnFont(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        // The dialog opens on what the object looks like now: the view's default font first, then
        // the object's own values laid over it. Style and size are considered only along with an
        // own face.
        yfont initial = default_font(m_sketchState, DefaultsView(record));
        if (record->extras & node_extras_face) {
            std::memcpy(initial.face, record->font.face, sizeof initial.face);
            // Ends the copied name even if the record's array is full.
            initial.face[font_face_bytes - 1] = 0;
            if (record->extras & own_style_bit) initial.style = record->font.style;
            if (record->font.size > 0) initial.size = record->font.size;
        }
        if (record->extras & own_text_colour_bit) initial.colour = record->font.colour;
        wxFontData data = yfont_to_wxFontData(initial);
        if (choose_panel_font(this, data)) {
            // Starting from the initial font keeps the old value of anything the conversion
            // doesn't set.
            yfont chosen = initial;
            wxFontData_to_yfont(data, chosen);
            const int index = static_cast<int>(m_objectIndex);
            // Face and extras bits go first, each step passing on the returned record. Colour,
            // size and style are written only after the last of them succeeds, so they land in the
            // current record.
            record = set_object_face_name(View(), index, chosen.face);
            // the chosen style is the object's own too, or a bold pick would not show
            if (record)
                record = set_node_extras(View(), index,
                                         record->extras | own_size_bit | own_text_colour_bit | own_style_bit);
            if (record) {
                record->font.colour = chosen.colour;
                record->font.size = chosen.size;
                record->font.style = chosen.style;
                if (m_fontButton) m_fontButton->SetFont(data.GetChosenFont());
                if (m_textColourButton) m_textColourButton->SetBackgroundColour(data.GetColour());
                if (m_defaultTextColourCheck) m_defaultTextColourCheck->SetValue(false);
                Written(key_undo_panel_font);
            }
        }
    }
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnDefaultTextColour(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        const bool useDefault = m_defaultTextColourCheck && m_defaultTextColourCheck->GetValue();
        // Worked out before the flag changes, while the old record pointer is still good to use.
        // This is the view's default colour, not the object's own.
        const wxColour shown = GetViewTextColour(DefaultsView(record), m_sketchState->model, true);
        record = set_own_flag(View(), static_cast<int>(m_objectIndex), own_text_colour_bit, !useDefault);
        if (record) {
            // the object keeps the colour it is seen in, not one stored long ago
            if (!useDefault) record->font.colour = packed(shown);
            if (m_textColourButton) m_textColourButton->SetBackgroundColour(shown);
            Written(key_undo_font_colour);
        }
    }
    UpdateControls();
}

// Makes a colour the object's own: sets the bit, writes the matching field, paints the button and
// records the undo. Any bit other than outline or fill is treated as the text colour. If the flag
// can't be set, nothing is written and no undo point is made.
void wxPelgorSketchObjectDialogBase::StoreColour(uint8_t bit, const wxColour &colour, wxButton *button, long undoKey)
{
    tag_node_object *record = set_own_flag(View(), static_cast<int>(m_objectIndex), bit, true);
    if (!record) return;
    const int32_t value = packed(colour);
    if (bit == own_outline_bit) record->colour_a = value;
    else if (bit == own_fill_bit) record->colour_b = value;
    else record->font.colour = value;
    if (button) button->SetBackgroundColour(colour);
    Written(undoKey);
}

void wxPelgorSketchObjectDialogBase::OnTextColour(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        wxColour colour = record->extras & own_text_colour_bit
                              ? colour_from_packed(record->font.colour)
                              : colour_from_packed(default_font(m_sketchState, DefaultsView(record)).colour);
        if (choose_panel_colour(this, colour)) StoreColour(own_text_colour_bit, colour, m_textColourButton, key_undo_font_colour);
    }
    UpdateControls();
}

// Serves outline and fill alike; any bit but the outline's is handled as fill. Ticked, it takes
// the own colour away; unticked, it stores the inherited colour as the object's own, so the object
// starts from what the view gave it.
void wxPelgorSketchObjectDialogBase::DefaultColourTicked(uint8_t bit, wxCheckBox *check, wxButton *button,
                                                         long undoKey)
{
    tag_node_object *record = Record();
    if (!record) return;
    const int index = static_cast<int>(m_objectIndex);
    if (check && check->GetValue()) {
        record = set_own_flag(View(), index, bit, false);
        // The colour field is reset to -1 only while the record still has some extras; with none
        // left it isn't touched.
        if (record && record->extras) (bit == own_outline_bit ? record->colour_a : record->colour_b) = -1;
        if (record) Written(undoKey);
        return;
    }
    tag_sketch_view *defaults = DefaultsView(record);
    wxColour colour = bit == own_outline_bit ? GetViewBorderColour(defaults, m_sketchState->model, true)
                                             : GetViewFillColour(defaults, m_sketchState->model, true);
    // a view without a default fill shows the sketch through the shape: white on paper
    if (is_transparent(colour)) colour = *wxWHITE;
    // By now the colour is opaque, which it has to be because packed keeps no alpha.
    StoreColour(bit, colour, button, undoKey);
}

void wxPelgorSketchObjectDialogBase::OnDefaultFill(wxCommandEvent &)
{
    // Runs before UpdateControls, which then enables or disables the colour button from the tick
    // box.
    DefaultColourTicked(own_fill_bit, m_defaultFillCheck, m_fillColourButton, key_undo_fill_colour);
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnDefaultOutline(wxCommandEvent &)
{
    DefaultColourTicked(own_outline_bit, m_defaultOutlineCheck, m_outlineColourButton, key_undo_outline_colour);
    UpdateControls();
}

void wxPelgorSketchObjectDialogBase::OnFillColour(wxCommandEvent &)
{
    if (!Record() || !m_fillColourButton) return;
    // The dialog starts from the colour on the button, where ShowFillColour or the last pick put
    // it. Cancelling leaves the record alone. UpdateControls isn't needed, because storing a
    // colour doesn't change the tick box that decides whether this button is enabled.
    wxColour colour = m_fillColourButton->GetBackgroundColour();
    if (choose_panel_colour(this, colour)) StoreColour(own_fill_bit, colour, m_fillColourButton, key_undo_fill_colour);
}

void wxPelgorSketchObjectDialogBase::OnOutlineColour(wxCommandEvent &)
{
    // Unlike OnTextColour, which reads the record, this needs the button itself, as the button
    // supplies the starting colour.
    if (!Record() || !m_outlineColourButton) return;
    wxColour colour = m_outlineColourButton->GetBackgroundColour();
    if (choose_panel_colour(this, colour)) StoreColour(own_outline_bit, colour, m_outlineColourButton, key_undo_outline_colour);
}
