// The main of every classic window test program: the toolkit and the window layer start
// once, the tests of all the program's files run, and the language file goes at the end.
// The program's session is the classic road's: the engine's defaults (started before the
// first test with the engine's parts) with the classic windows chosen, as a start after the
// user switched to them reads its settings. The classic windows' pictures and the tool
// bar's caption font go after the last test, as at the program's end, before the handle
// table is checked.
#include <gtest/gtest.h>

#include "engine/runtime/language_file.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/tests/shared/before_first_test.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "gui/classic/main/tool_pictures.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

int main(int argc, char **argv)
{
    test_support::start_before_first_test([] {
        set_preference(&tag_engine_preferences::NewGui, 2, 0);
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
    });
    class classic_resources : public ::testing::Environment {
        void TearDown() override { release_classic_resources(); }
    };
    ::testing::AddGlobalTestEnvironment(new classic_resources);
    return winemu_test::run_window_layer_tests(argc, argv, [] { LoadResourceStrings(1, nullptr); });
}
