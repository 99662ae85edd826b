// The pane manager of every docking frame: the toolkit's manager with live resizing and an
// active pane, and four named docking looks any of which can be copied into its dock art.
#pragma once

#include <cstdint>

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/font.h>
#include <wx/dynarray.h>

// A complete dock art (sizes, colours, caption font, gradient kind) under a name.
class wxPelgorAuiDockArtTheme : public wxAuiDefaultDockArt {
public:
    // The toolkit's default dock art.
    explicit wxPelgorAuiDockArtTheme(const wxString &name);
    // Colours in setting-id order: background, sash, active caption, its gradient, inactive
    // caption, its gradient, active caption text, inactive caption text, border, gripper.
    wxPelgorAuiDockArtTheme(const wxString &name, int sash, int caption, int gripper, int paneBorder,
                            int paneButton, const wxColour (&colours)[10], const wxFont &captionFont, int gradient);
    ~wxPelgorAuiDockArtTheme() override = default;

    wxString themeName;
    uint32_t commandId = 0;  // set by whoever offers the looks as menu commands
};

class wxPelgorAuiManager : public wxAuiManager {
public:
    wxPelgorAuiManager();
    ~wxPelgorAuiManager() override;

    void CreateThemes();
    void AddTheme(wxPelgorAuiDockArtTheme *theme);  // the manager takes ownership
    void ApplyTheme(wxPelgorAuiDockArtTheme *theme);
    bool SetThemeByName(const wxString &name);
    wxPelgorAuiDockArtTheme *FindThemeById(uint32_t commandId) const;
    int GetThemeCount() const { return static_cast<int>(themes.size()); }
    wxPelgorAuiDockArtTheme *GetTheme(int position) const;
    wxString GetThemeName(int position) const;
    wxAuiDockArt *GetArt() const { return GetArtProvider(); }

private:
    wxArrayPtrVoid themes;
};
