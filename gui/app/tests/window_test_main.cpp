// The entry of the GUI support tests that need a display: a bare application object.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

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
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
