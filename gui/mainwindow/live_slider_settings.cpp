// The settings dialog of a live slider, opened from the slider's menu.
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::ShowDrevlinSliderSettings(int) {}
