// Reading and laying out the single-time form of the Table tool's table.
#include "gui/output/single_time_table.h"

#include <algorithm>

#include <wx/grid.h>

#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/model/model_block.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/var_references.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"

namespace {

// The element combinations of one variable, block by block. The last dimension with more
// than one element (last) runs across a row; the one before it with more than one element
// (previous) and every dimension before that step like an odometer from block to block.
// Counters index the dimension lists, whose entry 0 is the range name.
class element_walk {
public:
    // Counters start at 1 to pass over the range name. Their number is taken from lists, not from
    // the parameter, which has been moved from by then.
    explicit element_walk(std::vector<std::vector<wxString>> dimensionLists)
        : lists(std::move(dimensionLists)), counter(lists.size(), 1)
    {
        // A size above 2 means a range name and at least two elements. List sizes 3, 2 and 4 give
        // previous 0 and last 2; the single-element dimension in the middle stays fixed.
        for (size_t d = 0; d < lists.size(); d++)
            if (lists[d].size() > 2) {
                previous = last;
                last = static_cast<int>(d);
            }
    }
    // Steps to the next block; false after the last. carried tells whether a dimension
    // before previous moved (a new heading is due).
    bool Advance(bool *carried)
    {
        *carried = false;
        // With no previous dimension one block holds everything, so the walk ends after it.
        if (previous < 0) return false;
        int d = previous;
        counter[d]++;
        // A full counter goes back to 1 and moves the one before it. With two dimensions of two
        // elements ahead of last, the counters run 1,1 then 1,2 then 2,1 (carried) then 2,2, and
        // then the walk ends. A single-element dimension overflows at once and passes the step on.
        while (counter[d] >= lists[d].size()) {
            counter[d] = 1;
            if (d == 0) return false;
            d--;
            counter[d]++;
            *carried = true;
        }
        return true;
    }
    // Values of the last varying dimension in a row: 1 when there is none.
    size_t RowLength() const { return last < 0 ? 1 : lists[last].size() - 1; }
    // name[elements] with element k of the last varying dimension.
    wxString Reference(const wxString &name, size_t k) const
    {
        // k counts from 0, so k + 1 skips the range name. Without a varying dimension k is
        // ignored, and a variable without subscripts gives its bare name.
        std::vector<wxString> parts{name};
        for (size_t d = 0; d < lists.size(); d++)
            parts.push_back(lists[d][static_cast<int>(d) == last ? k + 1 : counter[d]]);
        return JoinVarNameAndSubscripts(parts, true);
    }
    // name[...] with the range names of the two varying dimensions.
    wxString Heading(const wxString &name) const
    {
        std::vector<wxString> parts{name};
        for (size_t d = 0; d < lists.size(); d++) {
            bool varying = static_cast<int>(d) == last || static_cast<int>(d) == previous;
            parts.push_back(lists[d][varying ? 0 : counter[d]]);
        }
        return JoinVarNameAndSubscripts(parts, true);
    }

    // lists must stay declared before counter, whose initial size is read from it.
    std::vector<std::vector<wxString>> lists;
    std::vector<size_t> counter;
    int last = -1, previous = -1;
};

// Rows and columns of a string table that grow as cells are written.
class growing_table {
public:
    // row starts on the table's last existing row, so new rows go below what is there. On an empty
    // table it is -1, and AppendRow must come before Set. The table is not owned.
    explicit growing_table(wxGridTableBase *t) : table(t), row(t->GetNumberRows() - 1) {}
    void AppendRow(const wxString &label)
    {
        row++;
        if (table->GetNumberRows() <= row) table->AppendRows(row + 1 - table->GetNumberRows());
        table->SetRowLabelValue(row, label);
    }
    void Set(int col, const wxString &text)
    {
        // The table widens to the longest row written. Writing column 4 of a two-column table
        // appends three columns and labels just those, leaving the labels already there alone.
        int had = table->GetNumberCols();
        if (had <= col) {
            table->AppendCols(col + 1 - had);
            for (int c = had; c <= col; c++) table->SetColLabelValue(c, wxS("--"));
        }
        table->SetValue(row, col, text);
    }
    wxGridTableBase *table;
    int row;
};

wxString cell_text(const wxPelgorTableWidget *widget, double value)
{
    // A missing value leaves the cell blank instead of printing the marker number.
    if (is_missing(value)) return wxString();
    wxString format = wxS("%g");
    return get_wxstring_number_abbreviated(widget->abbreviateNumbers, format, value);
}

void add_lookup_rows(growing_table &out, const wxPelgorTableWidget *widget, tag_model_settings *settings,
                     const wxString &reference, const wxString &xName)
{
    for (int i = 0; i < display_run_count(settings); i++) {
        GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, reference, true, xName, true);
        wxString label = UnquoteVarReference(reference, true, false) + wxS(" : ") + GetDisplayRunName(settings, i);
        // Each run takes two rows, its X values above its Y values, with one point per column. The
        // pairs hold pointers, so the value lists are not copied.
        for (const auto &[suffix, values] : {std::pair{wxS(" X"), &s.x}, std::pair{wxS(" Y"), &s.y}}) {
            out.AppendRow(label + suffix);
            for (size_t k = 0; k < values->size(); k++) out.Set(static_cast<int>(k), cell_text(widget, (*values)[k]));
        }
    }
}

}  // namespace

// Symbol 0 or a variable without subscripts gives an empty list, which element_walk treats as one
// block with one value.
std::vector<std::vector<wxString>> subscript_dimension_lists(model_hnd model, uint32_t symbol)
{
    std::vector<std::vector<wxString>> lists;
    tag_sub_rec *sub = symbol ? symbol_sub_record(model, symbol) : nullptr;
    // The record is tested on each pass because it is fetched again at the end of the body and may
    // then be null.
    for (int d = 0; sub && d < sub->n_dims; d++) {
        wxString range = get_wxstring_range_name(model, symbol, d);
        std::vector<wxString> list{range};
        for (const wxString &element : ExpandSubscriptRange(model, range)) list.push_back(element);
        lists.push_back(std::move(list));
        sub = symbol_sub_record(model, symbol);  // reading names may move the record
    }
    return lists;
}

std::vector<std::pair<wxString, int>> single_time_references(const wxString &name,
                                                             const std::vector<std::vector<wxString>> &lists, int runs)
{
    std::vector<std::pair<wxString, int>> out;
    element_walk walk(lists);
    bool carried = false;
    // The body runs before the first step, so a variable without subscripts still gives one entry
    // per run. Within a block the run changes slower than the element: two runs of x over a and b
    // give x[a] 0, x[b] 0, x[a] 1, x[b] 1.
    do {
        for (int i = 0; i < runs; i++)
            for (size_t k = 0; k < walk.RowLength(); k++) out.emplace_back(walk.Reference(name, k), i);
    } while (walk.Advance(&carried));
    return out;
}

// The series must already be in the widget, put there by AddSingleTimeSeries for the same runs;
// this looks them up by name and reads no run data.
void AppendSingleTimeBlocks(wxGridTableBase *table, wxPelgorTableWidget *widget, const wxString &name,
                            const std::vector<std::vector<wxString>> &lists, const std::vector<wxString> &runNames,
                            double tolerance)
{
    growing_table out(table);
    element_walk walk(lists);
    // This text has to format to the same ending that AddSingleTimeSeries puts on varName, "_run_"
    // and the run's index, or no series is found.
    const wxString suffix = GetMessageText(key_table_run_suffix);
    bool heading = true;
    for (;;) {
        if (heading) {
            out.AppendRow(walk.Heading(name));
            // The empty text makes sure of a first column even when the variable has no varying
            // dimension; otherwise the first element's name replaces it.
            out.Set(0, wxString());
            if (walk.last >= 0)
                for (size_t k = 0; k < walk.RowLength(); k++)
                    out.Set(static_cast<int>(k), walk.lists[walk.last][k + 1]);
        }
        for (size_t r = 0; r < runNames.size(); r++) {
            const wxString &runName = runNames[r];
            out.AppendRow(walk.previous >= 0
                              ? wxS("  ") + walk.lists[walk.previous][walk.counter[walk.previous]] + wxS(" : ") + runName
                              : wxS("  : ") + runName);
            for (size_t k = 0; k < walk.RowLength(); k++) {
                wxString key = walk.Reference(name, k) + wxString::Format(suffix, static_cast<int>(r));
                // The run's name is compared as well as the key, since the key holds just the
                // run's position in the display list, which may since have come to mean another
                // run.
                auto found = std::find_if(widget->series.begin(), widget->series.end(), [&](const GraphSeries &s) {
                    return s.varName == key && s.runName == runName;
                });
                if (found == widget->series.end()) {
                    // The cell stays unwritten and the rest of the row is still filled.
                    report_internal_error(wxS("Couldn't find series from io table 2d subscripting"));
                    continue;
                }
                out.Set(static_cast<int>(k), cell_text(widget, found->ValueAtTime(nullptr, widget->singleTime, tolerance)));
            }
        }
        bool carried = false;
        if (!walk.Advance(&carried)) break;
        // A new heading is due when a dimension before previous has moved, because the heading
        // names that dimension's element. Otherwise the next rows continue under the present one.
        heading = carried;
    }
}

int AddSingleTimeSeries(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                        const wxString &timeName, double t, double tolerance)
{
    tag_model_settings *settings = GetModelSettingsRecord(model);
    int runs = settings ? display_run_count(settings) : 0;
    int added = 0;
    // This catches just neighbouring references to one variable. In x[a], y, x[b] the variable x
    // is read twice, and the second reading replaces the first.
    wxString previous;
    for (const wxString &reference : references) {
        uint32_t symbol = ReferenceSymbol(model, reference);
        tag_sym_entry *entry = symbol ? sym_entry(model, symbol) : nullptr;
        wxString name = ReferenceName(reference);
        // a lookup is read by the widget itself; a variable's later references add nothing
        if (!entry || entry->type == LOOKUP || name == previous) continue;
        previous = name;
        for (const auto &[full, i] : single_time_references(name, subscript_dimension_lists(model, symbol), runs)) {
            wxString runName = GetDisplayRunName(settings, i);
            // Only the times around t are asked for: t 10 with tolerance 0.5 gives 9.5 to 10.5.
            // The series are therefore no source for other times, and a new time needs them added
            // again.
            GraphSeries s = GetVarData(display_run_entry(settings, i)->run_index, full, false, timeName, true,
                                       t - tolerance, t + tolerance);
            s.varName = full + wxString::Format(wxS("_run_%d"), i);
            s.runName = runName;
            // An earlier series for the same element and run goes first, as the table's search
            // stops at the first match and could otherwise show old values.
            std::erase_if(widget->series, [&](const GraphSeries &old) {
                return old.varName == s.varName && old.runName == runName;
            });
            widget->AddSeries(s);
            // Replaced series count too, so the result is the number read, not the growth of the
            // widget's list.
            added++;
        }
    }
    return added;
}

void FillSingleTimeTable(wxPelgorTableWidget *widget, model_hnd model, double tolerance)
{
    wxGridTableBase *table = widget->grid->GetTable();
    tag_model_settings *settings = GetModelSettingsRecord(model);
    // This return must stay ahead of Freeze, which needs its matching Thaw at the end; an exit in
    // between would leave the grid frozen.
    if (!table || !settings) return;
    widget->grid->Freeze();
    // Without clearOnDataChange the old rows stay and the new ones are added below them. Columns
    // are kept in both cases.
    if (widget->clearOnDataChange && table->GetNumberRows() > 0) table->DeleteRows(0, table->GetNumberRows());
    wxString xName = wxString::FromUTF8(symbol_display_name(model, model_time_symbol(model), 0));
    std::vector<wxString> runNames;
    for (int i = 0; i < display_run_count(settings); i++) runNames.push_back(GetDisplayRunName(settings, i));
    wxString lastName;
    for (const wxString &reference : widget->variableNames) {
        uint32_t symbol = ReferenceSymbol(model, reference);
        tag_sym_entry *entry = symbol ? sym_entry(model, symbol) : nullptr;
        if (!entry) continue;
        if (entry->type == LOOKUP) {
            // A fresh writer for each variable finds the current last row itself, so lookup rows
            // and element blocks follow each other in the order of variableNames.
            growing_table out(table);
            add_lookup_rows(out, widget, settings, reference, xName);
            continue;
        }
        wxString name = ReferenceName(reference);
        // lastName is left alone by lookups and unknown references, so x[a], a lookup, x[b] still
        // shows x once.
        if (name == lastName) continue;  // the first reference shows every element
        lastName = name;
        AppendSingleTimeBlocks(table, widget, name, subscript_dimension_lists(model, symbol), runNames, tolerance);
    }
    widget->FinishStringTableFill();
    widget->grid->Thaw();
}
