// The entry of the output window tests: a bare application object under a private X
// server, with the image handlers, the engine's defaults, the name expressions and the
// message texts loaded.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "gui/app/message_maps.h"
#include "gui/app/name_expressions.h"

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char **argv)
{
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    set_engine_defaults();  // the graph palette among them
    if (!compile_name_expressions() || LoadResourceStrings(0, nullptr) != 1) return 3;
    RebuildMessageMaps();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    release_name_expressions();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
