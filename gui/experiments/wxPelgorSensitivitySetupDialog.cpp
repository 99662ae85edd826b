// The sensitivity setup dialog: its controls, the enabling by sampling method and
// distribution, and its file and step commands.
#include "gui/experiments/wxPelgorSensitivitySetupDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sensitivity_file_names.h"
#include "gui/experiments/variable_picker.h"
#include "gui/experiments/wxPelgorGridCellFloatEditor.h"

namespace {
// Builds the window that describes a sensitivity run, keeps its fields and grid in step with the
// chosen sampling method and distributions, and saves the result as a control file. The
// constructor prepares the distribution table and file name, which CreateControls needs when it
// loads the file and calls UpdateControls. User edits set m_modified, while m_loading holds that
// back during filling. Opening, starting anew and leaving first deal with unsaved changes. The
// step commands read the run mode, then call EndStep, and only afterwards act on that mode.
constexpr int use_variable_id = 6535;
const wxColour locked_colour(192, 192, 192);
const wxColour open_colour(255, 255, 255);

// One distribution and its arguments. The zeros count too: each entry stands for one argument, so
// RANDOM_NORMAL with {0, 0, mean, sd} has four. The first two need no label because their columns
// are headed minimum and maximum.
struct distribution_row {
    const char *name;
    std::vector<long> labels;  // 0: an empty label
};
// The order the grid's choice lists them in, and the labels of their arguments.
const distribution_row distribution_rows[] = {
    {"RANDOM_BETA", {0, 0, key_sens_arg_alpha, key_sens_arg_beta, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_BINOMIAL", {0, 0, key_sens_arg_probability, key_sens_arg_count, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_EXPONENTIAL", {0, 0, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_GAMMA", {0, 0, key_sens_arg_order, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_LOOKUP", {0, 0, key_sens_arg_lookup, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_NEGATIVE_BINOMIAL",
     {0, 0, key_sens_arg_probability, key_sens_arg_count, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_NORMAL", {0, 0, key_sens_arg_mean, key_sens_arg_sd}},
    {"RANDOM_POISSON", {0, 0, key_sens_arg_mean, key_sens_arg_shift, key_sens_arg_stretch}},
    {"RANDOM_TRIANGULAR", {0, 0, key_sens_arg_start, key_sens_arg_peak, key_sens_arg_end}},
    {"RANDOM_UNIFORM", {0, 0}},
    {"RANDOM_WEIBULL", {0, 0, key_sens_arg_shape, key_sens_arg_shift, key_sens_arg_stretch}},
    {"VECTOR", {0, 0, key_sens_arg_increment}},
};

// Logs a run mode for which the dialog has no case; nothing is shown to the user.
void report_run_mode(int mode) { report(0, msg_log_only, GetMessageTextUtf8(key_sens_internal_mode), mode); }
}  // namespace

// The table and the file name must be ready before Create, since that loads the file and looks up
// distributions. The size parameter is unnamed and unused: the window is created small and then
// given 850 by 525, scaled for the display, as both its size and its minimum.
wxPelgorSensitivitySetupDialog::wxPelgorSensitivitySetupDialog(const wxString &fileName, experiment_host *host,
                                                               wxWindow *parent, const wxPoint &pos, const wxSize &,
                                                               long style)
    : m_host(host)
{
    m_minimised = false;
    m_fullSizeSaved = false;
    BuildDistributionTable();
    SetFileName(fileName);
    Create(parent, pos, FromDIP(wxSize(600, 150)), style);
    wxSize size = FromDIP(wxSize(850, 525));
    SetMinSize(size);
    SetSize(size);
}

// Turns the static rows into objects with translated labels. It appends without clearing, so it is
// meant to run once; a second run would list every distribution twice.
void wxPelgorSensitivitySetupDialog::BuildDistributionTable()
{
    for (const distribution_row &row : distribution_rows) {
        wxPelgorSensitivitySetupDialog_Distribution d(wxString::FromUTF8(row.name));
        for (long key : row.labels) d.AddDistnParameter(key ? GetMessageText(key) : wxString());
        m_distributions.push_back(d);
    }
}

bool wxPelgorSensitivitySetupDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Keeps command events of the controls from reaching the parent window; set before the window
    // is created.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_sens_setup_title), pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorSensitivitySetupDialog::CreateControls()
{
    // Stays on until the last line of this method, so that events raised while the controls are
    // filled do not mark the file as changed.
    m_loading = true;
    int mode = m_host->GetRunMode();
    auto *panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    m_panel = panel;

    // the control file
    auto *fileBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, GetMessageText(key_exp_file_group));
    wxWindow *fp = fileBox->GetStaticBox();
    m_fileText = new wxTextCtrl(fp, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                wxS("text"));
    m_fileText->SetHint(GetMessageText(key_exp_file_group));
    wxBitmapButton *open = new_svg_button(fp, wxS("open-folder.svg"), GetMessageText(key_exp_open_tip));
    wxBitmapButton *save = new_svg_button(fp, wxS("diskettecolor.svg"), GetMessageText(key_exp_save_tip));
    wxBitmapButton *saveAs = new_svg_button(fp, wxS("diskette_save_as2.svg"), GetMessageText(key_exp_save_as_tip));
    wxBitmapButton *newFile = new_svg_button(fp, wxS("add-file.svg"), GetMessageText(key_exp_new_tip));
    wxBitmapButton *fileHelp = new_help_button(fp);

    // sampling
    auto *samplingBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, GetMessageText(key_sens_sampling_group));
    wxWindow *sp = samplingBox->GetStaticBox();
    auto *methodLabel = new wxStaticText(sp, 5105, GetMessageText(key_sens_method_label));
    m_methodChoice = new wxChoice(sp, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                  wxS("choice"));
    // The order matters: UpdateControls works with the position in this list. Positions 0 to 2 use
    // a number of simulations, 3 uses grid points and 4 a sampling file. An entry put in between
    // would need new limits there.
    for (long key : {key_sens_method_multivariate, key_sens_method_univariate, key_sens_method_latin,
                     key_sens_method_grid, key_sens_method_file})
        m_methodChoice->Append(GetMessageText(key));
    m_samplingFileLabel = new wxStaticText(sp, 5105, GetMessageText(key_sens_method_file));
    m_samplingFileText = new wxTextCtrl(sp, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                        wxDefaultValidator, wxS("text"));
    m_samplingFileButton = new_svg_button(sp, wxS("open-folder.svg"), GetMessageText(key_exp_open_tip));
    m_simulationsLabel = new wxStaticText(sp, 5105, GetMessageText(key_sens_simulations));
    m_simulationsText = new wxTextCtrl(sp, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                       m_integerValidator, wxS("text"));
    m_gridPointsLabel = new wxStaticText(sp, 5105, GetMessageText(key_sens_grid_points));
    m_gridPointsText = new wxTextCtrl(sp, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                      m_integerValidator, wxS("text"));
    m_seedLabel = new wxStaticText(sp, 5105, GetMessageText(key_sens_seed));
    m_seedText = new wxTextCtrl(sp, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, m_integerValidator,
                                wxS("text"));
    m_warningCheck = new wxCheckBox(sp, wxID_ANY, GetMessageText(key_sens_warnings), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    // the sampling group's help has no page of its own
    wxBitmapButton *samplingHelp = new_help_button(sp);
    // the accessible names of the fields are their labels
    m_fileText->SetName(GetMessageText(key_exp_file_group));
    m_methodChoice->SetName(GetMessageText(key_sens_method_label));
    m_samplingFileText->SetName(GetMessageText(key_sens_method_file));
    m_simulationsText->SetName(GetMessageText(key_sens_simulations));
    m_gridPointsText->SetName(GetMessageText(key_sens_grid_points));
    m_seedText->SetName(GetMessageText(key_sens_seed));

    // parameters
    auto *parameterBox = new wxStaticBoxSizer(wxVERTICAL, panel, GetMessageText(key_sens_parameters_group));
    // The group box is kept as a member because UpdateControls enables it; it is also the parent
    // of the grid and its buttons.
    m_parameterGroup = parameterBox->GetStaticBox();
    wxWindow *pp = m_parameterGroup;
    auto *hint1 = new wxStaticText(pp, 5105, GetMessageText(key_sens_grid_hint));
    auto *hint2 = new wxStaticText(pp, 5105, GetMessageText(key_sens_grid_hint_2));
    m_grid = new wxGrid(pp, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(500, 150)),
                        wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL, wxS("grid"));
    wxBitmapButton *add = new_art_button(pp, wxART_PLUS, GetMessageText(key_sens_add_tip));
    wxBitmapButton *edit = new_art_button(pp, wxART_EDIT, GetMessageText(key_sens_edit_tip));
    wxBitmapButton *remove = new_svg_button(pp, wxS("delete.svg"), GetMessageText(key_sens_delete_tip));
    wxBitmapButton *distributionHelp = new_help_button(pp);

    // Starts without rows; each parameter adds one. Selection works by whole rows, which the edit
    // and delete buttons depend on.
    m_grid->CreateGrid(0, n_sens_grid_columns, wxGrid::wxGridSelectRows);
    m_grid->SetDefaultColSize(FromDIP(60));
    m_grid->SetDefaultRowSize(FromDIP(25));
    m_grid->SetColLabelSize(FromDIP(25));
    m_grid->HideRowLabels();
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetColLabelValue(sens_col_use, GetMessageText(key_sens_col_use));
    m_grid->SetColLabelValue(sens_col_name, GetMessageText(key_sens_col_constant));
    m_grid->SetColLabelValue(sens_col_distribution, GetMessageText(key_sens_col_distribution));
    m_grid->SetColLabelValue(sens_col_first_argument, GetMessageText(key_sens_col_minimum));
    m_grid->SetColLabelValue(sens_col_first_argument + 1, GetMessageText(key_sens_col_maximum));
    // Headings count arguments from 1, so the column three places after the first argument is
    // headed with 4. The general heading is needed because the meaning changes with the row's
    // distribution; the cell renderer shows the actual label.
    for (int col = sens_col_lookup; col <= sens_col_last_argument; col++)
        m_grid->SetColLabelValue(col, wxS("---") + GetMessageText(key_sens_col_argument) +
                                          wxString::Format(wxS("%d"), col - sens_col_first_argument + 1) + wxS("---"));
    // the use tick shows as a check box and turns on a click, never through an editor
    auto *useAttr = new wxGridCellAttr;
    useAttr->SetRenderer(new wxGridCellBoolRenderer);
    useAttr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    useAttr->SetReadOnly(true);
    // The grid takes over the attribute, so it is not released here. Being read-only, the column
    // opens no editor, and OnCellLeftClick changes its value instead.
    m_grid->SetColAttr(sens_col_use, useAttr);
    m_grid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_grid->SetCellHighlightColour(wxColour(255, 0, 0));
    m_grid->GetGridWindow()->SetToolTip(wxString());

    // the bottom row, outside the panel so it stays when the dialog folds
    m_previousButton = new wxButton(this, wxID_ANY, GetMessageText(key_exp_previous));
    m_nextButton = new wxButton(this, wxID_ANY, GetMessageText(key_exp_next));
    // A mode without a case gives 0, which is logged and leaves Finish without a label.
    long finishKey = mode == run_mode_sens_first_step ? key_exp_finish_run : mode == run_mode_sens_setup ? key_exp_finish_close : 0;
    if (!finishKey) report_run_mode(mode);
    m_finishButton = new wxButton(this, wxID_ANY, finishKey ? GetMessageText(finishKey) : wxString());
    m_cancelButton = new wxButton(this, wxID_CANCEL, GetMessageText(key_exp_cancel));
    m_previousButton->Disable();
    // Next can be pressed only in the first step of a sensitivity run.
    m_nextButton->Enable(mode == run_mode_sens_first_step);
    // In this mode Finish goes on to the run itself, so it starts disabled while the model names
    // no control file or no save list. Model head and settings are tested first, before the names
    // are asked for.
    if (mode == run_mode_sens_first_step) {
        model_hnd model = m_host->GetCurrentModel();
        if (model_head(model) && settings_of(model) &&
            (GetSensitivityControlName(model).empty() || GetSensitivitySaveListName(model).empty()))
            m_finishButton->Disable();
    }

    // lay out
    fileBox->Add(m_fileText, wxSizerFlags(1).CentreVertical().Border());
    for (wxWindow *b : std::initializer_list<wxWindow *>{open, save, saveAs, newFile, fileHelp})
        fileBox->Add(b, wxSizerFlags().CentreVertical().Border());
    // Four columns hold two pairs of label and field per row; columns 1 and 3, the fields, take up
    // extra width.
    auto *fields = new wxFlexGridSizer(4, 0, 0);
    fields->AddGrowableCol(1);
    fields->AddGrowableCol(3);
    wxSizerFlags cell = wxSizerFlags().CentreVertical().Border();
    wxSizerFlags field = wxSizerFlags().Expand().CentreVertical().Border();
    auto *samplingFileRow = new wxBoxSizer(wxHORIZONTAL);
    samplingFileRow->Add(m_samplingFileText, wxSizerFlags(1).CentreVertical());
    samplingFileRow->Add(m_samplingFileButton, wxSizerFlags().CentreVertical().Border(wxLEFT));
    fields->Add(methodLabel, cell);
    fields->Add(m_methodChoice, field);
    fields->Add(m_samplingFileLabel, cell);
    fields->Add(samplingFileRow, field);
    fields->Add(m_simulationsLabel, cell);
    fields->Add(m_simulationsText, field);
    fields->Add(m_gridPointsLabel, cell);
    fields->Add(m_gridPointsText, field);
    fields->Add(m_seedLabel, cell);
    fields->Add(m_seedText, field);
    // Ten items precede this one, which fills two rows and half of the third. The spacer takes the
    // label place there, so the check box lands in the second field column.
    fields->AddSpacer(5);
    fields->Add(m_warningCheck, cell);
    samplingBox->Add(fields, wxSizerFlags(1).Expand());
    samplingBox->Add(samplingHelp, wxSizerFlags().Top().Border());
    parameterBox->Add(hint1, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP));
    parameterBox->Add(hint2, wxSizerFlags().Border(wxLEFT | wxRIGHT));
    auto *gridRow = new wxBoxSizer(wxHORIZONTAL);
    auto *gridButtons = new wxBoxSizer(wxVERTICAL);
    gridRow->Add(m_grid, wxSizerFlags(1).Expand().Border());
    for (wxWindow *b : std::initializer_list<wxWindow *>{add, edit, remove, distributionHelp})
        gridButtons->Add(b, wxSizerFlags().Border());
    gridRow->Add(gridButtons);
    parameterBox->Add(gridRow, wxSizerFlags(1).Expand());
    auto *panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(fileBox, wxSizerFlags().Expand().Border());
    panelSizer->Add(samplingBox, wxSizerFlags().Expand().Border());
    panelSizer->Add(parameterBox, wxSizerFlags(1).Expand().Border());
    panel->SetSizer(panelSizer);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, wxSizerFlags(1).Expand());
    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    m_buttonSizer->Add(m_previousButton, wxSizerFlags().Border());
    m_buttonSizer->Add(m_nextButton, wxSizerFlags().Border());
    m_buttonSizer->AddSpacer(FromDIP(45));
    m_buttonSizer->Add(m_finishButton, wxSizerFlags().Border());
    m_buttonSizer->Add(m_cancelButton, wxSizerFlags().Border());
    top->Add(m_buttonSizer, wxSizerFlags().Centre().Border());
    SetSizer(top);

    // events
    for (wxTextCtrl *t : {m_fileText, m_samplingFileText, m_simulationsText, m_gridPointsText, m_seedText})
        t->Bind(wxEVT_TEXT, &wxPelgorSensitivitySetupDialog::OnTextChanged, this);
    // Shares the text handler, which does nothing but mark a change.
    m_warningCheck->Bind(wxEVT_CHECKBOX, &wxPelgorSensitivitySetupDialog::OnTextChanged, this);
    m_methodChoice->Bind(wxEVT_CHOICE, &wxPelgorSensitivitySetupDialog::OnMethodSelected, this);
    open->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnOpen, this);
    save->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnSave, this);
    saveAs->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnSaveAs, this);
    newFile->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnNew, this);
    m_samplingFileButton->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnBrowseSamplingFile, this);
    m_grid->Bind(wxEVT_SIZE, &wxPelgorSensitivitySetupDialog::OnGridSize, this);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &wxPelgorSensitivitySetupDialog::OnCellLeftClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &wxPelgorSensitivitySetupDialog::OnCellRightClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &wxPelgorSensitivitySetupDialog::OnCellLeftDClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &wxPelgorSensitivitySetupDialog::OnCellChanged, this);
    add->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnAddParameter, this);
    edit->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnEditParameter, this);
    remove->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnDeleteParameter, this);
    m_nextButton->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnNext, this);
    m_finishButton->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnFinish, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &wxPelgorSensitivitySetupDialog::OnCancel, this);
    // Bound on the dialog and by id, because the context menu is popped up on the dialog and
    // exists only while it is open.
    Bind(wxEVT_MENU, &wxPelgorSensitivitySetupDialog::OnUseVariable, this, use_variable_id);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorSensitivitySetupDialog::OnClose, this);

    // fill
    m_simulationsText->ChangeValue(wxS("200"));
    // Some method has to be selected before UpdateControls runs; with none selected it enables all
    // sampling fields at once.
    m_methodChoice->SetSelection(0);
    m_seedText->ChangeValue(wxS("1234"));
    // Comes after the defaults, so the values set above are what the fields show when no file was
    // named.
    if (!m_fileName.empty()) LoadControlFile(m_fileName);
    UpdateControls();
    // An empty grid has no cell to put the cursor on.
    if (m_grid->GetNumberRows() > 0) m_grid->SetGridCursor(0, 0);
    AddToggleButton();
    m_loading = false;
}

// "test" becomes "test.ysc". An empty name is kept empty, and OnSave then asks for one.
void wxPelgorSensitivitySetupDialog::SetFileName(const wxString &name)
{
    m_fileName = name;
    if (!m_fileName.empty()) set_file_extension(m_fileName, wxS("ysc"));
}

// Brings the controls in line with the sampling method and each row with its distribution. It must
// run again whenever either changes. It also clears cells, so it is more than a repaint.
void wxPelgorSensitivitySetupDialog::UpdateControls()
{
    int method = m_methodChoice->GetSelection();
    bool any = method == wxNOT_FOUND;
    // Method 1 enables simulations and seed but neither grid points nor sampling file; method 3
    // enables grid points and seed; method 4 leaves only the sampling file.
    bool simulations = any || method <= 2;
    bool gridPoints = any || method == 3;
    bool seed = any || method <= 3;
    bool samplingFile = any || method == 4;
    m_simulationsLabel->Enable(simulations);
    m_simulationsText->Enable(simulations);
    m_gridPointsLabel->Enable(gridPoints);
    m_gridPointsText->Enable(gridPoints);
    m_seedLabel->Enable(seed);
    m_seedText->Enable(seed);
    m_samplingFileLabel->Enable(samplingFile);
    m_samplingFileText->Enable(samplingFile);
    m_samplingFileButton->Enable(samplingFile);
    m_parameterGroup->Enable(true);
    m_grid->Enable(true);

    m_grid->Freeze();
    for (int row = 0; row < m_grid->GetNumberRows(); row++) {
        wxString full = FullDistributionName(row);
        int index = FindDistribution(full);
        // an unknown distribution keeps every argument, so nothing typed is lost
        int n = index < 0 ? sens_col_last_argument - sens_col_first_argument + 1
                          : m_distributions[index].GetNumDistributionParameters();
        for (int col = sens_col_first_argument; col <= sens_col_last_argument; col++) {
            wxString value = m_grid->GetCellValue(row, col);
            // The lookup argument is text, so it needs a text editor; empty or numeric cells get
            // the number editor. A cell holding a name matches neither branch and keeps the editor
            // it has. The grid takes over each editor, which is why every cell gets its own.
            if (col == sens_col_lookup && full == wxS("RANDOM_LOOKUP"))
                m_grid->SetCellEditor(row, col, new wxGridCellTextEditor);
            else if (value.empty() || IsNumber(value))
                m_grid->SetCellEditor(row, col,
                                      new wxPelgorGridCellFloatEditor(m_floatWidth, m_floatPrecision, m_floatFormat));
            // Each cell is locked first and opened again only if the distribution uses it, so
            // cells opened for an earlier distribution do not stay open.
            m_grid->SetReadOnly(row, col, true);
            m_grid->SetCellBackgroundColour(row, col, locked_colour);
            // RANDOM_UNIFORM has n = 2, so offsets 0 and 1 are opened and the rest stay grey.
            if (col - sens_col_first_argument < n) {
                m_grid->SetReadOnly(row, col, false);
                m_grid->SetCellBackgroundColour(row, col, open_colour);
            } else if (!value.empty()) {
                // A locked cell may not keep a value: changing a row from RANDOM_NORMAL to
                // RANDOM_UNIFORM clears its mean and standard deviation. Setting a value from code
                // raises no cell-changed event, so this does not call OnCellChanged.
                m_grid->SetCellValue(row, col, wxString());
            }
        }
    }
    m_grid->Thaw();
    FitColumns();
    m_grid->ForceRefresh();
}

// Returns true at once when nothing is unsaved. If the user chooses to save, the outcome OnSave
// puts in the event decides whether the caller may go on.
bool wxPelgorSensitivitySetupDialog::CheckSaveChanges()
{
    if (!m_modified) return true;
    return ask_to_save_changes(this, key_sens_save_question, [this] {
        wxCommandEvent save;
        OnSave(save);
        return save.GetInt() != 0;
    });
}

void wxPelgorSensitivitySetupDialog::OnTextChanged(wxCommandEvent &)
{
    if (!m_loading) m_modified = true;
}

// The method decides which fields apply, so besides marking the change the controls are enabled
// anew.
void wxPelgorSensitivitySetupDialog::OnMethodSelected(wxCommandEvent &)
{
    if (!m_loading) m_modified = true;
    UpdateControls();
}

// The event's integer carries the outcome: 1 when written, 0 when cancelled or failed. Callers
// such as OnFinish rely on it, so each way out that has not saved must set 0.
void wxPelgorSensitivitySetupDialog::OnSave(wxCommandEvent &event)
{
    event.SetInt(1);
    SetFileName(m_fileText->GetValue());
    if (m_fileName.empty()) {
        // OnSaveAs puts the chosen path in the field and calls back here, this time with a name;
        // its outcome is already in the event.
        OnSaveAs(event);
        return;
    }
    tag_sens_control_text text;
    wxWindow *bad = nullptr;
    // Input is checked before the file is touched, so a bad number leaves the existing file as it
    // is. The control at fault, if one is given, gets the focus.
    if (!GetControlText(&text, &bad)) {
        wxMessageBox(GetMessageText(key_exp_bad_number), GetMessageText(key_caption), wxOK | wxCENTRE | wxICON_ERROR,
                     this);
        if (bad) bad->SetFocus();
        event.SetInt(0);
        return;
    }
    // the name shown is the one written, with the extension it was given
    m_fileText->ChangeValue(m_fileName);
    wxString path = PathInFolder(m_fileName, m_host->GetModelDirectory());
    if (!WriteFileBeside(path, [&text](FILE *f) { return write_sensitivity_control_text(f, text); })) {
        wxMessageBox(GetMessageText(key_sens_write_failed), GetMessageText(key_caption), wxOK | wxICON_ERROR, this);
        event.SetInt(0);
        return;
    }
    int mode = m_host->GetRunMode();
    // Compares modes by number, so the result depends on the order of the run mode constants. In
    // the modes listed here a save leaves the name kept in the model unchanged.
    bool storesName = !(mode <= run_mode_sim_setup || (mode >= 10 && mode <= 12) || mode == run_mode_sens_setup);
    if (storesName) {
        // The name is stored relative to the model's folder, not as the full path used for
        // writing.
        wxString folder = m_host->GetModelDirectory();
        SetSensitivityControlName(m_host->GetCurrentModel(), path_relative_to_folder(folder, path));
    }
    // Reached only after a successful write; the earlier returns leave the flag as it was.
    m_modified = false;
}

void wxPelgorSensitivitySetupDialog::OnSaveAs(wxCommandEvent &event)
{
    event.SetInt(1);
    wxString path = choose_file(this, GetMessageText(key_sens_save_as_title), GetMessageText(key_sens_file_filter),
                                m_host->GetModelDirectory(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, m_fileText->GetValue());
    if (path.empty()) {
        event.SetInt(0);
        return;
    }
    // Unlike ChangeValue, SetValue sends a text event, so the dialog counts as changed until
    // OnSave has written the file. A failed write therefore still leads to the question later.
    m_fileText->SetValue(path);
    OnSave(event);
}

// Skips the call for an empty grid, where there is no row 0 to start from.
void wxPelgorSensitivitySetupDialog::DeleteAllRows()
{
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
}

void wxPelgorSensitivitySetupDialog::OnOpen(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    wxString path = choose_file(this, GetMessageText(key_sens_open_title), GetMessageText(key_sens_file_filter),
                                m_host->GetModelDirectory(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    // Covers the whole exchange of contents so that no event from it counts as an edit. The rows
    // are removed before loading, so parameters of the previous file do not remain.
    m_loading = true;
    SetFileName(path);
    m_fileText->ChangeValue(m_fileName);
    DeleteAllRows();
    LoadControlFile(m_fileName);
    m_loading = false;
    m_modified = false;
    SaveFileNameToModel();
}

void wxPelgorSensitivitySetupDialog::OnNew(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    m_loading = true;
    DeleteAllRows();
    LoadControlFile(wxString());
    // Without a name, the next save goes through the file dialog and cannot overwrite the file
    // that was open before.
    SetFileName(wxString());
    m_fileText->ChangeValue(wxString());
    m_loading = false;
    m_modified = false;
}

// Tells the host first and leaves the modal loop second. EndModal may be called only while the
// dialog is modal.
void wxPelgorSensitivitySetupDialog::EndStep()
{
    m_host->OnSensitivitySetupDone();
    if (IsModal()) EndModal(wxID_OK);
}

// Asks about unsaved changes, where OnFinish saves without asking. It does not start the run:
// ContinueSensitivity is called from OnFinish alone.
void wxPelgorSensitivitySetupDialog::OnNext(wxCommandEvent &)
{
    if (!CheckSaveChanges()) return;
    // Taken before EndStep calls into the host, so the test below uses the mode in which the
    // button was pressed.
    int mode = m_host->GetRunMode();
    EndStep();
    if (mode == run_mode_sens_setup) return;
    SaveFileNameToModel();
}

// Writes the file even if nothing was changed, so the run works from what the dialog shows. A bad
// number, a cancelled file dialog or a failed write keeps the step open.
void wxPelgorSensitivitySetupDialog::OnFinish(wxCommandEvent &)
{
    wxCommandEvent save;
    OnSave(save);
    if (!save.GetInt()) return;
    int mode = m_host->GetRunMode();
    EndStep();
    // In other modes Finish only saves and closes. In the first step the name goes to the model
    // before the host continues.
    if (mode != run_mode_sens_first_step) return;
    SaveFileNameToModel();
    m_host->ContinueSensitivity(1);
}

void wxPelgorSensitivitySetupDialog::OnCancel(wxCommandEvent &)
{
    SaveFileNameToModel();
    // Cancel is handled as a request to close, so both share the question about unsaved changes.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    close.SetCanVeto(true);
    OnClose(close);
}

void wxPelgorSensitivitySetupDialog::OnClose(wxCloseEvent &event)
{
    // the window stays: its opener removes it once the step has ended
    if (event.CanVeto()) event.Veto();
    // When the question is cancelled, or saving fails, the dialog stays open and the host is not
    // told.
    if (CheckSaveChanges()) EndStep();
}

void wxPelgorSensitivitySetupDialog::OnBrowseSamplingFile(wxCommandEvent &)
{
    // The filter alternates descriptions and patterns, separated by bars; the first pair accepts
    // both extensions at once.
    wxString filter = GetMessageText(key_sens_filter_data) + wxS(" (*.tab, *.txt)|*.tab;*.txt|") +
                      GetMessageText(key_sens_filter_tab) + wxS(" (*.tab)|*.tab|") + GetMessageText(key_sens_filter_text) +
                      wxS(" (*.txt)|*.txt");
    wxString path = choose_file(this, GetMessageText(key_sens_sample_file_title), filter, m_host->GetModelDirectory(),
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    // Sends a text event, which marks the control file as changed.
    m_samplingFileText->SetValue(path);
    UpdateControls();
}

void wxPelgorSensitivitySetupDialog::OnGridSize(wxSizeEvent &event)
{
    // Lets the grid handle the resize as well; without this its own layout and scroll bars would
    // not be brought up to date.
    event.Skip();
    FitColumns();
}

// Sizes each column to its contents and gives the name column what is left. With a client width of
// 800, 500 used and a longest name of 120, it gets 299; with 750 used only 49 are left, so it gets
// 120 and the grid scrolls sideways.
void wxPelgorSensitivitySetupDialog::FitColumns()
{
    if (m_grid->GetNumberCols() <= sens_col_name) return;
    Freeze();
    int used = m_grid->GetRowLabelSize();
    for (int col = 0; col < m_grid->GetNumberCols(); col++) {
        if (col == sens_col_name) continue;
        // The flag makes the fitted width also the smallest one the user can drag the column to.
        m_grid->AutoSizeColumn(col, true);
        used += m_grid->GetColSize(col);
    }
    // the names stay readable: the column is never narrower than its longest name
    m_grid->AutoSizeColumn(sens_col_name, false);
    int names = m_grid->GetColSize(sens_col_name);
    m_grid->SetColSize(sens_col_name, std::max({FromDIP(20), names, m_grid->GetClientSize().x - used - 1}));
    Thaw();
}

// Clicks outside the use column pass on to the grid, which moves the cursor and selects as usual.
void wxPelgorSensitivitySetupDialog::OnCellLeftClick(wxGridEvent &event)
{
    if (event.GetCol() != sens_col_use) {
        event.Skip();
        return;
    }
    int row = event.GetRow();
    // Only "1" counts as ticked, so an empty cell becomes "1" on its first click.
    m_grid->SetCellValue(row, sens_col_use, m_grid->GetCellValue(row, sens_col_use) == wxS("1") ? wxS("0") : wxS("1"));
    if (!m_loading) m_modified = true;
    // The event is not passed on for this column, so the row has to be selected here.
    m_grid->SelectRow(row);
}

void wxPelgorSensitivitySetupDialog::OnCellLeftDClick(wxGridEvent &event)
{
    PickCellValue(event.GetRow(), event.GetCol());
    event.Skip();
}

// Locked cells and the read-only use column do not react. Cells holding text go straight to the
// picker, while a numeric or empty argument first offers a menu, since a number is the usual
// content there.
void wxPelgorSensitivitySetupDialog::OnCellRightClick(wxGridEvent &event)
{
    int row = event.GetRow(), col = event.GetCol();
    if (row < 0 || m_grid->IsReadOnly(row, col)) return;
    // The menu command carries only its id, so the cell has to be noted before the menu opens.
    SetMenuCell(row, col);
    wxString value = m_grid->GetCellValue(row, col);
    // The distribution cell is compared with the short name, whereas UpdateControls compares the
    // result of FullDistributionName with RANDOM_LOOKUP.
    bool lookupCell = col == sens_col_lookup && m_grid->GetCellValue(row, sens_col_distribution) == wxS("LOOKUP");
    if (lookupCell || (!value.empty() && !IsNumber(value)) || col < sens_col_first_argument) {
        PickCellValue(row, col);
        return;
    }
    wxMenu menu;
    wxMenuItem *item = new wxMenuItem(&menu, use_variable_id, GetMessageText(key_sens_use_variable));
    item->SetBitmap(LoadToolBitmap(wxS("list.svg"), 16, 16));
    menu.Append(item);
    // Returns only after the menu has closed, so the menu can live on the stack.
    PopupMenu(&menu);
}

void wxPelgorSensitivitySetupDialog::OnCellChanged(wxGridEvent &event)
{
    if (!m_loading) m_modified = true;
    // Of the columns, only the distribution decides which arguments are open.
    if (event.GetCol() == sens_col_distribution) UpdateControls();
}

// Makes a new row from the same kind of text a parameter has in writing. For a constant Rate with
// the range 0 to 10 this is "Rate=RANDOM_UNIFORM(0.000000,10.000000)"; without a range both places
// stay empty. Cancelling the picker adds nothing.
void wxPelgorSensitivitySetupDialog::OnAddParameter(wxCommandEvent &)
{
    model_hnd model = m_host->GetCurrentModel();
    wxString name;
    if (!PickVariableName(this, model, picker_constant, wxString(), &name)) return;
    wxString minimum, maximum;
    // A copy of the name is needed because the lookup is given a pointer to writable characters.
    std::string copy(name.utf8_str());
    if (uint32_t sym = model_head(model) ? find_symbol(model, copy.data(), 0) : 0) {
        tag_sym_entry *e = sym_entry(model, sym);
        // Narrowed to float so that it can equal the stored limits; each limit is tested alone, so
        // a constant may supply just one.
        const float missing = static_cast<float>(missing_value);
        if (e && e->range_min != missing) minimum = wxString::Format(wxS("%f"), static_cast<double>(e->range_min));
        if (e && e->range_max != missing) maximum = wxString::Format(wxS("%f"), static_cast<double>(e->range_max));
    }
    AddParameterRow(name + wxS("=RANDOM_UNIFORM(") + minimum + wxS(",") + maximum + wxS(")"));
    m_modified = true;
    // Opens the two arguments of the new row and locks the others.
    UpdateControls();
}

// Opens the picker once for each selected row, starting from its present name. A cancelled picker
// leaves that row's name alone, and the loop goes on to the next.
void wxPelgorSensitivitySetupDialog::OnEditParameter(wxCommandEvent &)
{
    wxArrayInt rows = m_grid->GetSelectedRows();
    for (int row : rows) {
        wxString name;
        if (PickVariableName(this, m_host->GetCurrentModel(), picker_constant,
                             m_grid->GetCellValue(row, sens_col_name), &name))
            m_grid->SetCellValue(row, sens_col_name, name);
    }
    if (!rows.empty()) m_modified = true;
}

void wxPelgorSensitivitySetupDialog::OnDeleteParameter(wxCommandEvent &)
{
    wxArrayInt rows = m_grid->GetSelectedRows();
    if (rows.empty()) return;
    // Deletes one row per click, the first that the grid reports. The other numbers in rows may no
    // longer fit after this, because rows below the deleted one move up.
    m_grid->DeleteRows(rows[0]);
    m_modified = true;
}
