// The controls and record helpers the experiment pages share.
#include "gui/experiments/experiment_controls.h"

#include <string>

#include <wx/artprov.h>
#include <wx/filename.h>

#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/experiments/sim_control_host.h"

namespace {
// Gathers what the experiment pages share. Both picture buttons pass through new_picture_button
// and differ only in where the bitmap comes from. The settings helpers start from the record
// host_settings finds and accept a null one.
constexpr int button_icon_size = 16;

wxBitmapButton *new_picture_button(wxWindow *parent, const wxBitmap &bitmap, const wxString &tooltip)
{
    auto *button = new wxBitmapButton(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, wxS("button"));
    if (!tooltip.empty()) button->SetToolTip(tooltip);
    return button;
}
}  // namespace

wxBitmapButton *new_svg_button(wxWindow *parent, const wxString &svg, const wxString &tooltip)
{
    return new_picture_button(parent, LoadToolBitmap(svg, button_icon_size, button_icon_size), tooltip);
}

wxBitmapButton *new_art_button(wxWindow *parent, const char *art, const wxString &tooltip)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(art), wxString::FromUTF8(wxART_OTHER),
                                               wxSize(button_icon_size, button_icon_size));
    return new_picture_button(parent, bitmap, tooltip);
}

wxBitmapButton *new_help_button(wxWindow *parent)
{
    wxBitmapButton *button = new_art_button(parent, wxART_HELP);
    button->Enable(false);
    return button;
}

wxStaticText *new_label(wxWindow *parent, long key, bool colon)
{
    wxString text = GetMessageText(key);
    if (colon) text += wxS(" : ");
    return new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
}

tag_model_settings *host_settings(wxPelgorSimControlHost *host)
{
    return host ? settings_of(host->GetCurrentModel()) : nullptr;
}

wxString settings_wxstring(tag_model_settings *s, uint32_t off)
{
    const char *text = s ? settings_heap_text(s, off) : nullptr;
    // A null text becomes "", so the conversion is not handed a null pointer. Bytes that are not
    // valid UTF-8 also come out as an empty string.
    return wxString::FromUTF8(text ? text : "");
}

void store_settings_wxstring(tag_model_settings *s, uint32_t *field, const wxString &text, uint32_t spare)
{
    if (!s || !field) return;
    // The copy keeps the UTF-8 bytes alive until set_settings_text has returned.
    std::string bytes(text.utf8_str());
    set_settings_text(s, field, bytes.c_str(), spare);
}

wxString path_relative_to_folder(const wxString &folder, const wxString &path)
{
    // The comparison is case-sensitive, so a folder spelled in another case leaves the path whole.
    if (folder.empty() || !path.StartsWith(folder)) return path;
    wxString rest = path.Mid(folder.length());
    // For folder "/m/run", "/m/run/a.dat" gives "a.dat", but "/m/run2/a.dat" leaves "2/a.dat",
    // which starts with no separator, and stays whole. The folder must come without a trailing
    // separator, or this test fails for files inside it.
    if (rest.empty() || !wxFileName::IsPathSeparator(rest[0])) return path;
    return rest.Mid(1);
}
