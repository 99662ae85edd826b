// The command a key gives in a frame.
#include "gui/app_support/frame_keys.h"

#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

namespace {
void collect_menu_keys(wxMenu *menu, std::vector<wxAcceleratorEntry> *entries)
{
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (wxMenu *sub = item->GetSubMenu()) {
            // An item that opens a submenu contributes no key itself, only the items below it do.
            collect_menu_keys(sub, entries);
            continue;
        }
        if (item->IsSeparator()) continue;
        // GetAccel returns a new object that the caller owns, or null when the label names no key.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->IsOk()) entries->emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
    }
}
}  // namespace

int frame_key_command(wxFrame *frame, const wxKeyEvent &event, wxMenuItem **item)
{
    // Cleared first, so that every return without a command leaves the caller with null.
    if (item) *item = nullptr;
    if (!frame) return wxNOT_FOUND;
    int id = wxNOT_FOUND;
    if (const wxAcceleratorTable *table = frame->GetAcceleratorTable(); table && table->IsOk())
        id = table->GetCommand(event);
    wxMenuBar *bar = frame->GetMenuBar();
    if (id == wxNOT_FOUND && bar) {
        // Collected afresh for each key that the frame's table does not answer, so a changed menu
        // label takes effect at once.
        std::vector<wxAcceleratorEntry> entries;
        for (size_t i = 0; i < bar->GetMenuCount(); i++) collect_menu_keys(bar->GetMenu(i), &entries);
        if (!entries.empty()) id = wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()).GetCommand(event);
    }
    if (id != wxNOT_FOUND && item && bar) *item = bar->FindItem(id);
    return id;
}

bool is_command_key(const wxKeyEvent &event)
{
    const int code = event.GetKeyCode();
    if (code >= WXK_F1 && code <= WXK_F24) return true;
    // Shift alone does not count, since it belongs to plain typing.
    return event.ControlDown() || event.AltDown() || event.MetaDown() || event.RawControlDown();
}
