// View > Rescale Sketches: the percentages and options asked for, the current view or every
// view of the model rescaled, one undo point.
#include <wx/msgdlg.h>

#include "engine/sketch/sketch_rescale.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/wxPelgorRescaleSketchesDialog.h"

// Asks for percentages and options, rescales the current view or all views with them, and redraws
// the sketch. The choices are copied into options inside an inner block, so the dialog is gone
// before the engine starts or a message appears. A rescale that reports failure ends with a
// message and leaves no undo point; a successful one records its undo point before the panels are
// refreshed.
void wxPelgorTopWindow::OnRescaleSketches(wxCommandEvent &)
{
    if (!m_part.model || !m_sketchWindow) return;
    tag_rescale_options options;
    {
        wxPelgorRescaleSketchesDialog dialog(this);
        if (dialog.ShowModal() != wxID_OK) return;
        options.horizontal = dialog.GetHorizontalPercent();
        options.scale_x = dialog.GetScaleXPositions();
        options.scale_widths = dialog.GetScaleWidths();
        options.vertical = dialog.GetVerticalPercent();
        options.scale_y = dialog.GetScaleYPositions();
        options.scale_heights = dialog.GetScaleHeights();
        options.same = dialog.GetSameFactor();
        options.all_views = dialog.GetAllViews();
    }
    if (!rescale_sketch(m_part.model, m_part.view_index, -1, &options)) {
        wxMessageBox(GetMessageText(key_rescale_failed), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    URPoint(GetMessageText(key_undo_rescale), 1, -1);
    RefreshFloatingPanels();
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        // Geometry comes first and the repaint last, so that the panel draws from the rescaled
        // positions and not from caches or a virtual size worked out before.
        refresh_working_geometry(&m_part);
        panel->ClearDrawingCaches();
        panel->ResetVirtualSize();
        panel->FitOutlineToSelection();
        panel->Refresh();
    }
}
