// The preference record's start values: what a fresh session's user finds before a
// settings file is read.
#pragma once

// The preferences and the session's model-text form back to their start values. Touches
// nothing else: the engine's once-per-process state is set_engine_defaults' (engine_start.h).
void set_default_preferences();
// The four live-slider colours back to the toolkit's stock grey, light grey, blue and red.
void reset_slider_colours();
