// Scroll bars that stay on the screen, on the toolkit's own scrolled window.
#include "gui/app_support/scroll_bars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void show_lasting_scroll_bars(wxWindow *window)
{
    GtkWidget *widget = window ? window->GetHandle() : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget)) gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}
