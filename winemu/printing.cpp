// Printer DCs and the print dialog over one shared set of print data.
#include "winemu/printing.h"

#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/font.h>
#include <wx/printdlg.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "winemu/dc.h"
#include "winemu/geometry.h"
#include "winemu/input.h"
#include "winemu/kept_focus.h"
#include "winemu/window_record.h"
#include "winemu/wx_text.h"

namespace winemu {

namespace {

wxPrintDialogData *shared_data = nullptr;
std::string print_file;  // the test hook's target; empty prints to the printer

// The print data every printer DC is made from, made on first use; a start with
// PELGOR_PRINT_FILE set prints to that file.
wxPrintDialogData &data()
{
    if (!shared_data) {
        shared_data = new wxPrintDialogData();
        if (print_file.empty())
            if (const char *path = getenv("PELGOR_PRINT_FILE"); path && *path) print_file = path;
    }
    wxPrintData &print = shared_data->GetPrintData();
    if (!print_file.empty()) {
        print.SetPrintMode(wxPRINT_MODE_FILE);
        print.SetFilename(text_from_utf8(print_file.c_str()));
    }
    return *shared_data;
}

std::string default_printer_name()
{
    wxPrintData print;
    return text_to_utf8(print.GetPrinterName());
}

// GTK's own printer DC exists only inside a print operation of the toolkit's printing
// framework; the engine brackets its pages itself, so its printer DC is the PostScript
// one, which hands the finished document to the print spooler.
wxDC *printer_of(PelgorHandle dc)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    return r && r->printer ? r->dc : nullptr;
}

}  // namespace

int PelgorGetProfileString(const char *section, const char *, const char *, char *buffer, int32_t size)
{
    if (!section || strcmp(section, "windows") != 0 || !buffer || size <= 0) return 0;
    std::string name = default_printer_name();
    size_t n = name.size() < static_cast<size_t>(size - 1) ? name.size() : static_cast<size_t>(size - 1);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return 1;
}

int PelgorPrintDlg(PelgorHandle window, int landscape)
{
    data();
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) {
        shared_data->GetPrintData().SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
        return 1;
    }
    const PelgorKeptFocus focus = PelgorKeepFocus();
    wxPrintDialog dialog(w->toolkit_window, shared_data);
    PelgorShowWindow(window, 0);
    PelgorHandle owner = PelgorNativeModalOwner;
    PelgorNativeModalOwner = window;
    int answer = dialog.ShowModal();
    PelgorNativeModalOwner = owner;
    if (answer == wxID_OK) *shared_data = dialog.GetPrintDialogData();
    PelgorShowWindow(window, 5);
    if (PelgorWindowRecord *again = PelgorWindowOf(window); again && again->toolkit_window) again->toolkit_window->Raise();
    PelgorGiveFocusBack(focus);
    return answer == wxID_OK ? 1 : 0;
}

PelgorHandle PelgorCreatePrinterDC(const char *, const char *, const char *, const void *)
{
    auto *printer = new wxPostScriptDC(data().GetPrintData());
    // text drawn before any font is chosen would end the document with an error
    printer->SetFont(*wxNORMAL_FONT);
    PelgorHandle dc = PelgorAdoptDC(printer);
    if (!dc) return nullptr;
    PelgorDCOf(dc)->printer = 1;
    // the printer's own mapping: screen pixels, on the sheet in either orientation
    PelgorSetViewportOrgEx(dc, 0, 0, nullptr);
    return dc;
}

int PelgorSetAbortProc(PelgorHandle, void *) { return 1; }

int PelgorStartDoc(PelgorHandle dc, const PelgorDocInfo *info)
{
    wxDC *printer = printer_of(dc);
    if (!printer || !printer->IsOk()) return 0;
    return printer->StartDoc(text_from_utf8(info ? info->document_name : nullptr)) ? 1 : 0;
}

int PelgorEndDoc(PelgorHandle dc)
{
    wxDC *printer = printer_of(dc);
    if (!printer) return 0;
    printer->EndDoc();
    return 1;
}

int PelgorStartPage(PelgorHandle dc)
{
    wxDC *printer = printer_of(dc);
    if (!printer) return 0;
    printer->StartPage();
    return 1;
}

int PelgorEndPage(PelgorHandle dc)
{
    wxDC *printer = printer_of(dc);
    if (!printer) return 0;
    printer->EndPage();
    return 1;
}

void PelgorReleasePrintData()
{
    delete shared_data;
    shared_data = nullptr;
}

bool PelgorPrintLandscape() { return shared_data && shared_data->GetPrintData().GetOrientation() == wxLANDSCAPE; }

void PelgorPrintToFile(const char *path)
{
    print_file = path ? path : "";
    if (!shared_data) return;
    wxPrintData &print = shared_data->GetPrintData();
    if (print_file.empty()) {
        print.SetPrintMode(wxPRINT_MODE_PRINTER);
        print.SetFilename(wxString());
    } else {
        data();
    }
}

}  // namespace winemu
