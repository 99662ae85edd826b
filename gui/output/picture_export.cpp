// Picture export of drawings: bitmap formats through the toolkit's image handlers, vector
// formats through cairo surfaces, each written beside its place and renamed over it.
#include "gui/output/picture_export.h"

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/quantize.h>

#include "engine/runtime/temp_file.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/wxPelgorSVGFileDC.h"

namespace {
int scaled(int logical, double scale) { return std::max(1, static_cast<int>(std::lround(logical * scale))); }

constexpr int max_picture_side = 32767;
constexpr double max_picture_pixels = 200e6;

// A pipe that nobody reads: its open for writing would wait, and the window with it, until
// someone did.
bool pipe_without_reader(const wxString &path)
{
    const wxScopedCharBuffer name = path.utf8_str();
    if (!written_in_place(name)) return false;
    const int probe = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return errno == ENXIO;
    close(probe);
    return false;
}

bool write_bitmap_file(const wxString &file, picture_format format, const wxBitmap &bitmap)
{
    if (!bitmap.IsOk()) return false;
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk()) return false;
    switch (format) {
    case picture_format::png: return image.SaveFile(file, wxBITMAP_TYPE_PNG);
    case picture_format::jpg:
        image.SetOption(wxIMAGE_OPTION_QUALITY, 80);
        return image.SaveFile(file, wxBITMAP_TYPE_JPEG);
    case picture_format::bmp: return image.SaveFile(file, wxBITMAP_TYPE_BMP);
    case picture_format::gif: {
        // GIF holds at most 256 colours; anti-aliased drawing has more
        wxImage reduced;
        if (!wxQuantize::Quantize(image, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE)) return false;
        return reduced.SaveFile(file, wxBITMAP_TYPE_GIF);
    }
    default: return false;
    }
}

bool write_vector_file(const wxString &file, picture_format format, const wxSize &size,
                       const std::function<void(wxDC &)> &draw, double text_scale)
{
    wxPelgorSVGFileDC dc(file, size.x, size.y, 72,
                         format == picture_format::svg ? wxPelgorSVGFileDC::svg_file : wxPelgorSVGFileDC::pdf_file,
                         text_scale);
    if (!dc.IsFileOk()) return false;
    draw(dc);
    return dc.Finish();
}
}  // namespace

picture_format picture_format_of(const wxString &path)
{
    wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == wxS("png")) return picture_format::png;
    if (extension == wxS("jpg") || extension == wxS("jpeg")) return picture_format::jpg;
    if (extension == wxS("bmp")) return picture_format::bmp;
    if (extension == wxS("gif")) return picture_format::gif;
    if (extension == wxS("svg")) return picture_format::svg;
    if (extension == wxS("pdf")) return picture_format::pdf;
    return picture_format::unknown;
}

wxBitmap render_picture_bitmap(const wxSize &logical_size, double content_scale,
                               const std::function<void(wxDC &)> &draw)
{
    if (content_scale <= 0) content_scale = 1;
    wxSize pixels(scaled(logical_size.x, content_scale), scaled(logical_size.y, content_scale));
    // a picture larger than this is refused rather than left to fail somewhere in the toolkit
    if (pixels.x > max_picture_side || pixels.y > max_picture_side ||
        static_cast<double>(pixels.x) * pixels.y > max_picture_pixels)
        return wxBitmap();
    wxBitmap bitmap(pixels.x, pixels.y, 24);
    if (!bitmap.IsOk()) return bitmap;
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    {
        wxGCDC dc(memory);
        dc.SetUserScale(content_scale, content_scale);
        draw(dc);
    }
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

bool export_picture(const wxString &path, picture_format format, const wxSize &logical_size, double content_scale,
                    const std::function<void(wxDC &)> &draw, wxString *error, double text_scale)
{
    // the toolkit's own complaints would come as a second box: the caller reports the failure
    wxLogNull quiet;
    bool written = false;
    // The engine's replacement: a temporary with a name beside the file a link names (the
    // link is kept), or a device or pipe written where it is, never put out of place.
    tag_replacement replacement;
    if (format != picture_format::unknown && !pipe_without_reader(path) &&
        replacement_open(&replacement, path.utf8_str(), true)) {
        const wxString file = replacement.temp.empty() ? path : wxString::FromUTF8(replacement.temp.c_str());
        try {
            if (format == picture_format::svg || format == picture_format::pdf)
                written = write_vector_file(file, format, logical_size, draw, text_scale);
            else
                written = write_bitmap_file(file, format, render_picture_bitmap(logical_size, content_scale, draw));
        } catch (...) {
            // a drawing that throws leaves no half-written file behind
            replacement_abort(&replacement);
            throw;
        }
        if (written) written = replacement_commit(&replacement) == 1;
        else replacement_abort(&replacement);
    }
    if (!written && error) *error = wxString::Format(GetMessageText(key_picture_write_failed), path);
    return written;
}
