// Pictures and printouts of the sketch in a real main window under a private X server: the
// rectangles they draw, SVG, PNG and PDF files checked by their contents, the print drawing's
// smaller text put back on every way out, and printing to a PDF file through the desktop's
// print dialog with the page set up once for every printout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/xml/xml.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/structure_paste.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/tests/memory_page.h"
#include "gui/output/tests/print_dialog_support.h"
#include "gui/output/wxPelgorPrintout.h"
#include "gui/app_support/sketch_export_messages.h"

namespace {

using namespace sketch_window_test;

// A main window whose sketch drawing can be made to throw, and that notes the text line
// factor the drawing ran at.
class drawing_frame : public wxPelgorTopWindow {
public:
    bool throw_while_drawing = false;
    double factor_seen = 0;
    int GetSketchToolID() override
    {
        factor_seen = GetTextLineFactor();
        if (throw_while_drawing) throw std::runtime_error("drawing failed");
        return wxPelgorTopWindow::GetSketchToolID();
    }
};

// Answers every modal dialog without showing it, and keeps the texts of message boxes.
class dialog_record : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    int others = 0;
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        else others++;
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}
};

// Two variable words joined by an arrow: the boxes reach from (80, 90) to (320, 110).
const char *const equations = "alpha = 1 ~~|\nbeta = alpha ~~|\n";
const char *const two_words =
    "10,1,alpha,100,100,20,10,8,3,0,0,-1,0,0,0\n"
    "10,2,beta,300,100,20,10,8,3,0,0,-1,0,0,0\n"
    "1,3,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n";

class SketchExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    void Open(const std::string &objects)
    {
        std::string text = std::string("{UTF-8}\n") + equations + control_lines;
        text += view_head + objects + sketch_end;
        frame = new drawing_frame();
        panel = show_model(frame, folder.file("model.mdl"), text);
        ASSERT_NE(panel, nullptr);
        paint(panel);
    }
    void TearDown() override
    {
        if (frame) {
            frame->Close(true);
            pump_events();
        }
        release_kept_structure();
    }
    void SetZoom(int percent)
    {
        view_record(part_view(frame->GetSketchSpecific()))->zoom = percent;
        panel->ResetVirtualSize();
        paint(panel);
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        pump_events();
    }
    std::string File(const char *name) { return folder.file(name); }
    wxString Path(const char *name) { return wxString::FromUTF8(File(name).c_str()); }
    void Shot(const std::string &source, const char *name)
    {
        std::filesystem::copy_file(source, std::string(PELGOR_SHOT_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    test_support::temp_folder folder{"sketch_export"};
    drawing_frame *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
};

int count_elements(wxXmlNode *node, const wxString &name)
{
    int n = 0;
    for (; node; node = node->GetNext()) n += (node->GetName() == name) + count_elements(node->GetChildren(), name);
    return n;
}

TEST_F(SketchExport, RectanglesOfTheViewAndOfTheSelection)
{
    Open(two_words);
    EXPECT_EQ(panel->GetSketchBounds(), wxRect(70, 80, 261, 41)) << "the boxes with a margin of 10";
    EXPECT_EQ(panel->GetSelectionBounds(), panel->GetSketchBounds()) << "no selection: the whole view";
    panel->SelectOnly(2);
    EXPECT_EQ(panel->GetSelectionBounds(), wxRect(270, 80, 60, 40)) << "beta's box with the margin";
}

// The words of an SVG picture, in the order of its text elements, each with its place.
struct svg_word {
    wxString text;
    double x, y;
};
void collect_words(wxXmlNode *node, std::vector<svg_word> *words)
{
    for (; node; node = node->GetNext()) {
        // (the words themselves are nodes called "text" too, of another kind)
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == wxS("text"))
            words->push_back({node->GetNodeContent(), wxAtof(node->GetAttribute(wxS("x"))),
                              wxAtof(node->GetAttribute(wxS("y")))});
        collect_words(node->GetChildren(), words);
    }
}

TEST_F(SketchExport, VectorPicturesHoldTheWholeViewOnAPageOfItsSize)
{
    Open(two_words);
    panel->SelectOnly(1);  // pictures show the whole view, whatever is selected
    struct {
        int row, zoom;
        const char *width, *height;
        double w, h;
    } rows[] = {{1, 100, "261pt", "41pt", 261, 41}, {2, 200, "522pt", "82pt", 522, 82}};
    for (const auto &r : rows) {
        SetZoom(r.zoom);
        wxString svg_path = Path("view.svg");
        ASSERT_TRUE(panel->ExportVectorPicture(svg_path, 1)) << "row " << r.row;
        wxXmlDocument svg;
        ASSERT_TRUE(svg.Load(svg_path)) << "row " << r.row;
        EXPECT_EQ(svg.GetRoot()->GetAttribute(wxS("width")), wxString::FromUTF8(r.width)) << "row " << r.row;
        EXPECT_EQ(svg.GetRoot()->GetAttribute(wxS("height")), wxString::FromUTF8(r.height)) << "row " << r.row;
        // the names stay text a reader can search, on the page; the arrow is among the paths
        std::vector<svg_word> words;
        collect_words(svg.GetRoot(), &words);
        wxString seen;
        for (const svg_word &word : words) seen << word.text << wxS(" ") << word.x << wxS(",") << word.y << wxS("; ");
        ASSERT_EQ(words.size(), 2u) << "row " << r.row << ": " << seen;
        EXPECT_EQ(words[0].text, wxS("alpha")) << "row " << r.row;
        EXPECT_EQ(words[1].text, wxS("beta")) << "row " << r.row;
        for (const svg_word &word : words) {
            EXPECT_GT(word.x, 0) << "row " << r.row << " " << word.text;
            EXPECT_LT(word.x, r.w) << "row " << r.row << " " << word.text;
            EXPECT_GT(word.y, 0) << "row " << r.row << " " << word.text;
            EXPECT_LT(word.y, r.h) << "row " << r.row << " " << word.text;
        }
        EXPECT_LT(words[0].x, words[1].x) << "alpha left of beta, row " << r.row;
        EXPECT_EQ(count_elements(svg.GetRoot(), wxS("use")), 0) << "no letter as an outline, row " << r.row;
        EXPECT_GE(count_elements(svg.GetRoot(), wxS("path")), 2) << "row " << r.row;
    }
    Shot(File("view.svg"), "print-sketch-export.svg");

    ASSERT_TRUE(panel->ExportVectorPicture(Path("view.pdf"), 3));
    std::string info = test_support::command_output("pdfinfo '" + File("view.pdf") + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    std::string text = test_support::command_output("pdftotext '" + File("view.pdf") + "' -");
    EXPECT_NE(text.find("alpha"), std::string::npos) << text;
    EXPECT_NE(text.find("beta"), std::string::npos) << text;
    EXPECT_EQ(kept_structure().model, nullptr) << "an export leaves the structure clipboard alone";
}

TEST_F(SketchExport, PngShowsTheScreenAtItsZoom)
{
    Open(two_words);
    panel->SelectOnly(2);
    struct {
        int row, zoom, width, height;
    } rows[] = {{1, 100, 261, 41}, {2, 200, 522, 82}};
    for (const auto &r : rows) {
        SetZoom(r.zoom);
        ASSERT_TRUE(panel->ExportPNG(Path("view.png"))) << "row " << r.row;
        std::string size = test_support::command_output("identify -format '%w %h' '" + File("view.png") + "'");
        EXPECT_EQ(size, std::to_string(r.width) + " " + std::to_string(r.height)) << "row " << r.row;
    }
    Shot(File("view.png"), "print-sketch-export-200.png");
    EXPECT_FALSE(panel->GetRegions().empty()) << "the screen's hit regions stay";
}

TEST_F(SketchExport, FailuresAndEmptyViewsAreToldAndWriteNothing)
{
    Open("");
    dialog_record record;
    record.Register();
    for (int format = 1; format <= 3; format++) panel->ExportSketch(format);
    EXPECT_FALSE(panel->ExportPNG(Path("empty.png")));
    EXPECT_FALSE(panel->ExportVectorPicture(Path("empty.svg"), 1));
    record.Unregister();
    ASSERT_EQ(record.messages.size(), 5u);
    for (const wxString &text : record.messages) EXPECT_EQ(text, GetMessageText(key_sketch_export_empty));
    EXPECT_EQ(record.others, 0) << "no file is asked for";
    EXPECT_FALSE(wxFileExists(Path("empty.png")));
    frame->Close(true);
    pump_events();
    frame = nullptr;

    Open(two_words);
    record.messages.clear();
    record.Register();
    std::string missing = File("missing") + "/view.svg";
    EXPECT_FALSE(panel->ExportVectorPicture(wxString::FromUTF8(missing.c_str()), 1));
    record.Unregister();
    ASSERT_EQ(record.messages.size(), 1u);
    EXPECT_NE(record.messages[0].Find(wxString::FromUTF8(missing.c_str())), wxNOT_FOUND) << record.messages[0];
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

TEST_F(SketchExport, APngTooLargeToMakeIsRefusedWithAMessage)
{
    Open("10,1,alpha,100,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,2,beta,6000,100,20,10,8,3,0,0,-1,0,0,0\n");
    SetZoom(2000);  // 120,000 pixels across
    dialog_record record;
    record.Register();
    EXPECT_FALSE(panel->ExportPNG(Path("huge.png")));
    record.Unregister();
    ASSERT_EQ(record.messages.size(), 1u);
    EXPECT_NE(record.messages[0].Find(Path("huge.png")), wxNOT_FOUND);
    EXPECT_FALSE(wxFileExists(Path("huge.png")));
}

TEST_F(SketchExport, CopyFillsTheStructureClipboardAndExportDoesNot)
{
    Open(two_words);
    panel->SelectOnly(1);
    ASSERT_TRUE(panel->ExportPNG(Path("view.png")));
    ASSERT_TRUE(panel->ExportVectorPicture(Path("view.svg"), 1));
    EXPECT_EQ(kept_structure().model, nullptr);
    Command(id_copy);
    EXPECT_NE(kept_structure().model, nullptr);
}

// The bounding box of the dark pixels of image.
wxRect dark_area(const wxImage &image)
{
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// A view whose text is of the given size, holding objects.
std::string view_of_size(int size, const std::string &objects)
{
    return std::string(sketch_head) + "*View 1\n$-1--1--1,0,|" + std::to_string(size) +
           "||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n" + objects;
}

// The value of the attribute name of the first text element below node, 0 without one.
double first_text_attribute(wxXmlNode *node, const wxString &name)
{
    for (; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == wxS("text"))
            return wxAtof(node->GetAttribute(name));
        if (double found = first_text_attribute(node->GetChildren(), name)) return found;
    }
    return 0;
}

TEST_F(SketchExport, VectorPicturesDrawNamesAtFourFifthsOfTheScreensSize)
{
    // one name without a frame, at sizes whose fonts come in whole points on the screen
    // (10: 7 points, 12: 8 points, 18: 12 points); the PNG is the screen's drawing
    for (int size : {10, 12, 18}) {
        std::string text = std::string("{UTF-8}\nPopulation = 1 ~~|\n") + control_lines +
                           view_of_size(size, "10,1,Population,150,100,100,20,8,3,0,0,-1,0,0,0\n") + sketch_end;
        frame = new drawing_frame();
        panel = show_model(frame, folder.file("model.mdl"), text);
        ASSERT_NE(panel, nullptr);
        paint(panel);
        ASSERT_TRUE(panel->ExportPNG(Path("name.png")));
        ASSERT_TRUE(panel->ExportVectorPicture(Path("name.pdf"), 3));
        ASSERT_TRUE(panel->ExportVectorPicture(Path("name.svg"), 1));
        const wxRect screen = dark_area(wxImage(Path("name.png"), wxBITMAP_TYPE_PNG));
        // the page at ten times the screen's resolution, for a width to a tenth of a pixel
        test_support::command_output("pdftoppm -r 720 -png -singlefile '" + File("name.pdf") + "' '" +
                                     File("page") + "'");
        const wxRect printed = dark_area(wxImage(Path("page.png"), wxBITMAP_TYPE_PNG));
        ASSERT_GT(screen.width, 20) << "size " << size;
        // four fifths, to the half pixel that the screen's letters are snapped to
        const double share = printed.width / 10.0 / screen.width;
        EXPECT_GE(share, 0.8 - 0.5 / screen.width) << "size " << size << ": the PDF's name " << printed.width / 10.0
                                      << " wide, the screen's " << screen.width;
        EXPECT_LE(share, 0.82) << "size " << size;
        EXPECT_NEAR(printed.height / 10.0 / screen.height, 0.8, 0.1) << "size " << size;
        // the SVG's name: its font the screen's at four fifths, laid out as wide
        wxXmlDocument svg;
        ASSERT_TRUE(svg.Load(Path("name.svg")));
        const wxFont shown(wxFontInfo(wxSize(0, static_cast<int>(size * GetTextLineFactor()))));
        // (raised a little, so that a reader that does not fit the line to its length draws
        // it as wide)
        const double letters = first_text_attribute(svg.GetRoot(), wxS("font-size"));
        EXPECT_GE(letters, shown.GetFractionalPointSize() * 96 / 72 * 0.8 - 0.01) << "size " << size;
        EXPECT_LE(letters, shown.GetFractionalPointSize() * 96 / 72 * 0.8 * 1.08) << "size " << size;
        // (its length runs from the first letter's start to the last one's end, a little
        // beyond their ink)
        const double length = first_text_attribute(svg.GetRoot(), wxS("textLength"));
        EXPECT_GE(length / screen.width, 0.8) << "size " << size;
        EXPECT_LE(length / screen.width, 0.86) << "size " << size;
        if (size == 12) {
            Shot(File("name.png"), "name-screen.png");
            Shot(File("page.png"), "name-pdf-720.png");
        }
        frame->Close(true);
        pump_events();
        frame = nullptr;
    }
}

TEST_F(SketchExport, PrintDrawingUsesSmallerTextAndPutsItBackOnEveryWayOut)
{
    Open("10,1,alpha,100,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,2,beta,300,100,20,10,8,3,0,0,-1,0,0,0\n");
    const double factor = GetTextLineFactor();
    panel->SelectOnly(2);
    wxRect area = panel->GetSelectionBounds();
    wxBitmap bitmap(area.width, area.height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetLogicalOrigin(area.x, area.y);
        panel->DrawForPrint(dc);
    }
    EXPECT_DOUBLE_EQ(frame->factor_seen, factor * 0.8);
    EXPECT_DOUBLE_EQ(GetTextLineFactor(), factor);
    // beta's box sits inside the print rectangle with its margin; alpha, left of it, is
    // not drawn into it
    wxRect drawn = dark_area(bitmap.ConvertToImage());
    EXPECT_GE(drawn.x, 5);
    EXPECT_LE(drawn.GetRight(), area.width - 5);

    frame->throw_while_drawing = true;
    {
        wxMemoryDC dc(bitmap);
        EXPECT_THROW(panel->DrawForPrint(dc), std::runtime_error);
    }
    EXPECT_THROW(panel->ExportVectorPicture(Path("thrown.svg"), 1), std::runtime_error);
    frame->throw_while_drawing = false;
    EXPECT_DOUBLE_EQ(GetTextLineFactor(), factor) << "the factor comes back after a throw";
    EXPECT_FALSE(wxFileExists(Path("thrown.svg")));
    // paints are not held off: the screen draws and finds its words again
    paint(panel);
    EXPECT_DOUBLE_EQ(frame->factor_seen, factor);
    EXPECT_FALSE(panel->GetRegions().empty());
}

TEST_F(SketchExport, AViewWiderThanAPageTakesPagesAcross)
{
    Open("10,1,alpha,100,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,2,beta,6000,100,20,10,8,3,0,0,-1,0,0,0\n");
    wxPelgorPrintout printout(panel, panel, wxS("sketch"), true, panel->GetSelectionBounds(), panel->GetZoom());
    memory_page page;
    page.attach(printout);
    printout.OnPreparePrinting();
    EXPECT_GE(printout.GetPageCount(), 2);
    EXPECT_TRUE(printout.OnPrintPage(1));
    EXPECT_FALSE(dark_area(page.image()).IsEmpty()) << "the first page shows alpha";
}

TEST_F(SketchExport, PreviewShowsThePagesInAFrameOfItsOwn)
{
    Open(two_words);
    Command(id_print_preview);
    wxPreviewFrame *preview = nullptr;
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *found = dynamic_cast<wxPreviewFrame *>(window); found && found->IsShown()) preview = found;
    ASSERT_NE(preview, nullptr);
    for (int i = 0; i < 20; i++) {
        pump_events();
        wxMilliSleep(20);
    }
    EXPECT_GE(preview->GetSize().y, 600) << "the frame keeps its size";
    std::string shot = std::string(PELGOR_SHOT_DIR) + "/print-preview.png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    EXPECT_FALSE(frame->IsEnabled()) << "the preview is application-modal";
    preview->Close(true);
    pump_events();
    EXPECT_TRUE(frame->IsEnabled());
}

// Printing goes through the desktop's print dialog: wxGTK writes nothing without it, so
// the test picks "Print to File" there.
TEST_F(SketchExport, PrintToFileWithThePageSetUpForEveryPrintout)
{
    Open(two_words);
    EXPECT_EQ(output_print_data(), wxGetApp().GetPrintData()) << "output windows print with the same settings";
    EXPECT_EQ(output_page_setup_data(), wxGetApp().GetPageSetupData());
    wxPrintOrientation before = wxGetApp().GetPrintData()->GetOrientation();
    {
        print_dialog_test::page_setup_answer cancel(true, true);
        Command(id_page_setup);
        EXPECT_EQ(cancel.answered(), 1);
    }
    EXPECT_EQ(wxGetApp().GetPrintData()->GetOrientation(), before) << "Cancel changes nothing";

    struct {
        int row;
        bool portrait;
        const char *size;
    } rows[] = {{1, true, "595.276 x 841.89"}, {2, false, "841.89 x 595.276"}};
    for (const auto &r : rows) {
        {
            print_dialog_test::page_setup_answer ok(r.portrait, false);
            Command(id_page_setup);
            ASSERT_EQ(ok.answered(), 1) << "row " << r.row;
        }
        // the dialog keeps the file named the first time; the test takes the new one away
        std::string pdf = File("printed.pdf");
        std::filesystem::remove(pdf);
        {
            print_dialog_test::print_to_file answer(pdf);
            Command(id_print);
            ASSERT_EQ(answer.answered(), 1) << "row " << r.row;
        }
        for (int i = 0; i < 100 && !std::filesystem::exists(pdf); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        std::string info = test_support::command_output("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << "row " << r.row << info;
        EXPECT_NE(info.find(r.size), std::string::npos) << "row " << r.row << info;
        std::string text = test_support::command_output("pdftotext '" + pdf + "' -");
        EXPECT_NE(text.find("alpha"), std::string::npos) << "row " << r.row << text;
        EXPECT_NE(text.find("beta"), std::string::npos) << "row " << r.row << text;
    }
    {
        print_dialog_test::print_to_file cancel("");
        Command(id_print);
        EXPECT_EQ(cancel.answered(), 1);
    }
}

}  // namespace
