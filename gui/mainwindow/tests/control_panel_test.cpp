// The control panel in the running program: start-up pages from the settings, the page
// commands and the panel tool, closing tabs, the time-axis page on the model's settings,
// the placeholder page writing a number into an equation, and typed keys kept in the
// pages' fields while other windows pass them to the sketch.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_output.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/sketch/function_of.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorControlPanel.h"
#include "gui/output/wxPelgorCustomGraphControlPanelPane.h"
#include "gui/output/wxPelgorDatasetManager.h"
#include "gui/output/wxPelgorGraphScaling.h"
#include "gui/output/wxPelgorPlaceholderControlPanelPane.h"
#include "gui/output/wxPelgorTimeAxis.h"
#include "gui/output/wxPelgorVariableList.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace sketch_window_test;

const char *const equations = "Stock = INTEG(b, 1) ~ Widget ~|\n"
                              "b = 3 ~ Widget/Month ~|\n"
                              "a = A FUNCTION OF(b) ~~|\n"
                              "c = A FUNCTION OF(1234567, b) ~~|\n"
                              "d = b * 2 ~~|\n";

class ControlPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    // The start-up flags hold while the window is made: the panel comes with the model.
    void Open(std::initializer_list<int> first, std::initializer_list<int> second)
    {
        // the flags are this test's own: the preferences come back as the test ends
        size_t i = 0;
        for (int flag : first) set_preference(&tag_engine_preferences::control_panel_startup1, i++, flag);
        i = 0;
        for (int flag : second) set_preference(&tag_engine_preferences::control_panel_startup2, i++, flag);
        frame = new wxPelgorTopWindow();
        std::string text = std::string("{UTF-8}\n") + equations + control_lines + view_head + sketch_end;
        ASSERT_NE(show_model(frame, folder.file("model.mdl"), text), nullptr);
        ASSERT_NE(panel(), nullptr);
    }
    void TearDown() override
    {
        if (frame) {
            frame->Close(true);
            pump_events();
        }
    }

    wxPelgorControlPanel *panel() { return frame->GetControlPanel(); }
    // the notebook has a manager of its own for its tabs: the frame's is found from a tool bar
    wxAuiManager *manager() { return wxAuiManager::GetManager(frame->GetRunNameControl()); }
    wxAuiPaneInfo &pane() { return manager()->GetPane(panel()); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        pump_events();
    }
    void CloseTab(size_t index)
    {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, panel()->GetId());
        event.SetSelection(static_cast<int>(index));
        event.SetEventObject(panel());
        panel()->ProcessWindowEvent(event);
        pump_events();
    }
    std::vector<wxString> Tabs()
    {
        std::vector<wxString> tabs;
        for (size_t i = 0; i < panel()->GetPageCount(); i++) tabs.push_back(panel()->GetPageText(i));
        return tabs;
    }
    tag_model_settings *settings() { return settings_of(frame->GetModel()); }
    double setting(uint32_t byte) { return settings_value<double>(settings(), byte); }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(frame->GetModel(), text.data(), 0);
    }
    // The number an A FUNCTION OF equation carries; NaN when it has none.
    float number_of(const char *name)
    {
        tag_cause_list list;
        list_variable_causes_unsorted(frame->GetModel(), sym(name), &list);
        if (!list.has_number) return std::nanf("");
        float value;
        std::memcpy(&value, &list.number_bits, sizeof value);
        return value;
    }
    void SaveShot(const char *name)
    {
        frame->Refresh();
        frame->Update();
        // a check box whose value just changed fades to its new look for a moment: a shot
        // taken at once shows it half-way (pale)
        for (int i = 0; i < 12; i++) {
            pump_events();
            wxMilliSleep(40);
        }
        wxSize size = frame->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC memory(shot);
        wxClientDC client(frame);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
        memory.SelectObject(wxNullBitmap);
        shot.ConvertToImage().SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/" + name).c_str()),
                                       wxBITMAP_TYPE_PNG);
    }

    test_support::temp_folder folder{"control_panel"};
    wxPelgorTopWindow *frame = nullptr;
    // the axis page's check boxes write the axis labels' options: put back after each test
    struct kept_axis_labels {
        uint8_t before = session_axis_label_options();
        ~kept_axis_labels()
        {
            session_set_axis_label_options(0xff, false);
            session_set_axis_label_options(before, true);
        }
    } labels;
};

TEST_F(ControlPanel, StartUpPagesComeFromTheSettings)
{
    Open({0, 0, 1, 0}, {0, 0, 1, 0});
    EXPECT_EQ(Tabs(), (std::vector<wxString>{GetMessageText(key_time_axis_page), GetMessageText(key_placeholder_page)}));
    EXPECT_EQ(panel()->GetSelection(), 0);
    ASSERT_TRUE(pane().IsOk());
    EXPECT_FALSE(pane().IsShown());  // hidden until a command shows it
    frame->Close(true);
    pump_events();
    // with no page asked for the datasets page is, and the setting says so from now on
    Open({0, 0, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(session_preferences().control_panel_startup1[0], 1);
    EXPECT_EQ(Tabs(), std::vector<wxString>{GetMessageText(key_datasets_tab)});
    EXPECT_NE(panel()->GetDatasetsPage(), nullptr);
}

TEST_F(ControlPanel, PageCommandsShowTheirPagesAndClosingTabs)
{
    Open({0, 0, 0, 0}, {0, 0, 0, 0});
    Command(id_control_page_first + 1);  // 6277: variables
    EXPECT_TRUE(pane().IsShown());
    ASSERT_NE(panel()->GetVariablesPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), static_cast<wxWindow *>(panel()->GetVariablesPage()));
    SaveShot("control_panel_variables.png");
    Command(id_control_page_first);  // 6276: datasets
    EXPECT_EQ(panel()->GetCurrentPage(), static_cast<wxWindow *>(panel()->GetDatasetsPage()));
    SaveShot("control_panel_datasets.png");
    Command(id_control_page_first + 3);  // 6279: time axis
    EXPECT_TRUE(pane().IsShown());
    ASSERT_NE(panel()->GetTimeAxisPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), panel()->GetTimeAxisPage());
    Command(id_control_page_last);  // 6282: placeholders
    ASSERT_NE(panel()->GetPlaceholderPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), panel()->GetPlaceholderPage());
    // a second command keeps the page and selects it again
    wxPelgorTimeAxis *axis = panel()->GetTimeAxisPage();
    Command(id_control_page_first + 3);
    EXPECT_EQ(panel()->GetTimeAxisPage(), axis);
    EXPECT_EQ(panel()->GetCurrentPage(), axis);
    // times of a ten-month run, so that the thumbs stand apart
    tag_model_state_fields *st = model_state_fields(settings());
    st->range_start = st->range_first_saved = 0, st->range_end = st->range_last_saved = 10;
    set_settings_value<double>(settings(), settings_axis_end_byte, 10);
    set_settings_value<double>(settings(), settings_current_time_byte, 4);
    axis->UpdateControls();
    SaveShot("control_panel_time_axis.png");
    Command(id_control_page_last);
    SaveShot("control_panel_placeholders.png");

    // closing one of two tabs destroys its page; showing it again makes a new last tab
    size_t tabs = panel()->GetPageCount();
    CloseTab(static_cast<size_t>(panel()->GetPageIndex(panel()->GetTimeAxisPage())));
    EXPECT_EQ(panel()->GetTimeAxisPage(), nullptr);
    EXPECT_EQ(panel()->GetPageCount(), tabs - 1);
    Command(id_control_page_first + 3);
    ASSERT_NE(panel()->GetTimeAxisPage(), nullptr);
    EXPECT_EQ(panel()->GetPageIndex(panel()->GetTimeAxisPage()), static_cast<int>(tabs - 1));

    // the last tab hides the pane instead and stays; its floating place is kept
    while (panel()->GetPageCount() > 1) CloseTab(0);
    EXPECT_EQ(panel()->GetDatasetsPage(), nullptr);
    EXPECT_EQ(panel()->GetVariablesPage(), nullptr);
    pane().Float().FloatingPosition(120, 140).FloatingSize(500, 420);
    manager()->Update();
    pump_events();
    // the manager may widen the floating frame to the panel's minimum size
    wxPoint place = pane().floating_pos;
    wxSize size = pane().floating_size;
    ASSERT_GE(size.x, 500);
    CloseTab(0);
    EXPECT_FALSE(pane().IsShown());
    EXPECT_EQ(panel()->GetPageCount(), 1u);
    const int32_t *coords = session_preferences().control_panel_coords;
    EXPECT_EQ(wxRect(coords[0], coords[1], coords[2], coords[3]), wxRect(place, size));

    // the panel tool shows and hides the pane
    Command(id_control_panel);
    EXPECT_TRUE(pane().IsShown());
    Command(id_control_panel);
    EXPECT_FALSE(pane().IsShown());
    // its settings dialog is offered
    EXPECT_TRUE(frame->GetMainMenuBar()->IsCommandBuilt(id_control_panel_settings));
}

TEST_F(ControlPanel, ViewsGraphScalingAndCustomGraphPagesDockInTheWindow)
{
    Open({0, 0, 0, 0}, {0, 0, 0, 0});
    Command(id_variables_page);  // 6112 opens the views page
    ASSERT_NE(panel()->GetViewsPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), static_cast<wxWindow *>(panel()->GetViewsPage()));
    EXPECT_EQ(panel()->GetViewsPage()->GetList()->GetCount(), 1u);
    SaveShot("control_panel_views.png");
    Command(id_control_page_first + 4);  // 6280: graph scaling
    ASSERT_NE(panel()->GetGraphScalingPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), static_cast<wxWindow *>(panel()->GetGraphScalingPage()));
    SaveShot("control_panel_graph_scaling.png");
    Command(id_control_page_first + 5);  // 6281: custom graphs
    ASSERT_NE(panel()->GetCustomGraphsPage(), nullptr);
    EXPECT_EQ(panel()->GetCurrentPage(), static_cast<wxWindow *>(panel()->GetCustomGraphsPage()));
    EXPECT_TRUE(panel()->GetCustomGraphsPage()->GetListedNames().empty());
    SaveShot("control_panel_custom_graphs.png");
    // the custom graph page's own pane manager goes with its tab
    CloseTab(static_cast<size_t>(panel()->GetPageIndex(panel()->GetCustomGraphsPage())));
    EXPECT_EQ(panel()->GetCustomGraphsPage(), nullptr);
    CloseTab(static_cast<size_t>(panel()->GetPageIndex(panel()->GetViewsPage())));
    EXPECT_EQ(panel()->GetViewsPage(), nullptr);
    EXPECT_EQ(panel()->GetPageCount(), 2u);
}

TEST_F(ControlPanel, PlaceholderNumberIsSavedInTheEquation)
{
    Open({0, 0, 0, 0}, {0, 0, 1, 0});
    wxPelgorPlaceholderControlPanelPane *page = panel()->GetPlaceholderPage();
    ASSERT_NE(page, nullptr);
    wxGrid *grid = page->GetGrid();
    // only the auxiliaries still A FUNCTION OF their causes; without a number the name
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetRowLabelValue(0), wxS("a"));
    EXPECT_EQ(grid->GetCellValue(0, 0), wxS("a"));
    EXPECT_EQ(grid->GetRowLabelValue(1), wxS("c"));
    EXPECT_EQ(grid->GetCellValue(1, 0), wxS("1.23457e+06"));

    auto type = [&](int row, const wxString &text) {
        grid->SetCellValue(row, 0, text);
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, 0);
        grid->ProcessWindowEvent(changed);
        pump_events();
    };
    EXPECT_TRUE(std::isnan(number_of("a")));
    type(0, wxS("2.5"));
    EXPECT_EQ(number_of("a"), 2.5f);
    EXPECT_TRUE(frame->IsModified());
    type(1, wxS("many"));  // no number: the model keeps what it had
    EXPECT_EQ(number_of("c"), 1234567.0f);
    // the page shows the stored number after a refresh
    frame->RefreshAll(0);
    EXPECT_EQ(grid->GetCellValue(0, 0), wxS("2.5"));
}

TEST_F(ControlPanel, TimeAxisPageSetsTheSettingsTimesAndLabelFlags)
{
    Open({0, 0, 1, 0}, {0, 0, 0, 0});
    tag_model_state_fields *st = model_state_fields(settings());
    st->range_start = 0, st->range_end = 100, st->range_first_saved = -10, st->range_last_saved = 120;
    set_settings_value<double>(settings(), settings_axis_start_byte, 0);
    set_settings_value<double>(settings(), settings_axis_end_byte, 100);
    set_settings_value<double>(settings(), settings_current_time_byte, 50.75);
    wxPelgorTimeAxis *page = panel()->GetTimeAxisPage();
    ASSERT_NE(page, nullptr);
    page->UpdateControls();
    EXPECT_EQ(page->GetAxisChoice()->GetStringSelection(), wxS("Time"));
    EXPECT_EQ(page->GetStartSpin()->GetMin(), -10);
    EXPECT_EQ(page->GetEndSpin()->GetMax(), 120);
    EXPECT_EQ(page->GetCurrentSpin()->GetValue(), 50);  // fractions truncated
    EXPECT_EQ(page->GetSlider()->GetCurrentValue(), 50);

    page->GetStartSpin()->SetValue(7);
    wxSpinEvent spun(wxEVT_SPINCTRL, page->GetStartSpin()->GetId());
    spun.SetEventObject(page->GetStartSpin());
    page->GetStartSpin()->ProcessWindowEvent(spun);
    EXPECT_EQ(setting(settings_axis_start_byte), 7);

    wxCommandEvent slid(wxEVT_SLIDER, page->GetSlider()->GetId());
    slid.SetEventObject(page->GetSlider());
    slid.SetInt(2);
    slid.SetExtraLong(90);
    page->GetSlider()->ProcessWindowEvent(slid);
    EXPECT_EQ(setting(settings_axis_end_byte), 90);
    EXPECT_EQ(page->GetEndSpin()->GetValue(), 90);

    // the reset button goes to the runs' range, then to the saved range and back
    auto reset = [&] {
        wxCommandEvent press(wxEVT_BUTTON, page->GetResetButton()->GetId());
        press.SetEventObject(page->GetResetButton());
        page->GetResetButton()->ProcessWindowEvent(press);
    };
    reset();
    EXPECT_EQ(setting(settings_axis_start_byte), 0);
    EXPECT_EQ(setting(settings_axis_end_byte), 100);
    EXPECT_EQ(setting(settings_current_time_byte), 100);
    reset();
    EXPECT_EQ(setting(settings_axis_start_byte), -10);
    EXPECT_EQ(setting(settings_axis_end_byte), 120);
    EXPECT_EQ(setting(settings_current_time_byte), 120);
    reset();
    EXPECT_EQ(setting(settings_axis_end_byte), 100);

    auto click = [&](wxCheckBox *box, bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on);
        box->ProcessWindowEvent(event);
    };
    // both parts of the label on, through the page's own check boxes
    click(page->GetNameCheck(), true);
    click(page->GetUnitsCheck(), true);
    EXPECT_EQ(session_axis_label_options(), 0);
    click(page->GetNameCheck(), false);
    click(page->GetUnitsCheck(), false);
    EXPECT_EQ(session_axis_label_options(), 3);
    click(page->GetNameCheck(), true);
    EXPECT_EQ(session_axis_label_options(), 2);
    page->UpdateControls();
    EXPECT_TRUE(page->GetNameCheck()->GetValue());
    EXPECT_FALSE(page->GetUnitsCheck()->GetValue());
}

TEST_F(ControlPanel, KeysTypedInThePagesFieldsStayThere)
{
    Open({0, 0, 1, 0}, {0, 0, 1, 0});
    Command(id_control_page_first + 3);
    wxPelgorTimeAxis *page = panel()->GetTimeAxisPage();
    ASSERT_NE(page, nullptr);
    auto alt_arrow = [&](wxWindow *window) {
        int level = frame->GetSketchSpecific()->hide_level;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = level > 0 ? WXK_UP : WXK_DOWN;
        key.m_altDown = true;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
        return frame->GetSketchSpecific()->hide_level != level;
    };
    // the sketch's Alt+arrow changes the hide level, except in a field or a grid
    EXPECT_FALSE(alt_arrow(page->GetStartSpin()));
    EXPECT_FALSE(alt_arrow(frame->GetRunNameControl()));
    EXPECT_FALSE(alt_arrow(panel()->GetPlaceholderPage()->GetGrid()->GetGridWindow()));
    EXPECT_TRUE(alt_arrow(page));
    EXPECT_TRUE(alt_arrow(panel()));
}

}  // namespace
