// The options dialog of a text-editor tool: its name and the mask of the files it opens,
// chosen from the known file types or typed. The option block changes only on OK.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "engine/analysis/tool_registry.h"
#include "gui/tool_windows/FileTypeData.h"

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxPelgorWorkbenchToolNameOptionsPanel;

class wxPelgorTextEditorOptions : public wxDialog {
public:
    // Made by class name: no tool and no window until Create.
    wxPelgorTextEditorOptions() = default;
    wxPelgorTextEditorOptions(tool_hnd tool, wxWindow *parent);

    bool Create(wxWindow *parent);
    void FillControls();
    void EnableControls();
    void ReadControls();

    const std::vector<FileTypeData> &FileTypes() const { return m_fileTypes; }
    int CustomEntry() const { return m_customEntry; }

    // For tests: the controls a user reaches.
    struct tag_controls {
        wxPelgorWorkbenchToolNameOptionsPanel *namePanel;
        wxChoice *fileType;
        wxStaticText *maskLabel;
        wxTextCtrl *mask;
        wxButton *ok, *cancel;
    };
    tag_controls Controls() const;

private:
    void FillFileTypes();
    void AddFileType(uint32_t kind, long key);
    void CreateControls();
    void OnControlChanged(wxCommandEvent &event);
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    tag_text_editor_settings *Settings() const;

    tool_hnd m_tool = nullptr;
    wxPelgorWorkbenchToolNameOptionsPanel *m_namePanel = nullptr;
    std::vector<FileTypeData> m_fileTypes;
    int m_customEntry = 0;
    wxChoice *m_fileType = nullptr;
    wxStaticText *m_maskLabel = nullptr;
    wxTextCtrl *m_mask = nullptr;
    wxButton *m_ok = nullptr, *m_cancel = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxPelgorTextEditorOptions);
};
