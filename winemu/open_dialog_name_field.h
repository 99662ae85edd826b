// The open dialog's name field: the emulated open dialog, like the one it stands for, takes
// a typed name or path in a field of its own, where Return opens it. The toolkit's chooser
// would start a search of the folder with what is typed, where a path finds nothing.
#pragma once

#include <string>

class wxFileDialog;

namespace winemu {

// Makes the open dialog show its location field, with the focus, whenever it comes on the
// screen. A save dialog has its name field already and is left as it is.
void PelgorOpenWithNameField(wxFileDialog *dialog);
// The file whose name or path Return in the field opened, as a full path; empty when the
// dialog ended otherwise (its own path is then the answer).
std::string PelgorTypedPath(wxFileDialog *dialog);

}  // namespace winemu
