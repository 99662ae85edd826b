// The window in the centre of the main window: the sketch panel above a tool bar that
// holds the list of the model's views, the view commands and the display hide level, and
// between the two a bar for the questions the program raises unasked.
#pragma once

#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include "gui/sketch/wxPelgorSketchPanel.h"

class wxPelgorQuestionBar;

// What the view list shows after a hidden view's name, behind a blank: a dotted circle.
constexpr wchar_t hidden_view_mark = 0x25CC;

class wxPelgorSketchWindow : public wxWindow {
public:
    wxPelgorSketchWindow(wxWindow *parent, wxPelgorSketchHost *host);

    wxPelgorSketchPanel *GetSketchPanel() const { return m_sketchPanel; }
    // The main window's sketch export commands: format 1 SVG, 2 PNG, 3 PDF.
    void ExportSketch(int format) { m_sketchPanel->ExportSketch(format); }
    // Refills the view list from the shown model, with the new-view entry last, and
    // selects the shown view.
    void ReloadViewList();
    void SetViewIndex(int index);
    // Shows the workbench variable in the first field of the main window's status bar.
    void ShowWorkbenchVariable(const wxString &name);
    // Selects the entry of the display hide level (0 to 17).
    void SetHideLevelChoice(int level);
    // Appends the 18 hide-level entries: level 0, 1 to 16, and every level.
    static void FillHideLevelChoice(wxChoice *choice, bool numbers_only);
    wxChoice *GetViewChoice() const { return m_viewChoice; }
    wxChoice *GetHideLevelChoice() const { return m_hideLevelChoice; }
    wxToolBar *GetViewToolBar() const { return m_toolBar; }
    // The bar under the sketch for a question the program asks unasked (the autosave's).
    wxPelgorQuestionBar *GetQuestionBar() const { return m_questionBar; }
    // The view tools take the pictures of the current appearance.
    void RefreshViewToolIcons();
    // The spin button's step: value 0 (its down arrow) shows the next level, 2 (up) the
    // previous one; the button goes back to 1 so that every press gives an event.
    void OnHideLevelSpin(wxSpinEvent &event);
    // A plain run clears the redraw-pending flag before it starts and sets it when it is
    // done; RedrawIfPending then makes the sketch's controls anew (they read the values the
    // run left), the live sliders in live mode, and repaints. Nothing while closing.
    void SetRedrawPending(bool pending) { m_redrawPending = pending; }
    bool IsRedrawPending() const { return m_redrawPending; }
    void RedrawIfPending(bool closing);
    // Every live override went: the sketch's sliders and behaviour graphs are made anew.
    void OnDrevlinOverridesReset() { m_sketchPanel->OnDrevlinOverridesReset(); }

private:
    void OnViewChoice(wxCommandEvent &event);
    void OnHideLevelChoice(wxCommandEvent &event);

    wxPelgorSketchHost *m_host;
    wxPelgorSketchPanel *m_sketchPanel = nullptr;
    wxToolBar *m_toolBar = nullptr;
    wxPelgorQuestionBar *m_questionBar = nullptr;
    wxChoice *m_viewChoice = nullptr;
    wxChoice *m_hideLevelChoice = nullptr;
    wxSpinButton *m_hideLevelSpin = nullptr;
    int m_currentView = -1;
    bool m_redrawPending = false;
};
