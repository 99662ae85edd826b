// The save-list dialog: lists the variables a run saves, ticks those a save list names and
// writes the ticked names back, one per line.
#include "gui/experiments/wxPelgorSavelistDialog.h"

#include <string>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sensitivity_file_names.h"
#include "gui/experiments/wxPelgorSaveListCheckListBox.h"

namespace {
// Only what a run saves can be listed: simulated variables, below the lookups.
bool is_saved_type(int type) { return type >= 1 && type < LOOKUP; }

// Writes the run mode to the log only. It serves the places that meet a mode they have no case
// for; OnPrev also calls it for the idle and plain save-list modes.
void report_run_mode(int mode) { report(0, msg_log_only, GetMessageTextUtf8(key_sens_internal_mode), mode); }
}  // namespace

// The window is made in two steps: the base class starts without a window and Create builds it.
// The file name must be set before Create, because CreateControls ends by loading that file and
// showing its name. The host is kept as a plain pointer that later commands use, so it has to
// outlive the dialog.
wxPelgorSavelistDialog::wxPelgorSavelistDialog(int kind, const wxString &fileName, experiment_host *host,
                                               wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
    : m_kind(kind), m_host(host)
{
    SetFileName(fileName);
    m_modified = false;
    Create(parent, pos, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorSavelistDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Set before the window exists; the style keeps command events of the controls from travelling
    // on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_save_list_title), pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its sizer and makes that size the smallest one the user can drag it to.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// The run mode is read once here to choose the label of Finish and the state of Previous and Next;
// those do not follow a later change of mode. Controls are made, laid out and bound first and
// filled last, since FillList and LoadFile write into m_list.
void wxPelgorSavelistDialog::CreateControls()
{
    int mode = m_host->GetRunMode();
    auto *fileBox = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_exp_file_group));
    wxWindow *fileParent = fileBox->GetStaticBox();
    m_fileText = new wxTextCtrl(fileParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("text"));
    m_fileText->SetHint(GetMessageText(key_exp_file_group));
    wxBitmapButton *open = new_svg_button(fileParent, wxS("open-folder.svg"), GetMessageText(key_exp_open_tip));
    wxBitmapButton *save = new_svg_button(fileParent, wxS("diskettecolor.svg"), GetMessageText(key_exp_save_tip));
    wxBitmapButton *saveAs = new_svg_button(fileParent, wxS("diskette_save_as2.svg"), GetMessageText(key_exp_save_as_tip));
    wxBitmapButton *newFile = new_svg_button(fileParent, wxS("add-file.svg"), GetMessageText(key_exp_new_tip));
    wxBitmapButton *help = new_help_button(fileParent);

    auto *listBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_save_list_group));
    wxWindow *listParent = listBox->GetStaticBox();
    // The list starts without rows. wxLB_EXTENDED allows several rows to be selected, which
    // OnClearInvalidEntries relies on. Selection and tick are separate states: ticked rows are
    // saved, selected rows are removed.
    m_list = new wxPelgorSaveListCheckListBox(listParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxArrayString(),
                                              wxLB_EXTENDED, wxDefaultValidator, wxS("listBox"));
    m_list->SetMinSize(FromDIP(wxSize(320, 240)));
    wxBitmapButton *selectAll = new_svg_button(listParent, wxS("select_all.svg"), GetMessageText(key_save_list_tick_all));
    wxBitmapButton *deselectAll = new_svg_button(listParent, wxS("deselect_all.svg"), GetMessageText(key_save_list_untick_all));
    wxBitmapButton *clearInvalid = new_svg_button(listParent, wxS("clear_invalid_entries.svg"), GetMessageText(key_save_list_remove_rows));

    auto *prev = new wxButton(this, wxID_ANY, GetMessageText(key_exp_previous));
    auto *next = new wxButton(this, wxID_ANY, GetMessageText(key_exp_next));
    // A mode without a case gives 0, meaning no message: the mode is logged and the button gets an
    // empty label.
    long finishKey = mode == run_mode_sim_setup ? key_exp_save_tip
                     : mode == run_mode_save_list_last ? key_exp_finish_run
                     : mode == run_mode_save_list ? key_exp_finish_close
                                                  : 0;
    if (!finishKey) report_run_mode(mode);
    auto *finish = new wxButton(this, wxID_ANY, finishKey ? GetMessageText(finishKey) : wxString());
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_exp_cancel));
    prev->Enable(mode == run_mode_save_list_last);
    next->Enable(mode == run_mode_save_list_last);
    finish->SetDefault();

    fileBox->Add(m_fileText, wxSizerFlags(1).CentreVertical().Border());
    for (wxWindow *b : {static_cast<wxWindow *>(open), static_cast<wxWindow *>(save), static_cast<wxWindow *>(saveAs),
                        static_cast<wxWindow *>(newFile), static_cast<wxWindow *>(help)})
        fileBox->Add(b, wxSizerFlags().CentreVertical().Border());
    if (m_kind == 0)
        for (long key : {key_save_list_hint_1, key_save_list_hint_2, key_save_list_hint_3})
            listBox->Add(new wxStaticText(listParent, 5105, GetMessageText(key)), wxSizerFlags().Border());
    auto *listRow = new wxBoxSizer(wxHORIZONTAL);
    auto *listButtons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(m_list, wxSizerFlags(1).Expand().Border());
    for (wxWindow *b : {static_cast<wxWindow *>(selectAll), static_cast<wxWindow *>(deselectAll),
                        static_cast<wxWindow *>(clearInvalid)})
        listButtons->Add(b, wxSizerFlags().CentreHorizontal().Border());
    listRow->Add(listButtons);
    listBox->Add(listRow, wxSizerFlags(1).Expand());
    auto *bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(prev, wxSizerFlags().Border());
    bottom->Add(next, wxSizerFlags().Border());
    bottom->AddSpacer(FromDIP(45));
    bottom->Add(finish, wxSizerFlags().Border());
    bottom->Add(cancel, wxSizerFlags().Border());
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(fileBox, wxSizerFlags().Expand().Border());
    top->Add(listBox, wxSizerFlags(1).Expand().Border());
    top->Add(bottom, wxSizerFlags().Centre().Border());
    SetSizer(top);

    open->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnOpen, this);
    save->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnSave, this);
    saveAs->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnSaveAs, this);
    newFile->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnNew, this);
    // The list sends this event for ticks made by the user, not for calls of Check. Loading a file
    // therefore does not count as a change, and the tick-all handlers set m_modified themselves.
    m_list->Bind(wxEVT_CHECKLISTBOX, &wxPelgorSavelistDialog::OnListTick, this);
    selectAll->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnSelectAll, this);
    deselectAll->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnDeselectAll, this);
    clearInvalid->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnClearInvalidEntries, this);
    prev->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnPrev, this);
    next->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnFinished, this);
    finish->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnFinished, this);
    // Replaces the dialog's built-in handling of wxID_CANCEL, so that Cancel also passes through
    // the question about unsaved changes.
    cancel->Bind(wxEVT_BUTTON, &wxPelgorSavelistDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorSavelistDialog::OnClose, this);

    // FillList has to run first: it clears the list, so run after LoadFile it would drop the ticks
    // and the appended names.
    FillList();
    LoadFile();
    m_fileText->ChangeValue(GetFileName());
}

// With "run1" the stored name becomes "run1.lst". An empty name stays empty, which OnSave and
// OnFinished take as the sign that a name must still be asked for.
void wxPelgorSavelistDialog::SetFileName(const wxString &name)
{
    m_fileName = name;
    if (!m_fileName.empty()) set_file_extension(m_fileName, wxS("lst"));
}

// Rebuilds the list from the model, dropping all ticks and any rows a file had appended. Without a
// model head the list is left empty.
void wxPelgorSavelistDialog::FillList()
{
    m_list->Freeze();
    m_list->Clear();
    model_hnd model = m_host->GetCurrentModel();
    if (tag_model_block *head = model_head(model)) {
        wxArrayString names;
        for (int32_t i = 0; i < head->symbol_count; i++) {
            uint32_t sym = head->sorted_symbols[i];
            tag_sym_entry *e = sym_entry(model, sym);
            const char *name = symbol_name_text(model, sym);
            // The pointer tests come first because the later ones read through them. Names
            // starting with # are left out, as are entries whose type is below 1 or not below
            // LOOKUP.
            if (!e || !name || !*name || name[0] == '#' || !is_saved_type(e->type)) continue;
            names.push_back(wxString::FromUTF8(name));
        }
        // Added in one call, in the order of the model's sorted symbols.
        m_list->Append(names);
    }
    m_list->Thaw();
}

// Searches from the top without regard to case and returns the first match, so names differing
// only in case share one row.
int wxPelgorSavelistDialog::FindEntry(const wxString &name) const
{
    for (unsigned i = 0; i < m_list->GetCount(); i++)
        if (m_list->GetString(i).IsSameAs(name, false)) return static_cast<int>(i);
    return wxNOT_FOUND;
}

// Only sets ticks and never clears any, so rows ticked before the call stay ticked. A name that
// gives no path, or a file that cannot be opened, leaves the list as it was.
void wxPelgorSavelistDialog::LoadFile()
{
    m_list->Freeze();
    wxString path = PathInFolder(GetFileName(), m_host->GetModelDirectory());
    if (!path.empty() && push_line_input_file(path.utf8_str(), 1, 0, -1)) {
        while (read_nonblank_line(1, 0)) {
            wxString name = wxString::FromUTF8(text_path.current_line ? text_path.current_line : "");
            int at = FindEntry(name);
            if (at == wxNOT_FOUND) at = m_list->Append(name);
            // Sets the tick instead of flipping it, so a repeated name does no harm: a file with
            // "Price" and "PRICE" ends with one ticked row, where a flip would untick it again.
            m_list->Check(at, true);
        }
        // Stands inside the branch so that it matches a push that succeeded; otherwise the input
        // stack would lose its balance.
        pop_line_input();
    }
    m_list->Thaw();
}

bool wxPelgorSavelistDialog::CheckSaveChanges()
{
    if (!m_modified) return true;
    // The event here is only a carrier: OnSave leaves its outcome in it, and a failed or cancelled
    // save makes the lambda return false.
    return ask_to_save_changes(this, key_save_list_save_question, [this] {
        wxCommandEvent save;
        OnSave(save);
        return save.GetInt() != 0;
    });
}

// Leaves m_modified alone; the handlers that call it set the flag.
void wxPelgorSavelistDialog::SetAllTicks(bool tick)
{
    for (unsigned i = 0; i < m_list->GetCount(); i++) m_list->Check(i, tick);
}

// An unknown name is logged and changes nothing. The flip sends no tick event, so OnListTick does
// not run and m_modified keeps its value.
void wxPelgorSavelistDialog::ToggleParameter(const wxString &name, bool select)
{
    int at = FindEntry(name);
    if (at == wxNOT_FOUND) {
        report(0, msg_log_only, "The save list has no entry %s", static_cast<const char *>(name.utf8_str()));
        return;
    }
    m_list->Toggle(at);
    if (select) m_list->SetSelection(at);
}

// Cancelling the question or the file dialog leaves list, name and flag untouched. After that the
// list is rebuilt before loading, so ticks of the previous file do not mix with those of the new
// one.
void wxPelgorSavelistDialog::OnOpen(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    wxString path = choose_file(this, GetMessageText(key_save_list_open_title), GetMessageText(key_save_list_filter),
                                m_host->GetModelDirectory(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    SetFileName(path);
    m_fileText->ChangeValue(GetFileName());
    FillList();
    LoadFile();
    m_modified = false;
}

// Takes the name from the text field, not from m_fileName, so a typed name counts. With an empty
// field it hands over to OnSaveAs, which fills the field and calls back here; the outcome travels
// in the same event.
void wxPelgorSavelistDialog::OnSave(wxCommandEvent &event)
{
    event.SetInt(1);
    SetFileName(m_fileText->GetValue());
    if (GetFileName().empty()) {
        OnSaveAs(event);
        return;
    }
    m_fileText->ChangeValue(GetFileName());
    std::string text;
    // Names go out as UTF-8, the encoding LoadFile reads, each followed by a newline. Rows that
    // are not ticked leave no trace in the file.
    for (unsigned i = 0; i < m_list->GetCount(); i++)
        if (m_list->IsChecked(i)) text += std::string(m_list->GetString(i).utf8_str()) + "\n";
    wxString path = PathInFolder(GetFileName(), m_host->GetModelDirectory());
    // With nothing ticked the text is empty; fwrite then returns 0, which equals the size, so an
    // empty list counts as written.
    bool written = WriteFileBeside(path, [&text](FILE *f) { return fwrite(text.data(), 1, text.size(), f) == text.size(); });
    if (!written) {
        wxMessageBox(GetMessageText(key_save_list_write_failed_1) + m_fileText->GetValue() +
                         GetMessageText(key_save_list_write_failed_2),
                     GetMessageText(key_caption), wxOK | wxCENTRE);
        // Returning here keeps m_modified as it was, so unsaved ticks are still asked about later.
        event.SetInt(0);
        return;
    }
    m_modified = false;
}

void wxPelgorSavelistDialog::OnSaveAs(wxCommandEvent &event)
{
    event.SetInt(1);
    wxString path = choose_file(this, GetMessageText(key_save_list_save_as_title), GetMessageText(key_save_list_filter),
                                m_host->GetModelDirectory(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, m_fileText->GetValue());
    if (path.empty()) {
        event.SetInt(0);
        return;
    }
    SetFileName(path);
    // The field must hold the name before OnSave runs, because OnSave reads it from there and
    // would come back here if it were empty.
    m_fileText->ChangeValue(GetFileName());
    OnSave(event);
}

void wxPelgorSavelistDialog::OnNew(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    // Keeps the model's variables but without ticks; rows that came only from a file disappear.
    FillList();
    SetFileName(wxString());
    m_fileText->ChangeValue(wxString());
    m_modified = false;
}

void wxPelgorSavelistDialog::OnListTick(wxCommandEvent &) { m_modified = true; }

void wxPelgorSavelistDialog::OnSelectAll(wxCommandEvent &)
{
    SetAllTicks(true);
    m_modified = true;
}

void wxPelgorSavelistDialog::OnDeselectAll(wxCommandEvent &)
{
    SetAllTicks(false);
    m_modified = true;
}

// Removes the selected rows, whatever their ticks; it does not itself test whether a name exists
// in the model.
void wxPelgorSavelistDialog::OnClearInvalidEntries(wxCommandEvent &)
{
    wxArrayInt selected;
    m_list->GetSelections(selected);
    // Goes backwards so that a deletion does not shift rows still to be deleted: with rows 2 and 5
    // selected, 5 goes first and 2 keeps its number.
    for (size_t i = selected.size(); i-- > 0;) m_list->Delete(selected[i]);
    m_modified = true;
}

// The host is told first, then the modal loop ends. EndModal is valid only for a dialog shown
// modally, hence the test.
void wxPelgorSavelistDialog::EndStep()
{
    m_host->OnSaveListDone();
    if (IsModal()) EndModal(wxID_OK);
}

void wxPelgorSavelistDialog::StoreFileNameInModel()
{
    SetSensitivitySaveListName(m_host->GetCurrentModel(), GetFileName());
}

void wxPelgorSavelistDialog::OnPrev(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    // Read before EndStep, which calls into the host, so the branches below judge the mode in
    // which the button was pressed.
    int mode = m_host->GetRunMode();
    EndStep();
    if (mode == run_mode_idle || mode == run_mode_save_list) {
        report_run_mode(mode);
        return;
    }
    if (mode != run_mode_save_list_last) report_run_mode(mode);
    StoreFileNameInModel();
}

// Serves both Next and Finish. Every way out before EndStep leaves the dialog open with its
// contents.
void wxPelgorSavelistDialog::OnFinished(wxCommandEvent &)
{
    SetFileName(m_fileText->GetValue());
    if (GetFileName().empty()) {
        // as the set-up of the control file does: a list without a name is saved under the
        // name the file dialog gives it; cancelling that leaves the step open
        wxCommandEvent save;
        OnSaveAs(save);
        if (!save.GetInt()) return;
    }
    int mode = m_host->GetRunMode();
    // In this mode the list is written without asking, changed or not. In the others the user is
    // asked, and only if something is unsaved; a save made just above has already cleared
    // m_modified.
    if (mode == run_mode_sim_setup) {
        wxCommandEvent save;
        OnSave(save);
        if (!save.GetInt()) return;
    } else if (!CheckSaveChanges()) {
        return;
    }
    EndStep();
    // These modes end with the dialog. The remaining ones store the list's name in the model
    // before the host goes on, so the name is in place when the run continues.
    if (mode == run_mode_idle || mode == run_mode_sim_setup || mode == run_mode_save_list) return;
    if (mode != run_mode_save_list_last) report_run_mode(mode);
    StoreFileNameInModel();
    m_host->ContinueSensitivity(1);
}

// Sends Cancel down the same path as closing the window, using a close event that may be vetoed.
void wxPelgorSavelistDialog::OnCancel(wxCommandEvent &)
{
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    close.SetCanVeto(true);
    OnClose(close);
}

void wxPelgorSavelistDialog::OnClose(wxCloseEvent &event)
{
    // the window stays: its opener removes it once the step has ended
    if (event.CanVeto()) event.Veto();
    // If the user backs out of the question, or the save fails, the step does not end.
    if (CheckSaveChanges()) EndStep();
}
