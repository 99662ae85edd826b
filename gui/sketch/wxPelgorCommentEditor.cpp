// The comment editor: text, appearance, arrow junctions, picture and on-click link of one
// comment, picture object or on-sketch control.
#include "gui/sketch/wxPelgorCommentEditor.h"

#include <algorithm>
#include <string>

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "engine/sketch/comment_links.h"
#include "engine/sketch/control_kinds.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/list_chooser.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"
#include "gui/equations/wxPelgorSubscriptRangeSelectionDialog.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/comment_text.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/sketch_pictures.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorIOObjectProperties.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"

namespace {

// Edits one comment, picture object or control of the sketch in place: changes go into the
// attached record as the user works. Populate attaches a record and fills the controls with
// m_filling set. Visible text and link argument are two fields but one stored string, so a change
// to either goes through UpdateCommentString, which rebuilds the string and the two link bytes.
// The pickers behind the list button only put text into the argument field, whose text event does
// the storing. Typing is gathered into one undo point, taken by ClosePanel.
constexpr uint8_t junction_bits = 0x03;
constexpr uint8_t junction_centre_bit = 0x40;
constexpr int first_clipart_key = 27;  // picture number n is clip art n + 27
constexpr int last_plain_item = 32;    // items above skip the numbers 33 to 48
constexpr int item_gap = 16;

// Comment entries: none, then the actions 0 to 4; the target entry only for a record that
// holds a target link (it is kept, not offered).
const long comment_entry_labels[] = {key_cmt_action_none,     key_cmt_action_view, key_cmt_action_previous,
                                     key_cmt_action_next,     key_cmt_action_file, key_cmt_action_web,
                                     key_cmt_target_entry};

// Turns a label number from the control action tables into its message key. The range list is the
// default branch, so a label without a case here is shown with that text.
long action_label_key(int label)
{
    switch (label) {
    case action_label_view: return key_cmt_action_view;
    case action_label_previous: return key_cmt_action_previous;
    case action_label_next: return key_cmt_action_next;
    case action_label_file: return key_cmt_action_file;
    case action_label_web: return key_cmt_action_web;
    case action_label_variable: return key_cmt_action_variable;
    case action_label_run_name: return key_cmt_action_run_name;
    case action_label_range_items: return key_cmt_action_range_items;
    default: return key_cmt_action_range_list;
    }
}

// The model's names and texts are UTF-8, the controls hold wxString; comparing and storing use
// this form.
std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

// The 1-based number of the view called name, or 0.
int view_number_of(model_hnd model, const std::string &name)
{
    // Without a model m is null and the loop never starts; an empty name is refused as well, so it
    // cannot match an unnamed view. The comparison is exact and the first match wins: of two views
    // with the same name the lower number is returned.
    tag_model_block *m = model ? model_head(model) : nullptr;
    for (int i = 0; m && !name.empty() && i < m->sketch_view_count; i++) {
        tag_sketch_view *view = sketch_view_at(model, i);
        if (view && name == view_record(view)->name) return i + 1;
    }
    return 0;
}

}  // namespace

// Turns a list position into the picture number a comment stores. Positions 0 to 32 are the number
// itself; later ones step over the gap, so item 33 is stored as 49.
int clipart_picture_number(int item) { return item <= last_plain_item ? item : item + item_gap; }

// The reverse of clipart_picture_number: 32 gives 32 and 49 gives 33. Numbers in the gap or past
// the end of the list give wxNOT_FOUND, which leaves the list without a selection instead of
// showing a wrong picture.
int clipart_item_of(uint32_t picture_number)
{
    if (picture_number <= last_plain_item) return static_cast<int>(picture_number);
    // 33 to 48 are no clip art of the list (48 is a cloud)
    if (picture_number <= last_plain_item + item_gap) return wxNOT_FOUND;
    // The number is at least 49 here, so the unsigned subtraction cannot wrap.
    const uint32_t item = picture_number - item_gap;
    return item <= clipart_item_count ? static_cast<int>(item) : wxNOT_FOUND;
}

// Only hands on the host. The controls do not exist until Create has run, so Populate has to come
// after it.
wxPelgorCommentEditor::wxPelgorCommentEditor(wxPelgorObjectPaneHost *host) : wxPelgorSketchObjectDialogBase(host) {}

bool wxPelgorCommentEditor::Create(wxWindow *parent, wxWindowID id, const wxPoint &position, const wxSize &size,
                                   long style)
{
    // Stops command events of the child controls from travelling on to the parent windows.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, position, size, style, wxS("panel"))) return false;
    CreateControls();
    return true;
}

// Builds the panel from top to bottom: text, on-click link, appearance, picture, close button.
// Apart from the link controls, handlers are bound at the end, after the lists have been filled,
// so building the panel cannot reach a handler that writes to a record.
void wxPelgorCommentEditor::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags label = wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5);
    const wxSizerFlags field = wxSizerFlags(0).Expand().Border(wxALL, 5);

    auto *textBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cmt_comment_text_group));
    m_objectText = new wxTextCtrl(textBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                  FromDIP(wxSize(400, 100)), wxTE_MULTILINE, wxDefaultValidator, wxS("text"));
    textBox->Add(m_objectText, wxSizerFlags(1).Expand().Border(wxALL, 5));
    top->Add(textBox, wxSizerFlags(1).Expand().Border(wxALL, 5));

    auto *linkBox = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_cmt_on_click_group));
    CreateOnClickedControls(linkBox->GetStaticBox(), linkBox);
    top->Add(linkBox, wxSizerFlags(0).Expand().Border(wxALL, 5));

    auto *lookBox = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_panel_appearance));
    // Controls of a group are children of its static box, not of the panel, which is how
    // wxStaticBoxSizer is meant to be used.
    wxWindow *look = lookBox->GetStaticBox();
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Adds a row of title, default box and button to the grid and hands the controls back through
    // the pointers. The title is wanted only for outline and fill; font and text colour pass null
    // for it.
    auto colourRow = [&](long title, wxStaticText **rowLabel, wxCheckBox **check, wxButton **button, long buttonKey) {
        auto *text = new wxStaticText(look, wxID_STATIC, GetMessageText(title));
        if (rowLabel) *rowLabel = text;
        grid->Add(text, label);
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        *check = new wxCheckBox(look, wxID_ANY, GetMessageText(key_panel_default));
        *button = new wxButton(look, wxID_ANY, GetMessageText(buttonKey));
        row->Add(*check, label);
        row->Add(*button, wxSizerFlags(1).Expand().Border(wxALL, 5));
        grid->Add(row, wxSizerFlags(1).Expand());
    };
    m_textPositionLabel = new wxStaticText(look, wxID_STATIC, GetMessageText(key_panel_text_position));
    m_textPositionChoice = new wxChoice(look, wxID_ANY);
    FillTextPositionChoice();
    grid->Add(m_textPositionLabel, label);
    grid->Add(m_textPositionChoice, field);
    m_alignmentLabel = new wxStaticText(look, wxID_STATIC, GetMessageText(key_panel_alignment));
    m_alignmentChoice = new wxChoice(look, wxID_ANY);
    FillAlignmentChoice();
    grid->Add(m_alignmentLabel, label);
    grid->Add(m_alignmentChoice, field);
    m_shapeLabel = new wxStaticText(look, wxID_STATIC, GetMessageText(key_cmt_shape));
    m_shapeChoice = new wxChoice(look, wxID_ANY);
    FillShapeChoice();
    grid->Add(m_shapeLabel, label);
    grid->Add(m_shapeChoice, field);
    // Takes up the title column, so that the check box lands in the second one.
    grid->AddSpacer(5);
    m_hideShadowCheck = new wxCheckBox(look, wxID_ANY, GetMessageText(key_panel_hide_shadow));
    grid->Add(m_hideShadowCheck, field);
    colourRow(key_cmt_font, nullptr, &m_defaultFontCheck, &m_fontButton, key_panel_font);
    colourRow(key_cmt_text_colour, nullptr, &m_defaultTextColourCheck, &m_textColourButton, key_panel_colour_button);
    colourRow(key_cmt_outline, &m_outlineLabel, &m_defaultOutlineCheck, &m_outlineColourButton,
              key_panel_colour_button);
    colourRow(key_cmt_fill, &m_fillLabel, &m_defaultFillCheck, &m_fillColourButton, key_panel_colour_button);
    grid->AddSpacer(5);
    auto *junctions = new wxBoxSizer(wxHORIZONTAL);
    m_junctionA = new wxCheckBox(look, wxID_ANY, GetMessageText(key_cmt_junction_a));
    m_junctionB = new wxCheckBox(look, wxID_ANY, GetMessageText(key_cmt_junction_b));
    junctions->Add(m_junctionA, label);
    junctions->Add(m_junctionB, label);
    grid->Add(junctions);
    lookBox->Add(grid, wxSizerFlags(1).Expand());
    top->Add(lookBox, wxSizerFlags(0).Expand().Border(wxALL, 5));

    auto *pictureBox = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_cmt_picture_group));
    m_clipartBox = pictureBox->GetStaticBox();
    m_clipartChoice = new wxBitmapComboBox(m_clipartBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                           nullptr, wxCB_READONLY, wxDefaultValidator, wxS("bitmapComboBox"));
    // Starts with the list for comments; Populate refills it to suit the record it attaches.
    PopulateClipart(false);
    pictureBox->Add(m_clipartChoice, wxSizerFlags(1).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5));
    top->Add(pictureBox, wxSizerFlags(0).Expand().Border(wxALL, 5));

    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_panel_close), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    top->Add(close, wxSizerFlags(0).CenterHorizontal().Border(wxALL, 5));
    SetSizer(top);

    m_objectText->Bind(wxEVT_TEXT, &wxPelgorCommentEditor::OnTextChanged, this);
    m_textPositionChoice->Bind(wxEVT_CHOICE, &wxPelgorCommentEditor::OnTextPosition, this);
    m_alignmentChoice->Bind(wxEVT_CHOICE, &wxPelgorCommentEditor::OnAlignment, this);
    m_shapeChoice->Bind(wxEVT_CHOICE, &wxPelgorCommentEditor::OnShape, this);
    m_hideShadowCheck->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnHideShadow, this);
    m_defaultFontCheck->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnDefaultFont, this);
    m_fontButton->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnFont, this);
    m_defaultTextColourCheck->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnDefaultTextColour, this);
    m_textColourButton->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnTextColour, this);
    m_defaultOutlineCheck->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnDefaultOutline, this);
    m_outlineColourButton->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnOutlineColour, this);
    m_defaultFillCheck->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnDefaultFill, this);
    m_fillColourButton->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnFillColour, this);
    m_junctionA->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnArrowJunction, this);
    m_junctionB->Bind(wxEVT_CHECKBOX, &wxPelgorCommentEditor::OnArrowJunction, this);
    m_clipartChoice->Bind(wxEVT_COMBOBOX, &wxPelgorCommentEditor::OnClipart, this);
    close->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnCloseButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorCommentEditor::OnClose, this);
    Bind(wxEVT_DESTROY, &wxPelgorCommentEditor::OnDestroy, this);
    BindEscapeToClose(this);
}

// Called from CreateControls with the static box as parent. The argument field shares
// OnTextChanged with the main text, because both end up in the one string of the record.
void wxPelgorCommentEditor::CreateOnClickedControls(wxWindow *parent, wxBoxSizer *sizer)
{
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    m_onClickLabel = new wxStaticText(parent, wxID_STATIC, GetMessageText(key_cmt_on_click_action));
    m_onClickChoice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, wxS("choice"));
    row->Add(m_onClickLabel, wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5));
    row->Add(m_onClickChoice, wxSizerFlags(1).Expand().Border(wxALL, 5));
    sizer->Add(row, wxSizerFlags(0).Expand());
    m_onClickArgumentLabel = new wxStaticText(parent, wxID_STATIC, wxString());
    sizer->Add(m_onClickArgumentLabel, wxSizerFlags(0).Border(wxALL, 5));
    auto *argument = new wxBoxSizer(wxHORIZONTAL);
    m_onClickArgument = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, wxS("text"));
    m_onClickListButton = new wxBitmapButton(parent, wxID_ANY, LoadSvgBitmap(wxS("list.svg"), 16, 16),
                                             wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                             wxS("button"));
    argument->Add(m_onClickArgument, wxSizerFlags(1).Expand().Border(wxALL, 5));
    argument->Add(m_onClickListButton, wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL).Border(wxALL, 5));
    sizer->Add(argument, wxSizerFlags(0).Expand());
    m_onClickChoice->Bind(wxEVT_CHOICE, &wxPelgorCommentEditor::OnOnClickedActionChoice, this);
    m_onClickArgument->Bind(wxEVT_TEXT, &wxPelgorCommentEditor::OnTextChanged, this);
    m_onClickListButton->Bind(wxEVT_BUTTON, &wxPelgorCommentEditor::OnOnClickedListButton, this);
}

// Refills the picture list. A picture object gets one fixed entry. For a comment the entry for no
// picture comes first, so an entry's position is its item number and the selection can go straight
// into clipart_picture_number.
void wxPelgorCommentEditor::PopulateClipart(bool picture_object)
{
    m_clipartChoice->Freeze();
    m_clipartChoice->Clear();
    if (picture_object) {
        m_clipartChoice->Append(GetMessageText(key_cmt_picture_only));
    } else {
        m_clipartChoice->Append(GetMessageText(key_cmt_picture_none));
        const int size = sketch_icon_size();
        for (int item = 1; item <= clipart_item_count; item++) {
            // Item 1 is picture number 1 and key 28; item 33 is picture number 49 and key 76.
            const wxString name = SketchPictureSvgName(clipart_picture_number(item) + first_clipart_key);
            // Drops the first two parts of the file name and the extension: a_b_red-arrow.svg
            // would be listed as "red arrow". With fewer than two underscores AfterFirst leaves
            // nothing, and the name without its extension is used.
            wxString label = name.AfterFirst('_').AfterFirst('_').BeforeLast('.');
            if (label.empty()) label = name.BeforeLast('.');
            label.Replace(wxS("-"), wxS(" "));
            label.Replace(wxS("_"), wxS(" "));
            m_clipartChoice->Append(label, LoadSvgBitmap(name, size, size));
        }
    }
    m_clipartChoice->Thaw();
}

// Attaches the record at index and shows it. Only a comment or one of the three kinds starting at
// sketch_first_picture_kind is accepted; for another kind the panel is detached again, and without
// a record only UpdateControls runs.
void wxPelgorCommentEditor::Populate(tag_model_window_part *part, uint32_t index, bool new_object)
{
    m_newObject = new_object;
    Attach(part, index);
    const tag_node_object *record = Record();
    if (record && record->kind != sketch_kind_comment &&
        (record->kind < sketch_first_picture_kind || record->kind > sketch_first_picture_kind + 2)) {
        Attach(nullptr, no_sketch_object);
        record = nullptr;
    }
    if (!record) {
        UpdateControls();
        return;
    }
    // While this is set, UpdateCommentString does not count a store as typing, so merely opening
    // the panel causes no undo point when it closes.
    m_filling = true;
    Freeze();
    const bool picture_object = record->kind >= sketch_first_picture_kind;
    PopulateClipart(picture_object);
    record = Record();
    ShowFont(record);
    m_hideShadowCheck->SetValue(record_shadow_byte(record) != 0);
    // A stored value above 2 is shown as entry 2.
    m_alignmentChoice->SetSelection(std::min<int>(record_alignment_byte(record), 2));
    ShowOutlineColour(record);
    ShowFillColour(record);
    // Either of the two low bits ticks this box, while OnArrowJunction sets or clears them
    // together: a record holding 0x01 is shown ticked and becomes 0x03 at the next junction click
    // that leaves the box ticked.
    m_junctionA->SetValue((record->flags & junction_bits) != 0);
    m_junctionB->SetValue((record->flags & junction_centre_bit) != 0);
    ShowShape(record);
    ShowTextPosition(record);
    // A picture object has only entry 0. For a comment, a number that is not in the list clears
    // the selection.
    m_clipartChoice->SetSelection(picture_object ? 0 : clipart_item_of(static_cast<uint32_t>(record->reference)));
    PopulateOnClickedPanel(record);
    // A new object gets a starting text in place of what its record gave. ChangeValue raises no
    // text event, so the text is stored by a direct call. SetObjectText hands back the record to
    // use from then on, so the local pointer must not be used after that call.
    if (new_object) {
        m_objectText->ChangeValue(is_control_object(record)
                                      ? GetGUIObjectDefaultText(static_cast<int8_t>(record->label_position))
                                      : GetMessageText(key_cmt_new_comment_text));
        UpdateCommentString();
    }
    UpdateControls();
    Refresh();
    Update();
    // Selected and focused, so that the first key typed replaces the whole text.
    m_objectText->SelectAll();
    m_objectText->SetFocus();
    // Storing the starting text has set m_changed, so both flags are cleared only now that the
    // panel shows the record.
    m_changed = false;
    m_textChanged = false;
    Thaw();
    m_filling = false;
}

// Shows the same record again; new_object is false, so its stored text is not replaced by the
// starting text. The index is read after the refill, because Populate may have detached the panel.
uint32_t wxPelgorCommentEditor::Repopulate()
{
    Populate(m_sketchState, m_objectIndex, false);
    return m_objectIndex;
}

// Fills the action list, the argument and the visible text from the link in the record. A
// control's entries match its action numbers by position. A comment's list has the entry for no
// action in front, so action 0 is entry 1.
void wxPelgorCommentEditor::PopulateOnClickedPanel(const tag_node_object *record)
{
    const tag_comment_link link = read_comment_link(m_sketchState ? m_sketchState->model : nullptr, record);
    m_onClickChoice->Clear();
    m_targetEntry = false;
    if (is_control_object(record)) {
        const int *labels = nullptr;
        const int count = control_action_labels(static_cast<int8_t>(record->label_position), &labels);
        for (int i = 0; i < count; i++) m_onClickChoice->Append(GetMessageText(action_label_key(labels[i])));
        // An action beyond the entries selects nothing; SelectedAction then takes it from the
        // record, so editing the text does not lose it.
        m_onClickChoice->SetSelection(link.action < count ? link.action : wxNOT_FOUND);
    } else {
        m_targetEntry = link.action == comment_action_target;
        const int entries = m_targetEntry ? 7 : 6;
        for (int i = 0; i < entries; i++) m_onClickChoice->Append(GetMessageText(comment_entry_labels[i]));
        m_onClickChoice->SetSelection(link.action + 1);
    }
    // ChangeValue raises no text event. SetValue would set off a store at this point, while
    // m_objectText still holds the text shown before.
    m_onClickArgument->ChangeValue(wxString::FromUTF8(link.argument.c_str()));
    m_objectText->ChangeValue(wxString::FromUTF8(link.shown.c_str()));
    UpdateOnClickedArgumentLabel();
}

// Translates the list position into an action number. For a comment entry 3 is action 2, and no
// selection counts as no action. For a control the two numbers agree, and without a selection the
// record's own action byte answers.
int wxPelgorCommentEditor::SelectedAction() const
{
    const int selection = m_onClickChoice->GetSelection();
    const tag_node_object *record = Record();
    if (record && is_control_object(record)) return selection == wxNOT_FOUND ? record->option11 : selection;
    return selection == wxNOT_FOUND ? comment_action_none : selection - 1;
}

// Says what the argument means for the selected action, above the field and as the button's tool
// tip. It reads the selection, so it has to run after the action list has changed. A control
// passes its action number, a comment its list position, which is one higher.
void wxPelgorCommentEditor::UpdateOnClickedArgumentLabel()
{
    const tag_node_object *record = Record();
    if (!record) return;
    const wxString caption = is_control_object(record)
                                 ? GetObjectOnClickedLabel(static_cast<int8_t>(record->label_position), SelectedAction())
                                 : GetCommentOnClickedLabel(m_onClickChoice->GetSelection());
    m_onClickArgumentLabel->SetLabel(caption);
    m_onClickListButton->SetToolTip(caption);
}

// Looks up what a control of this kind and action calls for; the answers come back through the
// four references. A kind that has no action entries is looked up as action 0.
void wxPelgorCommentEditor::GetControlProperties(int kind, int action, bool &noPicture, bool &hasAction,
                                                 bool &hasTarget, bool &hasText)
{
    // a control without action entries keeps the action its record holds
    if (action == wxNOT_FOUND)
        if (const tag_node_object *record = Record()) action = record->option11;
    const int *labels = nullptr;
    if (control_action_labels(kind, &labels) == 0) action = 0;
    GetObjectProperties(kind, action, noPicture, hasAction, hasTarget, hasText);
}

// Joins visible text, link argument and link bytes into the one stored string and writes string
// and bytes to the record. It takes no undo point, since typing would then fill the history;
// m_textChanged leaves that to ClosePanel. Calling it without a record is a programming error and
// asserts.
void wxPelgorCommentEditor::UpdateCommentString()
{
    tag_node_object *record = Record();
    if (!record) {
        wxFAIL_MSG(wxS("wxPelgorCommentEditor::UpdateCommentString: false"));
        return;
    }
    const bool control = is_control_object(record);
    const std::string shown = utf8(m_objectText->GetValue()), argument = utf8(m_onClickArgument->GetValue());
    // Start from the bytes in the record; they stay if no new ones can be formed.
    uint8_t action_byte = record->option11, second = record->option12;
    if (control) {
        action_byte = static_cast<uint8_t>(std::max(0, SelectedAction()));
    } else {
        const int action = SelectedAction();
        int view = 0;
        // A view link stores the view's number, looked up from the typed name. With a view called
        // Main, the text Mai finds 0 and links nothing; once the last letter is there the link is
        // formed, as the list still has the view action selected.
        if (action == comment_action_view) view = view_number_of(m_sketchState->model, argument);
        // a view name that names no view links nothing
        if (!comment_link_bytes(view || action != comment_action_view ? action : comment_action_none, view,
                                &action_byte, &second)) {
            // The refused call may have changed either byte, so both are taken from the record
            // again.
            action_byte = record->option11, second = record->option12;
        }
    }
    const std::string text = compose_link_text(control, action_byte, second, argument, shown);
    // Once set, the flag stays set until ClosePanel or Populate clears it; a store made while
    // filling does not set it.
    m_textChanged = m_textChanged || !m_filling;
    m_changed = true;
    const int index = static_cast<int>(m_objectIndex);
    // An empty string is stored by clearing the text flag, without SetObjectText. The link bytes
    // below are still written.
    if (text.empty()) {
        record->flags &= static_cast<uint8_t>(~node_flag_text);
    } else {
        // Go on with the returned record, not with the earlier pointer. The link bytes are written
        // only after this, so a refused text leaves the old text and the old bytes together.
        record = SetObjectText(m_topWindow, m_sketchState, static_cast<uint16_t>(index), text.c_str());
        if (!record) return;  // too long: told, and the record stays as it was
    }
    record->option11 = action_byte;
    record->option12 = second;
    if (m_topWindow) m_topWindow->RefreshSketchObject(index);
}

// Stores the new action at once. The view name is filled in without a text event, so the record is
// written once, by the direct call below. An argument that already names a view is left alone.
void wxPelgorCommentEditor::OnOnClickedActionChoice(wxCommandEvent &)
{
    const tag_node_object *record = Record();
    // a view link shows the view's name: start from the shown view
    if (record && !is_control_object(record) && SelectedAction() == comment_action_view &&
        !view_number_of(m_sketchState->model, utf8(m_onClickArgument->GetValue())))
        if (tag_sketch_view *view = part_view(m_sketchState))
            m_onClickArgument->ChangeValue(wxString::FromUTF8(view_record(view)->name));
    UpdateOnClickedArgumentLabel();
    UpdateCommentString();
    UpdateControls();
}

// Opens the picker that suits the selected action. The pickers change only the argument field and
// leave it as it was when cancelled.
void wxPelgorCommentEditor::OnOnClickedListButton(wxCommandEvent &)
{
    const tag_node_object *record = Record();
    if (!record) return;
    const int action = SelectedAction();
    // The same action number means different things for different kinds: 1 is a range for a choice
    // or list box but has no picker for a text box. The special cases have to stand before the
    // test on the span of kinds, or a text box with action 1 would open the variable picker.
    if (is_control_object(record)) {
        const int kind = static_cast<int8_t>(record->label_position);
        if (kind == control_button && action == 3) PickOnClickedFile();
        else if (kind == control_button && action == 4) PickOnClickedURL();
        else if (kind == control_button && action == 0) PickOnClickedView();
        else if ((kind == control_choice || kind == control_list_box) && action == 1) PickOnClickedRange();
        else if (kind == control_text_box && action == 1) return;
        else if (kind >= control_text_box && kind <= control_radio_button) PickOnClickedVariable(kind == control_radio_button);
        return;
    }
    // Previous, next and no action have no picker, so the button does nothing for them.
    switch (action) {
    case comment_action_view: PickOnClickedView(); break;
    case comment_action_file: PickOnClickedFile(); break;
    case comment_action_web: PickOnClickedURL(); break;
    default: break;
    }
}

// Offers the names of the model's views. Only the name goes into the field; UpdateCommentString
// finds the number that belongs to it.
void wxPelgorCommentEditor::PickOnClickedView()
{
    model_hnd model = m_sketchState ? m_sketchState->model : nullptr;
    if (!model) return;
    wxArrayString names;
    for (int i = 0; i < model_head(model)->sketch_view_count; i++)
        if (tag_sketch_view *view = sketch_view_at(model, i)) names.Add(wxString::FromUTF8(view_record(view)->name));
    // View numbers count from 1 and list positions from 0: view 3 is position 2, and no match
    // gives -1.
    const int current = view_number_of(model, utf8(m_onClickArgument->GetValue())) - 1;
    const int chosen = ChooseOneFromList(this, GetMessageText(key_cmt_pick_view_title), names, current);
    if (chosen < 0) return;
    m_onClickArgument->SetValue(names[chosen]);  // stores through its text event
}

void wxPelgorCommentEditor::PickOnClickedVariable(bool with_value)
{
    // what a click sets: a constant, a gaming variable or a lookup; a radio button sets its
    // variable to a number of its own, typed beside the name
    wxPelgorAddOrFindVarDialog picker(with_value ? 9 : 5, this, m_sketchState ? m_sketchState->model : nullptr, true,
                                      m_onClickArgument->GetValue(), GetMessageText(key_cmt_pick_variable_title));
    if (picker.ShowModal() != add_or_find_accepted || picker.GetVariableName().empty()) return;
    // Blanks around the number are dropped and an empty one counts as 1: for a variable Rate,
    // typing 2.5 gives Rate=2.5 and typing nothing gives Rate=1.
    wxString value = picker.GetExtraText().Strip(wxString::both);
    m_onClickArgument->SetValue(with_value ? picker.GetVariableName() + wxS("=") + (value.empty() ? wxS("1") : value)
                                           : picker.GetVariableName());
}

// The dialog needs a host that is also an equation host. With another host, or none, the cast
// gives null and nothing opens.
void wxPelgorCommentEditor::PickOnClickedRange()
{
    auto *top = dynamic_cast<wxPelgorEquationTopHost *>(m_topWindow);
    if (!top) return;
    wxPelgorSubscriptRangeSelectionDialog dialog(wxPelgorSubscriptRangeSelectionDialog::single_form,
                                                 m_onClickArgument->GetValue(), top, this);
    if (dialog.ShowModal() == wxID_CANCEL) return;
    m_onClickArgument->SetValue(dialog.GetSelectedSubscripts());
}

// Puts the chosen file into the argument, shortened to the part after the model folder if it lies
// below it. Without a host or a model folder the full path is kept.
void wxPelgorCommentEditor::PickOnClickedFile()
{
    const wxString folder = m_topWindow ? m_topWindow->GetModelDirectory() : wxString();
    wxFileDialog dialog(this, GetMessageText(key_cmt_pick_link_file), folder, wxString(),
                        GetMessageText(key_cmt_all_files), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_CANCEL) return;
    wxString path = dialog.GetPath();
    // relative only below the model folder: a sibling folder that merely starts with the
    // same letters keeps its full path
    if (!folder.empty()) {
        // The separator is made part of the prefix, so it is cut off too: with the folder /work/m,
        // the file /work/m/img/a.png becomes img/a.png and not /img/a.png.
        wxString prefix = folder;
        if (!prefix.EndsWith(wxFILE_SEP_PATH)) prefix += wxFILE_SEP_PATH;
        if (path.StartsWith(prefix)) path = path.Mid(prefix.length());
    }
    m_onClickArgument->SetValue(path);
}

// Starts from the present argument, so an address can be corrected without typing it again.
// SetValue, unlike ChangeValue, raises the text event that stores the result.
void wxPelgorCommentEditor::PickOnClickedURL()
{
    wxTextEntryDialog dialog(this, GetMessageText(key_cmt_web_prompt), GetMessageText(key_cmt_link_caption),
                             m_onClickArgument->GetValue(), wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return;
    m_onClickArgument->SetValue(dialog.GetValue());
}

// Serves both junction boxes and writes the bits of both at each click; the other bits of flags
// are left as they are.
void wxPelgorCommentEditor::OnArrowJunction(wxCommandEvent &)
{
    if (tag_node_object *record = Record()) {
        if (m_junctionA->GetValue()) record->flags |= junction_bits;
        else record->flags &= static_cast<uint8_t>(~junction_bits);
        if (m_junctionB->GetValue()) record->flags |= junction_centre_bit;
        else record->flags &= static_cast<uint8_t>(~junction_centre_bit);
        Written(key_cmt_undo_junction);
    }
    UpdateControls();
}

// Writes the chosen picture into a comment. A picture object is turned away, since its list has
// only the one fixed entry, and so is an empty selection.
void wxPelgorCommentEditor::OnClipart(wxCommandEvent &)
{
    tag_node_object *record = Record();
    const int item = m_clipartChoice->GetSelection();
    if (!record || record->kind != sketch_kind_comment || item < 0) return;
    // Entry 0 stores 0, which is no picture; entry 40 stores 56.
    record->reference = static_cast<uint64_t>(clipart_picture_number(item));
    // The object's caches were made with the old picture, so they are dropped once the new number
    // is in the record.
    if (wxPelgorSketchPanel *panel = m_topWindow ? m_topWindow->GetSketchPanel() : nullptr)
        panel->InvalidateObjectCaches(static_cast<int>(m_objectIndex));
    Written(key_cmt_undo_clipart);
}

// The common way out for the close event and the close button. It stores no text, since the record
// already has it; it takes the undo point still owed and lets the host close the pane.
void wxPelgorCommentEditor::ClosePanel()
{
    // typing and link changes took no undo point of their own; the other edits did
    if (m_textChanged && Record() && m_topWindow) {
        m_topWindow->URPoint(GetMessageText(key_cmt_undo_comment), 1, -1);
        m_topWindow->RefreshSketchObject(static_cast<int>(m_objectIndex));
    }
    // Cleared before the pane is closed, so that coming through here again takes no second undo
    // point.
    m_textChanged = false;
    if (m_topWindow) m_topWindow->CloseObjectPane(property_pane_comment, true);
}

// The event is neither skipped nor answered with Destroy; closing is left to the host through
// ClosePanel.
void wxPelgorCommentEditor::OnClose(wxCloseEvent &) { ClosePanel(); }

void wxPelgorCommentEditor::OnCloseButton(wxCommandEvent &) { ClosePanel(); }
