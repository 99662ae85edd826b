// The data-definition functions of equations (GET XLS/DIRECT/YDF DATA, CONSTANTS and
// LOOKUPS): their arguments gathered from the call, the file chosen, and the series,
// constants and lookup points read from spreadsheets, delimited text or run data files;
// and the loader that fills a checked model's constants and lookups from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/rundata/data_run_fill.h"

// One argument of a call: a text (string arguments) or a number.
struct tag_data_argument {
    bool is_text = false;
    std::string text;
    double number = 0;
};

// The call's arguments in the order written: the first n_strings texts (literals, or
// string variables' texts), the others numbers. False after a message (921 to 923).
bool collect_function_arguments(model_hnd model, const tag_expr_node *call, int n_args, int n_strings,
                                std::vector<tag_data_argument> *out);

// The series of a data-definition call (lookup: the points of a lookup-definition call),
// one entry per element (n_elements given). 1, or 0 after a message. quiet never asks for
// the file of an alias.
int get_data_function_series(model_hnd model, const tag_expr_node *call, const char *variable, int64_t n_elements,
                             int lookup, int quiet, std::vector<tag_data_fill_series> *out);
// The rows x columns constants of a constants-definition call, row by row. 1, or 0 after a
// message.
int get_data_function_constants(model_hnd model, const tag_expr_node *call, const char *variable, int64_t rows,
                                int64_t columns, int quiet, std::vector<double> *out);

// The right side of the symbol's equation that calls a data-definition function of the
// given node code (DATADEF_FUNC, CONSTDEF_FUNC, LOOKUPDEF_FUNC); null when none. *eq
// receives the equation's offset when given.
const tag_expr_node *data_definition_call(model_hnd model, uint32_t sym, int code, uint32_t *eq);

// Checks the data-definition equations of data variables: arguments, and a left side that
// names more than one subscript range for a function that reads a spreadsheet (496, 497).
// 1 when every one passed, 0 after messages.
int check_data_function_equations(model_hnd model);

// Fills a checked model from its data-definition functions. mode 0: constants, into values
// (null: the model's value vector); mode 1: the data-variable equations are checked
// (nothing read); mode 2: the lookups' points go into the lookup data block and records.
// 1, or 0 after messages.
int import_load_external_data(model_hnd model, double *values, int mode, int flag);
