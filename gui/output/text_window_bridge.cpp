// Text windows made, found and filled for the engine.
#include "gui/output/text_window_bridge.h"

#include <string>
#include <vector>

#include <wx/debug.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include "engine/runtime/log_file.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorSelectableLabel.h"
#include "gui/output/wxPelgorTextWidget.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {
constexpr int new_window_side = 800;
constexpr int reports_side_by_side = 3;

// Listings line up their columns with blanks: a fixed-pitch face at the system's size.
wxFont listing_font()
{
    // The system font may report no positive point size; 10 then stands in.
    int size = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    return wxFont(wxFontInfo(size > 0 ? size : 10).Family(wxFONTFAMILY_TELETYPE));
}

wxPelgorTextWindow *find_listed(const wxString &title)
{
    const std::vector<wxPelgorOutputWindow *> &windows = get_output_windows_list();
    // Searches from the end of the list, so of several text windows with the same key the one
    // nearest the end wins; windows of other types are passed over.
    for (size_t i = windows.size(); i-- > 0;)
        if (windows[i]->GetReuseKey() == title)
            if (auto *text = dynamic_cast<wxPelgorTextWindow *>(windows[i])) return text;
    return nullptr;
}

// Appends text and scrolls to where it starts.
void append(wxPelgorTextWindow *window, const wxString &text)
{
    wxPelgorTextWidget *widget = window->GetTextWidget();
    widget->GetTextLabel()->AppendText(text);
    widget->ShowLastPosition();
    // Moved only after the scroll: until here endPosition still marks the old end, which is where
    // the new text starts.
    widget->endPosition = widget->GetTextLabel()->GetLastPosition();
}
}  // namespace

wxPelgorTextWindow *newgui_create_text_window(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                              const char *title, const wxFont *font, int kind, int held)
{
    wxString name = wxString::FromUTF8(title ? title : "");
    // Kind 0 never looks for an existing window. A window found again keeps its font, size and
    // text; parent, workbench and font then have no effect.
    wxPelgorTextWindow *window = kind ? find_listed(name) : nullptr;
    if (!window) {
        window = new wxPelgorTextWindow(parent, workbench, name, kind != 0);
        window->SetName(name);
        window->SetReuseKey(name);
        window->GetTextWidget()->ApplyFont(font && font->IsOk() ? *font : listing_font());
        // three reports stand side by side beside the drawing, each as large as the room allows
        if (wxPelgorTextWindow::lastClosedRect.x == -1)
            window->SetSize(wxPelgorOutputWindow::FirstSizeBesideOthers(
                parent, wxSize(new_window_side, new_window_side), reports_side_by_side));
        keep_window_on_display(window, window->GetSize(), 0, 0);
        if (kind) {
            // Done before the append, while the new window is not yet in the list.
            lower_latest_output_windows(parent);
            output_window_append(window);
        }
    }
    // A window of kind 0 is not shown here; that is left to the caller.
    if (kind) {
        window->Show(true);
        window->Raise();
    }
    if (held) {
        window->holdFlag = true;
        window->Freeze();
        // Lines still waiting from an earlier hold go in first, so the new ones follow them in
        // order.
        if (!window->pendingText.empty()) {
            append(window, window->pendingText);
            window->pendingText.clear();
        }
    }
    return window;
}

void newgui_text_window_add_line(wxPelgorTextWindow *window, const char *line)
{
    wxCHECK_RET(window, "newgui_text_window_add_line");
    wxString text = wxString::FromUTF8(line ? line : "");
    // Each tab becomes four blanks wherever it stands, not a move to the next tab stop.
    text.Replace(wxS("\t"), wxS("    "));
    text += wxS('\n');
    if (window->holdFlag) window->pendingText += text;
    else append(window, text);
}

void newgui_text_window_update(wxPelgorTextWindow *window)
{
    if (!window || !window->holdFlag) return;
    append(window, window->pendingText);
    window->pendingText.clear();
    // Thaw asserts on a window that is not frozen, hence the test. holdFlag stays set, so later
    // lines gather again until the next update.
    if (window->IsFrozen()) window->Thaw();
    window->GetTextWidget()->ShowLastPosition();
    window->GetTextWidget()->endPosition = window->GetTextWidget()->GetTextLabel()->GetLastPosition();
}

wxPelgorTextWindow *show_file_in_text_window(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                             const wxString &title)
{
    static wxWeakRef<wxPelgorTextWindow> log_view;
    // The weak reference empties itself when the window is destroyed, so the log is read again
    // only after the view is gone; an existing view is just shown and raised. Kind 0 keeps it out
    // of the output list.
    if (!log_view) {
        // held: a long log goes into the window in one piece
        log_view = newgui_create_text_window(parent, workbench, title.utf8_str(), nullptr, 0, 1);
        std::vector<std::string> lines;
        log_file_read_lines(&lines);
        for (const std::string &line : lines) newgui_text_window_add_line(log_view, line.c_str());
        newgui_text_window_update(log_view);
    }
    log_view->Show(true);
    log_view->Raise();
    return log_view;
}
