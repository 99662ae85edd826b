// The toolkit window classes behind emulated windows. Each remembers the handle of the
// window record it backs (0 once released), releases that record when the toolkit
// destroys it, and routes its events into window procedures as Win32-numbered messages.
#pragma once

#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <string>
#include <vector>

#include "gui/winemu/handles.h"

namespace winemu {

// The link every class adds to its toolkit base.
class PelgorWindowLink {
public:
    explicit PelgorWindowLink(PelgorHandle handle) : handle_(handle) {}
    virtual ~PelgorWindowLink() = default;
    PelgorHandle window_handle() const { return handle_; }
    void clear_window_handle() { handle_ = nullptr; }

protected:
    // The toolkit's destroy request: queue the object for deletion, release the record
    // (and its children's), hide. Called once per object; a second call finds handle 0.
    bool destroy_linked(wxWindow *self, bool release_record);

private:
    PelgorHandle handle_;
};

// The handle a toolkit window backs, 0 for windows of no emulated class.
PelgorHandle PelgorHandleOfToolkitWindow(const wxWindow *window);

#define PELGOR_WINDOW_CLASS_BODY(Name)                                                          \
public:                                                                                         \
    bool Destroy() override { return destroy_linked(this, true); }

class PelgorFrameWindow : public wxFrame, public PelgorWindowLink {
public:
    PelgorFrameWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                      const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorFrameWindow)
};

class PelgorTooltipWindow : public wxFrame, public PelgorWindowLink {
public:
    PelgorTooltipWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                        const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorTooltipWindow)
};

class PelgorChildWindow : public wxWindow, public PelgorWindowLink {
public:
    PelgorChildWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                      const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorChildWindow)
    // A press on an emulated window leaves the focus where it is, so the keys stay with
    // the window that has it: the window's procedure takes the focus itself when it wants
    // it (PelgorSetFocus). The keyboard still reaches it as before.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return true; }
};

class PelgorDialogWindow : public wxDialog, public PelgorWindowLink {
public:
    PelgorDialogWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                       const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorDialogWindow)
};

class PelgorModelessDialogWindow : public wxFrame, public PelgorWindowLink {
public:
    PelgorModelessDialogWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                               const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorModelessDialogWindow)
};

class PelgorPanelWindow : public wxPanel, public PelgorWindowLink {
public:
    PelgorPanelWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                      const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorPanelWindow)
};

class PelgorTextCtrl : public wxTextCtrl, public PelgorWindowLink {
public:
    PelgorTextCtrl(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                   const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorTextCtrl)
};

class PelgorListBox : public wxListBox, public PelgorWindowLink {
public:
    PelgorListBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                  const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorListBox)
};

class PelgorCheckListBox : public wxCheckListBox, public PelgorWindowLink {
public:
    PelgorCheckListBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                       const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorCheckListBox)
};

// Item data of the owner-drawn controls: one word per item, handed back to the owner.
struct PelgorItemData {
    std::vector<uint64_t> words;
};

class PelgorUDListBox : public wxVListBox, public PelgorWindowLink {
public:
    PelgorUDListBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                    const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorUDListBox)
    PelgorItemData item_data;
    std::vector<std::string> texts;  // the items' texts, for LB_GETTEXT

protected:
    void OnDrawItem(wxDC &dc, const wxRect &rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
};

class PelgorComboBox : public wxComboBox, public PelgorWindowLink {
public:
    PelgorComboBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                   const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorComboBox)
};

class PelgorNoEditComboBox : public wxComboBox, public PelgorWindowLink {
public:
    PelgorNoEditComboBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                         const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorNoEditComboBox)
    // Empties the item list and keeps the control's text.
    void Clear() override;
};

class PelgorUDComboBox : public wxOwnerDrawnComboBox, public PelgorWindowLink {
public:
    PelgorUDComboBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                     const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorUDComboBox)
    PelgorItemData item_data;

protected:
    void OnDrawItem(wxDC &dc, const wxRect &rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
};

// A notebook whose pages the engine addresses by entry index (the order of insertion).
// Only a window of consecutive entries that fits the width is shown as tabs; a "<" tab
// before it and a ">" tab after it stand for the hidden entries on either side.
class PelgorNotebookWindow : public wxNotebook, public PelgorWindowLink {
public:
    PelgorNotebookWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                         const wxSize &size, long style, PelgorHandle handle);
    bool Destroy() override;
    // False after Destroy. The index is clamped into 0 ... entry count.
    bool InsertEntry(int index, wxWindow *page, const wxString &label);
    // The entry of the selected tab (an arrow tab reads as the entry it stands for), -1.
    int GetEntrySelection() const;
    // Shows and selects an entry without page-change events; the entry selection before.
    int ChangeSelection(size_t entry) override;
    // Modes: 0 rebuild, 1 entry just inserted, 3 show and select entry.
    void Repage(int mode, int entry);
    bool AllFitOK(int first, int end) const;
    wxWindow *GetEntryPage(int entry) const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    int FirstShownEntry() const { return first_shown_; }
    int RightLimit() const { return right_limit_; }
    int32_t notifications_on = 0;
    uint8_t repaging = 0;

private:
    struct entry {
        wxWindow *page;
        wxString label;
    };
    std::vector<entry> entries_;
    bool destroyed_ = false;
    int first_shown_ = 0;
    int right_limit_ = 0;
    int lo() const { return first_shown_ ? first_shown_ - 1 : 0; }
};

class PelgorScrollBar : public wxScrollBar, public PelgorWindowLink {
public:
    PelgorScrollBar(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                    const wxSize &size, long style, PelgorHandle handle);
    PELGOR_WINDOW_CLASS_BODY(PelgorScrollBar)
};

#undef PELGOR_WINDOW_CLASS_BODY

// The tab-control messages of the default procedure (4870, 4871, 4875, 4876, 4904).
int64_t PelgorNotebookMessage(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The one drawing-context handle that owner-drawn controls hand to their owner.
PelgorHandle PelgorItemDrawDC();

// While the flag is set, a menu command is stored in the id instead of being sent (a
// popup menu is being tracked).
extern int32_t PelgorPopupCaptureFlag;
extern int32_t PelgorPopupCaptureId;

// Gives the window a tooltip; null or empty text removes it.
void PelgorSetWindowToolTip(PelgorHandle window, const char *text);

}  // namespace winemu
