// Printing: the default printer's name, the print dialog over one shared set of print
// data, printer DCs drawn in screen pixels (their user scale turns a screen pixel into
// the printer's), and the document and page brackets.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

namespace winemu {

#pragma pack(push, 4)
struct PelgorDocInfo {
    int32_t size;
    const char *document_name;  // UTF-8
};
#pragma pack(pop)

// Section "windows": the default printer's name (cut to the buffer, terminated), 1.
// Any other section: 0, buffer unchanged.
int PelgorGetProfileString(const char *section, const char *key, const char *default_text, char *buffer, int32_t size);
// With a window: the print dialog over it (a dialog is hidden meanwhile), where a printer
// or the file to print into is chosen, and the orientation; 1 when accepted. Without one:
// sets the orientation only, 1.
int PelgorPrintDlg(PelgorHandle window, int landscape);
// 1 when a print has somewhere to go: a file is chosen, or the system has a printer.
int PelgorPrinterAvailable();
// The file prints go to ("" for the printer).
const char *PelgorPrintFile();
PelgorHandle PelgorCreatePrinterDC(const char *driver, const char *device, const char *output, const void *mode);
int PelgorSetAbortProc(PelgorHandle dc, void *procedure);
int PelgorStartDoc(PelgorHandle dc, const PelgorDocInfo *info);
int PelgorEndDoc(PelgorHandle dc);
int PelgorStartPage(PelgorHandle dc);
int PelgorEndPage(PelgorHandle dc);
// Forgets the shared print data (when the main frame is cleared).
void PelgorReleasePrintData();
// Whether the shared print data is in landscape; for tests.
bool PelgorPrintLandscape();
// Prints go to the PostScript file path instead of the printer (null or "" goes back to
// the printer): the print dialog's choice of a file, and the tests'. A start with
// PELGOR_PRINT_FILE in the environment does the same with its value.
void PelgorPrintToFile(const char *path);

}  // namespace winemu
