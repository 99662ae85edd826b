// Shared by the data import tests: the engine parts an import needs, a private folder, and
// an import of a small text file whose dataset is read back as the table command lists it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/import/import_driver.h"
#include "engine/files/import/workbook.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/message_tally.h"

namespace import_test {

// What a mutation test does with a damaged workbook that opened: read every sheet both ways
// (it must not crash, whatever it finds), then free the workbook.
inline void read_every_sheet_and_free(tag_workbook *wb)
{
    for (const tag_sheet_entry &s : std::vector<tag_sheet_entry>(wb->sheets)) {
        read_workbook_sheet(wb, &s, false);
        read_workbook_sheet(wb, &s, true);
    }
    free_workbook(wb);
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files_test::start_engine_parts();
        take_delivered_messages();
        reset_message_counts();
    }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        loaded_runs_unload_all(1);
        reset_message_counts();
        take_delivered_messages();
    }

    std::string file(const std::string &name) { return folder_.file(name); }

    // Imports text written to a file of that name with the kind; the driver's result.
    int import_text(const std::string &name, const std::string &text, int kind)
    {
        std::string path = file(name);
        test_support::write_file(path, text);
        if (!push_line_input_file(path.c_str(), 0, 0, -1)) return -99;
        std::string run = file("out");
        return import_data_file(nullptr, path.c_str(), run.c_str(), nullptr, 1, kind);
    }

    // The table of a dataset as the table command writes it; "" when it cannot be loaded.
    std::string table_of(const std::string &dataset)
    {
        int run = find_run(dataset.c_str());
        if (run < 0) return "";
        char *buffer = nullptr;
        size_t size = 0;
        FILE *out = open_memstream(&buffer, &size);
        int ok = write_run_table(run, out);
        fclose(out);
        std::string text = ok ? std::string(buffer, size) : "";
        free(buffer);
        unload_run(run);
        return text;
    }

    // True when a delivered message contains the text.
    static bool said(const std::vector<tag_delivered_message> &messages, const std::string &text)
    {
        for (const tag_delivered_message &m : messages)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }

    test_support::temp_folder folder_{"import"};
};

}  // namespace import_test
