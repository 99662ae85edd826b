// The simulation control dialog: a modeless window with a book of setting pages, chosen
// from an icon list, above a row of buttons that start a run through the main window,
// change constants for it, store the page settings in the model, or close the window.
#pragma once

#include "gui/experiments/wxPelgorToggleDialogSizeClass.h"

class wxButton;
class wxImageList;
class wxListbook;
class wxTextCtrl;
class wxPelgorSimControlHost;
class wxPelgorSimControlPage;
class wxPelgorSimControlDialog_RunInfo;

// The page slots, in the order in which the dialog shows and applies them.
enum sim_control_slot {
    slot_run_info,
    slot_integration,
    slot_based_on,
    slot_pre_post,
    slot_sensitivity,
    slot_data_files,
    slot_optimize,
    slot_optimize_2,
    slot_kalman,
    n_sim_control_slots
};

// Icons of the page book's image list, in list order.
enum sim_control_icon {
    icon_run_info,
    icon_constants,
    icon_integration,
    icon_based_on,
    icon_sensitivity,
    icon_sensitivity_to_all,
    icon_optimize,
    icon_optimize_2,
    icon_data_files,
    icon_scripts,
    icon_kalman,
    icon_replay,
    n_sim_control_icons
};

class wxPelgorSimControl_Dialog : public wxPelgorToggleDialogSizeClass {
public:
    wxPelgorSimControl_Dialog(wxPelgorSimControlHost *host, wxWindow *parent, const wxString &title,
                              wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                              const wxSize &size = wxSize(600, 550),
                              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxTAB_TRAVERSAL);
    ~wxPelgorSimControl_Dialog() override;

    // The check every button runs first: refused while locked (with a message); with
    // runName, the main window's run-name preparation decides.
    bool CanProceed(bool runName);
    // Every present page stores its controls, in slot order; then the undo point, when
    // that changed a setting or alsoUnchanged (the Save button) asks for it anyway: a run
    // started with the settings as they were leaves the model unchanged.
    void ApplySettings(bool alsoUnchanged = false);

    // Called by the main window.
    void UpdateRunNameFromBox(wxTextCtrl *box);
    void SetRunComment(const wxString &text);
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    // Sets the shared extended payoff reporting box on every page that has one.
    void SetSharedOptionCheckBox(bool value);

    // Launch operations: apply and close (no button); the sensitivity runs and the
    // optimization of the first or second optimization page (the book turns to the page
    // when it is not ready).
    void LaunchApplyAndClose();
    void LaunchSensitivity();
    void LaunchOptimization(sim_control_slot slot);

    wxPelgorSimControlPage *GetPage(sim_control_slot slot) const { return m_pages[slot]; }
    wxPelgorSimControlDialog_RunInfo *GetRunInfoPage() const;
    wxListbook *GetBook() const { return m_book; }
    int GetPageIndex(sim_control_slot slot) const { return m_pageIndex[slot]; }
    // Puts page into its slot and into the book in slot order, with a label and an icon.
    void AddSlotPage(sim_control_slot slot, wxPelgorSimControlPage *page, long label, sim_control_icon icon);

    void OnSimulate(wxCommandEvent &event);
    void OnDrevlin(wxCommandEvent &event);
    void OnPlausor(wxCommandEvent &event);
    void OnGame(wxCommandEvent &event);
    // The sensitivity runs: LaunchSensitivity.
    void OnSensitivity(wxCommandEvent &event);
    // The optimization of the first optimization page.
    void OnOptimize(wxCommandEvent &event);
    // Asks for new constant values; accepted ones wait in the main window for the launch.
    void OnConstants(wxCommandEvent &event);
    void OnSave(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    void OnCloseWindow(wxCloseEvent &event);

private:
    // The page in slot, unless it is there and not ready (the book then turns to it).
    bool PageReady(sim_control_slot slot);
    void CreateControls();
    void CreatePages();
    wxButton *AddButton(long label, const char *icon, void (wxPelgorSimControl_Dialog::*handler)(wxCommandEvent &));

    wxPelgorSimControlHost *m_host;
    wxListbook *m_book = nullptr;
    wxImageList *m_imageList = nullptr;
    wxButton *m_closeButton = nullptr;
    bool m_locked = false;
    wxPelgorSimControlPage *m_pages[n_sim_control_slots] = {};
    int m_pageIndex[n_sim_control_slots];
};
