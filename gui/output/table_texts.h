// The texts a time-series table shows and exports: cell values, time labels, and the
// tab-separated text of the whole table or a block of it for saving and copying. No windows.
#pragma once

#include <functional>

#include <wx/string.h>

#include "gui/output/GraphSeries.h"

// How the numbers of a table are written.
struct tag_table_number_style {
    bool abbreviate = false;     // M, B and T for magnitudes from a million on
    wxString format = wxS("%g");  // the cells' format when a series brings none
};

// The text of cell index of series: its value (empty when missing or past its values;
// at its end, trailing when that is not missing).
wxString table_value_text(const GraphSeries &series, size_t index, double trailing, const tag_table_number_style &style);

// How time labels are written: "--" without labels; else the time (or a date) written
// with "%g".
struct tag_table_time_labels {
    bool none = true;
    bool dates = false;
    wxString dateFormat;
    double dateOrigin = 0.0;
    int timeUnit = 0;
};

// The label of time index i of times, with trailingTime (missing: none) one past the end.
wxString table_time_label(const std::vector<double> &times, size_t i, double trailingTime,
                          const tag_table_time_labels &labels);

// A table as texts, whatever holds it.
struct tag_table_text_source {
    int rows = 0, cols = 0;
    wxString corner;
    std::function<wxString(int)> colLabel, rowLabel;
    std::function<wxString(int, int)> cell;
};

// The rows [top, bottom] and columns [left, right] with their labels, the corner first:
// fields separated by TAB, each line ended by LF. terminate: a TAB after every field as
// well (the saved form). swapDecimal: cells that are numbers get "." and "," exchanged.
wxString table_block_text(const tag_table_text_source &source, int top, int left, int bottom, int right,
                          bool terminate, bool swapDecimal);

// Exchanges "." and "," in text when the decimal-comma preference is on and text is a
// number (digits, signs, separators, exponents and the M, B and T suffixes only); other
// texts are left alone.
void SwapDecimalSeparators(wxString &text);
// The same, whatever the preference.
void swap_decimal_separators_in_number(wxString &text);
