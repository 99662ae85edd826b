// Model > Compare Models: lists how a model file chosen by the user differs from the
// model of this window.
#include <wx/filedlg.h>

#include "engine/files/model_comparison.h"
#include "gui/app/gui_messages.h"
#include "gui/mainwindow/view_messages.h"
#include "gui/app/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::OnCompareModels(wxCommandEvent &)
{
    if (!m_part.model) return;
    MakeModelCurrent();
    const wxString filter = GetMessageText(key_filter_all_models) + wxS(" (*.mdl, *.ymfx, *.ymf)|*.mdl;*.ymfx;*.ymf|") +
                            GetMessageText(key_filter_model_text) + wxS(" (*.mdl)|*.mdl|") +
                            GetMessageText(key_filter_binary_model) + wxS(" (*.ymfx,*.ymf)|*.ymfx;*.ymf");
    wxFileDialog dialog(this, GetMessageText(key_views_compare_title), GetModelDirectory(), wxString(), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) return;
    // the listing reads the model as this window holds it
    SaveShownEquation();
    StoreViewState();
    compare_models(dialog.GetPath().utf8_str());
    MakeModelCurrent();
}
