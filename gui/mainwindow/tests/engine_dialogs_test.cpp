// The engine's dialog requests turned into toolkit terms, without a display: message-box
// styles and answers, filter order and the filter index handed back.
#include "gui/mainwindow/engine_dialogs.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "engine/files/model_file_open.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/model/tests/model_test_support.h"

namespace {

// Checks the conversions between the engine's dialog conventions and wxWidgets' ones through
// tables of numbered rows, so a failure names its row and the remaining rows still run. The model
// layer starts once for the whole suite, while the quiet setting is applied again before each
// test. The filter test takes its input from pairs(), which builds the engine's NUL-separated
// form.
class EngineDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { set_quiet_messages(1); }
};

// Each text is closed by a NUL and one more NUL ends the list, so {"A", "*.a"} becomes A, NUL,
// *.a, NUL, NUL. The std::string keeps these embedded NULs, which a plain C string would cut at
// the first.
std::string pairs(std::initializer_list<const char *> texts)
{
    std::string filter;
    for (const char *t : texts) {
        filter += t;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

TEST_F(EngineDialogs, MessageBoxStylesAndAnswers)
{
    // The low hex digit picks the buttons and the next one the icon: 0x34 is 4 (yes, no) with 3
    // (warning). An icon digit of 0, 4 or 5 gives the information icon.
    struct row {
        int n;
        int engine;
        long toolkit;
    } rows[] = {
        {1, 0x34, wxICON_WARNING | wxYES | wxNO},
        {2, 0x02, wxICON_INFORMATION | wxYES | wxNO},  // abort, retry, ignore
        {3, 0x10, wxICON_ERROR | wxOK},
        {4, 0x21, wxICON_QUESTION | wxOK | wxCANCEL},
        {5, 0x03, wxICON_INFORMATION | wxYES | wxNO | wxCANCEL},
        {6, 0x45, wxICON_INFORMATION | wxYES | wxNO | wxCANCEL},  // retry, cancel
        {7, 0x06, wxICON_INFORMATION},                             // no buttons: a caller's fault
        {8, 0x50, wxICON_INFORMATION | wxOK},
    };
    for (const row &r : rows) EXPECT_EQ(ConvertMessageBoxStyleToWX(r.engine), r.toolkit) << "row " << r.n;

    // Toolkit answers without an engine counterpart, such as help or 0, come back as -1.
    struct answer {
        int n;
        int toolkit;
        int engine;
    } answers[] = {{1, wxYES, 6}, {2, wxOK, 1}, {3, wxNO, 7}, {4, wxCANCEL, 2}, {5, wxHELP, -1}, {6, 0, -1}};
    for (const answer &a : answers) EXPECT_EQ(ConvertMessageBoxResultFromWX(a.toolkit), a.engine) << "answer " << a.n;
}

TEST_F(EngineDialogs, SelectedFilterComesFirstAndMapsBack)
{
    std::string filter = pairs({"A", "*.a", "B", "*.b", "C", "*.c"});
    // Engine indexes count from 1, offered positions from 0. With 2 selected, B moves to the front
    // and the others keep their order, so positions 0, 1, 2 map back to 2, 1, 3.
    struct row {
        int n;
        int selected;
        const char *wildcard;
        int back[3];  // engine index for offered positions 0, 1, 2
    } rows[] = {
        {1, 2, "B|*.b|A|*.a|C|*.c", {2, 1, 3}},
        {2, 1, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},
        {3, 3, "C|*.c|A|*.a|B|*.b", {3, 1, 2}},
        {4, 0, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},  // none chosen
        {5, 7, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},  // an index past the pairs
    };
    for (const row &r : rows) {
        EXPECT_EQ(ConvertFilterToWildcard(filter, r.selected), r.wildcard) << "row " << r.n;
        for (int offered = 0; offered < 3; offered++)
            EXPECT_EQ(EngineFilterIndex(filter, r.selected, offered), r.back[offered]) << "row " << r.n << " " << offered;
    }
    // Three pairs offer positions 0 to 2, so 3 yields 0, which is no pair's index.
    EXPECT_EQ(EngineFilterIndex(filter, 2, 3), 0) << "no such offered filter";
    EXPECT_EQ(ConvertFilterToWildcard(pairs({}), 1), "");
}

}  // namespace
