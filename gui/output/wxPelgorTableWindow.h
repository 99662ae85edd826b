// The free-standing window of one table widget: save as tab-separated text, copy (the
// remembered block, the whole table or the cursor's cell), print over pages, select all and
// one step larger or smaller. It remembers the place and size of the last closed table
// window for the next one.
#pragma once

#include "gui/output/table_texts.h"
#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/output/wxPelgorPrintout.h"

class wxPelgorTableWidget;

class wxPelgorTableWindow : public wxPelgorOutputWindow, public wxPelgorPrintoutDrawClass {
public:
    wxPelgorTableWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxString &title,
                        bool timeRunningDown);

    // first: sizes, places and shows the window; later: widens the row labels as needed,
    // refreshes, shows and raises it.
    void FitAndShow(bool first);

    int GetOutputWindowType() const override { return 1; }
    void OnClose(wxCloseEvent &event) override;
    void DrawForPrinting(wxDC *dc, wxRect page) override;
    void MeasureForPrinting(wxDC *dc, wxRect &content, wxRect page) override;

    // The table as the grid shows it.
    tag_table_text_source TextSource() const;
    // What Save writes and Copy puts on the clipboard.
    wxString SaveText() const;
    wxString CopyText() const;
    // Writes SaveText to path as UTF-8 without a byte-order mark; false when it cannot.
    bool SaveTo(const wxString &path) const;

    void OnSave(wxCommandEvent &event);
    void OnPrint(wxCommandEvent &event);
    void OnPrintPreview(wxCommandEvent &event);
    void OnPageSetup(wxCommandEvent &event);
    void OnCopy(wxCommandEvent &event);
    void OnSelectAll(wxCommandEvent &event);
    void OnFontLarger(wxCommandEvent &event);
    void OnFontSmaller(wxCommandEvent &event);

    wxPelgorTableWidget *tableWidget;

private:
    void StepFont(bool larger);
    wxRect ContentRect() const;
};
