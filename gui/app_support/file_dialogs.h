// The toolkit's file dialogs shown the one way: the name field takes Return as Save (or
// Open) takes it, and the path chosen is the one typed there when Return took it.
#pragma once

#include <wx/filedlg.h>
#include <wx/string.h>

// Shows dialog modally with its name field taking Return; the dialog's result (wxID_OK
// when a path was chosen).
int ShowFileDialog(wxFileDialog &dialog);
// The path a shown dialog chose: the one typed into its name field when Return took it
// (the dialog's own answer may still be in the works then), else the dialog's.
wxString ChosenFilePath(wxFileDialog &dialog);
