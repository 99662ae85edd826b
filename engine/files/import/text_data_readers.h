// The three readers of time series in text (columns with a "time" column, one value per
// line, block data) and the field helpers they share with the sheet import. Each reads the
// current line input to its end, enters its values into the import model and closes the
// input; a reader stopped early leaves the input for free_import_model to close.
#pragma once

#include <vector>

#include "engine/files/import/import_model.h"

// Columns under a header row; the column named "time" (any case) holds the times, columns
// left of it subscript elements of the row, columns right of it variables. delimiter 0
// guesses TAB or comma from the header. 1, or 0 when the header cannot be used or the user
// stopped the reading (both reported).
int read_time_column_data(tag_import_model *im, char delimiter);
// One value per line: a variable name, element names, a time and a value in any order.
// Lines without a delimiter hold one field. 1, or 0 when the user stopped the reading.
int read_value_line_data(tag_import_model *im, char delimiter);
// Block data: a line naming a variable (optionally "| time value" or "<time base>"),
// followed by lines of time and value pairs. Every problem is an error.
void read_block_data(tag_import_model *im);

// One time and value pair from text: 1 with both (the value missing for NA or ":NA:"),
// 0 when the text holds no pair. A value that is no number gives message 143 (kind 5)
// and still 1.
int parse_time_value_text(float *time, float *value, const char *text);

// The next field of text, cut in place; *rest is the text after the delimiter, null after
// the last field. A comma delimiter honours double quotes. Null text gives null.
char *split_data_field(char *text, char delimiter, char **rest);
// A field with enclosing quotes and blanks removed and doubled quotes collapsed; a plain
// word comes back enclosed in double quotes in buffer, so that it scans as a quoted name.
char *normalize_data_field(char *field, char *buffer, int size);
// The text without a pair of enclosing straight or single-byte typographic quotes (a
// scratch copy), else the text itself.
char *strip_enclosing_quotes(char *text);
// Shell sort of count integers, ascending, in place.
void sort_int_list(int32_t *values, int count);
