// Picture drawing contexts: a one-page PDF of the asked size (read back with pdfinfo),
// the window extent's mapping, playback into another drawing context, the empty page, and
// the clipboard only once the recording is closed.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/wxClipboardDC.h"

namespace {

using namespace winemu;

std::string pdfinfo(const std::string &path)
{
    std::string output;
    if (FILE *p = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) output += buffer;
        pclose(p);
    }
    // runs of blanks as one, whatever the column widths
    std::string single;
    for (char c : output)
        if (c != ' ' || single.empty() || single.back() != ' ') single += c;
    return single;
}

// A red square over the logical area [0, side) x [0, side).
void draw_square(wxDC &dc, int side)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(0, 0, side, side);
}

// The picture played into a white 100 x 100 bitmap; the colour at (x, y).
struct played {
    wxImage image;
    bool red(int x, int y) const { return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60; }
};
played play(wxClipboardDC &picture)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC target(bitmap);
    target.SetBackground(*wxWHITE_BRUSH);
    target.Clear();
    picture.PlayMetafile(target, wxRect(0, 0, 100, 100));
    target.SelectObject(wxNullBitmap);
    return {bitmap.ConvertToImage()};
}

// The picture played through the window layer into a white 100 x 100 bitmap.
played play_through_layer(PelgorHandle picture)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC *target = new wxMemoryDC(bitmap);
    target->SetBackground(*wxWHITE_BRUSH);
    target->Clear();
    PelgorHandle target_dc = PelgorAdoptDC(target);
    PelgorRect into{0, 0, 100, 100};
    EXPECT_EQ(PelgorPlayEnhMetaFile(target_dc, picture, &into), 1);
    target->SelectObject(wxNullBitmap);
    PelgorDeleteDC(target_dc);
    return {bitmap.ConvertToImage()};
}

TEST(ClipboardDC, OnePagePdfOfTheAskedSize)
{
    test_support::temp_folder temp("clipboard_dc");
    struct {
        int row, width, height;
        const char *size;
    } rows[] = {{1, 2540, 2540, "Page size: 72 x 72 pts"}, {2, 5080, 2540, "Page size: 144 x 72 pts"}};
    wxMemoryDC measure;
    for (const auto &r : rows) {
        std::string path = temp.file("picture" + std::to_string(r.row) + ".pdf");
        wxClipboardDC picture(path.c_str(), &measure, r.width, r.height);
        draw_square(picture, 30);
        picture.CloseMetafile();
        picture.CloseMetafile();  // a second close does nothing
        std::string info = pdfinfo(path);
        EXPECT_NE(info.find("Pages: 1\n"), std::string::npos) << r.row << "\n" << info;
        EXPECT_NE(info.find(r.size), std::string::npos) << r.row << "\n" << info;
        EXPECT_TRUE(picture.GetPdfData().empty()) << r.row << ": a file recording keeps nothing in memory";
    }
}

TEST(ClipboardDC, WindowExtentMapsOntoTheWholePage)
{
    wxMemoryDC measure;
    wxClipboardDC plain(nullptr, &measure, 2540, 2540);
    EXPECT_EQ(plain.GetSize(), wxSize(72, 72)) << "the page in points until an extent is set";
    draw_square(plain, 36);
    plain.CloseMetafile();
    EXPECT_EQ(plain.GetPdfData().compare(0, 5, "%PDF-"), 0);
    played half = play(plain);
    EXPECT_TRUE(half.red(10, 10));
    EXPECT_FALSE(half.red(90, 90)) << "36 points cover half the page across and down";

    wxClipboardDC mapped(nullptr, &measure, 2540, 2540);
    mapped.SetWindowExt(36, 36);
    EXPECT_EQ(mapped.GetSize(), wxSize(36, 36));
    mapped.SetWindowOrg(20, 20);  // no effect
    draw_square(mapped, 36);
    mapped.CloseMetafile();
    played whole = play(mapped);
    EXPECT_TRUE(whole.red(10, 10));
    EXPECT_TRUE(whole.red(90, 90)) << "the extent 36 maps onto the whole page";

    wxClipboardDC zero(nullptr, &measure, 2540, 2540);
    zero.SetWindowExt(0, 10);
    EXPECT_EQ(zero.GetSize(), measure.GetSize()) << "no extent: the measure DC's size";
}

TEST(ClipboardDC, EmptyPageRecordsNothing)
{
    wxMemoryDC measure;
    for (auto size : {wxSize(0, 2540), wxSize(2540, 0), wxSize(-5, -5)}) {
        wxClipboardDC picture(nullptr, &measure, size.x, size.y);
        draw_square(picture, 50);
        picture.CloseMetafile();
        EXPECT_TRUE(picture.GetPdfData().empty());
        wxBitmap bitmap(20, 20);
        wxMemoryDC target(bitmap);
        EXPECT_FALSE(picture.PlayMetafile(target, wxRect(0, 0, 20, 20)));
    }
}

TEST(ClipboardDC, ThroughTheWindowLayer)
{
    PelgorRect rect{0, 0, 2540, 1270};
    PelgorHandle picture = PelgorCreateClipboardDC(nullptr, nullptr, &rect);
    ASSERT_TRUE(picture);
    auto *dc = dynamic_cast<wxClipboardDC *>(PelgorDCOf(picture)->dc);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->GetPageSize(), wxSize(72, 36));
    draw_square(*dc, 72);
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    EXPECT_FALSE(dc->AddToClipboard()) << "not while recording";
    EXPECT_EQ(PelgorCloseClipboardDC(picture), picture);

    const wxImage image = play_through_layer(picture).image;
    EXPECT_EQ(image.GetRed(50, 50), 255);
    EXPECT_LT(image.GetGreen(50, 50), 60) << "the page, twice as wide as high, in the middle band";
    EXPECT_EQ(image.GetGreen(50, 5), 255) << "above the fitted page nothing is drawn";

    EXPECT_TRUE(dc->AddToClipboard()) << "once closed";
    EXPECT_TRUE(dc->AddToClipboard()) << "again, the same PDF";
    EXPECT_EQ(PelgorSetClipboardData(clipboard_picture, picture), 1);  // also releases the picture
    PelgorCloseClipboard();
}

// A picture copy brings its bitmap; a bitmap set as format 8 comes back as the same
// device-independent bitmap: 40-byte header, 24-bit rows bottom first.
TEST(ClipboardDC, BitmapsComeFromTheClipboard)
{
    PelgorRect rect{0, 0, 2540, 2540};
    PelgorHandle picture = PelgorCreateClipboardDC(nullptr, nullptr, &rect);
    ASSERT_TRUE(picture);
    draw_square(*PelgorDCOf(picture)->dc, 72);
    ASSERT_EQ(PelgorCloseClipboardDC(picture), picture);
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorEmptyClipboard();
    ASSERT_EQ(PelgorSetClipboardData(clipboard_picture, picture), 1);
    PelgorCloseClipboard();
    EXPECT_EQ(PelgorIsClipboardFormatAvailable(clipboard_bitmap), 1) << "the picture's bitmap";
    EXPECT_EQ(PelgorIsClipboardFormatAvailable(3), 0) << "no metafile ever";

    // 2 x 2: red, green on top, blue, white below
    const uint8_t rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
    PelgorHandle block = PelgorGlobalAlloc(0, 40 + sizeof rows);
    auto *dib = static_cast<uint8_t *>(PelgorGlobalLock(block));
    const uint32_t header[10] = {40, 2, 2, 1u | (24u << 16), 0, sizeof rows, 0, 0, 0, 0};
    memcpy(dib, header, sizeof header);
    memcpy(dib + 40, rows, sizeof rows);
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorEmptyClipboard();
    ASSERT_EQ(PelgorSetClipboardData(clipboard_bitmap, block), 1);
    PelgorCloseClipboard();
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorHandle back = PelgorGetClipboardData(clipboard_bitmap);
    ASSERT_TRUE(back);
    ASSERT_EQ(PelgorGlobalSize(back), 40 + sizeof rows);
    const auto *got = static_cast<const uint8_t *>(PelgorGlobalLock(back));
    uint32_t width = 0, height = 0;
    memcpy(&width, got + 4, 4);
    memcpy(&height, got + 8, 4);
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(memcmp(got + 40, rows[0], 6), 0) << "bottom row: blue, white";
    EXPECT_EQ(memcmp(got + 48, rows[1], 6), 0) << "top row: red, green";
    EXPECT_EQ(PelgorGetClipboardData(clipboard_text), nullptr) << "a bitmap is no text";
    PelgorCloseClipboard();
}

// A picture of 8 x 8 pixels recorded as a stored picture is (a frame of whole hundredths of
// a millimetre at 96 an inch, the pixels as logical units) fills the box it is played into
// and goes to the clipboard as 8 x 8 pixels, not as the 5.98 points of its page.
TEST(ClipboardDC, APictureOfPixelsFillsItsBoxAndKeepsItsPixels)
{
    const int side = 8;
    PelgorRect frame{0, 0, side * 2540 / 96, side * 2540 / 96};
    PelgorHandle picture = PelgorCreateClipboardDC(nullptr, nullptr, &frame);
    ASSERT_TRUE(picture);
    PelgorSetWindowExtEx(picture, side, side, nullptr);
    draw_square(*PelgorDCOf(picture)->dc, side);
    ASSERT_EQ(PelgorCloseClipboardDC(picture), picture);

    const played shown = play_through_layer(picture);
    for (auto [x, y] : {std::pair{2, 2}, {97, 2}, {2, 97}, {97, 97}, {50, 50}})
        EXPECT_TRUE(shown.red(x, y)) << "the box is red at (" << x << ", " << y << ")";

    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorEmptyClipboard();
    ASSERT_EQ(PelgorSetClipboardData(clipboard_picture, picture), 1);
    PelgorCloseClipboard();
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorHandle back = PelgorGetClipboardData(clipboard_bitmap);
    ASSERT_TRUE(back);
    const auto *got = static_cast<const uint8_t *>(PelgorGlobalLock(back));
    uint32_t width = 0, height = 0;
    memcpy(&width, got + 4, 4);
    memcpy(&height, got + 8, 4);
    EXPECT_EQ(width, static_cast<uint32_t>(side));
    EXPECT_EQ(height, static_cast<uint32_t>(side));
    PelgorCloseClipboard();
}

}  // namespace
