// The model settings dialog: a list book of the pages that hold one model's settings. OK
// lets every page write its controls into the model in a fixed order and checks the model
// again; Cancel changes nothing.
#pragma once

#include <wx/dialog.h>

#include "gui/settings/model_settings_context.h"

class wxImageList;
class wxListbook;
class wxPelgorSimControlPage;

// Page codes of the command event's integer that choose the page shown first.
enum model_settings_page_code {
    ms_page_active_initial = 1,
    ms_page_file_format = 4,
    ms_page_info = 5,
    ms_page_notes = 6,
    ms_page_password = 7,
    ms_page_time_bounds = 8,
    ms_page_refmodes = 9,
    ms_page_sketch = 10,
    ms_page_live = 11,
    ms_page_integration = 13,
    ms_page_units = 14,
    ms_page_date_display = 15,
    ms_page_aliases = 16,
};

class wxPelgorModelSettingsDialog : public wxDialog {
public:
    // existing 1: the settings of the model a main window shows (context names it, with its
    // file); 0: a new model, fewer pages and no re-check.
    wxPelgorModelSettingsDialog(const tag_model_settings_context &context, int existing, wxWindow *parent,
                                const wxString &title, int page_code, wxWindowID id = wxID_ANY,
                                const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(600, 750),
                                long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // true when a page changed the model: after OK, or after Cancel when a page writes at
    // once (reference modes); the caller records the undo point.
    bool HasChanged() const { return m_changed; }
    wxListbook *GetBook() const { return m_book; }
    // The page of a page code; null when the dialog did not make it.
    wxWindow *GetPage(int page_code) const;

private:
    void CreateControls(int page_code);
    void DismissPages();
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);

    // Pages in the order OK calls them; null for a page not made.
    enum { slot_active_initial, slot_date_display, slot_aliases, slot_file_format, slot_info, slot_notes, slot_password,
           slot_refmodes, slot_time_bounds, slot_sketch, slot_live, slot_integration, slot_units, n_slots };
    wxPelgorSimControlPage *m_pages[n_slots] = {};
    tag_model_settings_context m_context;
    int m_existing;
    wxListbook *m_book = nullptr;
    wxImageList *m_images = nullptr;  // owned by the book
    bool m_changed = false;
};
