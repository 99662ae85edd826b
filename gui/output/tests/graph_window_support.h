// What the graph widget and window tests share: series made from plain lists, a graph
// window on screen, and counting a colour in a picture of it.
#pragma once

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "gui/output/output_windows_list.h"
#include "gui/output/series_drawing.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/wxPelgorLegend.h"

namespace graph_window_test {

inline void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

inline GraphSeries make_series(const char *graph, const char *label, const char *units, std::vector<double> x,
                               std::vector<double> y, int palette = 0)
{
    GraphSeries s;
    s.graphName = wxString::FromUTF8(graph);
    s.varName = wxString::FromUTF8(label);
    s.units = wxString::FromUTF8(units);
    s.xName = wxS("Time");
    s.xUnits = wxS("Month");
    s.x = std::move(x);
    s.y = std::move(y);
    s.paletteIndex = palette;
    return s;
}

// A graph window of the given client size with series added, rebuilt, shown and listed.
inline wxPelgorGraphWindow *show_graph_window(std::vector<GraphSeries> list, wxSize client = wxSize(640, 420))
{
    auto *window = new wxPelgorGraphWindow(nullptr, nullptr, wxS("Graph of Stock"));
    for (GraphSeries &s : list) window->graphWidget->AddSeries(s);
    window->graphWidget->RebuildGraph();
    window->SetClientSize(client);
    window->Show();
    window->UpdateMenuChecks();
    output_window_append(window);
    for (int i = 0; i < 100 && !window->IsShownOnScreen(); i++) {
        pump_events();
        wxMilliSleep(20);
    }
    window->Layout();
    pump_events();
    return window;
}

inline int count_colour(const wxImage &image, const wxColour &colour)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 40)
                n++;
    return n;
}

class GraphWindows : public testing::Test {
protected:
    void TearDown() override
    {
        close_output_windows(true);
        pump_events();
    }
};

}  // namespace graph_window_test
