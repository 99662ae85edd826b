// The classic options dialogs of words, valves, comments and pictures on a real classic
// model window under a private X server: the dialog of each kind opens, a field changed
// and OK changes the object as the dialog says and one undo gives it back, Cancel changes
// nothing, and a double click on empty sketch makes a comment that undo takes away again.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/dialogs/object_properties_dialog.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/files_services.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/model_state.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_object_text.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

int answer_box(const char *, const char *, int) { return 1; }

// Objects of the fixture's first view.
constexpr int stock_word = 1, valve = 3, cloud = 7, note = 20, arrow = 5;

std::string caption_of(PelgorHandle dialog)
{
    char text[200] = {};
    PelgorGetWindowText(dialog, text, sizeof text);
    return text;
}

// The record bytes of object index, text included.
std::vector<unsigned char> object_bytes(tag_sketch_view *view, int index)
{
    const unsigned char *object = view_object(view, index);
    if (!object) return {};
    uint16_t size = 0;
    memcpy(&size, object, sizeof size);
    return std::vector<unsigned char>(object, object + size);
}

class ObjectOptions : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box, 1300, 1000);
        gui_services.query_save_changes = classic_command_may_go_on;
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("classic_object_dialogs_" + std::to_string(getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        fs::path path = folder / "two_stocks.mdl";
        fs::copy_file(fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", path);
        size_t before = classic_model_windows().size();
        ASSERT_EQ(open_model_in_worker(1, -1, path.c_str()), 1);
        ASSERT_TRUE(run_until([&] { return classic_model_windows().size() > before && !engine_job_running(); }));
        record = classic_model_windows().front();
        ASSERT_NE(model_window_sketch(record), nullptr);
        ASSERT_NE(view(), nullptr);
    }
    void TearDown() override
    {
        classic_test::close_model_windows(folder);
    }

    tag_sketch_window *sketch() { return model_window_sketch(record); }
    tag_sketch_view *view() { return sketch_window_view(sketch()); }
    tag_node_object *node(int index) { return sketch_node(view(), index); }

    // Opens the dialog of object index (0: empty sketch at (x, y)) as a double click does;
    // act runs once on the dialog when it is drawn and gives the command that ends it.
    // The caption shown and the dialog's result.
    int open(int index, const std::function<int(PelgorHandle)> &act, std::string *caption = nullptr,
             const char *shot = nullptr, int x = 800, int y = 500)
    {
        model_window_state(record)->current_object = static_cast<int16_t>(index);
        wxTimer driver;
        bool acted = false;
        int ticks = 0;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
            if (acted || !dialog || !PelgorGetDlgItem(dialog, 1440)) return;
            // a few ticks later, so the screenshot shows the dialog drawn
            if (++ticks < 4) return;
            acted = true;
            if (caption) *caption = caption_of(dialog);
            if (shot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), shot);
            const int command = act(dialog);
            SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(command), 0);
        });
        driver.Start(50);
        const int result = open_object_dialog(static_cast<PelgorHandle>(model_window_state(record)->sketch_child), x, y, 0);
        driver.Stop();
        EXPECT_TRUE(acted);
        return result;
    }

    static int ok(PelgorHandle) { return 1; }
    static int cancel(PelgorHandle) { return 2; }

    classic_window_rec *record = nullptr;
    fs::path folder;
    static tag_gui_services saved_services;
};
tag_gui_services ObjectOptions::saved_services;

TEST_F(ObjectOptions, EachKindOpensItsTemplateAndCancelChangesNothing)
{
    struct row {
        int object;
        int32_t template_id;
        int caption;
    } rows[] = {
        {stock_word, 223, msg_objdlg_word_title},
        {valve, 222, msg_objdlg_valve_title},
        {cloud, 215, msg_objdlg_comment_title},
        {note, 215, msg_objdlg_comment_title},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.object);
        EXPECT_EQ(object_options_template(view(), r.object), r.template_id);
        const std::vector<unsigned char> before = object_bytes(view(), r.object);
        const int count = view_record(view())->object_count;
        std::string caption;
        const std::string shot = "object_dialog_" + std::to_string(r.template_id) + ".png";
        // Cancel after touching a field: nothing is stored
        EXPECT_EQ(open(r.object,
                       [](PelgorHandle dialog) {
                           // the lists keep their place when the dialog is fitted to its font
                           for (int32_t id : {1910, 1912, 604, 605}) {
                               wxWindow *list = PelgorGetToolkitWindow(PelgorGetDlgItem(dialog, id));
                               if (!list) continue;
                               EXPECT_GT(list->GetSize().x, 20) << id;
                               EXPECT_GT(list->GetPosition().x + list->GetPosition().y, 0) << id;
                           }
                           PelgorSetDlgItemText(dialog, 1462, "4");
                           PelgorCheckDlgButton(dialog, 1373, 1);
                           return 2;
                       },
                       &caption, shot.c_str()),
                  0);
        EXPECT_EQ(caption, GetResourceString(r.caption));
        EXPECT_EQ(object_bytes(view(), r.object), before);
        EXPECT_EQ(view_record(view())->object_count, count);
        EXPECT_EQ(can_undo(sketch()), 0);
    }
    // an arrow has no dialog of this family
    EXPECT_EQ(object_options_template(view(), arrow), 0);
}

TEST_F(ObjectOptions, WordShapeChangeIsStoredAndUndone)
{
    const std::vector<unsigned char> before = object_bytes(view(), stock_word);
    ASSERT_EQ(node(stock_word)->shape & 0x1F, 3);
    EXPECT_EQ(open(stock_word, [](PelgorHandle dialog) {
                  PelgorCheckDlgButton(dialog, 1442, 1);  // circle
                  return 1;
              }),
              1);
    tag_node_object *word = node(stock_word);
    EXPECT_EQ(word->shape & 0x1F, 2);
    EXPECT_EQ(sym_entry(sketch()->model, word_symbol(view(), stock_word))->sketch_byte, 17);
    // a new shape without a size of the user's is sized anew
    EXPECT_GT(word->width, 0);
    EXPECT_EQ(current_undo_kind(sketch()), undo_object_options);
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(object_bytes(view(), stock_word), before);
}

TEST_F(ObjectOptions, AShapeChangeKeepsASizeTheUserSet)
{
    // the size set by the user stays unless the old or the new shape is none
    struct row {
        int n;
        int32_t button;
        int shape;
        bool size_kept;
    } rows[] = {
        {1, 1442, 2, true},   // box to circle
        {2, 1439, 3, true},   // the same shape again
        {3, 1461, 0, false},  // to none
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        tag_node_object *word = node(stock_word);
        word->flags |= 0x80;
        word->shape = static_cast<uint8_t>((word->shape & 0xE0) | 3);
        word->width = 90;
        word->height = 50;
        const int32_t button = r.button;
        EXPECT_EQ(open(stock_word, [button](PelgorHandle dialog) {
                      PelgorCheckDlgButton(dialog, button, 1);
                      return 1;
                  }),
                  1);
        word = node(stock_word);
        EXPECT_EQ(word->shape & 0x1F, r.shape);
        EXPECT_EQ(word->width == 90 && word->height == 50, r.size_kept);
    }
}

TEST_F(ObjectOptions, OkWithoutChangesKeepsTheRecord)
{
    // a font equal in every part to the view's default gives the object no font of its own
    for (int object : {stock_word, note, valve}) {
        SCOPED_TRACE(object);
        const std::vector<unsigned char> before = object_bytes(view(), object);
        EXPECT_EQ(open(object, ok), 1);
        EXPECT_EQ(object_bytes(view(), object), before);
    }
}

TEST_F(ObjectOptions, ValveLabelledLeftStandsUpright)
{
    const std::vector<unsigned char> before = object_bytes(view(), valve);
    EXPECT_EQ(open(valve, [](PelgorHandle dialog) {
                  PelgorCheckDlgButton(dialog, 1371, 1);  // name on the left
                  return 1;
              }),
              1);
    tag_node_object *v = node(valve);
    EXPECT_EQ(v->label_position, 2);
    EXPECT_EQ(v->shape & 0x1F, 1);
    EXPECT_EQ(v->shape & 0x20, 0x20);  // still the flow word's valve
    EXPECT_EQ(v->width, 8);
    EXPECT_EQ(v->height, 6);
    // the flow word moved to the valve's left
    EXPECT_LT(node(valve + 1)->x, v->x);
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(object_bytes(view(), valve), before);
}

TEST_F(ObjectOptions, CommentTextLineAndFontAreStoredAndUndone)
{
    const std::vector<unsigned char> before = object_bytes(view(), note);
    EXPECT_EQ(open(note, [](PelgorHandle dialog) {
                  PelgorSetDlgItemText(dialog, 1446, "Drains nothing");
                  PelgorSetDlgItemText(dialog, 1462, "3");
                  PelgorCheckDlgButton(dialog, 608, 1);  // italic over the view's bold
                  return 1;
              }),
              1);
    tag_node_object *n = node(note);
    EXPECT_STREQ(node_object_text(n), "Drains nothing");
    EXPECT_EQ(n->size_byte, 3);
    EXPECT_EQ(n->font.style & (font_bold | font_italic), font_bold | font_italic);
    EXPECT_NE(n->extras & 0x10, 0);
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(object_bytes(view(), note), before);
}

TEST_F(ObjectOptions, CommentOnEmptySketch)
{
    const int count = view_record(view())->object_count;
    // cancelled: the view is as it was
    EXPECT_EQ(open(0, cancel, nullptr, nullptr, 820, 560), 0);
    EXPECT_EQ(view_record(view())->object_count, count);
    EXPECT_EQ(can_undo(sketch()), 0);

    EXPECT_EQ(open(0,
                   [](PelgorHandle dialog) {
                       PelgorSetDlgItemText(dialog, 1446, "A new note");
                       return 1;
                   },
                   nullptr, nullptr, 820, 560),
              1);
    ASSERT_EQ(view_record(view())->object_count, count + 1);
    tag_node_object *made = node(count);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, sketch_kind_comment);
    EXPECT_EQ(made->x, 820);
    EXPECT_STREQ(node_object_text(made), "A new note");
    // one undo removes the comment altogether
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(node(count), nullptr);
    EXPECT_EQ(can_undo(sketch()), 0);
}

// A 2 by 2 bitmap file, 24 bits a pixel.
void write_bitmap(const fs::path &path)
{
    unsigned char file[54 + 16] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) { memcpy(file + at, &v, 4); };
    put32(2, sizeof file);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    file[26] = 1;
    file[28] = 24;
    put32(34, 16);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(file), sizeof file);
}

bool enabled(PelgorHandle dialog, int id)
{
    wxWindow *item = PelgorGetToolkitWindow(PelgorGetDlgItem(dialog, id));
    return item && item->IsEnabled();
}

std::string prompted_name;
int prompts = 0;

TEST_F(ObjectOptions, PictureFromAFileOrTheBuiltInList)
{
    // a name that is no bitmap is refused and the comment stays as it was; a bitmap loads
    // once (the button does nothing more while the picture waits for OK)
    write_bitmap(folder / "picture.bmp");
    std::ofstream(folder / "notes.txt") << "text";
    gui_services.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
        prompts++;
        return const_cast<char *>(prompted_name.c_str());
    };
    prompts = 0;
    prompted_name = (folder / "notes.txt").string();
    const std::vector<unsigned char> before = object_bytes(view(), note);
    EXPECT_EQ(open(note, [](PelgorHandle dialog) {
                  SendMessageEmulation(dialog, wm_command, 1452, 0);
                  EXPECT_TRUE(enabled(dialog, 1452));
                  return 2;
              }),
              0);
    EXPECT_EQ(object_bytes(view(), note), before);

    prompted_name = (folder / "picture.bmp").string();
    EXPECT_EQ(open(note, [](PelgorHandle dialog) {
                  SendMessageEmulation(dialog, wm_command, 1452, 0);
                  SendMessageEmulation(dialog, wm_command, 1452, 0);
                  EXPECT_FALSE(enabled(dialog, 1452));
                  EXPECT_TRUE(PelgorIsDlgButtonChecked(dialog, 1438));
                  return 1;
              }),
              1);
    gui_services.prompt_file_name = saved_services.prompt_file_name;
    EXPECT_EQ(prompts, 2);
    ASSERT_EQ(node(note)->kind, sketch_kind_bitmap);
    const auto *block = static_cast<const unsigned char *>(node_picture_data(node(note)));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[4], 'B');
    EXPECT_EQ(block[5], 'M');
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(node(note)->kind, sketch_kind_comment);

    // the cloud keeps its built-in picture, also when the list lacks its bitmap
    EXPECT_EQ(open(cloud, [](PelgorHandle dialog) {
                  EXPECT_TRUE(PelgorIsDlgButtonChecked(dialog, 1436));
                  return 1;
              }),
              1);
    EXPECT_EQ(node(cloud)->reference, cloud_icon);
}

TEST_F(ObjectOptions, CommentLinksAndArrowEnds)
{
    // a file link stays in front of the text typed
    tag_node_object *n = node(note);
    n->option11 = n->option12 = 253;
    ASSERT_NE(set_sketch_object_name(view(), note, "readme.txt|Read me"), nullptr);
    std::string shown;
    EXPECT_EQ(open(note, [&shown](PelgorHandle dialog) {
                  char text[100] = {};
                  PelgorGetDlgItemText(dialog, 1446, text, sizeof text);
                  shown = text;
                  PelgorSetDlgItemText(dialog, 1446, "Read this first");
                  return 1;
              }),
              1);
    EXPECT_EQ(shown, "Read me");
    EXPECT_STREQ(node_object_text(node(note)), "readme.txt|Read this first");

    // the cloud ends an arrow: its link flags are fixed, its cause flag is not
    EXPECT_EQ(open(cloud, [](PelgorHandle dialog) {
                  EXPECT_FALSE(enabled(dialog, 1453));
                  EXPECT_TRUE(enabled(dialog, 1460));
                  return 2;
              }),
              0);
}

}  // namespace
