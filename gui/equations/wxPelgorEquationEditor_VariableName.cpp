/*
 * Builds and runs the panel at the top of the equation editor, with the variable's name, the
 * history steps and the units. Data comes in through SetVariableName and PopulateUnits, and user
 * edits go out as change flags through the editor host, while history moves and the model come
 * from the main window host. Two flags steer the handlers: m_filling marks text the code itself
 * puts in, so that it does not count as an edit, and m_navigating marks a history step in
 * progress. The units check saves the edited equation to the model before it computes, so it must
 * not start during a run.
 */
#include "gui/equations/wxPelgorEquationEditor_VariableName.h"

#include <set>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "engine/model/edit_block.h"
#include "engine/model/units_check.h"
#include "engine/model/units_records.h"
#include "gui/app_support/wxRoundedPanel.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/documentation_address.h"
#include "gui/equations/panel_text_copy.h"

namespace {
// The history menu's clear item is told from the entries by this id alone, and OnHistoryMenu tests
// it first, so an entry item with the same id would clear the history instead of opening a
// variable.
constexpr int clear_history_id = 6505;

wxBitmapButton *new_history_button(wxWindow *parent, const wxString &svg, long tooltip)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, LoadToolBitmap(svg, 16, 16), wxDefaultPosition, wxDefaultSize,
                                      0, wxDefaultValidator, wxS("button"));
    button->SetToolTip(GetMessageText(tooltip));
    button->SetLabel(GetMessageText(tooltip));  // what a screen reader says
    return button;
}

wxBitmapButton *new_help_button(wxWindow *parent)
{
    auto *button = new wxBitmapButton(
        parent, wxID_ANY,
        wxArtProvider::GetBitmap(wxString::FromUTF8(wxART_HELP), wxString::FromUTF8(wxART_OTHER), wxSize(16, 16)),
        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    button->SetLabel(GetMessageText(key_eqed_help));  // what a screen reader says
    enable_help_button(button);
    return button;
}

// A message box with every other window disabled while it shows.
int ask(wxWindow *parent, long text, const wxString &argument1, const wxString &argument2, long style)
{
    wxWindowDisabler disabler(parent);
    wxString message = GetMessageText(text);
    if (!argument1.empty()) message = wxString::Format(message, argument1, argument2);
    wxMessageDialog box(parent, message, GetMessageText(key_caption), style);
    return box.ShowModal();
}
}  // namespace

// Both hosts are stored before Create runs, because CreateControls ends by asking m_editor for the
// font. The panel is complete when the constructor returns, so a caller does not call Create
// again.
wxPelgorEquationEditor_VariableName::wxPelgorEquationEditor_VariableName(wxPelgorEquationTopHost *topWindow,
                                                                         wxPelgorEquationEditorHost *editor,
                                                                         wxWindow *parent)
    : m_topWindow(topWindow), m_editor(editor)
{
    Create(parent);
}

// The controls are child windows, which wxWidgets destroys with the panel. The two hosts are
// borrowed pointers and are not deleted here, so they must outlive the panel.
wxPelgorEquationEditor_VariableName::~wxPelgorEquationEditor_VariableName() = default;

bool wxPelgorEquationEditor_VariableName::Create(wxWindow *parent)
{
    // Command events that start in this panel stop here and do not travel on to the parent window,
    // so each control needs its handler bound within the panel.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("panel"));
    CreateControls();
    Layout();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    return true;
}

void wxPelgorEquationEditor_VariableName::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Four columns: label, box, buttons, help. Both rows must add exactly four items, or the later
    // ones slip into the wrong column. Column 1, with the boxes, takes up extra width.
    m_grid = new wxFlexGridSizer(0, 4, 0, 0);
    m_grid->AddGrowableCol(1);
    top->Add(m_grid, 0, wxEXPAND | wxALL, 5);

    m_grid->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(key_eqed_name_label) + wxS(" : "),
                                 wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_nameBox = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                               wxDefaultValidator, wxS("text"));
    m_grid->Add(m_nameBox, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *history = new wxBoxSizer(wxHORIZONTAL);
    m_grid->Add(history, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    m_backButton = new_history_button(this, wxS("left-chevron.svg"), key_eqed_history_back);
    history->Add(m_backButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_forwardButton = new_history_button(this, wxS("right-chevron.svg"), key_eqed_history_forward);
    history->Add(m_forwardButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto *nameHelp = new_help_button(this);
    m_grid->Add(nameHelp, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_unitsLabel = new wxStaticText(this, wxID_STATIC, GetMessageText(key_eqed_units_label) + wxS(" : "),
                                    wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_grid->Add(m_unitsLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *unitsRow = new wxBoxSizer(wxHORIZONTAL);
    m_grid->Add(unitsRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0);
    // a rounded holder: a units problem colours it as a frame around the box
    m_unitsHolder = new wxRoundedPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxBORDER_NONE | wxTAB_TRAVERSAL, wxS("panel"));
    // Taken while the holder still has its own colour. UpdateUnitsBackground restores this value,
    // so reading it after a first red would make the red permanent.
    m_savedUnitsBackground = m_unitsHolder->GetBackgroundColour();
    auto *holderSizer = new wxBoxSizer(wxVERTICAL);
    m_unitsHolder->SetSizer(holderSizer);
    unitsRow->Add(m_unitsHolder, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The combo box is a child of the holder, not of the panel, so disabling the holder also
    // disables the box.
    m_unitsBox = new wxComboBox(m_unitsHolder, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_DROPDOWN | wxCB_SORT, wxDefaultValidator, wxS("comboBox"));
    // The border of 1 pixel leaves a thin edge of the holder visible around the box, and that edge
    // is what turns red.
    holderSizer->Add(m_unitsBox, 0, wxEXPAND | wxALL, 1);
    m_checkUnitsButton = new wxButton(this, wxID_ANY, GetMessageText(key_eqed_check_units), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    unitsRow->Add(m_checkUnitsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty cell in the third column, where the name row has its history buttons; it keeps the
    // units help button in the fourth column under the name help button.
    m_grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_unitsHelpButton = new_help_button(this);
    m_grid->Add(m_unitsHelpButton, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_nameBox->Bind(wxEVT_TEXT, &wxPelgorEquationEditor_VariableName::OnNameChanged, this);
    m_nameBox->Bind(wxEVT_TEXT_ENTER, &wxPelgorEquationEditor_VariableName::OnNameChanged, this);
    m_backButton->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_VariableName::OnHistoryBack, this);
    m_backButton->Bind(wxEVT_RIGHT_DOWN, &wxPelgorEquationEditor_VariableName::OnHistoryMenuBack, this);
    m_forwardButton->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_VariableName::OnHistoryForward, this);
    m_forwardButton->Bind(wxEVT_RIGHT_DOWN, &wxPelgorEquationEditor_VariableName::OnHistoryMenuForward, this);
    nameHelp->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_VariableName::OnNameHelp, this);
    // Picking from the list and typing are separate events, so both lead to the same handler. One
    // pick may raise both, which merely sets the same change flag again.
    m_unitsBox->Bind(wxEVT_COMBOBOX, &wxPelgorEquationEditor_VariableName::OnUnitsChanged, this);
    m_unitsBox->Bind(wxEVT_TEXT, &wxPelgorEquationEditor_VariableName::OnUnitsChanged, this);
    m_checkUnitsButton->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_VariableName::OnCheckUnits, this);
    m_unitsHelpButton->Bind(wxEVT_BUTTON, &wxPelgorEquationEditor_VariableName::OnUnitsHelp, this);

    ApplyEditorFont();
}

// A null name shows as an empty box. ChangeValue sends no text event, and m_filling guards the
// handler as well, so showing a variable never marks its equation as changed.
void wxPelgorEquationEditor_VariableName::SetVariableName(const char *name)
{
    m_filling = true;
    m_shownName = wxString::FromUTF8(name ? name : "");
    m_nameBox->ChangeValue(m_shownName);
    UpdateHistoryButtons();
    // the name is changed on the sketch, never here
    m_nameBox->Disable();
    m_filling = false;
}

void wxPelgorEquationEditor_VariableName::UpdateHistoryButtons()
{
    if (m_backButton) m_backButton->Enable(m_topWindow->CanMoveBackInEquationHistory());
    if (m_forwardButton) m_forwardButton->Enable(m_topWindow->CanMoveForwardInEquationHistory());
}

wxString wxPelgorEquationEditor_VariableName::GetVariableName() const { return m_nameBox->GetValue(); }

int wxPelgorEquationEditor_VariableName::CopyVariableName(char *buffer, size_t size) const
{
    return copy_utf8_into(m_nameBox->GetValue(), buffer, size);
}

// Excludes the terminating zero, so a buffer for CopyVariableName needs one byte more than this.
int wxPelgorEquationEditor_VariableName::GetVariableNameLength() const { return utf8_length(m_nameBox->GetValue()); }

void wxPelgorEquationEditor_VariableName::SetFocusToName() { m_nameBox->SetFocus(); }

bool wxPelgorEquationEditor_VariableName::DoesATextControlHaveFocus() const
{
    wxWindow *focus = wxWindow::FindFocus();
    if (!focus) return false;
    if (focus == m_nameBox) return true;
    // the combo box's focus lies in its inner entry
    return m_unitsBox && (focus == m_unitsBox || focus->GetParent() == m_unitsBox);
}

// Adds to the caller's set without clearing it, so several panels can collect into the same one.
void wxPelgorEquationEditor_VariableName::AddTextControls(std::set<wxWindow *> &windows)
{
    windows.insert(m_nameBox);
    if (m_unitsBox) windows.insert(m_unitsBox);
}

void wxPelgorEquationEditor_VariableName::ApplyEditorFont()
{
    for (wxWindow *box : {static_cast<wxWindow *>(m_nameBox), static_cast<wxWindow *>(m_unitsBox)})
        if (box) m_editor->ApplyEditorFontTo(box);
    // A new font can change the height the boxes need, so the panel is laid out again.
    Layout();
}

void wxPelgorEquationEditor_VariableName::OnNameChanged(wxCommandEvent &)
{
    // Text set by a history step, by this panel or by the frame while it opens a variable is not
    // the user's edit and must not raise the equation flag.
    if (m_navigating || m_filling || m_editor->GetPopulatingFlag()) return;
    m_editor->MarkModified(change_equation, 1);
}

// EditVariableEquation returns once the variable is shown, so the flag covers the whole opening,
// including any refill of this panel. Its result is ignored: the flag is cleared after a refusal
// too. A symbol of 0 opens nothing, so callers pass on the result of a history move untested.
void wxPelgorEquationEditor_VariableName::Navigate(uint32_t symbol)
{
    m_navigating = true;
    m_topWindow->EditVariableEquation(symbol, -1, 0);
    m_navigating = false;
}

void wxPelgorEquationEditor_VariableName::OnHistoryBack(wxCommandEvent &)
{
    // Set before the marker moves, so that the move itself also counts as navigation; Navigate
    // clears the flag afterwards.
    m_navigating = true;
    uint32_t symbol = m_topWindow->MoveBackInEquationHistory();
    Navigate(symbol);
}

void wxPelgorEquationEditor_VariableName::OnHistoryForward(wxCommandEvent &)
{
    m_navigating = true;
    uint32_t symbol = m_topWindow->MoveForwardInEquationHistory();
    Navigate(symbol);
}

void wxPelgorEquationEditor_VariableName::OnHistoryMenuBack(wxMouseEvent &) { ShowHistoryMenu(true); }

void wxPelgorEquationEditor_VariableName::OnHistoryMenuForward(wxMouseEvent &) { ShowHistoryMenu(false); }

void wxPelgorEquationEditor_VariableName::FillHistoryMenu(wxMenu *menu, bool backward)
{
    m_topWindow->AppendEquationHistoryToMenu(menu, backward);
    menu->AppendSeparator();
    menu->Append(clear_history_id, GetMessageText(key_eqed_clear_history), wxString());
}

void wxPelgorEquationEditor_VariableName::ShowHistoryMenu(bool backward)
{
    // The pointer position is read first, in screen coordinates, then turned into this panel's
    // coordinates, since PopupMenu is called on the panel and not on the button that was clicked.
    const wxPoint mouse = wxGetMousePosition();
    // The menu can live on the stack because PopupMenu returns only after it has closed.
    wxMenu menu;
    menu.Bind(wxEVT_MENU, &wxPelgorEquationEditor_VariableName::OnHistoryMenu, this);
    FillHistoryMenu(&menu, backward);
    PopupMenu(&menu, ScreenToClient(mouse));
}

void wxPelgorEquationEditor_VariableName::OnHistoryMenu(wxCommandEvent &event)
{
    auto *menu = dynamic_cast<wxMenu *>(event.GetEventObject());
    if (!menu) return;
    if (event.GetId() == clear_history_id) {
        m_topWindow->ClearEquationHistory();
        // The buttons are disabled directly rather than through UpdateHistoryButtons, since
        // clearing the history leaves the marker's value as it was.
        m_backButton->Disable();
        m_forwardButton->Disable();
        return;
    }
    wxMenuItem *item = menu->FindItem(event.GetId());
    long index = 0;
    // The entry's index travels in the item's help string. With "3", the marker goes to 3 and
    // entry 3 is opened. An item without a decimal number there is ignored.
    if (!item || !item->GetHelp().ToLong(&index, 10)) return;
    m_navigating = true;
    // The marker is moved before the variable opens, so the history already points at the chosen
    // entry while the editor fills.
    m_topWindow->SetEquationHistoryCurrentMarker(static_cast<int>(index));
    Navigate(m_topWindow->GetEquationHistoryEntry(static_cast<int>(index)));
}

void wxPelgorEquationEditor_VariableName::OnNameHelp(wxCommandEvent &)
{
    open_documentation_page("documentation/ref_variable_names.html");
}

// --- the units row

void wxPelgorEquationEditor_VariableName::PopulateUnits()
{
    // Clearing and refilling the box may send text events; the flag keeps OnUnitsChanged from
    // recording them as a change of units.
    m_filling = true;
    if (m_unitsBox) {
        const bool enable = PopulateUnitsComboBox(m_topWindow, m_editor, m_unitsBox);
        for (wxWindow *w : {static_cast<wxWindow *>(m_unitsLabel), static_cast<wxWindow *>(m_unitsBox),
                            static_cast<wxWindow *>(m_checkUnitsButton), static_cast<wxWindow *>(m_unitsHolder)})
            w->Enable(enable);
        m_unitsHelpButton->Enable(enable);
        if (enable) enable_help_button(m_unitsHelpButton);
        Layout();
        // Has to follow the enabling above: the colour depends on IsEnabled, which is false for
        // the box as long as its holder is disabled.
        UpdateUnitsBackground();
    }
    m_filling = false;
}

bool wxPelgorEquationEditor_VariableName::PopulateUnitsComboBox(wxPelgorEquationTopHost *topWindow,
                                                                wxPelgorEquationEditorHost *editor, wxComboBox *box)
{
    model_hnd model = topWindow->GetCurrentModel();
    const uint32_t symbol = editor->GetSymbolTableIndex();
    // Symbol 0 means no variable. The box keeps its old list and text here, and false tells the
    // caller to disable the rest of the row.
    if (!model || !symbol || !sym_entry(model, symbol)) {
        box->Disable();
        return false;
    }
    box->Clear();
    box->Append(wxS("Dmnl"));
    // the units some variable has: a unit the model once had and no variable keeps (the
    // Month of a new model set to Year) is no choice
    std::set<uint32_t> used;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++)
        if (const tag_sym_entry *e = sym_entry(model, model_head(model)->sorted_symbols[i]); e && e->units)
            used.insert(e->units);
    // Walks the model's linked list of units, where offset 0 ends it. With records 40 and 88 and
    // variables using only 88, just the text of 88 is added. Dmnl is skipped because it already
    // stands in the list, and a record that cannot be found ends the walk.
    for (uint32_t off = units_list_first(model); off;) {
        const wxString text = wxString::FromUTF8(units_text(model, off));
        if (text != wxS("Dmnl") && used.count(off)) box->Append(text);
        tag_units_rec *rec = units_record(model, off);
        off = rec ? rec->next : 0;
    }
    tag_hblk_head **block = editor->GetEditBlock();
    const tag_seq_head *head = seq_head(block);
    // The text shown comes from the edit block and not from the model, so units changed but not
    // yet saved are kept. Without a block head the box is left empty.
    box->ChangeValue(head ? wxString::FromUTF8(seq_text(block, head->units)) : wxString());
    box->Enable();
    return true;
}

void wxPelgorEquationEditor_VariableName::UpdateUnitsBackground()
{
    // A disabled row has no variable to give units to, so its empty box is not marked as a
    // problem.
    if (m_unitsBox->GetValue().empty() && m_unitsBox->IsEnabled())
        m_unitsHolder->SetBackgroundColour(get_display_colour(wxColour(255, 0, 0)));
    else
        m_unitsHolder->SetBackgroundColour(m_savedUnitsBackground);
    m_unitsHolder->Refresh();
}

wxString wxPelgorEquationEditor_VariableName::GetUnits() const { return m_unitsBox->GetValue(); }

int wxPelgorEquationEditor_VariableName::GetUnitsLength() const { return utf8_length(m_unitsBox->GetValue()); }

int wxPelgorEquationEditor_VariableName::CopyUnits(char *buffer, size_t size) const
{
    return copy_utf8_into(m_unitsBox->GetValue(), buffer, size);
}

void wxPelgorEquationEditor_VariableName::OnUnitsChanged(wxCommandEvent &)
{
    if (m_filling) return;
    m_editor->MarkModified(change_units, 1);
    UpdateUnitsBackground();
}

void wxPelgorEquationEditor_VariableName::OnCheckUnits(wxCommandEvent &)
{
    // Tested before anything else, because both the save and the check below touch the model,
    // which a run holds.
    if (m_topWindow->IsRunInProgress()) {
        ask(this, key_run_in_progress, wxString(), wxString(), wxOK | wxICON_INFORMATION);
        return;
    }
    // the check reads the model, so the edited equation goes there first, whatever comes of it
    m_editor->SaveEquationToModel();
    // Model, block and symbol are read after the save, so the check works on what the save left
    // behind.
    model_hnd model = m_topWindow->GetCurrentModel();
    tag_hblk_head **block = m_editor->GetEditBlock();
    const uint32_t symbol = block ? seq_head(block)->symbol : 0;
    const tag_sym_entry *entry = model && symbol ? sym_entry(model, symbol) : nullptr;
    tag_units_value *computed = nullptr;
    // There are three outcomes: nonzero means the units agree; zero with computed set means other
    // units were found; zero with computed null means none could be worked out. A missing variable
    // or equation falls into the last case.
    const int agrees = entry && entry->first_equation ? check_equation_units(model, entry->first_equation, &computed, 1) : 0;
    if (agrees) {
        ask(this, key_eqed_units_agree, wxString(), wxString(), wxOK | wxICON_INFORMATION);
        return;
    }
    if (!computed) {
        ask(this, key_eqed_units_unknown, wxString(), wxString(), wxOK | wxICON_INFORMATION);
        return;
    }
    const wxString text = wxString::FromUTF8(units_text_of_equation(model, computed));
    // An empty box is filled without a question. With Year in the box and Month computed, the user
    // is asked first, and any answer but yes leaves Year in place.
    if (!m_unitsBox->GetValue().empty() &&
        ask(this, key_eqed_units_replace, m_unitsBox->GetValue(), text, wxYES_NO | wxICON_QUESTION) != wxID_YES)
        return;
    // ChangeValue sends no event, so the work of OnUnitsChanged, the flag and the colour, is done
    // by hand below. The new units are only flagged as changed here; the model gets them at a
    // later save.
    m_filling = true;
    m_unitsBox->ChangeValue(text);
    m_filling = false;
    m_editor->MarkModified(change_units, 1);
    UpdateUnitsBackground();
}

void wxPelgorEquationEditor_VariableName::OnUnitsHelp(wxCommandEvent &)
{
    open_documentation_page("documentation/ref_units_check.html");
}
