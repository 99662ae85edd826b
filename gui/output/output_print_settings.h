// The print settings the output windows print with: the program's own, installed at start,
// or, before that (in tests), defaults of their own.
#pragma once

class wxPrintData;
class wxPageSetupDialogData;

void set_output_print_settings(wxPrintData *print, wxPageSetupDialogData *page_setup);
wxPrintData *output_print_data();
wxPageSetupDialogData *output_page_setup_data();
