// The last step of an optimization set-up: the data files the runs read, two options of
// the optimization and the Kalman setting; Finish stores them in the model's settings and
// asks the main window to start the optimization of the set-up's kind.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
class wxButton;
class wxPelgorSimControlDialog_DATAFiles;
class experiment_host;

class wxPelgorOptControlDataFiles : public wxDialog {
public:
    // Creates no window (for the toolkit's dynamic creation).
    wxPelgorOptControlDataFiles() = default;
    // topWindow gives the model and the run mode; when it is also a simulation control host
    // the data files page uses it for the model's folder.
    wxPelgorOptControlDataFiles(experiment_host *topWindow, wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                                const wxSize &size = wxDefaultSize,
                                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    // Writes the options, the Kalman setting (its low 8 bits; an empty or unreadable field
    // keeps the model's) and the page's data files into the model's settings.
    void ApplySettings();
    // The Kalman setting and its label are enabled exactly while both options are ticked.
    void UpdateControls();

    void OnPrevious(wxCommandEvent &event);
    void OnFinish(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnPayoffReportHelp(wxCommandEvent &event);
    void OnKalmanHelp(wxCommandEvent &event);
    void OnNumberHelp(wxCommandEvent &event);
    void OnPayoffReportCheck(wxCommandEvent &event);
    void OnKalmanCheck(wxCommandEvent &event);

    wxPelgorSimControlDialog_DATAFiles *GetDataFilesPage() const { return m_dataFilesPage; }
    wxCheckBox *GetPayoffReportCheck() const { return m_payoffReportCheck; }
    wxCheckBox *GetKalmanCheck() const { return m_kalmanCheck; }
    wxTextCtrl *GetNumberText() const { return m_numberText; }
    wxStaticText *GetNumberLabel() const { return m_numberLabel; }

private:
    void CreateControls();

    experiment_host *m_topWindow = nullptr;
    wxPelgorSimControlDialog_DATAFiles *m_dataFilesPage = nullptr;
    wxCheckBox *m_payoffReportCheck = nullptr;
    wxCheckBox *m_kalmanCheck = nullptr;
    wxTextCtrl *m_numberText = nullptr;
    wxStaticText *m_numberLabel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorOptControlDataFiles);
};
