// The Document tool over the variables of the current sketch view (scope 5) or those
// selected on it (scope 4), and its fall back to the workbench variable when the view
// shows no other variable.
#include <gtest/gtest.h>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/files/view_symbols.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_output.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/sketch/sketch_view.h"
#include "engine/analysis/tool_registry.h"

namespace {

class DocumentView : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string path = files_test::fixture("tools_views.mdl");
        model = open_model_file(1, -1, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        session_use_model(model);
        set_workbench(model, model_test::find_name(model, "Rate"));
        tool = tool_new(find_analysis_tool_type("Document"), nullptr);
        settings = static_cast<tag_document_settings *>(tool_settings(tool));
        settings->units_range = 0;
        settings->comments = 0;
    }
    void TearDown() override
    {
        tool_free(tool);
        files_test::free_run_state();
        take_delivered_messages();
    }
    std::string run()
    {
        set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
        tag_tool_output out{};
        run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()});
        char *text = join_lines(1);
        return text ? text : "";
    }
    // The model-file layer marks the view's variables.
    static tag_engine_services with_views()
    {
        tag_engine_services table = engine_services;
        table.mark_view_symbols = mark_current_view_symbols;
        return table;
    }
    services_scope<tag_engine_services> views{with_views()};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
    tag_document_settings *settings = nullptr;
};

constexpr const char *rate_alone = "Rate = 0.1\n\n**************************************************************";

TEST_F(DocumentView, TheVariablesOfTheCurrentView)
{
    // The first view shows Stock, Flow and Rate; Other and the control variables are on
    // no view.
    settings->scope = 5;
    EXPECT_EQ(run(), "Stock = INTEG(Flow, 100)\n\nFlow = Rate * Stock\n\nRate = 0.1\n");
    // The second view shows the workbench variable alone: its document instead.
    settings_lines(model_head(model)->settings)->current_view = 1;
    EXPECT_EQ(run(), rate_alone);
}

TEST_F(DocumentView, TheVariablesSelectedOnTheView)
{
    settings->scope = 4;
    // Nothing selected: the workbench variable.
    EXPECT_EQ(run(), rate_alone);
    // Flow's word (object 2) selected.
    tag_sketch_view *view = sketch_view_at(model, 0);
    ASSERT_NE(view, nullptr);
    view_object(view, 2)[3] |= 0x01;
    EXPECT_EQ(run(), "Flow = Rate * Stock\n");
}

}  // namespace
