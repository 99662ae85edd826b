// The resource archive: digest check, file system access, SVG cache and the loaders.
#include "gui/app_support/resource_archive.h"

#include <memory>

#include <wx/animate.h>
#include <wx/aui/auibar.h>
#include <wx/bmpbndl.h>
#include <wx/fs_arc.h>
#include <wx/fs_filter.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/md5.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/pelgor_archive_digest.h"

namespace {
// Set from outside through SetResourcesObject; nothing here deletes the object, and replacing it
// does not free the previous one.
CResources *resources_object = nullptr;
}  // namespace

std::vector<char> ReadArchiveMember(const wxString &name)
{
    std::vector<char> bytes;
    CResources *res = GetResourcesObject();
    // GetFileSystem opens the archive on first use, so it comes before GetArchiveURL; it stays
    // null when the digest check fails, and the read then ends empty.
    wxFileSystem *fs = res ? res->GetFileSystem() : nullptr;
    if (!fs) return bytes;
    // OpenFile hands over the file object, which owns the stream read below, so it has to live
    // until the loop is done.
    std::unique_ptr<wxFSFile> file(fs->OpenFile(res->GetArchiveURL() + wxS("#zip:") + name));
    if (!file || !file->GetStream()) return bytes;
    wxInputStream *in = file->GetStream();
    char chunk[4096];
    while (true) {
        in->Read(chunk, sizeof chunk);
        // A read may fill only part of the chunk, so just the bytes it delivered are appended; a
        // read of nothing marks the end.
        size_t got = in->LastRead();
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

CResources *GetResourcesObject() { return resources_object; }
void SetResourcesObject(CResources *resources) { resources_object = resources; }

CResources::CResources(const wxString &archive_path) : m_archivePath(archive_path), m_expected(wxASCII_STR(pelgor_archive_digest))
{
    // The file name is joined on without a separator, so the folder text has to end with its own.
    if (m_archivePath.empty()) m_archivePath = wxString::FromUTF8(engine_program_folder()) + wxS("pelgor.bin");
}

CResources::~CResources()
{
    Close();
}

void CResources::Open()
{
    // Reopening starts from nothing; otherwise the old file system would leak and a second archive
    // handler would join the toolkit's list.
    Close();
    m_fileSystem = new wxFileSystem;
    m_archiveHandler = new wxArchiveFSHandler;
    wxFileSystem::AddHandler(m_archiveHandler);
    // the archive itself is a local file: its handler goes too, and Close cleans it up
    if (!wxFileSystem::HasHandlerForPath(wxS("file:/")))
        wxFileSystem::AddHandler(new wxLocalFSHandler);
    // Must be set before the check, because GetArchiveDigest finds the file to hash by turning
    // this URL back into a path.
    m_archiveURL = wxFileSystem::FileNameToURL(wxFileName(m_archivePath));
    if (!CheckArchiveDigest()) {
        Close();
        m_archiveURL.clear();
    }
}

void CResources::Close()
{
    if (!m_fileSystem) return;
    if (m_archiveHandler) {
        // Taken off the toolkit's list before it is deleted: the list holds plain pointers, and
        // CleanUpHandlers below would delete the handler a second time.
        wxFileSystem::RemoveHandler(m_archiveHandler);
        delete m_archiveHandler;
        m_archiveHandler = nullptr;
    }
    // The handler list belongs to the whole program, so this drops every registered handler, the
    // local file one included; Open adds that one again. The bitmap cache and the URL outlive
    // Close.
    wxFileSystem::CleanUpHandlers();
    delete m_fileSystem;
    m_fileSystem = nullptr;
}

const wxString &CResources::GetArchiveURL()
{
    if (!m_fileSystem) Open();
    return m_archiveURL;
}

wxFileSystem *CResources::GetFileSystem()
{
    // After a failed digest check the pointer is null again, so each later call repeats the whole
    // Open, hashing included.
    if (!m_fileSystem) Open();
    return m_fileSystem;
}

wxString CResources::GetArchiveDigest()
{
    wxFileName name = wxFileSystem::URLToFileName(m_archiveURL);
    md5wrapper md5;
    return wxString::FromUTF8(md5.digestOfFile(std::string(name.GetFullPath().utf8_str())).c_str());
}

int CResources::CheckArchiveDigest()
{
    // Compared without regard to case, so the hex digits may be written either way.
    return GetArchiveDigest().IsSameAs(m_expected, false) ? 1 : 0;
}

int CResources::FindCachedBitmap(int width, int height, bool dark, const wxString &name) const
{
    for (size_t i = 0; i < m_bitmapCache.size(); i++) {
        const wxBitmapCacheEntry &e = m_bitmapCache[i];
        // All four values form the key, so one member can be cached at several sizes and in both
        // its plain and inverted looks.
        if (e.width == width && e.height == height && e.dark == dark && e.name == name) return static_cast<int>(i);
    }
    return -1;
}

wxImage LoadArchiveImage(const wxString &name)
{
    std::vector<char> bytes = ReadArchiveMember(name);
    if (bytes.empty()) return wxImage();
    // The stream reads straight from bytes without copying them, so the vector must outlast the
    // decoding.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    {
        wxLogNull quiet;  // an unreadable member gives an empty image, not a dialog
        image.LoadFile(in);
    }
    return image;
}

wxBitmap LoadBmpBitmap(const wxString &name)
{
    // The format is told from the content, not checked to be BMP: a member in another format with
    // a registered image handler loads too.
    wxImage image = LoadArchiveImage(name);
    if (!image.IsOk()) {
        wxLogDebug(wxS("resource %s is missing"), name);
        return wxBitmap();
    }
    return wxBitmap(image);
}

namespace {
// dark: the picture goes on a dark background and has its lightness inverted.
wxBitmap load_svg(const wxString &name, int width, int height, bool dark)
{
    CResources *res = GetResourcesObject();
    if (!res) return wxBitmap();
    int cached = res->FindCachedBitmap(width, height, dark, name);
    if (cached >= 0) return res->CacheEntry(static_cast<size_t>(cached)).bitmap;
    std::vector<char> bytes = ReadArchiveMember(name);
    // Failures return before AddCacheEntry, so a missing or broken member is read again at the
    // next request.
    if (bytes.empty()) return wxBitmap();
    wxBitmapBundle bundle = wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte *>(bytes.data()), bytes.size(),
                                                    wxSize(width, height));
    if (!bundle.IsOk()) return wxBitmap();
    wxBitmap bitmap = bundle.GetBitmap(wxSize(width, height));
    if (dark && bitmap.IsOk()) {
        wxImage image = bitmap.ConvertToImage();
        unsigned char *rgb = image.GetData();
        // The image holds three bytes a pixel, so pixel 2 is bytes 6 to 8. Transparency lies in a
        // separate plane that this loop leaves as it is.
        for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; i++) {
            wxColour c = invert_colour_lightness(wxColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
            rgb[3 * i] = c.Red();
            rgb[3 * i + 1] = c.Green();
            rgb[3 * i + 2] = c.Blue();
        }
        bitmap = wxBitmap(image);
    }
    // Stored after the inversion and under the dark flag, so a hit needs no further work. Entries
    // are not evicted.
    res->AddCacheEntry({bitmap, width, height, name, dark});
    return bitmap;
}
}  // namespace

wxBitmap LoadSvgBitmap(const wxString &name, int width, int height)
{
    return load_svg(name, width, height, inverted_colours_option());
}

wxBitmap LoadToolBitmap(const wxString &name, int width, int height)
{
    // Differs from LoadSvgBitmap only in where the flag comes from; when both flags agree, the two
    // share cache entries.
    return load_svg(name, width, height, IsDarkAppearance());
}

wxIcon LoadArchiveIcon(const wxString &name)
{
    constexpr int icon_size = 64;
    wxIcon icon;
    wxBitmap bitmap = LoadSvgBitmap(name, icon_size, icon_size);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

bool LoadAnimationFromResourceFile(wxAnimationCtrl *control, const wxString &name, int)
{
    if (!control) return false;
    std::vector<char> bytes = ReadArchiveMember(name);
    if (bytes.empty()) return false;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxLogNull quiet;
    return control->Load(in, wxANIMATION_TYPE_ANY);
}

wxBitmap MakeDisabledBitmap(const wxBitmap &bitmap)
{
    constexpr unsigned char light_brightness = 255;
    constexpr unsigned char dark_brightness = 50;
    // An invalid bitmap is handed back as it came, since ConvertToImage needs a valid one.
    if (!bitmap.IsOk()) return bitmap;
    wxImage image = bitmap.ConvertToImage();
    return wxBitmap(image.ConvertToDisabled(IsDarkAppearance() ? dark_brightness : light_brightness));
}

void SetToolBarDisabledBitmaps(wxAuiToolBar *toolBar)
{
    if (!toolBar) return;
    for (size_t i = 0; i < toolBar->GetToolCount(); i++) {
        wxAuiToolBarItem *tool = toolBar->FindToolByIndex(static_cast<int>(i));
        if (!tool) continue;
        wxBitmap picture = tool->GetBitmap();
        // The greyed picture is made for the appearance at this moment; after the desktop changes,
        // the bar needs another call.
        if (picture.IsOk()) tool->SetDisabledBitmap(MakeDisabledBitmap(picture));
    }
}

bool IsDarkAppearance()
{
    // Asked anew at each call rather than remembered, so pictures loaded after a change of
    // appearance follow it.
    return wxSystemSettings::GetAppearance().IsDark();
}
