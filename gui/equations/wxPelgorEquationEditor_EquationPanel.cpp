// The equation pages of the edited variable: building, adding, deleting, storing, and the
// check errors.
#include "gui/equations/wxPelgorEquationEditor_EquationPanel.h"

#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "engine/edit/equation_edit_open.h"
#include "engine/model/edit_block.h"
#include "engine/runtime/hblk.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanelNotebook.h"

namespace {
constexpr int tab_close_button = wxAUI_BUTTON_CLOSE;
}  // namespace

wxPelgorEquationEditor_EquationPanel::wxPelgorEquationEditor_EquationPanel(wxPelgorEquationPaneHost *topWindow,
                                                                           wxPelgorEquationEditor *editor,
                                                                           wxWindow *parent)
    : m_topWindow(topWindow), m_editor(editor)
{
    Create(parent);
}

bool wxPelgorEquationEditor_EquationPanel::Create(wxWindow *parent)
{
    // Set before the window exists; with this style, command events from the child controls stop
    // at this panel instead of climbing on to the parent windows.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->Fit(this);
    return true;
}

// Runs only after the window itself is created, since the notebook becomes its child. The three
// notebook events are bound on the notebook, so adding, right-clicking and closing tabs are
// handled here.
void wxPelgorEquationEditor_EquationPanel::CreateControls()
{
    Freeze();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notebook = new wxPelgorEquationEditor_EquationPanelNotebook(this);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_BUTTON, &wxPelgorEquationEditor_EquationPanel::OnButtonClicked, this);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &wxPelgorEquationEditor_EquationPanel::OnTabRightUp, this);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &wxPelgorEquationEditor_EquationPanel::OnPageClose, this);
    Thaw();
}

size_t wxPelgorEquationEditor_EquationPanel::GetPageCount() const { return m_notebook->GetPageCount(); }

// Gives null for a position past the last tab and also for a notebook page of another class, which
// is why the loops below test the result before using it.
wxPelgorEquationEditor_EquationDefinition *wxPelgorEquationEditor_EquationPanel::GetPage(size_t position) const
{
    if (position >= m_notebook->GetPageCount()) return nullptr;
    return dynamic_cast<wxPelgorEquationEditor_EquationDefinition *>(m_notebook->GetPage(position));
}

// Appends a page for entry number of the edit block. The tab starts without a title, because the
// title comes from the page once LoadEquation has run; the caller sets it afterwards.
void wxPelgorEquationEditor_EquationPanel::AddPage(uint32_t number, bool select)
{
    auto *page = new wxPelgorEquationEditor_EquationDefinition(number, m_topWindow, m_editor, m_notebook);
    m_notebook->AddPage(page, wxString(), select);
    page->LoadEquation(number);
}

// Rebuilds the pages from the edit block, so that page i shows equation i. The old pages are
// dropped without being stored: text typed since the last StoreEquations would be lost.
void wxPelgorEquationEditor_EquationPanel::Populate()
{
    Freeze();
    m_notebook->DeleteAllPages();
    const tag_seq_head *head = seq_head(m_editor->GetEditBlock());
    uint32_t n = head ? head->neq : 0;
    for (uint32_t i = 0; i < n; i++) AddPage(i, false);
    if (n > 1) {
        RelabelPages();
        SetAddButton(true);
    } else if (n == 1) {
        // A single equation whose page has no title of its own gets the general one, and the add
        // button then depends on the variable's dimensions. A title of its own stays on the tab
        // and forces the button on.
        wxString title = GetPage(0)->GetPageTitle();
        bool plain = title.empty() || title == GetMessageText(key_eqed_page_all);
        m_notebook->SetPageText(0, plain ? GetMessageText(key_eqed_page_all) : title);
        SetAddButton(!plain);
    }
    Thaw();
}

void wxPelgorEquationEditor_EquationPanel::RelabelPages()
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (wxPelgorEquationEditor_EquationDefinition *page = GetPage(i)) m_notebook->SetPageText(i, page->GetPageTitle());
    m_notebook->Refresh();
}

// Without force, the button shows only when the symbol has a subscript record with at least one
// dimension; a missing record hides it.
void wxPelgorEquationEditor_EquationPanel::SetAddButton(bool force)
{
    const tag_sub_rec *sub = symbol_sub_record(m_editor->GetCurrentModel(), m_editor->GetSymbolTableIndex());
    m_notebook->ShowAddButton(force || (sub && sub->n_dims >= 1));
}

void wxPelgorEquationEditor_EquationPanel::AddEquation()
{
    // The typed texts go into the block before it gains an entry.
    StoreEquations();
    intptr_t slot = reinterpret_cast<intptr_t>(m_editor->GetEditBlock());
    if (!select_equation_slot(0, eq_command_new, nullptr, 0, 0, &slot, nullptr)) return;
    // The head is read after the new slot is made, so neq already counts it. With two pages open
    // neq is now 3, and the new page gets number 2, which is also its tab position.
    const tag_seq_head *head = seq_head(m_editor->GetEditBlock());
    wxASSERT_MSG(head && head->neq == m_notebook->GetPageCount() + 1, wxS("seq->neq == nNewEquationNumber"));
    if (!head) return;
    uint32_t number = head->neq - 1;
    AddPage(number, true);
    m_notebook->SetPageText(number, GetPage(number)->GetPageTitle());
    m_editor->MarkModified(2, 1);
    m_notebook->Refresh();
}

// The result tells OnPageClose whether the tab may go. False leaves the equation and its tab in
// place: it is the last one, the user declined, or no page or entry was found.
bool wxPelgorEquationEditor_EquationPanel::DeleteEquation()
{
    if (m_notebook->GetPageCount() <= 1) {
        wxMessageBox(GetMessageText(key_eqed_last_equation), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return false;
    }
    int answer = wxMessageBox(GetMessageText(key_eqed_delete_equation), GetMessageText(key_eqed_delete_caption),
                              wxYES_NO, this);
    if (answer != wxYES) return false;
    int selected = m_notebook->GetSelection();
    wxPelgorEquationEditor_EquationDefinition *page = selected < 0 ? nullptr : GetPage(static_cast<size_t>(selected));
    if (!page) return false;

    // the other pages' edits go into the block first, then the entry goes
    StoreEquations();
    tag_hblk_head **block = m_editor->GetEditBlock();
    tag_seq_head *head = seq_head(block);
    uint32_t number = page->GetPelgorEquationNumber();
    if (!head || number >= head->neq) return false;
    uint32_t *texts = hblk_ptr(block, head->equations);
    // Closes the gap by moving the later entries down one place. With neq 4 and number 1, entries
    // 2 and 3 move to 1 and 2, and neq becomes 3; the old last slot then lies outside the count.
    // Writing i + 1 < neq avoids subtracting from an unsigned count.
    for (uint32_t i = number; i + 1 < head->neq; i++) texts[i] = texts[i + 1];
    head->neq--;
    head->current_equation = 0;
    m_editor->MarkModified(2, 2);
    m_editor->SaveEditBlockToModel(false);
    // ChangeSelection, unlike SetSelection, raises no page-change events, so no handler runs while
    // page numbers and block entries disagree.
    m_notebook->ChangeSelection(0);
    // the pages behind the deleted one change their numbers: built again once the
    // notebook has closed the page
    CallAfter(&wxPelgorEquationEditor_EquationPanel::Populate);
    return true;
}

// Each page writes its own entry, so the page numbers must match the block when this runs. That is
// why it comes before entries are added or removed, not after.
void wxPelgorEquationEditor_EquationPanel::StoreEquations()
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++) {
        wxPelgorEquationEditor_EquationDefinition *page = GetPage(i);
        if (!page) continue;
        page->StoreEquationNumber();
        page->StoreEquation();
    }
}

// Stops at the first page that takes the focus; the pages behind it are not asked.
bool wxPelgorEquationEditor_EquationPanel::FocusFirstEquation()
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (GetPage(i) && GetPage(i)->FocusFirstEquation()) return true;
    return false;
}

// Judges by the sub-types the pages currently show, stored or not. No pages at all counts as
// false, as does a single page of another sub-type.
bool wxPelgorEquationEditor_EquationPanel::AreAllEquationsConstants() const
{
    if (m_notebook->GetPageCount() == 0) return false;
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (!GetPage(i) || GetPage(i)->GetSubTypeCode() != eq_subtype_constant) return false;
    return true;
}

// Here page is a tab position, not an equation number. The chosen page comes to the front with the
// message and the others are cleared, so an older error does not linger beside the new one. A
// position that matches no tab, such as -1, just clears them all.
void wxPelgorEquationEditor_EquationPanel::ShowCheckError(int page, const wxString &message, int code)
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++) {
        wxPelgorEquationEditor_EquationDefinition *p = GetPage(i);
        if (!p) continue;
        if (static_cast<int>(i) == page) {
            m_notebook->ChangeSelection(i);
            p->ShowCheckError(message, code);
        } else {
            p->ClearCheckError();
        }
    }
}

// The page given is the one left alone; -1 matches no tab and clears every page.
void wxPelgorEquationEditor_EquationPanel::ClearCheckErrors(int page)
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (static_cast<int>(i) != page && GetPage(i)) GetPage(i)->ClearCheckError();
}

void wxPelgorEquationEditor_EquationPanel::CollectTextWindows(std::set<wxWindow *> &windows) const
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (GetPage(i)) GetPage(i)->CollectTextWindows(windows);
}

void wxPelgorEquationEditor_EquationPanel::ApplyEditorFont()
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (GetPage(i)) GetPage(i)->ApplyEditorFont();
}

bool wxPelgorEquationEditor_EquationPanel::DoesATextControlHaveFocus() const
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (GetPage(i) && GetPage(i)->DoesATextControlHaveFocus()) return true;
    return false;
}

// Searches by the number each page holds rather than by tab position, and gives null when no page
// has it.
wxPelgorEquationEditor_EquationDefinition *wxPelgorEquationEditor_EquationPanel::GetEquationDefinition(
    uint32_t number) const
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); i++)
        if (GetPage(i) && GetPage(i)->GetPelgorEquationNumber() == number) return GetPage(i);
    return nullptr;
}

void wxPelgorEquationEditor_EquationPanel::OnButtonClicked(wxAuiNotebookEvent &event)
{
    int id = event.GetInt();
    if (id == wxPelgorEquationEditor_EquationPanelNotebook::add_button_id) {
        // Deferred until the notebook has finished with this click, since AddEquation puts a new
        // page into the same notebook.
        CallAfter(&wxPelgorEquationEditor_EquationPanel::AddEquation);
        return;
    }
    // close and the notebook's own buttons go on
    event.Skip();
}

void wxPelgorEquationEditor_EquationPanel::OnTabRightUp(wxAuiNotebookEvent &) {}

void wxPelgorEquationEditor_EquationPanel::OnPageClose(wxAuiNotebookEvent &event)
{
    // A veto keeps the tab open. Without it the notebook removes the page itself, so
    // DeleteEquation only changes the block and leaves the rebuilding for later.
    if (!DeleteEquation()) event.Veto();
}
