// The Tool Bars page of the preferences.
#include "gui/settings/wxPelgorSettings_Toolbars.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/runtime/gv.h"
#include "engine/analysis/tool_set_file.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/preference_pages_messages.h"
#include "gui/settings/settings_folder.h"

namespace {
// The icon sizes offered, by the index stored in the preferences.
const char *const icon_sizes[] = {"16px", "24px", "32px", "40px", "48px", "56px", "64px"};
// The preferences hold the index, not the size, so index 2 means 32px. A size added at the end
// widens the range check in CreateControls by itself; one put in the middle would change what
// stored indexes mean.
constexpr int n_icon_sizes = sizeof icon_sizes / sizeof icon_sizes[0];

wxString run_file_dialog(wxWindow *parent, const wxString &title, const wxString &folder, const wxString &wildcard)
{
    wxFileDialog dialog(parent, title, folder, wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    // Cancel becomes an empty path, which OnBrowseToolSet reads as nothing chosen.
    return dialog.ShowModal() == wxID_CANCEL ? wxString() : dialog.GetPath();
}
}  // namespace

// The runner is in place before Create builds the page. The browse handler reads it only at the
// click, so SetFileDialogRunner can still replace it after construction.
wxPelgorSettings_Toolbars::wxPelgorSettings_Toolbars(wxWindow *parent, wxWindowID id, const wxPoint &pos,
                                                     const wxSize &size, long style)
    : m_runFileDialog(run_file_dialog)
{
    Create(parent, id, pos, size, style);
}

bool wxPelgorSettings_Toolbars::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                       long style)
{
    create_settings_page(this, parent, id, pos, size, style);
    // The page window has to exist first, because the controls are created as its children.
    CreateControls();
    return true;
}

void wxPelgorSettings_Toolbars::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_pp_tb_group), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    top->Add(boxSizer, wxSizerFlags().Expand().Border(wxALL, 5));
    boxSizer->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_pp_tb_intro)), wxSizerFlags().Border(wxALL, 5));
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    boxSizer->Add(grid, wxSizerFlags().Expand().Border(wxALL, 5));

    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_pp_tb_icon_size)),
              wxSizerFlags().CentreVertical().Border(wxALL, 5));
    m_iconSize = new wxChoice(box, wxID_ANY);
    for (const char *size : icon_sizes) m_iconSize->Append(wxString::FromUTF8(size));
    grid->Add(m_iconSize, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    // An empty cell under the size label. Without it the labels box would land in column 0 and
    // each later cell would shift by one.
    grid->Add(5, 5, 0, wxALIGN_CENTRE | wxALL, 5);
    m_labels = new wxCheckBox(box, wxID_ANY, GetMessageText(key_pp_tb_labels), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    grid->Add(m_labels, wxSizerFlags().Border(wxALL, 5));
    grid->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_pp_tb_tool_set) + wxS(" : ")),
              wxSizerFlags().CentreVertical().Border(wxALL, 5));
    auto *fileRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(fileRow, wxSizerFlags().Expand());
    m_toolSetFile = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxS("text"));
    fileRow->Add(m_toolSetFile, wxSizerFlags(1).CentreVertical().Border(wxALL, 5));
    auto *browse = new wxBitmapButton(box, wxID_ANY, LoadSvgBitmap(wxS("open-folder.svg"), 16, 16), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    browse->SetToolTip(GetMessageText(key_pp_tb_browse));
    fileRow->Add(browse, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    browse->Bind(wxEVT_BUTTON, &wxPelgorSettings_Toolbars::OnBrowseToolSet, this);

    const tag_engine_preferences &p = session_preferences();
    // a size outside the list shows none selected and is kept unless the user picks one
    m_iconSize->SetSelection(p.icon_size >= 0 && p.icon_size < n_icon_sizes ? p.icon_size : wxNOT_FOUND);
    m_labels->SetValue(p.icon_labels_ng != 0);
    // ChangeValue sets the text without sending a text event. m_chosenToolSet stays empty here, so
    // showing the current name does not count as choosing a file.
    m_toolSetFile->ChangeValue(wxString::FromUTF8(tool_set_file_name(0)));
}

void wxPelgorSettings_Toolbars::OnBrowseToolSet(wxCommandEvent &)
{
    const wxString current = m_toolSetFile->GetValue();
    // The dialog starts beside the current file, or in the settings folder when the box is empty.
    // wxPATH_GET_VOLUME keeps the drive: C:\sets\a.txt gives C:\sets.
    const wxString folder = current.empty() ? GetSettingsFolder() : wxFileName(current).GetPath(wxPATH_GET_VOLUME);
    const wxString path =
        m_runFileDialog(this, GetMessageText(key_pp_tb_browse_title), folder, GetMessageText(key_pp_tb_file_types));
    // A cancelled dialog leaves both the shown name and an earlier choice as they were.
    if (path.empty()) return;
    // the engine takes the name on OK
    m_toolSetFile->ChangeValue(path);
    // Kept apart from the text box so that OnDismiss can tell a browsed file from the name shown
    // when the page opened.
    m_chosenToolSet = path;
}

// Compares the controls with the preferences, writes them back, then reports through the event.
// m_changed and m_toolSetChosen are only ever raised here, so they stay set for the life of the
// page.
void wxPelgorSettings_Toolbars::OnDismiss(wxCommandEvent &event)
{
    tag_engine_preferences &p = session_preferences();
    const int size = m_iconSize->GetSelection();
    const int labels = m_labels->GetValue() ? 1 : 0;
    // The comparison must come before the two writes below, or the old values would be gone. With
    // index 2 stored, picking item 4 counts as a change; no selection does not.
    if ((size != wxNOT_FOUND && size != p.icon_size) || labels != p.icon_labels_ng) m_changed = true;
    if (size != wxNOT_FOUND) p.icon_size = size;
    p.icon_labels_ng = labels;
    // An empty choice stops the test before the engine is called. The UTF-8 buffer is a temporary
    // that lives until the condition has been evaluated, so its pointer must not be kept in a
    // variable here. Both flags are raised only when the engine reports success.
    if (!m_chosenToolSet.empty() && set_tool_set_file_name(0, m_chosenToolSet.utf8_str().data())) {
        m_changed = true;
        m_toolSetChosen = true;
    }
    if (m_changed) event.SetInt(1);
}
