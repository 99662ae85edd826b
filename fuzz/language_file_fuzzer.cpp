// libFuzzer target of the language string file reader (seeds: a language file
// that yrfc compiles from a few texts and one dialog), loaded from a private data folder; every text it accepts is
// looked up, and names are compared and folded with its character tables.
#include "fuzz/fuzz_support.h"

#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("PELGOR_DATA_DIR", fuzz::folder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::write_input(data, size, language_default_file_name());
    LoadResourceStrings(1, nullptr);
    if (LoadResourceStrings(0, nullptr) == 1) {
        size_t total = 0;
        for (int32_t n = 0; n < 10000; n++) total += strlen(GetResourceString(n));
        char name[] = "Birth Rate \xC3\x89t\xC3\xA9";
        fold_case(name);
        // Kept in a volatile, so the work is not optimised away. No test of the sum: with a
        // file's own sort weights, any sum can come out.
        static volatile size_t kept;
        kept = total + static_cast<size_t>(compare_nocase("birth rate", "BIRTH RATE")) +
               static_cast<size_t>(compare_names_blanks("a_b", "a b"));
    }
    LoadResourceStrings(1, nullptr);
    fuzz::restore_directory();
    return fuzz::input_done();
}
