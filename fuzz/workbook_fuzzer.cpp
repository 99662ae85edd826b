// libFuzzer target of the workbook readers, built twice: as xlsx_fuzzer over XLSX seeds and
// as xls_fuzzer over XLS and plain BIFF seeds (the reader is chosen by the contents). Every
// sheet is read as numbers and as texts, then the first sheet is imported by the default
// layout.
#include "fuzz/fuzz_support.h"

#include "engine/files/import/workbook.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, WORKBOOK_INPUT_NAME);
    if (tag_workbook *wb = open_workbook_file(path.c_str())) {
        std::vector<tag_sheet_entry> sheets = wb->sheets;
        for (const tag_sheet_entry &sheet : sheets)
            for (bool texts : {false, true}) read_workbook_sheet(wb, &sheet, texts);
        free_workbook(wb);
    }
    fuzz::import_sheet(path, 3, nullptr);
    return fuzz::input_done();
}
