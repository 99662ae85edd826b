// The window of one engine text report (Document, Loops, Units Check, Runs Compare, the
// engine's text window): a text widget with save, print, copy and font-size commands, and
// Delete or Backspace to close it. A new text window opens where the last one was closed.
#pragma once

#include <functional>

#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/output/wxPelgorPrintout.h"

class wxPelgorTextWidget;

class wxPelgorTextWindow : public wxPelgorOutputWindow, public wxPelgorPrintoutDrawClass {
public:
    // keepOpenItem: the window's menu offers the keep-open switch. Made hidden.
    wxPelgorTextWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxString &title,
                       bool keepOpenItem);
    ~wxPelgorTextWindow() override;

    int GetOutputWindowType() const override { return 2; }
    // Remembers the rectangle for the next text window (also when the close is then
    // refused), then closes as any output window.
    void OnClose(wxCloseEvent &event) override;
    void MeasureForPrinting(wxDC *dc, wxRect &content, wxRect page) override;
    void DrawForPrinting(wxDC *dc, wxRect page) override;

    wxPelgorTextWidget *GetTextWidget() const { return textWidget; }
    // The whole text as the label holds it.
    wxString GetText() const;
    // Writes the whole text to path; a failure is told in a message box.
    bool SaveText(const wxString &path);

    // While on, the lines added wait in pendingText until the next update.
    bool holdFlag = false;
    wxString pendingText;

    // The rectangle of the text window closed last, x -1 when none; in memory only.
    static wxRect lastClosedRect;
    // True while window is a text window that has not been destroyed: an engine that keeps
    // a window's address between lines must not write into a window the user closed.
    static bool IsLive(const void *window);

private:
    wxMenuBar *BuildMenuBar(bool keepOpenItem);
    void OnSave(wxCommandEvent &event);
    void OnPrint(wxCommandEvent &event);
    void OnPrintPreview(wxCommandEvent &event);
    void OnPageSetup(wxCommandEvent &event);
    void OnCopy(wxCommandEvent &event);
    void OnSelectAll(wxCommandEvent &event);
    void OnFontStep(wxCommandEvent &event);
    // Walks the printed lines: each is placed at the running height, moved to the next
    // page when it would cross the page's bottom; draw gets (line, y) when given. The
    // total height.
    int LayOutLines(wxDC *dc, int pageHeight, bool countTrailingEmpty,
                    const std::function<void(const wxString &, int)> &draw);

    wxPelgorTextWidget *textWidget = nullptr;
};
