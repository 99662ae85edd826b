// The file dialogs' name field: shown from the start, and Return there takes the name typed.
#include "gui/winemu/file_dialog_name_field.h"

#include <sys/stat.h>

#include <string>

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace winemu {

namespace {

constexpr char typed_path_key[] = "pelgor-typed-path";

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

bool is_kind(const std::string &path, mode_t kind)
{
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && (s.st_mode & S_IFMT) == kind;
}

// Return in the field: a name or path the dialog can take is taken at once (to open, a
// file that is there; to save, a name in a folder that is there). The chooser's own answer
// to Return looks the name up in the background, and the field's completion, still at
// work just after the last key, can throw that answer away. Anything else (a folder, a
// name not there) is left to the chooser.
void name_entered(GtkEntry *entry, gpointer dialog)
{
    std::string typed = gtk_entry_get_text(entry);
    if (typed.empty() || typed.back() == '/') return;
    std::string path = typed;
    if (typed[0] != '/') {
        gchar *folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
        if (!folder) return;
        path = std::string(folder) + "/" + typed;
        g_free(folder);
    }
    bool saves = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE;
    bool takes = saves ? is_kind(path.substr(0, path.rfind('/') + 1), S_IFDIR) && !is_kind(path, S_IFDIR)
                       : is_kind(path, S_IFREG);
    if (!takes) return;
    // the answer is kept here: what the chooser reports as chosen may still be in the works
    g_object_set_data_full(G_OBJECT(dialog), typed_path_key, g_strdup(path.c_str()), g_free);
    g_signal_stop_emission_by_name(entry, "activate");
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
}

// After the dialog's own mapping, which gives an open dialog's file list the focus: there
// what the chooser's Ctrl+L does, the field shown with the focus. The field then takes
// Return as above.
void show_name_field(GtkWidget *dialog, gpointer)
{
    if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_OPEN) {
        GtkWidget *chooser = find_chooser_widget(dialog);
        if (!chooser) return;
        g_signal_emit_by_name(chooser, "location-toggle-popup");
    }
    GtkWidget *field = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (field && GTK_IS_ENTRY(field) && !g_object_get_data(G_OBJECT(field), "pelgor-name-field")) {
        g_object_set_data(G_OBJECT(field), "pelgor-name-field", dialog);
        g_signal_connect(field, "activate", G_CALLBACK(name_entered), dialog);
    }
}

}  // namespace

void PelgorUseNameField(wxFileDialog *dialog)
{
    GtkWidget *widget = dialog ? dialog->GetHandle() : nullptr;
    if (!widget || !GTK_IS_FILE_CHOOSER(widget)) return;
    g_signal_connect_after(widget, "map", G_CALLBACK(show_name_field), nullptr);
}

std::string PelgorTypedPath(wxFileDialog *dialog)
{
    GtkWidget *widget = dialog ? dialog->GetHandle() : nullptr;
    const auto *path = widget ? static_cast<const char *>(g_object_get_data(G_OBJECT(widget), typed_path_key)) : nullptr;
    return path ? path : "";
}

}  // namespace winemu
