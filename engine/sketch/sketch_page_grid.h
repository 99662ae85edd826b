// The page grid of a printed sketch: how big a printed page is on the screen, where its
// page-break lines fall in a scrolled window, and the part of a sketch a page-aligned print
// covers. Lengths are screen pixels at zoom 100 (sketch units).
#pragma once

#include <cstdint>

// One side of the page grid: the printable length less one inch (printer pixels), taken
// to the screen (length x screen resolution / printer resolution). Without a printer, a
// printable length below 1 or a resolution of 0 the screen's own resolution stands in:
// 7.2 inches across (vertical 0) or 9.7 down (vertical 1).
int32_t page_grid_side(int32_t printable, int32_t printer_ppi, int32_t screen_ppi, int vertical);

// The window position of the first page-break line at or right of the window's edge for a
// window scrolled by origin pixels over pages of page pixels: (origin / page) x page -
// origin (integer division), the next page when that is left of the edge. Further lines
// follow page pixels apart. page must be 1 or more.
int32_t first_page_break(int32_t origin, int32_t page);

// The span a page-aligned print of min..max covers: from the largest multiple of page at or
// below min to (max / page + 1) x page for a positive max, else (max / page) x page
// (division truncating). page must be 1 or more.
void page_aligned_span(int32_t min, int32_t max, int32_t page, int32_t *from, int32_t *to);
