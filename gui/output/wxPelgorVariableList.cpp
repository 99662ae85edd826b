// The variables page, the views page and the selection-history pane: building the
// controls, refilling the list through the shared filters, and the handlers that pick,
// find and save variables and show views.
#include "gui/output/wxPelgorVariableList.h"

#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>
#include <wx/wupdlock.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/output/control_page_host.h"
#include "gui/output/view_list_filter.h"

// Builds and runs one list page in three forms chosen by m_kind: 0 lists variables with an element
// choice, 1 lists views with a variable choice, and 2 lists the selection history. A change in a
// filter control sets m_updateReason, calls UpdateControls to refill the list, and resets the
// reason; the refill reads it to decide which selections survive. Picks, finds and history changes
// go to the host. The host may be null: the model then comes from the session, and picking and
// finding do nothing.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorVariableList, wxWindow);

namespace {

// Labels of the type boxes in the order of variable_box.
const long box_labels[n_variable_boxes] = {key_vl_constants,   key_vl_unchangeable, key_vl_levels,     key_vl_auxiliaries,
                                           key_vl_lookups,     key_vl_exogenous,    key_vl_data,       key_vl_initials,
                                           key_vl_constraints, key_vl_test_inputs,  key_vl_time_bases, key_vl_fvars,
                                           key_vl_unplaced,    key_vl_gaming};
// The order the boxes are laid out in: the unplaced box last.
const variable_box layout_order[n_variable_boxes] = {
    box_constants, box_unchangeable, box_levels,    box_auxiliaries, box_lookups, box_exogenous, box_data,
    box_initials,  box_constraints,  box_test_inputs, box_time_bases, box_fvars,  box_gaming,    box_unplaced};

// Asked anew at each use, so the page holds no model handle of its own that could outlive a change
// of model.
model_hnd host_model(control_page_host *host) { return host ? host->GetCurrentModel() : session_model(); }

// List entries may carry subscripts, which are cut before the lookup: "Sales[North]" is looked up
// as "Sales". A null model or an empty name gives 0, which the callers treat as no symbol.
uint32_t symbol_named(model_hnd model, const wxString &name)
{
    std::string text(name.BeforeFirst('[').utf8_str());
    return model && !text.empty() ? find_symbol(model, text.data(), 0) : 0;
}

// On macOS WXK_CONTROL stands for the Command key. The keyboard is asked directly because the
// command events handled here carry no modifier state.
bool control_key_down() { return wxGetKeyState(WXK_CONTROL); }
}  // namespace

// Host and kind have to be set before Create, since CreateControls reads both to decide what to
// build.
wxPelgorVariableList::wxPelgorVariableList(control_page_host *host, int kind, wxWindow *parent, wxWindowID id,
                                           const wxString &caption, const wxPoint &pos, const wxSize &size, long style)
    : m_host(host), m_kind(kind)
{
    Create(parent, id, caption, pos, size, style);
}

// The caption argument is not used; the group's title comes from m_kind. If the window cannot be
// created, no controls are built and false is returned.
bool wxPelgorVariableList::Create(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                                  const wxSize &size, long style)
{
    // the page's command events stop here, so the tools' ids never reach the main window
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWindow::Create(parent, id, pos, size, style, wxS("panel"))) return false;
    CreateControls();
    // The sizer exists only once CreateControls has run, and the minimum size has to be known
    // before the page is centred.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre();
    after_create_controls_hook(this);
    return true;
}

model_hnd wxPelgorVariableList::Model() const { return host_model(m_host); }

// Which members exist depends on m_kind: the type boxes and group choice for 0 and 2, the element
// choice for 0, the variable choice for 1. Code shared between kinds must test the kind or the
// pointer first. The choices for groups and variables are filled here, but the list stays empty
// until UpdateControls.
void wxPelgorVariableList::CreateControls()
{
    const bool typed = m_kind != 1;
    auto *top = new wxBoxSizer(wxHORIZONTAL);
    const long caption = m_kind == 2 ? key_variable_list : m_kind == 1 ? key_views_tab : key_vars_page;
    auto *outer = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(caption));
    wxWindow *box = outer->GetStaticBox();
    // children of the static box, so a screen reader finds them inside the group
    auto *fields = new wxFlexGridSizer(2, 0, 0);
    fields->AddGrowableCol(1);
    const long filterKey = typed ? key_vl_filter : key_vw_filter;
    m_filterLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(filterKey));
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would not
    // pick the selected entry.
    m_filterField = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_filterField->SetName(GetMessageText(filterKey));
    fields->Add(m_filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fields->Add(m_filterField, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (m_kind == 0) {
        fields->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_vl_element)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_elementChoice = new wxChoice(box, wxID_ANY);
        m_elementChoice->SetName(GetMessageText(key_vl_element));
        // Enabled by OnVarsListSelectionChange once a subscripted variable is selected.
        m_elementChoice->Disable();
        fields->Add(m_elementChoice, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    } else if (m_kind == 1) {
        fields->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_vw_variable)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_variableChoice = new wxChoice(box, wxID_ANY);
        m_variableChoice->SetName(GetMessageText(key_vw_variable));
        fields->Add(m_variableChoice, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        PopulateVariablesCombo();
    }
    outer->Add(fields, 0, wxEXPAND, 0);

    auto *row = new wxBoxSizer(wxHORIZONTAL);
    auto *column = new wxBoxSizer(wxVERTICAL);
    if (typed) {
        column->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_vl_pick_hint)), 0, wxALL, 5);
        column->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_vl_find_hint)), 0, wxALL, 5);
    } else {
        column->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_vw_hint)), 0, wxALL, 5);
    }
    CreateListToolBar(box);
    column->Add(m_toolBar, 0, wxALL, 1);
    m_list = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    m_list->SetName(GetMessageText(caption));
    column->Add(m_list, 1, wxEXPAND | wxALL, 5);
    row->Add(column, 1, wxEXPAND, 0);

    // Declared out here because the handlers are bound further down; both stay null for the views
    // page, where the same typed test keeps them from being used.
    wxButton *all = nullptr, *none = nullptr;
    if (typed) {
        auto *show = new wxStaticBoxSizer(wxVERTICAL, box, GetMessageText(key_errlist_show_group));
        wxWindow *showBox = show->GetStaticBox();
        show->Add(new wxStaticText(showBox, wxID_STATIC, GetMessageText(key_vl_types_hint)), 1, wxALL, 5);
        auto *buttons = new wxBoxSizer(wxHORIZONTAL);
        all = new wxBitmapButton(showBox, wxID_ANY, LoadToolBitmap(wxS("select_all.svg"), 16, 16));
        all->SetToolTip(GetMessageText(key_errlist_select_all));
        all->SetName(GetMessageText(key_errlist_select_all));
        none = new wxBitmapButton(showBox, wxID_ANY, LoadToolBitmap(wxS("deselect_all.svg"), 16, 16));
        none->SetToolTip(GetMessageText(key_errlist_deselect_all));
        none->SetName(GetMessageText(key_errlist_deselect_all));
        buttons->Add(all, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        buttons->Add(none, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        show->Add(buttons, 0, wxEXPAND, 0);
        auto *grid = new wxFlexGridSizer(2, 0, 0);
        // Boxes are stored by their enum value, so the layout order can change freely. It must
        // still name every box, because the binding loop below and OnShowCheckBox use all of
        // m_boxes without a null test.
        for (variable_box b : layout_order) {
            m_boxes[b] = new wxCheckBox(showBox, wxID_ANY, GetMessageText(box_labels[b]));
            // The page starts with each type shown and the unplaced view off, the same state
            // SelectAllTypes(true) restores.
            m_boxes[b]->SetValue(b != box_unplaced);
            grid->Add(m_boxes[b], 0, wxALL, 5);
        }
        show->Add(grid, 0, wxEXPAND | wxALL, 5);
        auto *groups = new wxFlexGridSizer(2, 0, 0);
        groups->AddGrowableCol(1);
        groups->Add(new wxStaticText(showBox, wxID_STATIC, GetMessageText(key_vl_group)), 0, wxALL, 5);
        m_groupChoice = new wxChoice(showBox, wxID_ANY);
        m_groupChoice->SetName(GetMessageText(key_vl_group));
        groups->Add(m_groupChoice, 1, wxEXPAND | wxALL, 5);
        show->Add(groups, 0, wxEXPAND | wxALL, 5);
        row->Add(show, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        PopulateGroupsCombo(m_host, m_groupChoice);
    }
    outer->Add(row, 1, wxEXPAND, 0);
    top->Add(outer, 999, wxEXPAND | wxALL, 10);
    SetSizer(top);

    m_filterField->Bind(wxEVT_TEXT, &wxPelgorVariableList::OnFilterTextChange, this);
    m_filterField->Bind(wxEVT_TEXT_ENTER, &wxPelgorVariableList::OnFilterTextEnter, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorVariableList::OnVarsListDoubleClick, this);
    m_list->Bind(wxEVT_LISTBOX, &wxPelgorVariableList::OnVarsListSelectionChange, this);
    if (typed) {
        for (wxCheckBox *b : m_boxes) b->Bind(wxEVT_CHECKBOX, &wxPelgorVariableList::OnShowCheckBox, this);
        m_groupChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableList::OnGroupsComboChange, this);
        all->Bind(wxEVT_BUTTON, &wxPelgorVariableList::OnSelectAllTypes, this);
        none->Bind(wxEVT_BUTTON, &wxPelgorVariableList::OnDeselectAllTypes, this);
    } else {
        m_variableChoice->Bind(wxEVT_CHOICE, &wxPelgorVariableList::OnVariablesComboChange, this);
    }
    // Tool events climb from the tool bar through the static box to this page. All three ids are
    // bound for every kind; CreateListToolBar decides which tools can send them.
    Bind(wxEVT_MENU, &wxPelgorVariableList::OnSaveSelectionHistory, this, tool_save_list);
    Bind(wxEVT_MENU, &wxPelgorVariableList::OnClearSelectionHistory, this, tool_clear_history);
    Bind(wxEVT_MENU, &wxPelgorVariableList::OnFindSelectionHistory, this, tool_find);
}

// Each kind can save its list, only the history can be cleared, and the views page has no find.
// The static box is passed as parent so that the bar sits inside the group.
void wxPelgorVariableList::CreateListToolBar(wxWindow *parent)
{
    m_toolBar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORIZONTAL);
    m_toolBar->SetName(GetMessageText(key_save_tool));
    const int s = sketch_icon_size();
    // The one label serves as both the tool's text and its tooltip.
    auto add = [&](int id, const wchar_t *svg, long label) {
        m_toolBar->AddTool(id, GetMessageText(label), LoadToolBitmap(wxString(svg), s, s), GetMessageText(label));
    };
    add(tool_save_list, L"diskettecolor.svg", key_save_tool);
    if (m_kind == 2) add(tool_clear_history, L"clear.svg", key_errlist_deselect_all);
    if (m_kind != 1) add(tool_find, L"find.svg", key_errlist_find);
    // wxAuiToolBar lays out its tools in Realize, so it has to follow the last AddTool.
    m_toolBar->Realize();
}

// Callers that want a selection kept need more than keepSelection: the variable list also requires
// m_updateReason to be reason_double_click, and the view list ignores the argument.
void wxPelgorVariableList::UpdateControls(bool keepSelection)
{
    if (m_kind == 1) {
        UpdateViewList();
        return;
    }
    UpdateControls_VariableList(m_kind, m_host, m_list, m_boxes[box_constants], m_boxes[box_unchangeable],
                                m_boxes[box_levels], m_boxes[box_auxiliaries], m_boxes[box_lookups],
                                m_boxes[box_exogenous], m_boxes[box_data], m_boxes[box_initials],
                                m_boxes[box_constraints], m_boxes[box_test_inputs], m_boxes[box_time_bases],
                                m_boxes[box_fvars], m_boxes[box_unplaced], m_boxes[box_gaming], m_filterField,
                                m_groupChoice, m_updateReason, keepSelection);
}

// The variable choice is rebuilt before it is read. For any reason other than its own change or a
// double click this drops the chosen variable, so typing in the filter goes back to views of any
// variable.
void wxPelgorVariableList::UpdateViewList()
{
    wxWindowUpdateLocker freeze(this);
    PopulateVariablesCombo();
    m_list->Clear();
    model_hnd model = Model();
    uint32_t variable = 0;
    // Index 0 is the dashed entry, and no selection is -1; both leave variable at 0, meaning no
    // restriction.
    if (model && m_variableChoice->GetSelection() > 0)
        variable = symbol_named(model, m_variableChoice->GetStringSelection());
    for (const wxString &name : filter_view_names(model, m_filterField->GetValue(), variable)) m_list->Append(name);
    if (m_list->GetCount() > 0 && m_list->GetSelection() == wxNOT_FOUND) {
        // brings the top of the list into view without choosing anything
        m_list->SetSelection(0);
        m_list->SetSelection(wxNOT_FOUND);
    }
}

// Without a model the former entries stay. The dashed first entry has to remain at index 0, since
// UpdateViewList takes each later index for a real variable.
void wxPelgorVariableList::PopulateVariablesCombo()
{
    // the choice's own change and a double click keep the chosen variable
    if (m_updateReason == reason_variable_choice || m_updateReason == reason_double_click) return;
    model_hnd model = Model();
    if (!model || !m_variableChoice) return;
    wxWindowUpdateLocker freeze(m_variableChoice);
    m_variableChoice->Clear();
    m_variableChoice->Append(wxS("------"));
    for (const wxString &name : view_choice_names(model)) m_variableChoice->Append(name);
}

void wxPelgorVariableList::OnVariablesComboChange(wxCommandEvent &)
{
    // Without this reason the refill would clear the choice just made before UpdateViewList could
    // read it.
    m_updateReason = reason_variable_choice;
    UpdateControls(true);
    m_updateReason = reason_none;
}

// The set only borrows the pointer; the field still belongs to its parent window.
void wxPelgorVariableList::AddKeyInputWindows(std::set<wxWindow *> &windows) { windows.insert(m_filterField); }

// Works only on its arguments, not on the page's members. The list and filter field must exist,
// while the boxes, group choice and host may be null. It collects the filter state, refills the
// list from filter_variable_names, and then restores the old selection, picks an entry by the
// filter text, or leaves none selected.
void wxPelgorVariableList::UpdateControls_VariableList(
    int kind, control_page_host *host, wxListBox *list, wxCheckBox *constantsBox, wxCheckBox *unchangeableBox,
    wxCheckBox *levelsBox, wxCheckBox *auxiliariesBox, wxCheckBox *lookupsBox, wxCheckBox *exgBox, wxCheckBox *dataBox,
    wxCheckBox *initialsBox, wxCheckBox *constraintsBox, wxCheckBox *testInputsBox, wxCheckBox *timeBaseBox,
    wxCheckBox *fvarBox, wxCheckBox *unplacedBox, wxCheckBox *gamingBox, wxTextCtrl *filterField, wxChoice *groupChoice,
    int reason, bool keepSelection)
{
    wxWindowUpdateLocker freeze(list);
    wxArrayInt kept;
    // Has to be read before Clear, which drops the selection.
    if (keepSelection && reason == reason_double_click) list->GetSelections(kept);
    model_hnd model = host_model(host);
    // Leaves before Clear, so without a model the list keeps its former entries.
    if (!model) return;
    list->Clear();
    tag_variable_filter filter;
    // The order must follow variable_box, because the position in this array becomes the index in
    // filter.on.
    wxCheckBox *boxes[n_variable_boxes] = {constantsBox, unchangeableBox, levelsBox,     auxiliariesBox, lookupsBox,
                                           exgBox,       dataBox,         initialsBox,   constraintsBox, testInputsBox,
                                           timeBaseBox,  fvarBox,         unplacedBox,   gamingBox};
    for (int b = 0; b < n_variable_boxes; b++)
        // an absent unplaced box counts as on, absent FVAR and gaming boxes as off
        filter.on[b] = boxes[b] ? boxes[b]->GetValue() : b == box_unplaced;
    filter.text = filterField->GetValue();
    // Index 0 is the entry for all groups, so a group name is passed on only for a later index.
    if (groupChoice && groupChoice->GetSelection() > 0) filter.group = groupChoice->GetStringSelection();
    std::vector<wxString> history;
    if (kind == 2 && host)
        for (int i = 0; i < host->GetWorkbenchHistorySize(); i++) history.push_back(host->GetWorkbenchHistoryVar(i));
    std::vector<wxString> names = filter_variable_names(model, kind, filter, history);
    for (const wxString &name : names) list->Append(name);
    if (!kept.empty()) {
        // Entries are kept by position, not by name: index 7 is dropped if the refilled list has 5
        // entries. The return below skips the pick, which would otherwise move the selection away
        // from the entry just double-clicked.
        for (int i : kept)
            if (i < static_cast<int>(list->GetCount())) list->SetSelection(i);
        return;
    }
    if (names.empty()) return;
    int pick = variable_list_pick(names, filter.text);
    if (pick >= 0) {
        // SetSelection sends no wxEVT_LISTBOX, so OnVarsListSelectionChange does not run for a
        // pick made here.
        list->SetSelection(pick);
        list->EnsureVisible(pick);
    } else {
        // brings the top of the list into view without choosing anything
        list->SetSelection(0);
        list->SetSelection(wxNOT_FOUND);
    }
}

// Refilling goes back to all groups, whatever was chosen before. Without a model the choice is
// left untouched.
void wxPelgorVariableList::PopulateGroupsCombo(control_page_host *host, wxChoice *choice)
{
    wxWindowUpdateLocker freeze(choice);
    model_hnd model = host_model(host);
    if (!model) return;
    choice->Clear();
    choice->Append(GetMessageText(key_vl_all_groups));
    for (const wxString &group : model_group_names(model)) choice->Append(group);
    choice->SetSelection(0);
}

// The first item is a header of range names and the elements follow, so element e stands at index
// e + 1, and an element_count of 12 gives 13 items. Symbol 0 or a variable without subscripts
// leaves the choice empty.
void wxPelgorVariableList::PopulateSubscriptsCombo(uint32_t symbol)
{
    if (!m_elementChoice) return;
    wxWindowUpdateLocker freeze(this);
    m_elementChoice->Clear();
    model_hnd model = Model();
    tag_sub_rec *sub = symbol ? symbol_sub_record(model, symbol) : nullptr;
    if (!sub || sub->n_dims < 1) return;
    // Two dimensions with ranges named region and product give "[region,product]"; the comma goes
    // before each name but the first.
    wxString header = wxS("[");
    for (int d = 0; d < sub->n_dims; d++)
        header += (d ? wxS(",") : wxS("")) + get_wxstring_range_name(model, symbol, d);
    m_elementChoice->Append(header + wxS("]"));
    uint32_t count = sub->element_count;
    wxString element;
    for (uint32_t e = 0; e < count; e++) {
        get_element_subscripts_wxstring(element, symbol, e, model);
        m_elementChoice->Append(element);
    }
    m_elementChoice->SetSelection(0);
}

// The unplaced box is switched off for both values of on, because it excludes the type boxes.
// SetValue sends no checkbox event, so OnShowCheckBox does not interfere and the list is refilled
// once at the end.
void wxPelgorVariableList::SelectAllTypes(bool on)
{
    wxWindowUpdateLocker freeze(this);
    for (int b = 0; b < n_variable_boxes; b++)
        if (m_boxes[b]) m_boxes[b]->SetValue(b == box_unplaced ? false : on);
    UpdateControls(true);
}

// Runs on each keystroke, and also when code calls SetValue on the field. The reason is not a
// double click, so the old selection is dropped and the text picks a new one.
void wxPelgorVariableList::OnFilterTextChange(wxCommandEvent &)
{
    m_updateReason = reason_filter_text;
    UpdateControls(true);
    m_updateReason = reason_none;
}

void wxPelgorVariableList::OnGroupsComboChange(wxCommandEvent &)
{
    // Refilling for a group also starts from a fresh pick and not from the old selection.
    m_updateReason = reason_group_choice;
    UpdateControls(true);
    m_updateReason = reason_none;
}

// Enter acts on the entry the filter text has selected in the list, so a variable can be typed and
// picked without the mouse.
void wxPelgorVariableList::OnFilterTextEnter(wxCommandEvent &) { PickSelected(); }
void wxPelgorVariableList::OnVarsListDoubleClick(wxCommandEvent &) { PickSelected(); }

// Hands the selected name to the host: a view is shown, a variable goes to the workbench. Nothing
// happens without a selection or a host. The name is copied out first, as the list may be refilled
// while the host works.
void wxPelgorVariableList::PickSelected()
{
    int index = m_list->GetSelection();
    if (index == wxNOT_FOUND || !m_host) return;
    const wxString name = m_list->GetString(static_cast<unsigned>(index));
    if (m_kind == 1) {
        // If the page is refreshed during the host's call, this reason keeps the chosen variable
        // in the combo.
        m_updateReason = reason_double_click;
        m_host->ShowViewByName(name);
        m_updateReason = reason_none;
        return;
    }
    // Read once, so that releasing the key during the host's work cannot change the course
    // halfway.
    const bool command = control_key_down();
    // If the host's call leads to a refresh of this page, this reason lets the refill keep the
    // list's selection, which the find below reads again.
    m_updateReason = reason_double_click;
    // a Command-double-click in the history goes back to an entry without adding one
    if (command && m_kind == 2) m_host->PauseSelectionHistory();
    m_host->SetWorkBenchVar(name, true);
    if (command) {
        // An empty event is enough, since the handler does not look at it.
        wxCommandEvent find;
        OnFindSelectionHistory(find);
    }
    // Pause and resume are not paired one to one. A plain double click resumes without a pause,
    // and a find has already resumed once by itself, so the host must accept a resume when nothing
    // is paused.
    m_host->ResumeSelectionHistory();
    m_updateReason = reason_none;
}

// Only kind 0 has an element choice; for the history the lookup runs, but the null tests here and
// in PopulateSubscriptsCombo make it change nothing.
void wxPelgorVariableList::OnVarsListSelectionChange(wxCommandEvent &)
{
    if (m_kind == 1) return;
    bool subscripted = false;
    int index = m_list->GetSelection();
    if (index != wxNOT_FOUND) {
        model_hnd model = Model();
        uint32_t sym = symbol_named(model, m_list->GetString(static_cast<unsigned>(index)));
        tag_sub_rec *sub = sym ? symbol_sub_record(model, sym) : nullptr;
        subscripted = sub && sub->n_dims >= 1;
        if (subscripted) PopulateSubscriptsCombo(sym);
    }
    // a disabled element choice keeps its items
    if (m_elementChoice) m_elementChoice->Enable(subscripted);
}

// The box has already toggled when this runs, so GetValue gives the new state. With Control held,
// the clicked box ends up as the only one on, even if the click had just switched it off.
void wxPelgorVariableList::OnShowCheckBox(wxCommandEvent &event)
{
    bool solo = control_key_down();
    wxCheckBox *clicked = wxDynamicCast(event.GetEventObject(), wxCheckBox);
    if (!clicked) return;
    wxCheckBox *unplaced = m_boxes[box_unplaced];
    // listing the unplaced variables is a view of its own: it excludes the type boxes
    if (clicked != unplaced) unplaced->SetValue(false);
    else if (unplaced->GetValue()) solo = true;
    // Ticking the unplaced box clears each type box this way; ticking levels afterwards clears the
    // unplaced box and leaves levels alone on.
    if (solo) {
        for (wxCheckBox *b : m_boxes) b->SetValue(false);
        clicked->SetValue(true);
    }
    UpdateControls(true);
}

void wxPelgorVariableList::OnSelectAllTypes(wxCommandEvent &) { SelectAllTypes(true); }
void wxPelgorVariableList::OnDeselectAllTypes(wxCommandEvent &) { SelectAllTypes(false); }

// Makes the selected entry the workbench variable without adding to the history, then asks the
// command window to run the find. With nothing selected the find is still sent and the workbench
// variable stays as it is.
void wxPelgorVariableList::OnFindSelectionHistory(wxCommandEvent &)
{
    if (!m_host) return;
    int index = m_list->GetSelection();
    if (index != wxNOT_FOUND) {
        m_host->PauseSelectionHistory();
        m_host->SetWorkBenchVar(m_list->GetString(static_cast<unsigned>(index)), true);
        m_host->ResumeSelectionHistory();
    }
    if (wxWindow *target = m_host->GetCommandWindow()) {
        // queued: the find runs once this page's handler has returned
        auto *find = new wxCommandEvent(wxEVT_MENU, find_workbench_command);
        wxQueueEvent(target, find);
    }
}

// The list is refilled even without a host, and the history is then empty.
void wxPelgorVariableList::OnClearSelectionHistory(wxCommandEvent &)
{
    if (m_host) m_host->OnSelectionHistoryClear();
    UpdateControls(true);
}

// Saves the names the list holds at that moment, so the current filters decide what goes into the
// file. Cancelling the dialog ends without a message; success and failure are both reported.
void wxPelgorVariableList::OnSaveSelectionHistory(wxCommandEvent &)
{
    const wxString folder = m_host ? m_host->GetModelDirectory() : wxString();
    // a list of views is no save list of variables
    wxString wildcard = m_kind == 1 ? wxString() : GetMessageText(key_vl_list_filter) + wxS(" (*.lst)|*.lst|");
    // Each description is paired with a pattern by a bar. The .lst part already ends with one, so
    // these can follow it or stand alone for views.
    wildcard += GetMessageText(key_sens_filter_text) + wxS(" (*.txt)|*.txt|") + GetMessageText(key_all_files) +
                wxS(" (*.*)|*.*");
    wxFileDialog dialog(this, GetMessageText(key_vl_save_title), folder, wxString(), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    if (!WriteNameList(dialog.GetPath(), m_list)) {
        wxMessageBox(GetMessageText(key_vl_save_failed), GetMessageText(key_caption), wxOK | wxICON_ERROR, this);
        return;
    }
    wxMessageBox(GetMessageText(key_vl_saved), GetMessageText(key_run_finished_caption), wxOK, this);
}

// Writes UTF-8 with one name per line, each ended by a newline: entries A and B become "A\nB\n".
// Returns true only when the finished file stands under the requested path.
bool wxPelgorVariableList::WriteNameList(const wxString &path, wxListBox *list)
{
    std::string text;
    for (unsigned i = 0; i < list->GetCount(); i++) text += std::string(list->GetString(i).utf8_str()) + "\n";
    // written beside and renamed over, so a failed write leaves the old file whole
    const wxString temp = path + wxS(".tmp");
    bool written = false;
    {
        wxLogNull quiet;  // the caller reports a failure in its own words
        wxFileOutputStream out(temp);
        // Close is part of the test because buffered data may fail only when flushed. The block
        // also ends the stream before the rename, which Windows would refuse while the file is
        // open.
        written = out.IsOk() && out.WriteAll(text.data(), text.size()) && out.Close();
    }
    if (written && wxRenameFile(temp, path, true)) return true;
    // Reached after a failed write or a failed rename, so neither leaves the temporary file behind
    // if it can be removed.
    if (wxFileExists(temp)) wxRemoveFile(temp);
    return false;
}
