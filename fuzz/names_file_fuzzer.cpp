// libFuzzer target of the sheet import's names file and substitution file readers: a fixed
// sheet and format file that name the input as both.
#include "fuzz/fuzz_support.h"

#include <string>

namespace {
std::string sheet_path, format_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    const char sheet[] = "a\tb\tc\n1\t2\tn/a\n3\t4\t5\n";
    sheet_path = fuzz::write_input(reinterpret_cast<const uint8_t *>(sheet), sizeof sheet - 1, "sheet.txt");
    // the layout: computed times, names from the names file (flag 1), one variable per
    // column, and the input as the substitution file of column 3
    std::string names = fuzz::folder() + "/input.txt";
    std::string lines[27] = {"", "Time", "", "", names, "1990", "1", "", "0", "0", "-1", "-1", "-1", "-1",
                             "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0", "1", "1", "3", "0"};
    std::string format;
    for (int k = 1; k <= 26; k++) format += lines[k] + "\n";
    format += "COL#3=" + names + "\n";
    format_path = fuzz::write_input(reinterpret_cast<const uint8_t *>(format.data()), format.size(), "layout.frm");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::write_input(data, size, "input.txt");
    fuzz::import_sheet(sheet_path, 0, format_path.c_str());
    return fuzz::input_done();
}
