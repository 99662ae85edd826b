// The equation page: its controls, loading its equation from the edit block, showing a
// type and sub-type, and writing the page back as equation text.
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"

#include <algorithm>
#include <cstring>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "engine/edit/equation_rebuild.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/documentation_address.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/equations/wxPelgorEquationEditor_ContextMenu.h"
#include "gui/equations/wxPelgorEquationEditor_DefinitionTools.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

namespace {

constexpr int tool_variables = wxPelgorEquationEditor_DefinitionTools::id_variables_tool;
// This and level_group are row numbers of eq_type_table, which are also the positions in the type
// choice; reordering the table means changing both.
constexpr int plausor_group = 6;
constexpr int level_group = 4;
constexpr int plausor_first_items = 64;
constexpr int plausor_second_items = 15;
constexpr double info_bar_font_scale = 1.2;

// Message 0 stands for no message, and the literal is used instead; a null literal gives an empty
// label.
wxString label_text(int message, const char *literal)
{
    return message ? wxString::FromUTF8(GetResourceString(message)) : wxString::FromUTF8(literal ? literal : "");
}

// buffer must have room for text.size() + 1 bytes, as no size is passed. "a+b" writes four bytes
// with the closing zero and returns 3.
int copy_utf8(const std::string &text, char *buffer)
{
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::string control_text(wxPelgorEquationEditor_TextControl *control)
{
    return std::string(control->GetTextControl()->GetText().utf8_str());
}

// Ignores case, and appends a text that the list lacks before selecting it. With the items 1 to
// 64, "5" selects the existing item while "2.5" becomes a new one, which then stays in the list.
// An empty text finds the blank first item.
void select_text(wxChoice *choice, const wxString &text)
{
    int at = wxNOT_FOUND;
    for (unsigned i = 0; i < choice->GetCount(); i++)
        if (choice->GetString(i).CmpNoCase(text) == 0) at = static_cast<int>(i);
    if (at == wxNOT_FOUND) at = choice->Append(text);
    choice->SetSelection(at);
}

}  // namespace

wxPelgorEquationEditor_EquationDefinition::wxPelgorEquationEditor_EquationDefinition(uint32_t equationNumber,
                                                                                     wxPelgorEquationPaneHost *topWindow,
                                                                                     wxPelgorEquationEditor *editor,
                                                                                     wxWindow *parent)
    : m_equationNumber(equationNumber), m_topWindow(topWindow), m_editor(editor)
{
    Create(parent);
}

wxPelgorEquationEditor_EquationDefinition::~wxPelgorEquationEditor_EquationDefinition() = default;

bool wxPelgorEquationEditor_EquationDefinition::Create(wxWindow *parent)
{
    // Keeps command events of the page's controls from climbing past the panel, so they must be
    // bound on the page, its controls or its helper objects.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("panel"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    return true;
}

// The order matters: the tools object has to exist before it can make the tool bar, and the two
// equation controls, the list, the info bar and the help button before Attach can bind them.
// Everything visible is a child of the one static box or of a panel in it.
void wxPelgorEquationEditor_EquationDefinition::CreateControls()
{
    // A lookup's page shows the lookup editor in the equation texts' place.
    auto *outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto *box = new wxStaticBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox"));
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    outer->Add(boxSizer, 1, wxEXPAND | wxALL, 0);

    // Zero rows with six columns lets the rows follow from the items; the six controls added below
    // fill one row. Columns 1 and 3 hold the type and sub-type choices and take the spare width.
    auto *grid = new wxFlexGridSizer(0, 6, 0, 0);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    m_typeLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_eqed_type_label));
    m_typeChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, wxS("choice"));
    auto *subTypeLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_eqed_subtype_label));
    m_subTypeChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, wxS("choice"));
    const wxString dataOptions[] = {wxS("Interpolate"), wxS("Hold Backward"), wxS("Look Forward"), wxS("Raw")};
    m_dataOptionChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, dataOptions, 0,
                                      wxDefaultValidator, wxS("choice"));
    m_helpButton = new wxBitmapButton(box, wxID_ANY, wxArtProvider::GetBitmap(wxART_HELP, wxART_OTHER, wxSize(16, 16)),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      wxS("button"));
    m_helpButton->SetToolTip(GetMessageText(key_eqed_help));
    m_helpButton->SetLabel(GetMessageText(key_eqed_help));  // what a screen reader says
    grid->Add(m_typeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_typeChoice, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(subTypeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_subTypeChoice, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_dataOptionChoice, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_helpButton, 0, wxALIGN_CENTER | wxALL, 5);
    boxSizer->Add(grid, 0, wxEXPAND | wxALL, 0);

    // The page goes in twice, as the parent window of popups and as the host that answers the
    // tools' questions.
    m_tools = std::make_unique<wxPelgorEquationEditor_DefinitionTools>(this, this);
    m_toolBar = m_tools->CreateToolBar(box);
    boxSizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 0);

    auto *body = new wxBoxSizer(wxHORIZONTAL);
    boxSizer->Add(body, 1, wxEXPAND | wxALL, 5);
    auto *equations = new wxBoxSizer(wxVERTICAL);
    body->Add(equations, 1, wxEXPAND | wxALL, 0);
    // a child of the box, as everything the box's sizer places is: the sizer places the
    // box's children in the box's own coordinates, and a child of the page lay over the
    // tool bar. The bar lays out its own parent when it comes and goes, so the page is
    // laid out here.
    m_infoBar = new wxInfoBar(box, wxID_ANY);
    wxFont barFont = GetFont();
    // The fractional size keeps the exact result: 9 points times 1.2 is 10.8, which a whole number
    // of points could not hold.
    barFont.SetFractionalPointSize(barFont.GetFractionalPointSize() * info_bar_font_scale);
    m_infoBar->SetFont(barFont);
    m_infoBar->SetShowHideEffects(wxSHOW_EFFECT_NONE, wxSHOW_EFFECT_NONE);
    m_infoBar->SetEffectDuration(0);
    // Bound to the show event so that the bar's own close button has the same effect as a Dismiss
    // from code.
    m_infoBar->Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        // Lets the default handling of the event go on.
        event.Skip();
        if (!event.IsShown()) MarkTextsAtFault(nullptr);  // the mark goes with the message
        Layout();
    });
    equations->Add(m_infoBar, 0, wxEXPAND);
    m_keywordLabel = new wxStaticText(box, wxID_STATIC, wxString());
    equations->Add(m_keywordLabel, 0, wxTOP, 5);
    m_equation1 = new wxPelgorEquationEditor_TextControl(this, box, false);
    // The numbers 100 and 60 share the free height between the two texts: of 320 pixels the first
    // gets 200 and the second 120. Hidden items take no room, so a first text alone gets
    // everything.
    equations->Add(m_equation1, 100, wxEXPAND | wxTOP, 5);
    m_separatorLabel = new wxStaticText(box, wxID_STATIC, wxString());
    equations->Add(m_separatorLabel, 0, wxTOP, 5);
    m_equation2 = new wxPelgorEquationEditor_TextControl(this, box, false);
    equations->Add(m_equation2, 60, wxEXPAND | wxTOP, 5);
    m_lookupPanel = new wxPelgorLookupEditorPanel(nullptr, box, wxDefaultPosition, lookup_mode_equation, wxString());
    // A change of the points goes into the edit block at once. During a load this is held back, or
    // a page only half filled would be written over the equation it is reading.
    m_lookupPanel->onEquationPointsChanged = [this] {
        if (!Filling()) StoreEquation();
    };
    m_lookupPanel->SetMinSize(FromDIP(wxSize(560, 420)));  // the points grid beside a readable graph
    // the lookup stands where the first text box stands, and Escape closes the editor from
    // it as from the box; only a grid cell being typed into takes Escape for itself
    m_lookupPanel->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE || m_lookupPanel->IsEditingGridCell()) {
            event.Skip();
            return;
        }
        CloseEquationEditorPanel();
    });
    equations->Add(m_lookupPanel, 100, wxEXPAND | wxTOP, 5);

    // A panel of its own, so that SetEQSubTypeCode can show or hide the labels and both choices
    // together.
    m_plausorRow = new wxPanel(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                               wxS("panel"));
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    m_plausorRow->SetSizer(row);
    wxArrayString firstItems, secondItems;
    // A blank item comes first and means that no value is set. It also makes position and number
    // agree: item 5 reads "5".
    firstItems.Add(wxString());
    secondItems.Add(wxString());
    for (int i = 1; i <= plausor_first_items; i++) firstItems.Add(wxString::Format(wxS("%d"), i));
    for (int i = 1; i <= plausor_second_items; i++) secondItems.Add(wxString::Format(wxS("%d"), i));
    row->Add(new wxStaticText(m_plausorRow, wxID_STATIC, GetMessageText(key_eqed_plausor_first)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_plausorFirst = new wxChoice(m_plausorRow, wxID_ANY, wxDefaultPosition, wxDefaultSize, firstItems, 0,
                                  wxDefaultValidator, wxS("choice"));
    row->Add(m_plausorFirst, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(m_plausorRow, wxID_STATIC, GetMessageText(key_eqed_plausor_second)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_plausorSecond = new wxChoice(m_plausorRow, wxID_ANY, wxDefaultPosition, wxDefaultSize, secondItems, 0,
                                   wxDefaultValidator, wxS("choice"));
    row->Add(m_plausorSecond, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    equations->Add(m_plausorRow, 0, wxEXPAND | wxALL, 0);

    auto *variables = new wxBoxSizer(wxVERTICAL);
    body->Add(variables, 0, wxEXPAND | wxTOP | wxLEFT, 5);
    m_variablesLabel = new wxStaticText(box, wxID_STATIC, GetMessageText(key_eqed_variables_label));
    m_variablesLabel->SetToolTip(GetMessageText(key_eqed_variables_tip));
    variables->Add(m_variablesLabel, 0, 0, 5);
    m_variablesList = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                                    wxDefaultValidator, wxS("listBox"));
    m_variablesList->SetToolTip(GetMessageText(key_eqed_variables_tip));
    variables->Add(m_variablesList, 1, wxEXPAND | wxTOP, 5);

    m_typeChoice->Bind(wxEVT_CHOICE, &wxPelgorEquationEditor_EquationDefinition::OnTypeChoice, this);
    m_subTypeChoice->Bind(wxEVT_CHOICE, &wxPelgorEquationEditor_EquationDefinition::OnSubTypeChoice, this);
    m_plausorFirst->Bind(wxEVT_CHOICE, &wxPelgorEquationEditor_EquationDefinition::OnPlausorChoice, this);
    m_plausorSecond->Bind(wxEVT_CHOICE, &wxPelgorEquationEditor_EquationDefinition::OnPlausorChoice, this);
    for (wxPelgorEquationEditor_TextControl *control : {m_equation1, m_equation2}) {
        wxPelgorEquationEditor::ApplyEditorFont(control->GetTextControl());
        control->DefineStyles();
    }
    // the aids mark typing as an edit of the equations and track the insertion target
    m_tools->Attach(m_equation1, m_equation2, m_variablesList, m_infoBar, m_helpButton);
    m_contextMenu = std::make_unique<wxPelgorEquationEditor_ContextMenu>(this, this);
    m_contextMenu->Attach(m_equation1, m_equation2);
    FillTypeChoice();
}

// Tells changes made by code from those made by the user. m_populating covers this page's own load
// and the editor's flag a fill of the editor as a whole; a page without an editor counts as
// filling, so the handlers that ask here do not reach for it.
bool wxPelgorEquationEditor_EquationDefinition::Filling() const
{
    return m_populating || !m_editor || m_editor->GetPopulatingFlag();
}

// Makes this page's equation the current one of the edit block. The choice handlers call it before
// ApplySubTypeCode, which writes the sub-type into the same head, so that the two belong to one
// equation.
void wxPelgorEquationEditor_EquationDefinition::StoreEquationNumber()
{
    if (tag_seq_head *head = seq_head(m_editor->GetEditBlock()))
        head->current_equation = static_cast<int32_t>(m_equationNumber);
}

// Splits the stored text into fields, shows them, and takes the result as the baseline against
// which StoreEquation finds changes. The steps depend on each other, and m_populating stays up
// until the last one.
void wxPelgorEquationEditor_EquationDefinition::LoadEquation(uint32_t number)
{
    m_populating = true;
    m_equationNumber = number;
    tag_hblk_head **block = m_editor->GetEditBlock();
    tag_seq_head *head = seq_head(block);
    // Starts from blank fields, so that a missing head or a number past the last equation shows an
    // empty page and not the previous equation.
    m_loaded = tag_equation_fields{};
    if (head && number < head->neq) {
        head->current_equation = static_cast<int32_t>(number);
        std::string text = seq_equation_text(block, number);
        split_equation_text(head, text.c_str(), 0, &m_loaded);
    }
    // every text begins with the variable's name: the first one shows it
    if (number == 0) m_editor->SetVariableName(m_loaded.name.c_str());
    // Goes before the texts are set. When the page leaves the lookup layout, this call writes the
    // old lookup's points into the first text, and SetEquation1 below must overwrite them.
    ApplySubTypeCode(m_loaded.subtype, true);
    SetEquation1(m_loaded.first.c_str());
    SetEquation2(m_loaded.second.c_str());
    // ShowLookupLayout loads the points only when the layout changes, and then from the old text,
    // so the equation's own points are loaded here. Name "f" and first text "(0,0),(1,2)" give
    // "f((0,0),(1,2))".
    if (m_loaded.subtype == eq_subtype_lookup)
        m_lookupPanel->LoadFromLookupText(wxString::FromUTF8(m_loaded.name + "(" + m_loaded.first + ")"));
    m_editor->SetIncrementEnabled(m_loaded.subtype == eq_subtype_constant);
    // Built from the filled controls and not taken from the stored text: the rebuild may space or
    // order things differently, and that difference must not pass for an edit. Hence it also has
    // to follow the last control set above.
    m_loadedText = BuildEquationText();
    // A message still showing belongs to the equation that was here before.
    if (m_infoBar->IsShown()) m_infoBar->Dismiss();
    FillVariableList();
    // ApplySubTypeCode turns the type choice off for a text of unrecognised form; it is turned on
    // again here so that the user can give such an equation a type.
    m_typeLabel->Enable(true);
    m_typeChoice->Enable(true);
    // Also after a type without texts, for which SetNumberOfEqnWindows has just disabled the whole
    // tool bar.
    m_toolBar->EnableTool(tool_variables, true);
    Layout();
    m_populating = false;
}

// Turns the two selections back into a code by adding the sub-type's position to the first code of
// its group: with a first code of 5, position 2 gives 7. ApplySubTypeCode does the reverse. No
// valid sub-type selected counts as position 0.
int wxPelgorEquationEditor_EquationDefinition::GetSubTypeCode() const
{
    int group = GetEQType();
    if (group < 0 || group >= static_cast<int>(std::size(eq_type_table))) {
        // a text whose form was not recognised keeps its form until a type is chosen
        return m_subTypeCode < 0 ? -1 : eq_subtype_none;
    }
    int entry = GetEQSubType();
    if (entry < 0 || entry >= eq_type_table[group].n_subtypes) entry = 0;
    return eq_type_table[group].first_subtype + entry;
}

// Starts from the loaded fields, so that parts the page has no control for, such as the subscripts
// and the exception list, survive the round trip; only name, sub-type and the two texts are
// replaced. secondStart, when given, receives the byte offset at which the second text begins,
// which TextAtFault needs.
std::string wxPelgorEquationEditor_EquationDefinition::BuildEquationText(size_t *secondStart) const
{
    tag_equation_fields fields = m_loaded;
    fields.name = std::string(m_editor->GetVariableName().utf8_str());
    fields.subtype = GetSubTypeCode();
    // the lookup editor's text: its name is the variable's, written in front by the rebuild
    fields.first = m_subTypeCode == eq_subtype_lookup ? std::string(m_lookupPanel->GetLookupPointsText().utf8_str())
                                                      : control_text(m_equation1);
    fields.second = control_text(m_equation2);
    return rebuild_equation_text(fields, secondStart);
}

// Adds the rebuilt text to the edit block and points this equation's slot at it. Without a head,
// or with a number past the last equation, nothing is written.
void wxPelgorEquationEditor_EquationDefinition::StoreEquation()
{
    tag_hblk_head **block = m_editor->GetEditBlock();
    tag_seq_head *head = seq_head(block);
    if (!head || m_equationNumber >= head->neq) return;
    std::string text = BuildEquationText();
    uint32_t off = hblk_add_string(block, text.c_str());
    // Offset 0 means the text could not be added; the slot keeps its old text.
    if (!off) return;
    // Adding the string can grow the block, so the head is looked up again instead of being used
    // across the call.
    head = seq_head(block);
    hblk_ptr(block, head->equations)[m_equationNumber] = off;
    // A mark that is already set becomes 2 even when the text is the same, since an earlier change
    // still awaits its parse; an unmarked block is marked only when the text differs from the
    // baseline.
    if (head->text_changed || text != m_loadedText) head->text_changed = 2;
    // what is stored is the new starting point: storing it again is no edit (else every
    // save of the model recorded one more undo point and left the model changed)
    m_loadedText = text;
}

// Fills in table order, because the position of an item is taken as its group number everywhere
// else; sorting this choice would break GetEQType and SetEQType.
void wxPelgorEquationEditor_EquationDefinition::FillTypeChoice()
{
    m_typeChoice->Clear();
    for (int g = 0; g < static_cast<int>(std::size(eq_type_table)); g++) m_typeChoice->Append(GetVariableTypeName(g));
}

wxString wxPelgorEquationEditor_EquationDefinition::GetVariableTypeName(int group)
{
    if (group < 0 || group >= static_cast<int>(std::size(eq_type_table))) return wxString();
    return label_text(eq_type_table[group].label, eq_type_table[group].label_text);
}

void wxPelgorEquationEditor_EquationDefinition::ClearEQTypeList()
{
    m_storedType = 0;
    m_typeChoice->Clear();
}

void wxPelgorEquationEditor_EquationDefinition::EnableEQType(bool enable) { m_typeChoice->Enable(enable); }

// Selecting from code raises no choice event, so OnTypeChoice does not run and nothing is recorded
// as a change.
void wxPelgorEquationEditor_EquationDefinition::SetEQType(int group)
{
    m_storedType = group;
    m_typeChoice->SetSelection(group);
}

// Answers from the control and falls back on the stored number only while there is no control.
// With nothing selected the answer is negative, which callers test for.
int wxPelgorEquationEditor_EquationDefinition::GetEQType() const
{
    return m_typeChoice ? m_typeChoice->GetSelection() : m_storedType;
}

void wxPelgorEquationEditor_EquationDefinition::ClearEQSubTypeList()
{
    m_storedSubType = 0;
    m_subTypeChoice->Clear();
}

void wxPelgorEquationEditor_EquationDefinition::AddEQSubTypeName(const wxString &name) { m_subTypeChoice->Append(name); }

void wxPelgorEquationEditor_EquationDefinition::SetEQSubType(int index)
{
    m_storedSubType = index;
    m_subTypeChoice->SetSelection(index);
}

void wxPelgorEquationEditor_EquationDefinition::EnableEQSubType(bool enable) { m_subTypeChoice->Enable(enable); }

// Like GetEQType, negative when nothing is selected; GetSubTypeCode reads that as the first
// sub-type.
int wxPelgorEquationEditor_EquationDefinition::GetEQSubType() const
{
    return m_subTypeChoice ? m_subTypeChoice->GetSelection() : m_storedSubType;
}

void wxPelgorEquationEditor_EquationDefinition::SetEquationKeyword(const wxString &text) { m_keywordLabel->SetLabel(text); }

void wxPelgorEquationEditor_EquationDefinition::SetEquationSeparator(const wxString &text)
{
    m_separatorLabel->SetLabel(text);
}

// A null text empties the control.
void wxPelgorEquationEditor_EquationDefinition::SetEquation1(const char *text)
{
    m_equation1Text = text ? text : "";
    m_equation1->SetText(wxString::FromUTF8(m_equation1Text));
    m_equation1->UpdateBorderColour();
}

void wxPelgorEquationEditor_EquationDefinition::SetEquation2(const char *text)
{
    m_equation2Text = text ? text : "";
    m_equation2->SetText(wxString::FromUTF8(m_equation2Text));
    m_equation2->UpdateBorderColour();
}

// Refreshes the member from the control and counts UTF-8 bytes without the closing zero, so "é"
// counts 2. A buffer for GetEquation1 needs one byte more.
int wxPelgorEquationEditor_EquationDefinition::GetEquation1StringLength()
{
    m_equation1Text = control_text(m_equation1);
    return static_cast<int>(m_equation1Text.size());
}

int wxPelgorEquationEditor_EquationDefinition::GetEquation2StringLength()
{
    m_equation2Text = control_text(m_equation2);
    return static_cast<int>(m_equation2Text.size());
}

// Reads the control again before copying, so the buffer must be sized for the text as it is now;
// an edit after the length was asked can make it too small.
int wxPelgorEquationEditor_EquationDefinition::GetEquation1(char *buffer)
{
    GetEquation1StringLength();
    return copy_utf8(m_equation1Text, buffer);
}

int wxPelgorEquationEditor_EquationDefinition::GetEquation2(char *buffer)
{
    GetEquation2StringLength();
    return copy_utf8(m_equation2Text, buffer);
}

// With 0 both texts, their labels and the tools go; 1 shows the keyword and the first text; 2 adds
// the separator and the second text.
void wxPelgorEquationEditor_EquationDefinition::SetNumberOfEqnWindows(int n)
{
    // Any other number raises the wxWidgets failure message and leaves the layout as it was.
    if (n < 0 || n > 2) {
        wxFAIL_MSG(wxS("wxPelgorEquationEditor_EquationDefinition.cpp: SetNumberOfEqnWindows"));
        return;
    }
    m_numberOfWindows = n;
    m_keywordLabel->Show(n >= 1);
    m_equation1->Show(n >= 1);
    m_separatorLabel->Show(n == 2);
    m_equation2->Show(n == 2);
    EnableTools(n != 0);
    Layout();
    Refresh();
}

void wxPelgorEquationEditor_EquationDefinition::EnableTools(bool enable)
{
    if (!m_toolBar) return;
    m_toolBar->Freeze();
    for (size_t i = 0; i < m_toolBar->GetToolCount(); i++) {
        wxAuiToolBarItem *tool = m_toolBar->FindToolByIndex(static_cast<int>(i));
        if (tool) m_toolBar->EnableTool(tool->GetId(), enable);
    }
    m_toolBar->Thaw();
    // EnableTool only changes the state of a tool, so the bar has to be repainted for it to show.
    m_toolBar->Refresh();
}

void wxPelgorEquationEditor_EquationDefinition::SetEQSubTypeCode(int code)
{
    m_dataOptionChoice->Hide();
    // The two choices appear for just these two codes, the same ones for which GetPlausorSettings
    // gives values.
    m_plausorRow->Show(code == eq_subtype_constraint || code == eq_subtype_test_input);
    Layout();
    Refresh();
}

// Brings the whole page into line with a code: lists, labels, number of texts, layout, the edit
// block's head and the editor. typeStep is true when the type may have changed and the sub-type
// list must be built anew, and false when the user picked from that list, which then stays as it
// is.
void wxPelgorEquationEditor_EquationDefinition::ApplySubTypeCode(int code, bool typeStep)
{
    // A code past the last one is treated as unrecognised, which keeps the table lookups below
    // within range.
    if (code > eq_subtype_test_input) code = -1;
    if (typeStep) {
        ClearEQSubTypeList();
        // With no type known, both choices are blank and off.
        if (code < 0) {
            m_typeChoice->SetSelection(wxNOT_FOUND);
            EnableEQType(false);
            EnableEQSubType(false);
        } else {
            EnableEQType(true);
            int group = subtype_group(code);
            SetEQType(group);
            const tag_eq_type_group &g = eq_type_table[group];
            for (int i = 0; i < g.n_subtypes; i++) {
                const tag_eq_subtype &s = eq_subtype_table[g.first_subtype + i];
                AddEQSubTypeName(label_text(s.label, s.label_text));
            }
            // The position within the group: code 7 in a group starting at 5 selects position 2.
            SetEQSubType(code - g.first_subtype);
            if (group == plausor_group) ShowPlausorSettings();
            // With a single sub-type there is nothing to choose.
            EnableEQSubType(g.n_subtypes >= 2);
        }
    }
    m_subTypeCode = code;
    SetEQSubTypeCode(code);
    // An unrecognised form keeps one text, so that what was stored can still be seen and edited.
    int n = 1;
    if (code >= 0) {
        SetEquationKeyword(wxString::FromUTF8(eq_subtype_table[code].keyword));
        n = eq_subtype_table[code].n_texts;
    }
    // The head is told the code too, with -1 for an unrecognised form.
    if (tag_seq_head *head = seq_head(m_editor->GetEditBlock())) head->subtype = static_cast<int8_t>(code);
    SetNumberOfEqnWindows(n);
    if (n == 2) {
        SetEquationSeparator(code == eq_subtype_constraint   ? wxString(wxS(":IMPLIES:"))
                             : code == eq_subtype_with_lookup ? wxString(wxS("Look up"))
                                                              : wxString::FromUTF8(GetResourceString(msg_form_initial_value)));
    }
    SetEQSubTypeCode(code);
    // Follows SetNumberOfEqnWindows, which shows the keyword and the first text for any count
    // above 0; a lookup needs them hidden again.
    ShowLookupLayout(code == eq_subtype_lookup);
    m_editor->SetEQSubTypeCode(static_cast<int>(m_equationNumber), code);
}

// Swaps the first text for the lookup editor or back, and carries the contents across.
void wxPelgorEquationEditor_EquationDefinition::ShowLookupLayout(bool on)
{
    // This is the panel's own flag, which holds even while the page is hidden. Contents move only
    // when the layout changes, so a repeated call with the same value does not overwrite points
    // that are being edited.
    const bool was = m_lookupPanel->IsShown();
    if (on && !was) {
        std::string name(m_editor->GetVariableName().utf8_str());
        m_lookupPanel->LoadFromLookupText(wxString::FromUTF8(name + "(" + control_text(m_equation1) + ")"));
    } else if (!on && was) {
        // another type keeps the points as text
        SetEquation1(m_lookupPanel->GetLookupPointsText().utf8_str());
    }
    m_lookupPanel->Show(on);
    m_equation1->Show(!on);
    m_keywordLabel->Show(!on);
    // The two layouts need different smallest sizes, so the remembered one is dropped before
    // laying out.
    InvalidateBestSize();
    Layout();
}

// Shows the symbol's stored range in the two choices; both go blank when the symbol has no entry.
void wxPelgorEquationEditor_EquationDefinition::ShowPlausorSettings()
{
    const tag_sym_entry *e = sym_entry(m_editor->GetCurrentModel(), m_editor->GetSymbolTableIndex());
    if (!e) {
        m_plausorFirst->SetSelection(0);
        m_plausorSecond->SetSelection(0);
        return;
    }
    // The constant is narrowed to float first, as the stored value was, or the comparison could
    // miss it. A missing value gives an empty text and so the blank item, and %g writes 5.0 as
    // "5", which matches the listed item.
    auto text_of = [](float value) {
        return value == static_cast<float>(missing_value) ? wxString() : wxString::Format(wxS("%g"), value);
    };
    select_text(m_plausorFirst, text_of(e->range_min));
    select_text(m_plausorSecond, text_of(e->range_max));
}

// The two strings are written only when the answer is true; for other codes they stay as the
// caller left them.
bool wxPelgorEquationEditor_EquationDefinition::GetPlausorSettings(std::string *first, std::string *second) const
{
    int code = GetSubTypeCode();
    if (code != eq_subtype_constraint && code != eq_subtype_test_input) return false;
    *first = std::string(m_plausorFirst->GetStringSelection().utf8_str());
    *second = std::string(m_plausorSecond->GetStringSelection().utf8_str());
    return true;
}

// Choosing a type starts it at its first sub-type and rebuilds the sub-type list; the texts
// already typed stay in their controls.
void wxPelgorEquationEditor_EquationDefinition::OnTypeChoice(wxCommandEvent &)
{
    int group = m_typeChoice->GetSelection();
    if (group < 0) return;
    StoreEquationNumber();
    ApplySubTypeCode(eq_type_table[group].first_subtype, true);
    // the equation text changes with its type: a save must parse it
    if (!Filling()) m_editor->MarkModified(2, 1);
    m_editor->UpdateSimulationPage();
}

void wxPelgorEquationEditor_EquationDefinition::OnSubTypeChoice(wxCommandEvent &)
{
    int group = m_typeChoice->GetSelection();
    if (group < 0) return;
    StoreEquationNumber();
    // Passes false because the list being chosen from already belongs to this type.
    ApplySubTypeCode(eq_type_table[group].first_subtype + m_subTypeChoice->GetSelection(), false);
    if (!Filling()) m_editor->MarkModified(2, 1);
}

void wxPelgorEquationEditor_EquationDefinition::OnPlausorChoice(wxCommandEvent &)
{
    // The two values are not part of the text that BuildEquationText makes, so the kind recorded
    // is 1 and not the 2 used for a change of type.
    if (!Filling()) m_editor->MarkModified(1, 1);
}

// Finds which of two texts holds the position of the last check's error. Null means that it cannot
// or need not be told: only one text is shown, there is no error, or the error lies in another
// equation. It rebuilds the text from the controls, so it must run before the user edits what was
// checked.
wxPelgorEquationEditor_TextControl *wxPelgorEquationEditor_EquationDefinition::TextAtFault() const
{
    const tag_seq_head *head = seq_head(m_editor->GetEditBlock());
    if (m_numberOfWindows != 2 || !head || head->error_equation < 0 ||
        static_cast<uint32_t>(head->error_equation) != m_equationNumber)
        return nullptr;
    size_t second = std::string::npos;
    const std::string text = BuildEquationText(&second);
    if (second == std::string::npos) return nullptr;
    // the parser counts characters, the start of the second text is a byte offset
    size_t at = 0;
    // Counts the bytes that start a character and skips UTF-8 continuation bytes, whose top bits
    // are 10. In "é+b" character 2 is the "b", found at byte 3 because "é" takes two. A position
    // past the end stops at the text's size and so falls to the second text.
    for (uint32_t n = 0; at < text.size(); at++)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && n++ == head->error_position) break;
    return at >= second ? m_equation2 : m_equation1;
}

// Codes below 1000 count as a passed check. An error is worded after the text it lies in when
// TextAtFault can tell, and is shown as it came otherwise.
void wxPelgorEquationEditor_EquationDefinition::ShowCheckError(const wxString &text, int code)
{
    // A new message can replace one still showing without the bar being hidden, so the show event
    // cannot be relied on to clear the old mark.
    MarkTextsAtFault(nullptr);
    if (code < 1000) {
        m_infoBar->ShowMessage(GetMessageText(key_definition_check_passed), wxICON_INFORMATION);
    } else if (wxPelgorEquationEditor_TextControl *fault = TextAtFault()) {
        MarkTextsAtFault(fault);
        // The translated messages must keep their placeholders: one for the error in the first
        // text, and for the second the separator's label followed by the error.
        const wxString message =
            fault == m_equation1
                ? wxString::Format(GetMessageText(key_eqed_error_first_text), text)
                : wxString::Format(GetMessageText(key_eqed_error_second_text), m_separatorLabel->GetLabel(), text);
        m_infoBar->ShowMessage(message, wxICON_ERROR);
    } else {
        m_infoBar->ShowMessage(text, wxICON_ERROR);
    }
    m_infoBar->Refresh();
}

void wxPelgorEquationEditor_EquationDefinition::ShowNote(const wxString &text)
{
    MarkTextsAtFault(nullptr);
    m_infoBar->ShowMessage(text, wxICON_WARNING);
    m_infoBar->Refresh();
}

// At most one control ends up marked, and passing null clears both.
void wxPelgorEquationEditor_EquationDefinition::MarkTextsAtFault(wxPelgorEquationEditor_TextControl *fault)
{
    for (wxPelgorEquationEditor_TextControl *control : {m_equation1, m_equation2}) control->SetAtFault(control == fault);
}

void wxPelgorEquationEditor_EquationDefinition::ClearCheckError()
{
    // Done directly because a bar that is already hidden sends no event to do it.
    MarkTextsAtFault(nullptr);
    if (m_infoBar->IsShown()) m_infoBar->Dismiss();
    Layout();
}

bool wxPelgorEquationEditor_EquationDefinition::IsCheckErrorShown() const { return m_infoBar->IsShown(); }

// position counts characters of the stored equation, while the control shows only a part of it.
// With "x = a + b" stored and "a + b" shown, the part starts at 4, so position 6 puts the caret at
// 2, before the plus sign.
void wxPelgorEquationEditor_EquationDefinition::PutCaretAt(const wxString &stored, long position)
{
    if (!m_equation1) return;
    wxStyledTextCtrl *text = m_equation1->GetTextControl();
    wxString shown = text->GetText();
    // the text shows the part of the stored text after the name and the keyword
    int start = shown.empty() ? wxNOT_FOUND : stored.Find(shown);
    // A position in the name or keyword goes to the start and one beyond the text to its end. When
    // the shown text is not found in the stored one, nothing is subtracted and the limits still
    // hold.
    long at = std::clamp(position - (start == wxNOT_FOUND ? 0 : start), 0L, static_cast<long>(shown.length()));
    text->SetFocus();
    // The control counts positions in bytes, so the character count is converted first.
    text->GotoPos(text->PositionRelative(0, static_cast<int>(at)));
}

bool wxPelgorEquationEditor_EquationDefinition::FocusFirstEquation()
{
    // False tells the caller that the focus was not moved, as on a lookup's page, where the first
    // text is hidden.
    if (m_numberOfWindows == 0 || !m_equation1->IsShown() || !m_equation1->IsEnabled()) return false;
    wxStyledTextCtrl *stc = m_equation1->GetTextControl();
    stc->SetFocus();
    stc->GotoPos(stc->GetLength());
    return true;
}

bool wxPelgorEquationEditor_EquationDefinition::DoesATextControlHaveFocus() const
{
    wxWindow *focus = FindFocus();
    // The focus lies on the inner styled text controls, not on the controls that wrap them, so
    // those are compared.
    return focus && (focus == m_equation1->GetTextControl() || focus == m_equation2->GetTextControl());
}

void wxPelgorEquationEditor_EquationDefinition::ApplyEditorFont()
{
    m_equation1->DefineStyles();
    m_equation2->DefineStyles();
}

void wxPelgorEquationEditor_EquationDefinition::CollectTextWindows(std::set<wxWindow *> &windows) const
{
    windows.insert(m_equation1->GetTextControl());
    windows.insert(m_equation2->GetTextControl());
}

// Built from the fields of the last load: subscripts "north" give "[north]", and with an exception
// list "[north] ***". An equation without subscripts gets the general title.
wxString wxPelgorEquationEditor_EquationDefinition::GetPageTitle() const
{
    if (!m_loaded.has_subscripts || m_loaded.subscripts.empty()) return GetMessageText(key_eqed_page_all);
    wxString title = wxS("[") + wxString::FromUTF8(m_loaded.subscripts) + wxS("]");
    if (m_loaded.has_except && !m_loaded.except_list.empty()) title += wxS(" ***");
    return title;
}

void wxPelgorEquationEditor_EquationDefinition::InsertText(const wxString &text) { m_tools->InsertText(text); }

// Lists the names the equation uses, by display name. It reads the type choice, so LoadEquation
// calls it after the type is set.
void wxPelgorEquationEditor_EquationDefinition::FillVariableList()
{
    Freeze();
    m_variablesList->Clear();
    tag_hblk_head **block = m_editor->GetEditBlock();
    const tag_seq_head *head = seq_head(block);
    model_hnd model = m_editor->GetCurrentModel();
    if (head && model) {
        int group = GetEQType();
        // The first name is left out only for a known type other than level_group in a block with
        // a single equation; with two or more equations, or no type, the list starts at 0.
        uint32_t start = group < 0 || group == level_group ? 0 : (head->neq > 1 ? 0 : 1);
        for (uint32_t i = start; i < head->uses_count; i++) {
            // A zero or a symbol without an entry has no name to show and is passed over.
            uint32_t sym = seq_word(block, head->uses, i);
            if (sym && sym_entry(model, sym))
                m_variablesList->Append(wxString::FromUTF8(symbol_display_name(model, sym, 1)));
        }
    }
    // An empty list disappears together with its label; the caller has to lay out the page
    // afterwards, as LoadEquation does.
    bool any = m_variablesList->GetCount() > 0;
    m_variablesLabel->Show(any);
    m_variablesList->Show(any);
    Thaw();
}

// From here on the methods mostly answer the tools and the context menu, which know the page as
// their host. They pass the request on to the editor, adding this page's equation number where one
// is needed.
model_hnd wxPelgorEquationEditor_EquationDefinition::GetCurrentModel() { return m_editor->GetCurrentModel(); }

tag_hblk_head **wxPelgorEquationEditor_EquationDefinition::GetEditBlock() { return m_editor->GetEditBlock(); }

// Only asks the top window to close the panel, and does nothing on a page made without one.
void wxPelgorEquationEditor_EquationDefinition::CloseEquationEditorPanel()
{
    if (m_topWindow) m_topWindow->RequestEquationEditorClose();
}

int wxPelgorEquationEditor_EquationDefinition::CheckEquation()
{
    return m_editor->CheckEquation(static_cast<int>(m_equationNumber));
}

void wxPelgorEquationEditor_EquationDefinition::ClearCheckErrors()
{
    m_editor->ClearCheckErrors(static_cast<int>(m_equationNumber));
}

void wxPelgorEquationEditor_EquationDefinition::ChooseEditorFont() { m_editor->ChooseEditorFont(); }

void wxPelgorEquationEditor_EquationDefinition::MarkModified(int kind, int value) { m_editor->MarkModified(kind, value); }

wxString wxPelgorEquationEditor_EquationDefinition::GetDocumentationPage(const std::string &page)
{
    return documentation_page_url(page.c_str());
}

void wxPelgorEquationEditor_EquationDefinition::EditVariableEquation(uint32_t symbol)
{
    // after the menu's event: the save of this page may rebuild the pages
    if (m_topWindow) m_topWindow->EditVariableEquationLater(symbol);
}
