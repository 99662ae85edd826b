// The password question of a model with a password.
#include "gui/settings/password_question.h"

#include <cstring>

#include <wx/textdlg.h>

#include "engine/runtime/scratch.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

char *AskModelPassword(wxWindow *parent, const char *question)
{
    wxPasswordEntryDialog dialog(parent, wxString::FromUTF8(question ? question : ""), GetMessageText(key_caption),
                                 wxString(), wxOK | wxCANCEL | wxCENTRE);
    dialog.SetName(wxS("passwordQuestion"));
    if (dialog.ShowModal() != wxID_OK) return nullptr;
    wxString typed = dialog.GetValue();
    const wxScopedCharBuffer utf8 = typed.utf8_str();
    char *answer = scratch_strdup(utf8.data());
    // the toolkit's copies go as soon as the hash can be made from the scratch copy
    memset(const_cast<char *>(utf8.data()), 0, utf8.length());
    typed.assign(typed.length(), wxS('\0'));
    dialog.SetValue(wxString());
    return answer;
}
