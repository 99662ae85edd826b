// Clicks on the sketch panel in a bare frame under a private X server, its events sent one
// after the other with no paint and no pending events served between them, as a fast user or
// a busy machine delivers them: a click right after a change of the sketch, before the
// toolkit has painted it; a click on a word that an arrow's handle covers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/sketch/structure_paste.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/name_expressions.h"
#include "gui/app/tests/bare_app_tests.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

// A host that shows one model's first view with one tool and no run.
class test_host : public wxPelgorSketchHost {
public:
    tag_model_window_part part;
    int tool = sketch_tool_move;
    tag_model_window_part *GetSketchSpecific() override { return &part; }
    int GetSketchToolID() override { return tool; }
    int GetRunMode() override { return 0; }
    bool IsOldSketchActive() override { return false; }
    void SwitchToView(int) override {}
    void SetHideLevel(int) override {}
};

// Two words, a at (100,100) and b at (300,100), each 40 by 20 units.
const char *const model_text =
    "{UTF-8}\na = 1 ~~|\nb = 2 ~~|\n"
    "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
    "SAVEPER = TIME STEP ~ Month ~|\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
    "$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n"
    "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
    "///---\\\\\\\n";

void pump()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

class SketchClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = folder.file("model.mdl");
        test_support::write_file(path, ModelText());
        model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(load_working_view(&host.part, model, 0), 1);
        host.part.sketch_ready = true;
        frame = new wxFrame(nullptr, wxID_ANY, wxS("sketch clicks"), wxDefaultPosition, wxSize(700, 400));
        panel = new wxPelgorSketchPanel(frame, &host, 0);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, wxSizerFlags(1).Expand());
        frame->SetSizer(sizer);
        frame->Show();
        // a press captures the mouse, which needs the window on screen
        for (int i = 0; i < 100 && !panel->IsShownOnScreen(); i++) {
            pump();
            wxMilliSleep(20);
        }
        ASSERT_TRUE(panel->IsShownOnScreen());
        panel->ResetVirtualSize();
        panel->Refresh();
        panel->Update();
        pump();
        ASSERT_FALSE(panel->GetRegions().empty()) << "the first paint drew no words";
    }
    virtual const char *ModelText() const { return model_text; }
    void TearDown() override
    {
        if (frame) frame->Destroy();
        pump();
        release_kept_structure();
        if (model) free_model(model, 0);
    }

    // Sent straight to the panel, as the toolkit hands it the queued input; nothing painted.
    void Send(wxEventType type, const wxPoint &sketch)
    {
        wxMouseEvent event(type);
        const wxPoint p = panel->LogicalToDevice(sketch);
        event.m_x = p.x;
        event.m_y = p.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    void Click(const wxPoint &sketch)
    {
        Send(wxEVT_LEFT_DOWN, sketch);
        Send(wxEVT_LEFT_UP, sketch);
    }
    void Drag(const wxPoint &from, const wxPoint &to)
    {
        Send(wxEVT_LEFT_DOWN, from);
        for (int k = 1; k <= 4; k++)
            Send(wxEVT_MOTION, wxPoint(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4));
        Send(wxEVT_LEFT_UP, to);
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    std::set<int> Selection() const { return {panel->GetSelection().begin(), panel->GetSelection().end()}; }

    test_support::temp_folder folder{"sketch_click"};
    model_hnd model = nullptr;
    test_host host;
    wxFrame *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
};

// How word a is moved 60 units right before the click, where the click falls and what it
// leaves selected.
struct move_then_click {
    bool by_keys;  // six Right keys on the selected word, else a drag
    wxPoint click;
    std::set<int> selected;
};

void PrintTo(const move_then_click &row, std::ostream *out)
{
    *out << (row.by_keys ? "keys" : "drag") << ", click at " << row.click.x << "," << row.click.y;
}

class SketchClickAfterMove : public SketchClick, public ::testing::WithParamInterface<move_then_click> {};

// Clicked at once after the move: at its new place the click selects the word and the copy
// that follows takes it; at its old place the click finds empty sketch and the copy nothing.
TEST_P(SketchClickAfterMove, HitsTheWordWhereItIsNow)
{
    const move_then_click &row = GetParam();
    if (row.by_keys) {
        Click({100, 100});
        ASSERT_EQ(Selection(), std::set<int>{1});
        panel->Refresh();
        panel->Update();
        for (int k = 0; k < 6; k++) Key(WXK_RIGHT);
    } else {
        Drag({100, 100}, {160, 100});
    }
    ASSERT_EQ(GetSketchNode(part_view(&host.part), 1)->x, 160);
    Click(row.click);
    EXPECT_EQ(Selection(), row.selected);
    panel->CopyCommand();
    EXPECT_EQ(kept_structure().model != nullptr, !row.selected.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, SketchClickAfterMove,
                         ::testing::Values(move_then_click{false, {160, 100}, {1}},  // 0: dragged, new place
                                           move_then_click{true, {160, 100}, {1}},   // 1: keys, new place
                                           move_then_click{false, {100, 100}, {}},   // 2: dragged, old place
                                           move_then_click{true, {100, 100}, {}}));  // 3: keys, old place

// Three words in a row, a, c and b, and an arrow from a to b that passes under c, its
// bending handle (not shown while the arrow is not selected) halfway, on c's text.
class SketchClickUnderHandle : public SketchClick {
protected:
    const char *ModelText() const override
    {
        return "{UTF-8}\na = 1 ~~|\nb = a ~~|\nc = 3 ~~|\n"
               "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
               "SAVEPER = TIME STEP ~ Month ~|\n"
               "\\\\\\---/// Sketch information - do not modify anything except names\n"
               "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
               "$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n"
               "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
               "10,3,c,200,100,20,10,8,3,0,0,-1,0,0,0\n1,4,1,2,0,0,0,0,0,64,0,-1--1--1,,1|(193,100)|\n"
               "///---\\\\\\\n";
    }
};

TEST_F(SketchClickUnderHandle, AClickOnTheTextSelectsTheWordAndTheShownHandleStaysTheArrows)
{
    const tag_arrow_point handle = arrow_points(sketch_arrow(part_view(&host.part), 4))[0];
    ASSERT_LT(std::abs(handle.x - 200), 12);
    ASSERT_EQ(handle.y, 100);
    // 1: the middle of c's text, under the hidden handle
    Click({200, 100});
    EXPECT_EQ(Selection(), std::set<int>{3});
    // 2: beside c's box the handle's square still takes the arrow
    Click({handle.x, 89});
    EXPECT_EQ(Selection(), std::set<int>{4});
    // 3: once the arrow is selected its handle is drawn, and a click on it is the handle's
    panel->Refresh();
    panel->Update();
    pump();
    Click({handle.x, handle.y});
    EXPECT_EQ(Selection(), std::set<int>{4});
}

}  // namespace

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            session_install();
            set_quiet_messages(1);
            if (engine_start(0, 1, "-N", 0) <= 0) return false;
            if (!compile_name_expressions() || LoadResourceStrings(0, nullptr) != 1) return false;
            RebuildMessageMaps();
            return true;
        },
        [] { release_name_expressions(); });
}
