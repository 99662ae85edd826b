// The scrolled panel that draws one view of a model's sketch: words, valves, arrows, flow
// pipes, clouds and comments, at the view's zoom, with the hit regions of what it drew.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/wxPelgorMouseHelper.h"
#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/tool_output_target.h"
#include "gui/output/wxPelgorPrintout.h"
#include "gui/sketch/flash_graph.h"
#include "gui/sketch/link_policy.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/sketch_controls.h"
#include "gui/sketch/wxPelgorLiveSketch.h"
#include "gui/sketch/wxPelgorSliderArray.h"

class wxGCDC;
class wxPelgorOutputWidget;
class wxPelgorPopTextCtrl;

// What a panel asks of the window that shows it.
// The classic options dialogs a Shift+right click runs: of words, valves, comments and
// pictures by their kind; of input/output objects; of arrows.
enum { classic_dialog_object = 0, classic_dialog_io_object = 1, classic_dialog_arrow = 2 };

class wxPelgorSketchHost {
public:
    virtual ~wxPelgorSketchHost() = default;
    virtual tag_model_window_part *GetSketchSpecific() = 0;
    virtual int GetSketchToolID() = 0;
    virtual int GetRunMode() = 0;
    // Sets the items of a pop-up menu the panel shows by the window's command rules.
    virtual void ApplyCommandRules(wxMenu *) const {}
    // Whether the window's command id may be used now, by the same rules: the panel's keys
    // that stand for a window command ask before they act.
    virtual bool CommandAllowedNow(int) const { return true; }
    // A gaming value typed on the sketch went into the paused game.
    virtual void GamingValueChanged() {}
    virtual bool IsOldSketchActive() = 0;
    // The user picked view index of the model in the view list.
    virtual void SwitchToView(int index) = 0;
    // The user picked the display hide level (0 to 17) of the shown view.
    virtual void SetHideLevel(int level) = 0;

    // Editing. The defaults suit a host that shows a sketch without editing it.
    // Shows tool id as the pressed tool of the sketch tool bar and makes it current.
    virtual void PressSketchTool(int) {}
    // Whether the sketch tool bar is on screen (tool keys work only then).
    virtual bool IsSketchToolBarShown() { return false; }
    // Records an undo point after a change: kind 1 the whole model, kind 2 the geometry of
    // the shown view (consecutive ones merge).
    virtual void URPoint(const wxString &, int, int) {}
    // Brings model and sketch back to the current undo point.
    virtual void ReloadCurrentURPoint() {}
    // Makes or renames a variable for the name typed on the sketch: the symbol, or 0 with
    // message set when the name is refused (empty message: nothing to do).
    virtual uint32_t ValidateVariableName(const wxString &, uint32_t, wxString *message)
    {
        message->clear();
        return 0;
    }
    virtual void SetWorkBenchVar(const wxString &, bool) {}
    // The variable the user picks from the model's list for a word placed on empty
    // sketch; 0 when none was picked.
    virtual uint32_t PickSketchVariable() { return 0; }
    // The model changed under the panel (undo, a view switch): selection and caches go.
    virtual void SketchChanged() {}
    // What the selection looks like, for the appearance controls of the tool bar: counts of
    // words and comments and of arrows, the first of each (or null), the background.
    virtual void UpdateAppearanceControls(int, int, const tag_node_object *, const tag_arrow_object *,
                                          const wxColour &)
    {
    }
    // The object index recorded with the current undo point, -1 for none.
    virtual int GetCurrentUndoObjectIndex() { return -1; }
    // The name of the workbench variable, empty for none.
    virtual wxString GetWorkBenchVarName() { return wxString(); }
    // Undoes the last step, as the Edit menu does.
    virtual void UndoLastStep() {}
    // Leaves live simulation, asking the user, before an editing tool is taken; false when
    // the user stays in it.
    virtual bool LeaveLiveSimulation() { return true; }
    // Opens symbol in the equation editor (object: the word it was clicked on, -1 none);
    // 0 when shown there, 16 when refused.
    virtual int EditVariableEquation(uint32_t, int, int) { return 16; }
    // The reference-mode tool clicked variable symbol.
    virtual void EditVariableReferenceMode(uint32_t) {}
    // While the simulation control dialog is open (run mode 3), lookup symbol was clicked.
    virtual void EditLookupInSetup(uint32_t) {}
    // A constant's value typed on the sketch during the simulation set-up, for the run
    // to come: kept by its value slot until the set-up launches the run.
    virtual void SetPendingConstantValue(const long long &, const double &) {}
    // Closes one floating property pane (property_pane_... below) when it is open.
    virtual void ClosePropertyPane(int) {}
    // Shows the floating options pane of kind (property_pane_...) for object index of the
    // shown view, and whether one of that kind is open.
    virtual void ShowObjectPane(int, int) {}
    virtual bool IsPropertyPaneOpen(int) { return false; }
    // The view defaults dialog of the shown view.
    virtual void ShowViewDefaults() {}
    // The engine's classic options dialog (classic_dialog_...) of object index of the shown
    // view, modal over the window: 0 cancelled or none, 1 changed, 2 changed and the
    // variable's equation is to be edited next.
    virtual int RunClassicObjectDialog(int, int) { return 0; }
    // Control with a digit: clicks tool position (0 to 9) of the analysis tool bar.
    virtual void ClickAnalysisTool(int) {}
    // The folder file dialogs start in: the model's.
    virtual wxString GetModelDirectory() { return wxString(); }
    // The model's file (its path), empty for a model never saved: pictures take its name.
    virtual wxString GetModelFileName() const { return wxString(); }
    // A view shown as text only cannot be drawn into a picture.
    virtual bool IsReadOnlyView() { return false; }
    // A comment's link named a model file: open it as the model (true when it opened).
    virtual bool OpenLinkedModel(const wxString &) { return false; }
    // A comment's link named a run data file the user agreed to: simulate into it.
    virtual void SimulateIntoRunFile(const wxString &) {}
    // Opens the comment editor on object index (new_object: just placed by a tool).
    virtual void ShowCommentEditorPane(int, bool) {}
    // Opens the properties pane of input/output object index.
    virtual void ShowIOObjectPropertiesPane(int) {}
    // Live mode: a slider moved; asks the live worker for a re-simulation (code 0 while
    // dragging or stepping, 2 for a click).
    virtual void RequestLiveRunFromSketch(int) {}
    // Behaviour graphs also outside live mode, and the live sliders' ends written.
    virtual bool ShowsBehaviour() { return false; }
    // Runs the analysis tool named tool (a graph or table tool only) while the panel is the
    // tool's output target; false when there is no such tool.
    virtual bool RunEmbeddedGraphTool(const wxString &) { return false; }
    virtual bool ShowsSliderRange() { return true; }
    // On-sketch controls: the run name of the next run and one typed on the sketch; a
    // control changed which subscript elements outputs show; the item last chosen from the
    // input/output tool's list; the run status code that placeholders show.
    virtual wxString GetRunNameText() { return wxString(); }
    virtual void SetRunNameText(const wxString &) {}
    virtual void SubscriptSelectionChanged() {}
    virtual int GetIOObjectToolID() const { return 6330; }
    virtual int GetRunStatusCode() { return 0; }
    // Live mode: a click on a lookup's word opens the lookup editor on it.
    virtual void ShowLookupEditorIfLive(uint32_t) {}
    // Live mode: the override dialog and the slider settings of object index, and the
    // override pane following the selection (index 0: none).
    virtual void ShowDrevlinOverrideDialog(int) {}
    virtual void ShowDrevlinSliderSettings(int) {}
    virtual void UpdateDrevlinOverridePanel(int) {}
    // While a run's floating-point fault is told in the status bar: true, and the notice
    // (field 1 of the status bar).
    virtual bool IsFloatingPointErrorShown() { return false; }
    virtual wxString GetFloatingPointErrorNotice() { return wxString(); }
    // The symbol whose equation the floating equation editor shows, 0 for none.
    virtual uint32_t GetEditedSymbol() { return 0; }
    // A model opened from a package: no new view, no drawing on the sketch.
    virtual bool IsModelPackaged() { return false; }
    // The zoom of the shown view changed: its text for the status bar.
    virtual void ShowZoomStatus(const wxString &) {}
};

// Floating property panes, numbered as the flags of ClosePropertiesPanels.
enum {
    property_pane_lookup = 1,
    property_pane_io_object = 2,
    property_pane_comment = 3,
    property_pane_variable = 4,
    property_pane_arrow = 5,
    property_pane_equation = 6,
    property_pane_reference_graph = 7,
    property_pane_valve = 8,
};

// Sketch tools.
constexpr int sketch_tool_variable = 6315;
constexpr int sketch_tool_stock = 6316;
constexpr int sketch_tool_lookup = 6317;
constexpr int sketch_tool_arrow = 6318;
constexpr int sketch_tool_flow = 6319;
constexpr int sketch_tool_add_existing = 6320;
constexpr int sketch_tool_shadow = 6321;
constexpr int sketch_tool_add_workbench = 6322;
constexpr int sketch_tool_shadow_workbench = 6323;
constexpr int sketch_tool_merge = 6324;
constexpr int sketch_tool_io_default = 6325;
constexpr int sketch_tool_io_button = 6330;
constexpr int sketch_tool_comment = 6352;
constexpr int sketch_tool_show = 6353;
constexpr int sketch_tool_hide = 6354;
constexpr int sketch_tool_erase = 6355;
constexpr int sketch_tool_delete = 6356;
constexpr int sketch_tool_equation = 6357;
constexpr int sketch_tool_reference_mode = 6358;
constexpr int sketch_tool_right_click = 6359;
constexpr int sketch_tool_layout = 6191;
constexpr int sketch_tool_bring_forward = 6190;  // a menu command the tool bar also offers

constexpr int sketch_tool_lock = 6313;
// The live menu of a variable on the sketch.
constexpr int live_menu_slider_settings = 6232;
constexpr int live_menu_override = 6228;
// The window's commands that keys on the panel stand for: Delete, Ctrl+G (find the
// selected variable) and H (every level shown, or level 0 only).
constexpr int sketch_key_delete = 6030;
constexpr int sketch_key_find_selected = 6065;
constexpr int sketch_key_toggle_levels = 6183;
constexpr int sketch_tool_move = 6314;

// Hit region kinds.
enum {
    REGION_NOT_FOUND = 0,
    REGION_WORD_BOX = 1,
    REGION_WORD_TEMPLATE_BOX = 2,
    REGION_WORD_BEAD = 3,
    REGION_ARROW_BEAD = 4,
    REGION_ARROW_HEAD = 5,
    REGION_WORD_BEAD_NORTH_SOUTH = 9,
    REGION_WORD_BEAD_SOUTHWEST_NORTHEAST = 10,
};

struct wxPelgorMouseRegion {
    wxRect bounds;       // the region's bounding box in sketch units
    int type = REGION_NOT_FOUND;
    int object = 0;
    int part = 0;
    wxRect text;         // of a word's box: where its text is drawn (empty without text)
};

// A click of the arrow or flow tool while an object is built point by point.
struct wxPelgorToolStatePoint : wxPoint {
    uint8_t command = 0, shift = 0, option = 0;
};

class wxPelgorSketchPanel : public wxScrolled<wxWindow>,
                            public wxPelgorMouseTarget,
                            public wxPelgorPrintoutDrawClass,
                            public wxPelgorEmbeddingTarget {
public:
    // Laid-out text of one word.
    struct wxPelgorSketchLabelData {
        wxFont font;
        wxArrayString lines;
        std::vector<wxPoint> origins;
        std::vector<int> widths;
        std::vector<int> heights;
        bool vertical = false;
    };

    // kind 0: a model's own sketch with host as its window.
    wxPelgorSketchPanel(wxWindow *parent, wxPelgorSketchHost *host, int kind);

    // Drops the laid-out texts (after the model, the view or the look of words changed).
    void ClearDrawingCaches();
    // Fits the scroll area and the zoom to the shown view.
    void ResetVirtualSize();
    double GetZoom() const { return m_zoom; }
    // Zooms by steps of 1.1 (negative: out) keeping the sketch point under the client point
    // where it is (wxDefaultPosition: the middle of the window); 0 steps is 100 % with the
    // view laid out as without a zoom. The scale stays within 6 % to 2000 %; a fitted view
    // stops being fitted.
    void Zoom(int steps, wxPoint point);
    // Tells the host the zoom as text ("Zoom : 133 %").
    void UpdateZoomStatus();
    const std::vector<wxPelgorMouseRegion> &GetRegions() const { return m_regions; }
    wxPelgorSketchHost *GetHost() const { return m_host; }
    wxPelgorMouseHelper &GetMouseHelper() { return m_mouse; }

    // Hit test: the first region, front first, that holds point and belongs to another
    // object than skip (-1 skips none); type 0 when none.
    wxPelgorMouseRegion GetMouseRegion(const wxPoint &point, int skip = -1) const;
    wxPoint DeviceToLogical(const wxPoint &client) const override;
    // The window point of a sketch point.
    wxPoint LogicalToDevice(const wxPoint &sketch) const;

    // Selection.
    const std::set<int> &GetSelection() const { return m_selection; }
    bool IsSelectionEmpty() const { return m_selection.empty(); }
    // The anchor of layout commands: the object selected last.
    int GetReferenceObject() const { return m_lastSelected; }
    void SelectionAdd(int index, bool with_pair);
    void SelectionRemove(int index, bool with_pair);
    void SelectionClear();
    void ClearSelectionSet() { m_selection.clear(); }
    void SelectOnly(int index);
    void SelectionChanged(bool fit_outline);
    void FitOutlineToSelection();
    wxRect GetSelectionOutline() const { return m_outline; }
    void selectAll(bool include_hidden);
    void SelectAllCommand();
    // Adds the objects of one kind (command ids 6051 to 6058) to the selection.
    void SelectByKind(int id);
    int CountSelectedVariableWords();
    void SetHideLevelOfSelection(int level, bool exact);
    void SetObjectHideLevel(int index, int level, bool exact);
    // mode 1 marks the arrows and words of the variables in list (symbols) as the
    // highlighted loop; mode 0 or no list clears it.
    void HighlightLoop(int mode, const std::vector<uint32_t> *list);
    void ClearLoopHighlight();

    // Moves and their helpers.
    void MoveObjectTo(int index, int x, int y, std::map<int, wxPoint> &old_positions);
    void RepairArrowsAfterMove(const std::map<int, wxPoint> &old_positions);
    int ClampSketchCoordinate(int value);
    int AlignValveAndFlowWord(int index);
    void ReshapeArrowForMovedEnd(tag_arrow_object *arrow, int fixed, int moved, const wxPoint &old);
    void InvalidateObjectCaches(int index);
    // Works the size of a word out again (keep_larger: never smaller than it is).
    void AutoSizeWord(int index, bool keep_larger, bool minimum);
    // Recomputes the geometry of the shown view's arrows after records changed.
    void RefreshGeometry();
    void RefreshObject(int index);
    // The higher index of a valve and flow-word pair (the word), else index.
    int GetPairWordIndex(int index);
    int GetPairFirstIndex(int index);
    // An edit record for the engine on the shown view.
    tag_sketch_edit MakeEdit();
    // The outline and text colour of a shadow word: the user's preference, as it is now.
    static int32_t ShadowColour();

    // Tools and commands.
    // Places the workbench variable as a new word centred at point (sketch units): its
    // model-variable word with the words of its causes, or a shadow word. Records an undo
    // point. False, with a message saying why, when there is no workbench variable or
    // (model_word) the view already has its model-variable word.
    bool PlaceWorkbenchWord(const wxPoint &point, bool model_word);
    // The sketch point nearest to a screen point that keeps a word whole in view, or the
    // middle of what is in view when screen is wxDefaultPosition.
    wxPoint VisibleSketchPointNear(const wxPoint &screen) const;
    void OnSketchTool(wxCommandEvent &event);
    void SwitchTool(int id);
    void ResetToolState();
    const std::vector<wxPelgorToolStatePoint> &GetPendingPoints() const { return m_pending; }
    // The tool cursor shown (a key of the tool cursor table), -1 for a stock cursor.
    int GetCursorKey() const { return m_cursorKey; }
    void SetCursorIfChanged(int key);
    void SetStockCursor(const wxCursor &cursor);
    // The sketch point at the panel's top-left corner, and a scroll that puts point there
    // (as far as the scroll area reaches).
    wxPoint GetScrollAnchor() const { return DeviceToLogical(wxPoint(0, 0)); }
    void ScrollToAnchor(const wxPoint &point);
    // How far the sketch moved on screen, in sketch units, because edits moved the origin
    // of the shown view since the last call; the count starts again.
    wxPoint TakePendingScroll();
    void OnKeyDown(wxKeyEvent &event);
    void CopyCommand();
    void CutCommand();
    void PasteCommand();
    // A newly attached model is another model than the one structure was copied from, even
    // when its handle happens to have the same address.
    void ForgetCopySource() { m_copySource = nullptr; }
    void PasteCentredCommand();
    void Paste(bool centred);
    // A press on the sketch at point (sketch units) over region: with the pointer tools, a
    // press on empty sketch is where the next paste goes; any other press forgets it.
    void NotePastePoint(const wxPelgorMouseRegion &region, const wxPoint &point, int tool);
    // The clicks: each keeps open the panes whose flags (property_pane_... - 1) it clears,
    // the caller closes the others.
    bool MouseLeftClick_Aux(const wxPoint &point, bool (&flags)[9]);
    void MouseRightClick_Aux(const wxPoint &point, bool (&flags)[9]);
    // A left click on an object whose kind of pane is open shows it there; true when it did.
    bool UpdateOpenPropertyPane(const wxPelgorMouseRegion &region, bool (&flags)[9]);
    // The options of object index in its pane: a valve's or flow's word for variables, the
    // object selected alone. from_right_click with Shift: the valve's name-side choice.
    void DisplayVariableEditorPanel(int index);
    void DisplayValveEditorPanel(int index, bool from_right_click);
    void DisplayArrowOptionsPanel(int index);
    void DisplayObjectPanel(int kind, int index);
    // With Shift held, runs the classic dialog (classic_dialog_...) of object index in place
    // of its pane and records one undo point for an accepted change; false without Shift.
    bool RunClassicDialogOnShift(int dialog, int index);
    // Asks which side of valve index its flow's name goes to; each choice applies at once.
    void ChooseValveNameSide(int index);
    void OnValvePositionChoice(int index, int choice);
    // Closes the property panes whose flags (property_pane_... - 1) are set; the ninth
    // flag is not read.
    void ClosePropertiesPanels(const bool (&flags)[9]);
    // The frame's notice that an equation changed: nothing on the sketch depends on it,
    // so a call is a programming error.
    void OnEquationChanged(int, int, int);
    void DeleteSelection(bool ask);
    // The view as a bitmap at its zoom (what Copy puts on the clipboard).
    wxBitmap RenderSelectionBitmap();
    void ScrollToShowRect(const wxRect &rect, bool centre);
    bool FollowCommentLink(int index, bool views_only);
    // Follows a file or web link after the checks of the link policy, asking first for
    // anything that leaves the program. True when a model file was opened.
    bool OpenLinkedFile(const wxString &target, bool web = false);
    // The model closes: the links the user agreed to open are asked for again.
    void ForgetLinkApprovals() { m_linkApprovals.forget(); }
    void LockAllClouds();

    // Appearance of the selection. Each command changes every selected object of its kind
    // (words and comments; the colours every node from variable words up; arrows), then
    // records one undo point, even when nothing suited it, and repaints.
    void UpdateAppearanceTools();
    void SetSelectionFontSize(const int64_t *size);
    // bit: 0x01 bold, 0x02 italic, 0x04 underline, 0x08 strike-through.
    void SetSelectionFontStyleBit(const bool *state, int bit);
    void SetSelectionFont(const wxFont &font);
    void SetSelectionBorderColour(const wxColour &colour);
    void SetSelectionFillColour(const wxColour &colour);
    void SetSelectionTextColour(const wxColour &colour);
    void SetArrowColourOnSelectedItems(const wxColour &colour);
    void SetArrowPolarityOnSelectedItems(int id);
    void SetArrowLineStyleOnSelectedItems(int id);
    void SetShapeOnSelectedItems(int id);
    // letter 'b', 'i' or 'u': the first selected variable word's bit inverted, for all of them.
    void ToggleFontStyle(char letter);
    // Ctrl+U on the sketch: true when it underlined selected words.
    bool UnderlineSelectionCommand(wxCommandEvent &event);
    // The units command on a selection: with an editing tool and a variable word selected,
    // checks the first such word's variable, tells the result and returns true.
    bool CheckSelectedVariableUnits(wxCommandEvent &event);
    // Fits boxes without outline of the view's own variable words to their text.
    void FitClearBoxesToContent(tag_model_window_part *part);

    // Live mode (sketch_live.cpp): the sliders of the shown view are made again (none
    // outside live mode); the live layer draws them and the behaviour graphs.
    void UpdateDrevlinSliders();
    // The live-mode menu of object index (sketch_live_menu.cpp): its slider's settings when
    // it has a slider, and its override. A test hook answers in place of the user with the
    // chosen item's id (wxID_NONE for none).
    void ShowDrevlinSliderMenu(int index, bool show_settings);
    static void SetLiveMenuHookForTest(std::function<int(wxMenu *)> hook);
    wxPelgorLiveSketch &GetLiveSketch() { return m_live; }
    // The on-sketch controls of the shown view (sketch_controls.h).
    wxPelgorSketchControls &GetSketchControls() { return m_controls; }
    // With the input/output tool: a new input/output object or control at point (sketch
    // units) of the kind last chosen from the tool's list, its pane open on it.
    void PlaceIOToolObject(const wxPoint &point);
    // A drag or a click on a slider track at point (sketch units): the value follows, and
    // at most one re-simulation is asked per paint. True when a slider was hit.
    bool LiveSliderPressed(const wxPoint &point);
    void LiveSliderDragged(const wxPoint &point);
    void LiveSliderReleased();
    // Paints the areas of slider index and of the other sliders of its variable again (the
    // whole panel for the time slider, with slider arrays, or when index has no slider).
    void RefreshLiveSlider(int index);
    // Asks for a paint of area (sketch units) that a live change drew anew (a slider, a
    // rewritten flash graph): the hit regions stay as they are.
    void RefreshLiveArea(const wxRect &area);
    // With the lock tool, Left and Right step every selected slider, or else the current
    // one, to the next increment; true when a slider was stepped (the key is then taken).
    bool LiveSliderKey(int code, int tool);
    // The slider an override entry gives object index (a slider override makes one, with
    // value when given; any other removes it); a slider takes the place of the word's
    // behaviour graph.
    void CreateDrevlinSlider(int index, const tag_test_input_entry &entry, const double *value);

    // Output objects (sketch_embedded.cpp): graphs laid over the sketch as child windows,
    // one per input/output object of the shown view, by object index. Mode 0 rebuilds every
    // object's window, 1 the graphs, 2 the controls (none yet); index -1 every object, any
    // other only that one. Destroying first, then building, so an index never holds two.
    void CreateEmbeddedGraphs(int mode, int index);
    void DestroyEmbeddedGraphs(int mode, int index);
    // Makes the slider arrays again (index -1: of every object, else of that one).
    void CreateSliderArrays(int index);
    void DrawSliderArrays(wxDC &dc, tag_model_window_part *part);
    // Moves the window of object index onto its object's rectangle (less a 2-pixel strip on
    // the left and top) at the current zoom and scroll; resize also sizes it.
    void PositionEmbeddedWindow(int index, bool resize);
    const std::map<int, wxPelgorOutputWidget *> &GetEmbeddedWindows() const { return m_embedded; }
    // The slider arrays of the shown view's objects of IO kind 3, by object index; drawn
    // with the view.
    const std::map<int, std::unique_ptr<wxPelgorSliderArray>> &GetSliderArrays() const { return m_sliderArrays; }
    // The runs changed: graphs and flash graphs are read again.
    void OnRunListChanged() { CreateEmbeddedGraphs(1, -1); }
    // A live run ended: the series registered to follow it are read from the live dataset,
    // and only the flash graphs and embedded graphs that show them are repainted. The
    // number of series rewritten.
    int ApplyLiveResults();
    // The steps a live run collected since the last call reach the embedded graphs and the
    // flash graphs (whose value axes follow), and only those are repainted: graphs follow a
    // run as it computes. Main thread.
    void FollowLiveSteps();

    // Flash graphs (sketch_flash.cpp): the behaviour graphs inside variable words while the
    // host shows behaviour or runs live, by object index. Words of lookups and Time get none,
    // constants only when the model's display options ask for them or a test input drives
    // them. UpdateFlashGraph makes the graph of one word anew, or removes it when the word
    // gets none.
    void RebuildFlashGraphs();
    void UpdateFlashGraph(int index);
    bool HasOverrideSlider(int index) const;
    void EraseFlashGraph(int index) { m_flashGraphs.erase(index); }

    // Live overrides (sketch_overrides.cpp). The override of the variable of word index
    // changed: a test input of time shows the variable's behaviour in place of its slider,
    // no override gives the slider back. Every override went: sliders and flash graphs are
    // made anew.
    void ApplyDrevlinOverride(int index);
    void OnDrevlinOverridesReset();
    std::map<int, FlashGraph> &GetFlashGraphs() { return m_flashGraphs; }

    // wxPelgorEmbeddingTarget
    wxWindow *EmbeddingParent() override { return this; }
    SetWorkBenchVarCallbackClass *EmbeddingWorkbench() override { return &m_embeddedWorkbench; }
    double EmbeddingZoom() override { return m_zoom; }
    bool EmbeddingPassesMouse() override;
    int EmbeddingLiveRun() override;
    const void *EmbeddingOwner() override { return this; }
    void AdoptEmbeddedWidget(int index, wxPelgorOutputWidget *widget) override;

    // The in-place name editor.
    void OpenNameEditor(int mode, int object, const wxPoint &window_point, const wxString &description, int tool);
    wxPelgorPopTextCtrl *GetNameEditor() const { return m_nameEditor; }
    void NameEditorClosed() { m_nameEditor = nullptr; }
    int AttachWordToValve(int valve, uint32_t sym);
    // Answer of the next delete question, for tests (-2: ask the user).
    void SetDeleteAnswerForTest(int answer) { m_testDeleteAnswer = answer; }
    // Text of the next comment, for tests (the comment dialog is then not shown).
    void SetCommentTextForTest(const wxString &text) { m_testCommentText = text; }

    // Marks the hit regions as out of date until the next paint.
    void Refresh(bool erase_background = true, const wxRect *rect = nullptr) override;

    // wxPelgorMouseTarget
    void MouseSelect() override;
    void MouseMotion() override;
    void MouseCaptureReleased() override;
    void MouseDragStart() override;
    void MouseDragContinue(int dx, int dy, int device_dx, int device_dy) override;
    void MouseDragEnd() override;
    void MouseLeftClick(const wxPoint &point) override;
    void MouseLeftDClick(const wxPoint &point) override;
    void MouseRightClick(const wxPoint &point) override;
    bool IsDragSuppressed() override;

    // Copy, export and printing (sketch_export.cpp).
    // The rectangle, in sketch units, around every object of the shown view with a margin;
    // empty for an empty view or none. printed leaves out the objects a print draws nothing
    // of (output objects and controls without their window), so that no page stays blank.
    wxRect GetSketchBounds(bool printed = false);
    // Where the view's drawing (GetSketchBounds) lies on the screen at the present zoom and
    // scroll, also the part out of sight; empty for an empty view.
    wxRect GetDrawingScreenRect();
    // What is copied and printed: the selection's rectangle with the margin, or without a
    // selection the whole view.
    wxRect GetSelectionBounds(bool printed = false);
    // Asks for a file in the model's folder and writes the whole view into it: format 1 an
    // SVG picture, 2 a PNG picture, 3 a PDF document. Nothing happens on Cancel; an empty or
    // read-only view says so instead of asking.
    void ExportSketch(int format);
    void OnExportPNG(wxCommandEvent &event);
    // Writes the whole view at the current zoom as the screen shows it (the selection
    // highlighted). false, after telling the user, when nothing was written.
    bool ExportPNG(const wxString &path);
    // Writes the whole view as an SVG picture (format 1) or a PDF document (3), without the
    // selection, on a canvas half as large again as the view at the current zoom. false,
    // after telling the user, when nothing was written; an old file stays as it was.
    bool ExportVectorPicture(const wxString &path, int format);
    // Draws the print rectangle onto a page the printout has scaled and clipped.
    void DrawForPrint(wxDC &dc);
    void DrawForPrinting(wxDC *dc, wxRect) override { DrawForPrint(*dc); }

    // Draws the whole shown view onto dc (already scaled to sketch units); draw_embedded
    // draws the embedded graphs and controls into the picture (printing and copies, where
    // the child windows are not part of what the DC shows).
    void DrawSketchONEDC(wxDC &dc, const wxColour &background, bool on_screen, bool draw_selection,
                         bool draw_embedded = false);
    // The rectangles of the paint under way (sketch units), none when it covers the window.
    std::vector<wxRect> UpdatedSketchRects() const;
    // Whether something drawn within bounds shows in the paint under way.
    bool MeetsPaintDamage(const wxRect &bounds) const;
    // The background colour of a view of a model (white when neither sets one).
    static wxColour GetSketchBackgroundColour(tag_model_window_part *part);

    // Text layout of words.
    wxArrayString BreakTextIntoLines(wxDC &dc, const wxString &text, int max_width, std::vector<int> &widths);
    wxPelgorSketchLabelData TextInRect(wxDC &dc, const wxFont &font, const wxString &text, const wxRect &rect,
                                       int position, int fit, int *max_width, int *total_height, bool vertical,
                                       int alignment);
    wxString GetWordDisplayText(tag_model_window_part *part, const tag_node_object *record, int index);
    wxFontInfo GetWordFontInfo(tag_model_window_part *part, const tag_node_object *record, bool *vertical);

private:
    // What one drawing reads once from the window that shows the panel: the run mode, the
    // symbol open in the equation editor and whether a run's floating-point fault is told.
    struct paint_state {
        int run_mode = 0;
        uint32_t edited_symbol = 0;
        bool fp_error = false;
        int tool = 6313;
    };
    // The frames drawn over the view: the hide level at which the view is shown, and the
    // floating-point fault of the last run. The hide-level frame narrows the paint rectangle
    // for the rest of the drawing.
    void DrawHideLevelFrame(wxDC &dc, tag_model_window_part *part);
    void DrawFloatingPointErrorFrame(wxDC &dc, const wxColour &background, tag_model_window_part *part);
    // Draws each embedded graph and control of the shown view onto dc at its object.
    void DrawEmbeddedWindows(wxDC &dc, tag_model_window_part *part);
    // A word's fill for the state the model's own sketch shows it in (live mode, a game, the
    // simulation set-up): true, with fill set, when one applies.
    bool RunModeFill(tag_model_window_part *part, const tag_node_object *record, wxColour &fill) const;
    class drawing_scope;
    // The union of the boxes of the selected objects; empty without a selection.
    wxRect SelectedObjectsBounds();
    // An output object or control that has no window to draw into a print.
    bool PrintsNothing(int index, const unsigned char *record) const;
    // Says that the view holds nothing to export.
    void ShowNothingToExport();
    // Sets dc up to draw area at the current zoom from its top-left corner, on the view's
    // background colour.
    void PrepareExportDC(wxDC &dc, const wxRect &area, const wxColour &background);

    void OnPaint(wxPaintEvent &event);
    // Paints now when a paint is pending, so that a press or release that comes before the
    // toolkit's own paint hits what the user sees, not what was drawn before the last change.
    void BringRegionsUpToDate();
    void OnSize(wxSizeEvent &event);
    // Control with the wheel zooms about the pointer; the rest scrolls.
    void OnMouseWheel(wxMouseEvent &event);
    // Gives every embedded window the current zoom (after the zoom changed).
    void RescaleEmbeddedWindows();
    void ArrowOrFlowClick(const wxPoint &point, const wxPelgorMouseRegion &region, int tool);
    int AddArrow(int from, int to, const std::vector<wxPoint> &points, int shape, int thickness);
    void AddValve(int from, int to, const std::vector<wxPelgorToolStatePoint> &points);
    int NewCloud(const wxPoint &point);
    void CreateCommentObject(const wxPoint &point);
    // A new comment record of input/output kind at point; its index, 0 when none was made.
    int AddPlacedRecord(const wxPoint &point, int kind, bool io_object);
    // Merging a dragged word into the word under the pointer: 1 merged, 0 not merged (the
    // drag counts as a move), -1 declined by the user and the drag undone.
    int MergeTwoVars(const wxPelgorMouseRegion &target);
    int MergeTwoVars_TargetIsWord(const wxPelgorMouseRegion &target);
    int MergeTwoVars_TargetIsFlow(const wxPelgorMouseRegion &target);
    // Asks whether variable old_sym is to become new_sym everywhere; a refusal takes the
    // drag back as a whole.
    bool ConfirmMerge(uint32_t old_sym, uint32_t new_sym);
    void ModelVariableClick(const wxPoint &point, const wxPelgorMouseRegion &region, int tool);
    // A variable has one model-variable word per view: true, with a message, when sym has
    // one other than the object except.
    bool RefuseSecondModelWord(uint32_t sym, int except);
    // Shows the causes of the variable of word as words from (x, y) down, each sized to
    // its text, with arrows into word.
    void AddCauseWords(int word, int x, int y);
    bool HandlePolarityKey(wxKeyEvent &event, int tool);
    void RedirectArrows(int old_index, int new_index);
    void SetHoverCursor(const wxPelgorMouseRegion &region);
    void SetRegionToolTip(const wxPelgorMouseRegion &region);
    void DrawPendingConnector(wxDC &dc);
    void ShowCoordinateLimitMessage();
    void AddRegion(const wxRect &bounds, int type, int object, int part, const wxRect &text = wxRect());
    std::vector<int> SelectedOfKind(bool arrows, bool any_node);
    void SetSelectionColour(int which, const wxColour &colour);
    void FinishAppearanceCommand(long message, bool update);

    void drawWord(wxDC &dc, tag_model_window_part *part, tag_node_object *record, bool selected, int index,
                  const wxColour &background, bool register_regions, int tool, const wxColour &bead_outline,
                  bool old_graphics);
    void drawWordRegions(wxDC &dc, bool register_regions, int index, const tag_node_object *record, const wxRect &box,
                         int bead_type, int tool, const wxColour &background, const wxColour &bead_outline,
                         const wxPoint &bead, const wxRect &text = wxRect());
    void drawValve(wxDC &dc, tag_model_window_part *part, const tag_node_object *record, int change_flag,
                   const wxColour &fill, bool old_graphics);
    void drawCloud(wxDC &dc, const tag_node_object *record, const wxColour &fill, const wxColour &background,
                   bool old_graphics);
    // The box of an output object shown by a window over the sketch: its shadow; on screen
    // the window moved onto it, or without one a placeholder.
    void drawOutputObjectBox(wxDC &dc, const tag_node_object *record, int index, bool old_graphics);
    // An input-slider object outside live mode: a slider at rest in the lower part of its
    // box, where the live slider comes (live mode draws that one itself).
    void drawInputSliderObject(wxDC &dc, tag_model_window_part *part, const tag_node_object *record,
                               const wxColour &text);
    void drawPictureComment(wxDC &dc, const tag_node_object *record, int index, int picture);
    void drawImageObject(wxDC &dc, const tag_node_object *record, int index);
    // Draws the word's text, each line on ground when one is given; returns the rectangle
    // the lines cover (empty when there is none).
    wxRect drawLabel(wxDC &dc, tag_model_window_part *part, const tag_node_object *record, int index,
                     const wxColour *ground = nullptr);
    // Draws the word's behaviour graph when it has one; true when it has.
    bool drawWordFlashGraph(wxDC &dc, const tag_node_object *word, int index);

    void drawArrow(wxDC &dc, tag_model_window_part *part, tag_arrow_object *record, bool selected, int index,
                   const wxColour &background, bool register_regions, int tool, wxColour &outline, bool old_graphics);
    void drawArrowLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                       const tag_arrow_geometry &g, int pipe_width, bool old_graphics);
    void drawArrowHead(wxDC &dc, const tag_arrow_object *record, const tag_arrow_geometry &g, int index,
                       bool register_regions);
    void drawArrowPolarity(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                           const tag_arrow_geometry &g, const wxColour &colour);
    void drawArrowDelayBars(wxDC &dc, tag_arrow_object *record, const tag_arrow_geometry &g);
    void drawArrowDoubleLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                             const tag_arrow_geometry &g, int pipe_width, bool outline, bool old_graphics);

    wxPelgorSketchHost *m_host;
    int m_kind;
    double m_zoom = 1.0;
    int m_wheelRemainder = 0;    // wheel rotation not yet turned into zoom steps
    wxRect m_zoomedView;         // sketch area a zoom about the pointer showed (kept in the scroll area)
    // one-shot: the embedded windows take a new zoom once the panel has been laid out
    wxTimer m_rescaleTimer;
    wxPoint m_origin;            // sketch point shown at the panel's top-left at scroll 0
    wxRect m_paintRect;          // the part of the sketch being painted, sketch units
    bool m_drawingOffScreen = false;
    int m_shadowOffset = 2;
    paint_state m_paintState;
    std::vector<wxPelgorMouseRegion> m_regions;
    bool m_regionsStale = false;  // a change was asked to be painted and is not painted yet
    bool m_paintedWhole = false;  // a paint drew the whole view and recorded its regions
    // While a live paint draws only the places live changes asked for (sketch units): what
    // meets none of them is left as shown, and the regions are kept. Empty: all is drawn.
    std::vector<wxRect> m_paintDamage;
    std::set<int> m_selection;
    int m_lastSelected = 0;
    wxRect m_outline;           // around the selection, or the band while one is dragged
    wxPelgorMouseHelper m_mouse{this, this};
    int m_dragType = 0;
    wxPelgorLiveSketch m_live;
    wxPelgorSketchControls m_controls{this};
    int m_liveDragIndex = -1;
    bool m_liveDragMoved = false;  // a drag moved its slider (runs wait for the release)
    std::map<int, wxPoint> m_dragStart;
    wxPelgorMouseRegion m_dragRegion;
    int m_mergeTarget = -1;
    int m_cursorKey = -1;
    wxPoint m_pendingScroll;  // origin moves of the shown view not yet taken
    int m_originView = -1;    // the view they belong to
    int m_highlightMode = 0;
    std::vector<wxPelgorToolStatePoint> m_pending;
    wxPelgorPopTextCtrl *m_nameEditor = nullptr;
    bool m_limitMessageShown = false;
    int8_t m_linkAnswer = 0;     // the engine's duplicate-link question state for one action
    int m_testDeleteAnswer = -2;
    wxString m_testCommentText;
    tag_link_approvals m_linkApprovals;
    model_hnd m_copySource = nullptr;  // where the kept structure was copied from
    int m_copyView = -1;
    // Where a paste goes: the last click on empty sketch with the pointer tools, in sketch
    // units, while no other press on the sketch and no paste came after it.
    wxPoint m_pastePoint;
    model_hnd m_pastePointModel = nullptr;
    int m_pastePointView = -1;
    std::map<int, wxPelgorSketchLabelData> m_labelCache;
    std::map<int, wxImage> m_imageCache;  // pictures at the size of their box, by object index
    wxTimer m_focusTimer;  // gives the new panel the keyboard focus once it is on screen
    std::map<int, wxPelgorOutputWidget *> m_embedded;
    std::map<int, std::unique_ptr<wxPelgorSliderArray>> m_sliderArrays;
    std::map<int, FlashGraph> m_flashGraphs;
    // A variable picked in an embedded graph becomes the host's workbench variable.
    struct host_workbench : SetWorkBenchVarCallbackClass {
        wxPelgorSketchHost *host;
        explicit host_workbench(wxPelgorSketchHost *h) : host(h) {}
        void SetWorkBenchVar(const wxString &variable) override
        {
            if (host) host->SetWorkBenchVar(variable, true);
        }
    } m_embeddedWorkbench{m_host};
    // Empties the live registrations of the panel when it goes.
    struct live_registration_guard {
        const void *owner;
        ~live_registration_guard();
    } m_liveRegistrations{this};
};
