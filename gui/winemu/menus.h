// Menus of the emulation: menu and menu-bar handles whose entries (command id or
// sub-menu, Win32 flags) mirror a toolkit menu or menu bar item by item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/winemu/handles.h"

class wxMenu;
class wxMenuBar;

namespace winemu {

// plain numbers, not an enumeration: they are or'ed with the flags of menu calls
inline constexpr uint32_t menu_grayed = 1;
inline constexpr uint32_t menu_disabled = 2;
inline constexpr uint32_t menu_checked = 8;
inline constexpr uint32_t menu_popup = 16;
inline constexpr uint32_t menu_check_item = 128;  // the toolkit item is a check item
inline constexpr uint32_t menu_by_position = 1024;
inline constexpr uint32_t menu_separator = 2048;

struct PelgorMenuEntry {
    uint64_t value;  // command id, or the sub-menu handle of a pop-up entry
    uint32_t flags;
};

// Entry i always describes toolkit item i of the same menu.
struct PelgorMenuRecord {
    PelgorObjectHeader header;
    wxMenu *menu;        // pop-up menus
    wxMenuBar *bar;      // menu bars
    uint8_t is_bar;
    std::vector<PelgorMenuEntry> *entries;
};

wxMenuBar *PelgorToolkitMenuBar(PelgorHandle menu);
wxMenu *PelgorToolkitMenu(PelgorHandle menu);

PelgorHandle PelgorCreateMenu(int bar);
PelgorHandle PelgorCreatePopupMenu();
int PelgorDestroyMenu(PelgorHandle menu);
PelgorHandle PelgorGetSubMenu(PelgorHandle menu, int32_t position);
int32_t PelgorGetMenuItemCount(PelgorHandle menu);
int vwx_insert_menu(PelgorHandle menu, uint64_t place, uint32_t flags, uint64_t value, const char *text);
int PelgorAppendMenu(PelgorHandle menu, uint32_t flags, uint64_t value, const char *text);
int vwx_remove_menu(PelgorHandle menu, uint64_t place, uint32_t flags);
int PelgorModifyMenu(PelgorHandle menu, uint64_t id, uint32_t flags, uint64_t new_id, const char *text);
int PelgorEnableMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags);
int PelgorCheckMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags);
int PelgorSetMenu(PelgorHandle window, PelgorHandle menu);
int PelgorDrawMenuBar(PelgorHandle window);
// The command chosen, -1 when the menu was closed without a choice.
int32_t PelgorTrackPopupMenu(PelgorHandle menu, uint32_t flags, int32_t x, int32_t y, PelgorHandle window,
                             const void *rect);
// Builds a menu from menu-resource entries (12 bytes each) from *cursor on; the resource
// holds count entries in all. 0 when the entries run out or are malformed. Any thread: a
// worker's call runs on the main thread (request 22).
PelgorHandle PelgorLoadMenuEntries(const uint8_t *entries, uint32_t count, uint32_t *cursor, int bar);
// The menu resource id of the language file; 0 without it. Any thread, as above.
PelgorHandle PelgorLoadMenuResource(int32_t menu_id, int bar);
// Appends an item id to a toolkit menu, labelled as the window-list command id was first
// inserted into an emulated menu, or with label when it never was.
void AddPelgorWindowMenuItem(int32_t id, wxMenu *menu, const char *label);
// Scratch copy without mnemonic ampersands ("&&" stays one "&").
char *PelgorStripMnemonics(const char *text);
// The label rules of toolkit menus, applied in place.
void PelgorFixMenuLabel(std::string &label);

// Thread-safe entries (requests 15 to 19, 22, 41, 42).
int PelgorSafeAppendMenu(PelgorHandle menu, uint32_t flags, uint64_t value, const char *text);
int PelgorSafeInsertMenu(PelgorHandle menu, uint64_t place, uint32_t flags, uint64_t value, const char *text);
int PelgorSafeModifyMenu(PelgorHandle menu, uint64_t id, uint32_t flags, uint64_t new_id, const char *text);
int PelgorSafeRemoveMenu(PelgorHandle menu, uint64_t place, uint32_t flags);
int PelgorSafeSetMenu(PelgorHandle window, PelgorHandle menu);
int PelgorSafeEnableMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags);
int PelgorSafeDestroyMenu(PelgorHandle menu);

}  // namespace winemu
