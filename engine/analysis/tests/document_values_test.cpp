// The single-variable document with values from the first display run: the variable's own
// value, its causes by name with their values, a lookup's points.
#include <gtest/gtest.h>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_output.h"
#include "engine/session/display_runs.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"

namespace {

class DocumentValues : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void TearDown() override
    {
        tool_free(tool);
        files_test::free_run_state();
        take_delivered_messages();
    }
    test_support::temp_folder folder{"document_values"};
    files_test::keep_directory directory;
    tool_hnd tool = nullptr;
};

TEST_F(DocumentValues, OwnValueAndCauses)
{
    std::string path = folder.file("model.mdl");
    test_support::write_file(path, "x = t(k) * k\n ~~|\nk = 2\n ~~|\nt((0,0),(4,8))\n ~~|\n"
                                   "INITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "base", &run_file), run_model_done);
    model_hnd model = session_model();
    ASSERT_EQ(add_display_run(model, display_run_first, run_file, 1, 0), 1);
    set_workbench(model, model_test::find_name(model, "x"));
    tool = tool_new(find_analysis_tool_type("Document"), nullptr);
    auto *s = static_cast<tag_document_settings *>(tool_settings(tool));
    s->scope = 0;
    s->own_value = 1;
    s->values_constants = 1;
    s->values_other = 1;
    s->units_range = 0;
    set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
    tag_tool_output out{};
    ASSERT_EQ(run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()}), 1);
    std::string text = join_lines(1);
    // x = t(2) * 2 = 4 * 2 = 8; the constant's value; the lookup (sorted last) with its
    // points on a line of their own; an empty line ends the variable.
    EXPECT_EQ(text, "x = t(k) * k\n"
                    "     x =8\n"
                    "     k =2\n"
                    "     t\n"
                    "           ( (0,0) (4,8) )\n"  // the (empty) subscripts and a blank
                    "\n"
                    "**************************************************************")
        << text;
}

}  // namespace
