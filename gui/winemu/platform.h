// Services of the desktop the layer asks directly: the printer list, the dark
// appearance, the system log and a formatting helper.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace winemu {

// The classic print set-up lists one printer: the default one PelgorGetProfileString names
// (the toolkit's print dialog chooses among the others).
int32_t PelgorPrinterCount();
// The name as it stands, cut to size - 1 bytes and terminated; its length. For an index
// past the list the buffer is left as it was and the length of its text is the answer.
int32_t PelgorPrinterName(int32_t index, char *buffer, int32_t size);
int PelgorIsDarkAppearance();
void PelgorDisableDictationMenuItems();
// One line in the system log.
void PelgorLogText(const char *text);
// A newly allocated formatted text, freed by the caller with free(); ends the process
// when memory runs out or the format fails.
char *utils_format(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace winemu
