// A graph control in a small host window under a private X server, for the control's
// tests: the host answers for the legend with a list of hidden ids and a highlighted row,
// and counts the menu updates it is asked for; the plot's picture once it is painted.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "gui/output/wxPelgorGraph.h"

namespace graph_test {

inline void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Paints the graph's plot again and returns its picture. The paint comes from the X server
// (an expose after a resize or a relayout may still be on its way), so this waits for it,
// 5 s at most; a plot not painted by then fails the test and gives an empty picture.
inline wxImage painted_plot(wxPelgorGraph *graph)
{
    const uint64_t before = graph->plotDrawCount;
    graph->SetNeedsRedraw();
    for (int waited_ms = 0; waited_ms < 5000; waited_ms += 10) {
        graph->Refresh();
        graph->Update();
        pump_events();
        if (graph->plotDrawCount != before && graph->plotBitmap.IsOk()) return graph->plotBitmap.ConvertToImage();
        wxMilliSleep(10);
    }
    ADD_FAILURE() << "the graph's plot was not painted within 5 s";
    return wxImage();
}

class TestHost : public wxPelgorGraphHost {
public:
    explicit TestHost(wxWindow *parent) : wxPelgorGraphHost(parent, wxID_ANY) {}
    bool IsSeriesShown(uint64_t id) const override { return id >= hidden.size() || !hidden[id]; }
    int64_t HighlightedRow() const override { return highlighted; }
    void SetHighlightedRow(int64_t row) override { highlighted = row; }
    void UpdateOwnerMenuChecks() override { menuChecks++; }
    void SetSelected(bool on) override { selected = on; }
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double zoom) override { scale = zoom; }
    bool DrawToDC(wxDC &, bool, bool overlay) override { return overlay; }

    std::vector<bool> hidden;
    int64_t highlighted = -1;
    int menuChecks = 0;
};

// A frame with a host of the given client size and one graph control filling it.
class GraphWindow : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("graph"));
        host = new TestHost(frame);
        graph = new wxPelgorGraph(host, host, wxString());
        host->graphs.push_back(graph);
        frame->SetClientSize(600, 400);
        host->SetSize(0, 0, 600, 400);
        graph->SetSize(0, 0, 600, 400);
        frame->Show();
        for (int i = 0; i < 100 && !graph->IsShownOnScreen(); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        pump_events();
    }
    void TearDown() override
    {
        frame->Destroy();
        pump_events();
    }
    // Adds a series drawn by the control (position in the host's list as its id).
    GraphSeries &Add(std::vector<double> x, std::vector<double> y, const char *units = "")
    {
        GraphSeries s;
        s.x = std::move(x);
        s.y = std::move(y);
        s.units = wxString::FromUTF8(units);
        s.seriesId = host->series.size();
        s.paletteIndex = static_cast<int32_t>(host->series.size());
        graph->seriesIndices.push_back(static_cast<int32_t>(host->series.size()));
        host->AddSeries(s);
        return host->series.back();
    }
    // Fixed margins: a plot of 500 x 350 at (50, 10) in the 600 x 400 window at zoom 1.
    void FixMargins()
    {
        graph->margins[0] = 50;
        graph->margins[1] = 50;
        graph->margins[2] = 10;
        graph->margins[3] = 40;
    }
    void Mouse(wxEventType type, int x, int y, bool left = false, bool right = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = left;
        event.m_rightDown = right;
        event.SetEventObject(graph);
        graph->ProcessWindowEvent(event);
    }
    void Drag(bool leftButton, wxPoint from, wxPoint to)
    {
        Mouse(leftButton ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN, from.x, from.y, leftButton, !leftButton);
        Mouse(wxEVT_MOTION, to.x, to.y, leftButton, !leftButton);
        Mouse(leftButton ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP, to.x, to.y);
        pump_events();
    }
    void Wheel(int x, int y, int rotation)
    {
        Mouse(wxEVT_MOTION, x, y);
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(wxPoint(x, y));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(graph);
        graph->ProcessWindowEvent(event);
    }
    void Paint()
    {
        graph->Refresh();
        graph->Update();
        pump_events();
    }

    wxFrame *frame = nullptr;
    TestHost *host = nullptr;
    wxPelgorGraph *graph = nullptr;
};

}  // namespace graph_test
