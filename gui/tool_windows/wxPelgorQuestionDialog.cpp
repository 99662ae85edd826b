// The three-button question dialog and the engine's way to ask it from any thread.
#include "gui/tool_windows/wxPelgorQuestionDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/runtime/request_slots.h"

namespace {
// Request kind of a question; the request carries its own main-thread call.
constexpr uint32_t request_question = 3600;

// Both paths of newgui_question_dialog end here, on the GUI thread. Slot 0 of the request holds
// the parent window, slots 1 to 5 the caption, the message and the three labels as pointers to
// UTF-8 text.
int64_t ask_on_main_thread(PelgorGuiRequest *request)
{
    auto text = [&](int i) { return wxString::FromUTF8(reinterpret_cast<const char *>(request->args[i])); };
    auto *parent = reinterpret_cast<wxWindow *>(request->args[0]);
    // Without an application object the parent stays null and the dialog opens unowned.
    if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
    wxPelgorQuestionDialog dialog(parent, text(1), text(2), text(3), text(4), text(5));
    return dialog.ShowModal();
}
}  // namespace

wxPelgorQuestionDialog::wxPelgorQuestionDialog(wxWindow *parent, const wxString &caption, const wxString &message,
                                               const wxString &first, const wxString &second, const wxString &third,
                                               const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, caption, pos, size, style, wxS("dialog"));
    const wxString labels[3] = {first, second, third};
    CreateControls(message, labels);
    // Needs the sizer that CreateControls installs. It fits the window to its contents, so the
    // size passed to Create does not last.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorQuestionDialog::CreateControls(const wxString &message, const wxString labels[3])
{
    auto *text = new wxStaticText(this, wxID_STATIC, message);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(text, wxSizerFlags(1).Expand().Border());
    sizer->Add(top, wxSizerFlags().Expand().Border());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; i++) {
        auto *button = new wxButton(this, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxS("button"));
        // i is captured by value, so each button keeps its own number: the middle one has i = 1
        // and makes ShowModal return 2.
        button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent &) { EndModal(i + 1); });
        row->Add(button, wxSizerFlags().CentreVertical().Border());
    }
    sizer->Add(row, wxSizerFlags().Right().Border());
    SetSizer(sizer);
}

int newgui_question_dialog(wxWindow *parent, const char *caption, const char *message, const char *first,
                           const char *second, const char *third)
{
    PelgorGuiRequest request;
    request.kind = request_question;
    request.call = ask_on_main_thread;
    request.args[0] = reinterpret_cast<uint64_t>(parent);
    const char *texts[5] = {caption, message, first, second, third};
    // A null text becomes an empty string, so the conversion in ask_on_main_thread always gets a
    // valid pointer.
    for (int i = 0; i < 5; i++) request.args[1 + i] = reinterpret_cast<uint64_t>(texts[i] ? texts[i] : "");
    // The request lives on this stack frame and holds borrowed pointers, so it must be answered
    // before this function returns. On the GUI thread a direct call does that without any
    // hand-over.
    if (on_gui_thread()) return static_cast<int>(ask_on_main_thread(&request));
    return static_cast<int>(MarshalGuiCall(&request));
}
