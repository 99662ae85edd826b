// The reference modes page.
#include "gui/settings/wxPelgorModelSettingsDialog_RefModes.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/hblk.h"
#include "engine/session/refmode_run_name.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/settings/reference_mode_file.h"

namespace {

// The name is an offset into the set's own store, so it can be read just through that set. A null
// set gives an empty text.
wxString set_name(tag_refmode_set *set)
{
    return set ? wxString::FromUTF8(hblk_text(set->store, set->name)) : wxString();
}

// The message behind key is used as a format and must take exactly one text argument, here a path.
void tell(wxWindow *parent, long key, const wxString &argument)
{
    wxMessageBox(wxString::Format(GetMessageText(key), argument), GetMessageText(key_caption), wxOK | wxCENTRE,
                 parent);
}

// The save bit in style picks the export title, and any other style gets the import title.
// Cancelling gives an empty path, which the callers take as the end of the action.
wxString file_dialog_choice(wxWindow *parent, long style, const wxString &folder, const wxString &name)
{
    const long title = (style & wxFD_SAVE) ? key_ms_refmodes_export_title : key_ms_refmodes_import_title;
    wxFileDialog dialog(parent, GetMessageText(title), folder, name, GetMessageText(key_ms_refmodes_filter), style,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

}  // namespace

// Stands outside the unnamed namespaces because the header declares it extern. It starts out as
// the real file dialog.
std::function<wxString(wxWindow *, long, const wxString &, const wxString &)> choose_reference_mode_file =
    file_dialog_choice;

namespace {

// The engine's questions about a set's name, asked in the toolkit's dialogs.
struct toolkit_questions {
    // The window that the three question dialogs below are opened on.
    wxWindow *parent;
    wxString suggested;  // the first question's text, when the caller has one
    // Owns the last answer. ask_set_name returns a pointer into it, so it has to outlive that call
    // and holds until the next question overwrites it.
    std::string typed;
};

// Offers the caller's suggestion once and clears it, so a repeated question falls back on the
// engine's default_text. Null means cancelled, while OK on a blank field gives an empty string,
// and the two must stay distinct.
const char *ask_set_name(void *context, const char *title, const char *default_text)
{
    auto *q = static_cast<toolkit_questions *>(context);
    const wxString start = q->suggested.empty() ? wxString::FromUTF8(default_text) : q->suggested;
    q->suggested.clear();
    wxTextEntryDialog prompt(q->parent, wxString::FromUTF8(title), GetMessageText(key_caption), start,
                             wxOK | wxCANCEL | wxCENTRE);
    if (prompt.ShowModal() != wxID_OK) return nullptr;
    q->typed = std::string(prompt.GetValue().Strip(wxString::both).utf8_str());
    return q->typed.c_str();
}

void tell_about_set(void *context, const char *text)
{
    wxMessageBox(wxString::FromUTF8(text), GetMessageText(key_caption), wxOK | wxCENTRE,
                 static_cast<toolkit_questions *>(context)->parent);
}

// Gives 1 for Yes and 0 for any other result of the box.
int ask_about_set(void *context, const char *text)
{
    return wxMessageBox(wxString::FromUTF8(text), GetMessageText(key_caption), wxYES_NO | wxCENTRE,
                        static_cast<toolkit_questions *>(context)->parent) == wxYES;
}

}  // namespace

// Lets the engine ask for the name and add the set, then judges success by the number of sets.
wxString AddNewReferenceMode(wxWindow *parent, tag_model_settings *settings, model_hnd model, const wxString &suggested)
{
    if (!settings || !model) return wxString();
    toolkit_questions context{parent, suggested, {}};
    // The context pointer leads back to the local above, so the questions may be used just during
    // this call.
    const tag_refmode_questions questions{&context, ask_set_name, tell_about_set, ask_about_set};
    const int32_t before = refmode_set_count(settings);
    // an empty name: the user names a new set
    const char *name = add_reference_mode_run(model, "", refmode_list_model, questions);
    // A returned name alone is not enough: unless the count grew, no new set exists and the caller
    // must not add a row. The name is converted to a wxString while context still lives, as it may
    // point into the typed answer.
    return name && refmode_set_count(settings) > before ? wxString::FromUTF8(name) : wxString();
}

// Copies the whole context, because the file name is needed later for the folder and the suggested
// files.
wxPelgorModelSettingsDialog_RefModes::wxPelgorModelSettingsDialog_RefModes(const tag_model_settings_context &context,
                                                                           wxWindow *parent, wxWindowID id,
                                                                           const wxPoint &pos, const wxSize &size,
                                                                           long style)
    : m_context(context)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

// Puts the list on the left, where it takes the spare room, and a column of buttons on the right.
// Export and delete stay enabled without a selection, as their handlers check for one.
void wxPelgorModelSettingsDialog_RefModes::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_refmodes_page, &box, 1);
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    group->Add(row, 1, wxEXPAND | wxALL, 5);
    m_list = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, wxS("listBox"));
    row->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto *column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 0, wxALL, 5);
    wxBitmapButton *help = new_help_button(box);
    help->SetToolTip(GetMessageText(key_ms_refmodes_help));
    m_import = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_ms_refmodes_import));
    m_export = new_svg_button(box, wxS("diskette_save_as2.svg"), GetMessageText(key_ms_refmodes_export));
    m_delete = new_svg_button(box, wxS("delete.svg"), GetMessageText(key_ms_refmodes_delete));
    column->Add(help, 0, wxALL, 2);
    column->AddSpacer(5);
    column->Add(m_import, 0, wxALL, 2);
    column->Add(m_export, 0, wxALL, 2);
    column->AddSpacer(5);
    column->Add(m_delete, 0, wxALL, 2);
    FillList();

    m_import->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_RefModes::OnImport, this);
    m_export->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_RefModes::OnExport, this);
    m_delete->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_RefModes::OnDelete, this);
}

// Appends the sets in record order, so a row number is also the set's index, which export and
// delete rely on. The row shows the name without folder or extension: "runs/base.dat" becomes
// "base".
void wxPelgorModelSettingsDialog_RefModes::FillList()
{
    m_list->Clear();
    tag_model_settings *s = settings_of(m_context.model);
    for (int32_t i = 0; i < refmode_set_count(s); i++)
        m_list->Append(wxFileName(set_name(refmode_set(s, i))).GetName());
}

// A model without a file has no folder, and the empty text leaves the starting place to the
// dialog.
wxString wxPelgorModelSettingsDialog_RefModes::GetModelFolder() const
{
    return m_context.file_name.empty() ? wxString() : wxFileName(m_context.file_name).GetPath();
}

// Picks a file, creates an empty reference mode, then reads the file into it. Leaving at any step
// before the creation keeps the model as it was.
void wxPelgorModelSettingsDialog_RefModes::OnImport(wxCommandEvent &)
{
    tag_model_settings *s = settings_of(m_context.model);
    if (!s) return;
    const wxString path = choose_reference_mode_file(this, wxFD_OPEN, GetModelFolder(), wxString());
    if (path.empty()) return;
    // Checked before a name is asked for, so an unreadable file does not leave an empty reference
    // mode behind.
    if (!reference_mode_file_readable(path.utf8_str())) {
        tell(this, key_ms_refmodes_unreadable, path);
        return;
    }
    // The file's bare name is the suggestion: "sales.dat" offers "sales".
    const wxString name = AddNewReferenceMode(this, s, m_context.model, wxFileName(path).GetName());
    if (name.empty()) return;
    // Set as soon as the set exists, before the file is read, so the change counts whatever the
    // reading brings.
    m_changedAtOnce = true;
    // The new set is the last one, so appending keeps rows and set indexes equal, and count - 1
    // below is its index.
    m_list->Append(name);
    // names the model lacks are reported by the reader; the new reference mode stays
    read_reference_mode_file(m_context.model, refmode_set_count(s) - 1, path.utf8_str());
}

// Writes the selected set to a file. The model is not changed, so m_changedAtOnce stays as it is.
void wxPelgorModelSettingsDialog_RefModes::OnExport(wxCommandEvent &)
{
    tag_model_settings *s = settings_of(m_context.model);
    const int index = m_list->GetSelection();
    // Guards against an empty selection and a row beyond the sets before the index reaches the
    // record.
    if (index == wxNOT_FOUND || index >= refmode_set_count(s)) return;
    tag_refmode_set *set = refmode_set(s, index);
    // The dialog itself asks before an existing file is replaced. A set called "base" is offered
    // as "base.dat".
    const wxString path = choose_reference_mode_file(this, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, GetModelFolder(),
                                                     wxFileName(set_name(set)).GetName() + wxS(".dat"));
    if (path.empty()) return;
    if (!write_reference_mode_file(m_context.model, refmode_set(s, index), path.utf8_str()))
        tell(this, key_ms_refmodes_uncreatable, path);
}

// Removes the selected set from the model first and from the list second.
void wxPelgorModelSettingsDialog_RefModes::OnDelete(wxCommandEvent &)
{
    tag_model_settings *s = settings_of(m_context.model);
    const int index = m_list->GetSelection();
    if (index == wxNOT_FOUND || index >= refmode_set_count(s)) return;
    // the points go with it and Cancel does not bring them back: ask first
    if (wxMessageBox(wxString::Format(GetMessageText(key_ms_refmodes_delete_question), m_list->GetString(index)),
                     GetMessageText(key_caption), wxYES_NO | wxCENTRE, this) != wxYES)
        return;
    // If the engine refuses the removal, the row stays and no change is noted.
    if (!remove_refmode_set(s, index)) return;
    m_changedAtOnce = true;
    // Later rows move up by one, as the sets do: after deleting row 1 of three, the former row 2
    // is row 1 in both.
    m_list->Delete(static_cast<unsigned>(index));
}

// Passes the change on to the dialog by marking the event.
void wxPelgorModelSettingsDialog_RefModes::OnDismiss(wxCommandEvent &event)
{
    if (m_changedAtOnce) MarkChanged(event);
}
