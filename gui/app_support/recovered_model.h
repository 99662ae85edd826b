// Saving the current model as a recovered copy beside its file, RECOVERED_ before its
// name, for a crash handler, and telling the user where. Nothing in the program calls it.
#pragma once

// The current model window's model saved under its recovered name: the window goes on
// under that name (its title is left as it was), and a model without a file asks for one.
// A successful save names the file it wrote in a message; a failed one reports itself.
// 1 when a model window was found, whatever the save's outcome; 0 when none was (the
// toolkit's main window, which keeps recovery copies of its own, has none). Main thread.
int SaveRecoveredModel();
