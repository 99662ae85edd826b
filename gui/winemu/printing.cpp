// Printer DCs and the print dialog over one shared set of print data.
#include "gui/winemu/printing.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/font.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"

#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/kept_focus.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

wxPrintDialogData *shared_data = nullptr;
// the file prints go to (chosen in the print dialog, or the test hook's); empty prints
// to the printer
std::string print_file;
bool print_file_read = false;

// A start with PELGOR_PRINT_FILE set prints to that file.
const std::string &print_target()
{
    if (!print_file_read) {
        print_file_read = true;
        if (print_file.empty())
            if (const char *path = getenv("PELGOR_PRINT_FILE"); path && *path) print_file = path;
    }
    return print_file;
}

// The print data every printer DC is made from, made on first use.
wxPrintDialogData &data()
{
    if (!shared_data) shared_data = new wxPrintDialogData();
    print_target();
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

// The printers the toolkit's printing knows: whether one of them is a printer, and the
// name of its own printer that writes a file.
struct printer_census {
    bool printer = false;
    std::string file_printer;
};

gboolean count_printer(GtkPrinter *printer, gpointer data)
{
    auto *census = static_cast<printer_census *>(data);
    if (!gtk_printer_is_virtual(printer)) census->printer = true;
    else if (census->file_printer.empty()) census->file_printer = gtk_printer_get_name(printer);
    return FALSE;
}

printer_census take_census()
{
    printer_census census;
    gtk_enumerate_printers(count_printer, &census, nullptr, TRUE);
    return census;
}

// The toolkit's print dialog over the shared print data (its own dialog here: the
// toolkit class answers Cancel whatever the user chose when no print job runs it). It
// offers what the engine writes, PostScript, to a printer or to a file; without a printer
// its own printer that writes a file stands chosen. 1 when accepted.
int run_print_dialog(GtkWindow *parent)
{
    wxPrintData &print = data().GetPrintData();
    GtkWidget *dialog = gtk_print_unix_dialog_new(GetResourceString(msg_print_dialog_title), parent);
    auto *choice = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(choice, GTK_PRINT_CAPABILITY_GENERATE_PS);
    gtk_print_unix_dialog_set_embed_page_setup(choice, TRUE);
    GtkPrintSettings *settings = gtk_print_settings_new();
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "ps");
    if (!print_file.empty())
        if (gchar *uri = g_filename_to_uri(print_file.c_str(), nullptr, nullptr)) {
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
        }
    const printer_census census = take_census();
    if (!print_file.empty() || !census.printer) {
        if (!census.file_printer.empty()) gtk_print_settings_set_printer(settings, census.file_printer.c_str());
    } else if (!print.GetPrinterName().empty()) {
        gtk_print_settings_set_printer(settings, text_to_utf8(print.GetPrinterName()).c_str());
    }
    gtk_print_unix_dialog_set_settings(choice, settings);
    GtkPageSetup *page = gtk_page_setup_new();
    gtk_page_setup_set_orientation(page, print.GetOrientation() == wxLANDSCAPE ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                                 : GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_print_unix_dialog_set_page_setup(choice, page);
    const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (accepted) {
        if (GtkPageSetup *chosen_page = gtk_print_unix_dialog_get_page_setup(choice))
            print.SetOrientation(gtk_page_setup_get_orientation(chosen_page) == GTK_PAGE_ORIENTATION_LANDSCAPE
                                     ? wxLANDSCAPE
                                     : wxPORTRAIT);
        GtkPrinter *printer = gtk_print_unix_dialog_get_selected_printer(choice);
        GtkPrintSettings *chosen = gtk_print_unix_dialog_get_settings(choice);
        if (printer && gtk_printer_is_virtual(printer)) {
            const gchar *uri = chosen ? gtk_print_settings_get(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI) : nullptr;
            if (gchar *path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr) {
                PelgorPrintToFile(path);
                g_free(path);
            }
        } else if (printer) {
            PelgorPrintToFile(nullptr);
            print.SetPrinterName(text_from_utf8(gtk_printer_get_name(printer)));
        }
        if (chosen) g_object_unref(chosen);
    }
    gtk_widget_destroy(dialog);
    g_object_unref(page);
    g_object_unref(settings);
    return accepted ? 1 : 0;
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
    // a dialog makes way for the print dialog, which stands over the dialog's owner; a
    // main window stays
    const bool hidden = w->dialog_kind != 0;
    PelgorWindowRecord *over = hidden ? PelgorWindowOf(w->parent) : w;
    GtkWidget *top = over && over->toolkit_window ? gtk_widget_get_toplevel(over->toolkit_window->GetHandle()) : nullptr;
    GtkWindow *parent = top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    if (hidden) PelgorShowWindow(window, 0);
    PelgorHandle owner = PelgorNativeModalOwner;
    PelgorNativeModalOwner = window;
    const int accepted = run_print_dialog(parent);
    PelgorNativeModalOwner = owner;
    if (hidden) PelgorShowWindow(window, 5);
    if (PelgorWindowRecord *again = PelgorWindowOf(window); again && again->toolkit_window) again->toolkit_window->Raise();
    PelgorGiveFocusBack(focus);
    return accepted;
}

int PelgorPrinterAvailable() { return !print_target().empty() || take_census().printer ? 1 : 0; }

const char *PelgorPrintFile() { return print_target().c_str(); }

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
    // a page keeps what the DC has chosen, as the engine expects; the toolkit's page
    // start forgets it
    PelgorDCRecord *r = PelgorDCOf(dc);
    for (PelgorHandle chosen : {r->brush, r->pen, r->font})
        if (chosen && PelgorRecordOf(chosen)) PelgorSelectObject(dc, chosen);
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
    print_file_read = true;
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
