// Shared by the analysis tools' tests: a checked model from lines with its workbench
// variable, and a tool run whose text output is kept in memory and read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/analysis/tool_registry.h"

class ToolModel : public RunModel {
protected:
    void TearDown() override
    {
        for (tool_hnd t : tools) tool_free(t);
        tools.clear();
        RunModel::TearDown();
    }
    // Parses and checks the lines (the control lines added) and makes the model current.
    bool load(std::vector<std::string> lines)
    {
        bool ok = run_test::parse_and_check_lines(model, std::move(lines));
        session_use_model(model);
        return ok;
    }
    void workbench(const char *name) { set_workbench(model, model_test::find_name(model, name)); }
    tool_hnd tool(const char *type)
    {
        tool_hnd t = tool_new(find_analysis_tool_type(type), nullptr);
        EXPECT_NE(t, nullptr);
        tools.push_back(t);
        return t;
    }
    // Runs the tool with its output kept in memory; the lines joined by line feeds.
    std::string run(tool_hnd t)
    {
        set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
        tag_tool_output out{};
        run_analysis_tool(session_model(), t, &out, {session_preferences(), session_live_state()});
        char *text = join_lines(1);
        return text ? text : "";
    }
    std::vector<tool_hnd> tools;
};
