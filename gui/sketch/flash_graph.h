// The small behaviour graph drawn inside a variable word's box while the sketch shows
// behaviour or runs live: one series per display run over ranges set when it is built and
// again when a live run rewrites it, and an optional flash colour that fills the box for
// one paint. Drawing needs a DC with
// a graphics context (wxGCDC), as the sketch panel and the benchmark give.
#pragma once

#include <cfloat>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "gui/output/GraphSeries.h"

class wxDC;
class wxFont;
class wxWindow;
struct tag_node_object;

struct FlashGraph {
    double xMin = DBL_MAX, xMax = -DBL_MAX;
    double yMin = DBL_MAX, yMax = -DBL_MAX;
    const wxColour *flashColour = nullptr;  // not owned; cleared by the drawing that shows it
    wxColour axisColour = *wxBLACK;          // of the value labels: red or blue after a live change
    std::vector<GraphSeries> series;
};

// Widens the ranges over the series' values, then fixes them: unset ends become 0 and 10,
// an empty range opens around its value, and the y range is rounded out to the ticks of a
// 100-pixel axis.
void FinishFlashGraphRanges(FlashGraph &graph);

// Sets the ranges anew over the series as they are now (after a live run rewrote them).
void RefitFlashGraphRanges(FlashGraph &graph);

// The value axis after live steps changed the series: a range the axis no longer holds is
// taken and the axis turns red; one under a third of the axis span is taken and it turns
// blue; otherwise axis and colour stay, so the graph does not jitter while a run computes.
// The time range widens to the series' times.
void FollowFlashGraphRange(FlashGraph &graph);

// The graph rectangle of a word: its box less one pixel on the right and bottom.
wxRect FlashGraphRect(const tag_node_object *word);
// What a paint must cover when the graph of word changed: the word's whole box.
wxRect FlashGraphArea(const tag_node_object *word);

// Draws graph into word's box on dc. A graph without series draws nothing. A set flash
// colour fills the box once, is cleared, and asks panel (when given) to repaint so that it
// goes again. Value labels (the y range's ends) are drawn when showLabels or labelFlag,
// in labelFont when given.
void drawFlashGraph(wxDC &dc, FlashGraph &graph, const tag_node_object *word, bool showLabels, wxWindow *panel,
                    bool labelFlag, const wxFont *labelFont);
