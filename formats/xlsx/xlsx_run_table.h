// The saved values of a loaded run as a spreadsheet workbook.
#pragma once

// Writes the run's table to path: a row of the times (kind 0), then a row per saved
// variable element, its name first. With multi_sheet 1 the rows are sorted onto the
// seven sheets by variable kind, else all go on one sheet. Missing values leave their
// cells empty. 1, or 0 after a reported failure (the old file at path stays).
int write_run_workbook(int run, const char *path, int multi_sheet);
