// The context menu of the equation text.
#include "gui/equations/wxPelgorEquationEditor_ContextMenu.h"

#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <string>

#include "engine/edit/keyword_pages.h"
#include "engine/model/builtin_table.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/model/model_block.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/subscript_fillers.h"
#include "gui/equations/wxPelgorEquationDefinitionHost.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"

namespace {

// Offers a right-click menu on up to two equation controls and carries out the item chosen. A
// right click builds a fresh menu from the control's selection, shows it on the page, and deletes
// it once the popup returns. The clicked control travels as the menu's client data, so one handler
// serves both controls without remembering which was clicked. The selected text is read again when
// an item is chosen, and an edit request is then tested for whether the symbol can be opened
// before it goes to the host.
uint32_t symbol_of_text(model_hnd model, const wxString &text)
{
    std::string name(text.utf8_str());
    if (name.empty()) return 0;
    return find_symbol(model, name.data(), 0);  // normalises its copy in place
}

// Whether the editor can open symbol: a variable, lookup, range or test of the model that
// is neither being redefined nor deleted; the time base only when it is not Time itself.
bool can_open_in_editor(model_hnd model, uint32_t symbol)
{
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!e || (e->flags & (sym_flag_redefine | sym_flag_delete))) return false;
    switch (e->type) {
    case LEVEL:
    case AUXILIARY:
    case EXG:
    case CONSTANT:
    case UNCHANGABLE_CONSTANT:
    case INITIAL:
    case LOOKUP:
    case FVAR:
    case STRING_VARIABLE:
    case TEST_INPUT:
    case CONSTRAINT:
        return true;
    case TIME_BASE:
        // Time is ruled out twice, by the model's time symbol and by name without regard to case,
        // so a time base spelled "TIME" is refused as well.
        return symbol != model_time_symbol(model) && !get_var_name_wxstring(model, symbol).IsSameAs(wxS("Time"), false);
    case 0:
        // An entry whose type is still 0 can be opened as long as it has a name.
        return e->name != 0;
    default:
        return false;
    }
}

// The ranges of a family and the elements of its head, as a submenu; null when the family
// cannot be read or lists nothing.
wxMenu *subscript_family_menu(model_hnd model, const tag_sym_entry *e, uint32_t *head_out)
{
    // The first word of a family entry is its head. The head must itself be an FVAR with a
    // readable family entry; this is settled before the menu is allocated, so the early returns
    // have nothing to free.
    const uint32_t *entry = GetSubscriptFamilyEntry(model, e->range_record);
    if (!entry) return nullptr;
    uint32_t head = entry[0];
    const tag_sym_entry *head_entry = sym_entry(model, head);
    if (!head_entry || head_entry->type != FVAR || !GetSubscriptFamilyEntry(model, head_entry->range_record))
        return nullptr;
    auto *submenu = new wxMenu();
    wxString none;
    int32_t no_prefix = 0;
    bool found = false;
    PopulateSubscriptFamilyRanges(model, nullptr, nullptr, submenu, nullptr, none, no_prefix, none, head, found,
                                  nullptr);
    if (found) submenu->AppendSeparator();
    PopulateSubscriptElements(model, nullptr, nullptr, nullptr, nullptr, submenu, nullptr, none, no_prefix, none, head,
                              nullptr, nullptr, nullptr);
    // a separator alone offers nothing to insert
    if (submenu->GetMenuItemCount() == 0 || (found && submenu->GetMenuItemCount() == 1)) {
        // When found is set, a count of 1 is just the separator added above. When it is not set, a
        // count of 1 is a real item and the menu is kept.
        delete submenu;
        return nullptr;
    }
    *head_out = head;
    // The caller owns the submenu until it is appended to another menu. head_out is written on
    // this path alone, so it keeps its old value whenever null is returned.
    return submenu;
}

}  // namespace

wxString wxPelgorEquationEditor_ContextMenu::KeywordHelpAddress(const std::string &word)
{
    // A word without a page and a page the host cannot show both give an empty address. The menu
    // uses that to grey its help item, and the click handler to do nothing.
    std::string page;
    if (!keyword_page(word, &page) || page.empty()) return wxString();
    return m_host->GetDocumentationPage(page);
}

wxPelgorEquationEditor_ContextMenu::wxPelgorEquationEditor_ContextMenu(wxWindow *page,
                                                                       wxPelgorEquationDefinitionHost *host)
    : m_page(page), m_host(host)
{
}

wxPelgorEquationEditor_ContextMenu::~wxPelgorEquationEditor_ContextMenu() { Unbind(); }

void wxPelgorEquationEditor_ContextMenu::Unbind()
{
    using Menu = wxPelgorEquationEditor_ContextMenu;
    // The weak references turn null when a control is destroyed, so this works in whichever order
    // the page takes down its controls and this object.
    if (m_first) m_first->Unbind(wxEVT_RIGHT_DOWN, &Menu::OnEquation1RightDown, this);
    if (m_second) m_second->Unbind(wxEVT_RIGHT_DOWN, &Menu::OnEquation2RightDown, this);
}

void wxPelgorEquationEditor_ContextMenu::Attach(wxPelgorEquationEditor_TextControl *first,
                                                wxPelgorEquationEditor_TextControl *second)
{
    using Menu = wxPelgorEquationEditor_ContextMenu;
    // The old controls are released while the members still refer to them. Without this, attaching
    // the same control twice would leave two handlers on it and show the menu twice.
    Unbind();
    m_first = first ? first->GetTextControl() : nullptr;
    m_second = second ? second->GetTextControl() : nullptr;
    if (m_first) m_first->Bind(wxEVT_RIGHT_DOWN, &Menu::OnEquation1RightDown, this);
    if (m_second) m_second->Bind(wxEVT_RIGHT_DOWN, &Menu::OnEquation2RightDown, this);
}

wxMenu *wxPelgorEquationEditor_ContextMenu::BuildEquationMenu(wxStyledTextCtrl *stc)
{
    auto *menu = new wxMenu();
    menu->SetClientData(stc);
    model_hnd model = m_host->GetCurrentModel();
    wxString selected = stc->GetSelectedText();
    uint32_t symbol = symbol_of_text(model, selected);

    std::string trimmed(selected.Strip(wxString::both).utf8_str());
    if (!trimmed.empty() && add_builtin_name(model, trimmed.c_str(), nullptr) != 0) {
        // the label keeps the selection as it stands, blanks and all
        menu->Append(id_keyword_help, GetMessageText(key_context_keyword_help) + selected);
        // The item stays visible but greyed when the keyword has no page to show.
        menu->Enable(id_keyword_help, !KeywordHelpAddress(trimmed).empty());
        menu->AppendSeparator();
    }

    // Subscript names get their family's submenu, and other symbols get the edit item. The edit
    // item appears even for a symbol that cannot be opened, since OpenSelectedVariable makes that
    // test after the click.
    if (const tag_sym_entry *e = sym_entry(model, symbol)) {
        if (e->type == FCONST || e->type == FVAR) {
            uint32_t head = 0;
            if (wxMenu *submenu = subscript_family_menu(model, e, &head)) {
                // An item chosen in the submenu can arrive with the submenu as its event object,
                // so the submenu needs the control as client data too.
                submenu->SetClientData(stc);
                wxString label = get_var_name_wxstring(model, head);
                // In a menu label a single & marks a mnemonic, so "R&D" is written "R&&D" to show
                // as typed.
                label.Replace(wxS("&"), wxS("&&"));
                // The main menu takes over the submenu here and deletes it along with itself.
                menu->AppendSubMenu(submenu, label, wxString());
                menu->AppendSeparator();
            }
        } else {
            menu->Append(id_edit_variable, GetMessageText(key_context_edit_variable));
            menu->AppendSeparator();
        }
    }

    // Undo and redo are left out, rather than greyed, when there is nothing to undo or redo. Their
    // separator goes in only if at least one of them did.
    bool can_undo = stc->CanUndo(), can_redo = stc->CanRedo();
    if (can_undo) menu->Append(id_undo, GetMessageText(key_undo_tool));
    if (can_redo) menu->Append(id_redo, GetMessageText(key_redo_tool));
    if (can_undo || can_redo) menu->AppendSeparator();
    if (stc->CanCut()) menu->Append(id_cut, GetMessageText(key_cut_tool));
    if (stc->CanCopy()) menu->Append(id_copy, GetMessageText(key_copy_tool));
    if (stc->CanPaste()) menu->Append(id_paste, GetMessageText(key_paste_tool));
    menu->Append(id_delete, GetMessageText(key_undo_delete));
    menu->AppendSeparator();
    // the control's own Ctrl+A does this; the menu shows no key, as its other items
    menu->Append(id_select_all, wxStripMenuCodes(GetMessageText(key_select_all), wxStrip_All));
    return menu;
}

void wxPelgorEquationEditor_ContextMenu::OnEquation1RightDown(wxMouseEvent &event) { OnEquationRightDown(event); }

void wxPelgorEquationEditor_ContextMenu::OnEquation2RightDown(wxMouseEvent &event) { OnEquationRightDown(event); }

void wxPelgorEquationEditor_ContextMenu::OnEquationRightDown(wxMouseEvent &event)
{
    // The event is not skipped, so the control's own right-button handling does not run after
    // this.
    auto *stc = wxDynamicCast(event.GetEventObject(), wxStyledTextCtrl);
    if (!stc) return;
    wxPoint screen = wxGetMousePosition();
    wxMenu *menu = BuildEquationMenu(stc);
    // The handler is bound to the menu itself and goes away with it, so no binding on the page has
    // to be undone.
    menu->Bind(wxEVT_MENU, &wxPelgorEquationEditor_ContextMenu::OnEquationMenu, this);
    m_page->PopupMenu(menu, m_page->ScreenToClient(screen));
    delete menu;
}

void wxPelgorEquationEditor_ContextMenu::OnEquationMenu(wxCommandEvent &event)
{
    auto *menu = wxDynamicCast(event.GetEventObject(), wxMenu);
    auto *stc = menu ? static_cast<wxStyledTextCtrl *>(menu->GetClientData()) : nullptr;
    if (!stc) return;
    switch (event.GetId()) {
    case id_keyword_help: {
        wxString address = KeywordHelpAddress(std::string(stc->GetSelectedText().utf8_str()));
        if (!address.empty()) open_url_in_browser(address);
        break;
    }
    case id_edit_variable:
        OpenSelectedVariable(stc);
        break;
    case id_undo:
        stc->Undo();
        break;
    case id_redo:
        stc->Redo();
        break;
    case id_cut:
        stc->Cut();
        break;
    case id_copy:
        stc->Copy();
        break;
    case id_paste:
        stc->Paste();
        break;
    case id_delete:
        // DeleteBack removes the selection, or the character before the caret when nothing is
        // selected.
        stc->DeleteBack();
        break;
    case id_select_all:
        stc->SelectAll();
        break;
    default: {
        // Any other id belongs to a name from the family submenu. Its label, without mnemonic
        // marks, replaces the selected subscript.
        wxMenuItem *item = menu->FindItem(event.GetId());
        if (item) stc->ReplaceSelection(item->GetItemLabelText());
        break;
    }
    }
}

void wxPelgorEquationEditor_ContextMenu::OpenSelectedVariable(wxStyledTextCtrl *stc)
{
    model_hnd model = m_host->GetCurrentModel();
    uint32_t symbol = symbol_of_text(model, stc->GetSelectedText());
    // A selection that names no symbol, or one the editor cannot open, is ignored without a
    // message.
    if (symbol && can_open_in_editor(model, symbol)) m_host->EditVariableEquation(symbol);
}
