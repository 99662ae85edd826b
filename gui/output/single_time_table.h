// The single-time form of the Table tool's table: the values of every selected subscript
// element of the listed variables at one time, one block per variable whose last varying
// subscript runs across the columns and whose next-to-last one picks the rows, a row per
// display run. The builder reads the series; the widget lays them out.
#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxGridTableBase;
class wxPelgorTableWidget;

// Per dimension of the variable named by symbol: its range name followed by the range's
// selected elements. Empty for a variable without subscripts.
std::vector<std::vector<wxString>> subscript_dimension_lists(model_hnd model, uint32_t symbol);

// The element references of a variable named name over dimensions lists (as above),
// each paired with a display run's index (0 to runs - 1), in the order the builder reads
// them: block by block, in each block run by run, then the last varying dimension.
std::vector<std::pair<wxString, int>> single_time_references(const wxString &name,
                                                             const std::vector<std::vector<wxString>> &lists, int runs);

// Appends to table (a string table of widget's) the blocks of the variable named name over
// dimensions lists: heading rows with the elements of the last varying dimension, then
// one row per run of runNames with the values of the widget's series at singleTime.
void AppendSingleTimeBlocks(wxGridTableBase *table, wxPelgorTableWidget *widget, const wxString &name,
                            const std::vector<std::vector<wxString>> &lists, const std::vector<wxString> &runNames,
                            double tolerance);

// Reads into widget, for every variable of references (each once, lookups left out),
// every element combination in every display run between t - tolerance and
// t + tolerance, named by its full reference and "_run_%d" with the run's index; a series
// of the same name and run replaces the earlier one. The number of series read.
int AddSingleTimeSeries(wxPelgorTableWidget *widget, model_hnd model, const std::vector<wxString> &references,
                        const wxString &timeName, double t, double tolerance);

// Appends to the widget's string table the blocks of its variableNames at singleTime.
void FillSingleTimeTable(wxPelgorTableWidget *widget, model_hnd model, double tolerance);
