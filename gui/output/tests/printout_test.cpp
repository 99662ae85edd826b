// The printout drawing through a graphics-context DC over the DC it is given: a page that
// the content fits on shows it centred within the margins, and tiles split what does not.
#include <gtest/gtest.h>
#include <wx/graphics.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/runtime/tests/test_support.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/output_printing.h"
#include "gui/output/tests/memory_page.h"
#include "gui/output/tests/print_dialog_support.h"
#include "gui/output/wxPelgorPrintout.h"

namespace {

// Draws its content as a red rectangle of content size; counts its calls.
struct red_content : wxPelgorPrintoutDrawClass {
    wxSize size;
    int draws = 0;
    bool had_graphics_context = false;
    void DrawForPrinting(wxDC *dc, wxRect) override
    {
        draws++;
        had_graphics_context = dynamic_cast<wxGCDC *>(dc) && static_cast<wxGCDC *>(dc)->GetGraphicsContext();
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->SetBrush(*wxRED_BRUSH);
        dc->DrawRectangle(0, 0, size.x, size.y);
    }
    void MeasureForPrinting(wxDC *, wxRect &content, wxRect) override { content = wxRect(wxPoint(0, 0), size); }
};

// The bounding box of the red pixels drawn on the page.
wxRect red_area(memory_page &page)
{
    wxImage image = page.image();
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

TEST(Printout, SmallContentIsCentredWithinTheMargins)
{
    wxPageSetupDialogData *setup = output_page_setup_data();
    setup->SetMarginTopLeft(wxPoint(20, 10));
    setup->SetMarginBottomRight(wxPoint(20, 10));
    wxFrame frame(nullptr, wxID_ANY, wxS("print"));
    red_content content;
    content.size = wxSize(60, 40);
    wxPelgorPrintout printout(&frame, &content, wxS("test"), true, wxRect(), 1.0);
    memory_page page;
    page.attach(printout);
    printout.OnPreparePrinting();
    ASSERT_EQ(printout.GetPageCount(), 1);
    ASSERT_TRUE(printout.OnPrintPage(1));
    EXPECT_EQ(content.draws, 1);
    EXPECT_TRUE(content.had_graphics_context);
    wxRect red = red_area(page);
    ASSERT_FALSE(red.IsEmpty());
    // centred on the page (equal margins both sides) to within a pixel or two of rounding
    EXPECT_NEAR(red.x + red.width / 2.0, 500, 3);
    EXPECT_NEAR(red.y + red.height / 2.0, 400, 3);
    int min_page = 0, max_page = 0, from = 0, to = 0;
    printout.GetPageInfo(&min_page, &max_page, &from, &to);
    EXPECT_EQ(max_page, 1);
    EXPECT_FALSE(printout.HasPage(2));
}

TEST(Printout, LargeContentIsTiledAndEachTileClipped)
{
    wxPageSetupDialogData *setup = output_page_setup_data();
    setup->SetMarginTopLeft(wxPoint(0, 0));
    setup->SetMarginBottomRight(wxPoint(0, 0));
    wxFrame frame(nullptr, wxID_ANY, wxS("print"));
    red_content content;
    content.size = wxSize(5000, 100);  // far wider than a page at any screen size
    wxPelgorPrintout printout(&frame, &content, wxS("test"), true, wxRect(), 1.0);
    memory_page page;
    page.attach(printout);
    printout.OnPreparePrinting();
    ASSERT_GT(printout.GetPageCount(), 1);
    EXPECT_TRUE(printout.HasPage(printout.GetPageCount()));
    printout.OnPrintPage(1);
    wxRect first = red_area(page);
    EXPECT_EQ(first.x, 0);  // the first tile starts at the page's corner and fills its width
    EXPECT_EQ(first.width, 1000);
}

// Words in a box: what pdftotext can find in a printed page.
struct words_content : wxPelgorPrintoutDrawClass {
    void DrawForPrinting(wxDC *dc, wxRect) override
    {
        dc->SetFont(*wxNORMAL_FONT);
        dc->DrawText(wxS("printed words"), 10, 10);
    }
    void MeasureForPrinting(wxDC *, wxRect &content, wxRect) override { content = wxRect(0, 0, 200, 40); }
};

// wxGTK prints only through the desktop's dialog: the test picks "Print to File" there.
TEST(Printout, OutputWindowsPrintToAFileOnThePageSetUpForAll)
{
    test_support::temp_folder folder("printout");
    std::string pdf = folder.file("printed.pdf");
    wxPrintOrientation kept = output_print_data()->GetOrientation();
    output_print_data()->SetOrientation(wxPORTRAIT);
    wxFrame frame(nullptr, wxID_ANY, wxS("print"));
    words_content content;
    {
        print_dialog_test::print_to_file answer(pdf);
        print_output(&frame, &content, wxS("test"), true, wxRect());
        ASSERT_EQ(answer.answered(), 1);
    }
    for (int i = 0; i < 100 && !std::filesystem::exists(pdf); i++) wxMilliSleep(20);
    std::string info = test_support::command_output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << "portrait, as set up: " << info;
    EXPECT_NE(test_support::command_output("pdftotext '" + pdf + "' -").find("printed words"), std::string::npos);
    output_print_data()->SetOrientation(kept);
}

}  // namespace
