// The program's list of open output windows and the calls that act on all of them.
#include "gui/output/output_windows_list.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/weakref.h>

#include "gui/output/wxPelgorOutputWindow.h"

namespace {
// Plain pointers that own nothing; a window has to be erased before it dies, or the loops below
// would call into a deleted object.
std::vector<wxPelgorOutputWindow *> open_windows;
std::function<void()> listener;

void tell_listener()
{
    if (listener) listener();
}

void post(void (*action)())
{
    // CallAfter queues the action for the event loop; without an application object the request is
    // dropped.
    if (wxTheApp) wxTheApp->CallAfter(action);
}
}  // namespace

// This is the live list, so a change made through the reference does not reach the listener.
std::vector<wxPelgorOutputWindow *> &get_output_windows_list() { return open_windows; }

void output_window_append(wxPelgorOutputWindow *window)
{
    if (!window) return;
    open_windows.push_back(window);
    tell_listener();
}

bool output_window_erase(wxPelgorOutputWindow *window)
{
    // The pointer is only compared, never followed; a window appended twice stays listed once
    // after this.
    auto at = std::find(open_windows.begin(), open_windows.end(), window);
    if (at == open_windows.end()) return false;
    open_windows.erase(at);
    tell_listener();
    return true;
}

std::vector<std::vector<wxPelgorOutputWindow *>> output_window_menu_groups()
{
    std::vector<std::vector<wxPelgorOutputWindow *>> groups;
    size_t i = open_windows.size();
    // i counts the entries not yet grouped. For A, S1, S2, where S1 and S2 are strip windows of
    // one title, the result is {S2, S1}, {A}.
    while (i > 0) {
        // a group: the window, and each next older strip window of the same title
        wxPelgorOutputWindow *head = open_windows[--i];
        std::vector<wxPelgorOutputWindow *> group{head};
        // i > 0 has to be tested first, since i - 1 would wrap around at 0.
        while (i > 0 && head->IsStripWindow() && open_windows[i - 1]->IsStripWindow() &&
               open_windows[i - 1]->GetBaseTitle() == head->GetBaseTitle())
            group.push_back(open_windows[--i]);
        groups.push_back(std::move(group));
    }
    return groups;
}

void set_output_windows_listener(std::function<void()> function) { listener = std::move(function); }

void show_output_windows()
{
    // a copy: a window may leave the list while it is shown
    std::vector<wxPelgorOutputWindow *> windows = open_windows;
    for (wxPelgorOutputWindow *window : windows) {
        window->Show(true);
        window->Raise();
    }
}

void hide_output_windows()
{
    std::vector<wxPelgorOutputWindow *> windows = open_windows;
    for (wxPelgorOutputWindow *window : windows) window->Hide();
}

void lower_output_windows()
{
    std::vector<wxPelgorOutputWindow *> windows = open_windows;
    for (wxPelgorOutputWindow *window : windows) window->Lower();
}

int close_output_windows(bool force, wxWindow *owner)
{
    int refused = 0;
    // The loop runs over a copy, so a close that erases its window from the list cannot invalidate
    // the iteration.
    std::vector<wxPelgorOutputWindow *> windows = open_windows;
    for (wxPelgorOutputWindow *window : windows) {
        if (owner && window->GetParent() != owner) continue;
        // a window whose parent is being deleted is deleted at once by its own close
        wxWeakRef<wxPelgorOutputWindow> alive(window);
        // Close returns false when the window vetoes it. After an accepted close the weak
        // reference is null if the window is already gone, which prevents a second destruction.
        if (!window->Close(force)) refused++;
        else if (alive) alive->Destroy();
    }
    return refused;
}

void newgui_show_output_windows() { post(show_output_windows); }
void newgui_hide_output_windows() { post(hide_output_windows); }
void newgui_lower_output_windows() { post(lower_output_windows); }

void newgui_close_output_windows(int force)
{
    // force is captured by value because the lambda runs after this function has returned. No
    // owner is passed, so windows of every parent are asked, and the count of refusals is
    // discarded.
    if (wxTheApp) wxTheApp->CallAfter([force]() { close_output_windows(force != 0); });
}

void lower_latest_output_windows(wxWindow *parent)
{
    std::vector<wxPelgorOutputWindow *> windows = open_windows;
    if (windows.empty()) return;
    wxPelgorOutputWindow *newest = windows.back();
    // A newest window that stays in place here still sets the title that the older ones are
    // compared with.
    if (!newest->IsKeptOpen() && newest->GetParent() == parent) newest->Lower();
    // The decrement in the condition starts the loop at the second newest: with 3 windows it
    // visits 1, then 0; with 1 window it does not run.
    for (size_t i = windows.size() - 1; i-- > 0;) {
        wxPelgorOutputWindow *window = windows[i];
        if (!newest->IsStripWindow() || !window->IsStripWindow() || window->GetBaseTitle() != newest->GetBaseTitle())
            break;
        // A kept window is passed over without ending the run, so older matches behind it are
        // still lowered.
        if (!window->IsKeptOpen()) window->Lower();
    }
}
