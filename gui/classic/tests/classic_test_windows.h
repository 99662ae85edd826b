// Test support for the classic windows on real toolkit windows: the screenshot routine, the
// classic main window or a plain main frame that the classic code takes as its owner, and a
// driver that answers a modal dialog.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/screenshots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

namespace classic_test {

// One screenshot routine for every test: tests here call it as their own.
using winemu_test::save_screenshot;

// The standard output of a shell command.
inline std::string run(const std::string &command)
{
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The text with each run of blanks, line feeds and tabs as one blank, none in front.
inline std::string blanks_run_together(const std::string &text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// The text of each page of the PostScript file, blanks run together.
inline std::vector<std::string> page_texts(const std::filesystem::path &ps)
{
    const std::filesystem::path pdf = std::filesystem::path(ps).replace_extension(".pdf");
    EXPECT_EQ(std::system(("ps2pdf '" + ps.string() + "' '" + pdf.string() + "'").c_str()), 0);
    std::vector<std::string> pages;
    std::string all = run("pdftotext '" + pdf.string() + "' -");
    std::string page;
    for (char c : all) {
        if (c == '\f') {
            pages.push_back(blanks_run_together(page));
            page.clear();
            continue;
        }
        page += c;
    }
    if (std::string last = blanks_run_together(page); !last.empty()) pages.push_back(last);
    return pages;
}

// A file's bytes as text ("" when it cannot be read).
inline std::string read_text(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A dialog item's text, and whether its control takes input.
inline std::string item_text(winemu::PelgorHandle dialog, int item)
{
    char text[512] = "";
    winemu::PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}
inline bool item_enabled(winemu::PelgorHandle dialog, int item)
{
    winemu::PelgorWindowRecord *w = winemu::PelgorWindowOf(winemu::PelgorGetDlgItem(dialog, item));
    return w && w->toolkit_window && w->toolkit_window->IsEnabled();
}
// What a click on a button, check box or radio button does (check >= 0 sets its state first).
inline void click(winemu::PelgorHandle dialog, int item, int check = -1)
{
    if (check >= 0) winemu::PelgorCheckDlgButton(dialog, item, check);
    winemu::SendMessageEmulation(dialog, winemu::wm_command, static_cast<uint64_t>(item), 0);
}
// What typing into a field does: the text, and the change notice the field sends.
inline void type(winemu::PelgorHandle dialog, int item, const char *text)
{
    winemu::PelgorSetDlgItemText(dialog, item, text);
    winemu::SendMessageEmulation(dialog, winemu::wm_command, static_cast<uint64_t>(item) | (768u << 16), 0);
}

// What the classic windows need of the engine before any is made: the message texts, and
// the sync objects through which engine commands start workers.
inline void start_window_engine()
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    if (!GV.worker_park_event) create_engine_sync_objects();
}

// The classic main window with its request slots open; given a width and height, shown at
// that size with its container laid out, as the classic start shows it (else hidden).
inline void make_main_window(int32_t width = 0, int32_t height = 0)
{
    ASSERT_EQ(create_main_window(), 1);
    winemu::PelgorOpenRequestSlots();
    if (width <= 0 || height <= 0) return;
    winemu::PelgorHandle main = classic_main_window();
    winemu::PelgorSetWindowPos(main, nullptr, 0, 0, width, height, 0);
    winemu::PelgorWindowOf(main)->toolkit_window->Show(true);
    winemu::PelgorShowWindow(main, 5);
    winemu::SendMessageEmulation(main, winemu::wm_size, 0, 0);
}

// The classic windows taken down, and the events their end left handled.
inline void take_down_main_window()
{
    using namespace std::chrono_literals;
    destroy_classic_windows();
    winemu_test::run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
}

// A shown main frame of a plain class, the owner of what the tests open.
class MainFrameTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            winemu::PelgorWindowClass record{};
            record.class_name = "classic_test_main";
            ASSERT_EQ(winemu::PelgorRegisterClass(&record), 1);
            registered = true;
        }
        main_frame = winemu::PelgorCreateWindow(0, "classic_test_main", "main", 0x10000000, 0, 0, 800, 600, nullptr, 0,
                                                nullptr, nullptr);
        ASSERT_NE(main_frame, nullptr);
        winemu::PelgorSetMainFrame(main_frame);
        winemu::PelgorOpenRequestSlots();
    }
    void TearDown() override
    {
        winemu::PelgorSetMainFrame(nullptr);
        winemu::PelgorDestroyWindow(main_frame);
        using namespace std::chrono_literals;
        winemu_test::run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    }
    winemu::PelgorHandle main_frame = nullptr;
};

// Runs open() while a timer answers the modal dialog that holds probe_item: act gets the
// dialog once it is drawn (a screenshot first when named); a dialog still open afterwards
// is cancelled. The result of open and whether act saw a dialog.
struct dialog_run {
    int64_t result = -1;
    bool seen = false;
};
inline dialog_run answer_dialog(int probe_item, const std::function<int64_t()> &open,
                                const std::function<void(winemu::PelgorHandle)> &act,
                                const char *screenshot = nullptr)
{
    dialog_run run;
    wxTimer driver;
    int ticks = 0;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        winemu::PelgorHandle dialog = winemu::PelgorModalDialog;
        if (!dialog || run.seen || !winemu::PelgorGetDlgItem(dialog, probe_item)) return;
        // a few ticks, so that a screenshot shows the dialog drawn
        if (++ticks < 8) return;
        run.seen = true;
        if (screenshot) save_screenshot(winemu::PelgorGetToolkitWindow(dialog), screenshot);
        act(dialog);
        if (winemu::PelgorModalDialog == dialog) winemu::SendMessageEmulation(dialog, winemu::wm_command, 2, 0);
    });
    driver.Start(60);
    run.result = open();
    driver.Stop();
    return run;
}

// An off-screen bitmap of width by height in the background colour, with a drawing
// context of the engine (in colour) around it.
struct canvas {
    canvas(int width, int height, const wxColour &background) : bitmap(width, height, 24)
    {
        memory.SelectObject(bitmap);
        memory.SetBackground(wxBrush(background));
        memory.Clear();
        device = winemu::PelgorMakeDC(nullptr, false, &memory);
        context = get_window_context(nullptr, device, device);
        context->colour = 1;
    }
    ~canvas()
    {
        release_draw_context(context);
        winemu::PelgorReleaseDCRecord(nullptr, device);
    }
    // What is drawn so far; also saved in the screenshot folder as name when one is given.
    wxImage image(const char *name = nullptr)
    {
        memory.SelectObject(wxNullBitmap);
        wxImage copy = bitmap.ConvertToImage();
        memory.SelectObject(bitmap);
        const std::string path = winemu_test::screenshot_path(name);
        if (!path.empty()) {
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
            copy.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
        }
        return copy;
    }
    wxBitmap bitmap;
    wxMemoryDC memory;
    winemu::PelgorHandle device = nullptr;
    tag_draw_context *context = nullptr;
};

}  // namespace classic_test
