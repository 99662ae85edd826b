// Creation steps shared by the preference pages.
#include "gui/settings/wxPelgorSettings_Base.h"

#include <wx/sizer.h>

bool create_settings_page(wxPanel *page, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                          const wxSize &size, long style)
{
    // the dialog applies every page itself; clicks inside a page are none of its business
    page->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    return page->wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
}

void finish_settings_page(wxPanel *page)
{
    if (page->GetSizer()) page->GetSizer()->SetSizeHints(page);
    page->Centre(wxBOTH);
}
