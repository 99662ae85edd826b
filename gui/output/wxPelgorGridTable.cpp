// Labels and values of a time-series table, computed from its widget on demand.
#include "gui/output/wxPelgorGridTable.h"

#include <algorithm>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/wxPelgorTableWidget.h"

int wxPelgorGridTable::GetNumberRows()
{
    int times = static_cast<int>(std::max<uint64_t>(1, tableWidget->timeCount));
    int series = std::max<int>(1, static_cast<int>(tableWidget->series.size()));
    return tableWidget->timeRunningDown ? times : series;
}

int wxPelgorGridTable::GetNumberCols()
{
    int times = static_cast<int>(std::max<uint64_t>(1, tableWidget->timeCount));
    int series = std::max<int>(1, static_cast<int>(tableWidget->series.size()));
    return tableWidget->timeRunningDown ? series : times;
}

wxString wxPelgorGridTable::GetValue(int row, int col)
{
    if (tableWidget->timeRunningDown) std::swap(row, col);
    return tableWidget->CellText(row, col);
}

wxString wxPelgorGridTable::GetRowLabelValue(int row)
{
    return tableWidget->timeRunningDown ? tableWidget->TimeLabel(row) : tableWidget->SeriesLabel(row);
}

wxString wxPelgorGridTable::GetColLabelValue(int col)
{
    return tableWidget->timeRunningDown ? tableWidget->SeriesLabel(col) : tableWidget->TimeLabel(col);
}

void wxPelgorGridTable::Notify(int message, int a, int b)
{
    if (!GetView()) return;
    wxGridTableMessage msg(this, message, a, b);
    GetView()->ProcessTableMessage(msg);
}

void wxPelgorGridTable::NotifyRowsAppended(int n)
{
    if (n > 0) Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, n, -1);
}

void wxPelgorGridTable::NotifyColsAppended(int n)
{
    if (n > 0) Notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, n, -1);
}

void wxPelgorGridTable::NotifyRowsDeleted(int position, int n)
{
    if (n > 0) Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, position, n);
}

void wxPelgorGridTable::NotifyColsDeleted(int position, int n)
{
    if (n > 0) Notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, position, n);
}
