// Cell and label texts of time-series tables and their tab-separated export.
#include "gui/output/table_texts.h"

#include "engine/runtime/dates.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/number_format.h"
#include "gui/app_support/newguiutils.h"

wxString table_value_text(const GraphSeries &series, size_t index, double trailing, const tag_table_number_style &style)
{
    size_t n = series.y.size();
    double value = missing_value;
    if (index < n) value = series.y[index];
    else if (index == n) value = trailing;
    if (is_missing(value)) return wxString();
    wxString format = style.format;
    return get_wxstring_number_abbreviated(style.abbreviate, format, value);
}

wxString table_time_label(const std::vector<double> &times, size_t i, double trailingTime,
                          const tag_table_time_labels &labels)
{
    if (labels.none) return wxS("--");
    double t;
    if (i < times.size()) t = times[i];
    else if (i == times.size() && !is_missing(trailingTime)) t = trailingTime;
    else return wxS("--");
    if (labels.dates)
        return wxString::FromUTF8(format_value_field(labels.dateFormat.utf8_str(), labels.timeUnit, labels.dateOrigin + t));
    return wxString::Format(wxS("%g"), t);
}

void swap_decimal_separators_in_number(wxString &text)
{
    bool digit = false;
    for (wxUniChar c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!wxString(wxS("+-.,eE MBT")).Contains(wxString(c))) return;
    }
    if (!digit) return;
    for (auto it = text.begin(); it != text.end(); ++it) {
        if (*it == '.') *it = ',';
        else if (*it == ',') *it = '.';
    }
}

void SwapDecimalSeparators(wxString &text)
{
    if (session_preferences().xls_options[0] != 0) swap_decimal_separators_in_number(text);
}

wxString table_block_text(const tag_table_text_source &source, int top, int left, int bottom, int right,
                          bool terminate, bool swapDecimal)
{
    wxString out;
    auto field = [&](const wxString &text, bool first) {
        if (terminate) {
            out << text << wxS("\t");
        } else {
            if (!first) out << wxS("\t");
            out << text;
        }
    };
    field(source.corner, true);
    for (int c = left; c <= right; c++) field(source.colLabel(c), false);
    out << wxS("\n");
    for (int r = top; r <= bottom; r++) {
        field(source.rowLabel(r), true);
        for (int c = left; c <= right; c++) {
            wxString text = source.cell(r, c);
            if (swapDecimal) SwapDecimalSeparators(text);
            field(text, false);
        }
        out << wxS("\n");
    }
    return out;
}
