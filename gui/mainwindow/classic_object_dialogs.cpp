// The main window's side of the classic options dialogs that a Shift+right click on the
// sketch opens: the engine's model window record is pointed at the shown view and object
// for the run of the dialog, which edits the shown view directly.
#include "gui/classic/dialogs/arrow_dialog.h"
#include <wx/utils.h>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/io_object_dialog.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_properties_dialog.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

int wxPelgorTopWindow::RunClassicObjectDialog(int dialog, int index)
{
    tag_sketch_state *state = model_window_state(m_modelRecord);
    tag_sketch_view *view = part_view(&m_part);
    // an undo point brought back gives the window a model of its own, which the record
    // does not follow: the dialogs work on the window's model and view
    if (!state || !view) return 0;
    MakeShownModelCurrent();
    // the dialogs' own controls (the colour buttons) are classes of the classic windows
    if (register_window_classes() != 1) return 0;
    attach_model_window_sketch(m_modelRecord);
    // the dialog opens over the object that was clicked
    const wxPoint mouse = wxGetMousePosition();
    remember_dialog_point(mouse.x > 0 ? mouse.x : 1, mouse.y > 0 ? mouse.y : 1);
    tag_sketch_window *window = state->sketch;
    window->model = m_part.model;
    window->edit.model = m_part.model;
    window->edit.view = view;
    window->view_index = m_part.view_index;
    state->view_index = m_part.view_index;
    state->current_object = static_cast<int16_t>(index);
    window->current_object = index;
    int result = 0;
    if (dialog == classic_dialog_arrow) result = arrow_options_dialog(m_modelRecord);
    else if (dialog == classic_dialog_io_object) result = run_io_object_dialog(m_modelRecord, index);
    else result = run_object_properties_dialog(m_modelRecord, window, index);
    // the view may move with the next edit of the model: the record keeps no pointer to it
    state->current_object = 0;
    window->current_object = 0;
    window->edit.view = nullptr;
    return result;
}
