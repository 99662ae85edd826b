// Model > Export as XMILE: writes the model as an XMILE file chosen by the user; the model
// stays attached to its own file.
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "engine/files/model_text_file.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::OnModelExportToXMILE(wxCommandEvent &)
{
    if (!m_part.model) return;
    MakeModelCurrent();
    wxString name;
    if (!m_modelPath.empty()) {
        wxFileName file(m_modelPath);
        file.SetExt(wxS("xmile"));
        name = file.GetFullName();
    }
    wxFileDialog dialog(this, GetMessageText(key_save_as_title), GetModelDirectory(), name,
                        GetMessageText(key_filter_xmile) +
                            wxS(" (*.xmile,*.xml,*.stmx,*.itmx)|*.xmile;*.xml;*.stmx;*.itmx"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    // the file takes the variable the editor shows as it is there
    SaveShownEquation();
    StoreViewState();
    // the writer picks XMILE by the extension and reports a failure itself
    write_model_text(m_part.model, dialog.GetPath().utf8_str(), 0, 0, 0);
}
