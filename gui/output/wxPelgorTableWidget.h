// The output widget that shows results as a grid of numbers: a time-series table over a
// virtual grid table (series one way, the picked times the other), or a single-time or
// statistics table over a string table the host made. It keeps the table's times, the remembered selection
// block, the new-data rows and the zoom of its fonts.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include <wx/font.h>
#include <wx/grid.h>

#include "gui/output/table_texts.h"
#include "gui/output/wxPelgorOutputWidget.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorGrid;
class wxPelgorGridTable;

// The statistics group (a series' axisNumber) of a series that is listed by itself.
constexpr uint32_t no_statistics_group = UINT32_MAX;

class wxPelgorTableWidget : public wxPelgorOutputWidget {
public:
    // The first flag has no effect; kept for the creators that pass it.
    wxPelgorTableWidget(bool, wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, bool timeRunningDown,
                        const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0,
                        bool flatLook = false);

    void SetTimeRunningDown(bool on) { timeRunningDown = on; }
    // A time-series table: the widget's own virtual table becomes the grid's.
    void AttachVirtualTable();
    wxPelgorGridTable *VirtualTable() const;

    // Time-series form: re-picks the times and resamples the series, then tells the grid
    // how many time rows or columns came or went. Single-time form (singleTime set, flag
    // set): appends the blocks of variableNames. Statistics form (outputKind
    // output_tool_table, flag set): refills the rows. Other widgets ignore the call.
    bool DataChanged(void *model, bool flag, double start, double end, double tolerance) override;
    // timeSeries.y (the run's saved times) to the table times in timeSeries.x (and y, baseY).
    void ComputeTableTimes(double tolerance);
    // series onto the table times; also its value at the trailing time, when there is one.
    void ResampleSeries(GraphSeries &series, double tolerance);
    // A lookup's series as two rows of its points: its name + " X" with the x values, then
    // its name + " Y".
    void AddLookupRows(GraphSeries lookup);
    void SetTableFont(const wxFont &font, const wxColour &colour);
    void AutoSizeLabels();
    // Every column as wide as the widest text it shows, its label or a cell, so that as
    // many columns fit as the texts allow. A table of more than fit_cells_limit cells keeps
    // at least the font's width of 13 digits (its later cells are not all read).
    void FitColumnsToText();
    static constexpr long fit_cells_limit = 200000;
    // The end of every string-table fill: the zoom again and, when the table is cleared on
    // each change, the placeholder row of a table without series.
    void FinishStringTableFill();

    // What the virtual table shows.
    wxString CellText(int seriesIndex, int timeIndex);
    wxString TimeLabel(int index);
    wxString SeriesLabel(int index);

    bool GetSomeCellSelected() const { return someCellSelected; }
    void SetSomeCellSelected(bool on) { someCellSelected = on; }
    void SetFlatLook(bool on) { flatLook = on; }
    bool IsFlatLook() const { return flatLook; }

    void SetSelected(bool on) override;
    void SetScale(double scale) override;
    bool DrawToDC(wxDC &dc, bool frame, bool printing) override;
    // The grid drawn onto dc tiled into pages of page's size (only the size counts).
    void DrawCells(wxDC &dc, const wxRect &page);

    wxPelgorGrid *grid = nullptr;
    GraphSeries timeSeries;  // y: the run's saved times, x: the table times
    double trailingTime = missing_value;  // an extra time column past the table times
    std::vector<double> trailingValues;   // per series, its value at trailingTime
    std::vector<double> percentiles;
    // Statistics over time (0), of a sensitivity run (1: filled by its own writer) or over
    // subscripts (2: per group of series, at currentTime, after a time row when asked).
    int statisticsMode = 0;
    bool showTimeRow = false;
    double currentTime = 0.0;
    // A single-time table: its time (DBL_MAX: a time-series table) and its references.
    double singleTime = DBL_MAX;
    std::vector<wxString> variableNames;
    bool showRSquared = false;
    SetWorkBenchVarCallbackClass *workbenchSetter;
    int wheelRotation = 0;
    bool inBlockSelect = false;
    wxGridCellCoords selectionTopLeft{-2, -2}, selectionBottomRight{-2, -2};
    bool ignoreNextColSize = false;
    int newDataFirstRow = -1, newDataEndRow = -1;
    bool abbreviateNumbers = false;
    bool clearOnDataChange = false;
    bool timeRunningDown = false;
    bool noTimeLabels = true;
    double fromTime = -DBL_MAX, toTime = DBL_MAX;
    double timeStep = missing_value;
    wxString numberFormat = wxS("%g");
    uint64_t timeCount = 0;
    double labelSizeFactor = 1.05;
    wxFont tableFont;
    wxString emptyLabel;
    bool someCellSelected = false;
    bool flatLook;
    int baseColSize = -1, baseRowSize = -1;

private:
    void CreateTableGrid();
    void FillStatistics(double tolerance);
    void FillStatisticsOverSubscripts(wxGridTableBase *table, double tolerance);
    void OnSize(wxSizeEvent &event);
    void OnRangeSelected(wxGridRangeSelectEvent &event);
    void OnSelectCell(wxGridEvent &event);
    void OnColSize(wxGridSizeEvent &event);
    void OnColAutoSize(wxGridSizeEvent &event);
    void OnRowSize(wxGridSizeEvent &event);
    void OnLabelDoubleClick(wxGridEvent &event);
    void OnLabelRightClick(wxGridEvent &event) {}
    void OnMouseWheel(wxMouseEvent &event);
    bool BlockHasCol(int col) const;
    bool BlockHasRow(int row) const;
};
