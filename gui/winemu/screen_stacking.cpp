// Sibling toolkit windows stacked on screen by the order in which their parent holds them.
#include "gui/winemu/screen_stacking.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace winemu {

void PelgorStackOnScreen(const std::vector<wxWindow *> &top_first)
{
    if (top_first.empty()) return;
    wxWindow *parent = top_first.front()->GetParent();
    if (!parent) return;
    // The toolkit draws a window's children in the order they joined it, the last on
    // top, whatever is raised: a window comes up by leaving its parent for a hidden
    // holder and joining it again. Windows that are in the right order already, from the
    // bottom up, stay where they are.
    std::vector<wxWindow *> joined;
    for (wxWindowList::compatibility_iterator n = parent->GetChildren().GetFirst(); n; n = n->GetNext())
        for (wxWindow *w : top_first)
            if (n->GetData() == w) joined.push_back(w);
    size_t kept = 0;  // how many of the lowest, in the order joined, are already in place
    while (kept < joined.size() && joined[kept] == top_first[top_first.size() - 1 - kept]) kept++;
    if (kept == joined.size()) return;
    auto *holder = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
    holder->Hide();
    for (size_t i = kept; i < top_first.size(); i++) {
        wxWindow *w = top_first[top_first.size() - 1 - i];
        bool shown = w->IsShown();
        w->Reparent(holder);
        w->Reparent(parent);
        // the toolkit would show it again only when idle
        if (shown) gtk_widget_show(w->GetHandle());
    }
    holder->Destroy();
}

void PelgorKeepMouseOrder(wxWindow *shown)
{
    wxWindow *parent = shown ? shown->GetParent() : nullptr;
    if (!parent || shown->IsTopLevel()) return;
    GdkWindow *own = gtk_widget_get_window(shown->GetHandle());
    if (!own || !gtk_widget_get_has_window(shown->GetHandle())) return;
    bool over = false;
    for (wxWindowList::compatibility_iterator n = parent->GetChildren().GetFirst(); n; n = n->GetNext()) {
        wxWindow *sibling = n->GetData();
        if (sibling == shown) {
            over = true;
            continue;
        }
        GtkWidget *widget = sibling->GetHandle();
        if (!over || sibling->IsTopLevel() || !widget || !gtk_widget_get_has_window(widget) ||
            !gtk_widget_get_mapped(widget))
            continue;
        // only a window beside this one, not the parent's own that has no window of its own
        GdkWindow *window = gtk_widget_get_window(widget);
        if (window && gdk_window_get_parent(window) == gdk_window_get_parent(own)) gdk_window_raise(window);
    }
}

}  // namespace winemu
