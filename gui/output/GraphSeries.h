// One plotted series as it travels through the output side of the program: names and
// units, x values with displayed and untransformed y values, display options and colour,
// and the look-ups that line series up on common times. A plain value type: copies own
// their texts and lists.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "engine/runtime/gv.h"

struct GraphSeries {
    GraphSeries() = default;

    wxString graphName;  // graph of the output widget the series is drawn in
    wxString varName;    // label: legend text, table heading
    wxString xName;
    wxString xUnits;
    wxString units;      // y units; the default key that groups series onto y axes
    std::vector<double> x;
    std::vector<double> baseY;  // y as read, before cumulation, differences and stacking
    std::vector<double> y;      // y as shown; missing_value marks a gap
    double cachedTime = missing_value;
    double cachedValue = missing_value;
    bool cumulative = false;
    double cumulativeCarry = 0.0;
    int32_t differenceFrom = -1;
    bool stacked = false;
    uint32_t axisNumber = 0;  // also the statistics group of sensitivity tables
    bool logScale = false;
    wxString definitionText;
    wxString varReference;
    wxString timeBaseName;
    wxString runName;  // the display run a single-time table's series was read from
    uint64_t seriesId = 0;
    int32_t paletteIndex = 0;  // 0 or more: palette entry modulo 12; negative: colour
    wxColour colour;
    bool isLookup = false;
    bool useAltTimes = false;
    std::vector<double> altTimes;
    int32_t lineStyle = 0;  // below 0: dash style -lineStyle; above 0: width; 0 default
    bool markers = false;
    bool filled = false;
    double fixedMin = DBL_MAX;   // DBL_MAX: not set
    double fixedMax = -DBL_MAX;  // -DBL_MAX: not set

    // y of the sample nearest time among those within tolerance of it (the earlier on a
    // tie), else missing_value. hint, when given, is where the search starts and is left
    // where the next, later time should start.
    double ValueAtTime(size_t *hint, double time, double tolerance) const;
    // y interpolated linearly at time over x (altTimes with useAltTimes); missing_value
    // outside the times or beside a missing neighbour; exactly on a time its y as stored.
    double ValueAtTimeInterp(size_t *hint, double time) const;
    // y of sample index as plotted: log10 on a log-scaled series (missing when not above 0).
    double PlotValue(size_t index) const;
};

inline bool is_missing(double value) { return value == missing_value; }
