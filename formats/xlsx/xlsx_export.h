// Spreadsheet export: workbooks that the engine fills row by row and saves as one OOXML
// package. A workbook is known by its index in one program-wide list that only grows, so
// an index stays valid (and is never reused) until the process ends.
//
// With multi_sheet 1 a workbook has seven sheets that sort rows by variable kind
// ("Strings", "Constants", "Data", "Game", "Levels", "Aux", "Other", in that order in the
// file); with any other value one sheet, "Pelgor Output", takes everything. Kind -1 goes
// to "Data"; kind 0 goes to "Game", "Levels", "Aux" and "Other" alike (a row every sheet
// with variables over time shares, such as the times).
//
// Every call but create returns 1, or 0 when the index names no workbook or the workbook
// has been saved already.
#pragma once

// The index of a new empty workbook that will be written to path.
int xlsx_create_workbook(const char *path, int multi_sheet);
// Writes the workbook to its path (the old file is replaced only once the new one is
// complete) and releases its contents either way. 1 when written.
int xlsx_save_workbook(int index);
int xlsx_begin_row(int index, int kind);
int xlsx_end_row(int index, int kind);
// A cell in the next column of the current row on the sheets the kind routes to. unused
// is accepted for the callers' sake and ignored. A text beginning with "=" is a formula;
// a null or empty text leaves its cell empty.
int xlsx_add_number_cell(int index, const double *value, int kind, int unused);
int xlsx_add_text_cell(int index, const char *text, int kind, int unused);
