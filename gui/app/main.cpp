// Entry of the wxWidgets program: "--version" answered without a display, then the X11
// backend unless the user chose one, numbers in the C form, and the toolkit's own entry,
// which makes and runs PelgorApp.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/app.h>

#include "engine/runtime/version_text.h"

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--version") == 0) return print_version_line(stdout);
    // Window placement, maximising and the tests' key events need an X server.
    setenv("GDK_BACKEND", "x11", 0);
    setlocale(LC_NUMERIC, "C");
    return wxEntry(argc, argv);
}
