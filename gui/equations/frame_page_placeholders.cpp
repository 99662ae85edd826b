// The stand-in name and documentation pages.
#include "gui/equations/frame_page_placeholders.h"

#include <cstring>

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "gui/equations/wxPelgorEquationEditor.h"

namespace {
// Writes text as UTF-8 with its terminating zero and returns the bytes without the zero. No size
// is passed, so buffer must hold the matching length method's result plus one.
int copy_utf8(const wxString &text, char *buffer)
{
    wxScopedCharBuffer utf8 = text.utf8_str();
    std::memcpy(buffer, utf8.data(), utf8.length() + 1);
    return static_cast<int>(utf8.length());
}
}  // namespace

wxPelgorEquationEditor_VariableName::wxPelgorEquationEditor_VariableName(wxPelgorTopWindow *,
                                                                         wxPelgorEquationEditor *editor,
                                                                         wxWindow *parent)
    : wxPanel(parent, wxID_ANY), m_editor(editor)
{
    // The proportions 2 and 1 give the name box two thirds of the spare width and the units box
    // one third.
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    m_name = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_units = new wxTextCtrl(this, wxID_ANY);
    sizer->Add(m_name, 2, wxEXPAND | wxALL, 5);
    sizer->Add(m_units, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // A text event counts as the user's change only while neither this panel nor the frame is
    // filling the boxes. The name is recorded as kind 2, the units below as kind 3.
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
        if (!m_filling && !m_editor->GetPopulatingFlag()) m_editor->MarkModified(2, 1);
    });
    m_units->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
        if (!m_filling && !m_editor->GetPopulatingFlag()) m_editor->MarkModified(3, 1);
    });
}

// A null name empties the box. ChangeValue sends no text event, unlike SetValue, and m_filling
// silences the handler besides.
void wxPelgorEquationEditor_VariableName::SetVariableName(const char *name)
{
    m_filling = true;
    m_name->ChangeValue(wxString::FromUTF8(name ? name : ""));
    m_filling = false;
}

wxString wxPelgorEquationEditor_VariableName::GetVariableName() const { return m_name->GetValue(); }
// Counts UTF-8 bytes, not characters, so that it equals what CopyVariableName returns: "Größe" has
// 5 characters but gives 7.
int wxPelgorEquationEditor_VariableName::GetVariableNameLength() const
{
    return static_cast<int>(m_name->GetValue().utf8_str().length());
}
int wxPelgorEquationEditor_VariableName::CopyVariableName(char *buffer) const
{
    return copy_utf8(m_name->GetValue(), buffer);
}
void wxPelgorEquationEditor_VariableName::SetFocusToName() { m_name->SetFocus(); }
// FindFocus answers for the whole application, so its result is compared with this panel's own
// boxes.
bool wxPelgorEquationEditor_VariableName::DoesATextControlHaveFocus() const
{
    wxWindow *focus = FindFocus();
    return focus == m_name || focus == m_units;
}
void wxPelgorEquationEditor_VariableName::AddTextControls(std::set<wxWindow *> &windows) const
{
    windows.insert(m_name);
    windows.insert(m_units);
}
void wxPelgorEquationEditor_VariableName::ApplyEditorFont() { wxPelgorEquationEditor::ApplyEditorFont(m_name); }
// Reads from the frame's edit block, which must therefore hold the new variable before this is
// called. A block without a header empties the box.
void wxPelgorEquationEditor_VariableName::PopulateUnits()
{
    tag_hblk_head **block = m_editor->GetEditBlock();
    const tag_seq_head *head = seq_head(block);
    m_filling = true;
    m_units->ChangeValue(head ? wxString::FromUTF8(seq_text(block, head->units)) : wxString());
    m_filling = false;
}
wxString wxPelgorEquationEditor_VariableName::GetUnits() const { return m_units->GetValue(); }
int wxPelgorEquationEditor_VariableName::GetUnitsLength() const
{
    return static_cast<int>(m_units->GetValue().utf8_str().length());
}
int wxPelgorEquationEditor_VariableName::CopyUnits(char *buffer) const { return copy_utf8(m_units->GetValue(), buffer); }

wxPelgorEquationEditor_Documentation::wxPelgorEquationEditor_Documentation(wxPelgorTopWindow *,
                                                                           wxPelgorEquationEditor *editor,
                                                                           wxWindow *parent)
    : wxPanel(parent, wxID_ANY), m_editor(editor)
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    m_comment = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    sizer->Add(m_comment, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // The comment is recorded as kind 1, under the same two guards as the name and units.
    m_comment->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
        if (!m_filling && !m_editor->GetPopulatingFlag()) m_editor->MarkModified(1, 1);
    });
}

// The comment comes from the edit block, but the supplementary flag comes from the model's symbol
// entry. The flag is read only here, so this must run again for each variable opened; without an
// entry it becomes false.
void wxPelgorEquationEditor_Documentation::Populate()
{
    tag_hblk_head **block = m_editor->GetEditBlock();
    const tag_seq_head *head = seq_head(block);
    m_filling = true;
    m_comment->ChangeValue(head ? wxString::FromUTF8(seq_text(block, head->comment)) : wxString());
    m_filling = false;
    const tag_sym_entry *e = sym_entry(m_editor->GetCurrentModel(), m_editor->GetSymbolTableIndex());
    m_supplementary = e && (e->flags & sym_flag_supplementary);
}
void wxPelgorEquationEditor_Documentation::AddTextControls(std::set<wxWindow *> &windows) const
{
    windows.insert(m_comment);
}
bool wxPelgorEquationEditor_Documentation::DoesATextControlHaveFocus() const { return FindFocus() == m_comment; }
wxString wxPelgorEquationEditor_Documentation::GetComment() const { return m_comment->GetValue(); }
int wxPelgorEquationEditor_Documentation::GetCommentLength() const
{
    return static_cast<int>(m_comment->GetValue().utf8_str().length());
}
int wxPelgorEquationEditor_Documentation::CopyComment(char *buffer) const
{
    return copy_utf8(m_comment->GetValue(), buffer);
}
// Gives the flag as Populate last read it; this page has no control that changes it.
bool wxPelgorEquationEditor_Documentation::GetDocumentationFlag() const { return m_supplementary; }
