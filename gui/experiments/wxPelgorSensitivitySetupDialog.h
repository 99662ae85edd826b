// The sensitivity setup dialog: the sampling of a sensitivity experiment and the
// constants it varies with their distributions, kept in a sensitivity control file
// (".ysc") that the dialog opens, edits and saves.
#pragma once

#include <vector>

#include <wx/grid.h>
#include <wx/valnum.h>

#include "engine/analysis/sensitivity_control_text.h"
#include "gui/experiments/wxPelgorSensitivitySetupDialog_Distribution.h"
#include "gui/experiments/wxPelgorToggleDialogSizeClass.h"

class experiment_host;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxGridSizeEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxBitmapButton;

// Columns of the parameter grid.
enum sens_grid_column {
    sens_col_use,
    sens_col_name,
    sens_col_distribution,
    sens_col_first_argument,
    sens_col_lookup = 5,  // the third argument, a lookup's name for RANDOM_LOOKUP
    sens_col_last_argument = 8,
    n_sens_grid_columns
};

class wxPelgorSensitivitySetupDialog : public wxPelgorToggleDialogSizeClass {
public:
    wxPelgorSensitivitySetupDialog(const wxString &fileName, experiment_host *host, wxWindow *parent,
                                   const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // A name that is not empty gets the extension "ysc".
    void SetFileName(const wxString &name);
    wxString GetFileName() const { return m_fileName; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }

    // The control file: fills the dialog from it (the defaults for an empty name or a
    // file that cannot be read), and writes the dialog into an open file.
    int LoadControlFile(const wxString &name);
    bool write_sensc_output(FILE *file);
    // The set-up as the file holds it; false (with the field named) when a number field
    // holds no whole number.
    bool GetControlText(tag_sens_control_text *out, wxWindow **badField);

    // The grid (its rows, labels and pickers).
    void AddParameterRow(const wxString &line);
    int FindDistribution(const wxString &keyword) const;
    wxString GetCellLabel(int row, int col) const;
    static bool IsNumber(const wxString &text);
    bool PickCellValue(int row, int col);
    void SaveFileNameToModel();
    // Enables the fields by the sampling method and the argument cells by each row's
    // distribution.
    void UpdateControls();
    bool CheckSaveChanges();

    // Saving reports its outcome in the event's integer: 1 saved, 0 cancelled or failed.
    void OnSave(wxCommandEvent &event);
    void OnSaveAs(wxCommandEvent &event);
    void OnFinish(wxCommandEvent &event);
    void OnAddParameter(wxCommandEvent &event);
    void OnEditParameter(wxCommandEvent &event);
    void OnDeleteParameter(wxCommandEvent &event);
    void OnUseVariable(wxCommandEvent &event);

    wxGrid *GetGrid() const { return m_grid; }
    wxChoice *GetMethodChoice() const { return m_methodChoice; }
    wxTextCtrl *GetFileText() const { return m_fileText; }
    wxTextCtrl *GetSimulationsText() const { return m_simulationsText; }
    wxTextCtrl *GetGridPointsText() const { return m_gridPointsText; }
    wxTextCtrl *GetSeedText() const { return m_seedText; }
    wxTextCtrl *GetSamplingFileText() const { return m_samplingFileText; }
    wxCheckBox *GetWarningCheck() const { return m_warningCheck; }
    void SetMenuCell(int row, int col)
    {
        m_menuRow = row;
        m_menuCol = col;
    }

private:
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();
    void BuildDistributionTable();
    void DeleteAllRows();
    wxString FullDistributionName(int row) const;
    // Ends the step in the main window and leaves the modal loop of the opener.
    void EndStep();
    void OnTextChanged(wxCommandEvent &event);
    void OnMethodSelected(wxCommandEvent &event);
    void OnOpen(wxCommandEvent &event);
    void OnNew(wxCommandEvent &event);
    void OnBrowseSamplingFile(wxCommandEvent &event);
    void OnGridSize(wxSizeEvent &event);
    // Every column as wide as its content; the name column takes what the others leave.
    void FitColumns();
    void OnCellLeftClick(wxGridEvent &event);
    void OnCellRightClick(wxGridEvent &event);
    void OnCellLeftDClick(wxGridEvent &event);
    void OnCellChanged(wxGridEvent &event);
    void OnNext(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

    // the float editor's width, precision and format (compact and fixed)
    int m_floatWidth = -1, m_floatPrecision = -1, m_floatFormat = wxGRID_FLOAT_FORMAT_COMPACT | wxGRID_FLOAT_FORMAT_FIXED;
    std::vector<wxPelgorSensitivitySetupDialog_Distribution> m_distributions;
    wxIntegerValidator<int> m_integerValidator;
    bool m_loading = false;
    bool m_modified = false;
    experiment_host *m_host;
    wxString m_fileName;
    wxTextCtrl *m_fileText = nullptr;
    wxChoice *m_methodChoice = nullptr;
    wxStaticText *m_samplingFileLabel = nullptr, *m_simulationsLabel = nullptr, *m_gridPointsLabel = nullptr,
                 *m_seedLabel = nullptr;
    wxTextCtrl *m_samplingFileText = nullptr, *m_simulationsText = nullptr, *m_gridPointsText = nullptr,
               *m_seedText = nullptr;
    wxBitmapButton *m_samplingFileButton = nullptr;
    wxCheckBox *m_warningCheck = nullptr;
    wxStaticBox *m_parameterGroup = nullptr;
    wxGrid *m_grid = nullptr;
    wxButton *m_previousButton = nullptr, *m_nextButton = nullptr, *m_finishButton = nullptr, *m_cancelButton = nullptr;
    // the trace flag of the file read, written back as it was
    int32_t m_trace = -1;
    int m_menuRow = -1, m_menuCol = -1;
};
