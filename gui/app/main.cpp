// Entry of the wxWidgets program: the X11 backend unless the user chose one, numbers in
// the C form, then the toolkit's own entry, which makes and runs PelgorApp.
#include <clocale>
#include <cstdlib>

#include <wx/app.h>

int main(int argc, char **argv)
{
    // Window placement, maximising and the tests' key events need an X server.
    setenv("GDK_BACKEND", "x11", 0);
    setlocale(LC_NUMERIC, "C");
    return wxEntry(argc, argv);
}
