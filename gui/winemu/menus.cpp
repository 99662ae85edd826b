// Menus and menu bars: entries kept in the engine's terms and mirrored onto toolkit
// menus, label rules, pop-up tracking and menus built from menu resources.
#include "gui/winemu/menus.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <cstring>

#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// An entry inserted with value 0 is stored under 499, so a lookup by id 0 finds nothing.
// Separators given 0 get it too, so 499 can occur several times in one menu, and a search by id
// stops at the first.
constexpr uint64_t id_for_zero = 499;
constexpr uint64_t command_about = 518, command_exit = 526, command_preferences = 529;

PelgorMenuRecord *menu_of(PelgorHandle menu) { return PelgorRecordAs<PelgorMenuRecord>(menu, kind_menu); }

// Maps three commands to the toolkit's stock ids, which it uses on macOS to place those items in
// the application menu. Just the toolkit item gets the stock id: the entry keeps 518, 526 or 529,
// so lookups by the engine's id still work.
int toolkit_id(uint64_t id)
{
    if (id == command_about) return wxID_ABOUT;
    if (id == command_exit) return wxID_EXIT;
    if (id == command_preferences) return wxID_PREFERENCES;
    return static_cast<int>(id);
}

// Labels the window-list commands were first inserted with, so that a window menu built
// later shows the same wording. Both lists only grow, in step, for the whole process;
// main thread only.
std::vector<int> window_menu_ids;
std::vector<std::string> window_menu_labels;

bool is_window_menu_command(int id)
{
    switch (id) {
    case 497: case 502: case 503: case 504: case 528: case 530:
    case 563: case 564: case 565: case 566: case 567: case 578: return true;
    default: return false;
    }
}

void remember_window_menu_label(int id, const std::string &label)
{
    if (!is_window_menu_command(id)) return;
    window_menu_ids.push_back(id);
    window_menu_labels.push_back(label);
}

// Inserting a command again pushes its id again, and scanning from the front keeps the earliest
// wording. The pointer leads into the vector, so it holds only until another label is remembered.
const std::string *first_window_menu_label(int id)
{
    for (size_t i = 0; i < window_menu_ids.size(); ++i)
        if (window_menu_ids[i] == id) return &window_menu_labels[i];
    return nullptr;
}

void replace_all(std::string &s, const char *from, const char *to)
{
    size_t n = strlen(from), at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, n, to);
        // Going on after the replacement keeps the inserted text from being searched again, which
        // would loop forever if it contained the searched text.
        at += strlen(to);
    }
}

// Drops single ampersands and turns a doubled one into a literal one: "Save && E&xit" becomes
// "Save & Exit". An ampersand at the very end is dropped, and null gives an empty string.
std::string strip_mnemonics(const char *text)
{
    std::string out;
    for (const char *p = text ? text : ""; *p; ++p) {
        if (*p == '&') {
            if (p[1] == '&') {
                out += '&';
                ++p;
            }
            continue;
        }
        out += *p;
    }
    return out;
}

// Where an entry stands: the menu that holds it and its position.
struct place_found {
    PelgorHandle menu = nullptr;
    int position = -1;
};

// Searches depth first, in entry order. A pop-up entry is not compared with the id, because its
// value is the handle of its sub-menu. The result names the menu that directly holds the entry,
// which may be a sub-menu of the one passed in, so callers must apply the position to that menu.
place_found find_deep(PelgorHandle menu, uint64_t id)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return {};
    for (size_t i = 0; i < m->entries->size(); ++i) {
        const PelgorMenuEntry &e = (*m->entries)[i];
        if (e.flags & menu_popup) {
            place_found inner = find_deep(reinterpret_cast<PelgorHandle>(e.value), id);
            if (inner.menu) return inner;
        } else if (e.value == id) {
            return {menu, static_cast<int>(i)};
        }
    }
    return {};
}

// By position, the place refers to the given menu alone and must be below the entry count; by id,
// the sub-menus are searched too. Inserting and removing by id do not come through here and look
// at one level.
place_found find_entry(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return {};
    if (flags & menu_by_position) {
        if (place >= m->entries->size()) return {};
        return {menu, static_cast<int>(place)};
    }
    return find_deep(menu, place);
}

// Frees the records of a menu and of the sub-menus under it, but no toolkit objects. The recursion
// has to come before the entry list is deleted, because that list holds the sub-menu handles.
void free_menu_handles(PelgorHandle menu)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return;
    for (const PelgorMenuEntry &e : *m->entries) {
        if (e.flags & menu_popup) free_menu_handles(reinterpret_cast<PelgorHandle>(e.value));
    }
    delete m->entries;
    PelgorFreeHandle(menu);
}

}  // namespace

wxMenuBar *PelgorToolkitMenuBar(PelgorHandle menu)
{
    PelgorMenuRecord *m = menu_of(menu);
    return m ? m->bar : nullptr;
}

wxMenu *PelgorToolkitMenu(PelgorHandle menu)
{
    PelgorMenuRecord *m = menu_of(menu);
    return m ? m->menu : nullptr;
}

char *PelgorStripMnemonics(const char *text) { return scratch_strdup(strip_mnemonics(text).c_str()); }

// Every ampersand goes, including a literal one that strip_mnemonics left. "&Open\tCtrl+O" becomes
// "Open\tctrl-O". The match is case-sensitive and not limited to whole labels, so "Folder
// Options..." becomes "Folder Preferences...".
void PelgorFixMenuLabel(std::string &label)
{
    replace_all(label, "&", "");
    replace_all(label, "Ctrl+", "ctrl-");
    replace_all(label, "Shift+", "shift-");
    replace_all(label, "Alt+", "alt-");
    replace_all(label, "Options", "Preferences");
}

// Creates either a bar or a menu, and the other functions tell the two kinds apart by which of
// these pointers is set.
PelgorHandle PelgorCreateMenu(int bar)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorMenuRecord), kind_menu);
    if (!handle) return nullptr;
    PelgorMenuRecord *m = menu_of(handle);
    m->entries = new std::vector<PelgorMenuEntry>();
    m->is_bar = bar ? 1 : 0;
    if (bar) m->bar = new wxMenuBar();
    else m->menu = new wxMenu();
    return handle;
}

PelgorHandle PelgorCreatePopupMenu() { return PelgorCreateMenu(0); }

int PelgorDestroyMenu(PelgorHandle menu)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return 0;
    // The frame has to let go of the bar before it is deleted below, or it would keep a pointer to
    // a dead object.
    if (menu == PelgorCurrentMenuBar()) {
        if (PelgorWindowRecord *f = PelgorWindowOf(PelgorMenuBarFrame())) {
            if (auto *frame = dynamic_cast<wxFrame *>(f->toolkit_window); frame && frame->GetMenuBar() == m->bar)
                frame->SetMenuBar(nullptr);
        }
        PelgorSetCurrentMenuBar(nullptr);
    }
    // Deleting a toolkit bar or menu also deletes the menus attached beneath it, so what remains
    // for free_menu_handles is the records. For the same reason a sub-menu has to be removed from
    // its parent before it is destroyed by itself.
    delete m->bar;
    delete m->menu;
    free_menu_handles(menu);
    return 1;
}

PelgorHandle PelgorGetSubMenu(PelgorHandle menu, int32_t position)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->entries->size()) return nullptr;
    const PelgorMenuEntry &e = (*m->entries)[static_cast<size_t>(position)];
    return (e.flags & menu_popup) ? reinterpret_cast<PelgorHandle>(e.value) : nullptr;
}

int32_t PelgorGetMenuItemCount(PelgorHandle menu)
{
    PelgorMenuRecord *m = menu_of(menu);
    return m ? static_cast<int32_t>(m->entries->size()) : -1;
}

// Records the entry first and then creates the toolkit counterpart. A place given by position may
// equal the count, which means the end; a place given by id must name a plain entry of this very
// menu, otherwise 0 is returned and nothing changes. Later calls use an entry's index as the
// toolkit position, so both lists have to stay in step.
int vwx_insert_menu(PelgorHandle menu, uint64_t place, uint32_t flags, uint64_t value, const char *text)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return 0;
    size_t count = m->entries->size();
    size_t position;
    if (flags & menu_by_position) {
        if (place > count) return 0;
        position = static_cast<size_t>(place);
    } else {
        position = count;
        for (size_t i = 0; i < count; ++i) {
            const PelgorMenuEntry &e = (*m->entries)[i];
            if (!(e.flags & menu_popup) && e.value == place) {
                position = i;
                break;
            }
        }
        if (position == count) return 0;
    }
    // The by-position bit tells how to read the place and is no property of the entry, so it is
    // not stored. The reference below is taken after the insertion, since inserting may move the
    // vector's storage.
    m->entries->insert(m->entries->begin() + static_cast<long>(position), PelgorMenuEntry{0, flags & ~menu_by_position});
    PelgorMenuEntry &entry = (*m->entries)[position];
    std::string label = text ? strip_mnemonics(text) : std::string();
    std::string fixed = label;
    PelgorFixMenuLabel(fixed);
    try {
        // For a pop-up the value is the handle of the sub-menu. Its label is only stripped of
        // mnemonics, so a title "&Options" shows as "Options", while a plain item with that text
        // becomes "Preferences".
        if (flags & menu_popup) {
            entry.value = value;
            wxMenu *sub = PelgorToolkitMenu(reinterpret_cast<PelgorHandle>(value));
            if (!sub) return 1;
            if (m->bar) {
                // The comparison ignores case and sees the stripped label, so "&Windows" is shown
                // as "Window".
                std::string title = compare_nocase(label.c_str(), "Windows") == 0 ? std::string("Window") : label;
                m->bar->Insert(position, sub, text_from_utf8(title.c_str()));
            } else {
                m->menu->AppendSubMenu(sub, text_from_utf8(label.c_str()));
            }
            return 1;
        }
        if (value == 0) value = id_for_zero;
        entry.value = value;
        // A toolkit bar holds nothing but menus, so a plain entry placed directly on one is
        // recorded without a toolkit item.
        if (!m->menu) return 1;
        int id = toolkit_id(value);
        remember_window_menu_label(id, fixed);
        wxMenuItem *item;
        if (flags & menu_separator) {
            m->menu->InsertSeparator(position);
            // An item's kind is fixed when it is created, so one that starts checked is made as a
            // check item. The flag on the entry records this, and PelgorCheckMenuItem then has no
            // need to replace the item.
            return 1;
        } else if (flags & menu_checked) {
            item = m->menu->InsertCheckItem(position, id, text_from_utf8(fixed.c_str()), wxString());
            entry.flags |= menu_check_item;
            item->Check(true);
        } else {
            item = m->menu->Insert(position, id, text_from_utf8(fixed.c_str()));
        }
        // The toolkit has a single disabled state, so either bit turns the item off.
        item->Enable(!(flags & (menu_grayed | menu_disabled)));
        item->SetItemLabel(text_from_utf8(fixed.c_str()));
    } catch (...) {
    }
    return 1;
}

// Appends straight to a toolkit menu without recording an entry. The remembered wording wins over
// the label passed in, and with neither the text is empty.
void AddPelgorWindowMenuItem(int32_t id, wxMenu *menu, const char *label)
{
    if (!menu) return;
    const std::string *remembered = first_window_menu_label(id);
    menu->Append(id, text_from_utf8(remembered ? remembered->c_str() : label ? label : ""));
}

int PelgorAppendMenu(PelgorHandle menu, uint32_t flags, uint64_t value, const char *text)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return 0;
    // The current count used as a position means the end, so appending shares all of the insertion
    // rules.
    return vwx_insert_menu(menu, m->entries->size(), flags | menu_by_position, value, text);
}

int vwx_remove_menu(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    PelgorMenuRecord *m = menu_of(menu);
    if (!m) return 0;
    size_t count = m->entries->size(), position = count;
    if (flags & menu_by_position) {
        position = static_cast<size_t>(place);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const PelgorMenuEntry &e = (*m->entries)[i];
            if (!(e.flags & menu_popup) && e.value == place) {
                position = i;
                break;
            }
        }
    }
    // Covers both a position past the end and an id that was not found, for which position still
    // equals count.
    if (position >= count) return 0;
    const PelgorMenuEntry entry = (*m->entries)[position];
    if (m->bar) {
        // Remove detaches the toolkit menu without deleting it, so the sub-menu's own record still
        // points at a live menu that can be inserted again or destroyed.
        m->bar->Remove(position);
    } else if (m->menu && position < m->menu->GetMenuItemCount()) {
        wxMenuItem *item = m->menu->FindItemByPosition(position);
        if (entry.flags & menu_popup) {
            // A detached sub-menu stays with its record for another insertion.
            item->SetSubMenu(nullptr);
            // Destroying an item deletes its sub-menu with it, which is why the sub-menu is
            // detached just before.
            m->menu->Destroy(item);
        } else {
            m->menu->Destroy(item);
        }
    }
    m->entries->erase(m->entries->begin() + static_cast<long>(position));
    return 1;
}

int PelgorEnableMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    place_found at = find_entry(menu, place, flags);
    PelgorMenuRecord *m = menu_of(at.menu);
    if (!m) return 0;
    PelgorMenuEntry &entry = (*m->entries)[static_cast<size_t>(at.position)];
    // A pop-up title on a bar is switched through the items of its sub-menu, one level down. Each
    // item's own flags are merged in: if Cut was disabled by itself, enabling the whole menu
    // leaves Cut off and turns on the items that have no such flag. The stored flags do not change
    // here.
    if (m->bar) {
        PelgorMenuRecord *sub = menu_of(reinterpret_cast<PelgorHandle>(entry.value));
        if (!sub || !sub->menu) return 1;
        for (size_t j = 0; j < sub->entries->size() && j < sub->menu->GetMenuItemCount(); ++j) {
            bool off = ((flags | (*sub->entries)[j].flags) & (menu_grayed | menu_disabled)) != 0;
            sub->menu->FindItemByPosition(j)->Enable(!off);
        }
        return 1;
    }
    // Replaces the two disabling bits and keeps the others, such as the one marking a check item.
    entry.flags = (entry.flags & ~(menu_grayed | menu_disabled)) | (flags & (menu_grayed | menu_disabled));
    if (m->menu && static_cast<size_t>(at.position) < m->menu->GetMenuItemCount()) {
        wxMenuItem *item = m->menu->FindItemByPosition(static_cast<size_t>(at.position));
        if (!item->IsSeparator()) item->Enable(!(entry.flags & (menu_grayed | menu_disabled)));
    }
    return 1;
}

int PelgorCheckMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    place_found at = find_entry(menu, place, flags);
    PelgorMenuRecord *m = menu_of(at.menu);
    if (!m) return 0;
    PelgorMenuEntry &entry = (*m->entries)[static_cast<size_t>(at.position)];
    if (entry.flags & menu_popup) return 0;
    // A plain item cannot take a check mark, so it is replaced once, at the same position, by a
    // check item. This happens on the first call even if that call clears the mark. Label and id
    // are copied beforehand, because Destroy deletes the old item.
    if (!(entry.flags & menu_check_item)) {
        if (m->bar || !m->menu) return 0;
        auto position = static_cast<size_t>(at.position);
        wxMenuItem *old = m->menu->FindItemByPosition(position);
        wxString label = old->GetItemLabel();
        int id = old->GetId();
        m->menu->Destroy(old);
        m->menu->InsertCheckItem(position, id, label, wxString());
        entry.flags |= menu_check_item;
    }
    if (m->menu) {
        wxMenuItem *item = m->menu->FindItemByPosition(static_cast<size_t>(at.position));
        item->Check((flags & menu_checked) != 0);
    }
    return 1;
}

// Works by id, refusing a position, and reaches into sub-menus; pop-up titles cannot be changed
// this way because find_deep does not match them. An unchanged id relabels the item in place,
// while a new id replaces the entry.
int PelgorModifyMenu(PelgorHandle menu, uint64_t id, uint32_t flags, uint64_t new_id, const char *text)
{
    if (flags & menu_by_position) return 0;
    place_found at = find_deep(menu, id);
    PelgorMenuRecord *m = menu_of(at.menu);
    if (!m) return 0;
    if (new_id == id) {
        std::string label = text ? text : "";
        PelgorFixMenuLabel(label);
        if (m->menu && static_cast<size_t>(at.position) < m->menu->GetMenuItemCount())
            m->menu->FindItemByPosition(static_cast<size_t>(at.position))->SetItemLabel(text_from_utf8(label.c_str()));
        PelgorEnableMenuItem(at.menu, static_cast<uint64_t>(at.position), (flags & 3) | menu_by_position);
        return 1;
    }
    // The position found belongs to at.menu, not necessarily to the menu passed in, so both steps
    // use at.menu. Removing first frees the index that the new entry then takes. A new id of 0
    // becomes 499 on the way.
    vwx_remove_menu(at.menu, static_cast<uint64_t>(at.position), menu_by_position);
    vwx_insert_menu(at.menu, static_cast<uint64_t>(at.position), (flags & 3) | menu_by_position, new_id, text);
    return 1;
}

// One bar serves the whole program, on the frame that PelgorMenuBarFrame names, so the window
// argument is not read. A handle without a toolkit bar still becomes the current one, but the
// frame is left as it was.
int PelgorSetMenu(PelgorHandle, PelgorHandle menu)
{
    if (menu == PelgorCurrentMenuBar()) return 1;
    PelgorSetCurrentMenuBar(menu);
    PelgorWindowRecord *f = PelgorWindowOf(PelgorMenuBarFrame());
    wxMenuBar *bar = PelgorToolkitMenuBar(menu);
    if (f && bar) {
        if (auto *frame = dynamic_cast<wxFrame *>(f->toolkit_window)) frame->SetMenuBar(bar);
    }
    return 1;
}

int PelgorDrawMenuBar(PelgorHandle) { return 1; }

int32_t PelgorTrackPopupMenu(PelgorHandle menu, uint32_t, int32_t x, int32_t y, PelgorHandle window, const void *)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    wxMenu *popup = PelgorToolkitMenu(menu);
    if (!w || !w->toolkit_window || !popup) return -1;
    // The position comes in screen coordinates, while PopupMenu expects those of the window.
    wxPoint at = w->toolkit_window->ScreenToClient(wxPoint(x, y));
    // PopupMenu returns once the menu has closed, so the capture has to be set up before it. The
    // id starts at -1 and is the result if nothing replaces it; -1 is also returned when the
    // window or menu is unusable. The id is read before being reset.
    PelgorPopupCaptureFlag = 1;
    PelgorPopupCaptureId = -1;
    w->toolkit_window->PopupMenu(popup, at);
    PelgorPopupCaptureFlag = 0;
    int32_t chosen = PelgorPopupCaptureId;
    PelgorPopupCaptureId = 0;
    return chosen;
}

namespace {

// Unpacks the words in the order in which the PelgorSafe functions below packed them; a change to
// either side needs the same change on the other.
int64_t run_menu_request(PelgorGuiRequest *r)
{
    auto menu = reinterpret_cast<PelgorHandle>(r->args[0]);
    switch (r->kind) {
    case request_append_menu:
        return PelgorAppendMenu(menu, static_cast<uint32_t>(r->args[1]), r->args[2], reinterpret_cast<const char *>(r->args[3]));
    case request_insert_menu:
        return vwx_insert_menu(menu, r->args[1], static_cast<uint32_t>(r->args[2]), r->args[3],
                               reinterpret_cast<const char *>(r->args[4]));
    case request_modify_menu:
        return PelgorModifyMenu(menu, r->args[1], static_cast<uint32_t>(r->args[2]), r->args[3],
                                reinterpret_cast<const char *>(r->args[4]));
    case request_remove_menu:
        return vwx_remove_menu(menu, r->args[1], static_cast<uint32_t>(r->args[2]));
    // Here the first word is the window, not a menu, in keeping with PelgorSetMenu's argument
    // order.
    case request_set_menu:
        return PelgorSetMenu(menu, reinterpret_cast<PelgorHandle>(r->args[1]));
    case request_enable_menu_item:
        return PelgorEnableMenuItem(menu, r->args[1], static_cast<uint32_t>(r->args[2]));
    case request_destroy_menu:
        return PelgorDestroyMenu(menu);
    default:
        return 0;
    }
}

// The request lives on the caller's stack and texts travel as bare pointers, so both have to stay
// in place until MarshalGuiCall returns. The longest list passed below is five words, and the loop
// does not check the size of args.
int64_t hand_over(uint32_t kind, std::initializer_list<uint64_t> args)
{
    PelgorGuiRequest request;
    request.kind = kind;
    request.call = run_menu_request;
    size_t i = 0;
    for (uint64_t a : args) request.args[i++] = a;
    return MarshalGuiCall(&request);
}

uint64_t word(const void *p) { return reinterpret_cast<uint64_t>(p); }

}  // namespace

// Toolkit menus belong to the main thread, so a worker hands the call over and waits for its
// result, while the main thread calls directly. A worker still waiting when the request slots
// close gets 0, the same value as a failed call. The functions below follow the same pattern.
int PelgorSafeAppendMenu(PelgorHandle menu, uint32_t flags, uint64_t value, const char *text)
{
    if (on_gui_thread()) return PelgorAppendMenu(menu, flags, value, text);
    return static_cast<int>(hand_over(request_append_menu, {word(menu), flags, value, word(text)}));
}

int PelgorSafeInsertMenu(PelgorHandle menu, uint64_t place, uint32_t flags, uint64_t value, const char *text)
{
    if (on_gui_thread()) return vwx_insert_menu(menu, place, flags, value, text);
    return static_cast<int>(hand_over(request_insert_menu, {word(menu), place, flags, value, word(text)}));
}

int PelgorSafeModifyMenu(PelgorHandle menu, uint64_t id, uint32_t flags, uint64_t new_id, const char *text)
{
    if (on_gui_thread()) return PelgorModifyMenu(menu, id, flags, new_id, text);
    return static_cast<int>(hand_over(request_modify_menu, {word(menu), id, flags, new_id, word(text)}));
}

int PelgorSafeRemoveMenu(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    if (on_gui_thread()) return vwx_remove_menu(menu, place, flags);
    return static_cast<int>(hand_over(request_remove_menu, {word(menu), place, flags}));
}

int PelgorSafeSetMenu(PelgorHandle window, PelgorHandle menu)
{
    if (on_gui_thread()) return PelgorSetMenu(window, menu);
    return static_cast<int>(hand_over(request_set_menu, {word(window), word(menu)}));
}

int PelgorSafeEnableMenuItem(PelgorHandle menu, uint64_t place, uint32_t flags)
{
    if (on_gui_thread()) return PelgorEnableMenuItem(menu, place, flags);
    return static_cast<int>(hand_over(request_enable_menu_item, {word(menu), place, flags}));
}

// After a result of 1 the handle and those of its sub-menus are freed, whichever thread asked, so
// no copy of them may be used again.
int PelgorSafeDestroyMenu(PelgorHandle menu)
{
    if (on_gui_thread()) return PelgorDestroyMenu(menu);
    return static_cast<int>(hand_over(request_destroy_menu, {word(menu)}));
}

}  // namespace winemu
