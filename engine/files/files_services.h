// What the model-file layer gives the layers below it, which cannot call upward: packages
// to the file table, the graph and settings sections to the binary model writer, the graph
// section to the binary model reader and the marking of a view's symbols. The session
// above it (engine/session) adds the current model, the display runs and the tool sets.
#pragma once

// Installs the model-file layer's entries of the engine's service table, and those of the
// simulation, run data and model layers it is built on. Call at start; calling it again
// changes nothing.
void files_services_install();
