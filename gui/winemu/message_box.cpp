// Message boxes run as emulated modal dialogs: the buttons by style, an icon, the text;
// a button ends the box with its Win32 id.
#include "gui/winemu/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <atomic>

#include "engine/runtime/scratch.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

std::atomic<PelgorBridgeMessageBoxFn> bridge_box{nullptr};
PelgorHandle box_parent = nullptr;

constexpr int result_ok = 1, result_cancel = 2, result_yes = 6, result_no = 7;

int result_of_button(int id)
{
    switch (id) {
    case wxID_OK: return result_ok;
    case wxID_CANCEL: return result_cancel;
    case wxID_YES: return result_yes;
    case wxID_NO: return result_no;
    default: return 0;
    }
}

int64_t box_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_command) {
        int result = result_of_button(static_cast<int>(wparam & 0xFFFF));
        if (result) PelgorEndDialog(window, result);
        return 1;
    }
    if (message == wm_sys_command && wparam == sys_command_close) {
        PelgorWindowRecord *w = PelgorWindowOf(window);
        auto *dialog = w ? dynamic_cast<wxDialog *>(w->toolkit_window) : nullptr;
        // Closing answers as Cancel where there is one, else as the only answer (OK).
        bool has_cancel = dialog && dialog->FindWindow(wxID_CANCEL);
        PelgorEndDialog(window, has_cancel ? result_cancel : dialog && dialog->FindWindow(wxID_NO) ? result_no : result_ok);
        return 1;
    }
    return 0;
}

}  // namespace

void PelgorSetBridgeMessageBox(PelgorBridgeMessageBoxFn box) { bridge_box.store(box); }
void PelgorSetMessageBoxParent(PelgorHandle parent) { box_parent = parent; }

int PelgorMessageBox(const char *text, const char *caption, uint32_t style)
{
    if (PelgorBridgeMessageBoxFn box = bridge_box.load()) return box(text, caption, static_cast<int>(style));
    if (!on_gui_thread()) {
        PelgorGuiRequest request;
        request.kind = request_message_box;
        request.args[0] = reinterpret_cast<uint64_t>(text);
        request.args[1] = reinterpret_cast<uint64_t>(caption);
        request.args[2] = style;
        return static_cast<int>(MarshalGuiCall(&request));
    }
    // The texts may be scratch texts of a worker that frees scratch memory meanwhile.
    scratch_held hold;
    return PelgorMessageBoxDialog(PelgorWindowOf(box_parent) ? box_parent : nullptr, text, caption, style);
}

int MacMessageBox(const char *title, const char *text, int button_set)
{
    long style = wxOK;
    if (button_set == 2) style = wxCANCEL;
    else if (button_set == 3) style = wxOK | wxCANCEL;
    else if (button_set == 4) style = wxYES_NO;
    else if (button_set == 5) style = wxYES_NO | wxCANCEL;
    // The toolkit's own dialog (not the platform's), so that nothing else needs to run for it.
    wxGenericMessageDialog alert(nullptr, text_from_utf8(text), text_from_utf8(title), style | wxCENTRE);
    if (button_set == 4) alert.SetYesNoLabels(wxString::FromUTF8("Abort"), wxString::FromUTF8("Retry"));
    if (button_set == 5)
        alert.SetYesNoCancelLabels(wxString::FromUTF8("Abort"), wxString::FromUTF8("Retry"), wxString::FromUTF8("Ignore"));
    int answer = alert.ShowModal();
    int first = button_set == 2 ? wxID_CANCEL : (button_set == 4 || button_set == 5) ? wxID_YES : wxID_OK;
    return answer == first ? 1 : 2;
}

int PelgorMessageBoxDialog(PelgorHandle parent, const char *text, const char *caption, uint32_t style)
{
    std::vector<int> buttons;
    switch (style & 0x0F) {
    case 0: buttons = {wxID_OK}; break;
    case 1: buttons = {wxID_OK, wxID_CANCEL}; break;
    case 2: case 4: buttons = {wxID_YES, wxID_NO}; break;
    case 3: case 5: buttons = {wxID_YES, wxID_NO, wxID_CANCEL}; break;
    default: return 0;
    }
    wxArtID art = wxString::FromUTF8(wxART_INFORMATION);
    switch (style & 0xF0) {
    case 0x10: art = wxString::FromUTF8(wxART_ERROR); break;
    case 0x20: art = wxString::FromUTF8(wxART_QUESTION); break;
    case 0x30: art = wxString::FromUTF8(wxART_WARNING); break;
    default: break;
    }
    PelgorHandle box = PelgorCreateDialogWindow(-1, parent, box_procedure, 0xC00000, caption, 0, 0, 10, 10, 2);
    if (!box) return 0;
    auto *dialog = dynamic_cast<wxDialog *>(PelgorWindowOf(box)->toolkit_window);

    auto *icon = new wxStaticBitmap(dialog, wxID_ANY, wxArtProvider::GetBitmapBundle(art, wxString::FromUTF8(wxART_MESSAGE_BOX)));
    auto *label = new wxStaticText(dialog, wxID_ANY, text_from_utf8(text));
    label->Wrap(dialog->FromDIP(400));
    auto *button_sizer = new wxStdDialogButtonSizer();
    for (int id : buttons) button_sizer->AddButton(new wxButton(dialog, id));
    button_sizer->Realize();

    auto *message_row = new wxBoxSizer(wxHORIZONTAL);
    message_row->Add(icon, wxSizerFlags().Border(wxALL).Top());
    message_row->Add(label, wxSizerFlags(1).Border(wxALL).Expand());
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(message_row, wxSizerFlags(1).DoubleBorder(wxALL).Expand());
    top->Add(button_sizer, wxSizerFlags().Border(wxALL).Expand());
    dialog->SetSizerAndFit(top);
    // The dialog's size events go to its procedure, not to the sizer: lay out once here.
    dialog->Layout();
    if (wxWindow *first = dialog->FindWindow(buttons.front())) first->SetFocus();
    if (auto *first = dynamic_cast<wxButton *>(dialog->FindWindow(buttons.front()))) first->SetDefault();
    dialog->CentreOnParent();
    int result = static_cast<int>(PelgorRunDialogModal(box));
    PelgorDestroyWindow(box);
    return result;
}

}  // namespace winemu
