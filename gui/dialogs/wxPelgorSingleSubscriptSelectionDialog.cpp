// The picker of one element combination of a subscripted variable.
#include "gui/dialogs/wxPelgorSingleSubscriptSelectionDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/subscript_dialog_messages.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/dialogs/wxPelgorSubscriptDialogHost.h"

// Shows a list of element combinations and ends with a position in it, keeping the matching text
// for the caller to read afterwards. The constructor stores its arguments first, because Create
// calls CreateControls, which reads them to build the label and fill the list. Accepting reports
// what the list has selected at that moment, while both ways of backing out report the starting
// position and the text saved when the list was filled.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorSingleSubscriptSelectionDialog, wxDialog);

wxPelgorSingleSubscriptSelectionDialog::wxPelgorSingleSubscriptSelectionDialog(
    wxPelgorSubscriptDialogHost *main, wxWindow *parent, uint32_t variable, int initial, const wxString &label,
    const wxString &title, const wxPoint &position, const wxSize &size, long style)
    : m_main(main), m_variable(variable), m_initial(initial), m_label(label)
{
    Create(parent, title, position, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorSingleSubscriptSelectionDialog::Create(wxWindow *parent, const wxString &title, const wxPoint &position,
                                                    const wxSize &size, long style)
{
    // Command events that nothing in the dialog handles stop here instead of travelling on to the
    // parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, title, position, size, style, wxS("dialog"))) return false;
    // The controls need an existing window as their parent, so this follows the base Create, and a
    // failed Create leaves m_choice null.
    CreateControls();
    // placing it is the caller's
    if (GetSizer()) GetSizer()->Fit(this);
    return true;
}

void wxPelgorSingleSubscriptSelectionDialog::CreateControls()
{
    // the controls
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_subdlg_combination_group), wxDefaultPosition,
                                wxDefaultSize, 0, wxS("groupBox"));
    auto *label = new wxStaticText(box, wxID_STATIC, m_label, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_choice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                            wxS("choice"));
    wxButton *accept = nullptr, *cancel = nullptr;
    wxStdDialogButtonSizer *buttons = dialog_ok_cancel_row(this, &accept, &cancel);

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    // The sizer is built on the existing box, which is also the parent of the label and the
    // choice, so the controls in the group are children of the box that frames them.
    auto *group = new wxStaticBoxSizer(box, wxVERTICAL);
    group->Add(label, wxSizerFlags().Border());
    group->Add(m_choice, wxSizerFlags().Expand().Border());
    top->Add(group, wxSizerFlags().Expand().Border());
    top->Add(buttons, wxSizerFlags().Centre().DoubleBorder());
    SetSizer(top);

    // the handlers
    accept->Bind(wxEVT_BUTTON, &wxPelgorSingleSubscriptSelectionDialog::OnAccept, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorSingleSubscriptSelectionDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorSingleSubscriptSelectionDialog::OnClose, this);

    // the list
    m_choice->Clear();
    // Without a main window a null model is passed on.
    get_subscript_list_string(m_choice, m_variable, m_main ? m_main->GetCurrentModel() : nullptr, false, false);
    // A starting position outside the list selects nothing: with four entries 3 is selected, while
    // 4 or -1 leaves the list without a selection.
    if (m_initial >= 0 && static_cast<unsigned>(m_initial) < m_choice->GetCount()) m_choice->SetSelection(m_initial);
    // Read after the selection is set, since this is the text that OnCancel and OnClose hand back;
    // it is empty when nothing could be selected.
    m_initialText = m_choice->GetStringSelection();
}

void wxPelgorSingleSubscriptSelectionDialog::OnAccept(wxCommandEvent &)
{
    const int chosen = m_choice->GetSelection();
    // wxNOT_FOUND is -1 and must not reach GetString, where the cast would turn it into a huge
    // index.
    m_chosenText = chosen == wxNOT_FOUND ? wxString() : m_choice->GetString(static_cast<unsigned>(chosen));
    end_dialog(this, chosen);
}

void wxPelgorSingleSubscriptSelectionDialog::OnCancel(wxCommandEvent &)
{
    m_chosenText = m_initialText;
    end_dialog(this, m_initial);
}

void wxPelgorSingleSubscriptSelectionDialog::OnClose(wxCloseEvent &)
{
    // The event is not skipped, so wxDialog's own close handling does not run on top of this
    // ending.
    m_chosenText = m_initialText;
    end_dialog(this, m_initial);
}
