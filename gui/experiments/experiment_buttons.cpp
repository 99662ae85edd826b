// Image buttons of the experiment windows.
#include "gui/experiments/experiment_buttons.h"

#include <wx/artprov.h>

#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/app/resource_archive.h"

namespace {
// Makes image buttons in two steps: the public functions get a bitmap of this size from the
// archive or the art provider, and finish gives the button its texts.
constexpr int image_size = 16;

wxBitmapButton *finish(wxBitmapButton *button, long tipKey)
{
    const wxString &tip = GetMessageText(tipKey);
    button->SetToolTip(tip);
    button->SetLabel(tip);
    // Every button gets this same window name, so a search by name cannot tell them apart; the
    // label carries the distinguishing text.
    button->SetName(wxS("button"));
    return button;
}
}  // namespace

wxBitmapButton *MakeSvgButton(wxWindow *parent, const char *svg, long tipKey)
{
    wxBitmap bitmap = LoadToolBitmap(wxString::FromUTF8(svg), image_size, image_size);
    return finish(new wxBitmapButton(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW), tipKey);
}

wxBitmapButton *MakeArtButton(wxWindow *parent, const wxArtID &artId, long tipKey)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(artId, wxART_OTHER, wxSize(image_size, image_size));
    return finish(new wxBitmapButton(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW), tipKey);
}

wxBitmapButton *MakeHelpButton(wxWindow *parent)
{
    wxBitmapButton *button = MakeArtButton(parent, wxART_HELP, key_exp_help_tip);
    // Nothing here enables it again, so a caller with a page to open must do that and bind a
    // handler.
    button->Disable();
    return button;
}
