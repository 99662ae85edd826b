// The frame window with its tool bar, made by class name, and the message box with its own
// button labels, on real windows under a private X server: the tool bar made once with its
// styles, a tool's picture from the art provider and its handler, the labels on the
// native buttons, the icon chosen when none is asked for, and each answer translated.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "engine/runtime/settings_file.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app/tests/native_windows.h"
#include "gui/app_support/wxPelgorFrameWindow.h"
#include "gui/app_support/wxPelgorMessageBox.h"
#include "gui/winemu/tests/screenshots.h"

namespace {

using namespace native_windows;

// The whole screen in the screenshot folder as name, once the windows have settled.
void screenshot(const char *name)
{
    if (winemu_test::screenshot_path(name).empty()) return;
    for (int i = 0; i < 30; i++) {
        wxYield();
        wxMilliSleep(10);
    }
    winemu_test::save_screenshot(name);
}

// Gives a picture of the requested size for one art id, and records the client asked for.
class test_art : public wxArtProvider {
public:
    static constexpr const char *id = "pelgor-test-tool";
    wxString client;

protected:
    wxBitmap CreateBitmap(const wxArtID &art, const wxArtClient &asked, const wxSize &size) override
    {
        if (art != wxASCII_STR(id)) return wxNullBitmap;
        client = asked;
        wxImage image(size.x > 0 ? size.x : 16, size.y > 0 ? size.y : 16);
        image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 200, 40, 40);
        return wxBitmap(image);
    }
};

class counting_frame : public wxPelgorFrameWindow {
public:
    int count = 0;
    void OnTool(wxEvent &) { count++; }
};

struct settings_line {
    explicit settings_line(const std::string &line)
    {
        char buffer[1100];
        path = engine_ini_path(buffer, 0);
        std::ofstream(path) << "[pelgor]\n" << line << "\n";
    }
    ~settings_line() { std::filesystem::remove(path); }
    std::string path;
};

TEST(FrameWindow, IsMadeByNameAndMakesItsToolBarOnce)
{
    wxObject *made = wxCreateDynamicObject(wxS("wxPelgorFrameWindow"));
    auto *frame = wxDynamicCast(made, wxPelgorFrameWindow);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, wxS("Tools")));
    EXPECT_EQ(frame->GetAuiToolBar(), nullptr);
    frame->EnsureToolBar();
    wxAuiToolBar *bar = frame->GetAuiToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParent(), frame);
    EXPECT_EQ(bar->GetWindowStyleFlag(), wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_OVERFLOW);
    frame->EnsureToolBar();
    EXPECT_EQ(frame->GetAuiToolBar(), bar);
    frame->Destroy();

    // with the labels preference on, the tools show their texts
    settings_line labels("IconLabels_NG=1,,,,");
    frame = new wxPelgorFrameWindow(nullptr, wxID_ANY, wxS("Tools"));
    frame->EnsureToolBar();
    EXPECT_EQ(frame->GetAuiToolBar()->GetWindowStyleFlag(),
              wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_OVERFLOW | wxAUI_TB_TEXT);
    frame->Destroy();
    wxYield();
}

TEST(FrameWindow, ToolsTakeTheArtProvidersPictureAndRunTheirHandler)
{
    auto *art = new test_art;
    wxArtProvider::Push(art);
    auto *frame = new counting_frame;
    ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, wxS("Tools")));
    auto handler = static_cast<wxPelgorFrameWindow::ToolHandler>(&counting_frame::OnTool);
    wxImage own(10, 10);
    frame->AddTool(wxID_HIGHEST + 1, wxS("Run"), wxBitmap(own), wxS("Run the model"), wxASCII_STR(test_art::id),
                   handler);
    frame->AddTool(wxID_HIGHEST + 2, wxS("Stop"), wxBitmap(own), wxS("Stop the run"), wxEmptyString, handler);
    wxAuiToolBar *bar = frame->GetAuiToolBar();
    ASSERT_NE(bar, nullptr) << "made by the first tool";
    bar->Realize();
    frame->Show();
    screenshot("frame_window.png");
    struct row {
        int n, id;
        const char *label, *help;
        int size;
    } rows[] = {
        {1, wxID_HIGHEST + 1, "Run", "Run the model", sketch_icon_size()},
        {2, wxID_HIGHEST + 2, "Stop", "Stop the run", 10},  // no art id: the given picture
    };
    for (const row &r : rows) {
        wxAuiToolBarItem *tool = bar->FindTool(r.id);
        ASSERT_NE(tool, nullptr) << "row " << r.n;
        EXPECT_EQ(tool->GetLabel(), wxString::FromUTF8(r.label)) << "row " << r.n;
        EXPECT_EQ(tool->GetShortHelp(), wxString::FromUTF8(r.help)) << "row " << r.n;
        EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL) << "row " << r.n;
        EXPECT_EQ(tool->GetBitmapBundle().GetDefaultSize(), wxSize(r.size, r.size)) << "row " << r.n;
    }
    EXPECT_EQ(art->client, wxS("wxART_TOOLBAR_C"));
    // the tool's command reaches the handler; another id does not
    wxCommandEvent click(wxEVT_TOOL, wxID_HIGHEST + 1);
    frame->ProcessWindowEvent(click);
    wxCommandEvent other(wxEVT_TOOL, wxID_HIGHEST + 9);
    frame->ProcessWindowEvent(other);
    EXPECT_EQ(frame->count, 1);
    frame->Destroy();
    wxArtProvider::Delete(art);
    wxYield();
}

// Answers the native message box with a response once it shows, after reading its
// buttons' labels and its kind of message.
class message_box_reader : public wxTimer {
public:
    explicit message_box_reader(int response, std::string shot = std::string())
        : m_response(response), m_shot(std::move(shot))
    {
        Start(50);
    }
    std::map<int, std::string> labels;  // by response
    int message_type = -1;              // GTK's: 0 information, 1 warning, 2 question, 3 error
    void Notify() override
    {
        void *box = find_visible_window("gtk_message_dialog_get_type");
        if (!box) return;
        Stop();
        if (!m_shot.empty()) screenshot(m_shot.c_str());
        auto widget_for = gtk_entry<void *(*)(void *, int)>("gtk_dialog_get_widget_for_response");
        auto label_of = gtk_entry<const char *(*)(void *)>("gtk_button_get_label");
        auto get = gtk_entry<void (*)(void *, const char *, ...)>("g_object_get");
        for (int r : {response_yes, response_no, response_ok, response_cancel}) {
            void *button = widget_for ? widget_for(box, r) : nullptr;
            if (button && label_of && label_of(button)) labels[r] = label_of(button);
        }
        if (get) get(box, "message-type", &message_type, nullptr);
        respond_native_dialog(box, m_response);
    }

private:
    int m_response;
    std::string m_shot;
};

TEST(MessageBox, ButtonsCarryTheGivenLabelsAndEachAnswerIsTranslated)
{
    constexpr int information = 0, question = 2, error = 3;
    struct row {
        int n;
        long style;
        int response, answer, icon;
    } rows[] = {
        {1, wxYES_NO | wxCANCEL, response_yes, wxYES, question},  // no icon asked: Yes makes it a question
        {2, wxYES_NO | wxCANCEL, response_no, wxNO, question},
        {3, wxYES_NO | wxCANCEL, response_cancel, wxCANCEL, question},
        {4, wxOK | wxCANCEL, response_ok, wxOK, information},     // without Yes: information
        {5, wxOK | wxCANCEL, response_cancel, wxCANCEL, information},
        {6, wxOK | wxICON_ERROR, response_ok, wxOK, error},       // an icon asked for stays
    };
    for (const row &r : rows) {
        message_box_reader reader(r.response, r.n == 1 ? "message_box_yes_no.png" : "");
        int answer = wxPelgorMessageBox(wxS("Keep the changes to the model?"), wxS("Closing"), wxS("Keep"),
                                        wxS("Discard"), wxS("Save it"), wxS("Back"), r.style, nullptr, 10, 10);
        EXPECT_EQ(answer, r.answer) << "row " << r.n;
        EXPECT_EQ(reader.message_type, r.icon) << "row " << r.n;
        if (r.style & wxYES) {
            EXPECT_EQ(reader.labels[response_yes], "Keep") << "row " << r.n;
            EXPECT_EQ(reader.labels[response_no], "Discard") << "row " << r.n;
        } else {
            EXPECT_EQ(reader.labels[response_ok], "Save it") << "row " << r.n;
        }
        if (r.style & wxCANCEL) {
            EXPECT_EQ(reader.labels[response_cancel], "Back") << "row " << r.n;
        }
    }
}

}  // namespace
