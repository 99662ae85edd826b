// A printer page of 1000 x 800 pixels at 100 dots per inch, all printable, drawn into a
// bitmap: a printout's pages are laid out and drawn without a printer.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/output/wxPelgorPrintout.h"

struct memory_page {
    wxBitmap bitmap{1000, 800, 24};
    wxMemoryDC dc{bitmap};
    // Makes the page white and the printout's page.
    void attach(wxPelgorPrintout &printout)
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPageSizePixels(1000, 800);
        printout.SetPageSizeMM(254, 203);
        printout.SetPPIPrinter(100, 100);
        printout.SetPPIScreen(100, 100);
        printout.SetPaperRectPixels(wxRect(0, 0, 1000, 800));
    }
    // What has been drawn on the page so far.
    wxImage image()
    {
        dc.SelectObject(wxNullBitmap);
        wxImage drawn = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return drawn;
    }
};
