// Engine text into text windows: open, add a line, write text. Lines for a window the
// user has closed meanwhile, or for a window that is no text window, go where they went
// before text windows existed: the message report.
#include "gui/app/text_window_services.h"

#include <cstring>
#include <string>

#include "engine/runtime/gui_services.h"
#include "gui/app_support/message_report.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/text_window_bridge.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {

// Each call of the engine's text writer is one line, its end already taken off: a line
// feed inside still starts a line, so "text\n" is the text and an empty line (a listing's
// blank line after a paragraph), and an empty text is an empty line.
void write_lines(wxPelgorTextWindow *window, const std::string &text)
{
    size_t from = 0;
    for (;;) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        newgui_text_window_add_line(window, text.substr(from, to - from).c_str());
        if (to == text.size()) break;
        from = to + 1;
    }
}

// The engine's tools open a listed window, found again by its title, that shows every
// line as it comes (the engine has no call that would end a held listing).
void *open_window(const char *title, int, int, int, int, int, const char *window_title)
{
    std::string name = window_title && *window_title ? window_title : (title ? title : "");
    wxPelgorTextWindow *window = nullptr;
    wxGetApp().RunOnMainThread([&]() {
        window = newgui_create_text_window(wxGetApp().GetMainTopWindow(true), app_workbench_setter(), name.c_str(),
                                           nullptr, 1, 0);
        return 1;
    });
    return window;
}

void add_line(void *window, const char *text)
{
    std::string line = text ? text : "";
    if (!window || window == message_report_window_token()) {
        message_report_add_line(window, line.c_str());
        return;
    }
    int shown = wxGetApp().RunOnMainThread([&]() {
        if (!wxPelgorTextWindow::IsLive(window)) return 0;
        newgui_text_window_add_line(static_cast<wxPelgorTextWindow *>(window), line.c_str());
        return 1;
    });
    if (!shown) message_report_add_line(window, line.c_str());
}

int write_text(int length, void *window, int flag, int raw, const char *text)
{
    if (!text) return 0;
    // the message window's lines are whole: the length only hints at their size
    if (window == message_report_window_token()) {
        if (message_report_is_command_echo(text)) return 0;
        return message_report_add_text(-1, window, flag, raw, text);
    }
    if (!window) return message_report_add_text(length, window, flag, raw, text);
    std::string all = length >= 0 ? std::string(text, strnlen(text, static_cast<size_t>(length))) : text;
    int shown = wxGetApp().RunOnMainThread([&]() {
        if (!wxPelgorTextWindow::IsLive(window)) return 0;
        write_lines(static_cast<wxPelgorTextWindow *>(window), all);
        return 1;
    });
    if (!shown) return message_report_add_text(length, window, flag, raw, text);
    return static_cast<int>(all.size());
}

}  // namespace

void install_text_window_services(tag_gui_services &table)
{
    table.open_text_window = open_window;
    table.text_window_add_line = add_line;
    table.textwin_write = write_text;
}
