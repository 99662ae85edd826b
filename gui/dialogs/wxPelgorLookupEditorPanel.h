// The lookup editor: a lookup's points in a grid, in a graph where they are added, dragged,
// deleted and typed, and its axis range in a four-row grid, with tools for the table, a
// deletion mode, clearing, the clipboard and stepping through the edit history. The mode
// fixed at construction says where the lookup comes from and where each change goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/window.h>

#include "engine/model/model_block.h"
#include "gui/dialogs/lookupPt.h"
#include "gui/dialogs/wxPelgorLookupGraphWidget.h"

class wxAuiToolBar;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxBoxSizer;
class wxCommandEvent;
class wxPelgorLookupEditorHost;

// Modes: 1 window or dialog for the engine's request, 2 equation editor, 3 definition text,
// 4 live simulation, 5 simulation set-up, 6 variable picker, 7 reference modes, 8 sketch.
enum lookup_editor_mode {
    lookup_mode_engine = 1,
    lookup_mode_equation = 2,
    lookup_mode_text = 3,
    lookup_mode_live = 4,
    lookup_mode_setup = 5,
    lookup_mode_picker = 6,
    lookup_mode_refmode = 7,
    lookup_mode_sketch = 8,
};

struct tag_refmode_set;

class wxPelgorLookupEditorPanel : public wxWindow, public wxPelgorLookupGraphWidgetEventHandler {
public:
    // Asks about every entry of the current reference-mode set that no longer fits the
    // model until all fit: each gets a new variable or is emptied.
    void ResolveReferenceModeEntries();
    // One entry: true when it was given to another variable, false when it was emptied.
    bool ResolveReferenceModeEntry(tag_refmode_set *set, int32_t entry, const wxString &reason);
    // The Yes/No question and the name prompt of that step (tests answer them here).
    static std::function<int(wxWindow *, const wxString &)> askRefModeQuestion;
    static std::function<wxString(wxWindow *, const wxString &)> askRefModeName;
    // name: the variable to load (modes 6 and 8) or the definition text (mode 3).
    wxPelgorLookupEditorPanel(wxPelgorLookupEditorHost *owner, wxWindow *parent, const wxPoint &pos, int mode,
                              const wxString &name);
    ~wxPelgorLookupEditorPanel() override;

    void SetLookupMode(int mode);
    int GetLookupMode() const { return mode; }
    // Mode 7 loads the reference mode of symbol, others the lookup.
    void LoadVariable(model_hnd model, int64_t symbol, bool live, bool keepChoice);
    void LoadLookup(model_hnd model, int64_t symbol, bool live, bool keepChoice);
    void LoadReferenceMode(model_hnd model, int64_t symbol, bool keepChoice);
    void LoadFromLookupText(const wxString &text);
    // Fills the panel from an engine-style point buffer (x at i, y at capacity + i).
    // labels: description, x caption, y caption, units; any may be null, or labels itself.
    void SetLookupData(const char *name, char *const *labels, int32_t count, const float *buffer, int32_t capacity,
                       float xMin, float xMax, float xStep, float yMin, float yMax);
    wxString GetFullName() const;
    void UpdateGraphTitle();

    // --- carrying the points out (by mode) ---
    void OnPointsChanged();
    void CopyPointsToEngine();
    void OnReset();
    // "name ([(xmin,ymin)-(xmax,ymax)],(x,y),... )", the numbers as short as reads back the same.
    wxString GetLookupText();
    // The definition between the lookup's parentheses: "[(xmin,ymin)-(xmax,ymax)],(x,y),...".
    wxString GetLookupPointsText();
    // Called after every change in the equation editor's mode, which stores nothing itself.
    std::function<void()> onEquationPointsChanged;

    // --- the clipboard ---
    void OnCopyPoints();
    void OnPastePoints();
    // The points of a clipboard text (two lines x and y, or one point per line); empty when
    // it gives none.
    static std::vector<lookupPt> PointsFromText(const wxString &text);
    static std::vector<float> ParseNumberLine(const wxString &line);
    static wxString PointsToText(const std::vector<lookupPt> &points);

    void OnGraphPointsChanged() override;
    void OnGraphRangesChanged() override;

    // --- read by tests and hosts ---
    const std::vector<lookupPt> &GetPoints() const { return points; }
    const std::vector<std::vector<lookupPt>> &GetHistory() const { return history; }
    int GetHistoryIndex() const { return historyIndex; }
    void OnStepBack();
    void OnStepForward();
    void OnClearAll();
    void OnShowTable(bool shown);
    void SetDeleteMode(bool on);
    // A cell of the points or range grid is being typed into.
    bool IsEditingGridCell() const;

    wxGrid *pointsGrid = nullptr;
    wxGrid *rangeGrid = nullptr;
    wxPelgorLookupGraphWidget *graph = nullptr;
    wxAuiToolBar *toolBar = nullptr;
    wxTextCtrl *descriptionText = nullptr;
    wxStaticText *descriptionLabel = nullptr;
    wxCheckBox *subModeCheck = nullptr;
    wxChoice *elementChoice = nullptr;
    wxStaticText *elementLabel = nullptr;
    int toolTable = 0, toolDelete = 0, toolClear = 0, toolCopy = 0, toolPaste = 0, toolBack = 0, toolForward = 0,
        toolReset = 0;

private:
    void CreateControls();
    void CreateToolBar();
    wxBoxSizer *CreateEditArea();
    void FillElementChoice();
    void UpdateModeLabel();
    void SetRangeFields(float xMin, float xMax, float yMin, float yMax);
    void ReadRangeFields();
    void FillPointsGrid();
    void UpdateGraphPoints();
    void PushHistory();
    void UpdateHistoryTools();
    void SetPoints(std::vector<lookupPt> newPoints);
    void WriteToEngineLookup();
    void StoreReferenceMode();
    void ShowPasteError(const wxString &text);

    void OnToolClicked(wxCommandEvent &event);
    void OnPointsGridChanged(wxGridEvent &event);
    void OnRangeGridChanged(wxGridEvent &event);
    void OnElementChoice(wxCommandEvent &event);
    void OnSubModeCheck(wxCommandEvent &event);

    wxPelgorLookupEditorHost *owner;
    int mode;
    std::vector<lookupPt> points;
    std::vector<std::vector<lookupPt>> history;
    int historyIndex = 0;
    wxPanel *centrePanel = nullptr;
    wxBoxSizer *contentSizer = nullptr;
    wxBoxSizer *tableSizer = nullptr;
    bool subscripted = false;
    wxString variableName;
    model_hnd model = nullptr;
    int64_t symbol = -1;
    bool live = false;
};

// Installs points into the lookup of a value slot of the current model's lookup table, its
// arrays made anew when they hold fewer; without a table a message over parent says why.
void SetLiveLookupPoints(int64_t slot, const std::vector<lookupPt> &points, wxWindow *parent);
