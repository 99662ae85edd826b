// Text windows in real windows: made and found again by title, lines with tabs, held
// listings, font steps and wheel zoom, copy and select all, the remembered rectangle, the
// close keys and the close item, saving and the print layout's page breaks; a screenshot to
// look at.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/text_window_bridge.h"
#include "gui/output/wxPelgorSelectableLabel.h"
#include "gui/output/wxPelgorTextWidget.h"
#include "gui/output/wxPelgorTextWindow.h"
#include "gui/output/wxPelgorTableWindow.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

namespace {

// Runs five rounds because a handled event can queue further ones, and because top-level windows
// marked by Destroy are deleted only in idle time.
void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

// The defaults give a listed window that is found again by its title and takes lines at once; kind
// 0 makes a new, unlisted one, and held 1 gathers lines until an update.
wxPelgorTextWindow *open(const char *title, int kind = 1, int held = 0)
{
    return newgui_create_text_window(nullptr, nullptr, title, nullptr, kind, held);
}

void close_all()
{
    close_output_windows(true);
    // Windows of kind 0 are not in the output list, so they are looked for among all top-level
    // windows. Destroy only marks them, which leaves the list whole while the loop walks it;
    // pump_events then deletes them.
    for (wxWindow *w : wxTopLevelWindows)
        if (dynamic_cast<wxPelgorTextWindow *>(w)) w->Destroy();
    pump_events();
    // An x of -1 means no rectangle is remembered. It is reset last, since closing a window stores
    // one, and a leftover would give the next test's first window another size.
    wxPelgorTextWindow::lastClosedRect = wxRect(-1, -1, -1, -1);
}

// Sends the menu command straight to the window's handlers without opening a menu. ProcessEvent
// returns after the handlers ran; the pumping lets a close they started finish.
void command(wxWindow *window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    pump_events();
}

wxPelgorSelectableLabel *label_of(wxPelgorTextWindow *w) { return w->GetTextWidget()->GetTextLabel(); }

TEST(TextWindow, FoundAgainByTitleWithTabsAsBlanks)
{
    wxPelgorTextWindow *first = open("Listing");
    EXPECT_EQ(first->GetSize(), wxSize(800, 800)) << "no rectangle remembered yet";
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->GetOutputWindowType(), 2);
    EXPECT_EQ(first->GetTextWidget()->outputKind, static_cast<uint32_t>(output_text));
    newgui_text_window_add_line(first, "a\tb");
    EXPECT_EQ(open("Listing"), first) << "the same title: the same window";
    EXPECT_NE(open("Other"), first);
    EXPECT_NE(open("Listing", 0), first) << "kind 0 never reuses";
    EXPECT_EQ(get_output_windows_list().size(), 2u) << "kind 0 is not listed";
    newgui_text_window_add_line(first, "");
    EXPECT_EQ(first->GetText(), wxS("a    b\n\n"));
    EXPECT_EQ(first->GetTextWidget()->endPosition, label_of(first)->GetLastPosition());
    close_all();
}

// The close item of the File menu closes the window, not the model, and says so, in text
// and table windows alike.
TEST(TextWindow, TextAndTableWindowsCallTheirCloseItemCloseWindow)
{
    wxPelgorOutputWindow *windows[] = {open("Closing"), new wxPelgorTableWindow(nullptr, nullptr, wxS("Table"), false)};
    for (wxPelgorOutputWindow *window : windows) {
        wxMenuItem *item = window->GetMenuBar()->FindItem(id_output_close);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), GetMessageText(key_close_window)) << window->GetTitle();
    }
    windows[1]->Destroy();
    close_all();
}

TEST(TextWindow, HeldLinesAppearAtTheUpdateInOrder)
{
    wxPelgorTextWindow *w = open("Held", 1, 1);
    EXPECT_TRUE(w->IsFrozen());
    // Each line goes to pendingText with its line end; the update then appends all three in one
    // piece.
    for (const char *line : {"one", "two", "three"}) newgui_text_window_add_line(w, line);
    EXPECT_TRUE(w->GetText().empty()) << "nothing before the update";
    newgui_text_window_update(w);
    EXPECT_EQ(w->GetText(), wxS("one\ntwo\nthree\n"));
    EXPECT_FALSE(w->IsFrozen()) << "thawed exactly once";
    EXPECT_TRUE(w->pendingText.empty());

    wxPelgorTextWindow *plain = open("Plain");
    newgui_text_window_add_line(plain, "x");
    newgui_text_window_update(plain);
    EXPECT_EQ(plain->GetText(), wxS("x\n")) << "an update of a window not held changes nothing";
    EXPECT_FALSE(plain->IsFrozen());
    close_all();
}

TEST(TextWindow, FontStepsAndWheelZoom)
{
    wxPelgorTextWindow *w = open("Fonts");
    wxPelgorTextWidget *widget = w->GetTextWidget();
    double size = widget->GetFont().GetFractionalPointSize();
    widget->MakeFontLarger();
    // One step multiplies the size by 1.2 and a step back divides by it, so 10 points go to 12 and
    // back to 10. The tolerance allows for rounding of font sizes.
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size * 1.2, 0.05);
    widget->MakeFontSmaller();
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size, 0.05);

    // Builds the wheel event by hand and sends it to the label inside the window. A delta of 120
    // is one notch, so a rotation of 60 is half of one.
    auto wheel = [&](int rotation, bool control) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_controlDown = control;
        event.SetEventObject(label_of(w));
        label_of(w)->GetEventHandler()->ProcessEvent(event);
    };
    wheel(60, true);
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size, 0.05) << "half a notch: nothing yet";
    wheel(60, true);
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size * 1.2, 0.05) << "the second half makes a step";
    // Two full notches down from size * 1.2 divide by 1.2 twice, which ends one step below the
    // start.
    wheel(-240, true);
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size / 1.2, 0.05);
    wheel(120, false);
    EXPECT_NEAR(widget->GetFont().GetFractionalPointSize(), size / 1.2, 0.05) << "without Ctrl it scrolls";
    close_all();
}

TEST(TextWindow, CopyWithoutSelectionTakesAllAndSelectAllAlwaysSelects)
{
    wxPelgorTextWindow *w = open("Copy");
    newgui_text_window_add_line(w, "first");
    newgui_text_window_add_line(w, "second");
    command(w, id_graph_copy);
    long from = 0, to = 0;
    label_of(w)->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, label_of(w)->GetLastPosition()) << "all of it stays selected";
    // Another program may hold the clipboard; the content is then not compared and the rest of the
    // test still runs.
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) { EXPECT_EQ(data.GetText(), wxS("first\nsecond\n")); }
        wxTheClipboard->Close();
    }
    command(w, 6413);
    label_of(w)->GetSelection(&from, &to);
    // The copy left everything selected, so this starts from a full selection; the lengths can be
    // equal only if it again runs from 0 to the end.
    EXPECT_EQ(to - from, label_of(w)->GetLastPosition()) << "select all on a full selection selects all again";
    close_all();
}

TEST(TextWindow, CloseKeysAndTheRememberedRectangle)
{
    wxPelgorTextWindow *kept = open("Kept");
    // The command toggles: sent once it makes the window refuse to close, sent again below it lets
    // it go.
    command(kept, id_output_keep_open);
    kept->SetSize(wxRect(40, 50, 500, 400));
    pump_events();
    command(kept, id_output_close);  // Delete and Backspace issue this command
    EXPECT_EQ(get_output_windows_list().size(), 1u) << "a kept window stays";
    EXPECT_EQ(wxPelgorTextWindow::lastClosedRect.GetSize(), kept->GetSize())
        << "remembered also when the close is refused";
    command(kept, id_output_keep_open);
    command(kept, id_output_close);
    EXPECT_TRUE(get_output_windows_list().empty());
    wxSize remembered = wxPelgorTextWindow::lastClosedRect.GetSize();
    wxPelgorTextWindow *next = open("Next");
    // newgui_create_text_window works out a first size only while the remembered x is -1, so the
    // size of the closed window stands.
    EXPECT_EQ(next->GetSize(), remembered) << "the next window opens with the closed one's rectangle";
    close_all();
}

TEST(TextWindow, SavesItsText)
{
    test_support::temp_folder temp("text_window_save");
    wxPelgorTextWindow *w = open("Save");
    newgui_text_window_add_line(w, "stock = INTEG(flow, 1)");
    newgui_text_window_add_line(w, "\tUnits: widgets");
    wxString path = wxString::FromUTF8(temp.file("listing.txt"));
    ASSERT_TRUE(w->SaveText(path));
    EXPECT_EQ(test_support::read_file(temp.file("listing.txt")), "stock = INTEG(flow, 1)\n    Units: widgets\n");
    close_all();
}

TEST(TextWindow, PrintedLinesNeverCrossAPageBoundary)
{
    wxPelgorTextWindow *w = open("Print");
    for (int i = 0; i < 5; i++) newgui_text_window_add_line(w, "line");
    wxBitmap bitmap(10, 10);
    // The small bitmap only gives the DC a surface to measure on; nothing is drawn.
    wxMemoryDC dc(bitmap);
    wxTextAttr style = label_of(w)->GetDefaultStyle();
    dc.SetFont(style.GetFont());
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(wxS("M"), &width, &height, &descent);
    int line = height + descent;
    // Two and a half lines a page: two lines on each page, the rest of a page left empty.
    // The last, empty line of the listing is not counted.
    wxRect content;
    w->MeasureForPrinting(&dc, content, wxRect(0, 0, 300, line * 5 / 2));
    int page = line * 5 / 2;
    EXPECT_EQ(content.width, 300);
    // With a line of 20 the page is 50: lines start at 0, 20, 50, 70 and 100, and the last ends at
    // 120, which is 2 * 50 + 20.
    EXPECT_EQ(content.height, 2 * page + line);
    // A line taller than the page moves on even from the top of a page, so each starts
    // at the top of an odd page: the first page stays empty, the cut tail of a line and
    // an empty rest fill the page after it.
    page = line - 1;
    w->MeasureForPrinting(&dc, content, wxRect(0, 0, 300, page));
    // With a line of 20 the page is 19: lines start at 19, 57, 95, 133 and 171, the tops of pages
    // 1, 3, 5, 7 and 9 counted from 0, and the last ends at 191.
    EXPECT_EQ(content.height, 9 * page + line);
    close_all();
}

TEST(TextWindow, Screenshot)
{
    wxPelgorTextWindow *w = open("Document of stock");
    for (const char *line : {"********************************", "   .Stocks", "********************************",
                             "stock = INTEG(flow - drain, 10)", "\tUnits: widgets", "\t\t\tThe stock of widgets.", "",
                             "flow = stock * growth rate", "\tUnits: widgets/Month"})
        newgui_text_window_add_line(w, line);
    w->SetSize(wxSize(520, 300));
    w->Raise();
    // Gives the desktop about 300 ms, plus event handling, to show and paint the window; the
    // pixels are read from the screen, not from the window.
    for (int i = 0; i < 30; i++) {
        pump_events();
        wxMilliSleep(10);
    }
    w->Refresh();
    w->Update();
    pump_events();
    wxRect area(w->GetScreenPosition(), w->GetSize());
    wxBitmap shot(area.width, area.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    // A bitmap must be released from its DC before it is used elsewhere, here for saving.
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR) + wxS("/text_window.png"), wxBITMAP_TYPE_PNG));
    close_all();
}

}  // namespace
