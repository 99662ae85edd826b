// The model layer's part in the engine's start and end: the keyword and built-in tables
// that the equation language needs, and what its scanner and parser hold until the engine ends.
#pragma once

// Installs the model layer's entries of the engine's service table: model_layer_start and
// model_layer_end as the layers' start and end, and the refresh of the built-in names
// after every language file load. Call before engine_start; calling it again changes
// nothing. A layer above that has a start or end of its own installs it after this one
// and runs this one's from it.
void model_services_install();

// Fills the keyword texts, the built-in names (from the language file loaded now) and the
// run-time copy of the built-in function table. Run by engine_init.
void model_layer_start();

// Releases the scanner's buffer, the parse buffers and the run-time function table. Run by
// engine_end; safe when model_layer_start did not run.
void model_layer_end();
