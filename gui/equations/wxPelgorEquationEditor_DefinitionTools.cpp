// The editing aids of an equation definition page.
#include "gui/equations/wxPelgorEquationEditor_DefinitionTools.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <string>

#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/help_pages.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/equations/wxPelgorEquationDefinitionHost.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/equations/wxPelgorFunctionList.h"

namespace {

// Gives an equation page its editing aids: a toolbar for checking, functions, variables and the
// font, a list of names to insert, an info bar and a help button. CreateToolBar binds the
// toolbar's handlers, while Attach binds those of the page's other controls and may be called
// again to switch controls. Text from the function picker, the variables menu and the name list
// goes through InsertText into the equation control that last had the focus. Changes to the text
// are reported to the host, except while it is filling the page.
const char *const variable_types_page = variable_types_help_page;
constexpr int type_group_all_names = 4;
// The change kind passed to MarkModified; 2 stands for the name or an equation.
constexpr int changed_equations = 2;

wxString menu_label(const wxString &name)
{
    wxString label = name;
    label.Replace(wxS("&"), wxS("&&"));  // not a mnemonic
    return label;
}

}  // namespace

// The page is held twice: a plain pointer for placing menus and dialogs, and a reference that can
// be tested later, for unbinding and layout when the page may already be going.
wxPelgorEquationEditor_DefinitionTools::wxPelgorEquationEditor_DefinitionTools(wxWindow *page,
                                                                               wxPelgorEquationDefinitionHost *host)
    : m_page(page), m_host(host), m_pageRef(page)
{
}

wxPelgorEquationEditor_DefinitionTools::~wxPelgorEquationEditor_DefinitionTools()
{
    // only the windows still alive: the page may be taking its children down
    using Tools = wxPelgorEquationEditor_DefinitionTools;
    // The toolbar is released here and not in Unbind, because Attach calls Unbind and would
    // otherwise cut off a toolbar that stays in use. Each id must match the one given to Bind, or
    // the handler is not found.
    if (m_toolBar) {
        m_toolBar->Unbind(wxEVT_TOOL, &Tools::OnCheckTool, this, id_check_tool);
        m_toolBar->Unbind(wxEVT_TOOL, &Tools::OnFunctionListTool, this, id_function_tool);
        m_toolBar->Unbind(wxEVT_TOOL, &Tools::OnFontTool, this, id_font_tool);
        m_toolBar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &Tools::OnVariablesToolDropDown, this, id_variables_tool);
    }
    Unbind();
}

// Drops what Attach has bound. It runs at the start of each Attach as well as on destruction, so
// it has to cope with members that are still null.
void wxPelgorEquationEditor_DefinitionTools::Unbind()
{
    using Tools = wxPelgorEquationEditor_DefinitionTools;
    for (wxPelgorEquationEditor_TextControl *control : {m_first.get(), m_second.get()})
        if (control) control->GetTextControl()->Unbind(wxEVT_STC_CHANGE, &Tools::OnEquationTextChange, this);
    if (m_variables) m_variables->Unbind(wxEVT_LISTBOX_DCLICK, &Tools::OnVariableListDClick, this);
    if (m_infoBar) m_infoBar->Unbind(wxEVT_BUTTON, &Tools::OnInfoBarButton, this);
    if (m_help) m_help->Unbind(wxEVT_BUTTON, &Tools::OnTypeHelp, this);
    if (m_pageRef) m_pageRef->Unbind(wxEVT_CHILD_FOCUS, &Tools::OnChildFocus, this);
}

wxAuiToolBar *wxPelgorEquationEditor_DefinitionTools::CreateToolBar(wxWindow *parent)
{
    using Tools = wxPelgorEquationEditor_DefinitionTools;
    auto *bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_HORIZONTAL | wxAUI_TB_OVERFLOW);
    int pixels = sketch_icon_size();
    auto bitmap = [pixels](const wchar_t *svg) { return LoadToolBitmap(wxString(svg), pixels, pixels); };
    bar->AddTool(id_check_tool, GetMessageText(key_definition_check_tool), bitmap(L"tick.svg"),
                 GetMessageText(key_definition_check_tool));
    bar->AddTool(id_function_tool, GetMessageText(key_definition_function_tool), bitmap(L"function.svg"),
                 GetMessageText(key_definition_function_help));
    bar->AddTool(id_variables_tool, GetMessageText(key_definition_variables_tool), bitmap(L"causes_tree.svg"),
                 GetMessageText(key_definition_variables_help));
    // Marks the tool as one with a drop-down, which makes it send the drop-down event bound below.
    // The variables tool has no plain tool handler.
    bar->SetToolDropDown(id_variables_tool, true);
    bar->AddTool(id_font_tool, GetMessageText(key_definition_font_tool), bitmap(L"font.svg"),
                 GetMessageText(key_definition_font_tool));
    // Realize lays out the tools, so it has to follow the last AddTool.
    bar->Realize();
    bar->SetName(GetMessageText(key_definition_check_tool));

    bar->Bind(wxEVT_TOOL, &Tools::OnCheckTool, this, id_check_tool);
    bar->Bind(wxEVT_TOOL, &Tools::OnFunctionListTool, this, id_function_tool);
    bar->Bind(wxEVT_TOOL, &Tools::OnFontTool, this, id_font_tool);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &Tools::OnVariablesToolDropDown, this, id_variables_tool);
    m_toolBar = bar;
    return bar;
}

void wxPelgorEquationEditor_DefinitionTools::Attach(wxPelgorEquationEditor_TextControl *first,
                                                    wxPelgorEquationEditor_TextControl *second, wxListBox *variables,
                                                    wxInfoBar *infoBar, wxButton *help)
{
    using Tools = wxPelgorEquationEditor_DefinitionTools;
    // This must come before the members are overwritten, as they are the only record of the
    // controls bound earlier. It also keeps a repeated call from binding a handler twice, which
    // would insert a double-clicked name twice.
    Unbind();
    m_first = first;
    m_second = second;
    m_variables = variables;
    m_infoBar = infoBar;
    m_help = help;
    // Until an equation control gets the focus, insertions go to the first one.
    m_target = first;
    for (wxPelgorEquationEditor_TextControl *control : {first, second})
        if (control) control->GetTextControl()->Bind(wxEVT_STC_CHANGE, &Tools::OnEquationTextChange, this);
    if (variables) variables->Bind(wxEVT_LISTBOX_DCLICK, &Tools::OnVariableListDClick, this);
    if (infoBar) infoBar->Bind(wxEVT_BUTTON, &Tools::OnInfoBarButton, this);
    if (help) {
        help->Bind(wxEVT_BUTTON, &Tools::OnTypeHelp, this);
        // The button is greyed when the host has no page to show.
        help->Enable(!m_host->GetDocumentationPage(variable_types_page).empty());
    }
    if (m_pageRef) m_pageRef->Bind(wxEVT_CHILD_FOCUS, &Tools::OnChildFocus, this);
}

wxStyledTextCtrl *wxPelgorEquationEditor_DefinitionTools::GetInsertionTarget() const
{
    // The second control is used only if it was the last one focused and still exists. In other
    // cases the first is used, and the result is null when that is gone too.
    if (m_target == m_second.get() && m_second) return m_second->GetTextControl();
    return m_first ? m_first->GetTextControl() : nullptr;
}

void wxPelgorEquationEditor_DefinitionTools::InsertText(const wxString &text)
{
    wxStyledTextCtrl *stc = GetInsertionTarget();
    if (!stc) return;
    // Replaces the selection, or inserts at the caret when nothing is selected. The focus then
    // goes back to the text, so that typing can continue after a pick from a list or menu.
    stc->ReplaceSelection(text);
    stc->SetFocus();
}

std::vector<uint32_t> wxPelgorEquationEditor_DefinitionTools::OfferedNames() const
{
    std::vector<uint32_t> names;
    tag_hblk_head **block = m_host->GetEditBlock();
    // Without an edit block there is nothing to offer, and the menu comes out empty.
    tag_seq_head *head = seq_head(block);
    if (!head) return names;
    int type = m_host->GetEquationTypeInteger();
    // with one equation the list's first name, the variable itself, is not offered
    uint32_t first = type < 0 || type == type_group_all_names ? 0 : (head->neq > 1 ? 0 : 1);
    // Zero words in the list are skipped, so the result can be shorter than uses_count.
    for (uint32_t i = first; i < head->uses_count; i++)
        if (uint32_t symbol = seq_word(block, head->uses, i)) names.push_back(symbol);
    return names;
}

wxMenu *wxPelgorEquationEditor_DefinitionTools::BuildVariablesMenu()
{
    auto *menu = new wxMenu();
    // The items get new ids with each menu, so pairs left from the previous menu must not stay in
    // the list.
    m_menuNames.clear();
    model_hnd model = m_host->GetCurrentModel();
    for (uint32_t symbol : OfferedNames()) {
        wxString label = FromEngineText(symbol_display_name(model, symbol, 1));
        wxMenuItem *item = menu->Append(wxID_ANY, menu_label(label), wxString());
        // the label drops the quotes of a quoted name; the equation needs them
        m_menuNames.emplace_back(item->GetId(), FromEngineText(symbol_display_name(model, symbol, 0)));
    }
    return menu;
}

void wxPelgorEquationEditor_DefinitionTools::OnTypeHelp(wxCommandEvent &)
{
    wxString address = m_host->GetDocumentationPage(variable_types_page);
    if (!address.empty()) open_url_in_browser(address);
}

void wxPelgorEquationEditor_DefinitionTools::OnCheckTool(wxCommandEvent &)
{
    // The equation number is stored first, so that the check runs with the one now on the page.
    m_host->StoreEquationNumber();
    int code = m_host->CheckEquation();
    // Codes of 1000 or more mean the text was refused, so the "passed" message is kept for
    // anything below that.
    if (code >= 1000) return;  // the check has shown the error on the failing page
    m_host->ClearCheckErrors();
    if (m_infoBar) m_infoBar->ShowMessage(GetMessageText(key_definition_check_passed), wxICON_INFORMATION);
}

void wxPelgorEquationEditor_DefinitionTools::OnFunctionListTool(wxCommandEvent &)
{
    wxPelgorFunctionList picker(m_page, m_host->GetCurrentModel());
    if (picker.ShowModal() == wxCANCEL) return;
    // OK with no line picked inserts nothing: the selection in the text is no choice to drop
    wxString entry = picker.GetSelectedFunction();
    if (!entry.empty()) InsertText(entry);
}

void wxPelgorEquationEditor_DefinitionTools::OnVariablesToolDropDown(wxAuiToolBarEvent &event)
{
    auto *bar = wxDynamicCast(event.GetEventObject(), wxAuiToolBar);
    if (!bar) return;
    wxRect rect = bar->GetToolRect(event.GetId());
    // The tool's rectangle is relative to the toolbar, but PopupMenu wants page coordinates. Going
    // through screen coordinates works however deeply the toolbar is nested in the page.
    wxPoint at = m_page->ScreenToClient(bar->ClientToScreen(rect.GetBottomLeft()));
    wxMenu *menu = BuildVariablesMenu();
    menu->Bind(wxEVT_MENU, &wxPelgorEquationEditor_DefinitionTools::OnVariablesMenu, this);
    m_page->PopupMenu(menu, at);
    delete menu;
}

void wxPelgorEquationEditor_DefinitionTools::OnVariablesMenu(wxCommandEvent &event)
{
    // The inserted text comes from the stored pair and not from the item's label, which may lack
    // quotes and has its ampersands doubled.
    for (const auto &[id, name] : m_menuNames)
        if (id == event.GetId()) InsertText(name);
}

void wxPelgorEquationEditor_DefinitionTools::OnFontTool(wxCommandEvent &) { m_host->ChooseEditorFont(); }

void wxPelgorEquationEditor_DefinitionTools::OnInfoBarButton(wxCommandEvent &)
{
    if (m_infoBar) m_infoBar->Dismiss();
    if (m_pageRef) {
        // Laying the page out again gives the space of the dismissed bar back to the other
        // controls.
        m_pageRef->Layout();
        m_pageRef->Refresh();
    }
}

void wxPelgorEquationEditor_DefinitionTools::OnVariableListDClick(wxCommandEvent &)
{
    if (!m_variables || m_variables->GetSelection() == wxNOT_FOUND) return;
    std::string typed(m_variables->GetStringSelection().utf8_str());
    // The list shows text rather than symbols, so the line has to be turned back into a model
    // name. The result is copied into cleaned, which stays unchanged for the warning below.
    char *name = normalize_name(typed.data(), 0, 0);
    if (!name) return;
    std::string cleaned = name;
    model_hnd model = m_host->GetCurrentModel();
    std::string lookup = cleaned;  // find_symbol normalises its argument in place
    uint32_t symbol = find_symbol(model, lookup.data(), 0);
    // A listed name the model does not know brings up a warning and leaves the equation as it was.
    if (!symbol) {
        report(0, msg_box_warning, GetResourceString(msg_not_a_model_variable), cleaned.c_str());
        return;
    }
    // What goes into the equation is the name as the model gives it for the symbol, not the text
    // of the list line.
    InsertText(FromEngineText(symbol_name_with_suffix(model, symbol, nullptr, 0, 0)));
}

void wxPelgorEquationEditor_DefinitionTools::OnEquationTextChange(wxStyledTextEvent &event)
{
    event.Skip();
    // Filling the controls from the edit block raises this event too. Without the test, merely
    // opening a variable would mark it as changed.
    if (m_host->IsPopulating()) return;
    m_host->MarkModified(changed_equations, 1);
    // Both borders are updated, whichever of the two texts changed.
    for (wxPelgorEquationEditor_TextControl *control : {m_first.get(), m_second.get()})
        if (control) control->UpdateBorderColour();
}

void wxPelgorEquationEditor_DefinitionTools::OnChildFocus(wxChildFocusEvent &event)
{
    // Skipped so that the page's other focus handling still sees the event.
    event.Skip();
    // the event names the page's direct child on the way; the focus itself may lie deeper
    wxWindow *focus = wxWindow::FindFocus();
    m_lastFocused = focus ? focus : event.GetWindow();
    // Focus on anything but the two equation controls leaves m_target alone. A double click in the
    // variable list therefore still inserts into the equation that was being edited.
    for (wxPelgorEquationEditor_TextControl *control : {m_first.get(), m_second.get()})
        if (control && m_lastFocused == control->GetTextControl()) m_target = control;
}
