// Units equivalences: lines of unit names that stand for one unit, kept packed in a
// model's settings record, read from the settings keys "Units1" to "Units100", turned into
// text lines and back, and applied to a model's unit symbols before a units check.
//
// Packed form, one byte string:
//   class     name NUL name NUL ... NUL      each name with a leading "-" (the unit
//                                            symbol's name); an empty name is "-" alone
//   list      class class ... NUL            reading stops at a class that starts with NUL
// The list lives in the settings record's own heap block; the record holds its word
// offset at settings_units_equivalences_byte (0 when the model has none).
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// Byte position in tag_model_settings of the u32 word offset of the packed list.
constexpr uint32_t settings_units_equivalences_byte = 1368;
constexpr int n_units_equivalence_keys = 100;

// Packs one text line (names separated by commas, blanks around names ignored) at out and
// returns the bytes written (names, their NULs and the class's final NUL). With out null
// returns an upper bound of that: 2 x (commas + 1) + 1 + the line's length.
int split_equivalence_line(const char *line, char *out);
// The largest number of names of any line packed so far.
int units_equivalence_max_names();

// The text line of the packed class at packed_class: names without their "-" joined by
// ",", in scratch memory. *out_next (when given) gets the start of the following class.
char *write_units_equivalences(const char *packed_class, const char **out_next);

// Builds the packed list from the settings keys "Units1" .. "Units100" (a missing key is an
// empty line; the settings file is loaded for the read when it was not, and released
// again). With settings: replaces the record's list (offset 0 when every line is empty)
// and returns null. Without: returns the packed list (sized_alloc; the
// caller frees it with sized_free) and stores its size, length + 1, in *out_size.
// The list box of the model settings dialog is a second source that comes with the dialog;
// dialog must be null until then (a non-null dialog is an internal error: nothing read).
char *read_units_equivalences(tag_model_settings *settings, void *dialog, int control_id, int *out_size);

// Makes the units named in a packed class (names ended by an empty name) one class: the
// first that is a unit of the model becomes its own representative and the representative
// of every later one. Names that are no unit of the model are skipped. The representative,
// or 0 when no name is a unit of the model.
uint32_t apply_units_equivalence(model_hnd model, const char *names);

// The model's packed list, null when it has none.
const char *packed_units_equivalences(model_hnd model);
// The word offset of the packed list in the settings heap, and setting it.
uint32_t units_equivalences_offset(const tag_model_settings *settings);
void set_units_equivalences_offset(tag_model_settings *settings, uint32_t off);
