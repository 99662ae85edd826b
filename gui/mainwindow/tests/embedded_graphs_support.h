// Shared steps of the sketch graph tests: the fixture model with its object numbers, runs,
// live runs and the values of the fixture's stock worked out by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/textctrl.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/live_requests.h"
#include "gui/test_support/live_test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace embedded_graphs {

using namespace program_test;

// Objects of the fixture: the words, the constants and the output objects (Graph tool,
// Table tool, a tool that does not exist).
constexpr int inventory_word = 1, production_word = 4, shipments_word = 9;
constexpr int shipping_time_word = 12, production_rate_word = 15;
constexpr int graph_object = 18, table_object = 19, unknown_tool_object = 20;

inline void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

inline void settle_until(const std::function<bool()> &done)
{
    for (int i = 0; i < 500 && !done(); i++) {
        run_pending_events();
        wxMilliSleep(10);
    }
    run_pending_events();
}

inline int display_runs() { return display_run_count(settings_of(frame()->GetModel())); }

// Simulates into run name and waits until the run is shown.
inline void simulate(const wxString &name)
{
    const int before = display_runs();
    frame()->GetRunNameControl()->ChangeValue(name);
    command(id_simulate);
    settle_until([&]() { return display_runs() > before && !frame()->IsWaiting(); });
}

inline wxPelgorSketchPanel *panel() { return frame()->GetSketchPanel(); }

inline wxPelgorGraphWidget *embedded_graph(int index)
{
    auto found = panel()->GetEmbeddedWindows().find(index);
    return found == panel()->GetEmbeddedWindows().end() ? nullptr : dynamic_cast<wxPelgorGraphWidget *>(found->second);
}

inline wxPelgorTableWidget *embedded_table(int index)
{
    auto found = panel()->GetEmbeddedWindows().find(index);
    return found == panel()->GetEmbeddedWindows().end() ? nullptr : dynamic_cast<wxPelgorTableWidget *>(found->second);
}

class EmbeddedGraphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_embedded_graph.mdl",
                                    folder.file("inventory.mdl")));
    }
    void TearDown() override
    {
        if (frame()->IsLiveSimulationOn()) program_test::stop_live_keeping_the_model([] { command(id_stop_live); });
        if (frame()->ShowsBehaviour()) command(id_show_behavior);
        close_shown_model();
    }
    test_support::temp_folder folder{"embedded_graphs"};
};

// The main window as the screen shows it, into the build folder under name; without
// settle, as the last paint left it (a live run under way goes on meanwhile).
inline void save_shot(const char *name, bool settle = true)
{
    wxWindow *window = frame();
    window->Refresh();
    window->Update();
    for (int i = 0; i < (settle ? 20 : 0); i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxRect area = window->GetScreenRect();
    wxBitmap shot(area.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    shot.ConvertToImage().SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/" + name).c_str()),
                                   wxBITMAP_TYPE_PNG);
}

}  // namespace embedded_graphs
