// What the sketch window tests share.
#include "gui/test_support/sketch_window_support.h"
#include "engine/runtime/session_record.h"

#include <wx/app.h>
#include <wx/utils.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/tests/test_support.h"

namespace sketch_window_test {

// Brings a model text onto the screen for the sketch tests: show_model writes, loads and attaches
// it, then runs events until the panel shows, and paint repaints the whole panel at once instead
// of waiting for the next paint event.
void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

void paint(wxPelgorSketchPanel *panel)
{
    panel->Refresh();
    panel->Update();
    pump_events();
}

wxPelgorSketchPanel *show_model(wxPelgorTopWindow *frame, const std::string &path, const std::string &text)
{
    test_support::write_file(path, text);
    model_hnd model = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    if (!model) return nullptr;
    frame->Show();
    frame->AttachModel(model, wxString::FromUTF8(path.c_str()));
    wxPelgorSketchPanel *panel = frame->GetSketchPanel();
    // Waits about two seconds at most, then returns the panel whether it is shown or not.
    for (int i = 0; i < 100 && !panel->IsShownOnScreen(); i++) {
        pump_events();
        wxMilliSleep(20);
    }
    return panel;
}

}  // namespace sketch_window_test
