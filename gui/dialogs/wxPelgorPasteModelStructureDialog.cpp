// The paste naming dialog.
#include "gui/dialogs/wxPelgorPasteModelStructureDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"

namespace {
// Offers three ways of naming pasted variables, each as a button that ends the dialog at once with
// its own result code. The constructor calls Create, which builds the controls and then fits and
// centres the window. After the modal loop the caller passes the result to GetNaming, which turns
// it into the engine's naming record and reads the prefix and suffix from the fields, so the
// dialog must still exist at that point.
constexpr int wrap_chars = 45;
}

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorPasteModelStructureDialog, wxDialog);

wxPelgorPasteModelStructureDialog::wxPelgorPasteModelStructureDialog(wxWindow *parent, const wxPoint &pos)
{
    // The style has no close box or system menu, which leaves Cancel and Escape as the way out
    // without a choice.
    Create(parent, wxID_ANY, GetMessageText(key_dlg_paste_title), pos, wxDefaultSize, wxCAPTION | wxTAB_TRAVERSAL);
}

bool wxPelgorPasteModelStructureDialog::Create(wxWindow *parent, wxWindowID id, const wxString &title,
                                               const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"))) return false;
    CreateControls();
    // The sizer's minimum decides the final size, so the controls must exist before this call and
    // centring must come after it.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorPasteModelStructureDialog::CreateControls()
{
    // the controls
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_paste_box), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    // Wrap takes pixels, so the limit is scaled by the font: 45 characters at 7 pixels give 315.
    // Wrapping happens before layout, so that the sizer measures the broken lines and not one long
    // line.
    const int wrap = GetCharWidth() * wrap_chars;
    auto explanation = [&](long key) {
        auto *text = dialog_label(box, key);
        text->Wrap(wrap);
        return text;
    };
    wxButton *rename = dialog_button(box, key_dlg_paste_rename);
    auto *renameText = explanation(key_dlg_paste_rename_text);
    auto *prefixLabel = dialog_label(box, key_dlg_paste_prefix);
    m_prefix = dialog_field(box, wxString(), 0, prefixLabel->GetLabelText());
    auto *suffixLabel = dialog_label(box, key_dlg_paste_suffix);
    m_suffix = dialog_field(box, wxString(), 0, suffixLabel->GetLabelText());
    wxButton *numbered = dialog_button(box, key_dlg_paste_numbered);
    auto *numberedText = explanation(key_dlg_paste_numbered_text);
    wxButton *shadows = dialog_button(box, key_dlg_paste_shadows);
    auto *shadowsText = explanation(key_dlg_paste_shadows_text);
    wxButton *cancel = dialog_button(this, key_delete_cancel, wxID_CANCEL);
    // Makes a new line on each call, since a window can sit in only one sizer cell. Each separator
    // row of the two-column grid needs two of them.
    auto line = [&] {
        return new wxStaticLine(box, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, wxS("staticLine"));
    };

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    auto *choices = new wxFlexGridSizer(2, 0, 0);
    choices->AddGrowableCol(1);
    choices->Add(rename, wxSizerFlags().Centre().Border());
    auto *renameColumn = new wxBoxSizer(wxVERTICAL);
    renameColumn->Add(renameText, wxSizerFlags().Border());
    // Prefix and suffix share one row of four columns; only the two field columns, 1 and 3, take
    // up extra width.
    auto *fields = new wxFlexGridSizer(4, 0, 0);
    fields->AddGrowableCol(1);
    fields->AddGrowableCol(3);
    fields->Add(prefixLabel, wxSizerFlags().CentreVertical().Border());
    fields->Add(m_prefix, wxSizerFlags().Expand().Border());
    fields->Add(suffixLabel, wxSizerFlags().CentreVertical().Border());
    fields->Add(m_suffix, wxSizerFlags().Expand().Border());
    renameColumn->Add(fields, wxSizerFlags().Expand());
    choices->Add(renameColumn, wxSizerFlags().Expand());
    choices->Add(line(), wxSizerFlags().Expand().Border());
    choices->Add(line(), wxSizerFlags().Expand().Border());
    choices->Add(numbered, wxSizerFlags().Centre().Border());
    choices->Add(numberedText, wxSizerFlags().Border());
    choices->Add(line(), wxSizerFlags().Expand().Border());
    choices->Add(line(), wxSizerFlags().Expand().Border());
    choices->Add(shadows, wxSizerFlags().Centre().Border());
    choices->Add(shadowsText, wxSizerFlags().Border());
    boxSizer->Add(choices, wxSizerFlags().Expand());
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border());
    top->Add(cancel, wxSizerFlags().Centre().DoubleBorder());
    SetSizer(top);

    // the handlers
    rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(choice_rename); });
    numbered->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(choice_numbered); });
    shadows->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(choice_shadows); });
    // Cancel (and Escape) pastes nothing; the copied structure stays for a later paste
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(choice_cancel); });
    // Escape clicks the Cancel button, whose handler above ends with choice_cancel (-1) instead of
    // wxDialog's usual wxID_CANCEL.
    SetEscapeId(wxID_CANCEL);
}

tag_paste_naming wxPelgorPasteModelStructureDialog::GetNaming(int result) const
{
    // Numbering has no branch of its own: choice_numbered returns the record with its default
    // values. So does choice_cancel, so the caller must test for cancel before using the naming.
    tag_paste_naming naming;
    if (result == choice_rename) {
        naming.mode = paste_renamed;
        // The texts are taken exactly as typed, without trimming, and either may be empty.
        naming.prefix = std::string(m_prefix->GetValue().utf8_str());
        naming.suffix = std::string(m_suffix->GetValue().utf8_str());
    } else if (result == choice_shadows) {
        naming.mode = paste_as_shadows;
    }
    return naming;
}
