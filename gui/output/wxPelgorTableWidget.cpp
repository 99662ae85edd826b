// The table widget's construction, its data changes, the choice of table times, and the
// sizing of cells and labels from fonts.
#include "gui/output/wxPelgorTableWidget.h"

#include <algorithm>

#include <wx/sizer.h>

#include "engine/runtime/dates.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/output_helpers.h"
#include "gui/output/single_time_table.h"
#include "gui/output/table_sampling.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorGridTable.h"
#include "gui/output/wxPelgorTableAttrProvider.h"

// The grid must exist before the sizer takes it and before the mouse events are bound through the
// widget's children. No table is attached here: the host either calls AttachVirtualTable or gives
// the grid a string table.
wxPelgorTableWidget::wxPelgorTableWidget(bool, wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                         bool timeDown, const wxPoint &pos, const wxSize &size, long style,
                                         bool flat)
    : wxPelgorOutputWidget(parent, wxID_ANY, pos, size, style), workbenchSetter(workbench), flatLook(flat)
{
    outputKind = output_table;
    SetTimeRunningDown(timeDown);
    scale = 1.0;
    tableFont = *wxNORMAL_FONT;
    CreateTableGrid();
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &wxPelgorTableWidget::OnSize, this);
    BindMouseEventsRecursively(this, this);
    SetSelected(false);
}

// The grid owns the table (the true argument) and the table owns its attribute provider, so
// neither is deleted here. Both keep a pointer to this widget and read its fields while the grid
// paints.
void wxPelgorTableWidget::AttachVirtualTable()
{
    auto *table = new wxPelgorGridTable(this);
    table->SetAttrProvider(new wxPelgorTableAttrProvider(this));
    grid->SetTable(table, true, wxGrid::wxGridSelectCells);
}

// Null when the grid has no table or a string table. DataChanged relies on this to leave such
// widgets alone.
wxPelgorGridTable *wxPelgorTableWidget::VirtualTable() const { return dynamic_cast<wxPelgorGridTable *>(grid->GetTable()); }

// The picked times replace the input in timeSeries.y, so a later call samples from whatever y
// holds by then.
void wxPelgorTableWidget::ComputeTableTimes(double tolerance)
{
    timeSeries.x = compute_table_times(timeSeries.y, fromTime, toTime, timeStep, tolerance);
    timeSeries.baseY = timeSeries.x;
    timeSeries.y = timeSeries.x;
}

void wxPelgorTableWidget::AddLookupRows(GraphSeries lookup)
{
    // The copy is taken before lookup.y is overwritten, as it alone still has the y values. In the
    // first row the x values stand as the series' values, so both rows are shown in the same way.
    GraphSeries y = lookup;
    y.varName += wxS(" Y");
    lookup.varName += wxS(" X");
    lookup.y = lookup.x;
    AddSeries(lookup);
    AddSeries(y);
}

void wxPelgorTableWidget::ResampleSeries(GraphSeries &s, double tolerance)
{
    // The trailing value is read before the resampling, while s still has its own points: the
    // trailing time need not be among the table times.
    double trailing = missing_value;
    if (!is_missing(trailingTime)) trailing = s.ValueAtTime(nullptr, trailingTime, tolerance);
    if (!timeSeries.x.empty()) resample_series(s, timeSeries.x, tolerance);
    // the series list is the widget's: its trailing value sits at the same index
    for (size_t i = 0; i < series.size(); i++)
        if (&series[i] == &s) {
            // Series not sampled yet get missing_value, so the list is as long as series whichever
            // one comes first. A series outside the widget's list is resampled, but its trailing
            // value is not kept.
            trailingValues.resize(series.size(), missing_value);
            trailingValues[i] = trailing;
        }
}

bool wxPelgorTableWidget::DataChanged(void *model, bool flag, double, double, double tolerance)
{
    if (outputKind == output_tool_table) {
        if (flag) FillStatistics(tolerance);
        return true;
    }
    if (outputKind != output_table) return true;
    // DBL_MAX means no single time was set, so the widget goes on as a time-series table. The
    // string-table forms above and here refill only when flag is set.
    if (singleTime != DBL_MAX) {
        if (flag) FillSingleTimeTable(this, static_cast<model_hnd>(model), tolerance);
        return true;
    }
    if (!VirtualTable()) return true;
    grid->Freeze();
    ComputeTableTimes(tolerance);
    // The longest line decides: 10 table times and a trailing time give 11, and a lookup of 25
    // points raises that to 25. Lookups are not resampled, because their x values are not times.
    uint64_t count = timeSeries.x.size() + (is_missing(trailingTime) ? 0 : 1);
    for (GraphSeries &s : series) {
        if (s.isLookup) {
            count = std::max<uint64_t>(count, s.x.size());
            continue;
        }
        // a live run's steps reach the saved values (gui/output/live_steps.h): the shown
        // values take them before the table times are sampled
        if (s.baseY.size() == s.x.size()) s.y = s.baseY;
        ResampleSeries(s, tolerance);
    }
    wxPelgorGridTable *table = VirtualTable();
    // the table reports at least one time row or column, whatever the count
    int now = std::max(1, static_cast<int>(count)), before = std::max(1, static_cast<int>(timeCount));
    // The unclamped count is stored and clamped again on the next call. Going from 0 to 5
    // therefore reports 4 new lines, since the grid already showed one.
    timeCount = count;
    if (now > before) {
        if (timeRunningDown) table->NotifyRowsAppended(now - before);
        else table->NotifyColsAppended(now - before);
    } else if (now < before) {
        // The lines go from the end: from 8 down to 5, three are deleted at position 5. When the
        // count is unchanged no message is sent, and the refresh below alone brings the new values
        // to the screen.
        if (timeRunningDown) table->NotifyRowsDeleted(now, before - now);
        else table->NotifyColsDeleted(now, before - now);
    }
    grid->ForceRefresh();
    grid->Thaw();
    return true;
}

void wxPelgorTableWidget::FillStatistics(double tolerance)
{
    wxGridTableBase *table = grid->GetTable();
    if (!table) return;
    if (statisticsMode == 1) {
        report_internal_error(wxS("Shouldn't have called DataChanged for wxPelgorTableWidget sensitivity == 1"));
        return;
    }
    grid->Freeze();
    // Without clearOnDataChange the old rows stay and the new ones are added below them, so
    // earlier results remain to compare with.
    if (clearOnDataChange && table->GetNumberRows() > 0) table->DeleteRows(0, table->GetNumberRows());
    if (statisticsMode == 2) {
        FillStatisticsOverSubscripts(table, tolerance);
    } else {
        // Starts on the last existing row, and each series steps on before it writes: with 3 rows
        // present row is 2, so the first series goes to row 3 and one row is appended.
        int row = table->GetNumberRows() - 1;
        for (GraphSeries &s : series) {
            row++;
            if (table->GetNumberRows() <= row) table->AppendRows(row + 1 - table->GetNumberRows());
            table->SetRowLabelValue(row, s.varName);
            // A series without values keeps its labelled row, with the statistics left blank.
            if (s.y.empty()) continue;
            std::vector<double> values;
            for (double v : s.y)
                if (!is_missing(v)) values.push_back(v);
            FillStatisticsRow(table, values, row, abbreviateNumbers, percentiles);
        }
    }
    FinishStringTableFill();
    grid->Thaw();
}

// A group is a run of neighbouring series with the same axisNumber, so the members of a group must
// stand together in the list. Values are collected along the run and written as one row at its
// end.
void wxPelgorTableWidget::FillStatisticsOverSubscripts(wxGridTableBase *table, double tolerance)
{
    int row = table->GetNumberRows() - 1;
    auto append_row = [&](const wxString &label) {
        row++;
        if (table->GetNumberRows() <= row) table->AppendRows(row + 1 - table->GetNumberRows());
        table->SetRowLabelValue(row, label);
    };
    if (showTimeRow)
        append_row(showDates ? wxString::FromUTF8(format_value_field(dateFormat.utf8_str(), static_cast<int>(dateUnit),
                                                                     dateOrigin + currentTime))
                             : wxString::Format(wxS("Time %g"), currentTime));
    std::vector<double> collected;
    for (size_t i = 0; i < series.size(); i++) {
        const GraphSeries &s = series[i];
        if (s.axisNumber == no_statistics_group) {
            append_row(s.varName);
            table->SetValue(row, 0, wxS("--"));
            continue;
        }
        double v = s.ValueAtTime(nullptr, currentTime, tolerance);
        if (!is_missing(v)) collected.push_back(v);
        // The test for the last series comes first and keeps series[i + 1] in range. With axis
        // numbers 0, 0, 1 rows are written after the second and third series, the first of them
        // under the second series' name.
        if (i + 1 == series.size() || series[i + 1].axisNumber != s.axisNumber) {
            append_row(s.varName);
            FillStatisticsRow(table, collected, row, abbreviateNumbers, percentiles);
            collected.clear();
        }
    }
}

// The zoom is set again because the fill may have added rows. The placeholder is for tables that
// are cleared on each change; in the others the earlier rows stay, and so do the cursor and the
// selection flag.
void wxPelgorTableWidget::FinishStringTableFill()
{
    SetScale(scale);
    if (!clearOnDataChange) return;
    wxGridTableBase *table = grid->GetTable();
    if (series.empty() && table) {
        table->AppendRows(1);
        table->SetRowLabelValue(table->GetNumberRows() - 1, emptyLabel);
        // The message needs a cell to stand in, so a table without columns gets one first.
        if (table->GetNumberCols() < 1) table->AppendCols(1);
        table->SetValue(table->GetNumberRows() - 1, 0, GetMessageText(key_graph_no_data));
    }
    grid->SetGridCursor(-1, -1);
    someCellSelected = false;
}

// With no series the no-data message stands at time 0 and the other cells are blank. An index out
// of range gives an empty text, and a trailing value not stored yet counts as missing.
wxString wxPelgorTableWidget::CellText(int seriesIndex, int timeIndex)
{
    if (series.empty()) return timeIndex == 0 ? GetMessageText(key_graph_no_data) : wxString();
    if (seriesIndex < 0 || static_cast<size_t>(seriesIndex) >= series.size() || timeIndex < 0) return wxString();
    const GraphSeries &s = series[seriesIndex];
    double trailing = missing_value;
    if (!is_missing(trailingTime) && static_cast<size_t>(seriesIndex) < trailingValues.size())
        trailing = trailingValues[seriesIndex];
    tag_table_number_style style{abbreviateNumbers, numberFormat};
    return table_value_text(s, static_cast<size_t>(timeIndex), trailing, style);
}

wxString wxPelgorTableWidget::TimeLabel(int index)
{
    tag_table_time_labels labels{noTimeLabels, showDates, dateFormat, dateOrigin, static_cast<int>(dateUnit)};
    // A negative index is taken as 0, because the cast to size_t would turn -1 into a huge index.
    return table_time_label(timeSeries.x, static_cast<size_t>(std::max(index, 0)), trailingTime, labels);
}

wxString wxPelgorTableWidget::SeriesLabel(int index)
{
    if (series.empty() || index < 0 || static_cast<size_t>(index) >= series.size()) return emptyLabel;
    return series[index].varName;
}

void wxPelgorTableWidget::SetTableFont(const wxFont &font, const wxColour &colour)
{
    tableFont = font;
    grid->SetLabelTextColour(colour);
    grid->SetDefaultCellTextColour(colour);
    int w = 0, h = 0;
    grid->GetTextExtent(wxS("0000000000000"), &w, &h, nullptr, nullptr, &font);
    if (showDates) {
        int dw = 0, dh = 0;
        grid->GetTextExtent(dateFormat, &dw, &dh, nullptr, nullptr, &font);
        w = std::max(w, dw);
    }
    // The true argument also resizes the existing columns and rows, so sizes set one by one are
    // lost. FitColumnsToText, called later, replaces this column width with one measured from the
    // texts.
    grid->SetDefaultColSize(w + 6, true);
    grid->SetDefaultRowSize(h + 6, true);
    grid->SetLabelFont(font);
    grid->SetDefaultCellFont(font);
}

// The automatic sizes are set first and read back, because the grid works them out itself; only
// then are they widened by labelSizeFactor. The row labels also make room for the corner's text,
// the grid's name, but stay within the width of 60 zeros: labels of 100 and a corner of 140 give
// 147 at factor 1.05.
void wxPelgorTableWidget::AutoSizeLabels()
{
    wxFont font = grid->GetLabelFont();
    int cap = 0, h = 0;
    grid->GetTextExtent(wxString(wxS('0'), 60), &cap, &h, nullptr, nullptr, &font);
    grid->SetColLabelSize(wxGRID_AUTOSIZE);
    grid->SetColLabelSize(static_cast<int>(grid->GetColLabelSize() * labelSizeFactor));
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    int automatic = grid->GetRowLabelSize();
    int corner = 0;
    grid->GetTextExtent(grid->GetName(), &corner, &h, nullptr, nullptr, &font);
    grid->SetRowLabelSize(std::min(cap, static_cast<int>(std::max(automatic, corner) * labelSizeFactor)));
}

void wxPelgorTableWidget::FitColumnsToText()
{
    wxGridTableBase *table = grid->GetTable();
    if (!table || grid->GetNumberCols() == 0) return;
    const int rows = grid->GetNumberRows(), cols = grid->GetNumberCols();
    wxFont labelFont = grid->GetLabelFont(), cellFont = grid->GetDefaultCellFont();
    int widest = 0;
    // only a text at least as long as the longest yet can be wider: digits are alike wide
    size_t longest = 0;
    auto measure = [&](const wxString &text, const wxFont &font) {
        // One character less is still measured, as letters differ in width: after a text of 8
        // characters one of 7 is measured and one of 6 is skipped.
        if (text.length() + 1 < longest) return;
        longest = std::max(longest, text.length());
        int w = 0, h = 0;
        grid->GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
        widest = std::max(widest, w);
    };
    for (int c = 0; c < cols; c++) measure(table->GetColLabelValue(c), labelFont);
    // Cells have their own font, so a long column label must not keep shorter cell texts from
    // being measured. The widest pixel width carries over.
    longest = 0;
    const bool all = static_cast<long>(rows) * cols <= fit_cells_limit;
    // Reading stops at the limit even inside a row. With 300 columns 667 rows are visited, and of
    // the last one only 200 cells are read, which makes 200000.
    const int readRows = all ? rows : static_cast<int>(std::min<long>(rows, fit_cells_limit / cols + 1));
    for (int r = 0; r < readRows; r++)
        for (int c = 0; c < cols && (all || static_cast<long>(r) * cols + c < fit_cells_limit); c++)
            measure(table->GetValue(r, c), cellFont);
    if (!all) {
        int w = 0, h = 0;
        grid->GetTextExtent(wxS("0000000000000"), &w, &h, nullptr, nullptr, &cellFont);
        widest = std::max(widest, w);
    }
    // a digit's room on either side keeps neighbouring numbers apart
    int margin = 0, h = 0;
    grid->GetTextExtent(wxS("00"), &margin, &h, nullptr, nullptr, &cellFont);
    const int width = widest + margin;
    grid->SetDefaultColSize(width, true);
    // the zoom scales from the width the columns have now
    if (baseColSize >= 0) baseColSize = width;
}
