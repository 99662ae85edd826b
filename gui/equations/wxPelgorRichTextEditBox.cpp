// The free-text box of a model's comments.
#include "gui/equations/wxPelgorRichTextEditBox.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "gui/app/newguiutils.h"

namespace {
const wxString document_start = wxS("<?xml");
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorRichTextEditBox, wxWindow);

wxPelgorRichTextEditBox::wxPelgorRichTextEditBox(wxWindow *parent, bool, wxWindowID id, const wxString &value,
                                                 const wxPoint &pos, const wxSize &size, long style)
    : m_initialValue(value)
{
    // m_initialValue must be set first, since CreateControls puts it into the field. It goes in as
    // it stands, without the test for a document that SetContentString makes.
    Create(parent, id, pos, size, style);
}

bool wxPelgorRichTextEditBox::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                     long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWindow::Create(parent, id, pos, size, style, wxS("panel"))) return false;
    CreateControls();
    return true;
}

void wxPelgorRichTextEditBox::CreateControls()
{
    m_text = new wxTextCtrl(this, wxID_ANY, m_initialValue, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                            wxDefaultValidator, wxS("text"));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, wxSizerFlags(1).Expand());
    SetSizer(sizer);
}

// Can be called repeatedly: each call sets both m_document and the editable state, so the box can
// switch between the two modes.
void wxPelgorRichTextEditBox::SetContentString(const wxString &content)
{
    if (content.StartsWith(document_start)) {
        // no editor for formatted text here: show its words and keep the document whole
        m_document = content;
        // ChangeValue, unlike SetValue, sends no text event, so a host's change handler does not
        // take loading a content for typing.
        m_text->ChangeValue(wxString::FromUTF8(newgui_rich_text_to_plain(content.utf8_str())));
        m_text->SetEditable(false);
    } else {
        // Must be emptied, or GetContentString would go on returning the earlier document instead
        // of the field.
        m_document.clear();
        m_text->ChangeValue(content);
        m_text->SetEditable(true);
    }
}

wxString wxPelgorRichTextEditBox::GetContentString() const
{
    return m_document.empty() ? m_text->GetValue() : m_document;
}

// The keyboard focus lands on the inner field and not on this window, so the base class's
// comparison with the window itself would not find it.
bool wxPelgorRichTextEditBox::HasFocus() const { return wxWindow::FindFocus() == m_text; }
