// A fixture for tests that read a model's settings section from a file and write it
// back: the file's head line, the section's marker, models with two names the lines can
// refer to, and the section's text as the writer saves it.
#pragma once

#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"
#include "engine/rundata/tests/run_files_fixture.h"
#include "files_test_support.h"

inline constexpr const char *settings_file_head = "{UTF-8}\n";
inline const std::string settings_section_start = std::string(settings_marker) + "\n";

class SettingsSectionFiles : public RunFiles {
protected:
    std::vector<model_hnd> models;

    static void SetUpTestSuite()
    {
        SlotsModel::SetUpTestSuite();
        files_test::start_engine_parts();
    }
    void TearDown() override
    {
        for (model_hnd m : models) free_model(m, 0);
        RunFiles::TearDown();
    }

    // A model holding the two names, its settings read from the file name in the folder.
    model_hnd read_settings_with(const std::string &name, std::string first, std::string second)
    {
        model_hnd m = new_model(nullptr, 1, 0);
        models.push_back(m);
        add_symbol(m, first.data(), 0, 0);
        add_symbol(m, second.data(), 0, 0);
        set_settings_value<int64_t>(settings_of(m), settings_section_offset_byte, 8);
        EXPECT_EQ(read_model_settings(m, folder.string().c_str(), name.c_str(), 1, 0), 1);
        return m;
    }

    // Writes the model's settings section after the head line; returns the section's text.
    std::string save(model_hnd m, const std::string &name)
    {
        std::string file = path(name);
        int handle = file_create(file.c_str(), 0, 0);
        EXPECT_GE(handle, 0);
        file_write(handle, settings_file_head, 8);
        EXPECT_EQ(write_model_settings(m, handle, file.c_str(), settings_via_file_table), 1);
        file_close_handle(handle);
        return test_support::read_file(file).substr(8);
    }
};
