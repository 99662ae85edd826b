// Services of the desktop the layer asks directly: the printer list, the dark
// appearance, the system log and a formatting helper.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace winemu {

// The classic print set-up lists no printers here: the toolkit's print dialog offers them.
int32_t PelgorPrinterCount();
// Length of the text in the buffer; the buffer is left as it was for an index past the list.
int32_t PelgorPrinterName(int32_t index, char *buffer, int32_t size);
int PelgorIsDarkAppearance();
void PelgorDisableDictationMenuItems();
// One line in the system log.
void PelgorLogText(const char *text);
// A newly allocated formatted text, freed by the caller with free(); ends the process
// when memory runs out or the format fails.
char *utils_format(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace winemu
