// The file dialogs' name field: the emulated open and save dialogs, like the ones they stand
// for, take a typed name or path in a field of their own, where Return takes it. The
// toolkit's open chooser would start a search of the folder with what is typed, where a
// path finds nothing.
#pragma once

#include <string>

class wxFileDialog;

namespace winemu {

// Makes an open dialog show its location field, with the focus, whenever it comes on the
// screen (a save dialog has its name field already), and Return in the field take the
// name typed.
void PelgorUseNameField(wxFileDialog *dialog);
// The name or path Return in the field took, as a full path; empty when the dialog ended
// otherwise (its own path is then the answer).
std::string PelgorTypedPath(wxFileDialog *dialog);

}  // namespace winemu
