// The data import's services to the engine: its table entries put in place. A program
// that links the import calls this at start, after session_install and before any
// worker thread exists.
#pragma once

void import_layer_install();
