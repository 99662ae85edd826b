// Ranges and drawing of a flash graph.
#include "gui/sketch/flash_graph.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include "engine/sketch/sketch_view.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/output/series_drawing.h"
#include "gui/output/wxPelgorGraph.h"

namespace {
constexpr uint32_t axis_pixels = 100;
constexpr uint32_t tick_spacing = 50;
constexpr int label_room = 30;    // a box lower than this gets its labels outside it
constexpr int palette_size = 12;
}  // namespace

void FinishFlashGraphRanges(FlashGraph &graph)
{
    for (const GraphSeries &s : graph.series) {
        ExtendRangeOverValues(graph.xMin, graph.xMax, s.x);
        ExtendRangeOverValues(graph.yMin, graph.yMax, s.y);
    }
    FinishAxisRange(graph.xMin, graph.xMax, true);
    FinishAxisRange(graph.yMin, graph.yMax, true);
    ExpandMinMax(graph.yMin, graph.yMax, axis_pixels, tick_spacing, false);
}

void RefitFlashGraphRanges(FlashGraph &graph)
{
    graph.xMin = graph.yMin = DBL_MAX;
    graph.xMax = graph.yMax = -DBL_MAX;
    FinishFlashGraphRanges(graph);
}

void FollowFlashGraphRange(FlashGraph &graph)
{
    double yMin = DBL_MAX, yMax = -DBL_MAX;
    for (const GraphSeries &s : graph.series) {
        ExtendRangeOverValues(graph.xMin, graph.xMax, s.x);
        for (double v : s.y)
            if (!is_missing(v)) {
                yMin = std::min(yMin, v);
                yMax = std::max(yMax, v);
            }
    }
    FinishAxisRange(yMin, yMax, true);
    ExpandMinMax(yMin, yMax, axis_pixels, tick_spacing, false);
    if (graph.yMin > yMin || graph.yMax < yMax) {
        graph.axisColour = *wxRED;
    } else if (yMax - yMin < 0.33 * (graph.yMax - graph.yMin)) {
        graph.axisColour = *wxBLUE;
    } else {
        return;
    }
    graph.yMin = yMin;
    graph.yMax = yMax;
}

wxRect FlashGraphRect(const tag_node_object *word)
{
    return wxRect(word->x - word->width, word->y - word->height, 2 * word->width - 1, 2 * word->height - 1);
}

wxRect FlashGraphArea(const tag_node_object *word)
{
    return wxRect(wxPoint(word->x - word->width, word->y - word->height),
                  wxPoint(word->x + word->width, word->y + word->height));
}

void drawFlashGraph(wxDC &dc, FlashGraph &graph, const tag_node_object *word, bool showLabels, wxWindow *panel,
                    bool labelFlag, const wxFont *labelFont)
{
    if (graph.series.empty()) return;
    const wxRect rect = FlashGraphRect(word);
    if (graph.flashColour) {
        dc.SetBrush(wxBrush(*graph.flashColour));
        dc.DrawRectangle(rect);
        graph.flashColour = nullptr;
        if (panel) panel->Refresh(true);
    }
    if (showLabels || labelFlag) {
        if (labelFont) SetFontIfChanged(dc, *labelFont);
        dc.SetTextForeground(graph.axisColour);
        const int d = std::max(0, label_room - rect.height) / 2;
        dc.DrawText(wxString::Format(wxS("%g"), graph.yMax), rect.x + 3, rect.y - d + 3);
        dc.DrawText(wxString::Format(wxS("%g"), graph.yMin), rect.x + 3, rect.y + rect.height + d - 13);
    }
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc) return;
    for (const GraphSeries &s : graph.series) {
        wxColour colour = s.paletteIndex < 0 ? s.colour : get_display_colour(GetPaletteColour(s.paletteIndex % palette_size));
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        SeriesPaths paths{gc->CreatePath(), gc->CreatePath()};
        BuildSeriesPath(paths, dc, rect, s.x, false, s.y, false, false, graph.xMin, graph.xMax, graph.yMin, graph.yMax);
        gc->SetPen(dc.GetPen());
        gc->SetBrush(dc.GetBrush());
        gc->DrawPath(paths.markers, wxODDEVEN_RULE);
        gc->StrokePath(paths.line);
    }
}
