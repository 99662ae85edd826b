// The model layer's part in the engine's start and end: the keyword and built-in tables
// that the equation language needs, and what its scanner holds until the engine ends.
#pragma once

// Registers the model layer with the engine: model_layer_start and model_layer_end as its
// start and end functions, and the refresh of the built-in names after every language
// file load. Call once before engine_start; calling it again changes nothing.
void model_layer_register();

// Fills the keyword texts, the built-in names (from the language file loaded now) and the
// run-time copy of the built-in function table. Run by engine_init.
void model_layer_start();

// Releases the scanner's buffer and the run-time function table. Run by engine_end; safe
// when model_layer_start did not run.
void model_layer_end();
