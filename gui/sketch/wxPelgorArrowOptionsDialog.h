// The floating options panel of one arrow: the variables it joins, and its colour, head,
// cross bars, line style, polarity sign (from a list or typed), the sign's font and where
// the sign is placed. Each change writes its own field into the arrow's record at once,
// with the undo point "Arrow edit".
#pragma once

#include <wx/panel.h>

#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"

class wxBitmapComboBox;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
struct tag_arrow_object;

class wxPelgorArrowOptionsDialog : public wxPanel, public wxPelgorFloatingPropertiesPanelBase {
public:
    explicit wxPelgorArrowOptionsDialog(wxPelgorObjectPaneHost *host);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size, long style);

    // Points the panel at arrow index of the shown view and fills the controls; writes
    // nothing. A missing arrow leaves the panel without one.
    void Populate(tag_model_window_part *part, uint32_t index);
    uint32_t Repopulate() override;
    void ClosePanel();

    void OnClose(wxCloseEvent &event) override;
    void OnDestroy(wxWindowDestroyEvent &) override {}
    void ApplyChanges() override {}

    // One handler per control; each writes only the field of its control.
    void OnDefaultColour(wxCommandEvent &event);
    void OnColour(wxCommandEvent &event);
    void OnArrowhead(wxCommandEvent &event);
    void OnCrossBars(wxCommandEvent &event);
    void OnLineStyle(wxCommandEvent &event);
    void OnPolarityChoice(wxCommandEvent &event);
    void OnPolarityText(wxCommandEvent &event);
    void OnDefaultFont(wxCommandEvent &event);
    void OnFont(wxCommandEvent &event);
    void OnPlacement(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    // Enables the colour and font buttons while their default boxes are clear.
    void EnableWindows();

    uint32_t GetObjectIndex() const { return m_objectIndex; }
    wxCheckBox *GetDefaultColourCheck() const { return m_defaultColourCheck; }
    wxButton *GetColourButton() const { return m_colourButton; }
    wxCheckBox *GetArrowheadCheck() const { return m_arrowheadCheck; }
    wxCheckBox *GetCrossBarsCheck() const { return m_crossBarsCheck; }
    wxBitmapComboBox *GetLineStyleCombo() const { return m_lineStyleCombo; }
    wxChoice *GetPolarityChoice() const { return m_polarityChoice; }
    wxTextCtrl *GetPolarityText() const { return m_polarityText; }
    wxCheckBox *GetDefaultFontCheck() const { return m_defaultFontCheck; }
    wxButton *GetFontButton() const { return m_fontButton; }
    wxChoice *GetPlacementChoice() const { return m_placementChoice; }
    wxString GetHeading(int i) const;

private:
    void CreateControls();
    tag_arrow_object *Record();
    // After a write: the undo point "Arrow edit" and the redraw.
    void Written();
    // Stores sign (0 for none) as the arrow's polarity.
    void StorePolarity(int sign);
    wxString EndName(int end) const;

    wxPelgorObjectPaneHost *m_topWindow;
    tag_model_window_part *m_sketchState = nullptr;
    uint32_t m_objectIndex = no_sketch_object;
    bool m_populating = false;
    wxStaticText *m_headings[4] = {};
    wxCheckBox *m_defaultColourCheck = nullptr;
    wxButton *m_colourButton = nullptr;
    wxBitmapComboBox *m_lineStyleCombo = nullptr;
    wxCheckBox *m_arrowheadCheck = nullptr;
    wxCheckBox *m_crossBarsCheck = nullptr;
    wxChoice *m_polarityChoice = nullptr;
    wxTextCtrl *m_polarityText = nullptr;
    wxCheckBox *m_defaultFontCheck = nullptr;
    wxButton *m_fontButton = nullptr;
    wxChoice *m_placementChoice = nullptr;
};
