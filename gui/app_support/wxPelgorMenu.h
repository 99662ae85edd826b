// The program's menu class: every context menu, tool drop-down and menu-bar menu is one. A
// plain toolkit menu with no state of its own, made on the stack for a popup that dies
// with its handler, on the heap and deleted right after PopupMenu for a menu that carries
// its own bindings, or on the heap handed to a menu bar, parent menu or split button,
// which deletes it.
#pragma once

#include <wx/menu.h>

class wxPelgorMenu : public wxMenu {
public:
    wxPelgorMenu() : wxMenu(0) {}
};
