// The open dialog shows its location field from the start.
#include "winemu/open_dialog_name_field.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace winemu {

namespace {

GtkWidget *find_chooser_widget(GtkWidget *widget)
{
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget *found = nullptr;
    for (GList *c = children; c && !found; c = c->next) found = find_chooser_widget(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// After the dialog's own mapping, which gives the file list the focus: the same request as
// the chooser's Ctrl+L. The first one may only bring the chooser back from a search or the
// recent files to the folder; the second then opens the field.
void show_name_field(GtkWidget *dialog, gpointer)
{
    GtkWidget *chooser = find_chooser_widget(dialog);
    if (!chooser) return;
    for (int i = 0; i < 2; i++) g_signal_emit_by_name(chooser, "location-popup", "");
}

}  // namespace

void PelgorOpenWithNameField(wxFileDialog *dialog)
{
    GtkWidget *widget = dialog ? dialog->GetHandle() : nullptr;
    if (!widget || !GTK_IS_FILE_CHOOSER(widget)) return;
    if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(widget)) != GTK_FILE_CHOOSER_ACTION_OPEN) return;
    g_signal_connect_after(widget, "map", G_CALLBACK(show_name_field), nullptr);
}

}  // namespace winemu
