// The base panel of the variable options panel and the comment editor: the appearance
// settings that variable words and comments share (shape, text position, alignment, drop
// shadow, font and colours), with one handler per control that writes its own field into
// the object's record at once, records one undo point and redraws the object, and the one
// rule that enables the controls.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"

class wxBitmapButton;
class wxBitmapComboBox;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxColour;
class wxFontData;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
struct tag_node_object;
struct tag_sketch_view;

// Own-value bits of a word or comment record (its extras byte).
constexpr uint8_t own_outline_bit = 0x01;
constexpr uint8_t own_text_colour_bit = 0x02;
constexpr uint8_t own_fill_bit = 0x04;
constexpr uint8_t own_size_bit = 0x08;
constexpr uint8_t own_style_bit = 0x10;

// The entries of the shape choice and the shape code each stands for.
constexpr int shape_choice_codes[] = {0, 3, 8, 9, 10, 4, 5, 6, 11, 2};
constexpr int shape_choice_count = static_cast<int>(sizeof shape_choice_codes / sizeof shape_choice_codes[0]);
// The entry that shows a shape code (codes outside the table show entry 0).
int shape_choice_entry(int code);

class wxPelgorSketchObjectDialogBase : public wxPanel, public wxPelgorFloatingPropertiesPanelBase {
public:
    explicit wxPelgorSketchObjectDialogBase(wxPelgorObjectPaneHost *host);

    // Derives the enabled state of every control from the record; never writes the record.
    virtual void UpdateControls();
    // Stores the panel's text box into the record (the comment editor); the variable
    // options panel has none.
    virtual void UpdateCommentString() = 0;
    // Skips the event, stores the text and updates the controls.
    virtual void OnTextChanged(wxCommandEvent &event);

    // True when the object is an on-sketch control (its IO kind, signed, is 5 or more).
    // Without an object it raises an internal assertion report and answers false.
    bool IsControlGUIObject();

    // The object the panel edits: the window's sketch state and the object's index in the
    // shown view (no_sketch_object for none).
    tag_model_window_part *GetSketchState() const { return m_sketchState; }
    uint32_t GetObjectIndex() const { return m_objectIndex; }
    bool HasChanged() const { return m_changed; }

    // Fillers, called by the derived panel right after it made the choice.
    void FillShapeChoice();
    void FillTextPositionChoice();
    void FillAlignmentChoice();
    // Readers, called by the derived panel's Populate with the record.
    void ShowShape(const tag_node_object *record);
    void ShowTextPosition(const tag_node_object *record);
    void ShowFont(const tag_node_object *record);
    void ShowOutlineColour(const tag_node_object *record);
    void ShowFillColour(const tag_node_object *record);

    // Handlers of the shared controls; each writes its own field only.
    void OnShape(wxCommandEvent &event);
    void OnTextPosition(wxCommandEvent &event);
    void OnAlignment(wxCommandEvent &event);
    void OnHideShadow(wxCommandEvent &event);
    void OnDefaultFont(wxCommandEvent &event);
    void OnFont(wxCommandEvent &event);
    void OnDefaultTextColour(wxCommandEvent &event);
    void OnTextColour(wxCommandEvent &event);
    void OnDefaultFill(wxCommandEvent &event);
    void OnFillColour(wxCommandEvent &event);
    void OnDefaultOutline(wxCommandEvent &event);
    void OnOutlineColour(wxCommandEvent &event);

protected:
    // The record of the object now, or null; fetched again for every read and write, as a
    // record may move when it grows.
    tag_node_object *Record() const;
    tag_sketch_view *View() const;
    // The view whose defaults the record uses.
    tag_sketch_view *DefaultsView(const tag_node_object *record) const;
    // After a write: marks the panel changed, records the undo point and redraws.
    void Written(long undoKey);
    // Remembers the object (or none) as the one the panel edits.
    void Attach(tag_model_window_part *part, uint32_t index);
    // What an on-sketch control kind allows (no picture, an action, a target, a text); the
    // panels that edit controls fill them in.
    virtual void GetControlProperties(int, int, bool &, bool &, bool &, bool &) {}
    // Writes a chosen colour: the own bit, the value (0x00BBGGRR) and the button.
    void StoreColour(uint8_t bit, const wxColour &colour, wxButton *button, long undoKey);
    // Default check boxes of outline and fill: ticked takes the own colour away; cleared
    // gives the object the default colour as its own.
    void DefaultColourTicked(uint8_t bit, wxCheckBox *check, wxButton *button, long undoKey);

    wxPelgorObjectPaneHost *m_topWindow;
    tag_model_window_part *m_sketchState = nullptr;
    uint32_t m_objectIndex = no_sketch_object;
    bool m_changed = false;
    wxStaticText *m_titleText = nullptr;
    wxTextCtrl *m_objectText = nullptr;
    wxStaticText *m_onClickLabel = nullptr;
    wxStaticText *m_onClickArgumentLabel = nullptr;
    wxChoice *m_onClickChoice = nullptr;
    wxStaticText *m_fillLabel = nullptr;
    wxStaticText *m_outlineLabel = nullptr;
    wxTextCtrl *m_onClickArgument = nullptr;
    wxBitmapButton *m_onClickListButton = nullptr;
    wxStaticText *m_alignmentLabel = nullptr;
    wxBitmapComboBox *m_clipartChoice = nullptr;
    wxStaticBox *m_clipartBox = nullptr;
    wxStaticText *m_shapeLabel = nullptr;
    wxChoice *m_shapeChoice = nullptr;
    wxStaticText *m_textPositionLabel = nullptr;
    wxChoice *m_textPositionChoice = nullptr;
    wxChoice *m_alignmentChoice = nullptr;
    wxCheckBox *m_hideShadowCheck = nullptr;
    wxCheckBox *m_defaultFontCheck = nullptr;
    wxButton *m_fontButton = nullptr;
    wxCheckBox *m_defaultTextColourCheck = nullptr;
    wxButton *m_textColourButton = nullptr;
    wxButton *m_fillColourButton = nullptr;
    wxCheckBox *m_defaultFillCheck = nullptr;
    wxCheckBox *m_defaultOutlineCheck = nullptr;
    wxButton *m_outlineColourButton = nullptr;
};

