// The main window's side of the engine's model window record: the record's first view is
// shown and the record learns which view it holds.
#include "gui/classic/main/model_window_record.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::SetModelRecord(classic_window_rec *record)
{
    tag_sketch_state *state = model_window_state(record);
    if (m_modelRecord != record) close_sketch_window(m_modelRecord, 0);
    m_modelRecord = record;
    if (!state) return;
    if (m_part.model == state->model && state->initial_view != m_part.view_index) SwitchToView(state->initial_view);
    state->view_index = m_part.view_index;
    state->ready = 1;
}
