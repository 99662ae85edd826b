// The text window: its menus and their commands, printing layout and where it opens.
#include "gui/output/wxPelgorTextWindow.h"

#include <algorithm>
#include <set>

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/output_printing.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/wxPelgorSelectableLabel.h"
#include "gui/output/wxPelgorTextWidget.h"

// Every menu command works on the one text control inside textWidget, so saving, copying and
// printing share the same text and font. Each window enters its address in a shared set when
// constructed and removes it when destroyed, and IsLive answers from that set. Closing leaves the
// rectangle in lastClosedRect for the next constructor to read. Measuring and drawing a printout
// both run through LayOutLines, so page breaks agree as long as both get the same page height and
// device.
wxRect wxPelgorTextWindow::lastClosedRect(-1, -1, -1, -1);

namespace {
const wxString &text(long key) { return GetMessageText(key); }

// The text windows not yet destroyed; main thread only.
std::set<const void *> &live_windows()
{
    // A local static is built on first use, so the set exists before the first window enters it,
    // whatever the order of static initialisation.
    static std::set<const void *> windows;
    return windows;
}

// The two font ids must stay adjacent and in this order: the constructor binds them as one range,
// and an id placed between them would also reach OnFontStep.
enum { id_text_select_all = 6413, id_text_font_larger = 6429, id_text_font_smaller = 6430 };
}  // namespace

// The address is only looked up, not dereferenced, so a stale one may be passed; null gives false.
// It must come from a wxPelgorTextWindow pointer: one to the printout base can differ in value and
// would not be found.
bool wxPelgorTextWindow::IsLive(const void *window) { return window && live_windows().count(window) > 0; }

wxPelgorTextWindow::wxPelgorTextWindow(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                       const wxString &title, bool keepOpenItem)
    : wxPelgorOutputWindow(parent, workbench, title)
{
    live_windows().insert(this);
    // a report is read beside the drawing it tells of
    SetLeavesDrawingSeen(true);
    textWidget = new wxPelgorTextWidget(this, workbench, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(textWidget, 1, wxEXPAND);
    SetSizer(sizer);

    SetMenuBar(BuildMenuBar(keepOpenItem));
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnSave, this, id_graph_save_picture);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnPrint, this, id_graph_print);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnPrintPreview, this, id_graph_print_preview);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnPageSetup, this, id_graph_page_setup);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnCopy, this, id_graph_copy);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnSelectAll, this, id_text_select_all);
    Bind(wxEVT_MENU, &wxPelgorTextWindow::OnFontStep, this, id_text_font_larger, id_text_font_smaller);
    // Both keys send the command of the Close menu item. They are free for this because the text
    // control is read-only.
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_DELETE, id_output_close},
                                 {wxACCEL_NORMAL, WXK_BACK, id_output_close}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    // The rectangle carries position and size together; with x at -1 no text window has been
    // closed yet and the window keeps the placement it has.
    if (lastClosedRect.x != -1) SetSize(lastClosedRect);
}

wxPelgorTextWindow::~wxPelgorTextWindow() { live_windows().erase(this); }

// The bar owns the menus appended to it and the frame owns the bar after SetMenuBar, so nothing
// made here is deleted by hand.
wxMenuBar *wxPelgorTextWindow::BuildMenuBar(bool keepOpenItem)
{
    auto *file = new wxMenu;
    if (keepOpenItem) file->AppendCheckItem(id_output_keep_open, text(key_keep_window), text(key_help_keep_window));
    // the model's Ctrl+S saves the model from here too: the text's own save has no key
    file->Append(id_graph_save_picture, text(key_save_text), text(key_help_save_text));
    file->AppendSeparator();
    file->Append(id_graph_print, text(key_print), text(key_help_print_text));
    file->Append(id_graph_print_preview, text(key_preview), text(key_help_preview));
    file->Append(id_graph_page_setup, text(key_page_setup), text(key_help_page_setup));
    file->AppendSeparator();
    file->Append(id_output_close, text(key_close_window), text(key_help_close_text));

    auto *view = new wxMenu;
    view->Append(id_graph_copy, text(key_copy));
    view->Append(id_text_select_all, text(key_select_all));
    view->AppendSeparator();
    view->Append(id_text_font_larger, text(key_zoom_in));
    view->Append(id_text_font_smaller, text(key_zoom_out));

    auto *bar = new wxMenuBar;
    bar->Append(file, text(key_menu_file));
    bar->Append(view, text(key_menu_view));
    return bar;
}

wxString wxPelgorTextWindow::GetText() const { return textWidget->GetTextLabel()->GetValue(); }

void wxPelgorTextWindow::OnClose(wxCloseEvent &event)
{
    // Taken before the base handler runs, while the window surely still has its place.
    lastClosedRect = GetRect();
    wxPelgorOutputWindow::OnClose(event);
}

bool wxPelgorTextWindow::SaveText(const wxString &path)
{
    if (textWidget->GetTextLabel()->SaveFile(path, wxTEXT_TYPE_ANY)) return true;
    // The message serves as the format string, so its only placeholder must be one for the path.
    // The user is told here, which is why OnSave can ignore the result.
    wxMessageBox(wxString::Format(text(key_text_save_failed), path), text(key_notice_caption), wxOK | wxCENTRE,
                 this);
    return false;
}

void wxPelgorTextWindow::OnSave(wxCommandEvent &)
{
    // The dialog asks before an existing file is chosen; SaveText itself overwrites without a
    // question.
    wxFileDialog dialog(this, text(key_help_save_text), GetDefaultFolder(this), wxString(),
                        text(key_text_file_filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (ShowFileDialog(dialog) != wxID_OK) return;
    SaveText(ChosenFilePath(dialog));
}

void wxPelgorTextWindow::OnPrint(wxCommandEvent &) { print_output(this, this, wxS("Pelgor Text"), false, wxRect()); }

void wxPelgorTextWindow::OnPrintPreview(wxCommandEvent &)
{
    preview_output(this, this, wxS("Pelgor Text"), false, wxRect());
}

void wxPelgorTextWindow::OnPageSetup(wxCommandEvent &) { set_up_output_page(this); }

void wxPelgorTextWindow::OnCopy(wxCommandEvent &)
{
    wxPelgorSelectableLabel *label = textWidget->GetTextLabel();
    long from = 0, to = 0;
    label->GetSelection(&from, &to);
    // Equal ends mean there is only a caret, for example 12 and 12: the whole text is then
    // selected and copied, and stays selected afterwards.
    if (from == to) label->SetSelection(-1, -1);
    label->Copy();
}

// Always all: a standard text control reports a full selection's end as the last
// position, so a select-none toggle would never trigger as meant.
void wxPelgorTextWindow::OnSelectAll(wxCommandEvent &) { textWidget->GetTextLabel()->SetSelection(-1, -1); }

void wxPelgorTextWindow::OnFontStep(wxCommandEvent &event)
{
    if (event.GetId() == id_text_font_larger) textWidget->MakeFontLarger();
    else textWidget->MakeFontSmaller();
}

// total is the height over all pages, y the height used on the current one. With pages of 100 and
// lines of 30, three lines stand at 0, 30 and 60; the fourth would end at 120, so the 10 left over
// are added and it is drawn at 100. A pageHeight of 0 or less stacks the lines without breaks, and
// an empty draw only measures.
int wxPelgorTextWindow::LayOutLines(wxDC *dc, int pageHeight, bool countTrailingEmpty,
                                    const std::function<void(const wxString &, int)> &draw)
{
    wxPelgorSelectableLabel *label = textWidget->GetTextLabel();
    wxTextAttr style = label->GetDefaultStyle();
    // The font must be set before the first GetTextExtent, which measures with the device's
    // current font.
    dc->SetFont(style.HasFont() ? style.GetFont() : label->GetFont());
    int lines = label->GetNumberOfLines();
    // Text ending in a line break has an empty last line. Measuring leaves it out so that it
    // cannot add a blank page; at most one such line is dropped.
    if (!countTrailingEmpty && lines > 0 && label->GetLineLength(lines - 1) == 0) lines--;
    wxCoord mWidth = 0, mHeight = 0, mDescent = 0;
    dc->GetTextExtent(wxS("M"), &mWidth, &mHeight, &mDescent);
    int total = 0, y = 0;
    for (int i = 0; i < lines; i++) {
        wxString line = label->GetLineText(i);
        wxCoord w = 0, h = 0, d = 0;
        dc->GetTextExtent(line.empty() ? wxString(wxS(" ")) : line, &w, &h, &d);
        // No line advances less than an "M": at height 16 and descent 4, each takes at least 20.
        h = std::max(h, mHeight);
        d = std::max(d, mDescent);
        // Keeps y within the page: an exactly filled page wraps to 0, and a line of 150 on pages
        // of 100 leaves 50 used on its last page.
        if (pageHeight > 0) y %= pageHeight;
        // a line that would cross the page's bottom starts the next page, even a line
        // taller than a page standing at its top
        if (pageHeight > 0 && y + h + d > pageHeight) {
            total += pageHeight - y;
            y = 0;
        }
        if (draw) draw(line, total);
        total += h + d;
        y += h + d;
    }
    return total;
}

void wxPelgorTextWindow::MeasureForPrinting(wxDC *dc, wxRect &content, wxRect page)
{
    // Lines are not wrapped, so the width is simply the page's and only the height needs
    // measuring.
    content.width = page.width;
    content.height = LayOutLines(dc, page.height, false, nullptr);
}

void wxPelgorTextWindow::DrawForPrinting(wxDC *dc, wxRect page)
{
    // Each call draws the whole text, with y running on across page boundaries; which page becomes
    // visible depends on how the device context is set up by the caller.
    LayOutLines(dc, page.height, true, [dc](const wxString &line, int y) { dc->DrawText(line, 0, y); });
}
