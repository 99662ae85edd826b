// The entry of the preferences tests: a bare application object under a private X server,
// with the image handlers, the engine's defaults and the message texts loaded.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"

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
    // a failed check fails the run instead of waiting on a message box
    wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond, const wxString &msg) {
        fprintf(stderr, "%s:%d: %s %s\n", file.utf8_str().data(), line, cond.utf8_str().data(), msg.utf8_str().data());
        abort();
    });
    wxInitAllImageHandlers();
    set_engine_defaults();
    if (LoadResourceStrings(0, nullptr) != 1) return 3;
    RebuildMessageMaps();
    // the page pictures come from the program's own archive
    auto resources = std::make_unique<CResources>(wxString::FromUTF8(PELGOR_ARCHIVE));
    resources->Open();
    SetResourcesObject(resources.get());
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SetResourcesObject(nullptr);
    resources.reset();  // it closes through the toolkit's file system
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
