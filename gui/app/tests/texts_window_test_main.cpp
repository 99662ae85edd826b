// The entry of window tests that show engine texts (the output and sensitivity-to-all
// windows): a bare application object under a private X server, with the image handlers,
// the engine's defaults, the name expressions and the message texts loaded.
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/name_expressions.h"
#include "gui/app/tests/bare_app_tests.h"

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            set_engine_defaults();  // the graph palette among them
            if (!compile_name_expressions() || LoadResourceStrings(0, nullptr) != 1) return false;
            RebuildMessageMaps();
            return true;
        },
        [] { release_name_expressions(); });
}
