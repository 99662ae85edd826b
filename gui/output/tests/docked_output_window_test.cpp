// The docked form of the output window frame (the window procedure its engine class
// selects, the copy and save tool bar, the content as the centre pane) and the quit
// command every output window binds.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "engine/runtime/gui_services.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/output/wxPelgorOutputWindow.h"

namespace {

void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

// Counts the toolkit's failed assertions while it lives, where the toolkit would wait in
// a dialog for a click.
class CountedAsserts {
public:
    CountedAsserts() : m_previous(wxSetAssertHandler(&CountedAsserts::Handle)) { counted = 0; }
    ~CountedAsserts() { wxSetAssertHandler(m_previous); }
    int Count() const { return counted; }

private:
    static void Handle(const wxString &, int, const wxString &, const wxString &, const wxString &) { counted++; }
    static inline int counted = 0;
    wxAssertHandler_t m_previous;
};

class DockedOutputWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // any other failed assertion fails the test rather than wait in a dialog
        previous = wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond,
                                         const wxString &message) {
            ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion: " << cond.utf8_str() << " "
                                                  << message.utf8_str();
        });
        // the tool bar's icons come from the program's archive
        resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
        resources->Open();
        SetResourcesObject(resources);
    }
    static void TearDownTestSuite()
    {
        SetResourcesObject(nullptr);
        delete resources;
        resources = nullptr;
        wxSetAssertHandler(previous);
    }
    void TearDown() override
    {
        for (wxWindow *window : made) window->Destroy();
        made.clear();
        pump_events();
    }
    wxPelgorOutputWindow *Make(const wxString &engineClass, bool docked)
    {
        auto *window = new wxPelgorOutputWindow(nullptr, nullptr, wxS("Hosted"), engineClass, docked);
        made.push_back(window);
        return window;
    }
    // A multi-line text made in a frame of its own, as a classic window is made before its
    // host frame takes it.
    wxTextCtrl *Content()
    {
        auto *holder = new wxFrame(nullptr, wxID_ANY, wxS("holder"));
        made.push_back(holder);
        return new wxTextCtrl(holder, wxID_ANY, wxS("stock = INTEG(flow, 10)\nflow = stock * rate\n"),
                              wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    }

    static inline CResources *resources = nullptr;
    static inline wxAssertHandler_t previous = nullptr;
    std::vector<wxWindow *> made;
};

TEST_F(DockedOutputWindow, EngineClassNamesSelectTheClassicWindowProcedures)
{
    struct {
        const char *name;
        winemu::PelgorWindowProc procedure;
        int asserts;
    } const cases[] = {
        {"", nullptr, 0},
        {"Pelgor_text", text_window_proc, 0},
        {"Pelgor_graphics", graphics_window_proc, 0},
        {"Pelgor_spread", table_window_proc, 0},
        // a classic window the frame does not host
        {"Pelgor_ctext", nullptr, 1},
    };
    for (const auto &c : cases) {
        CountedAsserts asserts;
        wxPelgorOutputWindow *window = Make(wxString::FromUTF8(c.name), true);
        EXPECT_EQ(window->GetEngineWindowProc(), c.procedure) << c.name;
        EXPECT_EQ(asserts.Count(), c.asserts) << c.name;
        EXPECT_EQ(window->GetEngineClassName(), wxString::FromUTF8(c.name));
    }
}

TEST_F(DockedOutputWindow, CopyAndSaveToolsStandAboveTheContent)
{
    wxPelgorOutputWindow *window = Make(wxS("Pelgor_text"), true);
    EXPECT_TRUE(window->IsDocked());
    wxAuiManager *manager = wxAuiManager::GetManager(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(GetMessageText(key_dock_simulation).empty());
    wxAuiPaneInfo &bar_pane = manager->GetPane(GetMessageText(key_dock_simulation));
    ASSERT_TRUE(bar_pane.IsOk());
    EXPECT_TRUE(bar_pane.IsToolbar());
    EXPECT_EQ(bar_pane.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_FALSE(bar_pane.IsDockable());
    EXPECT_EQ(bar_pane.caption, GetMessageText(key_dock_simulation));
    auto *bar = wxDynamicCast(bar_pane.window, wxAuiToolBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetToolCount(), 2);
    const int icon = sketch_icon_size() / 2;
    struct {
        int key_label, key_help;
    } const tools[] = {{key_copy_tool, key_copy_tool}, {key_save_tool, key_help_save_output}};
    for (int i = 0; i < 2; i++) {
        wxAuiToolBarItem *tool = bar->FindToolByIndex(i);
        ASSERT_NE(tool, nullptr);
        EXPECT_FALSE(GetMessageText(tools[i].key_help).empty());
        EXPECT_EQ(tool->GetLabel(), GetMessageText(tools[i].key_label));
        EXPECT_EQ(tool->GetShortHelp(), GetMessageText(tools[i].key_help));
        wxBitmap bitmap = tool->GetBitmapFor(bar);
        ASSERT_TRUE(bitmap.IsOk()) << i;
        EXPECT_EQ(bitmap.GetWidth(), icon);
    }

    wxTextCtrl *content = Content();
    window->SetContentWindow(content);
    EXPECT_EQ(content->GetParent(), window);
    EXPECT_EQ(window->GetContentWindow(), content);
    wxAuiPaneInfo &centre = manager->GetPane(content);
    ASSERT_TRUE(centre.IsOk());
    EXPECT_EQ(centre.dock_direction, wxAUI_DOCK_CENTER);
    EXPECT_TRUE(centre.caption.empty());

    // the content fills the frame below the tool bar
    window->SetSize(wxSize(420, 240));
    window->Show();
    window->Raise();
    for (int i = 0; i < 30; i++) {
        pump_events();
        wxMilliSleep(10);
    }
    EXPECT_GE(content->GetPosition().y, bar->GetPosition().y + bar->GetSize().y);
    EXPECT_NEAR(content->GetSize().x, window->GetClientSize().x, 4);  // inside the pane border

    window->Refresh();
    window->Update();
    pump_events();
    wxRect area(window->GetScreenPosition(), window->GetSize());
    wxBitmap shot(area.width, area.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR) + wxS("/docked_output_window.png"), wxBITMAP_TYPE_PNG));
}

TEST_F(DockedOutputWindow, APlainFrameOnlyAdoptsItsContent)
{
    wxPelgorOutputWindow *window = Make(wxString(), false);
    EXPECT_FALSE(window->IsDocked());
    EXPECT_EQ(wxAuiManager::GetManager(window), nullptr);
    for (wxWindow *child : window->GetChildren()) EXPECT_EQ(wxDynamicCast(child, wxAuiToolBar), nullptr);
    wxTextCtrl *content = Content();
    window->SetContentWindow(content);
    EXPECT_EQ(content->GetParent(), window);
    EXPECT_EQ(window->GetContentWindow(), content);
}

TEST_F(DockedOutputWindow, AddNativeAUIWindowAssertsAndDocksTheContentAgain)
{
    wxPelgorOutputWindow *docked = Make(wxS("Pelgor_graphics"), true);
    wxTextCtrl *content = Content();
    docked->SetContentWindow(content);
    wxAuiManager *manager = wxAuiManager::GetManager(docked);
    ASSERT_NE(manager, nullptr);
    manager->DetachPane(content);
    ASSERT_FALSE(manager->GetPane(content).IsOk());
    {
        CountedAsserts asserts;
        docked->AddNativeAUIWindow(nullptr);
        EXPECT_EQ(asserts.Count(), 1);
    }
    EXPECT_EQ(manager->GetPane(content).dock_direction, wxAUI_DOCK_CENTER);
    // without content, and in the plain frame, only the assertion
    for (bool isDocked : {true, false}) {
        wxPelgorOutputWindow *empty = Make(wxString(), isDocked);
        CountedAsserts asserts;
        empty->AddNativeAUIWindow(nullptr);
        EXPECT_EQ(asserts.Count(), 1);
    }
}

// The application's close, counted instead of posted.
int closes_posted = 0;
void count_close() { closes_posted++; }

class OutputWindowQuit : public DockedOutputWindow {
protected:
    void SetUp() override
    {
        closes_posted = 0;
        was = gui_services.newgui_post_app_close;
        gui_services.newgui_post_app_close = count_close;
    }
    void TearDown() override
    {
        gui_services.newgui_post_app_close = was;
        DockedOutputWindow::TearDown();
    }
    static void Quit(wxWindow *window)
    {
        wxCommandEvent event(wxEVT_MENU, wxID_EXIT);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    void (*was)() = nullptr;
};

TEST_F(OutputWindowQuit, WithoutTheEngineQueueTheFrameClosesTheApplication)
{
    // no classic model window, so no queue for the engine's quit
    ASSERT_EQ(current_toolbar(), nullptr);
    for (bool docked : {false, true}) {
        closes_posted = 0;
        Quit(Make(wxString(), docked));
        EXPECT_EQ(closes_posted, 1) << docked;
    }
}

}  // namespace
