// Saving a model under a name: the whole-file save of a model file to another file, and
// the Save As decision (which name, which form, what depends on the model's name).
#pragma once

struct tag_engine_preferences;

#include <cstdint>

#include "engine/model/model_block.h"

// What save_model_as_prompt leaves to the caller.
constexpr int save_as_text = -1;    // write the model text (or XMILE) under the new path
constexpr int save_as_nothing = 0;  // refused, cancelled, or written already
constexpr int save_as_binary = 1;   // write the model in binary form

// Save As modes.
constexpr int save_as_ask = 0;
constexpr int save_as_given = 1;
constexpr int save_as_ask_text = 2;
constexpr int save_as_ask_second = 3;

// Set when the preferences were written while no model was named: the next model saved
// becomes the settings file's "Model" entry.
extern uint8_t pending_startup_model;

// Opens the model file at path (equations, sketches, graph definitions and settings) and
// writes it whole to out through a temporary file; out is replaced only when the write
// completed. Saving a file this wrote gives the same bytes; an equation that did not parse
// is written as it was read (set_open_answers decides whether such a model is
// opened). 1 on success; 0 when the model could not be opened, when reading it left text
// out, or out could not be written (each reported).
int save_model_file(const char *path, const char *out, const tag_engine_preferences &preferences);

// Chooses the name and form of a Save As. path holds the current name on entry and, for
// a text or binary result, the new name (".mdl" added when it had no known extension).
// size is the room of path. Kinds "160" and "400" and ".txt" are written here at once.
// Returns save_as_text, save_as_binary or save_as_nothing; refusals are reported (kind 8),
// among them a file another model window shows (asked, the current name itself is not).
// The chosen folder becomes the model directory as set_model_directory does under the
// caller's preferences.
int save_model_as_prompt(model_hnd model, char *path, int size, int mode, const tag_engine_preferences &preferences);
