// The toolkit window classes of the emulation and their event routing: each class binds
// the events of its set (window set, dialog set or its control's own) to thin handlers
// that turn them into messages for the window procedure of the record it backs.
#include "gui/winemu/toolkit_windows.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/tooltip.h>

#include <gtk/gtk.h>

#include <cstring>

#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

// Nothing in this code resets either variable: whoever sets the flag must clear it again, or later
// menu commands stay captured and do not reach the main frame.
int32_t PelgorPopupCaptureFlag = 0;
int32_t PelgorPopupCaptureId = 0;

namespace {

// Ids outside 0 ... 9999 match none of the control bindings; that includes the negative ids the
// toolkit hands out for wxID_ANY.
constexpr int control_id_first = 0;
constexpr int control_id_last = 9999;
constexpr int menu_id_first = 101;
constexpr int menu_id_last = 1000;
// The toolkit's stock ids, wxID_LOWEST to wxID_HIGHEST. They lie outside the menu range, so one
// menu event matches only one of the two menu handlers.
constexpr int stock_menu_first = 4999;
constexpr int stock_menu_last = 5999;
// Engine command ids of the items the menus give stock ids.
constexpr int command_about = 518;
constexpr int command_exit = 526;
constexpr int command_preferences = 529;

void on_control_command(PelgorWindowLink *link, wxCommandEvent &event)
{
    // The control id fills the low 16 bits of wparam and the notification code above it stays 0,
    // which Win32 reads as a button click.
    SendMessageEmulation(link->window_handle(), wm_command, static_cast<uint32_t>(event.GetId()) & 0xFFFFu, 0);
}

void on_list_command(PelgorWindowLink *link, wxCommandEvent &event, uint32_t code)
{
    // Packs the code above the id: control 1005 with code 2 (double click) gives 2 * 65536 + 1005
    // = 132077.
    uint64_t wparam = (static_cast<uint32_t>(event.GetId()) & 0xFFFFu) | (code << 16);
    SendMessageEmulation(link->window_handle(), wm_command, wparam, 0);
}

void on_close(PelgorWindowLink *link, wxCloseEvent &event)
{
    // The event is not skipped, so the toolkit's own close handler, which would destroy a frame,
    // does not run; the message alone decides what happens.
    SendMessageEmulation(link->window_handle(), wm_sys_command, sys_command_close, 0);
    // An emulated window closes only when its procedure destroys it.
    if (event.CanVeto()) event.Veto();
}

void on_scroll_win(PelgorWindowLink *link, wxScrollWinEvent &event, int code)
{
    PelgorScrollWinMessage(link->window_handle(), &event, code);
}

// Entries shared by the window set and the dialog set.
void bind_common(wxWindow *self, PelgorWindowLink *link)
{
    // The handlers capture the link, not the handle, and read the handle at each event, so once it
    // is cleared they pass null instead of a stale handle. The link is part of the window itself
    // and lives as long as the bindings.
    auto command = [link](wxCommandEvent &e) { on_control_command(link, e); };
    // Command events climb from a control to its parents, which is why binding on the container is
    // enough to catch those of the controls inside it.
    self->Bind(wxEVT_BUTTON, command, control_id_first, control_id_last);
    self->Bind(wxEVT_CHECKBOX, command, control_id_first, control_id_last);
    self->Bind(wxEVT_RADIOBUTTON, command, control_id_first, control_id_last);
    self->Bind(wxEVT_CHOICE, command, control_id_first, control_id_last);
    self->Bind(wxEVT_TEXT, [link](wxCommandEvent &e) { PelgorTextUpdateEvent(link->window_handle(), e); },
               control_id_first, control_id_last);
    // Code 1 reports a changed selection and code 2 a double click, as in the Win32 list box
    // notifications.
    self->Bind(wxEVT_LISTBOX, [link](wxCommandEvent &e) { on_list_command(link, e, 1); }, control_id_first,
               control_id_last);
    self->Bind(wxEVT_COMBOBOX, [link](wxCommandEvent &e) { on_list_command(link, e, 1); }, control_id_first,
               control_id_last);
    self->Bind(wxEVT_LISTBOX_DCLICK, [link](wxCommandEvent &e) { on_list_command(link, e, 2); },
               control_id_first, control_id_last);
    self->Bind(wxEVT_CLOSE_WINDOW, [link](wxCloseEvent &e) { on_close(link, e); });
    self->Bind(wxEVT_SIZE, [link](wxSizeEvent &e) { PelgorSizeEvent(link->window_handle(), e); });
    self->Bind(wxEVT_ACTIVATE, [link](wxActivateEvent &e) { PelgorActivateEvent(link->window_handle(), e); });
    // The empty handler is needed: the toolkit asserts when a window holding the mouse capture
    // loses it and nothing handles this event.
    self->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent &) {});
    // The position in this array is the scroll code sent on, in Win32 order: line up 0, line down
    // 1, page up 2, page down 3, thumb released 4, thumb dragged 5. Reordering it changes what the
    // procedures receive.
    const wxEventType scroll_types[] = {wxEVT_SCROLLWIN_LINEUP,   wxEVT_SCROLLWIN_LINEDOWN,
                                        wxEVT_SCROLLWIN_PAGEUP,   wxEVT_SCROLLWIN_PAGEDOWN,
                                        wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_THUMBTRACK};
    for (int code = 0; code < 6; ++code) {
        // The event type is known only at run time, so the tag supplies the event class that Bind
        // needs. The code is captured by value, as the loop variable is gone when the event
        // arrives.
        self->Bind(wxEventTypeTag<wxScrollWinEvent>(scroll_types[code]),
                   [link, code](wxScrollWinEvent &e) { on_scroll_win(link, e, code); });
    }
}

void on_paint(wxWindow *self, PelgorWindowLink *link, wxPaintEvent &)
{
    if (link->window_handle()) {
        SendMessageEmulation(link->window_handle(), wm_paint, 0, 0);
    } else {
        // The toolkit expects each paint handler to create a wxPaintDC, even one that draws
        // nothing. With a handle that duty passes to the window procedure.
        wxPaintDC answer(self);
    }
}

void on_erase(PelgorWindowLink *link, wxEraseEvent &event)
{
    // The event's drawing context is lent to the procedure under a temporary handle, and lparam
    // carries the event's address. Both are good only during the message, so the procedure must
    // keep neither.
    PelgorHandle dc = PelgorMakeDC(nullptr, false, event.GetDC());
    SendMessageEmulation(link->window_handle(), wm_erase_background, reinterpret_cast<uint64_t>(dc),
                         reinterpret_cast<int64_t>(&event));
    PelgorReleaseDCRecord(nullptr, dc);
}

void on_menu_command(wxCommandEvent &event)
{
    // A captured command is consumed here, and a later one overwrites the id.
    if (PelgorPopupCaptureFlag) {
        PelgorPopupCaptureId = event.GetId();
        return;
    }
    // Menu commands go to the main frame whichever window the menu was opened on, with the whole
    // id in wparam.
    SendMessageEmulation(PelgorMainFrame(), wm_command, static_cast<uint32_t>(event.GetId()), 0);
}

void on_stock_command(wxCommandEvent &event)
{
    // Three stock ids are turned into engine commands, for example wxID_EXIT into 526, so the
    // procedure sees the numbers it would get from an ordinary menu item. Other stock ids are sent
    // unchanged.
    int id = event.GetId();
    if (id == wxID_ABOUT) id = command_about;
    else if (id == wxID_EXIT) id = command_exit;
    else if (id == wxID_PREFERENCES) id = command_preferences;
    SendMessageEmulation(PelgorMainFrame(), wm_command, static_cast<uint32_t>(id), 0);
}

// The full set, for windows whose procedure paints itself and takes raw mouse and key input. The
// dialog set leaves all that to the toolkit.
void bind_window_set(wxWindow *self, PelgorWindowLink *link)
{
    bind_common(self, link);
    self->Bind(wxEVT_PAINT, [self, link](wxPaintEvent &e) { on_paint(self, link, e); });
    self->Bind(wxEVT_MENU, on_menu_command, menu_id_first, menu_id_last);
    self->Bind(wxEVT_MENU, on_stock_command, stock_menu_first, stock_menu_last);
    self->Bind(wxEVT_MENU_OPEN, [link](wxMenuEvent &) { SendMessageEmulation(link->window_handle(), wm_init_menu_popup, 0, 0); });
    self->Bind(wxEVT_ERASE_BACKGROUND, [link](wxEraseEvent &e) { on_erase(link, e); });
    // Entering and leaving the window are reported as mouse moves, since the procedures get no
    // message of their own for them.
    const struct {
        wxEventType type;
        uint32_t message;
    } mouse[] = {{wxEVT_LEFT_DOWN, wm_left_down},       {wxEVT_LEFT_UP, wm_left_up},
                 {wxEVT_MIDDLE_DOWN, wm_middle_down},   {wxEVT_MIDDLE_UP, wm_middle_up},
                 {wxEVT_RIGHT_DOWN, wm_right_down},     {wxEVT_RIGHT_UP, wm_right_up},
                 {wxEVT_MOTION, wm_mouse_move},         {wxEVT_LEFT_DCLICK, wm_left_double},
                 {wxEVT_MIDDLE_DCLICK, wm_middle_double}, {wxEVT_RIGHT_DCLICK, wm_right_double},
                 {wxEVT_LEAVE_WINDOW, wm_mouse_move},   {wxEVT_ENTER_WINDOW, wm_mouse_move}};
    for (const auto &m : mouse) {
        // A copy for the lambda to capture by value; the loop's reference must not outlive the
        // loop.
        uint32_t message = m.message;
        self->Bind(wxEventTypeTag<wxMouseEvent>(m.type),
                   [link, message](wxMouseEvent &e) { PelgorMouseEvent(link->window_handle(), message, e); });
    }
    self->Bind(wxEVT_MOUSEWHEEL, [link](wxMouseEvent &e) { PelgorWheelEvent(link->window_handle(), e); });
    self->Bind(wxEVT_SET_FOCUS, [link](wxFocusEvent &e) { PelgorSetFocusEvent(link->window_handle(), e); });
    self->Bind(wxEVT_KILL_FOCUS, [link](wxFocusEvent &e) { PelgorKillFocusEvent(link->window_handle(), e); });
    // The last argument tells the shared handler which event it got: 0 key down, 1 key up, 2
    // character.
    self->Bind(wxEVT_KEY_DOWN, [link](wxKeyEvent &e) { PelgorKeyEvent(link->window_handle(), e, 0); });
    self->Bind(wxEVT_KEY_UP, [link](wxKeyEvent &e) { PelgorKeyEvent(link->window_handle(), e, 1); });
    self->Bind(wxEVT_CHAR, [link](wxKeyEvent &e) { PelgorKeyEvent(link->window_handle(), e, 2); });
}

// Dialogs get no paint, erase, mouse, menu or focus bindings, so the toolkit draws them and
// handles their input; only characters are passed on besides the common events.
void bind_dialog_set(wxWindow *self, PelgorWindowLink *link)
{
    bind_common(self, link);
    self->Bind(wxEVT_CHAR, [link](wxKeyEvent &e) { PelgorDialogCharEvent(link->window_handle(), e, 2); });
}

// Tells the parent about focus changes with the codes of the control's kind, which differ: an edit
// field uses 256 and 512, a list 4 and 5, a combo box 3 and 4. Code 4 thus means gained for a list
// and lost for a combo box.
void bind_focus_notifications(wxWindow *self, PelgorWindowLink *link, uint32_t gained, uint32_t lost)
{
    self->Bind(wxEVT_SET_FOCUS, [link, gained](wxFocusEvent &e) {
        PelgorNotifyParent(link->window_handle(), gained);
        // Without Skip the native control would miss its own focus handling, such as showing the
        // caret.
        e.Skip();
    });
    self->Bind(wxEVT_KILL_FOCUS, [link, lost](wxFocusEvent &e) {
        PelgorNotifyParent(link->window_handle(), lost);
        e.Skip();
    });
}

}  // namespace

bool PelgorWindowLink::destroy_linked(wxWindow *self, bool release_record)
{
    // Deletion waits for the toolkit's idle time, so the object is still valid for the calls below
    // and for handlers further up the stack. The membership test keeps it from being queued, and
    // so deleted, twice.
    if (!wxPendingDelete.Member(self)) wxPendingDelete.Append(self);
    PelgorHandle handle = handle_;
    // Cleared before the record is destroyed: if that leads back into Destroy of this window, the
    // second pass finds null and does not destroy the record again.
    handle_ = nullptr;
    if (handle && release_record) PelgorDestroyWindow(handle);
    self->Hide();
    return true;
}

PelgorHandle PelgorHandleOfToolkitWindow(const wxWindow *window)
{
    // A cross cast between two unrelated bases: it succeeds only if the object itself also derives
    // from PelgorWindowLink. A null window gives null as well.
    auto *link = dynamic_cast<const PelgorWindowLink *>(window);
    return link ? link->window_handle() : nullptr;
}

PelgorFrameWindow::PelgorFrameWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                                     const wxSize &size, long style, PelgorHandle handle)
    : wxFrame(parent, id, title, pos, size, style, wxString::FromUTF8("frame")), PelgorWindowLink(handle)
{
    // The same object is passed as toolkit window and as link. Binding happens once the base is
    // built, so events raised during its construction do not reach the window procedure.
    bind_window_set(this, this);
}

// A frame with the full window set; the added styles keep it out of the task bar whatever the
// caller asks for.
PelgorTooltipWindow::PelgorTooltipWindow(wxWindow *parent, wxWindowID id, const wxString &title,
                                         const wxPoint &pos, const wxSize &size, long style, PelgorHandle handle)
    : wxFrame(parent, id, title, pos, size, style | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, wxString::FromUTF8("frame")),
      PelgorWindowLink(handle)
{
    bind_window_set(this, this);
}

// The title parameter is unnamed because a plain window has none; it stays so that the window
// classes share one constructor signature.
PelgorChildWindow::PelgorChildWindow(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                     const wxSize &size, long style, PelgorHandle handle)
    : wxWindow(parent, id, pos, size, style, wxString::FromUTF8("panel")), PelgorWindowLink(handle)
{
    bind_window_set(this, this);
}

PelgorDialogWindow::PelgorDialogWindow(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                                       const wxSize &size, long style, PelgorHandle handle)
    : wxDialog(parent, id, title, pos, size, style, wxString::FromUTF8("dialog")), PelgorWindowLink(handle)
{
    bind_dialog_set(this, this);
}

// A frame rather than a wxDialog, but with the dialog set, so its input and drawing work as in
// PelgorDialogWindow.
PelgorModelessDialogWindow::PelgorModelessDialogWindow(wxWindow *parent, wxWindowID id, const wxString &title,
                                                       const wxPoint &pos, const wxSize &size, long style,
                                                       PelgorHandle handle)
    : wxFrame(parent, id, title, pos, size, style, wxString::FromUTF8("frame")), PelgorWindowLink(handle)
{
    bind_dialog_set(this, this);
}

// The handle may be null: notebook pages are made that way, and destroying such a panel releases
// no record.
PelgorPanelWindow::PelgorPanelWindow(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                     const wxSize &size, long style, PelgorHandle handle)
    : wxPanel(parent, id, pos, size, style, wxString::FromUTF8("panel")), PelgorWindowLink(handle)
{
    bind_dialog_set(this, this);
}

PelgorTextCtrl::PelgorTextCtrl(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                               const wxSize &size, long style, PelgorHandle handle)
    : wxTextCtrl(parent, id, title, pos, size, style, wxDefaultValidator, wxString::FromUTF8("text")),
      PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 256, 512);
    // Key presses go to the emulation's key handler before the text control acts on them. There is
    // no Skip here, so whether the control still sees the key is up to PelgorKeyEvent.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &e) { PelgorKeyEvent(window_handle(), e, 0); });
}

// A list laid out lower than the theme's vertical scroll bar can be drawn (a one-line list
// of a dialog template) keeps scrolling by keys and wheel but shows no bar, which the
// toolkit could only squeeze below its minimum.
static void fit_scroll_bar_to_height(wxListBox *list)
{
    // The bar can be reached only if the native widget is a scrolled window; otherwise the list is
    // left as it is.
    GtkWidget *widget = list->GetHandle();
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return;
    GtkScrolledWindow *scrolled = GTK_SCROLLED_WINDOW(widget);
    GtkWidget *bar = gtk_scrolled_window_get_vscrollbar(scrolled);
    if (!bar) return;
    gint bar_minimum = 0;
    gtk_widget_get_preferred_height(bar, &bar_minimum, nullptr);
    // Both directions are read because the setter takes both, and the horizontal one must go back
    // unchanged.
    GtkPolicyType across = GTK_POLICY_AUTOMATIC, down = GTK_POLICY_AUTOMATIC;
    gtk_scrolled_window_get_policy(scrolled, &across, &down);
    // With a bar that needs 40 pixels, a list 22 high gets the external policy, which scrolls
    // without a bar, and one 60 high gets the automatic policy back.
    const GtkPolicyType wanted = list->GetSize().y < bar_minimum ? GTK_POLICY_EXTERNAL : GTK_POLICY_AUTOMATIC;
    // Set only on a real change: a new policy asks for a new layout, and this runs from the size
    // handler.
    if (down != wanted) gtk_scrolled_window_set_policy(scrolled, across, wanted);
}

PelgorListBox::PelgorListBox(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                             const wxSize &size, long style, PelgorHandle handle)
    : wxListBox(parent, id, pos, size, 0, nullptr, style, wxDefaultValidator, wxString::FromUTF8("listBox")),
      PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 4, 5);
    // Fitted once for the initial size and again at every size event, so a list that grows later
    // regains its bar.
    fit_scroll_bar_to_height(this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        fit_scroll_bar_to_height(this);
        e.Skip();
    });
}

PelgorCheckListBox::PelgorCheckListBox(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                       const wxSize &size, long style, PelgorHandle handle)
    : wxCheckListBox(parent, id, pos, size, 0, nullptr, style, wxDefaultValidator, wxString::FromUTF8("listBox")),
      PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 4, 5);
}

// The toolkit's virtual list stores no items: the words and texts are kept in this class's own
// fields, and drawing goes through its overrides.
PelgorUDListBox::PelgorUDListBox(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                 const wxSize &size, long style, PelgorHandle handle)
    : wxVListBox(parent, id, pos, size, style, wxString::FromUTF8("wxVListBox")), PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 4, 5);
}

PelgorComboBox::PelgorComboBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                               const wxSize &size, long style, PelgorHandle handle)
    : wxComboBox(parent, id, title, pos, size, 0, nullptr, style, wxDefaultValidator, wxString::FromUTF8("comboBox")),
      PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 3, 4);
}

PelgorNoEditComboBox::PelgorNoEditComboBox(wxWindow *parent, wxWindowID id, const wxString &title,
                                           const wxPoint &pos, const wxSize &size, long style, PelgorHandle handle)
    : wxComboBox(parent, id, title, pos, size, 0, nullptr, style, wxDefaultValidator, wxString::FromUTF8("comboBox")),
      PelgorWindowLink(handle)
{
    bind_focus_notifications(this, this, 3, 4);
}

void PelgorNoEditComboBox::Clear()
{
    // Read before the list is emptied, because the steps below need the text that was shown.
    wxString text = GetValue();
    // The qualified call empties the list alone; the combo box's own Clear would wipe the text
    // too.
    wxItemContainer::Clear();
    // A read-only combo box takes only texts of its list; keep what was shown.
    if (!text.empty()) {
        // If "B" was shown, "B" becomes the only item, is selected so that it is the text again,
        // and is then removed from the list.
        Append(text);
        SetSelection(0);
        wxItemContainer::Clear();
    }
}

PelgorUDComboBox::PelgorUDComboBox(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                                   const wxSize &size, long style, PelgorHandle handle)
    : wxOwnerDrawnComboBox(parent, id, title, pos, size, 0, nullptr, style, wxDefaultValidator,
                           wxString::FromUTF8("comboBox")),
      PelgorWindowLink(handle)
{
}

PelgorNotebookWindow::PelgorNotebookWindow(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                           const wxSize &size, long style, PelgorHandle handle)
    : wxNotebook(parent, id, pos, size, style, wxString::FromUTF8("notebook")), PelgorWindowLink(handle)
{
    // Runs before the page changes: the parent is asked with code -552, and a nonzero answer
    // vetoes the change. Nothing is asked until wm_tab_set_cur_sel has switched notifications on,
    // nor while the tabs are being rebuilt.
    auto changing = [this](wxBookCtrlEvent &e) {
        if (!notifications_on || repaging) return;
        // The header lives on the stack and its address is sent, so the parent may read it only
        // during the message.
        PelgorNotifyHeader header{window_handle(), 0, -552};
        PelgorWindowRecord *w = PelgorWindowOf(window_handle());
        if (w) header.id_from = static_cast<uint32_t>(w->control_id);
        if (SendMessageEmulation(w ? w->parent : nullptr, wm_notify, 0, reinterpret_cast<int64_t>(&header)))
            e.Veto();
    };
    auto changed = [this](wxBookCtrlEvent &e) {
        if (!notifications_on || repaging) return;
        PelgorNotifyHeader header{window_handle(), 0, -551};
        PelgorWindowRecord *w = PelgorWindowOf(window_handle());
        if (w) header.id_from = static_cast<uint32_t>(w->control_id);
        int tab = e.GetSelection();
        // Turns the tab into its entry before the parent hears of it. If entry 4 is the first
        // shown, tab 0 is the "<" tab and gives 0 + 4 - 1 = 3; selecting that hidden entry
        // rebuilds the tabs around it.
        if (tab >= 0) ChangeSelection(static_cast<size_t>(tab + (FirstShownEntry() ? FirstShownEntry() - 1 : 0)));
        SendMessageEmulation(w ? w->parent : nullptr, wm_notify, 0, reinterpret_cast<int64_t>(&header));
    };
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, changing, control_id_first, control_id_last);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, changed, control_id_first, control_id_last);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        PelgorSizeEvent(window_handle(), e);
        // Lets the notebook go on to lay out its pages for the new size.
        e.Skip();
    });
}

bool PelgorNotebookWindow::Destroy()
{
    // Emptied first, so that Repage only takes the tabs off and returns; destroyed_ then makes
    // InsertEntry refuse late additions. The page windows are still children of the book and go
    // with it.
    entries_.clear();
    destroyed_ = true;
    Repage(0, 0);
    // The record stays: it goes with PelgorDestroyWindow of the notebook or an ancestor.
    return destroy_linked(this, false);
}

// Estimates whether entries first ... end - 1 fit, arrow tabs included. A first of 0 means no "<"
// tab, and an end of 0 or the entry count means no ">" tab.
bool PelgorNotebookWindow::AllFitOK(int first, int end) const
{
    constexpr int tab_chrome = 20;
    int available = GetClientSize().x;
    int count = EntryCount();
    int total = 0, from = 0, to = count;
    if (first) {
        total = GetTextExtent(wxString::FromUTF8("<")).x + tab_chrome;
        from = first;
    }
    if (end && end < count) {
        total += GetTextExtent(wxString::FromUTF8(">")).x + tab_chrome;
        to = end;
    }
    for (int i = from; i < to; ++i) total += GetTextExtent(entries_[static_cast<size_t>(i)].label).x + tab_chrome;
    // One more tab_chrome is kept as margin. Five labels 40 wide need 5 * 60 = 300, so they fit
    // from a client width of 320 on.
    return total <= available - tab_chrome;
}

bool PelgorNotebookWindow::InsertEntry(int index, wxWindow *page, const wxString &label)
{
    if (destroyed_) return false;
    int count = EntryCount();
    if (index < 0) index = 0;
    if (index > count) index = count;
    try {
        entries_.insert(entries_.begin() + index, entry{page, label});
    } catch (const std::bad_alloc &) {
        return false;
    }
    Repage(1, index);
    return true;
}

// Rebuilds the tabs so that the selected entry is among those shown, unless the current tabs can
// stay. first_shown_ and right_limit_ bound the shown entries; 0 means that nothing is hidden on
// that side.
void PelgorNotebookWindow::Repage(int mode, int index)
{
    bool arrows = first_shown_ || right_limit_;
    if (mode == 1) {
        if (right_limit_) {
            if (index >= right_limit_) return;
        } else if (first_shown_) {
            if (index <= first_shown_) return;
        } else {
            // With no arrow tabs, entry and tab numbers agree, so the page can go straight in.
            // Only when the tabs have become too wide does control fall through to the full
            // rebuild.
            Freeze();
            // A counter, not a flag, so nested changes balance. While it is nonzero the
            // page-change handlers stay silent and ChangeSelection takes its argument as a tab
            // number.
            ++repaging;
            InsertPage(static_cast<size_t>(index), entries_[static_cast<size_t>(index)].page,
                       entries_[static_cast<size_t>(index)].label, false);
            --repaging;
            Thaw();
            if (AllFitOK(0, 0)) return;
        }
    } else if (mode != 0) {
        if (!arrows && AllFitOK(0, 0)) return;
    }
    // Must come before the two limits are reset, because GetEntrySelection uses them to turn the
    // selected tab into an entry.
    int sel = mode == 3 ? index : GetEntrySelection();
    if (sel < 0) sel = 0;
    first_shown_ = 0;
    right_limit_ = 0;
    ++repaging;
    // Goes from the last tab down, so the remaining numbers stay valid. RemovePage detaches a page
    // without deleting it, and entries_ still has it for the insertions below.
    for (int tab = static_cast<int>(GetPageCount()) - 1; tab >= 0; --tab) {
        wxNotebook::ChangeSelection(static_cast<size_t>(tab));
        RemovePage(static_cast<size_t>(tab));
    }
    int count = EntryCount();
    if (count == 0) {
        --repaging;
        return;
    }
    if (sel >= count) sel = count - 1;
    // low is the entry that tab 0 stands for: first - 1 when there is a "<" tab, otherwise 0.
    // Entry i is therefore at tab i - low.
    int first = 0, low = 0, end = count;
    while (!AllFitOK(first, end) && end - low > 3) {
        // Hides one entry at a time on the side that reaches further from the selection, which so
        // stays shown. With 10 entries and entry 5 selected, first and end go 1, 2, then 9, 3, 8,
        // 4, 7. If 4 ... 6 fit, "<" stands for entry 3, ">" for entry 7, and entry 5 is at tab 2.
        // The loop also stops once end - low is 3, even if that is still too wide.
        if (end - sel > sel - low) {
            --end;
        } else {
            if (first) ++low;
            ++first;
        }
    }
    Freeze();
    first_shown_ = first;
    right_limit_ = end < count ? end : 0;
    // A tab needs a page, so each arrow tab borrows that of the nearest hidden entry on its side.
    if (first) InsertPage(0, entries_[static_cast<size_t>(first - 1)].page, wxString::FromUTF8("<"), false);
    for (int i = first; i < end; ++i)
        InsertPage(static_cast<size_t>(i - low), entries_[static_cast<size_t>(i)].page, entries_[static_cast<size_t>(i)].label, false);
    if (right_limit_)
        InsertPage(static_cast<size_t>(right_limit_ - low), entries_[static_cast<size_t>(right_limit_)].page,
                   wxString::FromUTF8(">"), false);
    // The qualified call sends no page-change events and does not enter the override, which could
    // start another rebuild.
    if (sel - low >= 0 && static_cast<size_t>(sel - low) < GetPageCount()) wxNotebook::ChangeSelection(static_cast<size_t>(sel - low));
    Thaw();
    --repaging;
}

int PelgorNotebookWindow::GetEntrySelection() const
{
    int tab = GetSelection();
    if (tab < 0) return -1;
    // With entry 4 first shown, lo() is 3: tab 2 is entry 5, and the "<" tab reads as entry 3.
    return tab + lo();
}

// Outside a rebuild n is an entry number. A hidden entry makes Repage move the shown range to it;
// a shown one only needs its tab number.
int PelgorNotebookWindow::ChangeSelection(size_t n)
{
    int previous = GetEntrySelection();
    auto tab = static_cast<int>(n);
    if (!repaging && (first_shown_ || right_limit_)) {
        if (tab < first_shown_ || (right_limit_ && tab >= right_limit_)) {
            Repage(3, tab);
            return previous;
        }
        // With entry 4 first shown, entry 5 becomes tab 5 - 3 = 2, the reverse of
        // GetEntrySelection.
        if (first_shown_) tab -= first_shown_ - 1;
    }
    // A number without a tab changes nothing, and the previous selection is still returned.
    if (tab >= 0 && static_cast<size_t>(tab) < GetPageCount()) {
        ++repaging;
        wxNotebook::ChangeSelection(static_cast<size_t>(tab));
        --repaging;
    }
    return previous;
}

wxWindow *PelgorNotebookWindow::GetEntryPage(int index) const
{
    return index >= 0 && index < EntryCount() ? entries_[static_cast<size_t>(index)].page : nullptr;
}

PelgorScrollBar::PelgorScrollBar(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                 const wxSize &size, long style, PelgorHandle handle)
    : wxScrollBar(parent, id, pos, size, style, wxDefaultValidator, wxString::FromUTF8("scrollBar")),
      PelgorWindowLink(handle)
{
    // Same order of codes as for window scrolling in bind_common: the array position is the code,
    // 0 ... 5.
    const wxEventType types[] = {wxEVT_SCROLL_LINEUP,   wxEVT_SCROLL_LINEDOWN,     wxEVT_SCROLL_PAGEUP,
                                 wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_THUMBTRACK};
    for (int code = 0; code < 6; ++code) {
        Bind(wxEventTypeTag<wxScrollEvent>(types[code]),
             [this, code](wxScrollEvent &e) { PelgorScrollBarMessage(window_handle(), &e, code); });
    }
}

int64_t PelgorNotebookMessage(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    auto *book = w ? dynamic_cast<PelgorNotebookWindow *>(w->toolkit_window) : nullptr;
    // Without a notebook behind the handle the two setting messages still report success and the
    // others give 0.
    if (!book) return message == wm_tab_set_item || message == wm_tab_set_cur_sel ? 1 : 0;
    auto *item = reinterpret_cast<const PelgorTabItem *>(lparam);
    switch (message) {
    case wm_tab_set_item:
        // Only the label is taken from the item, and only if its mask has the text bit, 1.
        if (item && (item->mask & 1) && wparam < book->GetPageCount())
            book->SetPageText(static_cast<size_t>(wparam), text_from_utf8(item->text));
        return 1;
    case wm_tab_insert_item: {
        // The page gets no record of its own; as a child of the book it is deleted with it at the
        // latest.
        auto *page = new PelgorPanelWindow(book, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxBORDER_NONE, nullptr);
        book->InsertEntry(static_cast<int>(wparam), page, text_from_utf8(item ? item->text : nullptr));
        // The book gives its pages their size only when the toolkit next lays it out, after
        // the dialog has placed the page it shows there (wm_tab_adjust_rect reads that size):
        // once the shown page has its size, the dialog lays itself out again for it.
        PelgorHandle dialog = w->parent;
        // The dialog's handle is captured rather than its record, which may be gone when the event
        // comes, and it is looked up anew each time. Pages that are not shown send nothing.
        page->Bind(wxEVT_SIZE, [book, page, dialog](wxSizeEvent &event) {
            event.Skip();
            if (book->GetCurrentPage() != page) return;
            if (PelgorWindowRecord *pw = PelgorWindowOf(dialog)) {
                wxSize size = pw->toolkit_window ? pw->toolkit_window->GetSize() : wxSize(0, 0);
                SendMessageEmulation(dialog, wm_size, 0, pack_point(size.x, size.y));
            }
        });
        return 0;
    }
    case wm_tab_get_cur_sel:
        return book->GetEntrySelection();
    case wm_tab_set_cur_sel: {
        // From here on page changes by the user are reported to the parent; until the first
        // selection by message they are not.
        book->notifications_on = 1;
        if (book->GetPageCount() > 0) {
            // Clamped by entries, not tabs: an entry behind an arrow tab can be selected.
            size_t entry = static_cast<uint64_t>(book->EntryCount()) < wparam ? 0 : static_cast<size_t>(wparam);
            // Sends no notifications. A number above the entry count, such as 7 with 5 entries or
            // a negative one read as unsigned, selects entry 0.
            book->ChangeSelection(entry);
            // The dialog is sent its own unchanged size, so that it lays itself out for the page
            // now shown.
            if (PelgorWindowRecord *pw = PelgorWindowOf(w->parent)) {
                wxSize size = pw->toolkit_window ? pw->toolkit_window->GetSize() : wxSize(0, 0);
                SendMessageEmulation(w->parent, wm_size, 0, pack_point(size.x, size.y));
            }
        }
        return 1;
    }
    case wm_tab_adjust_rect: {
        wxWindow *page = book->GetCurrentPage();
        if (!page) return 0;
        // lparam must point to four 64-bit values: left, top, right and bottom. The origin is the
        // page's own corner, so a page of 300 by 200 gives 0, 0, 300, 200. With no page the
        // rectangle is left untouched.
        auto *rect = reinterpret_cast<int64_t *>(lparam);
        wxSize size = page->GetSize();
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = size.x;
        rect[3] = size.y;
        return 1;
    }
    default:
        return 0;
    }
}

void PelgorSetWindowToolTip(PelgorHandle window, const char *text)
{
    // The delay, 100 milliseconds, applies to all tooltips of the application, so it is set once,
    // at the first call.
    static bool delay_set = false;
    if (!delay_set) {
        wxToolTip::SetDelay(100);
        delay_set = true;
    }
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return;
    if (text && *text) {
        w->toolkit_window->SetToolTip(text_from_utf8(text));
    } else {
        w->toolkit_window->UnsetToolTip();
    }
}

}  // namespace winemu
