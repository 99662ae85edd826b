// The entry of the lookup editor tests: a bare application object under a private X
// server, with the image handlers, the engine's defaults, the name expressions and the
// message texts loaded.
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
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
            auto *resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
            resources->Open();  // the tool pictures
            SetResourcesObject(resources);
            return true;
        },
        [] {
            delete GetResourcesObject();
            SetResourcesObject(nullptr);
            release_name_expressions();
        });
}
