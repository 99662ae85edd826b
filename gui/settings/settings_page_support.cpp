// Creation steps shared by the preference pages.
#include "gui/settings/wxPelgorSettings_Base.h"

#include <wx/sizer.h>

bool create_settings_page(wxPanel *page, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                          const wxSize &size, long style)
{
    // the dialog applies every page itself; clicks inside a page are none of its business
    page->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The block stops the keys the dialog looks at first too: Escape from a control of the
    // page would never reach its Cancel. They are handed to the dialog, and go on to the
    // control when it leaves them.
    page->Bind(wxEVT_CHAR_HOOK, [page](wxKeyEvent &event) {
        event.Skip();
        wxWindow *dialog = wxGetTopLevelParent(page);
        if (!dialog || dialog == page) return;
        wxKeyEvent for_dialog(event);
        if (dialog->GetEventHandler()->ProcessEvent(for_dialog)) event.Skip(false);
    });
    return page->wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
}

void finish_settings_page(wxPanel *page)
{
    if (page->GetSizer()) page->GetSizer()->SetSizeHints(page);
    page->Centre(wxBOTH);
}
