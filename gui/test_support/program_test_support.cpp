// The actions of the tests that run inside the program.
#include "gui/test_support/program_test_support.h"

#include <filesystem>
#include <utility>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_table.h"
#include "engine/session/simulation_setup.h"
#include "gui/app_support/message_report.h"

namespace program_test {

// Drives the running program from inside a test, through a main window that frame() looks up
// afresh at each call. Commands, closes and successful opens finish by running pending events, so
// the caller sees the work they posted. Native dialogs are answered through GTK, once by a direct
// call or repeatedly by timers that tick inside the dialog's own loop.
wxPelgorTopWindow *frame() { return wxGetApp().GetMainTopWindow(false); }

void run_pending_events()
{
    // Idle handlers can post events and events can leave idle work, so the two alternate; five
    // rounds keep endless posting from holding the test.
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

std::vector<double> run_values(const std::string &run_file, const char *variable)
{
    std::vector<double> out;
    int run = load_run_as_given(run_file.c_str());
    if (run < 0) return out;
    std::vector<tag_table_column> columns;
    int64_t n = 0;
    if (read_run_table(run, columns, &n))
        for (const tag_table_column &c : columns)
            if (c.name == variable) out = c.values;
    // Reached after a failed read too, so the run loaded here does not stay loaded.
    unload_run(run);
    return out;
}

void settle_run()
{
    // The first 20 rounds go by even when no run is seen, as its start may still be waiting in the
    // event queue. The limit of 1000 rounds sleeps about ten seconds in all, and reaching it
    // returns just as a finished run does.
    for (int i = 0; i < 1000 && (i < 20 || frame()->IsRunInProgress() || frame()->IsWaiting()); i++) {
        run_pending_events();
        wxYield();
        wxMilliSleep(10);
    }
    run_pending_events();
}

void close_shown_model()
{
    if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
    run_pending_events();
}

bool open_model_copy(const std::string &source, const std::string &path)
{
    if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    if (!frame()->OpenModelFile(wxString::FromUTF8(path.c_str()))) return false;
    message_report_take();
    run_pending_events();
    return true;
}

void send_command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    // The handler runs inside this call: a command that shows a modal dialog returns only once it
    // is answered, so an answering timer must be started before.
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

void answer_message_boxes(std::vector<std::string> *texts)
{
    auto get = gtk_entry<void (*)(void *, const char *, ...)>("g_object_get");
    auto free_text = gtk_entry<void (*)(void *)>("g_free");
    if (!get || !free_text) return;
    for_each_native_window("gtk_message_dialog_get_type", [&](void *box) {
        // g_object_get hands out a new copy of the text, which the caller must free.
        char *text = nullptr;
        get(box, "text", &text, nullptr);
        texts->push_back(text ? text : "");
        free_text(text);
        respond_native_dialog(box, response_ok);
        return true;
    });
}

int answer_native_dialogs(int response)
{
    return for_each_native_window("gtk_dialog_get_type", [&](void *dialog) {
        respond_native_dialog(dialog, response);
        return true;
    });
}

repeated_dialog_answers::repeated_dialog_answers(int response) : m_response(response) { Start(50); }
repeated_dialog_answers::~repeated_dialog_answers() { Stop(); }
void repeated_dialog_answers::Notify() { m_answered += answer_native_dialogs(m_response); }

dialog_answers::dialog_answers(std::vector<int> responses, int period_ms) : m_responses(std::move(responses))
{
    Start(period_ms);
}
dialog_answers::~dialog_answers() { Stop(); }
void dialog_answers::Notify()
{
    // A tick with no dialog showing uses up no response. Two dialogs visible at the same tick both
    // get the current response, and the list moves on by one.
    if (m_next < m_responses.size() && answer_native_dialogs(m_responses[m_next])) m_next++;
}

int message_box_answers::Enter(wxDialog *dialog)
{
    // Other wx dialogs get the answer too, but only message dialogs leave a text.
    if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
    return answer;
}

bool choose_in_file_dialog(const std::string &folder, const std::string &name)
{
    auto set_folder = gtk_entry<int (*)(void *, const char *)>("gtk_file_chooser_set_current_folder");
    auto set_name = gtk_entry<void (*)(void *, const char *)>("gtk_file_chooser_set_current_name");
    if (!set_folder || !set_name) return false;
    return for_each_native_window("gtk_file_chooser_dialog_get_type", [&](void *dialog) {
        set_folder(dialog, folder.c_str());
        set_name(dialog, name.c_str());
        respond_native_dialog(dialog, response_accept);
        return false;  // one dialog
    }) > 0;
}

}  // namespace program_test
