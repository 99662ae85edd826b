// The floating options panel of one variable word: its shape, drop shadow, font, colours,
// internal fill, line style and width, the place and alignment of its name, and a button
// that opens the variable's equation. Each change is written into the word's record at once
// with one undo point of its own.
#pragma once

#include "gui/sketch/wxPelgorSketchObjectDialogBase.h"

class wxBitmapComboBox;

class wxPelgorVariableOptionsDialog : public wxPelgorSketchObjectDialogBase {
public:
    explicit wxPelgorVariableOptionsDialog(wxPelgorObjectPaneHost *host);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size, long style);

    // Points the panel at word index of the shown view and fills every control; a missing
    // word leaves the panel without one (the controls keep what they showed).
    void Populate(tag_model_window_part *part, uint32_t index);
    uint32_t Repopulate() override;
    // Closes the pane after the handler that asked has returned.
    void ClosePanel();

    void UpdateControls() override;
    void UpdateCommentString() override {}
    void OnClose(wxCloseEvent &event) override;
    void OnDestroy(wxWindowDestroyEvent &) override {}
    void ApplyChanges() override {}

    void OnInternalFillStyle(wxCommandEvent &event);
    void OnLineStyle(wxCommandEvent &event);
    void OnLineWidthKillFocus(wxFocusEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    void OnEditEquation(wxCommandEvent &event);

    // The controls, for tests and the screen reader's names.
    wxChoice *GetShapeChoice() const { return m_shapeChoice; }
    wxChoice *GetTextPositionChoice() const { return m_textPositionChoice; }
    wxChoice *GetAlignmentChoice() const { return m_alignmentChoice; }
    wxCheckBox *GetHideShadowCheck() const { return m_hideShadowCheck; }
    wxCheckBox *GetDefaultFontCheck() const { return m_defaultFontCheck; }
    wxButton *GetFontButton() const { return m_fontButton; }
    wxCheckBox *GetDefaultTextColourCheck() const { return m_defaultTextColourCheck; }
    wxButton *GetTextColourButton() const { return m_textColourButton; }
    wxCheckBox *GetDefaultOutlineCheck() const { return m_defaultOutlineCheck; }
    wxButton *GetOutlineColourButton() const { return m_outlineColourButton; }
    wxCheckBox *GetDefaultFillCheck() const { return m_defaultFillCheck; }
    wxButton *GetFillColourButton() const { return m_fillColourButton; }
    wxChoice *GetInternalFillChoice() const { return m_internalFillChoice; }
    wxBitmapComboBox *GetLineStyleCombo() const { return m_lineStyleCombo; }
    wxTextCtrl *GetLineWidthText() const { return m_lineWidthText; }
    wxStaticText *GetTitleText() const { return m_titleText; }

private:
    void CreateControls();

    wxStaticText *m_lineStyleLabel = nullptr;
    wxBitmapComboBox *m_lineStyleCombo = nullptr;
    wxStaticText *m_internalFillLabel = nullptr;
    wxChoice *m_internalFillChoice = nullptr;
    wxStaticText *m_lineWidthLabel = nullptr;
    wxTextCtrl *m_lineWidthText = nullptr;
    wxStaticText *m_lineWidthUnitLabel = nullptr;
    wxStaticText *m_equationLabel = nullptr;
    wxBitmapButton *m_equationButton = nullptr;
    int m_shownLineWidth = 1;  // what the width field showed last: leaving it unchanged writes nothing
};

// A picture of a line drawn in pen style (as wxPenStyle), width by height pixels, for the
// line style lists.
wxBitmap line_style_bitmap(int penStyle, int width, int height, int thickness = 1, bool doubled = false);
