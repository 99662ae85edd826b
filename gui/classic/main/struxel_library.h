// The struxel library: a model file of reusable model fragments (Struxel.mdl) in the
// folder the StruxelPath setting names, opened as a library model window from which the
// user copies structure, and the library's companion text files shown in a text window.
#pragma once

// The library command: opens the library, asking where it lies while it cannot be opened
// (a folder chosen is kept in the settings file when that can be read, and in memory in
// any case). Nothing while a simulation mode refuses to end, or once the user cancels.
void open_struxel_library();

// Opens file (relative to StruxelPath, backslashes read as '/') as the library window
// titled title, or with as_text lists the text file beside it (same name, the text-file
// extension). 1 when opened or listed; 0 when a window of that title is open already
// (it is brought to the front) or the file could not be read (reported).
int open_struxel_file(const char *title, const char *file, int as_text);

// Shows the text file at path in a new text window titled after title; a file that cannot
// be opened is reported.
void list_struxel_text(const char *title, const char *path);
