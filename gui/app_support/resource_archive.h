// The program's resource archive pelgor.bin (a zip file in the data folder): opened
// through a toolkit file system once its MD5 digest proves it is the archive this build
// made, with a cache of rasterised SVG bitmaps, and the loaders that read its members.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/filesys.h>
#include <wx/icon.h>
#include <wx/image.h>

class wxAnimationCtrl;
class wxArchiveFSHandler;
class wxAuiToolBar;

class CResources {
public:
    struct wxBitmapCacheEntry {
        wxBitmap bitmap;
        int width;
        int height;
        wxString name;
        bool dark;
    };

    // archive_path: the archive file; empty for pelgor.bin in the engine's data folder.
    explicit CResources(const wxString &archive_path = wxString());
    virtual ~CResources();

    // (Re)opens the archive; a wrong digest closes it again and empties the URL. Throws
    // hlException 1 when the archive cannot be read.
    void Open();
    void Close();
    const wxString &GetArchiveURL();
    wxFileSystem *GetFileSystem();
    int CheckArchiveDigest();
    wxString GetArchiveDigest();
    // Index of the cached bitmap for these arguments, or -1.
    int FindCachedBitmap(int width, int height, bool dark, const wxString &name) const;
    size_t CacheSize() const { return m_bitmapCache.size(); }
    const wxBitmapCacheEntry &CacheEntry(size_t i) const { return m_bitmapCache[i]; }
    void AddCacheEntry(const wxBitmapCacheEntry &entry) { m_bitmapCache.push_back(entry); }
    // The digest the archive must have: the build's own unless a test sets another.
    void SetExpectedDigest(const wxString &digest) { m_expected = digest; }

private:
    wxString m_archivePath;
    wxString m_expected;
    wxFileSystem *m_fileSystem = nullptr;
    wxString m_archiveURL;
    wxArchiveFSHandler *m_archiveHandler = nullptr;
    std::vector<wxBitmapCacheEntry> m_bitmapCache;
};

// The program's one resources object; null before the application made it.
CResources *GetResourcesObject();
void SetResourcesObject(CResources *resources);

// A whole member of the archive; empty when the archive is not open or the member cannot
// be read.
std::vector<char> ReadArchiveMember(const wxString &name);

// Loaders: each returns an empty result when the archive is not open or the member is
// missing or unreadable.
wxImage LoadArchiveImage(const wxString &name);
// A BMP member as a bitmap at its own size; an empty bitmap (and a debug line naming the
// member) when it is missing.
wxBitmap LoadBmpBitmap(const wxString &name);
// An SVG member rasterised at width by height pixels (cached), for the sketch: inverted
// while the sketch shows dark display colours.
wxBitmap LoadSvgBitmap(const wxString &name, int width, int height);
// The same for tool bars, buttons and window icons, which keep the system's colours
// whatever the sketch shows: inverted only in the dark appearance of the desktop. A
// picture made for the sketch's colours would turn the enabled and disabled looks round.
wxBitmap LoadToolBitmap(const wxString &name, int width, int height);
// The window icon made from an SVG member.
wxIcon LoadArchiveIcon(const wxString &name);

// Loads an animation member into control, its kind told by its content; true when the
// control took it. A missing member leaves the control empty. size is not used.
bool LoadAnimationFromResourceFile(wxAnimationCtrl *control, const wxString &name, int size);
// The greyed form of a tool picture, faded towards the background of the system's tool
// bars (darker grey in the dark appearance of the desktop).
wxBitmap MakeDisabledBitmap(const wxBitmap &bitmap);
// Gives every tool with a picture its greyed form for the disabled state.
void SetToolBarDisabledBitmaps(wxAuiToolBar *toolBar);

// Dark appearance of the desktop (the inverted-colours display option follows it).
bool IsDarkAppearance();
