// The fixture of the control panel page tests: a model with two views, a main window of
// its own (the host) and helpers that pump events, read lists and take screenshots.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/name_expressions.h"
#include "gui/app_support/resource_archive.h"
#include "gui/output/display_run_toggle.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/wxPelgorControlPanelHost.h"
#include "gui/output/wxPelgorDatasetManager.h"
#include "gui/output/wxPelgorVariableList.h"

namespace control_pages_test {

inline const char *model_text = R"({UTF-8}
Stock = INTEG(Flow, 100)
	~	widgets
	~		|

Flow = Rate * Stock
	~	widgets/Month
	~		|

Rate = 0.1
	~	1/Month
	~		|

Start = INITIAL(Stock)
	~	widgets
	~		|

rows: r1, r2
	~	
	~		|

cols: c1, c2, c3
	~	
	~		|

INITIAL TIME = 0
	~	Month
	~		|

FINAL TIME = 10
	~	Month
	~		|

TIME STEP = 1
	~	Month
	~		|

SAVEPER = TIME STEP
	~	Month
	~		|

\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Main
$192-192-192,0,Helvetica|12||0-0-0|128-0-0|0-128-0|0-0-128|64-64-64|96,96,100,0
10,1,Stock,300,200,80,40,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,Flow,400,230,40,11,8,3,0,0,-1,0,0,0,0,0,0,0,0,0
\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Flows
$192-192-192,0,Helvetica|12||0-0-0|128-0-0|0-128-0|0-0-128|64-64-64|96,96,100,0
10,1,Flow,400,230,40,11,8,3,0,0,-1,0,0,0,0,0,0,0,0,0
///---\\\
)";

inline void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

// The window's area of the screen as the X server shows it, for a look at the layout.
inline void save_screenshot(wxWindow *window, const char *name)
{
    window->Raise();
    window->Refresh();
    window->Update();
    // the toolkit draws list rows on its frame clock: give it a few frames
    for (int i = 0; i < 10; i++) {
        pump_events();
        wxMilliSleep(30);
    }
    wxRect area(window->GetScreenPosition(), window->GetSize());
    std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                          std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) +
                          " '" PELGOR_SHOT_DIR "/" + name + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

inline std::vector<std::string> items(wxListBox *list)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); i++) out.emplace_back(list->GetString(i).utf8_str());
    return out;
}

inline std::vector<std::string> display_runs(model_hnd model)
{
    std::vector<std::string> out;
    tag_model_settings *s = GetModelSettingsRecord(model);
    for (int i = 0; s && i < display_run_count(s); i++)
        out.emplace_back(settings_heap_text(s, display_run_entry(s, i)->name));
    return out;
}

inline uint32_t symbol(model_hnd model, const char *name)
{
    std::string text = name;
    return find_symbol(model, text.data(), 0);
}

// Gives var the two subscript ranges (row-major, count elements in all), as the model
// check records them.
inline void subscript(model_hnd model, const char *var, const char *range1, const char *range2, uint32_t count)
{
    std::string name = var;
    sym_entry(model, add_symbol(model, name.data(), 0, 0))->type = CONSTANT;
    tag_hblk_head **pool = model_head(model)->record_pool;
    uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *sub = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
    *sub = tag_sub_rec{};
    sub->n_dims = 2;
    sub->element_count = count;
    sub->ranges[0] = symbol(model, range1);
    sub->ranges[1] = symbol(model, range2);
    sub->strides[0] = 3;
    sub->strides[1] = 1;
    sym_entry(model, symbol(model, var))->subscripts = off;
}

// The main window's side of the pages: a frame, the model, the workbench variable and its
// history, and display-run toggles that can be refused as a live run refuses them.
class test_host : public wxPelgorControlPanelHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    wxString GetModelDirectory() override { return folder; }
    wxString GetModelFolder() override { return folder; }
    void SetWorkBenchVar(const wxString &name, bool) override
    {
        workbench = name;
        if (paused || (!history.empty() && history.back() == name)) return;
        history.push_back(name);
        if (historyPane) historyPane->UpdateControls(true);
    }
    int GetWorkbenchHistorySize() override { return static_cast<int>(history.size()); }
    wxString GetWorkbenchHistoryVar(int index) override { return history[static_cast<size_t>(index)]; }
    void PauseSelectionHistory() override { paused = true; }
    void ResumeSelectionHistory() override { paused = false; }
    void OnSelectionHistoryClear() override { history.clear(); }
    bool ToggleDisplayRun(const wxString &name) override
    {
        if (refuseUnload && find_display_run(model, name) >= 0) return false;
        return toggle_display_run(model, name) != toggle_failed;
    }
    bool IsRunInProgress() const override { return false; }
    void RefreshAll(int) override { refreshes++; }
    wxWindow *GetCommandWindow() override { return frame; }
    void ShowViewByName(const wxString &name) override { shownViews.push_back(name); }
    void MakeModelCurrent() override { session_use_model(model); }
    void URPoint(const wxString &description, int, int) override { undoPoints.push_back(description); }
    void OnCloseControlPanel() override {}

    model_hnd model = nullptr;
    wxString folder;
    wxString workbench;
    std::vector<wxString> history;
    bool paused = false;
    bool refuseUnload = false;
    int refreshes = 0;
    wxFrame *frame = nullptr;
    wxPelgorVariableList *historyPane = nullptr;
    std::vector<wxString> shownViews;
    std::vector<wxString> undoPoints;
};

class ControlPages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session_install();
        preferences.begin();
        started = engine_start(0, 1, "-N", 0) > 0;
        preferences.end();
        resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
        resources->Open();
        SetResourcesObject(resources);
    }
    static void TearDownTestSuite()
    {
        SetResourcesObject(nullptr);
        delete resources;
        resources = nullptr;
    }
    void SetUp() override
    {
        preferences.use();
        ASSERT_TRUE(started);
        std::ofstream(temp.file("m.mdl")) << model_text;
        ASSERT_EQ(chdir(temp.path().c_str()), 0);
        std::string path = temp.file("m.mdl");
        host.model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(host.model, nullptr);
        host.folder = wxString::FromUTF8(temp.path());
        host.frame = new wxFrame(nullptr, wxID_ANY, wxS("Control pages"), wxDefaultPosition, wxSize(900, 600));
        host.frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        host.frame->Bind(wxEVT_MENU, [this](wxCommandEvent &) { finds++; }, wxPelgorVariableList::find_workbench_command);
    }
    void TearDown() override
    {
        if (host.frame) host.frame->Destroy();
        for (int i = 0; i < 5; i++) {
            pump_events();
            wxMilliSleep(20);
        }
    }
    template <class page>
    page *show(page *p)
    {
        host.frame->GetSizer()->Add(p, 1, wxEXPAND);
        host.frame->Show();
        host.frame->Layout();
        for (int i = 0; i < 100 && !host.frame->IsShownOnScreen(); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        pump_events();
        return p;
    }
    void make_run(const char *name)
    {
        std::string command = std::string(PELGOR_CLI) + " run '" + temp.file("m.mdl") + "' --run " + name +
                              " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void command(wxWindow *target, wxEventType type)
    {
        wxCommandEvent event(type, target->GetId());
        event.SetEventObject(target);
        target->ProcessWindowEvent(event);
    }

    inline static bool started = false;
    static inline suite_preferences preferences;
    inline static CResources *resources = nullptr;
    test_support::temp_folder temp{"control_pages"};
    test_host host;
    int finds = 0;
};

}  // namespace control_pages_test
