// The model layer's start and end, run by the engine's own start and end.
#include "engine/model/model_layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/model/builtin_table.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The engine starts once per process: the whole cycle runs in a child.
TEST(ModelLayerDeath, EngineStartAndEndRunTheModelLayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_support::temp_folder folder{"model_layer"};
    const fs::path &home = folder.path();
    EXPECT_EXIT(
        {
            setenv("PELGORHOME", home.c_str(), 1);
            setenv("PELGORERROR", home.c_str(), 1);
            // the child is a fresh process: nothing of the layer is filled before the start
            model_services_install();
            model_services_install();  // a second install must not run the layer twice
            int failed = 0;
            if (engine_start(0, 1, "-N", 0) != 1) failed |= 1;
            if (!GV.keyword_texts[PLUS] || strcmp(GV.keyword_texts[PLUS], "+") != 0) failed |= 2;
            if (!GV.function_table || GV.function_count <= 0) failed |= 4;
            // every language file load refreshes the built-in names
            set_builtin_time_name(nullptr);
            LoadResourceStrings(1, nullptr);
            LoadResourceStrings(0, nullptr);
            if (!GV.time_name || strcmp(GV.time_name, "Time") != 0) failed |= 8;
            engine_end(0);
            if (GV.function_table || GV.function_count != 0) failed |= 16;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
