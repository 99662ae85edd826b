// The equation editor frame: the window, docked in the main window's editor pane, in which
// one variable of the current model is edited at a time. It owns the variable's edit block
// and the pages that show the variable (name and units, equations, documentation,
// simulation settings), and is the one way between those pages and the engine's loading
// and saving of the block.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/window.h>

#include "engine/model/model_block.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"

class wxAuiNotebook;
class wxKeyEvent;
class wxPelgorEquationEditor_VariableName;
class wxPelgorEquationEditor_EquationPanel;
class wxPelgorEquationEditor_Documentation;
class wxPelgorEquationEditor_Simulation;
struct tag_edited_settings;

class wxPelgorEquationEditor : public wxWindow, public wxPelgorEquationEditorHost {
public:
    wxPelgorEquationEditor(bool noSimulationPage, wxPelgorEquationPaneHost *topWindow, wxWindow *parent,
                           const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0);
    ~wxPelgorEquationEditor() override;
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Saves the variable shown (as far as the parser accepts it) and shows symbol. 4 when
    // it was loaded; 16 when it is the one shown already, or cannot be edited (message box).
    int OpenVariable(uint32_t symbol, uint32_t sketchObjectIndex);
    // After undo and redo: the block is dropped unsaved (the model it came from is gone)
    // and the variable loaded again from the restored model. false when the variable no
    // longer exists or cannot be edited: the caller closes the pane.
    bool ReloadVariable();
    // Before the pane closes: the variable is saved. false when it could not be (a run
    // holds the model): the pane stays. When the user asks for the close (keepRefused), an
    // edit the parser refuses also answers false: its text stays in the pane, with the
    // message on its page.
    bool SaveBeforeClose(bool keepRefused = false);
    uint32_t GetSymbolTableIndex() const override { return m_symbol; }
    uint32_t GetSketchPanelObjectIndex() const { return m_sketchObjectIndex; }
    bool GetPopulatingFlag() const override { return m_populating; }
    tag_hblk_head **GetEditBlock() const override { return reinterpret_cast<tag_hblk_head **>(m_editBlock); }
    wxPelgorEquationPaneHost *GetTopWindow() const { return m_topWindow; }
    model_hnd GetCurrentModel() const;

    // Checking and saving. MarkModified sets one change flag of the block: kind 0 the
    // group, 1 the comment or simulation settings, 2 the name or an equation, 3 the units.
    void MarkModified(int kind, int value) override;
    // Stores every page into the block and parses it without changing the model; a parse
    // error is shown on its page, else every page but keepPage hides its error. The code.
    int CheckEquation(int keepPage);
    // Puts the shown variable into the model: 1 when a variable is shown (saved as far as
    // the parser accepts it), 0 when none is or a run holds the model (message 4563).
    // "Edit equation" is recorded only when the block held a change or needed a parse.
    int SaveEquationToModel() override;
    // The save itself: storePages false when the block's texts are current already (an
    // equation was just deleted from it). *code (when given) gets the parse result: 1000
    // or more when the edit was refused and the model kept the variable as it was.
    int SaveEditBlockToModel(bool storePages, int *code = nullptr);
    bool IsEquationALookup(model_hnd model, uint32_t symbol) const;
    void ShowCheckError(const wxString &message, int code);
    void ClearCheckErrors(int page);

    // The main window's edit commands leave the sketch alone while a text has the focus.
    bool DoesATextControlHaveFocus() const;
    bool WantsUndo() const { return DoesATextControlHaveFocus(); }
    bool WantsRedo() const { return DoesATextControlHaveFocus(); }
    bool WantsCut() const { return DoesATextControlHaveFocus(); }
    bool WantsCopy() const { return DoesATextControlHaveFocus(); }
    bool WantsPaste() const { return DoesATextControlHaveFocus(); }
    bool WantsDelete() const { return DoesATextControlHaveFocus(); }
    bool WantsSelectAll() const { return DoesATextControlHaveFocus(); }
    void CollectTextWindows(std::set<wxWindow *> &windows) const;

    // The editor font: the program's equation-font record.
    static wxFont GetEditorFont();
    static wxColour GetEditorColour();
    static void ApplyEditorFont(wxWindow *window);
    void ApplyEditorFontTo(wxWindow *window) override { ApplyEditorFont(window); }
    void ChooseEditorFont();

    // Requests of the loader and the save path, passed to the page that holds the field.
    void SetVariableName(const char *name);
    wxString GetVariableName() const;
    int GetVariableNameLength() const;
    // The copies write at most size bytes, the terminating zero included.
    int CopyVariableName(char *buffer, size_t size) const;
    wxString GetUnits() const;
    int GetUnitsLength() const;
    int CopyUnits(char *buffer, size_t size) const;
    wxString GetComment() const;
    int GetCommentLength() const;
    int CopyComment(char *buffer, size_t size) const;
    bool GetDocumentationFlag() const;
    int CopyRangeMin(char *buffer, size_t size) const;
    int CopyRangeMax(char *buffer, size_t size) const;
    int CopyRangeIncrement(char *buffer, size_t size) const;
    void SetIncrementEnabled(bool enable);
    void UpdateSimulationPage();
    void SetEQSubTypeCode(int equation, int code);

    wxPelgorEquationEditor_VariableName *GetVariableNamePanel() const { return m_variableNamePanel; }
    wxPelgorEquationEditor_EquationPanel *GetEquationPanel() const { return m_equationPanel; }
    wxPelgorEquationEditor_Documentation *GetDocumentationPanel() const { return m_documentationPanel; }
    wxPelgorEquationEditor_Simulation *GetSimulationPanel() const { return m_simulationPanel; }
    wxAuiNotebook *GetNotebook() const { return m_notebook; }

private:
    void CreateControls();
    void OnCharHook(wxKeyEvent &event);
    // The units typed since the last store go into the edit block, so that a check and a
    // save see them.
    void StoreUnits();
    // Checks the variable just opened and puts the caret where its text stops parsing.
    void ShowErrorInText();
    // Says on the first page that the variable's causes changed and its equation waits.
    void ShowReviewNote();
    // What the documentation and simulation pages hold, for the save.
    void CollectSettings(tag_edited_settings *settings) const;

    intptr_t m_editBlock = 0;  // the handle, as session_equation_edit_slot() holds one; owned
    bool m_noSimulationPage = false;
    bool m_populating = false;
    wxPelgorEquationPaneHost *m_topWindow = nullptr;
    uint32_t m_symbol = 0;
    uint32_t m_sketchObjectIndex = UINT32_MAX;
    wxPelgorEquationEditor_VariableName *m_variableNamePanel = nullptr;
    wxPelgorEquationEditor_EquationPanel *m_equationPanel = nullptr;
    wxPelgorEquationEditor_Documentation *m_documentationPanel = nullptr;
    wxPelgorEquationEditor_Simulation *m_simulationPanel = nullptr;
    wxAuiNotebook *m_notebook = nullptr;
};
