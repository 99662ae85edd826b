// The notebook that hides its tabs before its pages go.
#include "gui/app_support/wxPelgorNotebook.h"

#include <gtk/gtk.h>

wxPelgorNotebook::~wxPelgorNotebook()
{
    if (m_widget && GTK_IS_NOTEBOOK(m_widget)) gtk_notebook_set_show_tabs(GTK_NOTEBOOK(m_widget), FALSE);
}
