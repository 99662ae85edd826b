// Printing the lookup dialog's plot: one page holding the dialog's title, the four axis
// bounds and the plot of the lookup edit buffer, with the print caption, date and page
// number under it.
#pragma once

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

struct tag_draw_context;

// Prints the plot of the open lookup dialog (8 cm square, or as the print set-up's size
// rule says) with the busy cursor on the dialog meanwhile. 1 printed; 0 when the set-up
// was cancelled or there is no printer (nothing printed). Main thread.
int print_lookup_plot(winemu::PelgorHandle dialog);

// Draws the dialog's title centred at the top of rect and the bounds' texts beside and
// below the plot's place, which rect is shrunk to.
void print_lookup_header(winemu::PelgorHandle dialog, tag_draw_context *context, winemu::PelgorRect *rect);
