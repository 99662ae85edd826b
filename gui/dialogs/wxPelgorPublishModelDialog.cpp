// The publish dialog.
#include "gui/dialogs/wxPelgorPublishModelDialog.h"
#include "engine/runtime/session_record.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/package_container.h"
#include "engine/files/publish_defaults.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/scratch.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/app_support/documentation_address.h"

namespace {

const char *const publish_page = "documentation/usr19_saving_to_a_binary_file.html";
// The smallest width in pixels OnGridSize gives the name column. With a client width of 60 and 50
// pixels used elsewhere, 60 - 50 - 1 leaves 9, so the column gets 20 and the grid scrolls instead.
constexpr int min_name_column = 20;

// Any file may go into a package: the file dialog offers them all.
wxString added_files_filter() { return GetMessageText(key_dlg_pub_filter_all) + wxS(" (*.*)|*.*"); }

// Returns a titled group as a sizer. Callers take the frame back with GetStaticBox() and use it as
// the parent of the controls they put inside, as wxWidgets expects for controls in a static box
// sizer.
wxStaticBoxSizer *group(wxWindow *parent, long key, int orient)
{
    auto *box = new wxStaticBox(parent, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    return new wxStaticBoxSizer(box, orient);
}

}  // namespace

// Run-time creation uses the default constructor, which leaves the model and every control pointer
// null. Create must run before another method touches the controls.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorPublishModelDialog, wxDialog);

// The model and file names are stored before Create because Create runs CreateControls, which ends
// by filling the controls with the default publication of m_model and m_modelFile. Afterwards the
// controls hold the state: loading a settings file writes to them, and saving or publishing builds
// a fresh record from them.
wxPelgorPublishModelDialog::wxPelgorPublishModelDialog(model_hnd model, const wxString &modelFile,
                                                       const wxString &modelDirectory, wxWindow *parent,
                                                       const wxPoint &pos, const wxSize &size, long style)
    : m_model(model), m_modelFile(modelFile), m_modelDirectory(modelDirectory)
{
    Create(parent, pos, size, style);
}

// The order matters: the window must exist before it gets children, the sizer set by
// CreateControls must exist before its size hints are taken, and centring comes last so that it
// works with the final size. When the window can't be created the result is false and no control
// exists.
bool wxPelgorPublishModelDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Set before the window is created. Command events that nothing in the dialog handles stop
    // here and do not travel on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_dlg_pub_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // This fits the dialog to its contents and makes that its minimum size, so the size given to
    // Create is only a starting value.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Builds the groups from top to bottom, then binds the handlers, then fills the controls. Array
// members such as m_general and m_flags are complete only after their groups are built, so the
// binding loops have to stay below the layout.
void wxPelgorPublishModelDialog::CreateControls()
{
    // the controls and their groups
    auto *top = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer *files = group(this, key_dlg_pub_files_box, wxVERTICAL);
    wxWindow *fb = files->GetStaticBox();
    // Cells fill from left to right, four to a row: label, field, folder button, and help or a
    // spacer. The zero-size spacers hold the empty cells; without the one after chooseModel, the
    // kind label would move up into the model name's row.
    auto *fileGrid = new wxFlexGridSizer(4, 0, 0);
    // Column 1 holds the text fields, so extra width goes to them and not to the labels or
    // buttons.
    fileGrid->AddGrowableCol(1);
    auto *packageLabel = dialog_label(fb, key_dlg_pub_package_name);
    m_packageName = dialog_field(fb, wxString(), 0, packageLabel->GetLabelText());
    m_packageName->SetMinSize(wxSize(GetCharWidth() * 40, -1));
    auto *choosePackage = dialog_svg_button(fb, "open-folder.svg", GetMessageText(key_dlg_pub_choose_package));
    auto *help = dialog_help_button(fb);
    m_modelNameLabel = dialog_label(fb, key_dlg_pub_model_name);
    m_modelName = dialog_field(fb, wxString(), 0, m_modelNameLabel->GetLabelText());
    auto *chooseModel = dialog_svg_button(fb, "open-folder.svg", GetMessageText(key_dlg_pub_choose_model));
    auto *kindLabel = dialog_label(fb, key_dlg_pub_kind);
    wxArrayString kinds;
    // The list has this one entry, so the only valid kind is 0. SetFromPublishSettings checks a
    // loaded kind against the entry count, so another entry added here is accepted there without a
    // change.
    kinds.Add(GetMessageText(key_dlg_pub_kind_model));
    m_kind = new wxChoice(fb, wxID_ANY, wxDefaultPosition, wxDefaultSize, kinds, 0, wxDefaultValidator, wxS("choice"));
    m_kind->SetLabel(kindLabel->GetLabelText());
    for (wxWindow *w : {static_cast<wxWindow *>(packageLabel), static_cast<wxWindow *>(m_packageName),
                        static_cast<wxWindow *>(choosePackage), static_cast<wxWindow *>(help),
                        static_cast<wxWindow *>(m_modelNameLabel), static_cast<wxWindow *>(m_modelName),
                        static_cast<wxWindow *>(chooseModel)})
        fileGrid->Add(w, wxSizerFlags().Expand().CentreVertical().Border());
    fileGrid->AddSpacer(0);
    fileGrid->Add(kindLabel, wxSizerFlags().CentreVertical().Border());
    fileGrid->Add(m_kind, wxSizerFlags().Border());
    fileGrid->AddSpacer(0);
    fileGrid->AddSpacer(0);
    files->Add(fileGrid, wxSizerFlags().Expand());
    top->Add(files, wxSizerFlags().Expand().Border());

    wxStaticBoxSizer *general = group(this, key_dlg_pub_general_box, wxVERTICAL);
    auto *generalGrid = new wxGridSizer(2, 0, 0);
    // The order of the keys fixes what each m_general index means. SetFromPublishSettings,
    // GetPublishSettings and UpdateControls address the boxes by the same numbers, so a reordering
    // here has to be made in all of them.
    const long generalKeys[4] = {key_dlg_pub_include_settings, key_dlg_pub_include_tools, key_dlg_pub_include_graphs,
                                 key_dlg_pub_include_other};
    for (int k = 0; k < 4; k++) {
        m_general[k] = dialog_check(general->GetStaticBox(), generalKeys[k]);
        generalGrid->Add(m_general[k], wxSizerFlags().Border());
    }
    general->Add(generalGrid, wxSizerFlags().Expand());
    top->Add(general, wxSizerFlags().Expand().Border());

    wxStaticBoxSizer *others = group(this, key_dlg_pub_other_files_box, wxVERTICAL);
    wxWindow *ob = others->GetStaticBox();
    others->Add(dialog_label(ob, key_dlg_pub_other_files_text), wxSizerFlags().Border());
    m_grid = new wxGrid(ob, wxID_ANY, wxDefaultPosition, wxSize(500, 150), wxWANTS_CHARS, wxS("grid"));
    // The grid starts without rows; AddFileRow appends them. Selection by whole rows is what lets
    // OnRemoveFiles ask for the selected rows.
    m_grid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
    m_grid->SetDefaultColSize(60);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetRowLabelSize(50);
    // Hiding the labels sets their width to 0, so GetRowLabelSize adds nothing to the used width
    // in OnGridSize.
    m_grid->HideRowLabels();
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetColLabelValue(column_mark, GetMessageText(key_dlg_pub_mark_column));
    m_grid->SetColLabelValue(column_name, GetMessageText(key_dlg_pub_name_column));
    // The column draws check boxes, but its cells still hold text: "1" for marked and "0" for
    // unmarked. The code that reads a mark compares with "1".
    m_grid->SetColFormatBool(column_mark);
    // Tab at the end of a row goes on to the next row.
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_grid->SetCellHighlightColour(wxColour(255, 0, 0));
    auto *add = dialog_art_button(ob, wxART_PLUS, GetMessageText(key_dlg_pub_add_files_title));
    auto *remove = dialog_svg_button(ob, "minus-button.svg");
    auto *gridRow = new wxBoxSizer(wxHORIZONTAL);
    gridRow->Add(m_grid, wxSizerFlags(1).Expand().Border());
    auto *gridButtons = new wxBoxSizer(wxVERTICAL);
    gridButtons->Add(add, wxSizerFlags().Border());
    gridButtons->Add(remove, wxSizerFlags().Border());
    gridRow->Add(gridButtons);
    others->Add(gridRow, wxSizerFlags(1).Expand());
    top->Add(others, wxSizerFlags(1).Expand().Border());

    wxStaticBoxSizer *options = group(this, key_dlg_pub_options_box, wxHORIZONTAL);
    options->Add(dialog_label(options->GetStaticBox(), key_dlg_pub_options_text), wxSizerFlags().Border());
    auto *optionGrid = new wxGridSizer(3, 0, 0);
    // The same order as the flags array in SetFromPublishSettings and the options array in
    // GetPublishSettings; index k must mean the same option in all three.
    const long optionKeys[6] = {key_dlg_pub_option_1, key_dlg_pub_option_2, key_dlg_pub_option_3,
                                key_dlg_pub_option_4, key_dlg_pub_option_5, key_dlg_pub_option_6};
    for (int k = 0; k < 6; k++) {
        m_options[k] = dialog_check(options->GetStaticBox(), optionKeys[k]);
        optionGrid->Add(m_options[k], wxSizerFlags().Border());
    }
    options->Add(optionGrid, wxSizerFlags(1).Expand());
    top->Add(options, wxSizerFlags().Expand().Border());

    wxStaticBoxSizer *restrict = group(this, key_dlg_pub_restrict_box, wxVERTICAL);
    auto *restrictGrid = new wxGridSizer(2, 0, 0);
    const long restrictKeys[3] = {key_dlg_pub_restrict_1, key_dlg_pub_restrict_2, key_dlg_pub_restrict_3};
    // Fills m_flags[0] to m_flags[2]. The fourth element is the password switch, created in the
    // next group, so code that loops over m_flags handles both groups.
    for (int k = 0; k < 3; k++) {
        m_flags[k] = dialog_check(restrict->GetStaticBox(), restrictKeys[k]);
        restrictGrid->Add(m_flags[k], wxSizerFlags().Border());
    }
    restrict->Add(restrictGrid, wxSizerFlags().Expand());
    top->Add(restrict, wxSizerFlags().Expand().Border());

    wxStaticBoxSizer *password = group(this, key_dlg_pub_password_box, wxVERTICAL);
    wxWindow *pb = password->GetStaticBox();
    auto *passwordGrid = new wxFlexGridSizer(2, 0, 0);
    passwordGrid->AddGrowableCol(1);
    // The spacer that follows this box in the two-column grid gives it a row of its own; otherwise
    // the password label would land beside it and the fields would no longer line up with their
    // labels.
    m_flags[3] = dialog_check(pb, key_dlg_pub_use_password);
    m_passwordLabel = dialog_label(pb, key_dlg_pub_password);
    m_password = dialog_field(pb, wxString(), wxTE_PASSWORD, m_passwordLabel->GetLabelText());
    m_confirmLabel = dialog_label(pb, key_dlg_pub_confirm);
    m_confirm = dialog_field(pb, wxString(), wxTE_PASSWORD, m_confirmLabel->GetLabelText());
    passwordGrid->Add(m_flags[3], wxSizerFlags().Border());
    passwordGrid->AddSpacer(0);
    passwordGrid->Add(m_passwordLabel, wxSizerFlags().CentreVertical().Border());
    passwordGrid->Add(m_password, wxSizerFlags().Expand().Border());
    passwordGrid->Add(m_confirmLabel, wxSizerFlags().CentreVertical().Border());
    passwordGrid->Add(m_confirm, wxSizerFlags().Expand().Border());
    password->Add(passwordGrid, wxSizerFlags().Expand());
    top->Add(password, wxSizerFlags().Expand().Border());

    wxStaticBoxSizer *description = group(this, key_dlg_pub_description_box, wxHORIZONTAL);
    auto *descriptionLabel = dialog_label(description->GetStaticBox(), key_dlg_pub_description);
    m_description = dialog_field(description->GetStaticBox(), wxString(), wxTE_MULTILINE,
                                 descriptionLabel->GetLabelText());
    // A width of -1 leaves the width to the sizer; the height is kept at three character heights
    // or more.
    m_description->SetMinSize(wxSize(-1, GetCharHeight() * 3));
    description->Add(descriptionLabel, wxSizerFlags().Border());
    description->Add(m_description, wxSizerFlags(1).Expand().Border());
    top->Add(description, wxSizerFlags().Expand().Border());

    auto *bottom = new wxBoxSizer(wxHORIZONTAL);
    wxButton *publish = dialog_button(this, key_dlg_pub_publish, wxID_OK);
    // The wxID_CANCEL identifier also makes Escape act as a press of this button.
    wxButton *close = dialog_button(this, key_delete_cancel, wxID_CANCEL);
    auto *settingsLabel = dialog_label(this, key_dlg_pub_settings_file);
    auto *load = dialog_svg_button(this, "open-folder.svg", GetMessageText(key_dlg_pub_load_title));
    auto *save = dialog_svg_button(this, "diskettecolor.svg", GetMessageText(key_dlg_pub_save_title));
    bottom->Add(publish, wxSizerFlags().Border());
    bottom->Add(close, wxSizerFlags().Border());
    bottom->AddStretchSpacer();
    bottom->Add(settingsLabel, wxSizerFlags().CentreVertical().Border());
    bottom->Add(load, wxSizerFlags().CentreVertical().Border());
    bottom->Add(save, wxSizerFlags().CentreVertical().Border());
    top->Add(bottom, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    help->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnHelp, this);
    choosePackage->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnChoosePackage, this);
    chooseModel->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnChooseModel, this);
    add->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnAddFiles, this);
    remove->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnRemoveFiles, this);
    // Bound on the button itself, so OnPublish sees the click before the dialog's own wxID_OK
    // handling. OnPublish does not skip the event, which keeps the dialog open when publishing
    // fails.
    publish->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnPublish, this);
    close->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnClose, this);
    load->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnLoadSettings, this);
    save->Bind(wxEVT_BUTTON, &wxPelgorPublishModelDialog::OnSaveSettings, this);
    m_kind->Bind(wxEVT_CHOICE, &wxPelgorPublishModelDialog::OnOptionChanged, this);
    for (wxCheckBox *box : m_general) box->Bind(wxEVT_CHECKBOX, &wxPelgorPublishModelDialog::OnOptionChanged, this);
    for (wxCheckBox *box : m_options) box->Bind(wxEVT_CHECKBOX, &wxPelgorPublishModelDialog::OnOptionChanged, this);
    // The password switch is m_flags[3], so this loop is also what makes the password fields
    // follow it.
    for (wxCheckBox *box : m_flags) box->Bind(wxEVT_CHECKBOX, &wxPelgorPublishModelDialog::OnOptionChanged, this);
    m_modelName->Bind(wxEVT_TEXT, &wxPelgorPublishModelDialog::OnOptionChanged, this);
    m_grid->Bind(wxEVT_SIZE, &wxPelgorPublishModelDialog::OnGridSize, this);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &wxPelgorPublishModelDialog::OnCellLeftClick, this);

    // Has to come last: it writes to the controls made above and ends in UpdateControls, which
    // sets their first enabled states.
    SetFromPublishSettings(nullptr);
}

// The new row's index is the row count before appending: with 3 rows, the new one is row 3. Its
// name is read-only, so a user changes the mark or removes the row but does not edit the name.
void wxPelgorPublishModelDialog::AddFileRow(const wxString &name, bool marked)
{
    int row = m_grid->GetNumberRows();
    m_grid->AppendRows(1);
    m_grid->SetCellValue(row, column_mark, marked ? wxS("1") : wxS("0"));
    m_grid->SetCellValue(row, column_name, name);
    m_grid->SetReadOnly(row, column_name);
    // Selecting a row this way drops the earlier selection, so after several files are added only
    // the last one is selected.
    m_grid->SelectRow(row);
    m_grid->SetGridCursor(row, column_mark);
}

// Replaces the file list instead of adding to it. With a null record, the three restrictions, the
// password switch and the last three general boxes keep their present states, because the default
// record is not asked for them. The password fields are left alone in both cases.
void wxPelgorPublishModelDialog::SetFromPublishSettings(const tag_publish_settings *record)
{
    m_grid->ClearGrid();
    // ClearGrid empties the cells but keeps the rows, so the rows are deleted separately; the test
    // avoids a delete call on an empty grid.
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // Remembered before record is replaced below, since afterwards a default record can't be told
    // from a loaded one.
    bool defaults = record == nullptr;
    if (defaults) {
        // Without an application object the name passed on is empty.
        wxString about = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
        record = default_publish_settings(m_model, m_modelFile.utf8_str(), about.utf8_str());
    }
    m_kind->SetSelection(0);
    m_general[0]->SetValue(record->include_settings != 0);
    if (!defaults) {
        // a loaded file gives back every choice it keeps but the password
        m_general[1]->SetValue(record->check_2 != 0);
        m_general[2]->SetValue(record->check_3 != 0);
        m_general[3]->SetValue(record->check_4 != 0);
        // A selection outside the list is not allowed, so an unknown kind falls back to the first
        // entry. With one entry, 0 stays 0, while 1 or -1 becomes 0.
        m_kind->SetSelection(record->kind >= 0 && record->kind < static_cast<int>(m_kind->GetCount()) ? record->kind
                                                                                                      : 0);
        m_flags[0]->SetValue(record->restrict_a != 0);
        m_flags[1]->SetValue(record->restrict_b != 0);
        m_flags[2]->SetValue(record->carried != 0);
        m_flags[3]->SetValue(record->use_password != 0);
    }
    // ChangeValue sets the text without sending a text event. The name fields below are filled the
    // same way, so OnOptionChanged does not run on a half-filled dialog.
    m_description->ChangeValue(FromEngineText(record->description));
    // the first two names are the package and the model; a shorter list names neither
    int count = publish_settings_file_count(record);
    bool named = count >= 2;
    m_packageName->ChangeValue(named ? FromEngineText(publish_settings_file(record, 0)) : wxString());
    m_modelName->ChangeValue(named ? FromEngineText(publish_settings_file(record, 1)) : wxString());
    // With five names, 0 is the package, 1 the model and 2 to 4 become grid rows. With fewer than
    // two names the loop does not run.
    for (int i = 2; i < count; i++) {
        const char *name = publish_settings_file(record, i);
        // A leading '>' is the stored form of the mark: ">data.txt" becomes a marked row named
        // "data.txt", and "data.txt" an unmarked one. An empty name ends at its first character,
        // so the test is still valid and gives an unmarked row. GetPublishSettings puts the '>'
        // back.
        bool marked = name[0] == '>';
        AddFileRow(FromEngineText(marked ? name + 1 : name), marked);
    }
    const int32_t flags[6] = {record->option_1, record->option_2, record->option_3,
                              record->option_4, record->option_5, record->option_6};
    for (int k = 0; k < 6; k++) m_options[k]->SetValue(flags[k] != 0);
    // Setting check boxes from code sends no events, so the enabled states have to be brought up
    // to date here.
    UpdateControls();
}

// Boxes are read whether they are enabled or not, so a value loaded into a disabled box, such as
// check_2 or carried, is still in the record when the settings are saved. Each call builds a new
// record, and callers test for null before using it.
tag_publish_settings *wxPelgorPublishModelDialog::GetPublishSettings()
{
    tag_publish_settings *r = new_publish_settings();
    r->include_settings = m_general[0]->GetValue() ? 1 : 0;
    r->check_2 = m_general[1]->GetValue() ? 1 : 0;
    r->check_3 = m_general[2]->GetValue() ? 1 : 0;
    r->check_4 = m_general[3]->GetValue() ? 1 : 0;
    // With nothing selected GetSelection returns -1, which is stored as 0.
    r->kind = std::max(0, m_kind->GetSelection());
    int32_t *options[6] = {&r->option_1, &r->option_2, &r->option_3, &r->option_4, &r->option_5, &r->option_6};
    for (int k = 0; k < 6; k++) *options[k] = m_options[k]->GetValue() ? 1 : 0;
    r->restrict_a = m_flags[0]->GetValue() ? 1 : 0;
    r->restrict_b = m_flags[1]->GetValue() ? 1 : 0;
    r->carried = m_flags[2]->GetValue() ? 1 : 0;
    r->use_password = m_flags[3]->GetValue() ? 1 : 0;
    // With the switch off, the two password fields are neither compared nor read, even if text was
    // typed there earlier.
    if (r->use_password) {
        if (m_password->GetValue() != m_confirm->GetValue()) {
            wxMessageBox(GetMessageText(key_dlg_pub_passwords_differ), GetMessageText(key_caption),
                         wxOK | wxICON_ERROR, this);
            return nullptr;
        }
        // The UTF-8 buffer ends with this statement, so the record gets its own scratch copy and
        // not a pointer into the buffer. The description below is handled alike.
        r->password = scratch_strdup(m_password->GetValue().utf8_str());
    }
    wxString description = m_description->GetValue();
    // Puts a multi-line description on a single line: "a", a line break and "b" become "a --- b".
    description.Replace(wxS("\n"), wxS(" --- "));
    r->description = scratch_strdup(description.utf8_str());
    // Package first, then model, because SetFromPublishSettings reads names 0 and 1 by position.
    // Both are passed even when empty; leaving one out would let the first grid file take its
    // place.
    publish_settings_add_file(r, m_packageName->GetValue().utf8_str());
    publish_settings_add_file(r, m_modelName->GetValue().utf8_str());
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        wxString name = m_grid->GetCellValue(row, column_name);
        // Rows without a name add nothing, so a row's number is not its position in the record's
        // list.
        if (name.empty()) continue;
        if (m_grid->GetCellValue(row, column_mark) == wxS("1")) name.Prepend(wxS(">"));
        publish_settings_add_file(r, name.utf8_str());
    }
    return r;
}

// Derives the enabled states from the current values and changes no value itself, so it can be
// called again at any time. Code that sets controls without raising events calls it directly; user
// changes arrive through OnOptionChanged.
void wxPelgorPublishModelDialog::UpdateControls()
{
    m_modelNameLabel->SetLabel(GetMessageText(key_dlg_pub_model_name));
    // a model file once named stays the one the package is made for
    m_modelName->Enable(m_modelName->GetValue().empty());
    for (wxCheckBox *box : m_options) box->Enable();
    // The labels are switched together with their fields. Text already typed stays when protection
    // is turned off and is there again when it is turned on.
    bool protect = m_flags[3]->GetValue();
    for (wxWindow *w : {static_cast<wxWindow *>(m_passwordLabel), static_cast<wxWindow *>(m_password),
                        static_cast<wxWindow *>(m_confirmLabel), static_cast<wxWindow *>(m_confirm)})
        w->Enable(protect);
    // no tool-set file and no program-wide file set exist to pack in this program
    m_general[1]->Enable(false);
    // A dialog without a model has no settings to look at. The null test comes before the field is
    // read, and the graph box is then disabled.
    tag_model_settings *s = m_model ? settings_of(m_model) : nullptr;
    m_general[2]->Enable(s && *settings_field<uint8_t>(s, settings_graph_set_byte) != 0);
    m_general[3]->Enable(false);
    m_flags[2]->Enable(false);
}

// Reports the outcome itself but leaves closing to OnPublish. A null record returns without a
// message here because GetPublishSettings has already shown one.
bool wxPelgorPublishModelDialog::Publish()
{
    tag_publish_settings *record = GetPublishSettings();
    if (!record) return false;
    // Only a result of exactly 1 counts as success; any other value brings up the failure message
    // and returns false.
    if (publish_package(record, session_preferences()) == 1) {
        wxMessageBox(GetMessageText(key_dlg_pub_done), GetMessageText(key_caption), wxOK, this);
        return true;
    }
    wxMessageBox(GetMessageText(key_dlg_pub_failed), GetMessageText(key_caption), wxOK | wxICON_ERROR, this);
    return false;
}

// When the file can't be read the controls keep what they had, since they are touched only after a
// record was returned. No message is shown here.
bool wxPelgorPublishModelDialog::LoadSettings(const wxString &path)
{
    tag_publish_settings *record = read_publish_settings(path.utf8_str());
    if (!record) return false;
    SetFromPublishSettings(record);
    return true;
}

// False has two causes: the passwords differ, which GetPublishSettings has reported, or the write
// did not return 1, which is not reported here.
bool wxPelgorPublishModelDialog::SaveSettings(const wxString &path)
{
    tag_publish_settings *record = GetPublishSettings();
    if (!record) return false;
    return write_publish_settings(record, path.utf8_str()) == 1;
}

void wxPelgorPublishModelDialog::OnHelp(wxCommandEvent &) { open_documentation_page(publish_page); }

// Only puts the chosen path in the field. The overwrite question is asked here, while choosing,
// and not again in Publish.
void wxPelgorPublishModelDialog::OnChoosePackage(wxCommandEvent &)
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_pub_choose_package), m_modelDirectory,
                         m_packageName->GetValue(), GetMessageText(key_dlg_pub_filter_package),
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() == wxID_OK) m_packageName->ChangeValue(chooser.GetPath());
}

void wxPelgorPublishModelDialog::OnChooseModel(wxCommandEvent &)
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_pub_choose_model), m_modelDirectory, wxString(),
                         GetMessageText(key_dlg_pub_filter_model), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                         wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() != wxID_OK) return;
    m_modelName->ChangeValue(chooser.GetPath());
    // ChangeValue raised no text event, so the update that typing would have caused is made by
    // hand.
    UpdateControls();
}

// Every chosen file gets its own unmarked row; the user sets marks afterwards by clicking in the
// mark column.
void wxPelgorPublishModelDialog::OnAddFiles(wxCommandEvent &)
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_pub_add_files_title), m_modelDirectory, wxString(),
                         added_files_filter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, wxDefaultPosition,
                         wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    chooser.GetPaths(paths);
    // files in the model's folder are named as the package stores them: relative to it
    for (const wxString &path : paths) AddFileRow(path_relative_to(m_modelDirectory, path), false);
}

// Deleting a row moves the later ones up, so the rows are sorted and removed from the highest
// down. For rows 1 and 3, row 3 goes first and row 1 is still in place; the other way round, old
// row 3 would have become row 2.
void wxPelgorPublishModelDialog::OnRemoveFiles(wxCommandEvent &)
{
    wxArrayInt rows = m_grid->GetSelectedRows();
    std::sort(rows.begin(), rows.end());
    // The test comes before the decrement, so the unsigned index runs from size - 1 to 0 and
    // stops. With no selected rows the body never runs.
    for (size_t i = rows.size(); i-- > 0;) m_grid->DeleteRows(rows[i], 1);
}

void wxPelgorPublishModelDialog::OnPublish(wxCommandEvent &)
{
    // The dialog ends only after a success. After a failure it stays open with the entries intact,
    // so they can be corrected and tried again.
    if (Publish()) EndModal(wxID_OK);
}

void wxPelgorPublishModelDialog::OnClose(wxCommandEvent &) { EndModal(wxID_CANCEL); }

void wxPelgorPublishModelDialog::OnLoadSettings(wxCommandEvent &)
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_pub_load_title), m_modelDirectory, wxString(),
                         GetMessageText(key_dlg_pub_filter_settings), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                         wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() == wxID_OK) LoadSettings(chooser.GetPath());
}

void wxPelgorPublishModelDialog::OnSaveSettings(wxCommandEvent &)
{
    // Builds a record only to test it, so that differing passwords are reported before the user
    // picks a file. SaveSettings then builds the record that is written.
    if (!GetPublishSettings()) return;
    wxFileDialog chooser(this, GetMessageText(key_dlg_pub_save_title), m_modelDirectory, wxString(),
                         GetMessageText(key_dlg_pub_filter_settings), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                         wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() == wxID_OK) SaveSettings(chooser.GetPath());
}

void wxPelgorPublishModelDialog::OnOptionChanged(wxCommandEvent &) { UpdateControls(); }

// Gives the name column the width the other columns leave. With a client width of 480, hidden row
// labels and a mark column of 45, it gets 480 - 0 - 45 - 1 = 434 pixels.
void wxPelgorPublishModelDialog::OnGridSize(wxSizeEvent &event)
{
    // Freezing holds back repainting, so the short moment with a zero-width name column is not
    // seen. Each Freeze needs its Thaw, so an early return between them would leave the dialog
    // unpainted.
    Freeze();
    m_grid->SetColSize(column_name, 0);
    int used = m_grid->GetRowLabelSize();
    for (int c = 0; c < m_grid->GetNumberCols(); c++) {
        if (c == column_name) continue;
        // The false keeps the fitted width from becoming the column's minimum, so the user can
        // still make it narrower.
        m_grid->AutoSizeColumn(c, false);
        used += m_grid->GetColSize(c);
    }
    if (m_grid->GetNumberCols() > 0)
        m_grid->SetColSize(column_name, std::max(min_name_column, m_grid->GetClientSize().GetWidth() - used - 1));
    Thaw();
    // The grid's own size handling has to run as well; without Skip it would not adjust its scroll
    // bars to the new size.
    event.Skip();
}

// One click in the mark column flips the mark, with no need to select the cell and open its editor
// first. Clicks elsewhere are skipped so that the grid selects rows as usual.
void wxPelgorPublishModelDialog::OnCellLeftClick(wxGridEvent &event)
{
    if (event.GetCol() != column_mark) {
        event.Skip();
        return;
    }
    int row = event.GetRow();
    // Only "1" turns into "0"; "0" or an empty cell turns into "1". The event is not skipped, so
    // the grid's own click handling does not follow.
    m_grid->SetCellValue(row, column_mark, m_grid->GetCellValue(row, column_mark) == wxS("1") ? wxS("0") : wxS("1"));
}
