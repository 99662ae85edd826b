// The spreadsheet reads of the data-definition functions: a data variable's series (times
// along a row or down a column, one line of values per element) and a block of constants,
// from a workbook or delimited text file through the spreadsheet cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tag_series_request {
    std::string variable;          // for messages
    int64_t n_elements = 1;        // given
    std::vector<double> times;     // set: count times
    std::vector<double> values;    // set: element k's values from k x count
    int64_t count = 0;             // set
};

struct tag_constants_request {
    std::string variable;
    int64_t rows = 1, columns = 1;  // given
    std::vector<double> values;     // set: rows x columns, row by row
};

#include "engine/model/model_block.h"

// The model's Excel alias list (texts "alias=file"): the entry for name replaced, or
// removed when file is empty.
void set_excel_alias(model_hnd model, const char *name, const char *file);
// The file an alias names, null when the list has no entry for it.
const char *excel_alias_file(model_hnd model, const char *name);
// The source of a data function's file argument: a path (relative to folder), or an alias
// ("?name" or empty): its remembered file while that exists, else the file the user
// chooses, which is remembered. quiet never asks. A registry index, or -1 (messages 915,
// 917).
int open_data_source(model_hnd model, const char *folder, const char *file_argument, const char *sheet, int quiet);

// Opens the (file, sheet) source of a data function: the file must exist (message 917).
// The registry index, or -1 after a message.
int open_data_function_source(const char *file, const char *sheet);

// A series: time_arg is a row ("1": times along row 1), a column ("B": down column B) or,
// with first_cell, the name of a defined range. 1 with the request filled, 0 after a
// message (920, 927 to 932).
int read_spreadsheet_series(const char *file, const char *sheet, const char *time_arg, const char *first_cell,
                            tag_series_request *request);
// Constants from first_cell (B2; "B2*" reads the block transposed; else a defined name).
// 1, or 0 after a message (920, 933 to 936).
int read_spreadsheet_constants(const char *file, const char *sheet, const char *first_cell,
                               tag_constants_request *request);
