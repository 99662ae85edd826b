// The virtual table of a time-series table: it holds no cells and computes every label and
// value from the owning table widget's series when the grid asks. Read-only.
#pragma once

#include <wx/grid.h>

class wxPelgorTableWidget;

class wxPelgorGridTable : public wxGridTableBase {
public:
    explicit wxPelgorGridTable(wxPelgorTableWidget *widget) : tableWidget(widget) {}

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString &) override {}
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    void SetRowLabelValue(int, const wxString &) override {}
    void SetColLabelValue(int, const wxString &) override {}
    void SetCornerLabelValue(const wxString &) override {}

    // Tell the grid, when there is one, that its size changed.
    void NotifyRowsAppended(int n);
    void NotifyColsAppended(int n);
    void NotifyRowsDeleted(int position, int n);
    void NotifyColsDeleted(int position, int n);

    wxPelgorTableWidget *tableWidget;

private:
    void Notify(int message, int a, int b);
};
