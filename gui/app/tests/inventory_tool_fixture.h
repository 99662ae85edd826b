// The fixture of the analysis tool tests in the running program: the inventory model
// opened from a private copy, runs of it made by pelgor-cli and listed among its display
// runs, the workbench variable, and no output window left behind.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/workbench.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"

class InventoryToolFixture : public ::testing::Test {
protected:
    // Opens TEXT as the model inventory.mdl in the private folder.
    void Open(const std::string &text)
    {
        std::string model = folder.file("inventory.mdl");
        test_support::write_file(model, text);
        ASSERT_TRUE(program_test::frame()->OpenModelFile(wxString::FromUTF8(model)));
        close_output_windows(true);
        program_test::run_pending_events();
    }
    void TearDown() override
    {
        close_output_windows(true);
        program_test::run_pending_events();
        program_test::close_shown_model();
    }
    // A run of the open model made by pelgor-cli, listed among its display runs.
    void AddRun(const char *name)
    {
        std::string command = std::string(PELGOR_CLI) + " run '" + folder.file("inventory.mdl") + "' --run " + name +
                              " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_EQ(add_display_run(program_test::frame()->GetModel(), display_run_last, name, 1, 0), 1);
    }
    void Workbench(const char *name)
    {
        std::string text = name;
        set_workbench(program_test::frame()->GetModel(), find_symbol(program_test::frame()->GetModel(), text.data(), 0));
    }
    static std::string InventoryText()
    {
        return test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl");
    }
    test_support::temp_folder folder{"tool_bridge"};
};
