// The preference commands of the main window in the running program: the tool bars' menu
// item opens the preferences at the Tool Bars page alone, and View > View Defaults edits
// the current view and records an undo point only when accepted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbook.h>
#include <wx/menu.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/preference_table.h"
#include "gui/app/tests/screen_shot.h"
#include "engine/sketch/sketch_view.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"
#include "gui/settings/wxPelgorViewDefaultsDialog.h"
#include "gui/sketch/model_window_part.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace sketch_window_test;

// The shown dialog of type T among the top-level windows, or null.
template <typename T>
T *shown_dialog()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dialog = dynamic_cast<T *>(window); dialog && dialog->IsModal()) return dialog;
    return nullptr;
}

class PreferenceCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string text = std::string("{UTF-8}\na = 1 ~~|\n") + control_lines + view_head +
                           "10,1,a,100,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" + sketch_end;
        frame = new wxPelgorTopWindow();
        ASSERT_NE(show_model(frame, folder.file("prefs.mdl"), text), nullptr);
        frame->UpdateCommandStates();
    }
    void TearDown() override
    {
        wxPelgorTopWindow::SetPopupMenuHookForTest(nullptr);
        if (frame) {
            // a changed model would ask whether to save it
            frame->CloseModel(nullptr, false);
            frame->Close(true);
            pump_events();
        }
    }
    // Chooses 6077 from the menu a right click on bar shows; the pages of the dialog it
    // opened (closed again at once), or -1 when none opened.
    int ToolbarPreferencesPages(wxWindow *bar, wxEventType type)
    {
        bool offered = false;
        wxPelgorTopWindow::SetPopupMenuHookForTest([&](wxMenu *menu) {
            wxMenuItem *item = menu->FindItem(id_toolbar_preferences);
            offered = item && item->IsEnabled();
            if (!offered) return;
            wxCommandEvent choose(wxEVT_MENU, id_toolbar_preferences);
            choose.SetEventObject(menu);
            if (!menu->ProcessEvent(choose)) frame->ProcessWindowEvent(choose);
        });
        int pages = -1;
        program_test::after_timer answer([&]() {
            if (auto *dialog = shown_dialog<wxPelgorSettings_Dialog>()) {
                pages = static_cast<int>(dialog->GetBook()->GetPageCount());
                dialog->Close();
            }
        });
        answer.Start(100);
        wxAuiToolBarEvent click(type, bar->GetId());
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
        pump_events();
        EXPECT_TRUE(offered);
        return pages;
    }

    test_support::temp_folder folder{"preference-commands"};
    wxPelgorTopWindow *frame = nullptr;
};

TEST_F(PreferenceCommands, ToolBarMenusOpenTheToolBarsPageAlone)
{
    EXPECT_EQ(ToolbarPreferencesPages(frame->GetAnalysisToolBar(), wxEVT_AUITOOLBAR_RIGHT_CLICK), 1);
    EXPECT_EQ(ToolbarPreferencesPages(frame->GetSketchToolBar(), wxEVT_AUITOOLBAR_RIGHT_CLICK), 1);
}

TEST_F(PreferenceCommands, ViewDefaultsAcceptedIsOneUndoPoint)
{
    tag_view_record *view = view_record(part_view(frame->GetSketchSpecific()));
    ASSERT_NE(view, nullptr);
    const int points = frame->GetUndoPoints().Count();
    // Cancel first: nothing changes, no point
    program_test::after_timer cancel([&]() {
        if (auto *dialog = shown_dialog<wxPelgorViewDefaultsDialog>()) {
            dialog->m_automatic[0]->SetValue(false);
            wxCommandEvent event(wxEVT_BUTTON);
            dialog->OnCancel(event);
        }
    });
    cancel.Start(100);
    wxCommandEvent command(wxEVT_MENU, id_view_defaults);
    frame->ProcessWindowEvent(command);
    cancel.Stop();
    pump_events();
    EXPECT_EQ(view->colours[0], -1);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points);

    program_test::after_timer accept([&]() {
        if (auto *dialog = shown_dialog<wxPelgorViewDefaultsDialog>()) {
            dialog->m_automatic[0]->SetValue(false);
            dialog->m_colourButtons[0]->SetBackgroundColour(wxColour(10, 20, 30));
            wxCommandEvent event(wxEVT_BUTTON);
            dialog->OnOK(event);
        }
    });
    accept.Start(100);
    frame->ProcessWindowEvent(command);
    accept.Stop();
    pump_events();
    EXPECT_EQ(view->colours[0], 0x1E140A);
    ASSERT_EQ(frame->GetUndoPoints().Count(), points + 1);
    EXPECT_FALSE(frame->GetUndoPoints().Current()->m_description.empty());
}

// A main window made after a start with "IconLabels_NG" on in the settings file shows the
// labels under the tools of its simulation, sketch and analysis tool bars.
TEST(ToolBarLabels, TheStoredPreferenceLabelsEveryBarOfANewMainWindow)
{
    char path[4096];
    engine_ini_path(path, 0);
    const bool had = std::filesystem::exists(path);
    const std::string kept = had ? test_support::read_file(path) : std::string();
    test_support::write_file(path, kept + "\nIconLabels_NG=1,,,,\n");
    // what the program does at start: read the file, take the preferences, let it go
    bool loaded_here = !ini_table_loaded() && read_ini_file(nullptr, nullptr, -1) == 1;
    read_preferences();
    if (loaded_here) write_ini_file(0);
    ASSERT_EQ(session_preferences().icon_labels_ng, 1);

    test_support::temp_folder folder{"tool-bar-labels"};
    std::string text = std::string("{UTF-8}\na = 1 ~~|\n") + control_lines + view_head +
                       "10,1,a,100,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" + sketch_end;
    auto *frame = new wxPelgorTopWindow();
    EXPECT_NE(show_model(frame, folder.file("labels.mdl"), text), nullptr);
    frame->UpdateCommandStates();
    pump_events();
    screen_shot::save(frame, "tool_bar_labels.png");
    const struct {
        const char *name;
        wxAuiToolBar *bar;
    } bars[] = {{"simulation", frame->GetSimulationToolBar()},
                {"sketch", frame->GetSketchToolBar()},
                {"analysis", frame->GetAnalysisToolBar()}};
    for (const auto &b : bars) {
        ASSERT_NE(b.bar, nullptr) << b.name;
        EXPECT_TRUE(b.bar->HasFlag(wxAUI_TB_TEXT)) << b.name;
        bool labelled = false;
        for (size_t i = 0; i < b.bar->GetToolCount(); i++)
            labelled |= b.bar->FindToolByIndex(static_cast<int>(i))->GetKind() != wxITEM_SEPARATOR &&
                        !b.bar->FindToolByIndex(static_cast<int>(i))->GetLabel().empty();
        EXPECT_TRUE(labelled) << b.name << " has no tool with a label";
    }
    frame->CloseModel(nullptr, false);
    frame->Close(true);
    pump_events();

    set_preference(&tag_engine_preferences::icon_labels_ng, 0);
    if (had) test_support::write_file(path, kept);
    else std::filesystem::remove(path);
}

}  // namespace
