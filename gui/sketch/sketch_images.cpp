// Images on the sketch: a word of kind 30 owns the bytes of an image file, decoded once
// into the panel's image cache and scaled to the word's box at every paint.
#include <cstring>

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "gui/sketch/wxPelgorSketchPanel.h"

void wxPelgorSketchPanel::drawImageObject(wxDC &dc, const tag_node_object *record, int index)
{
    auto cached = m_imageCache.find(index);
    if (cached == m_imageCache.end() || !cached->second.IsOk()) {
        const auto *block = static_cast<const unsigned char *>(node_picture_data(record));
        if (!block) return;
        uint32_t length;
        memcpy(&length, block, 4);
        if (length <= 4) return;
        wxMemoryInputStream stream(block + 4, length - 4);
        wxImage image;
        // bytes that decode to nothing show nothing; the next paint tries again
        {
            wxLogNull quiet;
            if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return;
        }
        cached = m_imageCache.insert_or_assign(index, image).first;
    }
    int w = record->width, h = record->height;
    if (w <= 0 || h <= 0) return;
    wxImage scaled = cached->second.Scale(2 * w, 2 * h, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(scaled), record->x - w, record->y - h, false);
}
