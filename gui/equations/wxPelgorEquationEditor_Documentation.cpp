/*
 * Builds the page's controls, fills them from the symbol table and reports the user's changes to
 * the editor host, while two static functions add and rename the model's group symbols. Populate
 * copies the variable's entry into the controls, and the getters hand back what the controls hold
 * now. A group button goes through EditGroup, EditOrAddGroup and ApplyGroupEdit, which writes to
 * the model, and a successful edit then runs Populate so that the choice shows the new name.
 * m_populating is up during a fill, so that text events from the comment box do not count as
 * typing.
 */
#include "gui/equations/wxPelgorEquationEditor_Documentation.h"

#include <string>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/documentation_address.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"
#include "gui/equations/panel_text_copy.h"
#include "gui/equations/wxPelgorEditGroupDialog.h"
#include <wx/richtext/richtextctrl.h>

namespace {
// Makes a 16 by 16 pixel button from an art provider id; tooltip is a message key, used for the
// hover text and the label alike.
wxBitmapButton *new_art_button(wxWindow *parent, const char *art, long tooltip)
{
    auto *button = new wxBitmapButton(
        parent, wxID_ANY, wxArtProvider::GetBitmap(wxString::FromUTF8(art), wxString::FromUTF8(wxART_OTHER), wxSize(16, 16)),
        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    button->SetToolTip(GetMessageText(tooltip));
    button->SetLabel(GetMessageText(tooltip));  // what a screen reader says
    return button;
}

// Works on its own copy, so the caller's string keeps its dots. "..Sales" gives "Sales", and a
// name of dots alone gives an empty string, which ApplyGroupEdit refuses.
wxString without_leading_dots(wxString name)
{
    while (name.StartsWith(wxS("."))) name.Remove(0, 1);
    return name;
}

}  // namespace

wxPelgorEquationEditor_Documentation::wxPelgorEquationEditor_Documentation(wxPelgorEquationTopHost *topWindow,
                                                                           wxPelgorEquationEditorHost *editor,
                                                                           wxWindow *parent)
    : m_topWindow(topWindow), m_editor(editor)
{
    // The base panel is default-constructed, so the window itself comes into being only in this
    // call.
    Create(parent);
}

wxPelgorEquationEditor_Documentation::~wxPelgorEquationEditor_Documentation() = default;

bool wxPelgorEquationEditor_Documentation::Create(wxWindow *parent)
{
    // Stops command events from travelling beyond this panel to its parents, so a button or choice
    // on the page has to be handled here or lower down.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("panel"));
    CreateControls();
    // Makes the smallest size the sizer can manage the panel's minimum size.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    return true;
}

void wxPelgorEquationEditor_Documentation::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *outer = new wxBoxSizer(wxHORIZONTAL);
    // Each of the two wrapper sizers has a single item, so a proportion above zero gives it all
    // the space; the number 99 shares nothing with a neighbour.
    top->Add(outer, 99, wxEXPAND | wxALL, 0);
    auto *rows = new wxBoxSizer(wxVERTICAL);
    outer->Add(rows, 99, wxEXPAND | wxALL, 0);

    auto *groupRow = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, GetMessageText(key_eqed_group_box),
                                                          wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")),
                                          wxHORIZONTAL);
    // The row's controls are children of the static box, not of the page, so that they are placed
    // in the box's coordinates and follow its enabled state.
    wxStaticBox *groupBox = groupRow->GetStaticBox();
    rows->Add(groupRow, 0, wxEXPAND | wxALL, 5);
    groupRow->Add(new wxStaticText(groupBox, wxID_STATIC, GetMessageText(key_eqed_group_label), wxDefaultPosition,
                                   wxDefaultSize, 0, wxS("staticText")),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxCB_SORT lets the control order its items, so an index here says nothing about a group's
    // place in the model; Populate therefore finds the group by its text.
    m_groupChoice = new wxChoice(groupBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT,
                                 wxDefaultValidator, wxS("choice"));
    groupRow->Add(m_groupChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *newGroup = new_art_button(groupBox, wxART_PLUS, key_eqed_new_group);
    groupRow->Add(newGroup, 0, wxALL, 5);
    auto *editGroup = new_art_button(groupBox, wxART_EDIT, key_eqed_edit_group);
    groupRow->Add(editGroup, 0, wxALL, 5);
    auto *groupsHelp = new_art_button(groupBox, wxART_HELP, key_eqed_help);
    groupRow->Add(groupsHelp, 0, wxALL, 5);

    auto *supplementaryRow = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, GetMessageText(key_eqed_supplementary_box), wxDefaultPosition, wxDefaultSize, 0,
                        wxS("groupBox")),
        wxHORIZONTAL);
    m_supplementaryBox = supplementaryRow->GetStaticBox();
    rows->Add(supplementaryRow, 0, wxEXPAND | wxALL, 5);
    m_supplementaryCheck = new wxCheckBox(m_supplementaryBox, wxID_ANY, GetMessageText(key_eqed_supplementary));
    supplementaryRow->Add(m_supplementaryCheck, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_supplementaryHelp = new_art_button(m_supplementaryBox, wxART_HELP, key_eqed_help);
    supplementaryRow->Add(m_supplementaryHelp, 0, wxALL, 5);

    auto *commentRow = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, GetMessageText(key_tool_comment),
                                                            wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")),
                                            wxHORIZONTAL);
    // The only row with a proportion, so the comment takes whatever height the two rows above
    // leave.
    rows->Add(commentRow, 1, wxEXPAND | wxALL, 5);
    m_commentBox = new wxPelgorRichTextEditBox(commentRow->GetStaticBox(), true, wxID_ANY, wxString());
    commentRow->Add(m_commentBox, 1, wxEXPAND | wxALL, 5);

    m_groupChoice->Bind(wxEVT_CHOICE, &wxPelgorEquationEditor_Documentation::OnGroupChoice, this);
    newGroup->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_Documentation::OnNewGroup, this);
    editGroup->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_Documentation::OnEditGroup, this);
    groupsHelp->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_Documentation::OnGroupsHelp, this);
    m_supplementaryCheck->Bind(wxEVT_CHECKBOX, &wxPelgorEquationEditor_Documentation::OnSupplementaryCheck, this);
    m_supplementaryHelp->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_Documentation::OnSupplementaryHelp, this);
    // Bound on the inner text control, the one that raises the event, though the handler belongs
    // to the page.
    m_commentBox->GetTextControl()->Bind(wxEVT_TEXT, &wxPelgorEquationEditor_Documentation::OnCommentTextChanged, this);
    enable_help_button(groupsHelp);
    enable_help_button(m_supplementaryHelp);
}

// Loads everything from the model's entry for the editor's symbol. Without a model, a symbol or an
// entry, only the group list is refilled; the check box and the comment keep what they show.
void wxPelgorEquationEditor_Documentation::Populate()
{
    // Needed for the comment box alone: setting a wxChoice selection or a wxCheckBox value from
    // code raises no event, so those two handlers do without the test.
    m_populating = true;
    model_hnd model = m_topWindow->GetCurrentModel();
    const uint32_t symbol = m_editor->GetSymbolTableIndex();
    FillGroupChoices(model, m_groupChoice, nullptr);
    const tag_sym_entry *entry = model && symbol ? sym_entry(model, symbol) : nullptr;
    if (entry) {
        // The fields are copied out first, so that nothing reads through entry once the calls
        // below have run.
        const uint32_t group = entry->group;
        const uint16_t flags = entry->flags;
        const uint32_t comment = entry->comment;
        const wxString groupName = group ? wxString::FromUTF8(symbol_display_name(model, group, 0)) : wxString();
        m_groupChoice->SetSelection(wxNOT_FOUND);
        // Compares without regard to case, so "sales" selects "Sales", and stops at the first
        // match. A variable without a group has an empty name here, which matches nothing and
        // leaves the choice unselected.
        for (unsigned i = 0; i < m_groupChoice->GetCount(); i++)
            if (!groupName.empty() && m_groupChoice->GetString(i).IsSameAs(groupName, false)) {
                m_groupChoice->SetSelection(static_cast<int>(i));
                break;
            }
        m_supplementaryCheck->SetValue((flags & sym_flag_supplementary) != 0);
        m_supplementaryBox->Enable();
        m_supplementaryCheck->Enable();
        m_supplementaryHelp->Enable();
        // Has to follow the plain Enable above, which would otherwise undo what this call decides
        // about the button.
        enable_help_button(m_supplementaryHelp);
        // Comment offset 0 means there is none; the box is then emptied, so the previous
        // variable's comment does not stay in it.
        m_commentBox->SetContentString(comment ? wxString::FromUTF8(display_name_text(model, comment, 0)) : wxString());
    }
    m_populating = false;
}

void wxPelgorEquationEditor_Documentation::AddTextControls(std::set<wxWindow *> &windows)
{
    windows.insert(m_commentBox);
}

bool wxPelgorEquationEditor_Documentation::DoesATextControlHaveFocus() const
{
    return m_commentBox->HasFocus();
}

wxString wxPelgorEquationEditor_Documentation::GetComment() const
{
    return m_commentBox->GetContentString();
}

// Reads the box afresh, as CopyComment does, so a length taken before an edit does not fit the
// text copied after it.
int wxPelgorEquationEditor_Documentation::GetCommentLength() const { return utf8_length(GetComment()); }

int wxPelgorEquationEditor_Documentation::CopyComment(char *buffer, size_t size) const
{
    return copy_utf8_into(GetComment(), buffer, size);
}

// Answers false while the check box has not been made yet.
bool wxPelgorEquationEditor_Documentation::GetDocumentationFlag() const
{
    return m_supplementaryCheck && m_supplementaryCheck->GetValue();
}

// Empty when no group is selected.
wxString wxPelgorEquationEditor_Documentation::GetGroup() const { return m_groupChoice->GetStringSelection(); }

int wxPelgorEquationEditor_Documentation::GetGroupLength() const { return utf8_length(GetGroup()); }

int wxPelgorEquationEditor_Documentation::CopyGroup(char *buffer, size_t size) const
{
    return copy_utf8_into(GetGroup(), buffer, size);
}

void wxPelgorEquationEditor_Documentation::FillGroupChoices(model_hnd model, wxItemContainer *first,
                                                            wxItemContainer *second)
{
    // Both lists are emptied before the model is looked at, so without a model head they end up
    // empty instead of showing old groups.
    if (first) first->Clear();
    if (second) second->Clear();
    tag_model_block *m = model_head(model);
    if (!m) return;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        const uint32_t symbol = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *entry = sym_entry(model, symbol);
        // Passes over missing entries, entries without a name and symbols of other types.
        if (!entry || !entry->name || entry->type != GROUP) continue;
        const wxString name = wxString::FromUTF8(symbol_display_name(model, symbol, 1));
        if (first) first->Append(name);
        if (second) second->Append(name);
    }
}

// name and comment work both ways: they set the dialog's starting texts and receive its answers,
// even when ApplyGroupEdit then turns the name down. A name given without a dot has one before the
// dialog opens, "Sales" becoming ".Sales". A name that finds no symbol leaves existing at 0, so
// the answer adds a new group.
bool wxPelgorEquationEditor_Documentation::EditOrAddGroup(wxString &name, wxString &comment, model_hnd model,
                                                          wxPelgorEquationEditorHost *editor, wxWindow *parent)
{
    uint32_t existing = 0;
    if (!name.empty()) {
        name = wxS(".") + without_leading_dots(name);
        std::string lookup(name.utf8_str());
        existing = find_symbol(model, lookup.data(), 0);
    }
    wxPelgorEditGroupDialog dialog(model, name, comment, parent, existing != 0, documentation_page_url("documentation/groups.html"),
                                   wxDefaultPosition, wxSize(400, 300));
    if (dialog.ShowModal() == wxCANCEL) return false;
    name = dialog.GetGroupName();
    comment = dialog.GetSecondText();
    return ApplyGroupEdit(existing, name, comment, model, editor);
}

bool wxPelgorEquationEditor_Documentation::ApplyGroupEdit(uint32_t existing, const wxString &name,
                                                          const wxString &comment, model_hnd model,
                                                          wxPelgorEquationEditorHost *editor)
{
    const wxString bare = without_leading_dots(name);
    // The refusals all come before the first write, which is what keeps the model unchanged when a
    // name is turned down. "..Sales" passes and is stored as ".Sales"; "..." leaves nothing and
    // stops here.
    if (bare.empty() || !model_head(model)) return false;
    std::string dotted((wxS(".") + bare).utf8_str());
    // two symbols of one name would break the model: a name taken by another symbol is refused
    std::string lookup = dotted;
    // Finding the group itself is no clash: that is an edit which keeps the name and changes the
    // comment. The search gets its own copy because it takes a writable buffer, and dotted is
    // still needed for the rename or the add.
    const uint32_t holder = find_symbol(model, lookup.data(), 0);
    if (holder && holder != existing) return false;
    uint32_t group = existing;
    if (group) {
        rename_symbol(model, group, dotted.data());
    } else {
        {
            // The inner braces end this object right after the one call that adds the name; the
            // lines that follow run without it.
            session_new_names_scope new_names;
            group = add_symbol(model, dotted.data(), 0, 1);
        }
        if (!group) return false;
        // FillGroupChoices lists only symbols of type GROUP, so without this the new group would
        // be missing from the choice.
        sym_entry(model, group)->type = GROUP;
    }
    if (!comment.empty()) {
        const std::string text(comment.utf8_str());
        tag_hblk_head **pool = model_head(model)->comment_pool;
        const uint32_t old = sym_entry(model, group)->comment;
        // An existing string is replaced and a first one added. Either way the offset returned is
        // the one to keep, so it is written back through an entry looked up again after the pool
        // call; 0 means failure and leaves the old offset in place.
        const uint32_t off = old ? hblk_heap_replace_string(pool, old, text.c_str(), 0)
                                 : hblk_heap_add_string(pool, text.c_str(), 0);
        if (off) sym_entry(model, group)->comment = off;
    }
    if (editor) editor->MarkModified(change_other, 1);
    return true;
}

// Takes its strings by value because EditOrAddGroup writes the dialog's answers into them.
void wxPelgorEquationEditor_Documentation::EditGroup(wxString name, wxString comment)
{
    if (EditOrAddGroup(name, comment, m_topWindow->GetCurrentModel(), m_editor, this)) Populate();
}

// Only records the change; the chosen name stays in the control until GetGroup or CopyGroup
// fetches it.
void wxPelgorEquationEditor_Documentation::OnGroupChoice(wxCommandEvent &) { m_editor->MarkModified(change_other, 1); }

// The empty name skips the search in EditOrAddGroup, so this button leads to adding a group.
void wxPelgorEquationEditor_Documentation::OnNewGroup(wxCommandEvent &) { EditGroup(wxString(), wxString()); }

void wxPelgorEquationEditor_Documentation::OnEditGroup(wxCommandEvent &)
{
    model_hnd model = m_topWindow->GetCurrentModel();
    const wxString chosen = m_groupChoice->GetStringSelection();
    if (chosen.empty()) return;
    std::string lookup(chosen.utf8_str());
    const uint32_t group = find_symbol(model, lookup.data(), 0);
    const tag_sym_entry *entry = group ? sym_entry(model, group) : nullptr;
    if (!entry) return;
    const wxString comment = entry->comment ? wxString::FromUTF8(display_name_text(model, entry->comment, 0)) : wxString();
    // The dots come off here because EditOrAddGroup puts exactly one back.
    EditGroup(without_leading_dots(chosen), comment);
}

void wxPelgorEquationEditor_Documentation::OnGroupsHelp(wxCommandEvent &)
{
    open_documentation_page("documentation/groups.html");
}

void wxPelgorEquationEditor_Documentation::OnSupplementaryCheck(wxCommandEvent &)
{
    m_editor->MarkModified(change_documentation, 1);
}

// Supplementary variables are a kind of variable: the page on variable types tells of them.
void wxPelgorEquationEditor_Documentation::OnSupplementaryHelp(wxCommandEvent &)
{
    open_documentation_page("documentation/ref_variable_types.html");
}

void wxPelgorEquationEditor_Documentation::OnCommentTextChanged(wxCommandEvent &)
{
    // Without this, loading a variable could mark it as changed.
    if (m_populating) return;
    m_editor->MarkModified(change_documentation, 1);
}
