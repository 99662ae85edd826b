// The colour dialog that keeps the program's custom colours.
#include "gui/settings/wxPelgorColourDialog.h"

#include "gui/settings/wxPelgorColourData.h"

namespace {
wxColourData *with_custom_colours(wxColourData *data)
{
    LoadCustomColours(*data);
    return data;
}

wxColourData data_choosing(const wxColour &colour)
{
    wxColourData data;
    data.SetColour(colour);
    LoadCustomColours(data);
    return data;
}
}  // namespace

wxPelgorColourDialog::wxPelgorColourDialog(wxWindow *parent, wxColourData *data)
    : wxColourDialog(parent, with_custom_colours(data))
{
}

wxPelgorColourDialog::wxPelgorColourDialog(wxWindow *parent, const wxColour &colour)
{
    // the toolkit copies the data it is created on
    wxColourData data = data_choosing(colour);
    Create(parent, &data);
}

int wxPelgorColourDialog::ShowModal()
{
    const int result = wxColourDialog::ShowModal();
    if (result == wxID_OK) {
        const wxColourData data = GetColourData();
        StoreCustomColours(data);
    }
    return result;
}
