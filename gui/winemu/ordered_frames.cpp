// Frames of bordered child windows drawn in stacking order: after a parent's children are
// drawn, each framed child's frame is drawn with every sibling in front of it cut out.
#include "gui/winemu/ordered_frames.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace winemu {

namespace {

// Set on the widget of a child whose frame is drawn here, and on a parent that draws them.
constexpr const char *framed_key = "pelgor-framed";
constexpr const char *painter_key = "pelgor-frame-painter";

cairo_rectangle_int_t allocation_of(GtkWidget *widget)
{
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    return {a.x, a.y, a.width, a.height};
}

// The frame's colour: the one the toolkit's theme gives the window's border.
void set_frame_colour(cairo_t *cr, GtkWidget *child)
{
    GtkStyleContext *style = gtk_widget_get_style_context(child);
    GdkRGBA *colour = nullptr;
    gtk_style_context_save(style);
    gtk_style_context_set_state(style, GTK_STATE_FLAG_NORMAL);
    gtk_style_context_get(style, GTK_STATE_FLAG_NORMAL, "border-color", &colour, nullptr);
    gtk_style_context_restore(style);
    if (colour) {
        gdk_cairo_set_source_rgba(cr, colour);
        gdk_rgba_free(colour);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
}

// The parent's children are drawn in the order of its child list, the last on top; this
// runs after them all.
gboolean draw_frames(GtkWidget *parent, cairo_t *cr, gpointer)
{
    // child allocations are in the coordinates of the parent's window
    cairo_rectangle_int_t origin{0, 0, 0, 0};
    if (!gtk_widget_get_has_window(parent)) origin = allocation_of(parent);
    GList *children = gtk_container_get_children(GTK_CONTAINER(parent));
    for (GList *n = children; n; n = n->next) {
        auto *child = static_cast<GtkWidget *>(n->data);
        if (!g_object_get_data(G_OBJECT(child), framed_key) || !gtk_widget_is_drawable(child)) continue;
        if (!gtk_cairo_should_draw_window(cr, gtk_widget_get_parent_window(child))) continue;
        cairo_rectangle_int_t frame = allocation_of(child);
        if (frame.width <= 0 || frame.height <= 0) continue;
        cairo_region_t *open = cairo_region_create_rectangle(&frame);
        for (GList *m = n->next; m; m = m->next) {
            auto *over = static_cast<GtkWidget *>(m->data);
            if (!gtk_widget_is_drawable(over)) continue;
            cairo_rectangle_int_t covered = allocation_of(over);
            cairo_region_subtract_rectangle(open, &covered);
        }
        cairo_save(cr);
        cairo_translate(cr, -origin.x, -origin.y);
        for (int i = 0, count = cairo_region_num_rectangles(open); i < count; i++) {
            cairo_rectangle_int_t part;
            cairo_region_get_rectangle(open, i, &part);
            cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        }
        cairo_clip(cr);
        set_frame_colour(cr, child);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, frame.x + 0.5, frame.y + 0.5, frame.width - 1, frame.height - 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_region_destroy(open);
    }
    g_list_free(children);
    return FALSE;
}

void draw_frames_of_children(GtkWidget *parent)
{
    if (!parent || !GTK_IS_CONTAINER(parent) || g_object_get_data(G_OBJECT(parent), painter_key)) return;
    g_object_set_data(G_OBJECT(parent), painter_key, GINT_TO_POINTER(1));
    g_signal_connect_after(parent, "draw", G_CALLBACK(draw_frames), nullptr);
}

// A framed window that moves to another parent (its stacking moves it out and back) has
// its frame drawn there too.
void on_parent_set(GtkWidget *widget, GtkWidget *, gpointer)
{
    draw_frames_of_children(gtk_widget_get_parent(widget));
}

}  // namespace

void PelgorDrawFrameInOrder(wxWindow *child)
{
    GtkWidget *widget = child ? child->GetHandle() : nullptr;
    if (!widget || !child->HasFlag(wxBORDER_SIMPLE) || GTK_IS_SCROLLED_WINDOW(widget)) return;
    // The toolkit asks the window's style whether to draw the frame each time, but keeps
    // the room for it that it set aside when the window was made.
    child->SetWindowStyleFlag(child->GetWindowStyleFlag() & ~wxBORDER_MASK);
    g_object_set_data(G_OBJECT(widget), framed_key, GINT_TO_POINTER(1));
    g_signal_connect(widget, "parent-set", G_CALLBACK(on_parent_set), nullptr);
    draw_frames_of_children(gtk_widget_get_parent(widget));
}

}  // namespace winemu
