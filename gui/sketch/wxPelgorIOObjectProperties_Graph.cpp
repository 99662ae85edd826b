// The graph page: which tool runs on which variable, or which custom graph is shown.
#include "gui/sketch/wxPelgorIOObjectProperties_Graph.h"

#include <string>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/msgdlg.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_sets.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/documentation_address.h"
#include "gui/output/custom_graph_window.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/control_tools.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/app_support/sketch_control_messages.h"
#include "gui/sketch/wxPelgorFloatingPropertiesPanelBase.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"

namespace {
// Edits the text of one output object through two modes that share the same controls. Populate
// splits the record's text into the controls and remembers what they then show; SaveChanges
// compares against that memory, builds the new text and stores it. The choice, Enter, focus loss,
// the variable picker and the pane's closing all lead to SaveChanges, so the remembered values are
// what keep repeated calls from writing twice. Changing the type writes the record's kind directly
// and fills the page again.
constexpr int id_set_default_tool = 6506;
const char *const help_page = "documentation/22935.html";

// A button with a stock picture; its tool tip is what a screen reader says.
wxBitmapButton *art_button(wxWindow *parent, const char *art, const wxString &tip)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, wxArtProvider::GetBitmap(wxString::FromAscii(art),
                                                                                 wxString::FromAscii(wxART_BUTTON),
                                                                                 wxSize(16, 16)));
    button->SetToolTip(tip);
    button->SetName(tip);
    return button;
}
std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

// The names of the model's custom graph and table definitions, in their order.
void fill_graph_definitions(wxChoice *choice, model_hnd model)
{
    // Cleared before the checks, so a model without graph definitions leaves an empty list and not
    // the former one.
    choice->Clear();
    tag_graph_set *set = model ? graph_set_at(model_graph_set_index(model)) : nullptr;
    if (!set || !set->heap || !set->offsets) return;
    for (int i = 0; i < set->count; i++) {
        const auto *head = graph_at<tag_graph_head>(set->heap, set->offsets[i]);
        const char *name = head ? graph_text(set->heap, head->name) : nullptr;
        // Definitions without a name are left out, so a choice position is not a definition index:
        // with names "A", none, "B", the item "B" is at 1 but its definition is at 2. The rest of
        // the page therefore works with the selected name.
        if (name && *name) choice->Append(wxString::FromUTF8(name));
    }
}
}  // namespace

wxPelgorIOObjectProperties_Graph::wxPelgorIOObjectProperties_Graph(wxPelgorIOObjectProperties *owner,
                                                                   wxWindow *parent)
    : m_owner(owner)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    CreateControls();
    // Takes the minimum size from the sizer, so it must follow CreateControls, which sets that
    // sizer.
    GetSizer()->SetSizeHints(this);
}

void wxPelgorIOObjectProperties_Graph::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags label = wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5);
    const wxSizerFlags field = wxSizerFlags(1).Expand().Border(wxALL, 5);
    const wxSizerFlags button = wxSizerFlags(0).Align(wxALIGN_CENTER).Border(wxALL, 5);

    auto *typeGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cmt_io_type_group));
    auto *typeGrid = new wxFlexGridSizer(3, 0, 0);
    typeGrid->AddGrowableCol(1);
    typeGrid->Add(new wxStaticText(typeGroup->GetStaticBox(), wxID_STATIC, GetMessageText(key_cmt_io_type_label)), label);
    m_typeChoice = new wxChoice(typeGroup->GetStaticBox(), wxID_ANY);
    // The order of these two items is the mode number: 0 is the tool, 1 the graph. Populate
    // selects by mode and OnObjectTypeChanged reads the mode back from the position.
    m_typeChoice->Append(GetMessageText(key_cmt_io_type_tool));
    m_typeChoice->Append(GetMessageText(key_cmt_io_type_graph));
    typeGrid->Add(m_typeChoice, field);
    auto *typeHelp = art_button(typeGroup->GetStaticBox(), wxART_HELP, GetMessageText(key_cmt_io_help));
    typeGrid->Add(typeHelp, button);
    typeGroup->Add(typeGrid, wxSizerFlags(1).Expand().Border(wxALL, 5));
    top->Add(typeGroup, wxSizerFlags(0).Expand().Border(wxALL, 5));

    auto *mainGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cmt_io_main_group));
    wxWindow *box = mainGroup->GetStaticBox();
    // The grid fills row by row with four cells each, so the order of the Add calls below decides
    // where a control stands, and a control left out would shift those after it.
    auto *grid = new wxFlexGridSizer(4, 0, 0);
    grid->AddGrowableCol(1);
    m_chooserLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_cmt_io_tool_label));
    m_mainChoice = new wxChoice(box, wxID_ANY);
    m_editButton = art_button(box, wxART_EDIT, GetMessageText(key_cmt_io_edit_graph));
    m_helpButton = art_button(box, wxART_HELP, GetMessageText(key_cmt_io_help));
    grid->Add(m_chooserLabel, label);
    grid->Add(m_mainChoice, field);
    grid->Add(m_editButton, button);
    grid->Add(m_helpButton, button);
    m_variableLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_cmt_io_variable_label));
    // wxTE_PROCESS_ENTER is what makes the box send the wxEVT_TEXT_ENTER bound below.
    m_variableText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                    wxDefaultValidator, wxS("variable"));
    m_pickerButton = new wxBitmapButton(box, wxID_ANY, LoadSvgBitmap(wxS("list.svg"), 16, 16));
    m_pickerButton->SetToolTip(GetMessageText(key_cmt_pick_variable_title));
    m_hintButton = art_button(box, wxART_HELP, GetMessageText(key_cmt_io_hint_button));
    grid->Add(m_variableLabel, label);
    grid->Add(m_variableText, field);
    grid->Add(m_pickerButton, button);
    grid->Add(m_hintButton, button);
    mainGroup->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 5));
    top->Add(mainGroup, wxSizerFlags(0).Expand().Border(wxALL, 5));
    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close));
    top->Add(close, wxSizerFlags(0).CenterHorizontal().Border(wxALL, 5));
    SetSizer(top);

    m_typeChoice->Bind(wxEVT_CHOICE, &wxPelgorIOObjectProperties_Graph::OnObjectTypeChanged, this);
    m_mainChoice->Bind(wxEVT_CHOICE, &wxPelgorIOObjectProperties_Graph::OnMainChoice, this);
    m_mainChoice->Bind(wxEVT_RIGHT_DOWN, &wxPelgorIOObjectProperties_Graph::OnMainChoiceRightDown, this);
    Bind(wxEVT_MENU, &wxPelgorIOObjectProperties_Graph::OnSetDefaultTool, this, id_set_default_tool);
    m_variableText->Bind(wxEVT_TEXT_ENTER, &wxPelgorIOObjectProperties_Graph::OnVariableTextEnter, this);
    m_variableText->Bind(wxEVT_KILL_FOCUS, &wxPelgorIOObjectProperties_Graph::OnVariableKillFocus, this);
    m_pickerButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnPickVariable, this);
    m_editButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnEditGraph, this);
    m_hintButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnToolHelpMessage, this);
    typeHelp->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnHelp, this);
    m_helpButton->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnHelp, this);
    close->Bind(wxEVT_BUTTON, &wxPelgorIOObjectProperties_Graph::OnCloseButton, this);
}

// Rebuilds the list for the mode, then selects what the record names. There must be no return
// between Freeze and Thaw, or the page would stay frozen.
void wxPelgorIOObjectProperties_Graph::Populate(int mode, bool keep_type)
{
    Freeze();
    model_hnd model = m_owner->GetModel();
    const tag_node_object *record = m_owner->GetObjectRecord();
    m_mode = mode;
    m_variableText->ChangeValue(wxString());
    if (!keep_type) m_typeChoice->SetSelection(mode);
    const bool tool = mode == 0;
    m_chooserLabel->SetLabel(GetMessageText(tool ? key_cmt_io_tool_label : key_cmt_io_graph_label));
    for (wxWindow *w : {static_cast<wxWindow *>(m_variableLabel), static_cast<wxWindow *>(m_variableText),
                        static_cast<wxWindow *>(m_pickerButton), static_cast<wxWindow *>(m_hintButton)})
        w->Enable(tool);
    m_editButton->Enable(!tool);
    if (tool) {
        m_mainChoice->Clear();
        if (m_owner->GetTopWindow()) m_owner->GetTopWindow()->FillAnalysisToolChoice(m_mainChoice);
    } else {
        fill_graph_definitions(m_mainChoice, model);
    }
    // SetStringSelection leaves the selection alone when the name is not in the list, so starting
    // from none makes a missing name show up as wxNOT_FOUND below.
    m_mainChoice->SetSelection(wxNOT_FOUND);
    std::string name, rest;
    // One read serves both modes: for a tool, name is the variable and rest the tool; for a graph,
    // name is the graph and rest is not used.
    tool_output_read(model, record ? node_object_text(record) : nullptr, &name, &rest);
    if (tool) {
        m_variableText->ChangeValue(wxString::FromUTF8(name.c_str()));
        m_mainChoice->SetStringSelection(wxString::FromUTF8(rest.c_str()));
    } else {
        m_mainChoice->SetStringSelection(wxString::FromUTF8(name.c_str()));
    }
    // Kept apart from the selection because the list may lack this name; SaveChanges falls back on
    // it.
    m_storedName = tool ? rest : name;
    // an object that names no tool starts with the tool the user made the default
    if (m_mainChoice->GetSelection() == wxNOT_FOUND) {
        const wxString preferred = GetDefaultIOObjectWorkbenchTool();
        if (!preferred.empty()) m_mainChoice->SetStringSelection(preferred);
    }
    // Taken last, after the default tool may have been selected, so that showing the default does
    // not count as an edit. It is stored only along with a real one: on an object naming no tool,
    // typing a variable saves that variable with the default tool.
    m_shownVariable = m_variableText->GetValue();
    m_shownChoice = m_mainChoice->GetSelection();
    Layout();
    Thaw();
    Refresh();
}

// Works in two steps: first the controls against what they last showed, then the finished text
// against the record's. Only a text that passes both is stored and reported, so callers may call
// this freely.
void wxPelgorIOObjectProperties_Graph::SaveChanges()
{
    const tag_node_object *record = m_owner->GetObjectRecord();
    if (!record) return;
    const bool choice_kept = m_mainChoice->GetSelection() == m_shownChoice;
    // a pane opened and closed, or left, without an edit changes nothing
    if (choice_kept && m_variableText->GetValue() == m_shownVariable) return;
    // An untouched choice keeps the stored name even if the list lacks it. If the record names
    // "Old" and no item matches, the selection is -1 then and now; editing just the variable saves
    // the new variable with "Old", not with an empty name.
    const std::string chosen =
        choice_kept && !m_storedName.empty() ? m_storedName : utf8(m_mainChoice->GetStringSelection());
    // A tool output joins variable and tool and is encoded against the model; a custom graph's
    // text is made from its name alone.
    const std::string stored =
        m_mode == 0 ? std::string(encode_comment_reference(
                          m_owner->GetModel(), tool_output_text(utf8(m_variableText->GetValue()), chosen).c_str()))
                    : custom_graph_text(chosen);
    const char *old = node_object_text(record);
    if (old && stored == old) return;
    // On failure the remembered values stay as they were, so the edit still counts as unsaved and
    // the next call tries again.
    if (!wxPelgorFloatingPropertiesPanelBase::SetObjectText(m_owner->GetTopWindow(), m_owner->GetSketchState(),
                                                            static_cast<uint16_t>(m_owner->GetObjectIndex()),
                                                            stored.c_str()))
        return;
    // Brought up to date before Changed hands control to the window: a SaveChanges that comes in
    // from there finds nothing to do.
    m_shownVariable = m_variableText->GetValue();
    m_shownChoice = m_mainChoice->GetSelection();
    m_storedName = chosen;
    m_owner->Changed();
}

void wxPelgorIOObjectProperties_Graph::OnObjectTypeChanged(wxCommandEvent &)
{
    tag_node_object *record = m_owner->GetObjectRecord();
    const int mode = m_typeChoice->GetSelection();
    if (!record || mode < 0) return;
    // The type choice's position is the mode, not the kind: position 0 stores kind 2, position 1
    // stores kind 1.
    const int8_t kind = mode == 0 ? io_kind_tool_output : io_kind_custom_graph;
    // Choosing the type already shown must not refill the page or add an undo point.
    if (record->label_position == kind) return;
    // the kind is a change of its own: one undo point, the text follows with the next save
    record->label_position = kind;
    Populate(mode, false);
    m_owner->Changed();
}

void wxPelgorIOObjectProperties_Graph::OnMainChoice(wxCommandEvent &) { SaveChanges(); }

void wxPelgorIOObjectProperties_Graph::OnVariableTextEnter(wxCommandEvent &)
{
    SaveChanges();
    // Puts the focus back in the box, so the user can go on typing after Enter.
    m_variableText->SetFocus();
}

void wxPelgorIOObjectProperties_Graph::OnVariableKillFocus(wxFocusEvent &event)
{
    // The native control needs its focus event as well, hence the Skip whether or not a save
    // follows.
    event.Skip();
    if (!m_owner->IsClosing()) SaveChanges();
}

void wxPelgorIOObjectProperties_Graph::OnPickVariable(wxCommandEvent &)
{
    wxPelgorAddOrFindVarDialog picker(0, this, m_owner->GetModel(), true, m_variableText->GetValue(),
                                      GetMessageText(key_cmt_pick_variable_title));
    if (picker.ShowModal() != add_or_find_accepted || picker.GetVariableName().empty()) return;
    // ChangeValue leaves the remembered variable alone, so SaveChanges sees the picked name as an
    // edit.
    m_variableText->ChangeValue(picker.GetVariableName());
    SaveChanges();
}

void wxPelgorIOObjectProperties_Graph::OnCloseButton(wxCommandEvent &) { m_owner->ApplyAndClose(); }

void wxPelgorIOObjectProperties_Graph::OnMainChoiceRightDown(wxMouseEvent &)
{
    if (m_mode != 0) return;
    wxMenu menu;
    menu.Append(id_set_default_tool, GetMessageText(key_io_set_default_tool));
    // PopupMenu returns once the menu is dismissed, so a local menu is enough; the chosen item
    // arrives at OnSetDefaultTool through the wxEVT_MENU binding in CreateControls.
    PopupMenu(&menu);
}

void wxPelgorIOObjectProperties_Graph::OnSetDefaultTool(wxCommandEvent &)
{
    // Changes the preference only, not this object. Populate reads it when a record's name selects
    // nothing.
    SetDefaultIOObjectWorkbenchTool(m_mainChoice->GetStringSelection());
}

void wxPelgorIOObjectProperties_Graph::OnEditGraph(wxCommandEvent &)
{
    const wxString name = m_mainChoice->GetStringSelection();
    // Repeats the mode check although the button is disabled in tool mode, where the selected
    // string would be a tool's name and not a graph's.
    if (m_mode != 1 || name.empty() || !m_owner->GetTopWindow()) return;
    m_owner->GetTopWindow()->EditCustomGraphDefinition(name, this);
}

void wxPelgorIOObjectProperties_Graph::OnToolHelpMessage(wxCommandEvent &)
{
    wxMessageBox(GetMessageText(key_cmt_io_tool_hint), wxS("Message"), wxOK | wxCENTRE, this);
}

// Serves both help buttons, which stay enabled in either mode.
void wxPelgorIOObjectProperties_Graph::OnHelp(wxCommandEvent &) { open_documentation_page(help_page); }
