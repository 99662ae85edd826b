// Printing an output window, previewing it and setting up the page, with the print settings
// every output window shares.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;
class wxPelgorPrintoutDrawClass;

// Prints what drawer draws of window through the print dialog, at scale times its physical
// screen size; the settings chosen there are kept for the next print. A failed print (not a
// cancelled one) says so.
void print_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                  bool centre_single_page, const wxRect &content, double scale = 1.0);
// The same printout in a preview frame over window.
void preview_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                    bool centre_single_page, const wxRect &content, double scale = 1.0);
// The page set-up dialog over the shared settings; OK keeps what was chosen.
void set_up_output_page(wxWindow *parent);
