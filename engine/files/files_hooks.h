// What the model-file layer gives the layers below it, which cannot call upward: packages
// to the file table, the graph and settings sections to the binary model writer, the graph
// section to the binary model reader, and the display-run list to continued games.
#pragma once

// Installs the services into the runtime, run data and simulation layers. Runs when the
// program is loaded; running it again changes nothing.
void files_install_hooks();
