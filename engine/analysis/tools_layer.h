// Installing the analysis tools' services to the engine.
#pragma once

// Installs the tools' entries of the tools service table (the others stay headless). Call
// at program start, after the engine libraries' own install functions and before any
// worker thread.
void tools_services_install();
