// Picture export: every format written and readable at the expected size, the series'
// paths reaching the SVG and PDF files in their colours, and a failed write reported.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/graphics.h>
#include <wx/dcgraph.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/output/picture_export.h"

namespace {

// Draws small pictures through callbacks, lets export_picture write them into a temporary folder
// and reads the results back independently: wxImage for bitmaps, an XML tree for SVG, pdftoppm for
// PDF, raw bytes and file status for pipes and links. Most tests share this size and the
// two-series drawing, so the sizes, pixel counts and colours they expect depend on both. Each test
// has a folder of its own, which lets it look for leftover files.
const wxSize picture_size(120, 80);

// Two series drawn as graphics paths, as the plot draws them: red rising, blue falling.
void draw_two_series(wxDC &dc)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    // A fatal assertion leaves only this function: with a null context nothing is drawn, and the
    // export that called it goes on.
    ASSERT_NE(gc, nullptr);
    const wxColour colours[] = {wxColour(255, 0, 0), wxColour(0, 0, 255)};
    for (int s = 0; s < 2; s++) {
        wxGraphicsPath path = gc->CreatePath();
        // y grows downwards, so the first series rises from 70 to 10 while the second falls from
        // 10 to 70; they cross at (60, 40), the middle of the picture.
        path.MoveToPoint(10, s == 0 ? 70 : 10);
        path.AddLineToPoint(60, 40);
        path.AddLineToPoint(110, s == 0 ? 10 : 70);
        gc->SetPen(wxPen(colours[s], 3));
        gc->StrokePath(path);
    }
}


// A channel may be off by up to 59, which takes in JPEG loss and some blended edge pixels: 200,
// 50, 50 still counts as red. White does not, being 255 off in two channels, and red and blue
// cannot be taken for each other.
int count_pixels_near(const wxImage &image, unsigned char r, unsigned char g, unsigned char b)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (std::abs(image.GetRed(x, y) - r) < 60 && std::abs(image.GetGreen(x, y) - g) < 60 &&
                std::abs(image.GetBlue(x, y) - b) < 60)
                n++;
    return n;
}

// The scale multiplies the pixels and not the coordinates of the drawing: the same callback at
// scale 2.0 must give 240 x 160.
TEST(PictureExport, BitmapFormatsAtTheContentScale)
{
    test_support::temp_folder temp("picture_export");
    std::string dir = temp.path().string();
    // The capitals in c.JPG check that the format is found whatever the case of the ending.
    struct row {
        int n;
        const char *name;
        double scale;
        wxBitmapType type;
    } rows[] = {
        {1, "a.png", 1.0, wxBITMAP_TYPE_PNG}, {2, "b.png", 2.0, wxBITMAP_TYPE_PNG},
        {3, "c.JPG", 1.0, wxBITMAP_TYPE_JPEG}, {4, "d.bmp", 1.0, wxBITMAP_TYPE_BMP},
        {5, "e.gif", 1.0, wxBITMAP_TYPE_GIF},
    };
    for (const row &r : rows) {
        wxString path = wxString::FromUTF8(dir + "/" + r.name);
        wxString error;
        ASSERT_TRUE(export_picture(path, picture_format_of(path), picture_size, r.scale, draw_two_series, &error))
            << "row " << r.n << ": " << error;
        // Naming the type makes wxImage use that one handler, so a file holding another format
        // fails to load.
        wxImage image(path, r.type);
        ASSERT_TRUE(image.IsOk()) << "row " << r.n;
        EXPECT_EQ(image.GetWidth(), static_cast<int>(picture_size.x * r.scale)) << "row " << r.n;
        EXPECT_EQ(image.GetHeight(), static_cast<int>(picture_size.y * r.scale)) << "row " << r.n;
        // A series is about 117 long and 3 wide, some 350 pixels at scale 1, so 50 leaves ample
        // room for blended edges.
        EXPECT_GT(count_pixels_near(image, 255, 0, 0), 50) << "row " << r.n;
        EXPECT_GT(count_pixels_near(image, 0, 0, 255), 50) << "row " << r.n;
    }
    // nothing is left beside the pictures
    wxArrayString files;
    // GetAllFiles returns the number found; names that begin with a dot are seen only with
    // wxDIR_HIDDEN.
    EXPECT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(dir), &files, wxS(".picture-*"), wxDIR_FILES | wxDIR_HIDDEN), 0u);
}

// Every path element's stroke colours, as cairo writes them.
void collect_strokes(wxXmlNode *node, wxString *strokes)
{
    // Siblings go by the loop and children by recursion; a null node, as below an element without
    // children, ends the walk at once.
    for (; node; node = node->GetNext()) {
        if (node->GetName() == wxS("path")) *strokes += node->GetAttribute(wxS("style")) + wxS(" ") +
                                                        node->GetAttribute(wxS("stroke")) + wxS("\n");
        collect_strokes(node->GetChildren(), strokes);
    }
}

TEST(PictureExport, SvgHoldsAPathInEachSeriesColour)
{
    test_support::temp_folder temp("picture_export");
    wxString path = wxString::FromUTF8(temp.file("graph.svg"));
    wxString error;
    ASSERT_TRUE(export_picture(path, picture_format::svg, picture_size, 1.0, draw_two_series, &error)) << error;
    wxXmlDocument svg;
    ASSERT_TRUE(svg.Load(path));
    wxString strokes;
    collect_strokes(svg.GetRoot(), &strokes);
    // The colour is looked for in percentages, so the pen's 255, 0, 0 becomes 100%, 0%, 0%.
    EXPECT_NE(strokes.Find(wxS("stroke:rgb(100%,0%,0%)")), wxNOT_FOUND) << strokes;
    EXPECT_NE(strokes.Find(wxS("stroke:rgb(0%,0%,100%)")), wxNOT_FOUND) << strokes;
}

// The text elements of an SVG file: their words and their attributes.
void collect_texts(wxXmlNode *node, std::vector<wxXmlNode *> *texts)
{
    for (; node; node = node->GetNext()) {
        // Nodes are added in document order, on which the expected list relies. The pointers
        // belong to the document, which must outlive the vector.
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == wxS("text")) texts->push_back(node);
        collect_texts(node->GetChildren(), texts);
    }
}

TEST(PictureExport, SvgKeepsTheTextOfTheTextCallsAsText)
{
    test_support::temp_folder temp("picture_export");
    wxString path = wxString::FromUTF8(temp.file("words.svg"));
    wxString error;
    auto draw = [](wxDC &dc) {
        dc.SetFont(wxFontInfo(12).FaceName(wxS("DejaVu Sans")).Bold());
        dc.SetTextForeground(wxColour(200, 0, 0));
        // The < and & have to be escaped in the file; the XML parser turns them back, so the words
        // are compared as drawn.
        dc.DrawText(wxS("a < b & c"), 10, 10);
        dc.SetFont(wxFontInfo(12).FaceName(wxS("DejaVu Sans")));
        dc.SetTextForeground(wxColour(0, 0, 200));
        // One call with a line break gives two text elements, which with the single line and the
        // turned word makes four.
        dc.DrawText(wxS("two\nlines"), 10, 40);
        dc.DrawRotatedText(wxS("up"), 100, 70, 90);
    };
    ASSERT_TRUE(export_picture(path, picture_format::svg, picture_size, 1.0, draw, &error)) << error;
    wxXmlDocument svg;
    ASSERT_TRUE(svg.Load(path));
    std::vector<wxXmlNode *> texts;
    collect_texts(svg.GetRoot(), &texts);
    ASSERT_EQ(texts.size(), 4u) << "a line each";
    const struct {
        const char *words, *weight, *fill;
    } expected[] = {{"a < b & c", "bold", "rgb(200,0,0)"}, {"two", "", "rgb(0,0,200)"},
                    {"lines", "", "rgb(0,0,200)"}, {"up", "", "rgb(0,0,200)"}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(texts[i]->GetNodeContent(), wxString::FromUTF8(expected[i].words)) << i;
        // A missing attribute reads as an empty string, so the empty weights require that text in
        // the normal font carries no weight.
        EXPECT_EQ(texts[i]->GetAttribute(wxS("font-weight")), wxString::FromUTF8(expected[i].weight)) << i;
        EXPECT_EQ(texts[i]->GetAttribute(wxS("fill")), wxString::FromUTF8(expected[i].fill)) << i;
        EXPECT_GT(wxAtof(texts[i]->GetAttribute(wxS("textLength"))), 0) << i;
    }
    EXPECT_GT(wxAtof(texts[2]->GetAttribute(wxS("y"))), wxAtof(texts[1]->GetAttribute(wxS("y")))) << "lines go down";
    // DrawRotatedText counts angles counter-clockwise, SVG's rotate clockwise, hence 90 becomes
    // -90. Cutting at the first space leaves the centre of the turn out of the comparison.
    EXPECT_EQ(texts[3]->GetAttribute(wxS("transform")).BeforeFirst(' '), wxS("rotate(-90"))
        << "turned about its corner, counter-clockwise on the screen";
    EXPECT_EQ(texts[0]->GetAttribute(wxS("transform")), wxString()) << "a level line is not turned";
}

TEST(PictureExport, PdfShowsTheSeriesWhenRendered)
{
    test_support::temp_folder temp("picture_export");
    std::string dir = temp.path().string();
    wxString path = wxString::FromUTF8(dir + "/graph.pdf");
    wxString error;
    ASSERT_TRUE(export_picture(path, picture_format::pdf, picture_size, 1.0, draw_two_series, &error)) << error;
    // A PDF point is 1/72 inch, so 144 dots per inch give two pixels a point and the width 120
    // becomes 240. With -singlefile no page number is added to the name rendered.png. The quotes
    // keep a folder name with spaces in one piece.
    std::string command = "pdftoppm -png -r 144 -singlefile '" + dir + "/graph.pdf' '" + dir + "/rendered'";
    // The status is also nonzero when pdftoppm cannot be found, so this test needs it installed.
    ASSERT_EQ(std::system(command.c_str()), 0);
    wxImage image(wxString::FromUTF8(dir + "/rendered.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), picture_size.x * 2);
    EXPECT_GT(count_pixels_near(image, 255, 0, 0), 100);
    EXPECT_GT(count_pixels_near(image, 0, 0, 255), 100);
}

TEST(PictureExport, AFailedWriteIsReportedAndLeavesNothing)
{
    test_support::temp_folder temp("picture_export");
    std::string dir = temp.path().string();
    // The first two names lack their folder, once for a bitmap and once for a vector format; the
    // third has its folder but an ending that names no picture format.
    for (const char *name : {"/no such folder/x.png", "/no such folder/x.svg", "/plain.xyz"}) {
        wxString path = wxString::FromUTF8(dir + name);
        wxString error;
        EXPECT_FALSE(export_picture(path, picture_format_of(path), picture_size, 1.0, draw_two_series, &error));
        EXPECT_NE(error.Find(path), wxNOT_FOUND) << name;
        EXPECT_FALSE(wxFileName::FileExists(path)) << name;
    }
}

// A picture saved over a link replaces the picture the link names and keeps the link; one
// saved to a pipe is written into it, where it stays a pipe: before, the new file was renamed
// over the link, and over a device or a pipe (a root user's /dev/full lost its device).
TEST(PictureExport, ALinkAndAPipeStayWhatTheyAre)
{
    test_support::temp_folder temp("picture_export");
    const std::string dir = temp.path().string();
    for (const char *kind : {"png", "svg"}) {
        const std::string target = dir + "/old." + kind, link = dir + "/link." + kind;
        FILE *old = fopen(target.c_str(), "w");
        ASSERT_NE(old, nullptr);
        // Three bytes, so a size above 3 further down shows that the target itself was rewritten.
        fputs("old", old);
        fclose(old);
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        const wxString path = wxString::FromUTF8(link);
        wxString error;
        ASSERT_TRUE(export_picture(path, picture_format_of(path), picture_size, 1.0, draw_two_series, &error)) << kind;
        struct stat st {};
        // lstat describes the link itself, while the stat below follows it to the target.
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << kind << ": the link was replaced by a file";
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_GT(st.st_size, 3) << kind << ": the picture the link names is not the new one";
    }

    // a pipe with a reader (the small picture fits in its buffer); one without a reader is
    // refused at once, where waiting for one would hold the window
    const std::string pipe = dir + "/pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    wxString error;
    EXPECT_FALSE(export_picture(wxString::FromUTF8(pipe), picture_format::png, picture_size, 1.0, draw_two_series,
                                &error));
    EXPECT_NE(error.Find(wxString::FromUTF8(pipe)), wxNOT_FOUND);
    // Without O_NONBLOCK this open would wait for a writer. The reader has to be there before the
    // export starts, which is the only difference from the refused call above.
    const int in = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(in, 0);
    EXPECT_TRUE(export_picture(wxString::FromUTF8(pipe), picture_format::png, picture_size, 1.0, draw_two_series,
                               &error))
        << error;
    std::string got;
    char buffer[4096];
    // The export has returned, so its bytes already wait in the pipe. Read then gives 0 once no
    // writer is left, or -1 if one still held the pipe open; either ends the loop, so it cannot
    // hang.
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(in);
    // Comparing eight bytes also fails on an empty or shorter read.
    EXPECT_EQ(got.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "the pipe did not carry the picture";
    struct stat st {};
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
    // nothing is left beside them
    wxArrayString files;
    // Any hidden file counts here; the targets, links and pipe have names without a leading dot
    // and do not match.
    EXPECT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(dir), &files, wxS(".*"), wxDIR_FILES | wxDIR_HIDDEN), 0u);
}

}  // namespace
