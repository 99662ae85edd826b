// The main window's commands on the model's list of views: hiding and showing the current
// view, linking a hidden view to it (the Linked Views submenu), putting the views in a new
// order, and the view-list calls that other windows make.
#include <algorithm>

#include "engine/sketch/view_links.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/view_messages.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorViewOrderDialog.h"

// Changes the model's list of views and keeps the window in step with it. Hiding, linking and
// reordering follow one pattern: refuse without a model or sketch window, in a read-only view or
// during a run, let the engine make the change, and go on to the undo step and the list reload
// only if it succeeded. Submenu ids are positions in hidden_views counted from
// id_underlay_view_first, so FillUnderlayViewMenu and OnUnderlayView must rely on the same order.
// SelectViewByName instead acts through the list control, as a user would.
void wxPelgorTopWindow::BindViewListCommands()
{
    wxPelgorMainMenuBar *bar = m_menuBar;
    bar->BindCommand(this, id_view_hidden, &wxPelgorTopWindow::OnToggleViewHidden);
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnUnderlayView, this, id_underlay_view_first, id_underlay_view_last);
    // A plain Bind tells the menu bar nothing; without this mark ApplyRules would grey the
    // entries.
    for (int id = id_underlay_view_first; id <= id_underlay_view_last; id++) bar->SetCommandBuilt(id);
    // the submenu is filled when the View menu opens, so its item always offers itself
    bar->SetCommandBuilt(static_cast<int>(bar->m_viewsSubmenuItemID));
    bar->BindCommand(this, id_reorder_views, &wxPelgorTopWindow::OnReorderViews);
    bar->BindCommand(this, id_presentation_mode, &wxPelgorTopWindow::OnPresentationMode);
}

void wxPelgorTopWindow::FillUnderlayViewMenu()
{
    if (!m_menuBar || !m_menuBar->m_viewsSubmenu) return;
    wxMenu *menu = m_menuBar->m_viewsSubmenu;
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
    // 0 means no link, a positive value is the linked view's index plus 1, and a negative one says
    // that this view is itself hidden. With link 3, the entry of hidden view 2 gets the check.
    const int link = m_part.model ? view_link_value(m_part.model, m_part.view_index) : 0;
    menu->AppendCheckItem(id_underlay_view_first, GetMessageText(key_views_no_link))->Check(link == 0);
    int id = id_underlay_view_first + 1;
    for (int index : m_part.model ? hidden_views(m_part.model) : std::vector<int>()) {
        // Hidden views beyond the bound id range get no entry, as no handler would answer to their
        // ids.
        if (id > id_underlay_view_last) break;
        const wxString name = FromEngineText(view_record(sketch_view_at(m_part.model, index))->name);
        menu->AppendCheckItem(id++, name)->Check(link == index + 1);
    }
    if (wxMenuItem *hide = m_menuBar->FindItem(id_view_hidden))
        hide->SetItemLabel(GetMessageText(link < 0 ? key_views_show_view : key_view_hidden));
}

void wxPelgorTopWindow::OnToggleViewHidden(wxCommandEvent &)
{
    if (!m_part.model || !m_sketchWindow || IsReadOnlyView() || IsRunInProgress()) return;
    const int view = m_part.view_index;
    const bool hiding = !view_is_hidden(m_part.model, view);
    if (!(hiding ? sketch_view_hide(m_part.model, view) : sketch_view_show(m_part.model, view))) return;
    URPoint(GetMessageText(hiding ? key_views_undo_hide : key_views_undo_show), undo_kind_model, -1);
    // Shows the same view again without storing its state, fitting words or clearing the
    // selection.
    SetCurrentView(view, false, false, false);
    m_sketchWindow->ReloadViewList();
    FillUnderlayViewMenu();
}

void wxPelgorTopWindow::OnUnderlayView(wxCommandEvent &event)
{
    if (!m_part.model || !m_sketchWindow || IsReadOnlyView() || IsRunInProgress()) return;
    // Entry 0 is "no link" and leaves target at -1; entry j stands for hidden[j - 1]. With views 1
    // and 4 hidden, j = 2 links to view 4, and j = 3 is dropped.
    const int j = event.GetId() - id_underlay_view_first;
    int target = -1;
    if (j > 0) {
        // the submenu lists the hidden views in view order, the shown view among them
        const std::vector<int> hidden = hidden_views(m_part.model);
        if (j > static_cast<int>(hidden.size())) return;
        target = hidden[static_cast<size_t>(j - 1)];
    }
    const int view = m_part.view_index;
    if (!sketch_view_link(m_part.model, view, target)) return;
    URPoint(GetMessageText(target < 0 ? key_views_undo_unlink : key_views_undo_link), undo_kind_model, -1);
    m_sketchWindow->ReloadViewList();
    SetCurrentView(view, false, false, false);
    FillUnderlayViewMenu();
}

void wxPelgorTopWindow::OnReorderViews(wxCommandEvent &)
{
    if (!m_part.model || !m_sketchWindow || IsReadOnlyView() || IsRunInProgress()) return;
    const int count = model_head(m_part.model)->sketch_view_count;
    wxArrayString names;
    for (int i = 0; i < count; i++) names.Add(FromEngineText(view_record(sketch_view_at(m_part.model, i))->name));
    wxPelgorViewOrderDialog dialog(this, names);
    if (dialog.ShowModal() != wxID_OK) return;
    // For each new place this gives the view's old index. With order {2, 0, 1}, a shown view 0 is
    // found at place 1, and visited views {0, 2} become {0, 1}.
    const std::vector<int> &order = dialog.GetOrder();
    // Ascending order means that every view kept its place, so there is nothing to do or undo.
    if (std::is_sorted(order.begin(), order.end())) return;
    // Done while view_index still names the shown view in the old order.
    StoreViewState();
    if (!apply_view_order(m_part.model, order)) return;
    // the shown view stays shown at its new place; what was learnt about views follows them
    const int shown = static_cast<int>(std::find(order.begin(), order.end(), m_part.view_index) - order.begin());
    std::set<int> visited;
    for (int i = 0; i < count; i++)
        if (m_visitedViews.count(order[static_cast<size_t>(i)])) visited.insert(i);
    m_visitedViews = visited;
    // Set before the reload and the refresh, so that both work with the new numbering.
    m_part.view_index = shown;
    m_sketchWindow->ReloadViewList();
    URPoint(GetMessageText(key_views_order_title), undo_kind_model, -1);
    RefreshAll(0);
}

// Takes the first entry whose text equals name exactly, so of two views with the same name the
// earlier one wins. An unknown name changes nothing.
void wxPelgorTopWindow::SelectViewByName(const wxString &name)
{
    if (!m_sketchWindow) return;
    wxChoice *list = m_sketchWindow->GetViewChoice();
    const int count = static_cast<int>(list->GetCount());
    // the entry that makes a new view (absent for a packaged model): no name picks it
    int found = wxNOT_FOUND;
    for (int i = 0; i < count && found == wxNOT_FOUND; i++)
        if (list->GetString(static_cast<unsigned>(i)) == name && name != GetMessageText(key_new_view_entry)) found = i;
    if (found == wxNOT_FOUND) return;
    list->SetSelection(found);
    // SetSelection sends no event, so one is made by hand and given to the list, whose handler
    // then runs as after a user's choice.
    wxCommandEvent event(wxEVT_CHOICE, list->GetId());
    event.SetEventObject(list);
    event.SetInt(found);
    event.SetString(name);
    list->ProcessWindowEvent(event);
}

// Moves only the mark in the list; no event is sent, so the view shown does not change. An index
// past the end is ignored.
void wxPelgorTopWindow::SetViewListSelection(unsigned index)
{
    if (!m_sketchWindow) return;
    wxChoice *list = m_sketchWindow->GetViewChoice();
    if (index < list->GetCount()) list->SetSelection(static_cast<int>(index));
}

// In screen coordinates; without a sketch window the result is wxDefaultPosition, (-1, -1), which
// callers must not take for a place.
wxPoint wxPelgorTopWindow::GetSketchWindowScreenPosition() const
{
    return m_sketchWindow ? m_sketchWindow->GetScreenPosition() : wxDefaultPosition;
}
