// Shared pieces of the analysis-tool option dialogs.
#include "gui/tool_windows/tool_option_support.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/fontdlg.h>

#include "engine/analysis/tool_registry.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/documentation_address.h"
#include "gui/settings/font_records.h"
#include "gui/app_support/tool_window_messages.h"

// Supplies the parts the option dialogs share. Fonts are kept as yfont records and become wx font
// data just around the font dialog. The font chooser and the number readers store a result only on
// success, so the caller's value survives a cancel or a bad text. make_ok_cancel makes the two
// buttons, which add_ok_cancel_row later places and gives their roles.
yfont default_tool_font()
{
    // the registry's own defaults, so a new tool shows its font as the default one
    tag_table_settings s{};
    set_table_tool_defaults(&s, nullptr);
    return s.table_font;
}

bool is_default_tool_font(const yfont &font)
{
    // The comparison takes in every byte, those behind the end of the face name too, so
    // equal-looking fonts can differ. A change in the record's size stops the build here.
    static_assert(sizeof(yfont) == 40);
    const yfont dflt = default_tool_font();
    return memcmp(&font, &dflt, sizeof(yfont)) == 0;
}

bool choose_tool_font(wxWindow *parent, yfont &font)
{
    wxFontData data = yfont_to_wxFontData(font);
    // wx keeps the initial font apart from the chosen one; the dialog opens on the initial one.
    data.SetInitialFont(data.GetChosenFont());
    wxFontDialog dialog(parent, data);
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK) return false;
    wxFontData_to_yfont(dialog.GetFontData(), font);
    return true;
}

wxString font_face_label(const yfont &font)
{
    // The face may fill its array without a closing null, so the length is bounded by the array.
    return wxString::FromUTF8(std::string(font.face, strnlen(font.face, sizeof font.face)));
}

// Six significant digits: 1234567 shows as 1.23457e+06, so a value read back from a field can
// differ from the one shown.
wxString number_text(double value) { return wxString::Format(wxS("%g"), value); }

bool read_number(const wxString &text, double *value)
{
    std::string s = text.utf8_string();
    const char *start = s.c_str();
    while (*start == ' ' || *start == '\t') start++;
    if (!*start) return false;
    char *end = nullptr;
    double v = strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t')) end++;
    // Text left behind the number fails, as in "12 kg". Without any number strtod leaves end at
    // start, so "abc" fails here too.
    if (!end || *end) return false;
    *value = v;
    return true;
}

bool read_unsigned(const wxString &text, uint32_t *value)
{
    unsigned long v = 0;
    wxString t = text;
    t.Trim(true).Trim(false);
    // Where unsigned long has 64 bits, 4294967296 still parses, so the range is tested apart.
    if (t.empty() || !t.ToULong(&v, 10) || v > 0xFFFFFFFFul) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

wxBitmapButton *make_help_button(wxWindow *parent, const char *page)
{
    wxBitmap art = wxArtProvider::GetBitmap(wxASCII_STR(wxART_HELP), wxASCII_STR(wxART_OTHER), wxSize(16, 16));
    auto *button = new wxBitmapButton(parent, wxID_ANY, art, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, wxS("button"));
    button->SetName(GetMessageText(key_tw_help));
    button->SetToolTip(GetMessageText(key_tw_help));
    // The handler runs long after this call, so it keeps its own copy of the page name.
    std::string target = page;
    button->Bind(wxEVT_BUTTON, [target](wxCommandEvent &) { open_documentation_page(target.c_str()); });
    enable_help_button(button);
    return button;
}

void make_ok_cancel(wxWindow *dialog, wxButton **ok, wxButton **cancel)
{
    *ok = new wxButton(dialog, wxID_ANY, GetMessageText(key_tw_ok), wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, wxS("button"));
    *cancel = new wxButton(dialog, wxID_ANY, GetMessageText(key_tw_cancel), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("button"));
    // the buttons have no standard ids: Escape is Cancel by name
    if (auto *owner = dynamic_cast<wxDialog *>(dialog)) owner->SetEscapeId((*cancel)->GetId());
}

void add_ok_cancel_row(wxSizer *sizer, wxButton *ok, wxButton *cancel)
{
    // the buttons have no standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    // The roles must be set before Realize, which orders the buttons by them.
    buttons->SetAffirmativeButton(ok);
    buttons->SetCancelButton(cancel);
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().CentreHorizontal().Border());
    ok->SetDefault();
}
