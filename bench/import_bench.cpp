// pelgor-import-bench: how long the data import takes on large inputs and how much memory
// it holds at its peak. It generates a comma file with a time column (100,000 rows of 10
// columns by default) and an XLSX workbook of about 50 MB (one variable per column, a
// "Time" column first), imports each into a dataset, reads the workbook's sheet once more
// through the spreadsheet cache in number form, and prints the time (minimum and median of
// the rounds, the steps taking turns) and the peak resident memory above the start of each step.
//
// usage: pelgor-import-bench [--rows N] [--columns N] [--xlsx-rows N] [--repeat N] [--keep]
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "bench/bench_engine.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/files/import/data_sources.h"
#include "engine/files/import/import_driver.h"
#include "engine/files/import/import_layer.h"
#include "engine/files/import/zip_format.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"

namespace {

struct tag_options {
    long rows = 100000, columns = 10, xlsx_rows = 370000, repeat = 5;
    bool keep = false;
};

bool parse_options(int argc, char **argv, tag_options *o)
{
    for (int i = 1; i < argc; i++) {
        long *target = std::strcmp(argv[i], "--rows") == 0        ? &o->rows
                       : std::strcmp(argv[i], "--columns") == 0   ? &o->columns
                       : std::strcmp(argv[i], "--xlsx-rows") == 0 ? &o->xlsx_rows
                       : std::strcmp(argv[i], "--repeat") == 0    ? &o->repeat
                                                                  : nullptr;
        if (std::strcmp(argv[i], "--keep") == 0) {
            o->keep = true;
        } else if (target && i + 1 < argc) {
            *target = std::atol(argv[++i]);
            if (*target <= 0) return false;
        } else {
            return false;
        }
    }
    return o->columns >= 2;
}

long status_kb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':') return std::atol(line.c_str() + len + 1);
    return -1;
}

void reset_peak_memory()
{
    malloc_trim(0);  // what earlier steps freed is handed back first, so the peak is this step's
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

// One step of the bench, timed once a round.
struct tag_step {
    const char *title;
    std::function<bool()> run;
    tag_samples seconds{};
    long peak_above_kb = 0;  // the largest of the rounds
};

// Runs the step once and keeps its time and the peak memory above the resident size at its
// start; false when it failed.
bool measure(tag_step &step)
{
    reset_peak_memory();
    long start_kb = status_kb("VmRSS");
    auto t0 = std::chrono::steady_clock::now();
    bool ok = step.run();
    step.seconds.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    step.peak_above_kb = std::max(step.peak_above_kb, status_kb("VmHWM") - start_kb);
    if (!ok) std::printf("%s FAILED\n", step.title);
    return ok;
}

void put16(std::string &s, uint16_t v) { s.append(reinterpret_cast<const char *>(&v), 2); }
void put32(std::string &s, uint32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }

// A zip container of deflated members, written to path.
bool write_zip(const std::string &path, const std::vector<std::pair<std::string, std::string>> &members)
{
    std::ofstream out(path, std::ios::binary);
    std::string directory;
    uint32_t offset = 0;
    for (const auto &[name, data] : members) {
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        std::string body(deflateBound(&z, data.size()), '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef *>(body.data());
        z.avail_out = static_cast<uInt>(body.size());
        deflate(&z, Z_FINISH);
        body.resize(z.total_out);
        deflateEnd(&z);
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(data.data()), static_cast<uInt>(data.size())));
        std::string head;
        put32(head, zip_local_signature);
        put16(head, 20); put16(head, 0); put16(head, zip_method_deflate); put16(head, 0); put16(head, 0);
        put32(head, crc); put32(head, static_cast<uint32_t>(body.size())); put32(head, static_cast<uint32_t>(data.size()));
        put16(head, static_cast<uint16_t>(name.size())); put16(head, 0);
        out << head << name << body;
        put32(directory, zip_central_signature);
        put16(directory, 20); put16(directory, 20); put16(directory, 0); put16(directory, zip_method_deflate);
        put16(directory, 0); put16(directory, 0);
        put32(directory, crc); put32(directory, static_cast<uint32_t>(body.size()));
        put32(directory, static_cast<uint32_t>(data.size()));
        put16(directory, static_cast<uint16_t>(name.size())); put16(directory, 0); put16(directory, 0);
        put16(directory, 0); put16(directory, 0); put32(directory, 0); put32(directory, offset);
        directory += name;
        offset += static_cast<uint32_t>(head.size() + name.size() + body.size());
    }
    std::string end;
    put32(end, zip_end_signature);
    put16(end, 0); put16(end, 0);
    put16(end, static_cast<uint16_t>(members.size())); put16(end, static_cast<uint16_t>(members.size()));
    put32(end, static_cast<uint32_t>(directory.size())); put32(end, offset);
    put16(end, 0);
    out << directory << end;
    return static_cast<bool>(out);
}

std::string column_name(long c)
{
    std::string s;
    for (long k = c + 1; k > 0; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (k - 1) % 26));
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options opt;
    if (!parse_options(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: pelgor-import-bench [--rows N] [--columns N] [--xlsx-rows N] [--repeat N] [--keep]\n");
        return 2;
    }
    session_install();
    import_layer_install();
    if (!bench_start_engine()) return 1;
    bench_print_conditions("pelgor-import-bench");
    session_set_message_quiet_level(20);  // the per-series notes are not the subject

    std::filesystem::path folder = bench_scratch_folder("pelgor-import-bench");
    if (folder.empty()) return 1;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(0, 1000);
    int failures = 0;

    // the comma file: time, then columns - 1 variables
    std::string csv = (folder / "data.csv").string();
    {
        std::ofstream out(csv);
        out << "time";
        for (long c = 1; c < opt.columns; c++) out << ",v" << c;
        out << "\n";
        char cell[32];
        for (long r = 0; r < opt.rows; r++) {
            out << r;
            for (long c = 1; c < opt.columns; c++) {
                std::snprintf(cell, sizeof cell, ",%.6g", value(random));
                out << cell;
            }
            out << "\n";
        }
    }
    std::printf("comma file: %ld rows of %ld columns, %.1f MB\n", opt.rows, opt.columns,
                std::filesystem::file_size(csv) / 1048576.0);

    // the workbook: a "Time" column and columns - 1 variables, one row per time
    std::string xlsx = (folder / "data.xlsx").string();
    {
        std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet><dimension ref=\"A1:" +
                            column_name(opt.columns - 1) + std::to_string(opt.xlsx_rows + 1) + "\"/><sheetData>";
        sheet.reserve(static_cast<size_t>(opt.xlsx_rows * opt.columns * 36));
        sheet += "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>";
        for (long c = 1; c < opt.columns; c++)
            sheet += "<c r=\"" + column_name(c) + "1\" t=\"s\"><v>" + std::to_string(c) + "</v></c>";
        sheet += "</row>";
        char cell[96];
        for (long r = 0; r < opt.xlsx_rows; r++) {
            std::string row_number = std::to_string(r + 2);
            sheet += "<row r=\"" + row_number + "\">";
            for (long c = 0; c < opt.columns; c++) {
                double v = c == 0 ? static_cast<double>(r) : value(random);
                std::snprintf(cell, sizeof cell, "<c r=\"%s%s\"><v>%.15g</v></c>", column_name(c).c_str(), row_number.c_str(), v);
                sheet += cell;
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        std::string strings = "<sst><si><t>Time</t></si>";
        for (long c = 1; c < opt.columns; c++) strings += "<si><t>v" + std::to_string(c) + "</t></si>";
        strings += "</sst>";
        write_zip(xlsx, {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"Data\" r:id=\"rId1\"/></sheets></workbook>"},
                         {"xl/_rels/workbook.xml.rels",
                          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                         {"xl/sharedStrings.xml", strings},
                         {"xl/worksheets/sheet1.xml", sheet}});
    }
    std::printf("workbook: %ld rows of %ld columns, %.1f MB\n", opt.xlsx_rows, opt.columns,
                std::filesystem::file_size(xlsx) / 1048576.0);
    std::vector<tag_step> steps;
    steps.push_back({"import the comma file", [&] {
                         if (!push_line_input_file(csv.c_str(), 0, 0, -1)) return false;
                         std::string run = (folder / "csv_run").string();
                         return import_data_file(nullptr, csv.c_str(), run.c_str(), nullptr, 1,
                                                 import_kind_time_columns) == 1;
                     }});
    steps.push_back({"import the workbook's sheet", [&] {
                         std::string sheet = "Data";
                         std::string run = (folder / "xlsx_run").string();
                         return import_sheet_data(nullptr, 3, xlsx.c_str(), &sheet, run.c_str(), nullptr, 1, 1) == 1;
                     }});
    steps.push_back({"read the sheet through the cache", [&] {
                         bool ok = open_cached_sheet(xlsx.c_str(), "Data", false) != nullptr;
                         close_cached_workbooks(1);
                         return ok;
                     }});
    // The steps take turns round after round, so that a busy spell of the machine falls on
    // all of them alike.
    for (long round = 0; round < opt.repeat && failures == 0; round++) {
        for (tag_step &step : steps) failures += !measure(step);
        std::printf("round %ld of %ld done, load %s\n", round + 1, opt.repeat, bench_load().c_str());
        std::fflush(stdout);
    }
    if (failures == 0) {
        std::printf("min / median of %ld rounds (%s build, load %s):\n", opt.repeat, bench_build_type(),
                    bench_load().c_str());
        for (const tag_step &step : steps)
            std::printf("%-34s %8.2f / %8.2f s   peak +%.1f MB\n", step.title, step.seconds.min(),
                        step.seconds.median(), step.peak_above_kb / 1024.0);
    }

    if (!opt.keep) std::filesystem::remove_all(folder);
    else std::printf("files kept in %s\n", folder.c_str());
    engine_end(0);
    return failures ? 1 : 0;
}
