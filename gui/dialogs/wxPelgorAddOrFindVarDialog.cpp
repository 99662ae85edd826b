// The variable picker dialog.
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"

#include <string>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/dialogs/wxPelgorLookupEditorDialog.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

namespace {

// The kind boxes in their grid order, each with the filter box it switches.
struct kind_box {
    // The message key of the box's caption; GetMessageText turns it into words when the box is
    // made.
    long label;
    variable_box box;
};
// Row k describes kindBoxes[k], and kind_index names the same rows, so the table and the enum must
// keep one order and change together. The box column lets the filter number its kinds differently
// from the grid.
const kind_box kind_table[add_or_find_kind_boxes] = {
    {key_vl_constants, box_constants},     {key_vl_levels, box_levels},
    {key_vl_auxiliaries, box_auxiliaries}, {key_vl_lookups, box_lookups},
    {key_vl_gaming, box_gaming},           {key_vl_exogenous, box_exogenous},
    {key_vl_data, box_data},               {key_vl_unchangeable, box_unchangeable},
    {key_vl_initials, box_initials},       {key_vl_time_bases, box_time_bases},
    {key_vl_constraints, box_constraints}, {key_vl_test_inputs, box_test_inputs},
    {key_vl_unplaced, box_unplaced},
};
// k_unplaced must stay last: loops that stop before it mean the twelve real kinds, 0 to 11.
enum kind_index { k_const, k_level, k_aux, k_lookup, k_gaming, k_exg, k_data, k_unchangeable, k_initial, k_time_base,
                  k_constraint, k_test_input, k_unplaced };

// Modes 7, 8 and 9 tick the same kinds as 2, 4 and 5 and add a value beside the name. Both the
// splitting of the start text and the making of valueText rest on this test, so they cannot
// disagree.
bool has_value_field(unsigned mode) { return mode >= 7 && mode <= 9; }

}  // namespace

// Builds the whole dialog without showing it; the caller runs ShowModal and then reads the
// getters. The order matters: the start text is split before CreateControls puts it into the
// fields, and the sizer fits the dialog before it is centred or compared with the screen.
wxPelgorAddOrFindVarDialog::wxPelgorAddOrFindVarDialog(unsigned mode, wxWindow *parent, model_hnd model,
                                                       bool subscripts, const wxString &text, const wxString &title,
                                                       const wxPoint &pos)
    : mode(mode), subscripts(subscripts), model(model ? model : session_model())
{
    if (has_value_field(mode)) {
        double number;
        // Only the two texts are kept for the fields; the parsed number is not used.
        SplitNameValue(text, initialName, &initialValue, number);
    } else {
        initialName = text;
    }
    initialName.Trim(true).Trim(false);
    // A start point above the top edge is pulled down to 0, so (300, -20) becomes (300, 0).
    // wxDefaultPosition is (-1, -1) and has to pass unchanged to keep its meaning.
    wxPoint at(pos.x, pos.y < 0 && pos != wxDefaultPosition ? 0 : pos.y);
    // Keeps the controls' command events from travelling on to the handlers of the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // callers pass menu labels: their mnemonic and shortcut do not belong in a title
    Create(parent, wxID_ANY, wxStripMenuCodes(title), at, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    if (pos == wxDefaultPosition) Centre();
    // opened at the pointer near the bottom of the screen, it moves up to show whole
    const int display = wxDisplay::GetFromWindow(this);
    // A dialog that lies on no display gives wxNOT_FOUND; the first display is measured instead.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxRect placed = GetRect();
    // With a screen whose last row is 1039, a dialog 400 high placed at 800 would end at 1199, so
    // it moves up to 1039 - 400 = 639.
    if (placed.GetBottom() > area.GetBottom()) Move(placed.x, area.GetBottom() - placed.height);
    if (pos == wxDefaultPosition) return;
    // window managers that place dialogs themselves centre this one on its parent when it
    // is first shown: once shown it is moved back to where it was asked for
    const wxPoint wanted = GetPosition();
    // wanted is captured by value because the constructor has returned by the time the event
    // arrives. CallAfter puts the move behind the handling of the show event itself.
    Bind(wxEVT_SHOW, [this, wanted](wxShowEvent &event) {
        event.Skip();
        if (event.IsShown()) CallAfter([this, wanted] { Move(wanted); });
    });
}

// Makes the controls, then the sizers, then applies the mode and binds the handlers.
// RefreshVariableList reads the filter text, the kind boxes and the group choice, so the first
// fill comes last, when they all exist and hold their starting values.
void wxPelgorAddOrFindVarDialog::CreateControls()
{
    auto *outerBox = new wxStaticBox(this, wxID_ANY, wxStripMenuCodes(GetMessageText(key_find_variable)), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("groupBox"));
    filterText = new wxTextCtrl(outerBox, wxID_ANY, initialName, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                wxDefaultValidator, wxS("text"));
    if (has_value_field(mode))
        valueText = new wxTextCtrl(outerBox, wxID_ANY, initialValue, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    auto *clear = new wxBitmapButton(outerBox, wxID_ANY, LoadToolBitmap(wxS("clear.svg"), 16, 16), wxDefaultPosition,
                                     wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    clear->SetToolTip(GetMessageText(key_picker_clear_filter));
    if (subscripts) {
        subscriptLabel = new wxStaticText(outerBox, wxID_STATIC, GetMessageText(key_vl_element), wxDefaultPosition,
                                          wxDefaultSize, 0, wxS("staticText"));
        subscriptChoice = new wxChoice(outerBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                       wxDefaultValidator, wxS("choice"));
        // ranges have no elements in this engine: a name never has a subscript to choose
        subscriptLabel->Disable();
        subscriptChoice->Disable();
    }
    variableList = new wxListBox(outerBox, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(500, 200)), 0, nullptr,
                                 wxLB_SINGLE, wxDefaultValidator, wxS("listBox"));
    kindPane = new wxCollapsiblePane(outerBox, wxID_ANY, GetMessageText(key_vl_types_hint), wxDefaultPosition,
                                     wxDefaultSize, wxCP_DEFAULT_STYLE, wxDefaultValidator, wxS("collapsiblePane"));
    wxWindow *pane = kindPane->GetPane();
    auto *all = new wxButton(pane, wxID_ANY, GetMessageText(key_lookup_select_all_kinds), wxDefaultPosition,
                             wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    auto *none = new wxButton(pane, wxID_ANY, GetMessageText(key_lookup_select_no_kinds), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    for (int i = 0; i < add_or_find_kind_boxes; i++)
        kindBoxes[i] = new wxCheckBox(pane, wxID_ANY, GetMessageText(kind_table[i].label), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    groupChoice = new wxChoice(pane, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                               wxS("choice"));
    // Row 0 stands for all groups, and RefreshVariableList takes a later row's text as a group
    // name, so this row must stay first.
    groupChoice->Append(GetMessageText(key_vl_all_groups));
    for (const wxString &group : model_group_names(model)) groupChoice->Append(group);
    groupChoice->SetSelection(0);

    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(outerBox, wxID_STATIC, GetMessageText(key_vl_filter)), wxSizerFlags().CentreVertical().Border());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(filterText, wxSizerFlags(2).CentreVertical().Border());
    // valueText is null outside modes 7 to 9, so code that uses it has to test it first, as here.
    if (valueText) {
        row->Add(new wxStaticText(outerBox, wxID_STATIC, wxS("=")), wxSizerFlags().CentreVertical().Border());
        row->Add(valueText, wxSizerFlags(1).CentreVertical().Border());
    }
    grid->Add(row, wxSizerFlags().Expand());
    grid->Add(clear, wxSizerFlags().CentreVertical().Border());
    if (subscripts) {
        grid->Add(subscriptLabel, wxSizerFlags().CentreVertical().Border());
        grid->Add(subscriptChoice, wxSizerFlags().Expand().Border());
        // Fills the third cell of the subscript row, below the clear button.
        grid->AddSpacer(0);
    }
    auto *kinds = new wxFlexGridSizer(2, 0, 0);
    for (wxCheckBox *box : kindBoxes) kinds->Add(box, wxSizerFlags().Border(wxALL, 2));
    auto *paneSizer = new wxBoxSizer(wxVERTICAL);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(all, wxSizerFlags().Border());
    buttons->Add(none, wxSizerFlags().Border());
    paneSizer->Add(buttons);
    paneSizer->Add(kinds, wxSizerFlags().Border(wxALL, 2));
    auto *groupRow = new wxBoxSizer(wxHORIZONTAL);
    groupRow->Add(new wxStaticText(pane, wxID_STATIC, GetMessageText(key_vl_group)), wxSizerFlags().CentreVertical().Border());
    groupRow->Add(groupChoice, wxSizerFlags(1).Expand().Border());
    paneSizer->Add(groupRow, wxSizerFlags().Expand());
    pane->SetSizer(paneSizer);

    auto *box = new wxStaticBoxSizer(outerBox, wxVERTICAL);
    box->Add(grid, wxSizerFlags().Expand());
    box->Add(variableList, wxSizerFlags(1).Expand().Border());
    box->Add(kindPane, wxSizerFlags().Expand().Border());
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, wxSizerFlags(1).Expand().Border());
    auto *okCancel = new wxStdDialogButtonSizer();
    okCancel->AddButton(new wxButton(this, wxID_OK, GetMessageText(key_ok_button)));
    okCancel->AddButton(new wxButton(this, wxID_CANCEL));
    okCancel->Realize();
    top->Add(okCancel, wxSizerFlags().Centre().Border());
    SetSizer(top);

    ApplyMode();
    filterText->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { RefreshVariableList(); });
    filterText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { Accept(); });
    if (valueText) valueText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { Accept(); });
    // Clear sends a text event, unlike ChangeValue, so the handler bound above filters the list
    // again.
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { filterText->Clear(); });
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllKinds(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetAllKinds(false); });
    for (int i = 0; i < add_or_find_kind_boxes; i++)
        kindBoxes[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent &) {
            // the unplaced box stands alone: it and the kinds exclude each other
            if (kindBoxes[i]->GetValue()) {
                if (i == k_unplaced) {
                    // SetValue sends no check box event, so clearing the other boxes does not run
                    // this handler for them; the single refresh below covers them all.
                    for (int k = 0; k < k_unplaced; k++) kindBoxes[k]->SetValue(false);
                } else {
                    kindBoxes[k_unplaced]->SetValue(false);
                }
            }
            RefreshVariableList();
        });
    groupChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { RefreshVariableList(); });
    variableList->Bind(wxEVT_LISTBOX, &wxPelgorAddOrFindVarDialog::OnListClick, this);
    variableList->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorAddOrFindVarDialog::OnListDoubleClick, this);
    // These handlers take the place of wxDialog's own OK and Cancel handling and do not Skip, so
    // ShowModal returns 4 or 16, not wxID_OK or wxID_CANCEL.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Accept(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Cancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Cancel(); });
    Bind(wxEVT_CHAR_HOOK, &wxPelgorAddOrFindVarDialog::OnCharHook, this);
    RefreshVariableList();
}

// Ticks the mode's kinds and decides whether the user can see and change them. The ticks filter
// the list even while the pane is hidden: mode 2 lists by constants and lookups and shows no boxes
// to alter that. Modes 11 and 12 open the pane at once, while 0 and 10 show it collapsed.
void wxPelgorAddOrFindVarDialog::ApplyMode()
{
    std::vector<int> ticked;
    bool paneShown = false, expanded = false;
    switch (mode) {
    case 0:
        for (int k = 0; k < k_unplaced; k++) ticked.push_back(k);
        paneShown = true;
        break;
    case 1: case 3: ticked = {k_lookup}; break;
    case 2: case 7: ticked = {k_const, k_lookup}; break;
    case 4: case 8: ticked = {k_gaming, k_lookup}; break;
    case 5: case 9: ticked = {k_const, k_gaming, k_lookup}; break;
    case 6: ticked = {k_lookup, k_time_base}; break;
    case 10:
        ticked = {k_level, k_aux, k_initial};
        paneShown = true;
        // Mode 10 leaves only levels, auxiliaries and initials to choose from. SetAllKinds passes
        // over disabled boxes, so its two buttons keep to this limit as well.
        for (int k = 0; k < add_or_find_kind_boxes; k++)
            if (k != k_level && k != k_aux && k != k_initial) kindBoxes[k]->Disable();
        break;
    case 11: ticked = {k_exg}; paneShown = expanded = true; break;
    case 12: ticked = {k_exg, k_data}; paneShown = expanded = true; break;
    // The assert reports only in builds that have asserts on; execution then goes on with no kind
    // ticked and the pane hidden.
    default: wxFAIL_MSG(wxS("wxPelgorAddOrFindVarDialog: mode out of range")); break;
    }
    for (int k : ticked) kindBoxes[k]->SetValue(true);
    kindPane->Show(paneShown);
    kindPane->Enable(paneShown);
    kindPane->Collapse(!expanded);
}

// Both buttons clear the unplaced box, which cannot stand beside the kinds: in mode 0 the
// select-all button ticks twelve boxes and leaves the thirteenth empty. The list is refreshed once
// at the end, since SetValue sends no events.
void wxPelgorAddOrFindVarDialog::SetAllKinds(bool on)
{
    for (int k = 0; k < add_or_find_kind_boxes; k++)
        if (kindBoxes[k]->IsEnabled()) kindBoxes[k]->SetValue(on && k != k_unplaced);
    RefreshVariableList();
}

// Rebuilds the list from the present state of the controls, so a handler needs only this one call
// after a change. The names pass the filter, then the caller's leftOut test, and last a row is
// selected for the typed text. Without a model the list is empty.
void wxPelgorAddOrFindVarDialog::RefreshVariableList()
{
    // Holds back painting until the method returns, so the list is not seen emptying and filling
    // again.
    wxWindowUpdateLocker freeze(this);
    tag_variable_filter filter;
    // filter.on is indexed by variable_box, not by grid position, so it is cleared as a whole
    // first and then set through kind_table.
    for (bool &on : filter.on) on = false;
    for (int k = 0; k < add_or_find_kind_boxes; k++) filter.on[kind_table[k].box] = kindBoxes[k]->GetValue();
    filter.text = filterText->GetValue();
    // Row 0 (all groups) and no selection (-1) both leave filter.group as the filter was
    // constructed.
    if (groupChoice->GetSelection() > 0) filter.group = groupChoice->GetStringSelection();
    std::vector<wxString> names = model ? filter_variable_names(model, 0, filter, {}) : std::vector<wxString>{};
    if (leftOut)
        std::erase_if(names, [&](const wxString &name) {
            std::string text(name.utf8_str());
            // The test gets find_symbol's result as it is, so it has to cope with a name that
            // finds no symbol; the one in ShowVariablePicker leaves symbol 0 out.
            return leftOut(find_symbol(model, text.data(), 0));
        });
    variableList->Clear();
    for (const wxString &name : names) variableList->Append(name);
    // pick is an index into names, so it may be worked out only after leftOut has removed its
    // rows.
    int pick = variable_list_pick(names, filter.text);
    if (pick >= 0) {
        variableList->SetSelection(pick);
    } else if (!names.empty()) {
        variableList->SetSelection(0);  // scrolled to the top, nothing chosen
        variableList->SetSelection(wxNOT_FOUND);
    }
}

// The constructor has already filled the list without this test, hence the second fill. out is
// kept as long as the dialog and runs for each filtered name at every refresh, so whatever it
// captures must live that long too.
void wxPelgorAddOrFindVarDialog::LeaveOut(std::function<bool(uint32_t)> out)
{
    leftOut = std::move(out);
    RefreshVariableList();
}

void wxPelgorAddOrFindVarDialog::OnListClick(wxCommandEvent &event)
{
    // Control held: the click only selects; a plain click copies the row to the filter box
    if (wxGetKeyState(WXK_CONTROL)) return;
    wxString name = event.GetString();
    if (name.empty()) return;
    // ChangeValue sends no text event, so the list keeps its rows and the clicked one stays
    // selected. SetValue would filter the list again by the full name.
    filterText->ChangeValue(name);
}

void wxPelgorAddOrFindVarDialog::OnListDoubleClick(wxCommandEvent &event)
{
    wxString name = event.GetString();
    if (name.empty()) return;
    // A double click chooses nothing in these modes; the dialog ends only through OK, Enter or one
    // of the ways to cancel.
    if (mode == 4 || mode == 6 || mode == 11 || mode == 12) return;
    // Mode 1 opens the lookup for editing instead of choosing it, and the picker is still open
    // when the editor closes.
    if (mode == 1) {
        if (!model) {
            wxMessageBox(GetMessageText(key_picker_no_model), GetMessageText(key_caption), wxOK | wxCENTRE, this);
            return;
        }
        wxPelgorLookupEditorDialog editor(LookupEditorHost(), this, lookup_mode_picker, name);
        editor.ShowModal();  // its edits reach the model as they are made
        return;
    }
    filterText->ChangeValue(name);
    // With a subscript field the double click only fills the filter box and the picker stays open;
    // without one it accepts at once.
    if (!subscripts) Accept();
}

// The search begins at the parent, not at the picker itself, and the nearest window that is also a
// host wins.
wxPelgorLookupEditorHost *wxPelgorAddOrFindVarDialog::LookupEditorHost() const
{
    // the lookup editor takes its model from the window the picker was opened over
    for (wxWindow *w = GetParent(); w; w = w->GetParent())
        if (auto *host = dynamic_cast<wxPelgorLookupEditorHost *>(w)) return host;
    return nullptr;
}

// The hook sees a key before the focused control does, so Escape and Ctrl+W cancel from inside a
// text field too. Other keys have to be skipped on, or typing would no longer reach the fields.
void wxPelgorAddOrFindVarDialog::OnCharHook(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE || (event.GetKeyCode() == 'W' && event.ControlDown())) {
        Cancel();
        return;
    }
    event.Skip();
}

// OK, Enter in either text field and a double click end here. An empty name is accepted as well;
// ShowVariablePicker turns that into false for its callers.
void wxPelgorAddOrFindVarDialog::Accept()
{
    // the row the list selected for the typed part of a name is the choice; the typed text
    // only when no row is selected
    int row = variableList->GetSelection();
    chosenName = row != wxNOT_FOUND ? variableList->GetString(row) : filterText->GetValue();
    chosenName.Trim(true).Trim(false);
    if (valueText) extraText = valueText->GetValue();
    // Without subscripts nothing is looked up, so GetVariableNumber keeps UINT32_MAX and
    // GetVariableOffset keeps -1 even after an accepted name.
    if (subscripts && model) {
        std::string name(chosenName.utf8_str());
        symbol = find_symbol(model, name.data(), 0);
        int64_t slot = -1;
        std::string reference(chosenName.utf8_str());
        // slot counts only when the lookup reports success; otherwise -1 says that the name has no
        // slot.
        valueSlot = var_slot_from_name(model, reference.c_str(), nullptr, &slot, 1, 0) ? slot : -1;
    }
    EndModal(add_or_find_accepted);
}

// Serves the Cancel button, Escape, Ctrl+W and the close box. EndModal may be called only on a
// dialog that ShowModal is running, hence the test.
void wxPelgorAddOrFindVarDialog::Cancel()
{
    symbol = UINT32_MAX;
    if (IsModal()) EndModal(add_or_find_cancelled);
}
