// The model-test panel: the constraints and test inputs of the current model, the two
// range-number filters, which checks get graphs, and the buttons that start the tests. Its
// settings live in the engine's model-test settings, read when it is filled and written
// back before every button's action.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxPelgorPlausorHost;

class wxPelgorPlausorPanel : public wxDialog {
public:
    wxPelgorPlausorPanel(wxPelgorPlausorHost *host, wxWindow *parent);

    // Fills the lists and choices; false when the engine cannot build its test list (the
    // lists then stay empty).
    bool Populate();
    // Writes the chosen test inputs, the filters and the graph choice into the engine.
    void ApplySettings();

    // The button actions, also called by tests.
    void OnCheck();
    void OnRunOne();
    void OnRunAll();

    wxListBox *GetConstraintList() const { return m_constraints; }
    wxListBox *GetTestInputList() const { return m_testInputs; }
    wxChoice *GetFirstFilter() const { return m_firstFilter; }
    wxChoice *GetSecondFilter() const { return m_secondFilter; }
    wxChoice *GetDisplayChoice() const { return m_display; }
    // Runs the action of choosing row of the constraint list.
    void ChooseConstraintRow(int row);

private:
    void CreateControls();
    void FillFilter(wxChoice *choice, bool maximum);
    void OnDisplayChoice();

    wxPelgorPlausorHost *m_host;
    model_hnd m_model;
    wxButton *m_check = nullptr;
    wxButton *m_runOne = nullptr;
    wxButton *m_runAll = nullptr;
    wxButton *m_close = nullptr;
    wxChoice *m_firstFilter = nullptr;
    wxChoice *m_secondFilter = nullptr;
    wxChoice *m_display = nullptr;
    wxListBox *m_constraints = nullptr;
    wxListBox *m_testInputs = nullptr;
};
