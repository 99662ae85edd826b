// Printing from the classic windows under a private X server, the print data switched to
// a PostScript file that ps2pdf and pdftotext turn into page texts: text pages with their header line and form feeds, the print set-up dialog over the
// preferences, a model window's sketch printed and copied as a picture, and the lookup
// dialog's plot.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/equations/lookup_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/main/sketch_print.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/services.h"
#include "engine/session/session.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_view.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/platform.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/tests/screenshots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using classic_test::answer_dialog;
using classic_test::click;
using classic_test::item_enabled;
using classic_test::item_text;
using classic_test::page_texts;
using classic_test::run;
namespace fs = std::filesystem;

namespace {

// The controls of the print set-up dialog under readable names. The enumeration is based on int,
// so the names go straight into calls that take a control's number.
enum : int {
    scope_all = 950, scope_selection = 951, use_height = 952, use_width = 953, print_date = 954, full_page = 955,
    fit_page = 956, caption_under = 958, height_field = 959, landscape = 961, each_output = 962,
    caption_bottom = 963, percentage_field = 964, portrait = 965, printer_list = 966, given_size = 969,
    caption_field = 970, heading_field = 971, percentage_radio = 972, scope_window = 973, width_field = 974,
};

// Answers each question with 1 at once, so no print waits on a message box.
int answer_box(const char *, const char *, int) { return 1; }

// The page texts hold each run of blanks as one blank (page_texts), and so must the part
// looked for: the date pads a day of one digit to two places.
bool has(const std::string &text, const std::string &part)
{
    return text.find(classic_test::blanks_run_together(part)) != std::string::npos;
}

// Sends what a test prints into a PostScript file in the test's own folder and starts each test
// from the same print preferences. Tests then change the few settings they are about and read the
// file back as text, word boxes or an image.
class Printing : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_print_");
        ps = folder / "print.ps";
        PelgorPrintToFile(ps.c_str());
        // The scope and the percentage chosen in the set-up dialog are kept outside the
        // preferences, so they must be forgotten separately, both here and in the tear-down.
        forget_print_setup_choices();
        // The texts are copied into strings and not kept as pointers, because setting the
        // preference below may replace the text the pointer leads to.
        kept_caption = kept_text(session_preferences().print_caption);
        kept_printer = kept_text(session_preferences().printer_name);
        // Entry 0 turns the printed date on. Tests that look for the date rely on this, and the
        // one for window pages sets it to 0 to see the date go.
        set_preference(&tag_engine_preferences::print_options, 0, 1);
        set_preference(&tag_engine_preferences::print_options, 1, 0);  // no set-up dialog before each print
        // Tests that need another page direction change this one: 1 is landscape, and 0 lets each
        // output choose for itself.
        set_preference(&tag_engine_preferences::print_options, 2, 2);
        set_preference(&tag_engine_preferences::print_options, 3, 0);
        // Rule 0 takes the size an output asks for, so prints come out at their natural size until
        // a test picks another rule.
        set_preference(&tag_engine_preferences::size_options, 2, 0);
        set_preference_text(&tag_engine_preferences::print_caption, nullptr);
        set_preference_text(&tag_engine_preferences::printer_name, nullptr);
    }
    void TearDown() override
    {
        // the rest of the preferences are put back when the test ends
        set_preference_text(&tag_engine_preferences::print_caption, kept_caption ? kept_caption->c_str() : nullptr);
        set_preference_text(&tag_engine_preferences::printer_name, kept_printer ? kept_printer->c_str() : nullptr);
        // A null name ends printing to the file, which has to happen before the folder that holds
        // it goes.
        PelgorPrintToFile(nullptr);
        forget_print_setup_choices();
        // reading a model entered its folder, which goes now
        fs::current_path(fs::temp_directory_path());
        classic_test::close_model_windows(folder);
    }
    static tag_gui_services saved_services;
    static std::optional<std::string> kept_text(const char *text)
    {
        // Null and an empty text are different states of a preference. The optional keeps them
        // apart, so a preference that was null is put back as null.
        return text ? std::optional<std::string>(text) : std::nullopt;
    }
    std::optional<std::string> kept_caption, kept_printer;
    fs::path folder, ps;
};
tag_gui_services Printing::saved_services;

TEST_F(Printing, TextPagesCarryTheHeaderAndAFormFeedOpensAPage)
{
    tag_draw_context *c = start_print_page("Listing of tank", nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    // Three lines are printed on the first page before the form feed, so the page must hold more
    // than that for the page numbers below to be right.
    ASSERT_GT(c->lines_per_page, 3);
    EXPECT_EQ(start_print_job(c), 1);
    const char first[] = "first\tline";
    print_text_page_line(c, first, static_cast<int>(strlen(first)), 0, 1);
    const char centred[] = "centred words";
    print_text_page_line(c, centred, static_cast<int>(strlen(centred)), -1, 1);
    const char beyond[] = "never shown";
    // The position is the page's printable width itself, so nothing of this line can show. It
    // still takes its place in the count, and the page text must lack the words.
    print_text_page_line(c, beyond, static_cast<int>(strlen(beyond)), c->page_word_1, 1);
    EXPECT_EQ(c->current_line, 3) << "a line beyond the printable width still advances";
    const char fed[] = "\fsecond page";
    print_text_page_line(c, fed, static_cast<int>(strlen(fed)), 0, 1);
    EXPECT_EQ(current_print_page(), 2);
    // The form feed is taken off the front and the rest of the line becomes the first line of page
    // 2, so the count restarts and stands at 1.
    EXPECT_EQ(c->current_line, 1);
    // a page that fills opens the next one by itself
    for (int i = 1; i <= c->lines_per_page; i++) print_text_page_line(c, "x", 1, 0, 1);
    // One line was already on page 2, so as many more as a page holds is one too many. With 60
    // lines to a page, 59 would fill it and the 60th would open page 3.
    EXPECT_EQ(current_print_page(), 3);
    // The date is noted while the job is still open, so that it is the one the job printed, and
    // copied into a string of its own.
    const std::string date = current_print_date();
    EXPECT_EQ(close_printer(c, 1), 1);

    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 3u);
    // Page 2 was opened by a form feed and page 3 by overflow, and both must carry the same header
    // as the first page, each with its own number.
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(has(pages[i], "Listing of tank")) << i << ": " << pages[i];
        EXPECT_TRUE(has(pages[i], date)) << i << ": " << pages[i];
        EXPECT_TRUE(has(pages[i], "Page " + std::to_string(i + 1))) << i << ": " << pages[i];
    }
    EXPECT_TRUE(has(pages[0], "first")) << pages[0];
    EXPECT_TRUE(has(pages[0], "line")) << pages[0];
    EXPECT_TRUE(has(pages[0], "centred words")) << pages[0];
    EXPECT_FALSE(has(pages[0], "never shown")) << pages[0];
    EXPECT_FALSE(has(pages[0], "second page")) << pages[0];
    EXPECT_TRUE(has(pages[1], "second page")) << pages[1];
}

// The words of the first page with their boxes, in points from the page's top left, and
// the page's width.
struct word_box {
    std::string text;
    double left, top, right, bottom;
};
// Turns the PostScript into a PDF and has pdftotext list the words of page 1 with their boxes,
// which this then picks apart with string searches. A page without words gives an empty vector.
std::vector<word_box> first_page_words(const fs::path &ps, double *page_width)
{
    const fs::path pdf = fs::path(ps).replace_extension(".pdf");
    EXPECT_EQ(std::system(("ps2pdf '" + ps.string() + "' '" + pdf.string() + "'").c_str()), 0);
    const std::string html = run("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' -");
    // The mark searched for is 13 characters long, so the number starts 13 places after it, and
    // atof stops at the closing quote. If there is no page, the width is 0.
    const size_t page = html.find("<page width=\"");
    *page_width = page == std::string::npos ? 0 : atof(html.c_str() + page + 13);
    std::vector<word_box> words;
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        word_box w{};
        // A word counts when all four edges were read. Otherwise it is skipped, and no half-filled
        // box gets into the result.
        if (sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.left, &w.top,
                   &w.right, &w.bottom) != 4)
            continue;
        // The text lies between the end of the opening tag and the closing tag, and the search for
        // the latter starts at the former so that it cannot find an earlier word's end.
        const size_t from = html.find('>', at) + 1, to = html.find("</word>", from);
        w.text = html.substr(from, to - from);
        words.push_back(w);
    }
    return words;
}

// The header as it is laid out on the page: the title from one inch, the date a "W" after
// it, the page number ending one inch from the right edge, for titles of narrow and wide
// letters alike (measured as the page sets them).
TEST_F(Printing, TheHeaderSetsTheDateAWideLetterAfterTheTitleAndThePageNumberAtTheRight)
{
    const struct {
        const char *title;
    } rows[] = {{"Document"}, {"illicit filler"}, {"WOMBAT MW"}};
    for (size_t row = 0; row < std::size(rows); row++) {
        PelgorPrintToFile(ps.c_str());
        tag_draw_context *c = start_print_page(rows[row].title, nullptr, nullptr);
        ASSERT_NE(c, nullptr) << row;
        EXPECT_EQ(start_print_job(c), 1);
        print_text_page_line(c, "body", 4, 0, 1);
        // 2.54 cm in device units is one inch, so 72 divided by it is the size of a unit in
        // points. At 600 units to the inch a W of 80 units would be 80 * 0.12 = 9.6 points. The
        // width needs the open context, so it is measured before the printer closes.
        const double point = 72.0 / cm_to_device(c, 1, 2.54), wide = text_width(c, "W") * point;
        EXPECT_EQ(close_printer(c, 1), 1);
        double page_width = 0;
        const std::vector<word_box> words = first_page_words(ps, &page_width);
        // the header's words: the title's, then the date's, then "Page 1"
        std::vector<word_box> header;
        // The header is the top line of the page, so words whose top lies less than one point
        // below the first word's top belong to it, and the body does not.
        for (const word_box &w : words)
            if (w.top < words.front().top + 1) header.push_back(w);
        // Words are one more than blanks: "illicit filler" has one blank and so two words. The
        // date's first word is then the one right after them.
        const size_t title_words = static_cast<size_t>(std::count(rows[row].title, rows[row].title + strlen(rows[row].title), ' ')) + 1;
        // The entries are taken by index and from the end below, so there must be enough of them
        // for the title, the date and the page number.
        ASSERT_GT(header.size(), title_words + 2) << row;
        const word_box &title_end = header[title_words - 1], &date = header[title_words];
        EXPECT_NEAR(header.front().left, 72, 1) << row;
        // The date begins with the weekday in three letters, so the first three characters of the
        // whole date are what this word must be.
        EXPECT_EQ(date.text, std::string(current_print_date()).substr(0, 3)) << row;
        EXPECT_NEAR(date.left - title_end.right, wide, 1.5) << row << ": the date a W after the title";
        EXPECT_GT(wide, 5) << row;
        EXPECT_EQ(header.back().text, "1");
        EXPECT_NEAR(header.back().right, page_width - 72, 1.5) << row;
        // Both files go before the next title, so a print that failed could not be mistaken for a
        // good one by reading the last round's pages.
        fs::remove(ps);
        fs::remove(fs::path(ps).replace_extension(".pdf"));
    }
}

TEST_F(Printing, WindowPagesComeFromTheirRoutineWithTheCaptionWhenUntitled)
{
    set_preference_text(&tag_engine_preferences::print_caption, "Caption of prints");
    set_preference(&tag_engine_preferences::print_options, 0, 0);
    struct pages_seen {
        int calls = 0;
    } seen;
    // Prints one page per call and returns whether another follows: index 0 gives 1, index 1 gives
    // 0, so there are two pages. The routine captures nothing, and its counter comes in through
    // the data pointer.
    auto page = [](tag_draw_context *c, int index, void *data) {
        static_cast<pages_seen *>(data)->calls++;
        const std::string text = "body of page " + std::to_string(index);
        PelgorTextOut(c->drawing_device, cm_to_device(c, 1, 2.54), 2 * cm_to_device(c, 0, 2.54), text.c_str(),
                      static_cast<int>(text.size()));
        return index < 1 ? 1 : 0;
    };
    // The title is empty on purpose, since that is the case in which the caption from the
    // preferences takes its place in the header.
    EXPECT_EQ(print_window_pages(nullptr, "", page, &seen), 1);
    EXPECT_EQ(seen.calls, 2);
    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(has(pages[0], "Caption of prints")) << pages[0];
    // The index passed to the routine counts from 0 and the printed number from 1, so the page
    // with index 1 is headed "Page 2".
    EXPECT_TRUE(has(pages[1], "body of page 1")) << pages[1];
    EXPECT_TRUE(has(pages[1], "Page 2")) << pages[1];
    EXPECT_FALSE(has(pages[0], current_print_date())) << "the date is off";
}

TEST_F(Printing, GraphicsPageDrawsInTheSizeRulesSizeWithTheCaptionAndDate)
{
    set_preference_text(&tag_engine_preferences::print_caption, "Graph caption");
    // Rule 1 takes the width from the preferences, here 3 inches, and leaves the height to the
    // request.
    set_preference(&tag_engine_preferences::size_options, 2, 1);
    set_preference(&tag_engine_preferences::print_dimensions, 0, 3);
    set_preference(&tag_engine_preferences::print_options, 2, 0);  // each output chooses
    struct seen_size {
        int width = 0, height = 0;
    } seen;
    // Notes the size it was given and draws a frame and a label, so the test can check both the
    // size worked out for the page and that the drawing reached the paper.
    auto paint = [](tag_draw_context *c, int width, int height, void *data) {
        auto *s = static_cast<seen_size *>(data);
        s->width = width, s->height = height;
        PelgorRectangle(c->drawing_device, 0, 0, width, height);
        PelgorTextOut(c->drawing_device, 10, 10, "curve label", 11);
        return 1;
    };
    EXPECT_EQ(print_graphics_page(nullptr, "L", 400, 300, paint, &seen), 1);
    // The width requested was 400, but the rule replaces it with three inches in device units. The
    // height stays at the 300 requested.
    EXPECT_EQ(seen.width, 3 * cm_to_device(nullptr, 1, 2.54)) << "three inches wide";
    EXPECT_EQ(seen.height, 300);
    // With the direction left to each output, the "L" passed to the print is what turns the page.
    EXPECT_TRUE(PelgorPrintLandscape()) << "the output chose";
    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "curve label")) << pages[0];
    EXPECT_TRUE(has(pages[0], "Graph caption")) << pages[0];
    EXPECT_TRUE(has(pages[0], current_print_date())) << pages[0];
}

TEST_F(Printing, GraphicsSizeFollowsTheSizeRule)
{
    tag_draw_context *c = open_printer(nullptr, "P", nullptr, nullptr, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->drawing_device, nullptr);
    // One inch across in device units. The rows below use it for heights as well.
    const int dpi = cm_to_device(c, 1, 2.54);
    const int page_width = PelgorGetDeviceCaps(c->drawing_device, 8);
    const int page_height = PelgorGetDeviceCaps(c->drawing_device, 10);
    set_preference(&tag_engine_preferences::print_dimensions, 0, 2);
    set_preference(&tag_engine_preferences::print_dimensions, 1, 1);
    // Rows 2 and 3 show rule 1 setting the width alone and rule 3 setting both, here 2 and 1
    // inches. Rule 8 fills the page less one inch each way, and row 5 shows a request of 100000
    // being held to the page.
    struct row {
        int number;
        uint8_t rule;
        int width, height, expected_width, expected_height;
    } const rows[] = {
        {1, 0, 300, 200, 300, 200},
        {2, 1, 300, 200, 2 * dpi, 200},
        {3, 3, 300, 200, 2 * dpi, dpi},
        {4, 8, 300, 200, page_width - dpi, page_height - dpi},
        {5, 0, 100000, 100000, page_width, page_height},
        {6, 16, 300, 200, 300, 200},  // the percentage is 100 until the dialog sets it
    };
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::size_options, 2, r.rule);
        int w = 0, h = 0;
        get_drawing_area_size(c, r.width, r.height, &w, &h);
        EXPECT_EQ(w, r.expected_width) << "row " << r.number;
        EXPECT_EQ(h, r.expected_height) << "row " << r.number;
    }
    // The context was opened to measure with and no job was started on it, so it is released
    // directly and not through close_printer.
    release_draw_context(c);
}

TEST_F(Printing, SetUpDialogShowsAndStoresThePrintPreferences)
{
    set_preference_text(&tag_engine_preferences::print_caption, "Old caption");
    set_preference(&tag_engine_preferences::print_options, 2, 1);
    set_preference(&tag_engine_preferences::print_options, 3, 1);
    set_preference(&tag_engine_preferences::size_options, 2, 1);
    // Stored in inches whatever the user sees: 10 inches show as 25.4 in the dialog while
    // centimetres are on.
    set_preference(&tag_engine_preferences::print_dimensions, 0, 10);
    set_preference(&tag_engine_preferences::print_dimensions, 1, 4);
    set_preference(&tag_engine_preferences::use_centimetres, 1);
    const auto run_dialog = [] { return static_cast<int64_t>(print_setup_dialog(nullptr)); };
    // Cancel leaves every preference as it was
    const tag_engine_preferences before = session_preferences();
    auto cancelled = answer_dialog(scope_window, run_dialog, [](PelgorHandle d) {
        PelgorSetDlgItemText(d, caption_field, "changed");
        click(d, portrait, 1);
        click(d, 2);
    });
    EXPECT_TRUE(cancelled.seen);
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_STREQ(session_preferences().print_caption, "Old caption");
    // All four print options are compared at once, which also covers the page direction that was
    // clicked before Cancel.
    EXPECT_EQ(memcmp(session_preferences().print_options, before.print_options, 4), 0);
    EXPECT_EQ(session_preferences().size_options[2], before.size_options[2]);

    auto shown = answer_dialog(
        scope_window, run_dialog,
        [](PelgorHandle d) {
            EXPECT_EQ(item_text(d, caption_field), "Old caption");
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, print_date), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, caption_bottom), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, caption_under), 0);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, landscape), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, given_size), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, use_width), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, use_height), 0);
            EXPECT_EQ(item_text(d, width_field), "25.4") << "inches shown in centimetres";
            EXPECT_TRUE(item_enabled(d, width_field));
            EXPECT_FALSE(item_enabled(d, scope_window)) << "no window: no scope";
            EXPECT_FALSE(item_enabled(d, printer_list));
            // the one default printer is listed
            EXPECT_EQ(PelgorSendDlgItemMessage(d, printer_list, cb_get_count, 0, 0), 1);
            EXPECT_FALSE(item_text(d, printer_list).empty());
            // the size fields follow the size radios
            click(d, percentage_radio, 1);
            // Setting one size radio does not clear the other here, so the test clears given_size
            // itself and then clicks again, so that the dialog works out the fields with the final
            // state of both.
            PelgorCheckDlgButton(d, given_size, 0);
            click(d, percentage_radio);
            EXPECT_FALSE(item_enabled(d, width_field));
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, use_width), 0);
            PelgorSetDlgItemText(d, percentage_field, "");
            // The field is greyed by now, but its text is still read on OK: 12.7 cm is stored as 5
            // inches.
            PelgorSetDlgItemText(d, width_field, "12.7");
            PelgorSetDlgItemText(d, caption_field, "");
            click(d, print_date, 0);
            click(d, caption_under, 1);
            // Setting one button of a pair by message does not clear its partner, so the old
            // choice is cleared by hand here and for the page direction below.
            PelgorCheckDlgButton(d, caption_bottom, 0);
            PelgorCheckDlgButton(d, landscape, 0);
            click(d, each_output, 1);
            click(d, 1);
        },
        "print_setup_186.png");
    EXPECT_TRUE(shown.seen);
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(session_preferences().print_caption, nullptr) << "an empty caption clears it";
    EXPECT_EQ(session_preferences().print_options[0], 0);
    EXPECT_EQ(session_preferences().print_options[2], 0);
    EXPECT_EQ(session_preferences().print_options[3], 0);
    // 16 is the percentage rule. It replaces the width rule 1 set before, and the width stays
    // stored for later use.
    EXPECT_EQ(session_preferences().size_options[2], 16);
    EXPECT_EQ(print_percentage(), 100) << "an empty percentage reads as 100";
    EXPECT_FLOAT_EQ(session_preferences().print_dimensions[0], 5.0f) << "centimetres stored as inches";
    // The height was not edited, so it comes back as the 4 inches it was, having gone to
    // centimetres and back within float's rounding.
    EXPECT_FLOAT_EQ(session_preferences().print_dimensions[1], 4.0f);
    set_preference(&tag_engine_preferences::use_centimetres, 0);
}

TEST_F(Printing, SketchPrintsWithItsHeaderDateAndPageNumber)
{
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "tanks.mdl");
    ASSERT_NE(record, nullptr);
    set_preference(&tag_engine_preferences::print_options, 2, 0);  // the wide sketch takes a landscape page
    EXPECT_EQ(print_or_copy_sketch(record, 0), 1);
    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "tanks.mdl")) << pages[0];
    EXPECT_TRUE(has(pages[0], "Water in Tank")) << pages[0];
    EXPECT_TRUE(has(pages[0], "transfer")) << pages[0];
    EXPECT_TRUE(has(pages[0], current_print_date())) << pages[0];
    EXPECT_TRUE(has(pages[0], "Page 1")) << pages[0];
    // The flag is up while the window prints and must be down again afterwards.
    EXPECT_EQ(record->printing, 0);

    // a print twice the page's size tiles over four pages, the header on the first only
    set_preference(&tag_engine_preferences::size_options, 2, 16);
    // The percentage has no preference behind it, so the test goes through the dialog to set it.
    auto set_percentage = answer_dialog(percentage_field, [] { return static_cast<int64_t>(print_setup_dialog(nullptr)); },
                                        [](PelgorHandle d) {
                                            PelgorCheckDlgButton(d, given_size, 0);
                                            click(d, percentage_radio, 1);
                                            PelgorSetDlgItemText(d, percentage_field, "400");
                                            click(d, 1);
                                        });
    ASSERT_EQ(set_percentage.result, 1);
    set_preference(&tag_engine_preferences::print_options, 1, 0);
    // The first print's file is removed, so the pages read next can come from the second print
    // alone.
    fs::remove(ps);
    EXPECT_EQ(print_or_copy_sketch(record, 0), 1);
    const std::vector<std::string> tiles = page_texts(ps);
    // More than one page is enough here. The loop then checks that the pages after the first carry
    // no page number.
    ASSERT_GT(tiles.size(), 1u);
    EXPECT_TRUE(has(tiles[0], "Page 1")) << tiles[0];
    for (size_t i = 1; i < tiles.size(); i++) EXPECT_FALSE(has(tiles[i], "Page")) << i << ": " << tiles[i];
}

// The width in points from the left edge of the leftmost word to the right edge of the
// rightmost one on the first page of the PostScript file.
double words_span(const fs::path &ps)
{
    // The same route through ps2pdf and pdftotext as first_page_words, but reduced to two numbers
    // as it goes.
    const fs::path pdf = fs::path(ps).replace_extension(".pdf");
    EXPECT_EQ(std::system(("ps2pdf '" + ps.string() + "' '" + pdf.string() + "'").c_str()), 0);
    const std::string boxes = run("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' -");
    // The edges start the wrong way round so that the first word replaces both. With no words in
    // range the result is a large negative number, which fails the test's lower bound and does not
    // pass for a narrow drawing.
    double left = 1e9, right = -1e9;
    for (size_t at = boxes.find("<word xMin=\""); at != std::string::npos; at = boxes.find("<word xMin=\"", at + 1)) {
        double x_min = 0, y_min = 0, x_max = 0;
        // The three numbers are matched in the order they stand in the tag. The bottom edge is not
        // needed, so reading stops at the right one.
        if (sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\"", &x_min, &y_min, &x_max) != 3) continue;
        // the header and footer lines lie outside the drawing
        if (y_min < 40 || y_min > 540) continue;
        left = std::min(left, x_min);
        right = std::max(right, x_max);
    }
    return right - left;
}

TEST_F(Printing, SketchScaleFollowsTheSizeRule)
{
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "tanks.mdl");
    ASSERT_NE(record, nullptr);
    // The direction is fixed for every print here, so the spans differ because of the size rule
    // and not because of a turned page.
    set_preference(&tag_engine_preferences::print_options, 2, 1);  // landscape
    // Prints the same sketch under the given rule and measures it. The old file is removed first,
    // so a failed print cannot return the previous rule's width.
    const auto span_with = [&](uint8_t rule) {
        set_preference(&tag_engine_preferences::size_options, 2, rule);
        fs::remove(ps);
        EXPECT_EQ(print_or_copy_sketch(record, 0), 1);
        return words_span(ps);
    };
    const double natural = span_with(0);
    ASSERT_GT(natural, 100);
    EXPECT_NEAR(span_with(4), natural, 2) << "fitting never enlarges";
    // enlarging fills the landscape page (11.69 inches) less one inch, the drawing's
    // margins around the words taken in the same ratio
    const double enlarged = span_with(8);
    // The bounds are loose because words are measured and not the drawing's edges: at least a
    // fifth wider than natural, yet under (11.69 - 1) * 72 = 769.68 points.
    EXPECT_GT(enlarged, natural * 1.2);
    EXPECT_LT(enlarged, (11.69 - 1) * 72);
    set_preference(&tag_engine_preferences::print_dimensions, 0, 4);
    // Four inches are 288 points. The words must lie inside that and take up more than four fifths
    // of it, 230.4 points, the rest being the drawing's margins.
    const double four_inches = span_with(1);
    EXPECT_LT(four_inches, 4 * 72) << "four inches wide, the words inside";
    EXPECT_GT(four_inches, 4 * 72 * 0.8);
}

TEST_F(Printing, AllViewsPrintOneAfterTheOtherAndTheScopeGoesBackToThisView)
{
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "tanks.mdl");
    ASSERT_NE(record, nullptr);
    // Noted first, because printing every view has to visit the others and must come back to this
    // one.
    const int shown = model_window_state(record)->view_index;
    // the set-up for a model window offers its views, and the sketch's heading
    auto chosen = answer_dialog(
        scope_all, [record] { return static_cast<int64_t>(print_setup_dialog(model_frame(record))); },
        [](PelgorHandle d) {
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, scope_window), 1);
            EXPECT_TRUE(has(item_text(d, scope_all), "2")) << item_text(d, scope_all);
            EXPECT_FALSE(item_enabled(d, scope_selection));
            EXPECT_FALSE(item_enabled(d, caption_under));
            EXPECT_TRUE(has(item_text(d, heading_field), "tanks.mdl")) << item_text(d, heading_field);
            PelgorSetDlgItemText(d, heading_field, "Tanks, View: first");
            // The radios are set by message, so the old choice is cleared by hand. The dialog must
            // find exactly one scope set when it reads them on OK.
            PelgorCheckDlgButton(d, scope_window, 0);
            PelgorCheckDlgButton(d, scope_all, 1);
            click(d, 1);
        });
    ASSERT_EQ(chosen.result, 1);
    EXPECT_EQ(print_scope(), 2);
    set_preference(&tag_engine_preferences::print_options, 1, 0);
    EXPECT_EQ(print_or_copy_sketch(record, 0), 1);
    // The choice of every view holds for one print. If it stayed, the next print of this window
    // would also run through all its views.
    EXPECT_EQ(print_scope(), 0) << "printing every view sets the scope back for good";
    EXPECT_EQ(model_window_state(record)->view_index, shown);
    // each view is a print job of its own: the file holds the last, its heading naming
    // that view after "View:"
    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 1u);
    const tag_sketch_state *s = model_window_state(record);
    // Views are counted from 0 and the dialog offered 2, so index 1 is the last one printed.
    const std::string last = view_record(sketch_view_at(s->model, 1))->name;
    // The heading typed was "Tanks, View: first". The part up to "View:" is kept and what follows
    // is replaced by the name of the view printed.
    EXPECT_TRUE(has(pages[0], "Tanks, View: " + last)) << pages[0];
    EXPECT_FALSE(has(pages[0], "Tanks, View: first")) << pages[0];
}

TEST_F(Printing, SketchCopiesAPictureToTheClipboard)
{
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "tanks.mdl");
    ASSERT_NE(record, nullptr);
    // The clipboard is emptied first, so a picture found later must come from this test's own
    // copy.
    ASSERT_TRUE(PelgorOpenClipboard(nullptr));
    PelgorEmptyClipboard();
    PelgorCloseClipboard();
    // the text of the clipboard's document
    const auto copied_text = [this] {
        EXPECT_TRUE(wxTheClipboard->Open());
        // The data object owns a copy of the bytes, so the clipboard can be closed at once and the
        // document written out afterwards.
        wxCustomDataObject document(wxDataFormat(wxS("application/pdf")));
        const bool got = wxTheClipboard->GetData(document);
        wxTheClipboard->Close();
        EXPECT_TRUE(got);
        if (!got) return std::string();
        const fs::path pdf = folder / "copied.pdf";
        {
            // The stream lives in a block of its own, so it is closed and its bytes are on disk
            // before pdftotext opens the file.
            std::ofstream out(pdf, std::ios::binary);
            out.write(static_cast<const char *>(document.GetData()), static_cast<std::streamsize>(document.GetSize()));
        }
        return run("pdftotext '" + pdf.string() + "' -");
    };
    // Edit > Copy with everything selected: the structure for pasting, and the whole view
    SendMessageEmulation(model_frame(record), wm_command, 315, 0);
    // Command 315 selects everything and 489 copies. Both are sent to the model's frame as its
    // menu would send them.
    SendMessageEmulation(model_frame(record), wm_command, 489, 0);
    EXPECT_EQ(record->printing, 0);
    std::string text = copied_text();
    EXPECT_TRUE(has(text, "Water in")) << text;
    EXPECT_TRUE(has(text, "transfer")) << text;
    // one word selected: the picture of its area alone
    tag_sketch_view *view = sketch_state_view(model_window_state(record));
    // Walks the view's objects, counting from 1, and leaves the variable named "inflow rate" as
    // the one selected.
    for (int i = 1; i < view_record(view)->object_count; i++) {
        unsigned char *o = view_object(view, i);
        tag_node_object *node = sketch_node(view, i);
        const char *name = node && node->kind == sketch_kind_variable
                               ? symbol_name_text(model_window_state(record)->model, static_cast<uint32_t>(node->reference))
                               : nullptr;
        // Sets the state bit for the match and clears it for the rest, which also undoes the
        // earlier selection of everything. Empty slots are skipped, and the other bits of the byte
        // stay as they are.
        if (o) o[3] = name && std::string(name) == "inflow rate" ? (o[3] | object_state_selected) : (o[3] & ~object_state_selected);
    }
    SendMessageEmulation(model_frame(record), wm_command, 489, 0);
    text = copied_text();
    EXPECT_TRUE(has(text, "inflow")) << text;
    // A word from another part of the sketch must be missing, which shows that the picture was cut
    // to the selection and not to the whole view.
    EXPECT_FALSE(has(text, "Basin")) << text;
}

// The first page of the PostScript file as an image at 72 dots per inch, also kept in the
// screenshot folder as shot.
wxImage first_page_image(const fs::path &ps, const char *shot)
{
    const fs::path pdf = fs::path(ps).replace_extension(".pdf"), prefix = fs::path(ps).replace_extension("");
    EXPECT_EQ(std::system(("ps2pdf '" + ps.string() + "' '" + pdf.string() + "'").c_str()), 0);
    // At 72 dots to the inch one pixel is one point, so distances in the image can be checked
    // against sizes in points. With -singlefile the picture is named after the prefix alone,
    // without a page number.
    EXPECT_EQ(std::system(("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + prefix.string() + "'").c_str()), 0);
    // The handler is added once for the process. wxImage takes ownership of it, so it is not
    // deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::string image = prefix.string() + ".png";
    // An empty path means that screenshots are not wanted, and then no copy is made.
    if (const std::string kept = winemu_test::screenshot_path(shot); !kept.empty())
        fs::copy_file(image, kept, fs::copy_options::overwrite_existing);
    return wxImage(wxString::FromUTF8(image.c_str()), wxBITMAP_TYPE_PNG);
}

TEST_F(Printing, TheLookupDialogPrintsItsTitleBoundsAndPlotOnOnePage)
{
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_lookup.mdl", "lookup.mdl");
    ASSERT_NE(record, nullptr);
    // The current table is copied and one entry replaced, so the engine's lookup command opens the
    // classic dialog until the scope ends.
    tag_gui_services gui = gui_services;
    gui.lookup_dialog = run_lookup_dialog;
    services_scope<tag_gui_services> scope(gui);
    auto shown = answer_dialog(
        820, [] { return static_cast<int64_t>(edit_lookup("effect", 0, session_model(), session_live_state())); },
        [](PelgorHandle d) {
            EXPECT_TRUE(item_enabled(d, 820));
            // bounds of their own, so that the page shows what the combos hold
            PelgorSetDlgItemText(d, 841, "12.5");
            // Setting the text does not tell the dialog, so the change notice, 5 in the high 16
            // bits, is sent after it. The new bound has to be taken over before the plot is
            // printed.
            SendMessageEmulation(d, wm_command, 841u | (5u << 16), 0);
            PelgorSetDlgItemText(d, 857, "2.5");
            SendMessageEmulation(d, wm_command, 857u | (5u << 16), 0);
            click(d, 820);
            // Printing is a side action: the dialog must still be the modal one afterwards and
            // needs its own click to close.
            EXPECT_EQ(PelgorModalDialog, d) << "the dialog stays";
            click(d, 809);  // Cancel: Escape does not close it
        });
    ASSERT_TRUE(shown.seen);
    const std::vector<std::string> pages = page_texts(ps);
    ASSERT_EQ(pages.size(), 1u);
    // the title's hyphen comes back from the PDF as a minus sign
    for (const char *part : {"Lookup", "effect", "12.5", "2.5", "Page 1"}) EXPECT_TRUE(has(pages[0], part)) << part << ": " << pages[0];
    EXPECT_TRUE(has(pages[0], current_print_date())) << pages[0];

    // the three points, drawn in blue, lie inside the plot's 8 cm square in the page's middle
    const wxImage page = first_page_image(ps, "lookup_printed_page.png");
    ASSERT_TRUE(page.IsOk());
    // The edges start at the far sides, left at the page's width and right at 0, so the first blue
    // pixel sets both.
    int blue = 0, left = page.GetWidth(), right = 0;
    for (int y = 0; y < page.GetHeight(); y++)
        for (int x = 0; x < page.GetWidth(); x++)
            if (page.GetBlue(x, y) > 160 && page.GetRed(x, y) < 90 && page.GetGreen(x, y) < 90) {
                blue++;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(blue, 20) << "the points and their line";
    // 8 cm are 8 / 2.54 * 72 = 226.8 points, cut to 226 pixels at this resolution.
    const int side = static_cast<int>(8 / 2.54 * 72);
    EXPECT_LT(right - left, side) << "within the plot";
    // The points run from 0 to 10 on an axis that ends at 12.5, so they take 0.8 of the plot,
    // about 181 pixels. That lies between half the side, 113, and the whole, 226.
    EXPECT_GT(right - left, side / 2) << "from x 0 to 10 of 12.5";
    EXPECT_GT(left, page.GetWidth() / 2 - side) << "centred on the page";
}

TEST_F(Printing, OutputPrintSetUpOfTheMainMenuRunsForTheOutputWindowInFront)
{
    // a wrapper frame in front of the container's windows, with an output window inside
    PelgorHandle frame = PelgorCreateWindow(0, "Pelgor_toolwrap", "output", 0x50002000, 10, 10, 300, 200,
                                            classic_container_window(), 0, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(PelgorCreateWindow(0, "Pelgor_text", "", 0x50000000, 0, 0, 300, 200, frame, 0, nullptr, nullptr), nullptr);
    // The menu and the set-up command go by the window in front, so the test makes sure that the
    // new frame is that window before going on.
    ASSERT_EQ(PelgorGetActiveChild(), frame);
    // The menus may already be there from an earlier test in the same process, so they are loaded
    // when missing.
    if (!classic_menu_bar()) {
        ASSERT_EQ(load_main_menus(classic_main_window()), 1);
    }
    EXPECT_EQ(classic_command_enabled(classic_print_setup_command), 0) << "greyed in the model layer";
    set_output_layer_menus(frame);
    EXPECT_EQ(classic_command_enabled(classic_print_setup_command), 1);
    set_preference_text(&tag_engine_preferences::print_caption, "Before");
    auto shown = answer_dialog(
        scope_window,
        [] { return SendMessageEmulation(classic_main_window(), wm_command, classic_print_setup_command, 0); },
        [](PelgorHandle d) {
            EXPECT_EQ(PelgorIsDlgButtonChecked(d, scope_window), 1);
            EXPECT_FALSE(item_enabled(d, heading_field)) << "no sketch heading for an output window";
            PelgorSetDlgItemText(d, caption_field, "After");
            click(d, 1);
        });
    EXPECT_TRUE(shown.seen);
    EXPECT_STREQ(session_preferences().print_caption, "After");
    // The output layer's menus are taken off and the frame destroyed, so later tests start again
    // in the model layer with no output window in front.
    reset_main_menus(classic_main_window());
    PelgorDestroyWindow(frame);
}

TEST_F(Printing, SetUpForAGraphOffersEveryGraphShown)
{
    std::vector<PelgorHandle> frames;
    // Each graph is a wrapper frame with the graph window inside it. Three of them are made, and
    // the dialog must find that number by itself.
    for (int i = 0; i < 3; i++) {
        PelgorHandle frame = PelgorCreateWindow(0, "Pelgor_toolwrap", "graph", 0x50000000, 10 * i, 10 * i, 300, 200,
                                                classic_container_window(), 0, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(PelgorCreateWindow(0, "Pelgor_graphics", "", 0x50000000, 0, 0, 300, 200, frame, 0, nullptr, nullptr),
                  nullptr);
        frames.push_back(frame);
    }
    auto shown = answer_dialog(
        scope_window, [&] { return static_cast<int64_t>(print_setup_dialog(frames[0])); },
        [](PelgorHandle d) {
            EXPECT_EQ(item_text(d, scope_window), GetResourceString(msg_print_scope_graph));
            EXPECT_TRUE(has(item_text(d, scope_all), "3")) << item_text(d, scope_all);
            EXPECT_TRUE(item_enabled(d, scope_all));
            EXPECT_TRUE(item_enabled(d, percentage_field)) << "a graph prints at a percentage";
            EXPECT_FALSE(item_enabled(d, scope_selection));
            PelgorCheckDlgButton(d, scope_window, 0);
            PelgorCheckDlgButton(d, scope_all, 1);
            click(d, 1);
        });
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(print_scope(), 2);
    // The frames belong to the container, which outlives this test, so they are destroyed here.
    // Left open, they would be counted by the next set-up for a graph.
    for (PelgorHandle frame : frames) PelgorDestroyWindow(frame);
}

}  // namespace
