// The find-and-replace dialog for the names of the selected variables.
#include "gui/equations/wxPelgorFindReplaceInSelectedVarsDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"

namespace {
// room for a long variable name, and for the group's caption above the boxes
constexpr int box_width_chars = 32;
}  // namespace

// Lets wxWidgets create the dialog by class name through the default constructor. An object made
// that way has null text boxes until Create has run.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorFindReplaceInSelectedVarsDialog, wxDialog);

wxPelgorFindReplaceInSelectedVarsDialog::wxPelgorFindReplaceInSelectedVarsDialog(wxWindow *parent, wxWindowID id,
                                                                                 const wxString &caption,
                                                                                 const wxPoint &pos,
                                                                                 const wxSize &size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxPelgorFindReplaceInSelectedVarsDialog::Create(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                                     const wxSize &size, long style)
{
    // Keeps command events from travelling on to the parent window, so the dialog's own handlers
    // have to deal with them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, GetMessageText(key_find_replace_title), pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its sizer and makes that its smallest size, so the size passed in does
    // not last. Centring comes after, when the final size is known, and likewise overrides pos.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorFindReplaceInSelectedVarsDialog::CreateControls()
{
    // the controls
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_find_replace_title), wxDefaultPosition,
                                  wxDefaultSize, 0, wxS("groupBox"));
    auto *find_label = new wxStaticText(group, wxID_STATIC, GetMessageText(key_find_replace_find), wxDefaultPosition,
                                        wxDefaultSize, 0, wxS("staticText"));
    m_findText = new wxTextCtrl(group, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("text"));
    auto *replace_label = new wxStaticText(group, wxID_STATIC, GetMessageText(key_find_replace_with),
                                           wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_replaceText = new wxTextCtrl(group, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxS("text"));
    // The width follows the dialog's font: at 7 pixels a character, 32 characters give 224 pixels.
    // The -1 leaves the height to the control.
    const wxSize box_size(GetCharWidth() * box_width_chars, -1);
    m_findText->SetMinSize(box_size);
    m_replaceText->SetMinSize(box_size);
    // a screen reader names each box by the text beside it
    m_findText->SetLabel(find_label->GetLabelText());
    m_replaceText->SetLabel(replace_label->GetLabelText());
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("button"));

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *group_sizer = new wxStaticBoxSizer(group, wxVERTICAL);
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    // The second column, with the text boxes, takes the extra width when the dialog is widened;
    // the labels keep theirs.
    grid->AddGrowableCol(1);
    grid->Add(find_label, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_findText, wxSizerFlags().Expand().Border());
    grid->Add(replace_label, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_replaceText, wxSizerFlags().Expand().Border());
    group_sizer->Add(grid, wxSizerFlags().Expand().Border());
    top->Add(group_sizer, wxSizerFlags().Expand().Border());
    // the platform orders the buttons
    auto *buttons = new wxStdDialogButtonSizer();
    // The button sizer knows the role of each button by its id, wxID_OK or wxID_CANCEL, and places
    // them only in Realize, which must come after both are added.
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorFindReplaceInSelectedVarsDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorFindReplaceInSelectedVarsDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorFindReplaceInSelectedVarsDialog::OnClose, this);
}

// Reads the live control, so the text is still there after ShowModal has returned, as long as the
// dialog object exists. It needs Create to have run.
wxString wxPelgorFindReplaceInSelectedVarsDialog::GetFindText() const { return m_findText->GetValue(); }

wxString wxPelgorFindReplaceInSelectedVarsDialog::GetReplaceText() const { return m_replaceText->GetValue(); }

// The result is the style flag wxOK, not the id wxID_OK, so a caller that compares ShowModal with
// wxID_OK would never see an acceptance. EndModal requires that the dialog was shown with
// ShowModal.
void wxPelgorFindReplaceInSelectedVarsDialog::OnOK(wxCommandEvent &) { EndModal(wxOK); }

void wxPelgorFindReplaceInSelectedVarsDialog::OnCancel(wxCommandEvent &) { EndModal(wxCANCEL); }

// Ends the modal loop without destroying the dialog; its owner does that.
void wxPelgorFindReplaceInSelectedVarsDialog::OnClose(wxCloseEvent &) { EndModal(wxCANCEL); }
