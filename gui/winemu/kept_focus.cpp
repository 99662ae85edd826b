/*
 * Holds the focused window by weak reference and refocuses it later, skipping one scheduled for
 * destruction, which the reference still reports.
 */
#include "gui/winemu/kept_focus.h"

#include <wx/app.h>

namespace winemu {

PelgorKeptFocus PelgorKeepFocus() { return PelgorKeptFocus{wxWindow::FindFocus()}; }

void PelgorGiveFocusBack(const PelgorKeptFocus &kept)
{
    wxWindow *window = kept.window.get();
    if (!window || (wxTheApp && wxTheApp->IsScheduledForDestruction(window))) return;
    window->SetFocus();
}

}  // namespace winemu
