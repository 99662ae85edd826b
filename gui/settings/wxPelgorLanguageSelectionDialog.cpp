// The language selection dialog.
#include "gui/settings/wxPelgorLanguageSelectionDialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/runtime/language_file.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

namespace {

struct language_entry {
    wxString name;
    wxString file;  // without folder
};

wxString data_folder()
{
    char folder[4096];
    language_folder(folder, sizeof folder);
    return wxString::FromUTF8(folder);
}

// The usable language files of the data folder in the folder's own order: a file whose
// header cannot be read whole or fails a check is passed over quietly.
std::vector<language_entry> installed_languages()
{
    std::vector<language_entry> found;
    const wxString folder = data_folder();
    wxDir dir;
    {
        wxLogNull quiet;  // a missing folder simply lists nothing
        if (!wxDir::Exists(folder) || !dir.Open(folder)) return found;
    }
    wxString file;
    for (bool more = dir.GetFirst(&file, wxS("*.yrf"), wxDIR_FILES); more; more = dir.GetNext(&file)) {
        const wxString path = folder + file;
        FILE *stream = fopen(path.utf8_str().data(), "rb");
        if (!stream) continue;
        tag_language_file_header header;
        const size_t read = fread(&header, 1, sizeof header, stream);
        fclose(stream);
        if (read != sizeof header || !language_header_valid(&header) || !language_file_accepted(&header)) continue;
        header.language_name[sizeof header.language_name - 1] = 0;
        found.push_back({wxString::FromUTF8(header.language_name), file});
    }
    return found;
}

}  // namespace

wxPelgorLanguageSelectionDialog::wxPelgorLanguageSelectionDialog(wxWindow *parent, wxWindowID id,
                                                                 const wxString &caption, const wxPoint &pos,
                                                                 const wxSize &size, long style)
{
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->Fit(this);
    Centre();
}

void wxPelgorLanguageSelectionDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_language_group), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border(wxALL, 5));
    m_list = new wxListBox(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 200)), 0, nullptr,
                           wxLB_SINGLE | wxLB_SORT, wxDefaultValidator, wxS("listBox"));
    m_list->SetName(GetMessageText(key_language_group));
    boxSizer->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, 5));
    auto *ok = new wxButton(box, wxID_ANY, GetMessageText(key_ok_button), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    auto *cancel = new wxButton(box, wxID_ANY, GetMessageText(key_delete_cancel), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("button"));
    // the buttons end the dialog with their own codes, not as standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->SetAffirmativeButton(ok);
    buttons->SetCancelButton(cancel);
    buttons->Realize();
    boxSizer->Add(buttons, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));

    for (const language_entry &entry : installed_languages()) m_list->Append(entry.name);
    ok->Bind(wxEVT_BUTTON, &wxPelgorLanguageSelectionDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (IsModal()) EndModal(language_dialog_cancel);
        else SetReturnCode(language_dialog_cancel);
    });
}

void wxPelgorLanguageSelectionDialog::OnOK(wxCommandEvent &)
{
    m_languageName = m_list->GetStringSelection();
    if (!m_languageName.empty()) {
        // two files may carry one name: the first in the folder's order is taken
        for (const language_entry &entry : installed_languages()) {
            if (entry.name.CmpNoCase(m_languageName) == 0) {
                m_languageFile = entry.file;
                break;
            }
        }
        // stored under "LangFile" and loaded; an unreadable settings file stores nothing
        if (!m_languageFile.empty() && choose_language_file(m_languageFile.utf8_str().data()) == 1) {
            // the maps still hold the old language's texts: the main window rebuilds them
            // once the dialog has closed
            const wxString text = GetMessageText(key_language_changed);
            if (m_showNotice) m_showNotice(text);
            else wxMessageBox(text, GetMessageText(key_language_caption), wxOK | wxICON_INFORMATION, this);
        }
    }
    if (IsModal()) EndModal(language_dialog_ok);
    else SetReturnCode(language_dialog_ok);
}
