/*
 * Writes a run's table with one sheet row per table column, its name first and then its values in
 * order of time. The xlsx_export calls route the rows by kind, and the save at the end reports a
 * failure.
 */
#include "formats/xlsx/xlsx_run_table.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/gv.h"
#include "formats/xlsx/xlsx_export.h"

int write_run_workbook(int run, const char *path, int multi_sheet)
{
    std::vector<tag_table_column> columns;
    int64_t n_times = 0;
    if (!read_run_table(run, columns, &n_times)) return 0;
    int book = xlsx_create_workbook(path, multi_sheet);
    for (tag_table_column &c : columns) {
        xlsx_begin_row(book, c.kind);
        xlsx_add_text_cell(book, c.name.c_str(), c.kind, 0);
        for (int64_t i = 0; i < n_times; i++) {
            double v = c.values[static_cast<size_t>(i)];
            // NaN leaves the cell empty, so later values keep their time's column.
            if (v == missing_value) v = NAN;
            xlsx_add_number_cell(book, &v, c.kind, 0);
        }
        xlsx_end_row(book, c.kind);
        // the values go as their row is written: the workbook holds them compressed now
        std::vector<double>().swap(c.values);
    }
    // Cleared so that a stale error is not reported.
    errno = 0;
    if (xlsx_save_workbook(book)) return 1;
    report(0, msg_error, GetResourceString(msg_file_not_written), path, strerror(errno ? errno : EIO));
    return 0;
}
