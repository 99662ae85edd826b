// The scrolling chart of a sensitivity-to-all run: one row per constant with its name,
// default value, its -10 % and +10 % values and two bars showing how far each run moves
// the chosen output by the chosen measure. It loads the results, sorts them, keeps the
// selection, paints with hover regions, answers the mouse (hover texts, selection, the
// context menu), starts single-constant runs and graph requests, and writes the report.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <wx/font.h>
#include <wx/scrolwin.h>

#include "engine/files/sensitivity_option_set.h"
#include "gui/app_support/wxPelgorMouseHelper.h"
#include "gui/sens_to_all/wxPelgorSensToAllResult.h"

class wxPelgorSensToAllHost;
class wxPelgorSensToAllOutputConfig;
class wxPelgorSensToAllOutputWidget;

// Region types of the hover list; 0 is none.
enum : int {
    REGION_SENS_TO_ALL_BAR_MINUS = 11,
    REGION_SENS_TO_ALL_BAR_PLUS = 12,
    REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_MINUS = 13,
    REGION_SENS_TO_ALL_BAR_FLOATING_POINT_ERROR_PLUS = 14,
    REGION_SENS_TO_ALL_ROW = 15,
};

struct wxPelgorSensToAllRegion {
    wxRect rect;
    int type = 0;
    int result = -1;
    int bar = -1;
};

// The chart's commands (context menu, graph pages' menus, the widget's tool bar).
enum : int {
    id_sa_graph_all = 6548,
    id_sa_graph_selected = 6549,
    id_sa_graph_this = 6550,
    id_sa_simulate_both = 6551,
    id_sa_simulate_minus_selected = 6552,
    id_sa_simulate_plus_selected = 6553,
    id_sa_simulate_minus = 6554,
    id_sa_simulate_plus = 6555,
    id_sa_live_minus = 6556,
    id_sa_live_plus = 6557,
    id_sa_sens_this = 6558,
    id_sa_sens_selected = 6559,
    id_sa_sens_shown = 6560,
    id_sa_find = 6561,
    id_sa_report = 6562,
};

// Reads one simulation's series of a variable: run number 0 the base; false when it has
// none. The chart reads the run file; tests give their own.
using sens_series_reader = std::function<bool(int runNumber, const wxString &variable, std::vector<double> *values)>;

class wxPelgorSensToAllChartArea : public wxScrolledWindow, public wxPelgorMouseTarget {
public:
    wxPelgorSensToAllChartArea(wxPelgorSensToAllHost *host, wxPelgorSensToAllOutputWidget *widget, wxWindow *parent,
                               const tag_sens_to_all_options &settings, const wxString &runName);
    ~wxPelgorSensToAllChartArea() override;

    // --- data (sens_chart_data.cpp) ---
    // Rebuilds the results from the run; always 0. A run that cannot be found or read
    // leaves the chart empty.
    int LoadResultsFromRun(const wxString &runName);
    // The results from a run's table as read: one result per constant named by names
    // (entry k's constant, "" for entry 0), the payoff lines, then the settings' sort.
    void LoadResults(const std::vector<wxString> &names, const std::vector<int> &runNumbers,
                     const std::vector<int> &directions, const std::vector<bool> &errors,
                     const std::vector<double> &defaults, const std::vector<double> &values,
                     const std::vector<wxString> &payoffLines);
    void SetPayoffLines(const std::vector<wxString> &lines);
    // key 0 repeats the last key; 1 to 8 sort by the -10 % value, names, the larger change
    // or the +10 % value (see the .cpp); the selection follows its constants.
    void SortResults(int key);
    void SelectAllConstants(wxCommandEvent &event);
    void DeselectAllConstants(wxCommandEvent &event);
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    bool IsSelected(int index) const { return m_selection.count(index) != 0; }
    void SetOutputConfig(wxPelgorSensToAllOutputConfig *config) { m_config = config; }
    int GetWhatToShow() const { return m_whatToShow; }
    const wxArrayString &GetPayoffArray() const { return m_payoffLines; }
    wxString GetPayoffInfoString() const { return m_payoffInfo; }
    static double GetZeroToleranceValue() { return 5e-05; }
    int FindResult(const wxString &name) const;
    void ClearResults();
    size_t GetResultCount() const { return m_results.size(); }
    wxPelgorSensToAllResult &GetResult(size_t index) { return *m_results[index]; }
    const wxString &GetRunName() const { return m_runName; }
    // The visibility rule: hidden when hide unchanged is on and both measures are about 0.
    bool IsResultShown(const wxPelgorSensToAllResult &result) const;

    // --- measures and report (sens_chart_stats.cpp) ---
    // Measure what on output for every constant, sort again with the last key, repaint.
    void SetWhatToShow(int what, const wxString &output);
    // Computes measure what on output for every result from the run's series (reader:
    // the run file unless set), and the scale. Results without the output keep theirs.
    void CalculateStats(int what, const wxString &output);
    void SetSeriesReaderForTest(sens_series_reader reader) { m_reader = std::move(reader); }
    // The reader of the run's series (the test's when set); empty when the run cannot be read.
    sens_series_reader MakeSeriesReader();
    double GetScaleMaximum() const { return m_scaleMax; }
    void WriteReport(wxCommandEvent &event);
    // The report text as pelgor-cli writes it for this chart's run.
    bool ReportText(std::string *text);

    // --- painting (sens_chart_paint.cpp) ---
    void OnPaint(wxPaintEvent &event);
    // Paints the visible band onto dc (a graphics-context dc prepared for the scroll).
    void PaintOn(wxDC &dc);
    // The height the shown rows take in the chart's font: what the chart needs to show
    // them all without scrolling.
    int GetRowsHeight() const;
    const std::vector<wxPelgorSensToAllRegion> &GetRegions() const { return m_regions; }
    wxPelgorSensToAllRegion GetMouseRegion(const wxPoint &point) const;
    wxPoint GetMousePosition() const;
    void SetMousePositionForTest(const wxPoint &unscrolled) { m_mouse.m_position = unscrolled; }

    // --- mouse and menus (sens_chart_mouse.cpp) ---
    // The helper keeps client points; GetMousePosition adds the scroll position.
    wxPoint DeviceToLogical(const wxPoint &device) const override { return device; }
    void MouseSelect() override {}
    void MouseMotion() override;
    void MouseCaptureReleased() override {}
    void MouseDragStart() override {}
    void MouseDragContinue(int, int, int, int) override {}
    void MouseDragEnd() override {}
    void MouseLeftClick(const wxPoint &point) override;
    void MouseLeftDClick(const wxPoint &point) override;
    void MouseRightClick(const wxPoint &point) override;
    // The context menu for the region under the mouse (null for none); sets the context row.
    wxMenu *BuildContextMenu();
    void SetToolTipIfChanged(const wxString &text);
    wxString HoverText(const wxPelgorSensToAllRegion &region) const;
    void OnFindThisConstant(wxCommandEvent &event);
    int GetContextRow() const { return m_contextRow; }
    void SetContextRow(int row) { m_contextRow = row; }

    // --- runs and graphs (sens_chart_runs.cpp) ---
    void OnSimulateThisConstant(wxCommandEvent &event);
    void OnSimulateThisConstant(wxCommandEvent &event, const wxString &constant);
    void OnSimulateSelectedConstants(wxCommandEvent &event);
    void OnSensSelectedConstants(wxCommandEvent &event);
    void OnGraphThisConstant(wxCommandEvent &event);
    void OnGraphAllConstants(wxCommandEvent &event) { GraphConstants(event, false); }
    void OnGraphSelectedConstants(wxCommandEvent &event) { GraphConstants(event, true); }
    void GraphConstants(wxCommandEvent &event, bool selectedOnly);
    // The name of a run of constant at direction (-1, +1): the run's name without its
    // extension, "_", the constant and "-10%" or "+10%", characters no file name may
    // hold taken out.
    wxString ConstantRunName(const wxString &constant, int direction) const;

    // the three display switches, which the widget's check boxes set
    bool hideUnchanged;
    bool showValueLabels;
    bool toolTipsOn;
    int hoveredBar = -1;
    bool highlightOn = false;

private:
    void BindCommands();
    void RecordRegion(const wxRect &rect, int type, int result, int bar);
    void DrawBarLabel(wxDC &dc, const wxRect &rect, const wxString &text, const wxColour &bar,
                      const wxColour &background, bool positive, int type, int result, int number);
    void DrawErrorBar(wxDC &dc, int half, int result, int bar, int y, int H, int xL, int P, int T, int B);
    void AppendBarRunItems(wxMenu *simulate, int regionType);
    bool RefuseWhileBusy();

    wxPelgorSensToAllHost *m_host;
    wxPelgorSensToAllOutputWidget *m_widget;
    std::vector<wxPelgorSensToAllRegion> m_regions;  // front first
    wxPelgorMouseHelper m_mouse;
    wxFont m_font;
    wxColour m_textColour, m_plusColour, m_minusColour, m_errorColour, m_background;
    tag_sens_to_all_options m_settings;
    wxArrayString m_payoffLines;
    std::vector<std::unique_ptr<wxPelgorSensToAllResult>> m_results;
    int m_contextRow = -1;
    wxString m_payoffInfo;
    wxPelgorSensToAllOutputConfig *m_config = nullptr;
    int m_whatToShow;
    wxString m_runName;
    int m_sortKey = 5;
    double m_scaleMax = 100.0;
    std::set<int> m_selection;
    sens_series_reader m_reader;
};
