// The docking looks and the pane manager that owns them.
#include "gui/output/wxPelgorAuiManager.h"

#include <wx/settings.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"

namespace {
// Dock-art setting ids: metrics first, then colours, then the font and the gradient kind.
constexpr int metric_settings = 5;   // sash, caption, gripper, pane border, pane button
// The ids leave no gaps: metrics are 0 to 4, colours 5 to 14, so 5 + 10 gives 15, the font's id.
// The loops below count through these ranges, and a change to one constant shifts what they reach.
constexpr int first_colour = 5;
constexpr int colour_settings = 10;  // background to gripper
constexpr int caption_font_setting = 15;
constexpr int gradient_setting = 16;
// Allow-active-pane and live resize on top of the toolkit's default flags.
constexpr unsigned extra_flags = wxAUI_MGR_ALLOW_ACTIVE_PANE | wxAUI_MGR_LIVE_RESIZE;
}  // namespace

// Sets nothing beyond the name, so applying this look copies the toolkit's own sizes, colours and
// font back into the dock art.
wxPelgorAuiDockArtTheme::wxPelgorAuiDockArtTheme(const wxString &name) : themeName(name) {}

wxPelgorAuiDockArtTheme::wxPelgorAuiDockArtTheme(const wxString &name, int sash, int caption, int gripper,
                                                 int paneBorder, int paneButton, const wxColour (&colours)[10],
                                                 const wxFont &captionFont, int gradient)
    : themeName(name)
{
    // The position in this array is the setting id, so the order must stay as it is; colours[i]
    // likewise goes to id 5 + i.
    const int metrics[metric_settings] = {sash, caption, gripper, paneBorder, paneButton};
    for (int id = 0; id < metric_settings; id++) SetMetric(id, metrics[id]);
    for (int i = 0; i < colour_settings; i++) SetColour(first_colour + i, colours[i]);
    SetFont(caption_font_setting, captionFont);
    SetMetric(gradient_setting, gradient);
}

wxPelgorAuiManager::wxPelgorAuiManager() : wxAuiManager(nullptr, wxAUI_MGR_DEFAULT)
{
    // The exclusive or flips the two bits: one that is clear in the default flags goes on, one
    // already set there would go off.
    SetFlags(GetFlags() ^ extra_flags);
    CreateThemes();
}

wxPelgorAuiManager::~wxPelgorAuiManager()
{
    // The array holds untyped pointers, so the cast is needed for the destructor to run. The looks
    // are never installed as the art provider, only copied into it, so the base class does not
    // delete them a second time.
    for (void *theme : themes) delete static_cast<wxPelgorAuiDockArtTheme *>(theme);
}

// The order of the AddTheme calls fixes the positions GetTheme takes: default 0, system 1, blue 2,
// slate 3. The constructor calls this once; another call would append four more looks under the
// same names, and the searches would still find the earlier ones. System colours and sizes are
// read here only, so a later change of the desktop's colours does not reach the stored look.
void wxPelgorAuiManager::CreateThemes()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT);
    int caption_height = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y);
    int border_width = wxSystemSettings::GetMetric(wxSYS_BORDER_X);
    auto sys = [](wxSystemColour c) { return wxSystemSettings::GetColour(c); };
    AddTheme(new wxPelgorAuiDockArtTheme(GetMessageText(key_look_default)));
    const wxColour system[10] = {sys(wxSYS_COLOUR_DESKTOP),         sys(wxSYS_COLOUR_INACTIVEBORDER),
                                 sys(wxSYS_COLOUR_ACTIVECAPTION),   sys(wxSYS_COLOUR_ACTIVECAPTION),
                                 sys(wxSYS_COLOUR_INACTIVECAPTION), sys(wxSYS_COLOUR_INACTIVECAPTION),
                                 sys(wxSYS_COLOUR_CAPTIONTEXT),     sys(wxSYS_COLOUR_INACTIVECAPTIONTEXT),
                                 sys(wxSYS_COLOUR_INACTIVEBORDER),  sys(wxSYS_COLOUR_INACTIVEBORDER)};
    // Only this look takes its caption height and border width from the system; the two below use
    // fixed sizes.
    AddTheme(new wxPelgorAuiDockArtTheme(GetMessageText(key_look_system), 3, caption_height, 1, border_width, 20,
                                         system, font, wxAUI_GRADIENT_NONE));
    const wxColour blue[10] = {{214, 219, 233}, {41, 57, 86},    {255, 242, 157}, {255, 242, 157}, {77, 96, 130},
                               {77, 96, 130},   {0, 0, 0},       {255, 255, 237}, {41, 57, 86},    {141, 157, 186}};
    AddTheme(new wxPelgorAuiDockArtTheme(GetMessageText(key_look_blue), 3, 20, 1, 1, 20, blue, font,
                                         wxAUI_GRADIENT_NONE));
    const wxColour slate[10] = {{204, 213, 240}, {93, 107, 153}, {245, 204, 132}, {245, 204, 132}, {64, 86, 141},
                                {64, 86, 141},   {0, 0, 0},      {255, 255, 237}, {93, 107, 153},  {93, 107, 153}};
    AddTheme(new wxPelgorAuiDockArtTheme(GetMessageText(key_look_slate), 3, 20, 1, 1, 20, slate, font,
                                         wxAUI_GRADIENT_NONE));
}

// The pointer must come from new and be added once, since the destructor deletes each entry.
void wxPelgorAuiManager::AddTheme(wxPelgorAuiDockArtTheme *theme) { themes.Add(theme); }

// Copies setting by setting into the current art provider instead of replacing it, so the look
// stays owned by the list and can be applied again. Later changes to the look object have no
// effect until it is applied anew. Null changes nothing.
void wxPelgorAuiManager::ApplyTheme(wxPelgorAuiDockArtTheme *theme)
{
    if (!theme) return;
    wxAuiDockArt *art = GetArtProvider();
    for (int id = 0; id < metric_settings; id++) art->SetMetric(id, theme->GetMetric(id));
    for (int id = first_colour; id < first_colour + colour_settings; id++) art->SetColour(id, theme->GetColour(id));
    art->SetFont(caption_font_setting, theme->GetFont(caption_font_setting));
    art->SetMetric(gradient_setting, theme->GetMetric(gradient_setting));
    // a manager not yet given its frame has nothing to lay out
    if (GetManagedWindow()) Update();
}

// The names are the message texts given in CreateThemes, compared exactly and with case. The first
// match wins; without one the current look stays and the result is false.
bool wxPelgorAuiManager::SetThemeByName(const wxString &name)
{
    for (void *p : themes) {
        auto *theme = static_cast<wxPelgorAuiDockArtTheme *>(p);
        if (theme->themeName != name) continue;
        ApplyTheme(theme);
        return true;
    }
    return false;
}

// A look's commandId is 0 until someone sets it, so a search for 0 returns the first look without
// an id rather than null.
wxPelgorAuiDockArtTheme *wxPelgorAuiManager::FindThemeById(uint32_t commandId) const
{
    for (void *p : themes) {
        auto *theme = static_cast<wxPelgorAuiDockArtTheme *>(p);
        if (theme->commandId == commandId) return theme;
    }
    return nullptr;
}

wxPelgorAuiDockArtTheme *wxPelgorAuiManager::GetTheme(int position) const
{
    // Positions outside the list, such as the -1 of an empty selection, give null, which
    // GetThemeName turns into an empty string.
    if (position < 0 || position >= GetThemeCount()) return nullptr;
    return static_cast<wxPelgorAuiDockArtTheme *>(themes[position]);
}

wxString wxPelgorAuiManager::GetThemeName(int position) const
{
    wxPelgorAuiDockArtTheme *theme = GetTheme(position);
    return theme ? theme->themeName : wxString();
}
