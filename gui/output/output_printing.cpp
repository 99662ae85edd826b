// Printing, previewing and page set-up of the output windows.
#include "gui/output/output_printing.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/wxPelgorPrintout.h"

void print_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                  bool centre_single_page, const wxRect &content, double scale)
{
    wxPrintDialogData data(*output_print_data());
    wxPrinter printer(&data);
    wxPelgorPrintout printout(window, drawer, title, centre_single_page, content, scale);
    if (printer.Print(window, &printout, true)) *output_print_data() = printer.GetPrintDialogData().GetPrintData();
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(GetMessageText(key_graph_print_failed), wxS("Message"), wxOK | wxCENTRE);
}

void preview_output(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                    bool centre_single_page, const wxRect &content, double scale)
{
    wxPrintDialogData data(*output_print_data());
    auto *preview = new wxPrintPreview(new wxPelgorPrintout(window, drawer, title, centre_single_page, content, scale),
                                       new wxPelgorPrintout(window, drawer, title, centre_single_page, content, scale),
                                       &data);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox(GetMessageText(key_graph_preview_failed), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    auto *frame = new wxPreviewFrame(preview, window, GetMessageText(key_graph_preview_title), wxDefaultPosition,
                                     wxSize(600, 700), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, wxS("frame"));
    frame->Centre(wxBOTH);
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    // the sizer the initialisation sets may shrink the frame under a window manager
    frame->SetSize(wxSize(600, 700));
    frame->Centre(wxBOTH);
    frame->Show();
}

void set_up_output_page(wxWindow *parent)
{
    wxPageSetupDialogData *setup = output_page_setup_data();
    setup->SetPrintData(*output_print_data());
    wxPageSetupDialog dialog(parent, setup);
    if (dialog.ShowModal() != wxID_OK) return;
    *setup = dialog.GetPageSetupDialogData();
    *output_print_data() = setup->GetPrintData();
}
