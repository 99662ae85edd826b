// Message boxes placed over the window in front.
#include "gui/app_support/questions_in_front.h"

#include <gtk/gtk.h>


namespace {

// The program's window that has the focus: a floating pane, a dialog or a main window; the
// pop-up windows of menus and tooltips do not count.
GtkWindow *window_in_front(GtkWindow *besides)
{
    GtkWindow *front = nullptr;
    GList *windows = gtk_window_list_toplevels();
    for (GList *l = windows; l && !front; l = l->next) {
        GtkWindow *window = GTK_WINDOW(l->data);
        if (window == besides || gtk_window_get_window_type(window) == GTK_WINDOW_POPUP) continue;
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_is_active(window)) front = window;
    }
    g_list_free(windows);
    return front;
}

// Runs as a message box is realized, before it is placed on the screen: its parent becomes
// the window in front (a box whose parent is the main window would open under a floating
// pane the user works in, or centred on the main window beside it), and it is centred on
// it. Without a window in front (the program is not the one the user works in) the box
// keeps the parent it was given.
gboolean on_realize(GSignalInvocationHint *, guint n_values, const GValue *values, gpointer)
{
    if (n_values < 1) return TRUE;
    GObject *object = static_cast<GObject *>(g_value_get_object(&values[0]));
    if (!object || !GTK_IS_MESSAGE_DIALOG(object)) return TRUE;
    GtkWindow *box = GTK_WINDOW(object);
    if (GtkWindow *front = window_in_front(box); front && front != gtk_window_get_transient_for(box))
        gtk_window_set_transient_for(box, front);
    gtk_window_set_position(box, GTK_WIN_POS_CENTER_ON_PARENT);
    return TRUE;  // stays installed
}

}  // namespace

void place_questions_in_front()
{
    static bool installed = false;
    if (installed) return;
    guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    if (realize == 0) return;
    g_signal_add_emission_hook(realize, 0, on_realize, nullptr, nullptr);
    installed = true;
}
