// The top-level window of one graph output: an output window whose only content is a graph
// widget, with menus for saving a picture, printing, copying, zooming and the display
// options, and Delete or Backspace to close it. A new graph window opens where the last
// one was closed.
#pragma once

#include <wx/scrolwin.h>

#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/output/wxPelgorPrintout.h"

class wxPanel;
class wxPelgorGraphWidget;

class wxPelgorGraphWindow : public wxPelgorOutputWindow, public wxPelgorPrintoutDrawClass {
public:
    // Made hidden: the caller fills the widget's series, rebuilds it, shows the window, calls
    // UpdateMenuChecks and appends the window to the list of open output windows.
    wxPelgorGraphWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, const wxString &title);

    int GetOutputWindowType() const override { return 0; }
    // Remembers the frame's rectangle for the next graph window, then closes as any output window.
    void OnClose(wxCloseEvent &event) override;
    void UpdateMenuChecks() override;
    void DrawForPrinting(wxDC *dc, wxRect page) override;
    // Sizes the client area to the graph, at most largest.
    void FitToGraph(int largestWidth, int largestHeight);

    // The picture of the client area the PNG file and the clipboard get, at the window's
    // content scale.
    wxBitmap RenderPicture();
    // Writes the picture to path; a failure is told in a message box.
    bool SavePicture(const wxString &path);

    // The rectangle of the graph window closed last, x -1 when none; in memory only.
    static wxRect lastClosedRect;

    wxPelgorGraphWidget *graphWidget = nullptr;
    wxScrolled<wxPanel> *panel = nullptr;

private:
    wxMenuBar *BuildMenuBar();
    void BindCommands();
    void OnSavePicture(wxCommandEvent &event);
    void OnPrint(wxCommandEvent &event);
    void OnPrintPreview(wxCommandEvent &event);
    void OnPageSetup(wxCommandEvent &event);
    void OnCopy(wxCommandEvent &event);
    void OnZoom(wxCommandEvent &event);
    void OnResetScaling(wxCommandEvent &event);
    void OnInvertRows(wxCommandEvent &event);
    void OnCumulative(wxCommandEvent &event);
    void OnDifference(wxCommandEvent &event);
    void OnStacked(wxCommandEvent &event);
    void OnLogAxes(wxCommandEvent &event);
    void OnLegend(wxCommandEvent &event);
    void OnPlotOption(wxCommandEvent &event);
    void OnBlackText(wxCommandEvent &event);
    void OnAutozero(wxCommandEvent &event);
    void OnMouseover(wxCommandEvent &event);
    void ResetScaling();
    void RedrawGraphs();
};

// Calls UpdateMenuChecks on every open output window, as a shared option changed.
void update_all_output_menu_checks();
