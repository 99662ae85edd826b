// The value-axis labels of charts with magnitude suffixes.
#include "gui/output/wxPelgorChart.h"

wxString FormatNumberLabels(double value)
{
    // tested from the largest magnitude down; the first that holds decides
    static const struct {
        double at;
        const char *suffix;
    } steps[] = {{1e12, " T"}, {1e9, " B"}, {1e6, " M"}, {1e3, " K"}};
    for (const auto &step : steps) {
        if (value >= step.at) return wxString::Format(wxS("%g"), value / step.at) + wxString::FromAscii(step.suffix);
    }
    return wxString::Format(wxS("%g"), value);
}
