// The resource archive without a display: its digest decides whether it is used; members
// are read through the archive file system; a missing member or a foreign archive gives
// an empty image.
#include "gui/app_support/resource_archive.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "engine/runtime/md5.h"

namespace {

// Builds a small zip archive with one PNG in a temporary file and reads it back through
// CResources. A test sets the expected digest, registers the object with SetResourcesObject and
// opens it; LoadArchiveImage takes only a member name and so depends on that registration.
class ResourceArchive : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override
    {
        // The list of image handlers belongs to the whole program and SetUp runs before each test,
        // so the handler is added only once.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        // mkstemp writes the final name over the X characters, so this has to be a writable array.
        char name[] = "/tmp/pelgor_archive_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        // one member: a 3 by 2 red picture
        wxImage red(3, 2);
        red.SetRGB(wxRect(0, 0, 3, 2), 255, 0, 0);
        wxMemoryOutputStream png;
        ASSERT_TRUE(red.SaveFile(png, wxBITMAP_TYPE_PNG));
        wxFileOutputStream file(wxString::FromUTF8(path.c_str()));
        wxZipOutputStream zip(file);
        zip.PutNextEntry(wxS("red.png"));
        std::vector<char> bytes(png.GetSize());
        png.CopyTo(bytes.data(), bytes.size());
        zip.Write(bytes.data(), bytes.size());
        // Closing writes the zip's central directory, without which the members cannot be found.
        ASSERT_TRUE(zip.Close());
    }
    void TearDown() override
    {
        // The registered object was a local of the test body and is gone by now, so the
        // registration is cleared.
        SetResourcesObject(nullptr);
        std::remove(path.c_str());
    }
    wxString digest()
    {
        md5wrapper md5;
        return wxString::FromUTF8(md5.digestOfFile(path).c_str());
    }
};

TEST_F(ResourceArchive, MatchingDigestInAnyCaseOpensTheArchive)
{
    CResources res(wxString::FromUTF8(path.c_str()));
    res.SetExpectedDigest(digest().Upper());
    SetResourcesObject(&res);
    res.Open();
    EXPECT_TRUE(res.GetArchiveURL().StartsWith(wxS("file:")));
    wxImage image = LoadArchiveImage(wxS("red.png"));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetRed(1, 1), 255);
    EXPECT_FALSE(LoadArchiveImage(wxS("absent.png")).IsOk());
}

TEST_F(ResourceArchive, ForeignArchiveIsClosedAndGivesEmptyImages)
{
    CResources res(wxString::FromUTF8(path.c_str()));
    // This has the form of a real digest, 32 hexadecimal digits, so the check fails on its value.
    res.SetExpectedDigest(wxS("0123456789abcdef0123456789abcdef"));
    SetResourcesObject(&res);
    res.Open();
    EXPECT_TRUE(res.GetArchiveURL().empty());
    EXPECT_EQ(res.GetFileSystem(), nullptr);  // the lazy reopening fails the check again
    EXPECT_FALSE(LoadArchiveImage(wxS("red.png")).IsOk());
}

TEST_F(ResourceArchive, MissingArchiveIsAReadError)
{
    CResources res(wxS("/nonexistent/pelgor.bin"));
    // The error is caught by hand because its number is checked as well as its type.
    try {
        res.Open();
        FAIL() << "no error";
    } catch (const hlException &e) {
        EXPECT_EQ(e.error_number(), 1);
    }
}

}  // namespace
