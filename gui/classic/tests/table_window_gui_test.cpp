// The classic table window and the analysis palette on real toolkit windows under a
// private X server: the first row and the label column stay put while the table scrolls,
// copy and save give the export file's text, and a press and release on a palette tool
// runs it (options asked and Shift run nothing, a release elsewhere runs nothing).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/classic/outputs/analysis_palette.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/outputs/tree_window.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "engine/analysis/tree_diagram.h"
#include "engine/runtime/session_record.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"

using namespace winemu;
using namespace std::chrono_literals;

namespace {

constexpr int code_line_on = 1, code_page_on = 3, code_thumb = 5;
constexpr uint64_t mk_left = 1, mk_shift = 4;

class TableWindow : public testing::Test {
protected:
    void SetUp() override
    {
        classic_test::start_model_windows(&saved);
    }
    void TearDown() override
    {
        for (PelgorHandle w : spread_windows()) SendMessageEmulation(w, wm_command, 492, 0);
        classic_test::end_model_windows(saved);
        EXPECT_EQ(draw_contexts_in_use(), 0);
    }
    void settle() { winemu_test::run_until([] { return false; }, 300ms); }

    // The table windows in the container, in their wrapper frames or not, newest last.
    static std::vector<PelgorHandle> spread_windows()
    {
        std::vector<PelgorHandle> found;
        auto look = [&](PelgorHandle parent, auto &&self, int depth) -> void {
            PelgorWindowRecord *p = PelgorWindowOf(parent);
            for (PelgorHandle h = p ? p->first_child : nullptr; h; h = PelgorWindowOf(h)->next_sibling) {
                char name[64] = "";
                PelgorGetClassName(h, name, sizeof name);
                if (std::string(name) == "Pelgor_spread") found.insert(found.begin(), h);
                else if (depth == 0) self(h, self, 1);
            }
        };
        look(classic_container_window(), look, 0);
        return found;
    }

    // The window's client area as the X server shows it.
    wxImage picture(PelgorHandle window)
    {
        settle();
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        const wxPoint origin = PelgorGetToolkitWindow(window)->ClientToScreen(wxPoint(0, 0));
        return winemu_test::screen_image(wxRect(origin, wxSize(client.right, client.bottom)));
    }
    // Pixels of rows [top, bottom) and columns [left, right) are the same in both pictures.
    static bool same_area(const wxImage &a, const wxImage &b, int left, int top, int right, int bottom)
    {
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                    a.GetBlue(x, y) != b.GetBlue(x, y))
                    return false;
        return true;
    }

    // A table of a time row and rows v1, v2, ... of 30 cells each.
    static tag_table_window *numbered_table(int rows)
    {
        tag_table_window *table = open_table_window("Numbers", 0, 0, 0, 0, nullptr, 60, 40, 0);
        std::vector<float> values(30);
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < 30; c++) values[static_cast<size_t>(c)] = static_cast<float>(r * 100 + c);
            std::string label = r == 0 ? "Time" : "v" + std::to_string(r);
            add_table_row(table, label.c_str(), nullptr, values.data(), nullptr, 30, 0, nullptr, 0, 0);
        }
        return table;
    }

    tag_gui_services saved{};
    test_support::temp_folder folder{"table_window"};
};

TEST_F(TableWindow, TheFirstRowAndTheLabelColumnStayWhileTheTableScrolls)
{
    tag_table_window *table = numbered_table(60);
    classic_window_rec *record = show_table_window(table);
    ASSERT_NE(record, nullptr);
    auto window = static_cast<PelgorHandle>(record->window);
    ASSERT_EQ(spread_windows().size(), 1u);
    const int32_t visible = table->visible_rows;
    ASSERT_GT(visible, 3);
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    // the toolkit's overlay scroll bars show along the right and bottom edges for a while
    const int w = static_cast<int>(client.right) - 12, h = static_cast<int>(client.bottom) - 12;
    const int row_h = static_cast<int>(client.bottom) / (visible + 1);  // within the first row
    wxImage before = picture(window);
    ASSERT_TRUE(before.IsOk());
    classic_test::save_screenshot(PelgorGetToolkitWindow(window), "table_window.png");

    SendMessageEmulation(window, wm_vscroll, code_line_on, 0);
    EXPECT_EQ(table->top, 1);
    wxImage one_down = picture(window);
    EXPECT_TRUE(same_area(before, one_down, 0, 0, w, row_h - 1)) << "the first row stays at the top";
    EXPECT_FALSE(same_area(before, one_down, 0, row_h + 1, w, 3 * row_h)) << "the rows below it moved";

    SendMessageEmulation(window, wm_vscroll, code_page_on, 0);
    EXPECT_EQ(table->top, 1 + visible - 2) << "a page is the visible rows less two";
    SendMessageEmulation(window, wm_vscroll, code_thumb | (5000u << 16), 0);
    EXPECT_EQ(table->top, 60 - visible) << "the thumb stops where the last row shows at the bottom";
    EXPECT_EQ(PelgorGetScrollPos(window, 1), 60 - visible);
    wxImage at_end = picture(window);
    EXPECT_TRUE(same_area(before, at_end, 0, 0, w, row_h - 1)) << "the first row is still shown first";

    SendMessageEmulation(window, wm_hscroll, code_line_on, 0);
    EXPECT_EQ(PelgorGetScrollPos(window, 0), 1);
    wxImage right = picture(window);
    EXPECT_TRUE(same_area(at_end, right, 0, 0, 58, h)) << "the label column stays at the left";
    EXPECT_FALSE(same_area(at_end, right, 60, 0, w, h)) << "the value columns moved";
}

// A value column the window's right edge cuts is drawn where it stands and cut by the edge,
// as it looks once a step to the right brings it whole into view (not with its numbers
// pressed inside the edge), and the step draws what a full repaint draws.
TEST_F(TableWindow, AColumnTheEdgeCutsStandsInItsPlaceAndScrollsCleanly)
{
    tag_table_window *table = numbered_table(8);
    classic_window_rec *record = show_table_window(table);
    ASSERT_NE(record, nullptr);
    auto window = static_cast<PelgorHandle>(record->window);
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const int cut = (static_cast<int>(client.right) - 60) % 40;  // the visible part of the cut column
    ASSERT_GE(cut, 16) << "the window's width leaves part of a column in view";
    const int cut_left = static_cast<int>(client.right) - cut;
    // the toolkit's overlay scroll bars show along the right and bottom edges for a while
    const int w = static_cast<int>(client.right) - 12, h = static_cast<int>(client.bottom) - 12;

    const wxImage whole = picture(window);
    ASSERT_TRUE(whole.IsOk());
    SendMessageEmulation(window, wm_hscroll, code_line_on, 0);
    const wxImage stepped = picture(window);
    bool same = true;
    for (int y = 0; y < h && same; y++)
        for (int x = cut_left; x < w && same; x++)
            same = whole.GetRed(x, y) == stepped.GetRed(x - 40, y) && whole.GetGreen(x, y) == stepped.GetGreen(x - 40, y) &&
                   whole.GetBlue(x, y) == stepped.GetBlue(x - 40, y);
    EXPECT_TRUE(same) << "the cut column shows the left part of the column a step brings into view";

    PelgorInvalidateRect(window, nullptr, 1);
    const wxImage redrawn = picture(window);
    EXPECT_TRUE(same_area(stepped, redrawn, 0, 0, w, h)) << "the step leaves what a full repaint draws";
}

// The fields of a label stand at the column stops: a field that ends at a stop sends the
// next one on to the following stop, a blank at least apart, rather than against its last
// letter. Rows of longer and longer fields of underscores (whose ink runs from one letter
// to the next), in columns as wide as five of them: the fifth ends right at a stop.
TEST_F(TableWindow, LabelFieldsNeverTouchTheFieldAfterThem)
{
    constexpr int rows = 6, label_width = 60;
    // The inked column runs right of the label column of each row of a table of columns
    // value_width wide.
    auto runs_of = [&](int32_t value_width) {
        tag_table_window *table = open_table_window("Fields", 0, 0, 0, 0, nullptr, label_width, value_width, 0);
        for (int k = 1; k <= rows; k++) {
            const std::string label = "n\t" + std::string(static_cast<size_t>(k), '_') + "\tX";
            add_table_row(table, label.c_str(), nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
        }
        classic_window_rec *record = show_table_window(table);
        EXPECT_NE(record, nullptr);
        auto window = static_cast<PelgorHandle>(record->window);
        const wxImage image = picture(window);
        classic_test::save_screenshot(PelgorGetToolkitWindow(window), "table_label_fields.png");
        SendMessageEmulation(window, wm_command, 492, 0);
        auto dark = [&](int x, int y) {
            return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
        };
        // each row's band: from the top of its "n" to the top of the next row's
        std::vector<int> tops;
        for (int y = 1; y < image.GetHeight() && tops.size() <= rows; y++) {
            bool ink = false, above = false;
            for (int x = 0; x < 20; x++) ink = ink || dark(x, y), above = above || dark(x, y - 1);
            if (ink && !above) tops.push_back(y);
        }
        std::vector<std::vector<std::pair<int, int>>> out;
        if (tops.size() < rows) return out;
        if (tops.size() == rows) tops.push_back(2 * tops[rows - 1] - tops[rows - 2]);
        for (int r = 0; r < rows; r++) {
            std::vector<std::pair<int, int>> runs;
            for (int x = label_width; x < image.GetWidth() - 12; x++) {
                bool ink = false;
                for (int y = std::max(0, tops[r] - 2); y < tops[r + 1] - 2; y++) ink = ink || dark(x, y);
                if (!ink) continue;
                if (runs.empty() || x > runs.back().second + 1) runs.emplace_back(x, x);
                else runs.back().second = x;
            }
            out.push_back(runs);
        }
        return out;
    };
    // the width of an underscore, from the ends of the first two rows' underscores
    const auto measured = runs_of(40);
    ASSERT_EQ(measured.size(), static_cast<size_t>(rows));
    ASSERT_FALSE(measured[0].empty() || measured[1].empty());
    const int advance = measured[1][0].second - measured[0][0].second;
    ASSERT_GT(advance, 2);
    const auto shown = runs_of(5 * advance);
    ASSERT_EQ(shown.size(), static_cast<size_t>(rows));
    for (int k = 1; k <= rows; k++) {
        const auto &runs = shown[static_cast<size_t>(k - 1)];
        ASSERT_EQ(runs.size(), 2u) << "row " << k << ": the underscores and the X";
        EXPECT_GE(runs[1].first - runs[0].second, 3) << "row " << k << ": the X touches the field before it";
    }
}

TEST_F(TableWindow, CopyAndSaveGiveTheTextOfTheExportFile)
{
    tag_table_window *table = open_table_window("Mixed", 0, 0, 0, 0, nullptr, 60, 40, 0);
    const float time[3] = {0, 1, 2}, x[3] = {5, static_cast<float>(-1.298074214633707e33), 7.5f};
    add_table_row(table, "Time", nullptr, time, nullptr, 3, 0, nullptr, 0, 0);
    add_table_row(table, "x\t\\3\\12", nullptr, x, nullptr, 3, 0, nullptr, 0, 0);
    add_table_row(table, "heading only", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    const std::string file = folder.file("export.tab");
    ASSERT_EQ(export_table(table, file.c_str(), table_decimal_comma(session_preferences())), 1);
    const std::string expected = classic_test::read_text(file);
    ASSERT_EQ(expected, "Time\t0\t1\t2\t\nx\t12\t5\t--\t7.5\t\nheading only\t\n");

    classic_window_rec *record = show_table_window(table);
    ASSERT_NE(record, nullptr);
    auto window = static_cast<PelgorHandle>(record->window);
    SendMessageEmulation(window, wm_command, 489, 0);
    ASSERT_EQ(PelgorOpenClipboard(nullptr), 1);
    PelgorHandle text = PelgorGetClipboardData(clipboard_unicode_text);
    std::string copied = text ? static_cast<const char *>(PelgorGlobalLock(text)) : "";
    if (text) PelgorGlobalUnlock(text);
    PelgorCloseClipboard();
    EXPECT_EQ(copied, expected);

    // 487 Save and 493, the main menu's "Save Output As" while an output is in front
    static std::string saved_to;
    gui_services.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
        return const_cast<char *>(saved_to.c_str());
    };
    for (uint64_t command : {487u, 493u}) {
        saved_to = folder.file("saved_" + std::to_string(command) + ".tab");
        SendMessageEmulation(window, wm_command, command, 0);
        EXPECT_EQ(classic_test::read_text(saved_to), expected) << command;
        EXPECT_EQ(record->stay, 0) << command;
    }
}

TEST_F(TableWindow, ALargeTableGrowsTheClipboardBlockAndKeepsEveryByte)
{
    tag_table_window *table = numbered_table(800);  // well over the first 131072 bytes
    const std::string expected = table_export_text(table, table_decimal_comma(session_preferences()));
    ASSERT_GT(expected.size(), 131072u);
    PelgorHandle block = table_clipboard_block(table);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char *>(PelgorGlobalLock(block))), expected);
    PelgorGlobalUnlock(block);
    PelgorGlobalFree(block);
    destroy_table_window(table);
}

TEST(TableSpreadsheet, NumbersAndTextsBecomeCellsAndEmptyCellsKeepTheirColumn)
{
    tag_table_window *table = open_table_window("Sheet", 0, 0, 0, 0, nullptr, 60, 40, 0);
    const float x[3] = {1.5f, static_cast<float>(-1.298074214633707e33), 7};
    add_table_row(table, "x", nullptr, x, nullptr, 3, 0, nullptr, 0, 0);
    const std::string sheet = table_spreadsheet_form(table);
    destroy_table_window(table);
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(sheet[at]) | static_cast<uint8_t>(sheet[at + 1]) << 8);
    };
    // records: type, length, data
    std::vector<std::pair<unsigned, std::string>> records;
    for (size_t at = 0; at + 4 <= sheet.size(); at += 4 + u16(at + 2))
        records.emplace_back(u16(at), sheet.substr(at + 4, u16(at + 2)));
    ASSERT_EQ(records.size(), 7u) << "BOF, code page, dimensions, x, 1.5, 7, EOF";
    EXPECT_EQ(records[0].first, 0x0009u);
    EXPECT_EQ(records[1].second, std::string("\xE9\xFD", 2)) << "code page 65001";
    EXPECT_EQ(records[2].second, std::string("\0\0\1\0\0\0\4\0", 8)) << "one row of four columns";
    EXPECT_EQ(records[3].first, 0x0004u);
    EXPECT_EQ(records[3].second, std::string("\0\0\0\0\0\0\0\1x", 9)) << "the label at row 0, column 0";
    EXPECT_EQ(records[4].first, 0x0003u);
    double v = 0;
    memcpy(&v, records[4].second.data() + 7, 8);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(static_cast<uint8_t>(records[5].second[2]), 3u) << "the missing value leaves column 2 empty";
    EXPECT_EQ(records[6].first, 0x000Au);
}

TEST(TableScrolling, StepsStayInsideTheirRanges)
{
    // axis 0 the first row, 1 the first value index; 12 visible rows, 5 value columns,
    // 40 rows, 30 cells
    struct row {
        int n, axis;
        bool transposed;
        int code, current, thumb, expected;
    } rows[] = {
        {1, 0, false, 0, 0, 0, 0},       {2, 0, false, 1, 27, 0, 28},    {3, 0, false, 1, 28, 0, 28},
        {4, 0, false, 3, 20, 0, 28},     {5, 0, false, 2, 5, 0, 0},      {6, 0, false, 5, 0, 99, 28},
        {7, 1, false, 2, 3, 0, 0},       {8, 1, false, 2, 10, 0, 6},     {9, 1, false, 3, 0, 0, 4},
        {10, 1, false, 3, 17, 0, 21},    {11, 1, false, 3, 25, 0, 25},   {12, 1, false, 1, 25, 0, 25},
        {17, 1, false, 3, 22, 0, 25},
        {13, 0, true, 1, 34, 0, 34},     {14, 0, true, 3, 0, 0, 4},      {15, 1, true, 3, 0, 0, 10},
        {16, 1, true, 1, 18, 0, 18},
        // 6 to the start, 7 to the end: the last row or value whole in view
        {18, 1, false, 7, 3, 0, 25},     {19, 1, false, 6, 20, 0, 0},    {20, 0, false, 7, 0, 0, 28},
        {21, 1, true, 7, 0, 0, 18},      {22, 0, true, 7, 0, 0, 34},
    };
    for (const row &r : rows)
        EXPECT_EQ(table_scroll_target(r.axis, r.transposed, r.code, r.current, r.thumb, 12, 5, 40, 30), r.expected)
            << "row " << r.n;
}

// The analysis palette as the model window has it: a Pelgor_tools window without owner.
class AnalysisPalette : public TableWindow {
protected:
    void SetUp() override
    {
        TableWindow::SetUp();
        ASSERT_GT(load_tool_set("", 0, session_preferences().toolkit_gui != 0), 0);
        const std::string model = folder.file("two_stocks.mdl");
        std::filesystem::copy_file(files_test::fixture("gui_two_stocks.mdl"), model);
        // the runs open their models without windows
        const tag_gui_services with_windows = gui_services;
        gui_services = saved;
        const bool ran = !files_test::run_twice_and_show_both(model).empty();
        gui_services = with_windows;
        ASSERT_TRUE(ran);
        ASSERT_EQ(set_workbench_variable_from_text("Water in Tank", 0, -1, 0, 1, 1, nullptr), 1);
        palette = PelgorCreateWindow(0, "Pelgor_tools", "", 0x50000000, 0, 0, analysis_palette_width(), 400,
                                     classic_container_window(), 0, nullptr, nullptr);
        ASSERT_NE(palette, nullptr);
        SendMessageEmulation(palette, wm_size, 0, 0);
        set_quiet_messages(0);  // the palette's refusals come as message boxes
        take_delivered_messages();
        gui_services.show_tool_table = show_tool_table_window;  // as the classic road has it
    }
    void TearDown() override
    {
        set_quiet_messages(1);
        PelgorDestroyWindow(palette);
        files_test::free_run_state();
        TableWindow::TearDown();
    }
    // The middle of the named tool's button.
    int64_t point_of(const char *name)
    {
        tag_tool_set *t = tool_table(0);
        tool_hnd *row = t->slots + static_cast<size_t>(t->current_row) * static_cast<size_t>(t->per_row);
        for (int i = 0; i < t->per_row; i++)
            if (row[i] && std::string(tool_name(row[i])) == name) {
                int32_t x = 2 + t->slot_width / 2, y = 2 + i * t->slot_height + t->slot_height;
                return x | (static_cast<int64_t>(y) << 16);
            }
        ADD_FAILURE() << "no tool " << name;
        return 0;
    }
    void press_release(int64_t at, uint64_t keys, int64_t release_at = -1, bool right = false)
    {
        SendMessageEmulation(palette, right ? wm_right_down : wm_left_down, right ? 2 : mk_left | keys, at);
        if (release_at >= 0) SendMessageEmulation(palette, wm_mouse_move, mk_left, release_at);
        SendMessageEmulation(palette, right ? wm_right_up : wm_left_up, keys, release_at >= 0 ? release_at : at);
        settle();
    }
    PelgorHandle palette = nullptr;
};

TEST_F(AnalysisPalette, AReleaseOnTheTableToolOpensItsTableAndARerunAddsToIt)
{
    const int64_t table_tool = point_of("Table");
    classic_test::save_screenshot(PelgorGetToolkitWindow(palette), "analysis_palette.png");

    press_release(table_tool, 0, 0x7FFF0005);  // moved off the palette before the release
    EXPECT_TRUE(spread_windows().empty()) << "a release elsewhere runs nothing";
    press_release(table_tool, mk_shift);
    EXPECT_TRUE(spread_windows().empty()) << "Shift runs nothing";
    press_release(table_tool, 0, -1, true);
    EXPECT_TRUE(spread_windows().empty());
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_classic_tool_options))
        << "the right button asks for the tool's options";

    press_release(table_tool, 0);
    ASSERT_EQ(spread_windows().size(), 1u) << "the Table tool opened its window";
    tag_table_window *table = table_of_record(output_record_of_window(spread_windows()[0]));
    ASSERT_NE(table, nullptr);
    const std::string text = table_export_text(table, table_decimal_comma(session_preferences()));
    EXPECT_NE(text.find("Water in Tank"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("first"), std::string::npos) << "both runs are listed";
    const size_t rows = table->rows.size();

    press_release(table_tool, 0);
    ASSERT_EQ(spread_windows().size(), 1u) << "a re-run writes into the same window";
    EXPECT_GT(table_of_record(output_record_of_window(spread_windows()[0]))->rows.size(), rows);
    classic_test::save_screenshot(PelgorGetToolkitWindow(spread_windows()[0]), "table_from_palette.png");
}

TEST_F(AnalysisPalette, AClickOnTheNameAtTheStartOfALabelMakesItTheWorkbenchVariable)
{
    tag_table_window *table = open_table_window("Names", 0, 0, 0, 0, nullptr, 200, 40, 0);
    add_table_row(table, "Time", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    add_table_row(table, "transfer\tinflow", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    classic_window_rec *record = show_table_window(table);
    ASSERT_NE(record, nullptr);
    auto window = static_cast<PelgorHandle>(record->window);
    settle();
    auto workbench = [] {
        return std::string(symbol_display_name(session_model(), model_workbench(session_model())->sym_off, 0));
    };
    ASSERT_EQ(workbench(), "Water in Tank");
    const int32_t row_h = PelgorWindowOf(window)->client_height / std::max(1, table->visible_rows);
    auto click = [&](int32_t x) {
        const int64_t at = x | (static_cast<int64_t>(row_h + row_h / 2) << 16);
        SendMessageEmulation(window, wm_left_down, mk_left, at);
        SendMessageEmulation(window, wm_left_up, 0, at);
    };
    click(260);  // the second field, past the label column
    EXPECT_EQ(workbench(), "Water in Tank") << "the second field picks nothing";
    click(5);
    EXPECT_EQ(workbench(), "transfer");
}

TEST_F(AnalysisPalette, WithoutAModelEveryToolIsRefused)
{
    model_hnd model = session_model();
    session_use_model(nullptr);
    press_release(point_of("Table"), 0);
    press_release(point_of("Causes Tree"), 0);
    session_use_model(model);
    EXPECT_TRUE(spread_windows().empty());
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), msg_classic_tool_no_model), 2);
}

// The tree of the fixture's stock with a measurer of fixed-width characters: font i is
// 10 - 2 i pixels a character and 20 - 3 i a line.
class TreeLayout : public AnalysisPalette {
protected:
    static tag_tree_font font(int i)
    {
        const int32_t cw = 10 - 2 * i;
        return {cw, 20 - 3 * i, 12 - 2 * i, [cw](const char *t) { return static_cast<int32_t>(strlen(t)) * cw; }};
    }
    // A room of a fixed size, whatever the drawing needs.
    static tag_tree_area room(int32_t w, int32_t h)
    {
        return [w, h](int32_t, int32_t, int32_t *width, int32_t *height) { *width = w, *height = h; };
    }
    tag_tree_output *tree(int type)
    {
        tool_hnd tool = tool_new(find_analysis_tool_type("Tree Diagram"), "Causes Tree");
        auto *s = static_cast<tag_tree_settings *>(tool_settings(tool));
        s->tree_type = static_cast<uint8_t>(type);
        s->depth = s->uses_depth = 2;
        tag_tree_output *out = make_tree_output(session_model(), s, "Causes Tree");
        tool_free(tool);
        return out;
    }
    struct drawn {
        int x, y;
        std::string anchor, text;
    };
    std::vector<drawn> texts;
    int lines = 0;
    tag_tree_pen pen()
    {
        tag_tree_pen p;
        p.tick = 3;
        p.line = [this](int32_t, int, int, int, int, int) { lines++; };
        p.text = [this](int x, int y, const char *h, const char *t) { texts.push_back({x, y, h, t}); };
        return p;
    }
};

TEST_F(TreeLayout, TheLargestFontThatFitsIsChosenAndTheSmallestWhenNoneDoes)
{
    tag_tree_output *out = tree(0);
    ASSERT_NE(out, nullptr);
    tag_tree_fit roomy = fit_tree(out, room(4000, 4000), font);
    EXPECT_EQ(roomy.font, 0);
    EXPECT_GE(roomy.horizontal, 0.9);
    // just below what font 0 needs at 90 %, but enough for font 1
    tag_tree_fit tight = fit_tree(out, room(roomy.needed_width * 85 / 100, roomy.needed_height * 85 / 100), font);
    EXPECT_EQ(tight.font, 1);
    tag_tree_fit tiny = fit_tree(out, room(10, 10), font);
    EXPECT_EQ(tiny.font, 4) << "no font fits: the smallest";
    EXPECT_LT(tiny.horizontal, 0.5);
    free_tree_output(out);
}

TEST_F(TreeLayout, CausesGrowLeftAndATwoSidedTreeNamesTheVariableOnceInTheMiddle)
{
    tag_tree_output *causes = tree(0);
    ASSERT_NE(causes, nullptr);
    tag_tree_fit fit = fit_tree(causes, room(2000, 1000), font);
    draw_tree(causes, font(fit.font), fit, pen());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Water in Tank");
    EXPECT_EQ(texts[0].anchor, "R");
    for (size_t i = 1; i < texts.size(); i++) EXPECT_LT(texts[i].x, texts[0].x) << texts[i].text;
    EXPECT_EQ(lines, static_cast<int>(texts.size()) - 1) << "one line to every cause";
    free_tree_output(causes);

    texts.clear();
    lines = 0;
    tag_tree_output *both = tree(2);
    ASSERT_NE(both, nullptr);
    fit = fit_tree(both, room(2000, 1000), font);
    draw_tree(both, font(fit.font), fit, pen());
    int named = 0, middle_x = 0;
    for (const drawn &d : texts)
        if (d.text == "Water in Tank") named++, middle_x = d.x;
    EXPECT_EQ(named, 1);
    bool left = false, right = false;
    for (const drawn &d : texts) {
        if (d.text == "inflow") left = d.x < middle_x && d.anchor == "R";
        if (d.text == "total water") right = d.x > middle_x && d.anchor == "L";
    }
    EXPECT_TRUE(left) << "a cause stands left of the variable";
    EXPECT_TRUE(right) << "a use stands right of it";
    free_tree_output(both);
}

TEST_F(TreeLayout, ATreeWiderThanTheContainerOpensAsWideAsTheDrawingAreaAllows)
{
    // a narrow main window: the two-sided tree is wider than its container at every font
    PelgorSetWindowPos(classic_main_window(), nullptr, 0, 0, 260, 500, 0);
    SendMessageEmulation(classic_main_window(), wm_size, 0, 0);
    settle();
    int32_t area_w = 0, area_h = 0;
    get_drawing_area_size(nullptr, 100000, 100000, &area_w, &area_h);
    ASSERT_GT(area_w, 0);
    tag_tree_output *both = tree(2);
    ASSERT_NE(both, nullptr);
    classic_window_rec *record = new_tree_record(both);
    ASSERT_EQ(open_tree_output(record), 1);
    PelgorRect client{};
    PelgorGetClientRect(static_cast<PelgorHandle>(record->window), &client);
    EXPECT_EQ(client.right - client.left, area_w);
    EXPECT_LT(client.bottom - client.top, area_h) << "the tree is not as tall as the area";
    SendMessageEmulation(static_cast<PelgorHandle>(record->window), wm_command, 492, 0);
}

}  // namespace
