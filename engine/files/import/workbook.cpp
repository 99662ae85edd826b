// The workbook record, sheet tables, the choice of a sheet and the two error reports.
#include "engine/files/import/workbook.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/message_ids.h"
#include "engine/files/import/xls_reader.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"

namespace {

// The readers name the place where a file failed them by a short code; the report says in
// words what is wrong and keeps the code behind it, in brackets.
struct tag_code_words {
    // Matched with strcmp, so case counts: "ECD4" and "ecd4" would be different codes.
    const char *code;
    int message;
};
// Several codes may share one message; the bracketed code then still tells the places apart. A
// code that has no entry here is shown bare.
constexpr tag_code_words code_words[] = {
    {"fdir1", msg_workbook_directory_unreadable}, {"fdir2", msg_workbook_directory_unreadable},
    {"nodir", msg_workbook_not_zip},              {"bdir1", msg_workbook_directory_damaged},
    {"de2", msg_workbook_directory_damaged},      {"ds1", msg_workbook_directory_damaged},
    {"fi", msg_workbook_directory_damaged},       {"dno1", msg_workbook_split},
    {"dno2", msg_workbook_split},                 {"incomplete", msg_workbook_incomplete},
    {"sst", msg_workbook_shared_texts},           {"stringst", msg_workbook_shared_texts},
    {"relationships", msg_workbook_parts_list},   {"workbook directory", msg_workbook_sheets_list},
    {"ws names", msg_workbook_sheets_list},       {"endian", msg_workbook_byte_order},
    {"sector size", msg_workbook_sector_size},    {"satr2", msg_workbook_sector_table},
    {"msat", msg_workbook_sector_table},          {"msat109", msg_workbook_sector_table},
    {"msat2", msg_workbook_sector_table},         {"msatr2", msg_workbook_sector_table},
    {"chain", msg_workbook_stream_damaged},       {"ECSL1", msg_sheet_part_unreadable},
    {"ECD1", msg_sheet_data_damaged},             {"ECD2", msg_sheet_data_damaged},
    {"ECD3", msg_sheet_data_damaged},             {"ECD5", msg_sheet_data_damaged},
    {"ECD7", msg_sheet_data_damaged},             {"ECD8", msg_sheet_data_damaged},
    {"ECE1", msg_sheet_data_damaged},             {"ECE2", msg_sheet_data_damaged},
    {"ECE3", msg_sheet_data_damaged},             {"ECD4", msg_sheet_row_outside},
    {"ECD6", msg_sheet_cell_outside},
};

// The words for a reader's code, the code in brackets after them; a text that is no code
// stays as it is.
std::string in_words(const char *code)
{
    // A std::string must not be built from a null pointer, so null becomes an empty text.
    if (!code) return "";
    // The first match wins. "dno1" gives the text of msg_workbook_split followed by " (dno1)",
    // while a sentence such as "cannot open the file" matches nothing and passes through
    // unchanged.
    for (const tag_code_words &c : code_words)
        if (strcmp(c.code, code) == 0) return std::string(GetResourceString(c.message)) + " (" + code + ")";
    return code;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares tag_xls_state, and
// destroying the unique_ptr to it needs the complete type.
tag_workbook::tag_workbook() = default;
tag_workbook::~tag_workbook()
{
    // The stream is ended while the file handle is still open; the handle goes last, and only if
    // the record holds one (-1 means none).
    close_zip_member(&stream);
    if (file >= 0) file_close_handle(file);
}

void free_workbook(tag_workbook *wb) { delete wb; }

// Rows are held by pointer, so a returned row stays put when a later call enlarges the array.
tag_sheet_row *tag_sheet_data::row(uint64_t r)
{
    // With a sink no rows are kept, so callers must expect null even for a position inside the
    // table.
    if (r >= n_rows || sink) return nullptr;
    // the row array grows to the rows met, not to the size the sheet claims
    if (r >= rows.size()) rows.resize(std::max<uint64_t>(r + 1, std::min<uint64_t>(n_rows, rows.size() * 2)));
    // and a row's cells to the last one met, not to the sheet's width
    if (!rows[r]) rows[r] = std::make_unique<tag_sheet_row>();
    return rows[r].get();
}

double tag_sheet_data::number(uint64_t r, uint64_t c) const
{
    // A row inside the sheet may lie past the end of the array or be a null slot; both read as
    // missing, and nothing is created.
    if (r >= n_rows || c >= n_columns || r >= rows.size() || !rows[r]) return missing_value;
    return rows[r]->number_at(c);
}

const std::string *tag_sheet_data::text(uint64_t r, uint64_t c) const
{
    if (r >= n_rows || c >= n_columns || r >= rows.size() || !rows[r] || !rows[r]->has_text_at(c))
        return nullptr;
    // set_text grows texts and has_text together, so a set flag guarantees that the text exists.
    // The pointer holds only until the row's texts grow again.
    return &rows[r]->texts[c];
}

void tag_sheet_data::store(uint64_t r, uint64_t c, const std::string &value)
{
    // This comes before the bounds and sink checks, so single_value is also filled when the cell
    // itself is dropped or goes to the sink.
    if (!text_cells && single_cell) {
        char *end = nullptr;
        double v = strtod(value.c_str(), &end);
        // An unmoved end means no number was found, and the old value stays. "abc" changes
        // nothing; "12 kg" gives 12.
        if (end != value.c_str()) single_value = v;
    }
    if (c >= n_columns) return;
    if (sink) {
        if (r < n_rows) sink(r, c, value, false);
        return;
    }
    // The row is made before the text is parsed, so a text without a number still leaves a row
    // there, whose cell reads as missing.
    tag_sheet_row *row_p = row(r);
    if (!row_p) return;
    if (text_cells) {
        row_p->set_text(c, value, n_columns);
    } else {
        char *end = nullptr;
        double v = strtod(value.c_str(), &end);
        if (end != value.c_str()) row_p->set_number(c, v, n_columns);
    }
}

tag_workbook *report_workbook_open_error(tag_workbook *wb, const char *file_name, const char *code, bool keep)
{
    // Unless keep is set, file_name and code must not point into wb, which is gone before the
    // report uses them.
    if (wb && !keep) free_workbook(wb);
    if (message_quiet_level() < 10)
        report(0, msg_box_error, GetResourceString(msg_workbook_error), file_name, in_words(code).c_str());
    return nullptr;
}

int report_sheet_error(tag_workbook *wb, const char *text)
{
    // The workbook itself stays alive and remains the caller's; only the open member is ended.
    close_zip_member(&wb->stream);
    report(0, msg_error, GetResourceString(msg_workbook_error), wb->file_name.c_str(), in_words(text).c_str());
    return 0;
}

tag_workbook *select_workbook_sheet(tag_workbook *wb, std::string *name)
{
    int chosen = -1;
    int n = static_cast<int>(wb->sheets.size());
    if (!name->empty()) {
        // Names are tried before numbers, so a sheet called "2" wins over the second sheet.
        for (int i = 0; i < n && chosen < 0; i++)
            if (compare_nocase(wb->sheets[i].name.c_str(), name->c_str()) == 0) chosen = i;
        if (chosen < 0) {
            char *end = nullptr;
            long k = strtol(name->c_str(), &end, 10);
            // The whole text must be a number within range. With three sheets "2" picks index 1,
            // while "0", "4" and "2x" are refused.
            if (*end == 0 && k > 0 && k <= n) chosen = static_cast<int>(k - 1);
        }
        if (chosen < 0) {
            // The report must precede the freeing, as it reads the file name from wb.
            report(0, msg_error, GetResourceString(msg_sheet_not_found), name->c_str(), wb->file_name.c_str());
            free_workbook(wb);
            return nullptr;
        }
    } else if (n > 1) {
        std::vector<const char *> items;
        // The items borrow the sheets' own strings, so wb->sheets must not change until the choice
        // is made.
        for (const tag_sheet_entry &s : wb->sheets) items.push_back(s.name.c_str());
        // Without windows (the command line, a script) nobody can choose: say which names
        // would do. The message style flag cannot tell, as the command line sets it too.
        bool can_ask = gui_services.choose_from_list != gui_services_headless().choose_from_list ||
                       gui_services.list_dialog != gui_services_headless().list_dialog;
        chosen = can_ask ? choose_one_from_list(GetResourceString(msg_sheet_choose), items.data(), n, -1) : -1;
        if (chosen < 0 || chosen >= n) {
            // A cancelled choice ends silently; only the case where nobody could be asked gets a
            // message.
            if (!can_ask) {
                std::string list;
                for (const tag_sheet_entry &s : wb->sheets) list += (list.empty() ? "" : ", ") + s.name;
                report(0, msg_error, GetResourceString(msg_sheet_name_needed), wb->file_name.c_str(), list.c_str());
            }
            free_workbook(wb);
            return nullptr;
        }
    } else if (n == 1) {
        chosen = 0;
    } else {
        // A workbook without sheets is freed with no message from here.
        free_workbook(wb);
        return nullptr;
    }
    *name = wb->sheets[static_cast<size_t>(chosen)].name;
    wb->current_sheet = chosen;
    return wb;
}

tag_sheet_data *read_workbook_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, bool text_cells,
                                    std::function<void(uint64_t, uint64_t, std::string_view, bool)> sink)
{
    // Owned locally until the reading succeeds, so a failure drops the partial table on return.
    auto table = std::make_unique<tag_sheet_data>();
    table->workbook = wb;
    table->text_cells = text_cells;
    // Must be set before the reader runs, since row() and store() test it to decide where cells
    // go.
    table->sink = std::move(sink);
    if (sheet) {
        table->sheet_name = sheet->name;
        table->sheet_number = sheet->number;
    }
    int ok = wb->xlsx ? read_xlsx_sheet(wb, sheet, table.get()) : read_xls_sheet(wb, sheet, table.get());
    // Runs after success and failure alike; after report_sheet_error it is a second close of the
    // same stream.
    close_zip_member(&wb->stream);
    if (!ok) return nullptr;
    // The newest table goes first. Inserting moves only the owning pointers, so tables returned
    // earlier stay valid for as long as the workbook keeps them.
    wb->tables.insert(wb->tables.begin(), std::move(table));
    return wb->tables.front().get();
}

tag_workbook *open_workbook_file(const char *path)
{
    int file = file_open(path, O_RDONLY);
    if (file < 0) return report_workbook_open_error(nullptr, path, "cannot open the file");
    uint8_t head[8] = {};
    int64_t n = file_read(file, head, sizeof head);
    // Back to the start, so that the reader chosen below does not begin behind the probed bytes.
    file_seek(file, 0, 0);
    // Zip files begin with "PK". Everything else, including a file of fewer than four bytes, goes
    // to the XLS opener together with the bytes read and their count.
    if (n >= 4 && head[0] == 'P' && head[1] == 'K') {
        tag_workbook *wb = open_xlsx_workbook(nullptr, file, path);
        if (!wb) file_close_handle(file);
        return wb;
    }
    tag_workbook *wb = open_xls_file(file, path, head, n);
    if (!wb) file_close_handle(file);
    return wb;
}
