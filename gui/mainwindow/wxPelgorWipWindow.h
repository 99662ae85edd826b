// The work-in-progress window: a small modal dialog with a looping animation, two text
// lines and optionally a Cancel button, shown by the main window while engine work runs
// on a worker. It does no engine work and has no timer; its owner ends it.
#pragma once

#include <wx/dialog.h>
#include <wx/thread.h>

class wxAnimationCtrl;
class wxStaticText;

class wxPelgorWipWindow : public wxDialog {
public:
    // layout 0 to 4: which label is on top and whether SetTexts may change the second
    // text (see the table in the .cpp). buttonFlags: wxCANCEL for a Cancel button,
    // wxNO_DEFAULT for none. With fixedTexts the texts never change.
    wxPelgorWipWindow(wxWindow *parent, const wxString &title, long buttonFlags, const wxString &firstText,
                      const wxString &secondText, unsigned layout, bool fixedTexts);
    ~wxPelgorWipWindow() override;

    // Ends the modal loop with code (0 becomes wxID_OK). Main thread only.
    void End(int code);
    // Stores texts (UTF-8, either null) for the next UpdateTexts; any thread, touches no
    // window. The second text is taken only for layouts 1 and 2.
    void SetTexts(const char *first, const char *second);
    // Puts the stored texts into the labels. Main thread.
    void UpdateTexts();
    // Sets the labels at once (a null first text blanks it; a null second text blanks it,
    // except for layout 1, which keeps it). The stored texts stay. Main thread.
    void SetLabelTexts(const wxString *first, const wxString *second);

    wxString GetFirstLabel() const;
    wxString GetSecondLabel() const;
    bool HasAnimation() const;

private:
    void CreateAnimation();

    wxMutex m_textMutex;
    wxString m_firstText;
    wxString m_secondText;
    unsigned m_layout;
    bool m_fixedTexts;
    wxAnimationCtrl *m_animationCtrl = nullptr;
    wxStaticText *m_firstLabel = nullptr;
    wxStaticText *m_secondLabel = nullptr;
};
