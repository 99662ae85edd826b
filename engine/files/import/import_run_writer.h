// Turning a filled import model into a dataset: subscript ranges derived from the element
// combinations met in the data, value slots, time points in time order, and the run data
// file of kind 'A' written beside its final name and renamed once whole.
//
// Dataset value area (after the header and model part written by the run export, at
// header offset 124), all little-endian:
//   offset table   (value slots + time axes) x u64: file position of each slot's block,
//                  0 for a slot without values; the entries after the value slots stay 0
//   value blocks   per time axis, then per data series, in the order of the ordered
//                  symbol list:
//                    count   u16, or u64 when header byte 225 is set (any axis > 32000)
//                    bitmap  (T - 1) / 8 + 1 bytes, T = the largest time count: bit p mod
//                            8 of byte p / 8 set when sorted time p has a value
//                    values  count x f64 (a time axis: its times ascending, bitmap 0xFF)
// Slots: the time axes take 0, 1, ... in list order, the data variables follow, each with
// one slot per element in row-major order of its subscripts. The model's level count is
// the number of axes and its other-slot count the axes plus the data slots.
#pragma once

#include <cstdint>

#include "engine/files/import/import_model.h"

constexpr int64_t import_wide_count_threshold = 32000;

// Derives one range per class of elements that share a subscript position; errors (an
// element that is also a variable or function: 149, 2474, kind 5) are counted.
void build_import_ranges(tag_import_model *im);
// Numbers the value slots and sets the model's counts.
void assign_import_slots(tag_import_model *im);
// Turns each axis's arrival numbers into sorted positions; sets the header's time counts.
void renumber_import_times(tag_import_model *im);
// The element position of a series within its variable's slots.
int64_t series_element_offset(tag_import_model *im, uint32_t var, const tag_data_series *s);
// Writes the dataset to run_path (the source with ".ydfx" when empty). refmode chooses
// the reference-mode title. 1, or 0 when the file cannot be written or the user stopped:
// then no file of that name is left behind.
int write_import_run(tag_import_model *im, const char *source, const char *run_path, int refmode,
                     const char *sheet_name);

// The axis symbol a data variable of a dataset stands on (kept in its symbol entry).
uint32_t dataset_variable_axis(const tag_sym_entry *e);
