// The datasets page: filling its two lists from the engine, and the handlers that load,
// unload, open, delete, move and sort runs. The page keeps no copy of the display runs:
// every change goes through the engine and the lists are rebuilt from it.
#include "gui/output/wxPelgorDatasetManager.h"

#include <algorithm>
#include <string>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/wupdlock.h>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/output/control_page_host.h"
#include "gui/output/display_run_toggle.h"
#include "gui/output/graph_data_access.h"

namespace {

// One value of session_live_state(). FillAvailableList compares against it to leave the left list
// alone while a live run goes on.
constexpr int8_t live_run_going_on = 2;

// Goes by the file kind the engine works out from the name alone and accepts two kinds. The file
// is not opened, so a listed name may still prove unreadable when RunToolTipText opens it.
bool is_run_file_name(const wxString &name)
{
    int kind = file_kind_of(std::string(name.utf8_str()).c_str(), -1);
    return kind == file_kind_run_data || kind == file_kind_run_data_x;
}

// Copies the texts out in list order, so a caller may clear or rebuild the list box while it still
// uses them.
wxArrayString strings_of(wxListBox *list)
{
    wxArrayString out;
    for (unsigned i = 0; i < list->GetCount(); i++) out.Add(list->GetString(i));
    return out;
}

// Moves the entry at from to index to (the list is otherwise unchanged).
void move_entry(wxListBox *list, int from, int to)
{
    // The text is copied before the delete, and to counts positions after the delete. In a list of
    // 5, to = 4 therefore puts the entry at the very end. Entries outside the span between from
    // and to keep their index, which the loops in MoveSelected depend on.
    wxString text = list->GetString(static_cast<unsigned>(from));
    list->Delete(static_cast<unsigned>(from));
    list->Insert(text, static_cast<unsigned>(to));
}
}  // namespace

// Two-step creation: the extra style is set before Create, and it keeps command events of the
// child controls from travelling on to the parent, so the page must bind all it needs itself. The
// hook comes last because it is handed the page with its controls, sizer and first list contents
// in place.
wxPelgorDatasetManager::wxPelgorDatasetManager(control_page_host *host, wxWindow *parent, wxWindowID,
                                               const wxString &, const wxPoint &pos, const wxSize &size, long style)
    : m_host(host)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxWindow::Create(parent, wxID_ANY, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->Fit(this);
    Refresh();
    Update();
    after_create_controls_hook(this);
}

// Builds the tool bar and the position choice. It has to run before CreateControls binds its
// events, since those use m_position. Each label serves as both the tool's name and its tooltip.
void wxPelgorDatasetManager::CreateToolbar()
{
    const int s = sketch_icon_size();
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, wxS("toolbar"));
    m_toolBar->SetToolBitmapSize(wxSize(s, s));
    auto add = [&](int id, const wchar_t *svg, long label) {
        m_toolBar->AddTool(id, GetMessageText(label), LoadToolBitmap(wxString(svg), s, s), GetMessageText(label));
    };
    add(tool_open, L"open-folder.svg", key_run_name_file_tool);
    add(tool_delete, L"delete.svg", key_ds_delete);
    m_toolBar->AddSeparator();
    add(tool_refresh, L"refresh.svg", key_ds_refresh);
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_STATIC, GetMessageText(key_ds_position)));
    wxString items[] = {GetMessageText(key_ds_first), GetMessageText(key_ds_last)};
    m_position = new wxChoice(m_toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, items, 0,
                              wxDefaultValidator, wxS("choice"));
    // Entry 0 is "first" and stands for a nonzero preference, entry 1 is "last" and stands for
    // zero. OnLoadPositionChoice and the update handler use the same reversed mapping, so the
    // three must change together.
    m_position->SetSelection(session_preferences().new_run_position ? 0 : 1);
    m_toolBar->AddControl(m_position, GetMessageText(key_ds_position));
    // Realize lays out what has been added so far, so it follows the last tool and control.
    m_toolBar->Realize();
}

// Lays out the page as tool bar on top and, below it, available list, button column, loaded list.
// Then it binds the events and fills the lists. Binding comes after all controls exist because the
// handlers reach them through the members.
void wxPelgorDatasetManager::CreateControls()
{
    const int s = sketch_icon_size();
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    CreateToolbar();
    top->Add(m_toolBar, 0, wxALL, 5);
    auto *outer = new wxBoxSizer(wxHORIZONTAL);
    top->Add(outer, 999, wxEXPAND | wxALL, 4);
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(row, 1, wxEXPAND | wxALL, 3);

    auto *left = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ds_available));
    left->GetStaticBox()->SetName(wxS("groupBox"));
    // Sorted by the control itself, so names can be appended in whatever order the folder yields
    // them.
    m_available = new wxListBox(left->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_EXTENDED | wxLB_SORT, wxDefaultValidator, wxS("listBox"));
    m_available->SetLabel(GetMessageText(key_ds_available));
    left->Add(m_available, 999, wxEXPAND | wxALL, 5);
    row->Add(left, 999, wxEXPAND | wxALL, 4);

    auto *buttons = new wxBoxSizer(wxVERTICAL);
    // One row per button from top to bottom. An index of -1 is a gap in the column; the other rows
    // must cover every value below n_buttons, because UpdateButtons and the bindings below use
    // m_buttons without a null check.
    struct spec {
        int index;
        const wchar_t *svg;
        long tip;
        int border;
    } specs[] = {{button_load, L"go_right.svg", key_ds_load, 4},
                 {button_unload, L"go_left.svg", key_ds_unload, 4},
                 {-1, nullptr, 0, 0},
                 {-1, nullptr, 0, 0},
                 {button_top, L"go_up_to_top.svg", key_ds_move_top, 1},
                 {button_up, L"go_up.svg", key_ds_move_up, 1},
                 {button_down, L"go_down.svg", key_ds_move_down, 1},
                 {button_bottom, L"go_down_to_bottom.svg", key_ds_move_bottom, 1},
                 {-1, nullptr, 0, 0},
                 {button_sort_up, L"sort_az.svg", key_ds_sort_up, 1},
                 {button_sort_down, L"sort_za.svg", key_ds_sort_down, 1}};
    for (const spec &b : specs) {
        if (b.index < 0) {
            buttons->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
            continue;
        }
        auto *button = new wxBitmapButton(this, wxID_ANY, LoadToolBitmap(wxString(b.svg), s, s), wxDefaultPosition,
                                          wxSize(s + 8, s + 8), wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
        button->SetToolTip(GetMessageText(b.tip));
        button->SetLabel(GetMessageText(b.tip));  // what a screen reader says
        m_buttons[b.index] = button;
        buttons->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b.border);
    }
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);

    auto *right = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ds_loaded));
    right->GetStaticBox()->SetName(wxS("groupBox"));
    // Not sorted, unlike the left list: its order is the order of the display runs, and move_entry
    // inserts at given positions, which a sorted list box does not allow.
    m_loaded = new wxListBox(right->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxLB_EXTENDED, wxDefaultValidator, wxS("listBox"));
    m_loaded->SetLabel(GetMessageText(key_ds_loaded));
    right->Add(m_loaded, 999, wxEXPAND | wxALL, 5);
    row->Add(right, 999, wxEXPAND | wxALL, 4);

    Bind(wxEVT_TOOL, &wxPelgorDatasetManager::OnOpenDataset, this, tool_open);
    Bind(wxEVT_TOOL, &wxPelgorDatasetManager::OnDeleteDatasets, this, tool_delete);
    Bind(wxEVT_TOOL, &wxPelgorDatasetManager::OnRefresh, this, tool_refresh);
    m_position->Bind(wxEVT_CHOICE, &wxPelgorDatasetManager::OnLoadPositionChoice, this);
    // the preferences change the same setting: the choice shows what the next load does
    m_position->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent &) {
        const int shown = session_preferences().new_run_position ? 0 : 1;
        if (m_position->GetSelection() != shown) m_position->SetSelection(shown);
    });
    // Selecting an entry makes its list the active one, which decides what DeleteSelected works
    // on. Until the first selection m_active is null and a delete only shows a message.
    m_available->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { SetActiveList(m_available); });
    m_available->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &) { TransferSelected(m_available); });
    m_available->Bind(wxEVT_MOTION, &wxPelgorDatasetManager::OnAvailableMouseMove, this);
    m_loaded->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { SetActiveList(m_loaded); });
    m_loaded->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorDatasetManager::OnLoadedDoubleClick, this);
    m_loaded->Bind(wxEVT_MOTION, &wxPelgorDatasetManager::OnLoadedMouseMove, this);
    auto on = [this](int index, auto action) { m_buttons[index]->Bind(wxEVT_BUTTON, action); };
    on(button_load, [this](wxCommandEvent &) { TransferSelected(m_available); });
    on(button_unload, [this](wxCommandEvent &) { TransferSelected(m_loaded); });
    on(button_top, [this](wxCommandEvent &) { MoveSelected(move_to_top); });
    on(button_up, [this](wxCommandEvent &) { MoveSelected(move_up); });
    on(button_down, [this](wxCommandEvent &) { MoveSelected(move_down); });
    on(button_bottom, [this](wxCommandEvent &) { MoveSelected(move_to_bottom); });
    on(button_sort_up, [this](wxCommandEvent &) { SortLoaded(false); });
    on(button_sort_down, [this](wxCommandEvent &) { SortLoaded(true); });
    // First fill. UpdateButtons has not run yet, so the buttons stay enabled until an entry is
    // selected.
    RefreshLists(false);
}

// Holds back repainting until both lists are refilled, so the emptied state does not flicker. The
// loaded list always loses its selection here, while m_active stays as it was.
void wxPelgorDatasetManager::RefreshLists(bool)
{
    wxWindowUpdateLocker freeze(this);
    FillLoadedList();
    FillAvailableList();
}

// Clears first and looks for the model afterwards, so without a model the list ends up empty
// rather than showing the runs of the previous one. Index i in the list is display run i of the
// model.
void wxPelgorDatasetManager::FillLoadedList()
{
    m_loaded->Clear();
    model_hnd model = m_host ? m_host->GetCurrentModel() : nullptr;
    tag_model_settings *s = GetModelSettingsRecord(model);
    if (!s) return;
    int count = display_run_count(s);
    for (int i = 0; i < count; i++)
        m_loaded->Append(wxString::FromUTF8(settings_heap_text(s, display_run_entry(s, i)->name)));
}

// Asks the engine and not the right list box, so the answer is current even in the middle of a
// change, as in DeleteSelected after a toggle.
bool wxPelgorDatasetManager::IsDisplayRun(const wxString &name)
{
    return find_display_run(m_host ? m_host->GetCurrentModel() : nullptr, name) >= 0;
}

void wxPelgorDatasetManager::FillAvailableList()
{
    // a live run writes into a file of the folder: the list stays as it was
    if (session_live_state() == live_run_going_on) return;
    // From here on a missing folder, or one that cannot be opened, leaves the list empty.
    m_available->Clear();
    const wxString folder = m_host ? m_host->GetModelFolder() : wxString();
    if (folder.empty()) return;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    // wxDir yields names without their folder, so the entries are bare names. DeleteSelected and
    // RunToolTipText put the folder in front again.
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (is_run_file_name(name) && !IsDisplayRun(name)) m_available->Append(name);
}

// Remembers the list for DeleteSelected, which takes no list argument, and sets the buttons to
// match.
void wxPelgorDatasetManager::SetActiveList(wxListBox *list)
{
    m_active = list;
    UpdateButtons(list);
}

// Load is for the left list; unload and the four moves are for the right one. The sort buttons are
// left alone because sorting takes the whole loaded list, whatever is selected. A null or foreign
// list changes nothing.
void wxPelgorDatasetManager::UpdateButtons(wxListBox *list)
{
    if (list != m_available && list != m_loaded) return;
    const bool loaded = list == m_loaded;
    m_buttons[button_load]->Enable(!loaded);
    for (int b : {button_unload, button_top, button_up, button_down, button_bottom}) m_buttons[b]->Enable(loaded);
    m_toolBar->EnableTool(tool_delete, true);
}

// Gate in front of every change to the display runs. It tells the user itself when it refuses, so
// callers just return. They test for a missing host or an empty selection first where they can, so
// that no message appears when there was nothing to do.
bool wxPelgorDatasetManager::RunsMayChange()
{
    if (!m_host || !m_host->IsRunInProgress()) return true;
    // a run reads the display runs while it goes on
    wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
    return false;
}

// Loads or unloads, depending on the list: ToggleDisplayRun is called for each selected name
// either way. The names are copied out before the first toggle, so the work no longer depends on
// list indices. The host is refreshed before the lists are rebuilt.
void wxPelgorDatasetManager::TransferSelected(wxListBox *list)
{
    if (!m_host || !RunsMayChange()) return;
    wxArrayInt selected;
    list->GetSelections(selected);
    wxArrayString names;
    for (int i : selected)
        if (i >= 0) names.Add(list->GetString(static_cast<unsigned>(i)));
    // Runs from the last name to the first. The test compares i before lowering it, so the
    // unsigned counter ends cleanly: with 2 names the body sees 1, then 0, and with none it is
    // never entered.
    for (size_t i = names.size(); i-- > 0;) m_host->ToggleDisplayRun(names[i]);
    m_host->RefreshAll(0);
    RefreshLists(true);
}

// Reorders the list box first and then passes the result to the engine through StoreOrder. The
// selection is put back on the moved entries so that the same button can be pressed repeatedly.
void wxPelgorDatasetManager::MoveSelected(int mode)
{
    wxArrayInt sel;
    m_loaded->GetSelections(sel);
    const int n = static_cast<int>(sel.size()), c = static_cast<int>(m_loaded->GetCount());
    if (n == 0 || !RunsMayChange()) return;
    // The loops rely on ascending indices: sel[0] is the topmost chosen entry, sel[n - 1] the
    // lowest.
    std::sort(sel.begin(), sel.end());
    std::vector<int> chosen;
    switch (mode) {
    case move_to_top:
        // Gathers the chosen entries at the top in their old order. With A B C D E and 1 and 3
        // chosen, B goes to 0 and D to 1, giving B D A C E. Working upwards from the lowest index
        // leaves the later indices valid.
        for (int i = 0; i < n; i++) move_entry(m_loaded, sel[i], i), chosen.push_back(i);
        break;
    case move_up:
        // the block moves as a whole or not at all
        if (sel[0] <= 0) return;
        for (int i = 0; i < n; i++) move_entry(m_loaded, sel[i], sel[i] - 1), chosen.push_back(sel[i] - 1);
        break;
    case move_down:
        if (sel[n - 1] >= c - 1) return;
        // Goes from the bottom up. With A B C and 0 and 1 chosen, B moves to 2 and then A to 1,
        // giving C A B. In ascending order A would land on index 1 and be moved again in place of
        // B.
        for (int i = n - 1; i >= 0; i--) move_entry(m_loaded, sel[i], sel[i] + 1), chosen.push_back(sel[i] + 1);
        break;
    case move_to_bottom:
        // Fills places from the end backwards. With A B C D E and 1 and 3 chosen, D goes to 4 and
        // B to 3, giving A C E B D, so the chosen entries keep their order.
        for (int i = n - 1, p = c; i >= 0; i--) move_entry(m_loaded, sel[i], --p), chosen.push_back(p);
        break;
    default: return;
    }
    // Deleting and inserting entries disturbs the selection, so it is rebuilt from the new
    // positions.
    m_loaded->DeselectAll();
    for (int i : chosen) m_loaded->SetSelection(i);
    m_loaded->Refresh();
    StoreOrder();
    UpdateButtons(m_loaded);
}

// Hands the order of the right list to the engine as the model's display runs. An empty list is
// not stored.
void wxPelgorDatasetManager::StoreOrder()
{
    if (!m_host || m_loaded->IsEmpty()) return;
    std::vector<std::string> texts;
    for (const wxString &name : strings_of(m_loaded)) texts.emplace_back(name.utf8_str());
    // The pointers are taken in a second pass, once texts has stopped growing. Growth could move
    // the strings and leave earlier pointers dangling. Both vectors live until the call below has
    // returned.
    std::vector<const char *> names;
    for (const std::string &t : texts) names.push_back(t.c_str());
    set_display_runs(m_host->GetCurrentModel(), display_runs_front, names.data(), static_cast<int>(names.size()));
}

// Sorts the whole list, not just the selection, and stores the result as the new run order.
// Rebuilding the list drops its selection.
void wxPelgorDatasetManager::SortLoaded(bool descending)
{
    if (!RunsMayChange()) return;
    {
        wxWindowUpdateLocker freeze(m_loaded);
        std::vector<wxString> names;
        for (const wxString &name : strings_of(m_loaded)) names.push_back(name);
        // plain comparison of the texts: capitals before small letters
        std::sort(names.begin(), names.end(), [](const wxString &a, const wxString &b) { return a.compare(b) < 0; });
        // Names Run2, base, Run10 come out as Run10, Run2, base in ascending order, because digits
        // are compared as characters; descending is the exact reverse.
        if (descending) std::reverse(names.begin(), names.end());
        m_loaded->Clear();
        for (const wxString &name : names) m_loaded->Append(name);
    }
    StoreOrder();
    UpdateButtons(m_loaded);
}

// Order of the checks: something must be selected, the user must agree, and no run may be going
// on. Only then is anything unloaded or removed.
void wxPelgorDatasetManager::DeleteSelected(bool ask)
{
    wxListBox *list = m_active;
    wxArrayInt selected;
    if (list) list->GetSelections(selected);
    if (!list || selected.empty()) {
        wxMessageBox(GetMessageText(key_ds_choose_first),
                     list ? GetMessageText(key_save_changes_caption) : GetMessageText(key_caption), wxOK, this);
        return;
    }
    if (ask && wxMessageBox(GetMessageText(key_ds_delete_question), GetMessageText(key_save_changes_caption),
                            wxYES_NO, this) != wxYES)
        return;
    if (!m_host || !RunsMayChange()) return;
    const wxString folder = m_host->GetModelDirectory();
    // Names are copied before the loop, which toggles display runs and must not depend on the
    // state of the list box.
    wxArrayString names;
    for (int i : selected)
        if (i >= 0) names.Add(list->GetString(static_cast<unsigned>(i)));
    for (size_t i = names.size(); i-- > 0;) {
        const wxString &name = names[i];
        if (list == m_loaded) {
            m_host->ToggleDisplayRun(name);
            // a run that stayed loaded (the unload was refused) keeps its file
            if (IsDisplayRun(name)) continue;
        }
        // bare names are files of the model's folder, whatever the working folder is
        wxString path = wxFileName(name).IsAbsolute() ? name : folder + wxFileName::GetPathSeparator() + name;
        // A name without an extension gets one only if no file of the bare name exists: base
        // becomes base.ydfx, while a missing base.txt is left as it is.
        if (!wxFileExists(path) && wxFileName(path).GetExt().empty()) path += wxS(".ydfx");
        wxRemoveFile(path);
    }
    m_host->RefreshAll(0);
    RefreshLists(true);
}

void wxPelgorDatasetManager::OnDeleteDatasets(wxCommandEvent &) { DeleteSelected(true); }

void wxPelgorDatasetManager::OnRefresh(wxCommandEvent &) { RefreshLists(true); }

void wxPelgorDatasetManager::OnLoadPositionChoice(wxCommandEvent &)
{
    session_preferences().new_run_position = m_position->GetSelection() == 0 ? 1 : 0;
}

void wxPelgorDatasetManager::OnLoadedDoubleClick(wxCommandEvent &)
{
    // only a double click on an entry: empty space below the runs does nothing
    wxPoint at = m_loaded->ScreenToClient(wxGetMousePosition());
    if (m_loaded->HitTest(at) != wxNOT_FOUND) TransferSelected(m_loaded);
}

// Checks for a run before showing the dialog, so nobody picks a file in vain. Cancelling changes
// nothing. The engine is given the full path chosen, which may lie outside the model's folder, and
// adds it only if it is new.
void wxPelgorDatasetManager::OnOpenDataset(wxCommandEvent &)
{
    if (!m_host || !RunsMayChange()) return;
    wxFileDialog dialog(this, GetMessageText(key_ds_open_title), m_host->GetModelDirectory(), wxString(),
                        GetMessageText(key_run_file_filter), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                        wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path(dialog.GetPath().utf8_str());
    if (!path.empty()) add_display_run(m_host->GetCurrentModel(), display_run_if_new, path.c_str(), 0, 0);
    m_host->RefreshAll(0);
    RefreshLists(true);
}

void wxPelgorDatasetManager::OnAvailableMouseMove(wxMouseEvent &) { UpdateToolTip(m_available); }

// With Ctrl held the tooltip is taken away and the event is passed on to the list's own handling;
// otherwise the tooltip follows the entry under the mouse.
void wxPelgorDatasetManager::OnLoadedMouseMove(wxMouseEvent &event)
{
    if (wxGetKeyState(WXK_CONTROL)) {
        m_loaded->UnsetToolTip();
        event.Skip();
        return;
    }
    UpdateToolTip(m_loaded);
}

// Takes the run's header from one of two sources: the loaded record if the engine has one under
// this name, otherwise the file, opened just long enough to read it. Both ways end in the same
// description.
wxString wxPelgorDatasetManager::RunToolTipText(const wxString &name)
{
    std::string text(name.utf8_str());
    tag_run_header header{};
    int index = find_loaded_run(text.c_str());
    if (index >= 0) {
        // the record may be changing on a worker: read it under its lock
        tag_run_rec *run = get_run(index);
        if (!run) return wxString();
        // The header is copied so that the lock is released before the text is built. Every
        // successful get_run needs its release_run.
        header = run->header;
        release_run(run);
        return get_wxstring_run_description(name, header);
    }
    // Bare names are looked up in the model's folder; absolute ones, or any name when there is no
    // folder, are used unchanged.
    wxString folder = m_host ? m_host->GetModelDirectory() : wxString();
    std::string path(wxFileName(name).IsAbsolute() || folder.empty()
                         ? text
                         : std::string((folder + wxFileName::GetPathSeparator() + name).utf8_str()));
    int file = open_run_file(path.c_str(), &header, 0, -1, file_kind_of(path.c_str(), 0));
    if (file < 0) return wxString();
    file_close_handle(file);
    return get_wxstring_run_description(name, header);
}

// Called on mouse moves. The position is read from the screen and converted, so no event is
// needed.
void wxPelgorDatasetManager::UpdateToolTip(wxListBox *list)
{
    int index = list->HitTest(list->ScreenToClient(wxGetMousePosition()));
    if (index == wxNOT_FOUND) {
        list->SetToolTip(wxString());
        return;
    }
    wxString text = RunToolTipText(list->GetString(static_cast<unsigned>(index)));
    if (text.empty()) return;  // not a readable run: the tooltip stays
    // Set only when the text differs, so that moving within one entry does not restart the
    // tooltip.
    if (!list->GetToolTip() || list->GetToolTip()->GetTip() != text) list->SetToolTip(text);
}
