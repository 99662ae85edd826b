// The appearance window: sets font, colours, shape and text position of every selected
// word, valve, comment and on-sketch control, and colour, line style and polarity of every
// selected arrow, in one step each. Every list starts with an entry that leaves its field
// alone, so a mixed selection is edited field by field. There is no OK: each change is
// written at once, with one undo point and a repaint.
#pragma once

#include <cstdint>
#include <set>

#include <wx/colour.h>
#include <wx/fontdata.h>
#include <wx/window.h>

class wxArrowStyleComboBox;
class wxButton;
class wxChoice;
class wxStaticBoxSizer;
class wxPelgorObjectPaneHost;

class wxPelgorAppearanceDialog : public wxWindow {
public:
    // topWindow: the main window whose sketch panel's selection the window works on.
    wxPelgorAppearanceDialog(wxWindow *parent, wxPelgorObjectPaneHost *topWindow, wxWindowID id = wxID_ANY,
                             const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                             long style = wxTAB_TRAVERSAL, const wxString &name = wxS("appearance"));

    // Takes the sketch panel's selection as the objects to work on and shows what they have
    // in common; enables the group of each kind met.
    void Populate();

    void OnFont(wxCommandEvent &event);
    void OnBorderColour(wxCommandEvent &event);
    void OnFillColour(wxCommandEvent &event);
    void OnArrowColour(wxCommandEvent &event);
    // Writes the lists' and the confirmed dialogs' values into every object of the set.
    void OnSomethingChanged(wxCommandEvent &event);

    // For tests: the controls and the values to apply.
    struct tag_controls {
        wxButton *font, *borderColour, *fillColour, *arrowColour;
        wxChoice *shape, *textPosition, *polarity;
        wxArrowStyleComboBox *lineStyle;
        wxStaticBoxSizer *wordGroup, *arrowGroup;
    };
    tag_controls Controls() const;
    int GetLineStyle() const { return m_lineStyle; }
    const std::multiset<uint64_t> &GetObjects() const { return m_objects; }
    wxColour GetBorderColour() const { return m_borderColour; }
    wxColour GetFillColour() const { return m_fillColour; }
    wxColour GetArrowColour() const { return m_arrowColour; }
    const wxFontData &GetFontData() const { return m_fontData; }


private:
    void CreateControls();
    // The lists' selections and the buttons' colours from the fields.
    void ShowFields();
    // The colour dialog on colour: when confirmed, the choice, its changed flag, the button
    // that shows it (when there is one) and the change written into the objects.
    void AskColour(wxCommandEvent &event, wxColour &colour, bool &changed, wxButton *shows);
    void WriteArrow(int index);
    void WriteNode(int index);

    wxStaticBoxSizer *m_wordGroup = nullptr;
    wxStaticBoxSizer *m_arrowGroup = nullptr;
    wxPelgorObjectPaneHost *m_topWindow;
    bool m_fontChanged = false, m_borderColourChanged = false, m_fillColourChanged = false;
    int32_t m_shapeItem = 0;
    int32_t m_textPositionItem = 0;
    int32_t m_lineStyle = -1;
    int32_t m_polarityItem = 0;
    bool m_arrowColourChanged = false;
    std::multiset<uint64_t> m_objects;
    wxColour m_arrowColour;
    wxFontData m_fontData;
    wxColour m_borderColour, m_fillColour;
    wxButton *m_borderColourButton = nullptr, *m_fillColourButton = nullptr;
    wxButton *m_fontButton = nullptr, *m_arrowColourButton = nullptr;
    wxChoice *m_shapeChoice = nullptr, *m_textPositionChoice = nullptr;
    wxArrowStyleComboBox *m_lineStyleCombo = nullptr;
    wxChoice *m_polarityChoice = nullptr;
};
