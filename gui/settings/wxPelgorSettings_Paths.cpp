// The Paths page of the preferences.
#include "gui/settings/wxPelgorSettings_Paths.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/session/session.h"
#include "gui/app_support/documentation_address.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"

namespace {

// In the wxWidgets filter form, the text before the bar is what the user sees and the part after
// it is the pattern. The dialog therefore offers the library file by name, and the folder setting
// is taken from where that file lies.
constexpr char struxel_wildcard[] = "Struxel.mdl (Struxel.mdl)|Struxel.mdl";
// spare bytes kept after each stored text, so a slightly longer one fits in place
constexpr uint32_t spare_bytes = 5;

// A preference with no text comes back as a null pointer, which becomes an empty string here so
// that the text field simply shows blank. The bytes are read as UTF-8, the encoding store_setting
// writes.
wxString setting_text(pooled_preference_field field)
{
    const char *text = pooled_preference(field);
    return text ? wxString::FromUTF8(text) : wxString();
}

void store_setting(pooled_preference_field field, const wxString &text)
{
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its pointer
    // must not be kept for later use.
    set_pooled_preference(field, text.utf8_str().data(), spare_bytes);
}

// The handler captures the page pointer and not the characters, so the text must outlive the
// button. The callers below pass string literals, which do; a pointer into a local string would
// dangle by the time of the click.
wxBitmapButton *help_button(wxWindow *parent, const char *page)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16)),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      wxS("button"));
    button->Bind(wxEVT_BUTTON, [page](wxCommandEvent &) { open_documentation_page(page); });
    enable_help_button(button);
    return button;
}

}  // namespace

// Builds the page in one step. An object made with the default constructor has no window or
// controls until Create is called on it.
wxPelgorSettings_Paths::wxPelgorSettings_Paths(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    Create(parent, pos, size, style);
}

// The order matters: the window must exist before controls can be made as its children, and the
// finishing step runs once they are in place. The result is true whatever the helpers do.
bool wxPelgorSettings_Paths::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    create_settings_page(this, parent, wxID_ANY, pos, size, style);
    CreateControls();
    finish_settings_page(this);
    return true;
}

void wxPelgorSettings_Paths::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pref_paths), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border(wxALL, 5));
    // Four columns: label, text field, browse button, help button. Each row has to add exactly
    // four cells, or the later rows shift sideways.
    auto *grid = new wxFlexGridSizer(4, 0, 0);
    // Column 1 holds the text fields, so they take the spare width when the window is widened.
    grid->AddGrowableCol(1);
    boxSizer->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 5));

    const wxBitmap folder = LoadSvgBitmap(wxS("open-folder.svg"), 16, 16);
    // Both helpers capture locals by reference, so they are usable only inside this method. The
    // button handlers are bound to the page itself and do not depend on them.
    auto browse_button = [&](void (wxPelgorSettings_Paths::*handler)(wxCommandEvent &)) {
        auto *button = new wxBitmapButton(box, wxID_ANY, folder, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                          wxDefaultValidator, wxS("button"));
        button->Bind(wxEVT_BUTTON, handler, this);
        return button;
    };
    auto add_row = [&](long label, wxTextCtrl **field, wxWindow *browse, const char *help_page) {
        grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(label)),
                  wxSizerFlags().CentreVertical().Border(wxALL, 5));
        *field = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                wxS("text"));
        (*field)->SetName(GetMessageText(label));
        grid->Add(*field, wxSizerFlags(1).Expand().CentreVertical().Border(wxALL, 5));
        // A row without a browse button gets a spacer in its place, which keeps the help button in
        // the fourth column.
        if (browse) grid->Add(browse, wxSizerFlags().Centre().Border(wxALL, 5));
        else grid->Add(5, 5);
        grid->Add(help_button(box, help_page), wxSizerFlags().Centre().Border(wxALL, 5));
    };
    add_row(key_pref_backup_folder, &m_backupFolder, nullptr, "documentation/24195.html");
    add_row(key_pref_struxel_folder, &m_struxelFolder, browse_button(&wxPelgorSettings_Paths::OnBrowseStruxelFolder),
            "documentation/struxels.html");
    add_row(key_pref_documentation_tool, &m_documentationTool, browse_button(&wxPelgorSettings_Paths::OnBrowseLumadoc),
            "documentation/lumadoc.html");

    // ChangeValue fills the fields without sending a text event, so opening the page does not look
    // like an edit.
    m_backupFolder->ChangeValue(setting_text(&tag_engine_preferences::backup_folder));
    m_struxelFolder->ChangeValue(setting_text(&tag_engine_preferences::struxel_path));
    m_documentationTool->ChangeValue(setting_text(&tag_engine_preferences::lumadoc_path));
}

void wxPelgorSettings_Paths::BrowseForPath(bool folder_only, wxTextCtrl *field, const wxString &message,
                                           const wxString &folder, const wxString &wildcard)
{
    // The dialog picks an existing file even when only a folder is wanted; the folder is then
    // derived from that file.
    wxFileDialog dialog(this, message, folder, wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    // Choosing /lib/Struxel.mdl puts /lib into the field with folder_only set, and the whole path
    // otherwise. Only the field changes; the preference follows in OnDismiss.
    field->SetValue(folder_only ? dialog.GetDirectory() : dialog.GetPath());
}

void wxPelgorSettings_Paths::OnBrowseStruxelFolder(wxCommandEvent &)
{
    wxString folder = m_struxelFolder->GetValue();
    // With nothing entered, the dialog starts in the installed folder. This changes a local copy,
    // so cancelling leaves the field empty.
    if (folder.empty()) folder = wxString::FromUTF8(installed_struxel_folder());
    BrowseForPath(true, m_struxelFolder, GetMessageText(key_pref_choose_struxel_library), folder,
                  wxString::FromUTF8(struxel_wildcard));
}

void wxPelgorSettings_Paths::OnBrowseLumadoc(wxCommandEvent &)
{
    // The dialog needs a starting folder but the field holds a file path, so the file name is cut
    // off. The volume flag keeps the drive: C:\tools\run.exe gives C:\tools. An empty field gives
    // an empty folder.
    const wxString folder = wxFileName(m_documentationTool->GetValue()).GetPath(wxPATH_GET_VOLUME);
    BrowseForPath(false, m_documentationTool, GetMessageText(key_pref_locate_tool) + wxS("Lumadoc.command"), folder,
                  GetMessageText(key_pref_tool_wildcard));
}

// Typed and browsed paths alike reach the preferences only here, so a page left without this call
// changes none of the three settings.
void wxPelgorSettings_Paths::OnDismiss(wxCommandEvent &)
{
    store_setting(&tag_engine_preferences::backup_folder, m_backupFolder->GetValue());
    store_setting(&tag_engine_preferences::struxel_path, m_struxelFolder->GetValue());
    store_setting(&tag_engine_preferences::lumadoc_path, m_documentationTool->GetValue());
}
