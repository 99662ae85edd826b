// The accessible names and labels of windows on GTK, through the accessibility objects
// GTK keeps for its widgets (whether or not a screen reader is listening).
#include "gui/app_support/accessible_gtk.h"

#include <gtk/gtk.h>

#include <wx/window.h>

namespace {

// The widget a screen reader lands on: a scrolled window's child (a multi-line field, a
// list), a combo box's entry, else the window's own widget.
GtkWidget *input_widget(wxWindow *window)
{
    GtkWidget *widget = window ? static_cast<GtkWidget *>(window->GetHandle()) : nullptr;
    if (!widget) return nullptr;
    if (GTK_IS_SCROLLED_WINDOW(widget) || (GTK_IS_COMBO_BOX(widget) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(widget)))) {
        GtkWidget *child = gtk_bin_get_child(GTK_BIN(widget));
        if (child) widget = child;
    }
    return widget;
}

AtkObject *accessible_of(wxWindow *window)
{
    GtkWidget *widget = input_widget(window);
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

}  // namespace

wxString get_accessible_name(wxWindow *control)
{
    AtkObject *object = accessible_of(control);
    const char *name = object ? atk_object_get_name(object) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

wxString get_accessible_label(wxWindow *control)
{
    AtkObject *object = accessible_of(control);
    if (!object) return wxString();
    wxString text;
    AtkRelationSet *relations = atk_object_ref_relation_set(object);
    AtkRelation *labelled = relations ? atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY) : nullptr;
    GPtrArray *targets = labelled ? atk_relation_get_target(labelled) : nullptr;
    for (guint i = 0; targets && i < targets->len; i++) {
        const char *name = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, i)));
        if (!name || !*name) continue;
        if (!text.empty()) text += ' ';
        text += wxString::FromUTF8(name);
    }
    if (relations) g_object_unref(relations);
    return text;
}

void set_accessible_label(wxWindow *control, wxWindow *label)
{
    AtkObject *object = accessible_of(control);
    AtkObject *label_object = accessible_of(label);
    if (!object || !label_object || !get_accessible_label(control).empty()) return;
    atk_object_add_relationship(object, ATK_RELATION_LABELLED_BY, label_object);
    atk_object_add_relationship(label_object, ATK_RELATION_LABEL_FOR, object);
}

void set_accessible_name(wxWindow *control, const wxString &name)
{
    AtkObject *object = accessible_of(control);
    if (object && get_accessible_name(control).empty() && !name.empty()) atk_object_set_name(object, name.utf8_str().data());
}
