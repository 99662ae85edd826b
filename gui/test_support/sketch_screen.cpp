// What the sketch panel puts on screen, for the live-mode tests.
#include "gui/test_support/sketch_screen.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "gui/test_support/program_test_support.h"

namespace sketch_screen {

// Reads the sketch panel's pixels back and counts those of a kind. panel_picture marks the whole
// panel for repainting first, while panel_as_shown paints just what is already due, so the remains
// of partial paints stay visible in it. The counts place their area by the panel's mapping at the
// time of the call, so the view must not move after the picture is taken.
wxImage panel_as_shown(wxPelgorSketchPanel *panel)
{
    panel->Update();
    program_test::run_pending_events();
    const wxSize size = panel->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    wxClientDC client(panel);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    // The bitmap has to leave the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

wxImage panel_picture(wxPelgorSketchPanel *panel)
{
    panel->Refresh();
    return panel_as_shown(panel);
}

void save_picture(const wxImage &image, const std::string &name)
{
    image.SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/" + name + ".png").c_str()), wxBITMAP_TYPE_PNG);
}

int count_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const wxRect &area,
                 const std::function<bool(unsigned char, unsigned char, unsigned char)> &test)
{
    const wxPoint from = panel->LogicalToDevice(area.GetTopLeft());
    const wxPoint to = panel->LogicalToDevice(area.GetBottomRight());
    int n = 0;
    // An area partly outside the picture is cut to it, and both corners count: x from -5 to 3
    // tests columns 0 to 3.
    for (int y = std::max(0, from.y); y <= to.y && y < image.GetHeight(); y++)
        for (int x = std::max(0, from.x); x <= to.x && x < image.GetWidth(); x++)
            if (test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) n++;
    return n;
}

int coloured_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const tag_node_object *word)
{
    // x and y are the word's centre, width and height its half sizes: x 100 and width 40 give
    // columns 62 to 137.
    const wxRect box(word->x - word->width + 2, word->y - word->height + 2, 2 * word->width - 4, 2 * word->height - 4);
    return count_pixels(image, panel, box, [](unsigned char r, unsigned char g, unsigned char b) {
        return std::max({r, g, b}) - std::min({r, g, b}) > 60;
    });
}

int dark_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const wxRect &area)
{
    return count_pixels(image, panel, area, [](unsigned char r, unsigned char g, unsigned char b) {
        return r < 90 && g < 90 && b < 90;
    });
}

}  // namespace sketch_screen
