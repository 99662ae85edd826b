// The main window: a maximised frame with the menu bar, a status bar and the sketch
// window in its centre, showing one model.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/wxPelgorSketchWindow.h"

class wxPelgorTopWindow : public wxFrame, public wxPelgorSketchHost {
public:
    wxPelgorTopWindow();
    ~wxPelgorTopWindow() override;

    // Opens the model file path in this window, closing the shown model first. An empty
    // path opens a new empty model. true when a model is shown afterwards.
    bool OpenModelFile(const wxString &path);
    // Closes the shown model: its settings section is written back to its file. false
    // when the close was refused (a run in progress; the event is then vetoed).
    bool CloseModel(wxCloseEvent *event);
    void UpdateTitle();
    // Shows model (just opened from path, empty for a new model) in this window; the window
    // owns it from now on.
    void AttachModel(model_hnd model, const wxString &path);
    // Applies the enabling rules to every menu, as if each had just opened.
    void UpdateMenus();
    wxPelgorMainMenuBar *GetMainMenuBar() const { return m_menuBar; }
    void RefreshSketch();
    // The window a model being opened goes to; null when no window is opening one.
    static wxPelgorTopWindow *GetOpenTarget() { return s_openTarget; }

    // Queries.
    model_hnd GetModel() const { return m_part.model; }
    wxString GetModelFileName() const { return m_modelPath; }
    bool IsModified() const { return false; }
    bool IsRunInProgress() const { return m_runMode == 1 || m_runMode == 2; }

    // wxPelgorSketchHost
    tag_model_window_part *GetSketchSpecific() override { return m_part.model ? &m_part : nullptr; }
    int GetSketchToolID() override { return m_sketchTool; }
    int GetRunMode() override { return m_runMode; }
    bool IsOldSketchActive() override { return false; }
    void SwitchToView(int index) override;
    void SetHideLevel(int level) override;

private:
    // Menu bar (main_menu_bar.cpp): built once, commands bound once the panes exist,
    // items enabled each time a menu opens.
    void BuildMenuBar();
    void BindMenuCommands();
    void OnMenu(wxMenuEvent &event);
    tag_menu_state GetMenuState() const;
    void OnClose(wxCloseEvent &event);
    void OnOpenCommand(wxCommandEvent &event);
    void OnNewCommand(wxCommandEvent &event);
    // Save (save_as false) and Save As; false when nothing was written.
    bool SaveModel(bool save_as);

    tag_model_window_part m_part;
    wxString m_modelPath;
    int m_runMode = 0;
    // No sketch tool bar yet: the lock tool stays the current tool, as after attaching a model.
    int m_sketchTool = sketch_tool_lock;
    wxPelgorSketchWindow *m_sketchWindow = nullptr;
    wxPelgorMainMenuBar *m_menuBar = nullptr;
    static wxPelgorTopWindow *s_openTarget;
};
