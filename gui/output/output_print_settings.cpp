// The print settings of the output windows.
#include "gui/output/output_print_settings.h"

#include <wx/cmndata.h>

namespace {
// Borrowed pointers: nothing here deletes them, so the installed objects must outlive every use
// through the getters.
wxPrintData *installed_print = nullptr;
wxPageSetupDialogData *installed_page_setup = nullptr;
}  // namespace

void set_output_print_settings(wxPrintData *print, wxPageSetupDialogData *page_setup)
{
    installed_print = print;
    installed_page_setup = page_setup;
}

wxPrintData *output_print_data()
{
    // Built on the first call and kept, so settings written through the returned pointer last
    // between calls.
    static wxPrintData fallback;
    return installed_print ? installed_print : &fallback;
}

wxPageSetupDialogData *output_page_setup_data()
{
    static wxPageSetupDialogData fallback;
    return installed_page_setup ? installed_page_setup : &fallback;
}
