// The settings section of model, run data and binary model files: its framing (the 9-byte
// marker, then numbered lines "N:text"), reading it into a model's settings record once,
// writing it, and the optional working-settings file (".mdls" beside the model) that
// takes the frequently changing lines out of the model file.
//
// Section:  ":L" 0x7F "<%^E!@" LF, then lines of a decimal number, ":", the value, LF. A
// line (number, colon and value) holds at most 1004 characters; a longer value is cut.
// The working settings come first, then the model settings (settings_lines.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"
#include "engine/runtime/temp_file.h"

constexpr char settings_marker[] = ":L\x7f<%^E!@";
constexpr int settings_marker_bytes = 9;
constexpr int settings_line_max = 1004;

// Descriptor modes of the writers: 0 a file-table index, 1 a plain system descriptor, 2 a
// plain descriptor for a copy no one reads as a model file (a cut line is not told).
constexpr int settings_via_file_table = 0;
constexpr int settings_via_descriptor = 1;
constexpr int settings_via_descriptor_unseen = 2;

// Fills the model's settings: defaults, then (from_file 1) the settings section of the
// file folder + name (an empty or null name means "mdl.tmp"). with_units also takes the
// units equivalences from the preference keys. 1; also when the settings lock word is 1
// (nothing read) or the file has no section (defaults only). 0 with internal code
// "RMS3321" when the settings of this model were read before (the record is unchanged).
int read_model_settings(model_hnd model, const char *folder, const char *name, int from_file, int with_units);

// The line reader: part 0 reads the section kept with the model text (settings_section_keep)
// or else the section at the recorded section offset (its first line must be the marker),
// part 2 a working-settings file from its start. Applies the sketch defaults first. A file
// that cannot be opened, or holds no marker at a recorded offset, is reported (kind 3) and
// gives the defaults. A missing working-settings file is reported and not made. Returns 1.
int read_settings_lines(model_hnd model, int from_file, const char *path, const char *folder,
                        tag_model_settings *settings, int part);

// Keeps the marker line and the rest of the current line input, the lines after the
// section marker the input has just read, in the settings record for the settings reader,
// so that a model's settings come from the same open of its file as its equations and
// views. Replaces what was kept before.
void settings_section_keep(tag_model_settings *settings);
// The lines kept by settings_section_keep (the marker line first), each ended by a line
// feed; empty when none are kept.
std::string settings_section_kept(tag_model_settings *settings);

// Writes the whole section at the descriptor's position: marker, working settings, model
// settings. With the separate-working-settings option on, a path and working_file, the
// working settings go instead into a temporary for the ".mdls" file beside path, left open
// in *working_file (fd -1 when none) for the caller to put in place (replacement_commit)
// once the model file itself is, or to drop (replacement_abort): so the working settings
// never change before the model does. 0 when nothing was written (descriptor -1) or a write
// failed (no temporary is then left), else 1.
int write_model_settings(model_hnd model, int descriptor, const char *path, int mode,
                         tag_replacement *working_file = nullptr);
// The form the run data file writer calls: through the file table, no path.
int write_model_settings(model_hnd model, int file);
// The whole section as write_model_settings writes it (working settings included), for
// telling whether a dialog changed any setting; empty when it cannot be written.
std::string model_settings_text(model_hnd model);

// Writes the working-settings lines to the descriptor, or, with the separate-working-
// settings option on, a path and working_file, to a temporary for the ".mdls" file beside
// path, as write_model_settings says (message box 2684 and the descriptor when it cannot
// be made). 1, or 0 when a write failed.
int write_working_settings(model_hnd model, int descriptor, const char *path, tag_model_settings *settings, int mode,
                           tag_replacement *working_file);

// "N:text" LF. 0 when the text was missing (nothing written) or had to be cut; -1 when the
// write failed; else 1.
int write_settings_line(int descriptor, int number, const char *text, int mode);
// "N:" and the value as the shortest text that reads back as the same 32-bit float (the
// readers take a float), LF. 1, or -1 when the write failed.
int write_settings_number(int descriptor, int number, int mode, double value);
// The message box for a cut line 13 (the data files); other lines show nothing.
void warn_settings_line_cut(int ok, int number);

// True when line begins with the 9 marker bytes.
bool is_settings_marker(const char *line);
