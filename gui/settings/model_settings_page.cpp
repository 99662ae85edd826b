// The common form of the model settings pages.
#include "gui/settings/model_settings_page.h"

#include "gui/app_support/message_maps.h"

// Gives the settings pages a shared start and end: MakeGroupBox adds a titled box to the page's
// sizer, and FinishPage fits and centres the page.
wxStaticBoxSizer *wxPelgorModelSettingsPage::MakeGroupBox(wxBoxSizer *top, long title_key, wxWindow **box,
                                                          int proportion)
{
    auto *group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, GetMessageText(title_key), wxDefaultPosition,
                                                       wxDefaultSize, 0, wxS("groupBox")),
                                       wxVERTICAL);
    top->Add(group, proportion, wxEXPAND | wxALL, 5);
    *box = group->GetStaticBox();
    return group;
}

void wxPelgorModelSettingsPage::FinishPage()
{
    // The page must have its sizer set and filled by now, since the size hints come from it.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}
