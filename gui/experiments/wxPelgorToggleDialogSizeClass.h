// The base of the large experiment dialogs: a button folds the dialog down to its bottom
// row of buttons and brings it back at the size it had before the fold.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxButton;
class wxSizer;

class wxPelgorToggleDialogSizeClass : public wxDialog {
public:
    wxPelgorToggleDialogSizeClass() = default;
    ~wxPelgorToggleDialogSizeClass() override = default;

    // The click handler of the toggle button.
    void OnToggleSize(wxCommandEvent &event);
    bool IsMinimised() const { return m_minimised; }
    wxButton *GetToggleButton() const { return m_toggleButton; }

protected:
    void LoadToggleBitmaps();
    // Loads the bitmaps and adds the toggle button, bound to OnToggleSize, as the last item
    // of m_buttonSizer. Call once m_panel and m_buttonSizer are set.
    void AddToggleButton();

    bool m_minimised = false;
    wxButton *m_toggleButton = nullptr;
    // the size, and the minimum size, of the dialog before its latest fold
    bool m_fullSizeSaved = false;
    wxSize m_fullSize;
    wxSize m_fullMinSize;
    wxBitmap m_minimiseBitmap;
    wxBitmap m_restoreBitmap;
    wxRect m_panelRect;
    // the one window that holds the dialog's content, and the bottom row that stays
    wxWindow *m_panel = nullptr;
    wxSizer *m_buttonSizer = nullptr;
};
