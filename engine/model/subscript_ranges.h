// The model's range table: one record per subscript range (a symbol of kind FVAR) with its
// elements and the targets of its mapping list, built by every model check together with
// the checks of equivalences and mappings. Ranges stay in a model and are checked, but a
// range definition expands to no elements: every variable is scalar.
//
// Range table: a plain handle block (model block byte 104), made anew by every check. Word 5
// is reserved so that no record sits at the first data word; its first byte becomes 1 once
// a record has been made. Records follow, addressed by word offset; the range symbol's
// range_record word holds the offset of its record (0 when it has none).
//
// Range record (32-bit words):
//   0          family: the range heading the family (the range itself unless it is an
//              equivalence of another range, whose record it then shares)
//   1          element count n
//   2          mapping count m
//   3 .. 3+n-1         element symbols
//   3+n .. 3+n+m-1     mapping targets: the range symbols named after MAP, in order (for
//                      an explicit mapping, the range it names first)
// A record takes (n + m - 1) x 4 + 16 bytes.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

struct tag_range_rec {
    uint32_t family;
    uint32_t n_elements;
    uint32_t n_maps;
    uint32_t items[1];  // n_elements element symbols, then n_maps mapping targets
};

// The range record at off of the range table; null for off 0 or no table. Valid until the
// table next grows.
tag_range_rec *range_record_at(model_hnd model, uint32_t off);
// The record of a range symbol; null when it has none.
tag_range_rec *symbol_range_record(model_hnd model, uint32_t range_sym);

// Builds the range table (model check, after the kinds are known) and reports the faults of
// equivalences (476) and mappings (483 to 486), all kind 16, with the message position at
// the range's first equation.
void build_subscript_ranges(model_hnd model);

// The number of elements a range definition's element list stands for, writing their
// symbols to elements when it is given. Ranges expand to no elements here: always 0, and
// nothing is written.
int expand_range_elements(model_hnd model, uint32_t range_sym, const tag_expr_node *list, char *buffer,
                          int count, uint32_t *elements, int flag);

// The element that a subscript name (a symbol, or an element-list payload) stands for. Ranges
// have no elements here: always 0, so callers fall back on the range of the variable's own
// subscript. The last three arguments are not read.
uint32_t subscript_element_of(model_hnd model, uint64_t sym_or_payload, int flag, int64_t unused1,
                              int64_t unused2, int64_t unused3);
