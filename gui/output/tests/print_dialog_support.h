// Driving the desktop's print and page setup dialogs from a test: GTK prints only through its
// dialog (without one it waits for a printer that never answers), so a test picks "Print to
// File" in the dialog, names the PDF and presses Print. The tests do not link GTK: its entries
// are looked up in the running program.
#pragma once

#include <cstring>
#include <string>

#include <wx/timer.h>

#include "gui/app/tests/native_windows.h"

namespace print_dialog_test {

using namespace native_windows;

inline void respond(void *dialog, int response) { respond_native_dialog(dialog, response); }

// While it lives, answers the print dialog when it shows: "Print to File" into pdf_path, or
// Cancel when pdf_path is empty. The file printer is chosen first and Print pressed on a
// later tick, once the dialog has taken it.
class print_to_file : public wxTimer {
public:
    explicit print_to_file(std::string pdf_path) : m_path(std::move(pdf_path)) { Start(100); }
    ~print_to_file() override { Stop(); }
    int answered() const { return m_answered; }
    void Notify() override
    {
        // the dialog stays on screen while GTK prints: one answer only
        void *dialog = m_answered ? nullptr : find_visible_window("gtk_print_unix_dialog_get_type");
        if (!dialog) return;
        if (m_path.empty()) {
            m_answered++;
            respond(dialog, response_cancel);
            return;
        }
        void *printer = gtk_entry<void *(*)(void *)>("gtk_print_unix_dialog_get_selected_printer")(dialog);
        const char *name = printer ? gtk_entry<const char *(*)(void *)>("gtk_printer_get_name")(printer) : "";
        if (!m_chosen || std::strcmp(name, file_printer) != 0) {
            void *settings = gtk_entry<void *(*)(void *)>("gtk_print_unix_dialog_get_settings")(dialog);
            auto set = gtk_entry<void (*)(void *, const char *, const char *)>("gtk_print_settings_set");
            gtk_entry<void (*)(void *, const char *)>("gtk_print_settings_set_printer")(settings, file_printer);
            set(settings, "output-uri", ("file://" + m_path).c_str());
            set(settings, "output-file-format", "pdf");
            gtk_entry<void (*)(void *, void *)>("gtk_print_unix_dialog_set_settings")(dialog, settings);
            gtk_entry<void (*)(void *)>("g_object_unref")(settings);
            m_chosen = true;
            return;
        }
        // counted first: the answer prints inside this call, and the timer ticks meanwhile
        m_answered++;
        respond(dialog, response_ok);
    }

private:
    static constexpr const char *file_printer = "Print to File";
    std::string m_path;
    bool m_chosen = false;
    int m_answered = 0;
};

// While it lives, answers the page setup dialog when it shows: OK with the page turned to
// portrait (portrait true) or landscape, or Cancel (cancel true).
class page_setup_answer : public wxTimer {
public:
    page_setup_answer(bool portrait, bool cancel) : m_portrait(portrait), m_cancel(cancel) { Start(100); }
    ~page_setup_answer() override { Stop(); }
    int answered() const { return m_answered; }
    void Notify() override
    {
        void *dialog = m_answered ? nullptr : find_visible_window("gtk_page_setup_unix_dialog_get_type");
        if (!dialog) return;
        if (!m_cancel) {
            void *setup = gtk_entry<void *(*)(void *)>("gtk_page_setup_unix_dialog_get_page_setup")(dialog);
            void *copy = gtk_entry<void *(*)(void *)>("gtk_page_setup_copy")(setup);
            // GTK_PAGE_ORIENTATION_PORTRAIT 0, _LANDSCAPE 1
            gtk_entry<void (*)(void *, int)>("gtk_page_setup_set_orientation")(copy, m_portrait ? 0 : 1);
            gtk_entry<void (*)(void *, void *)>("gtk_page_setup_unix_dialog_set_page_setup")(dialog, copy);
            gtk_entry<void (*)(void *)>("g_object_unref")(copy);
        }
        m_answered++;
        respond(dialog, m_cancel ? response_cancel : response_ok);
    }

private:
    bool m_portrait, m_cancel;
    int m_answered = 0;
};

}  // namespace print_dialog_test
