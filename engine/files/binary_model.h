// Converting binary model files (".ymf", ".ymfx" and the side copy ".3ymfx") to a model
// text file or an XMILE file: the commands "YMF2MDL", "YMFX2MDL" and "YMF2XML".
#pragma once

// Source modes of convert_binary_model.
constexpr int binary_source_x_extension = 0;  // the source's extension becomes ".ymfx"
constexpr int binary_source_as_given = 1;     // the source path is read unchanged

// The written kind of a command (compared without regard to case): the model text kind for
// "YMF2MDL" and "YMFX2MDL", ".xml" for "YMF2XML", ".xmile" for any other text.
int binary_conversion_kind(const char *command);

// Loads the binary model at source (by source_mode), reads its settings section and writes
// it to target (null: the source path with the extension of the command's kind) with its
// settings. 1 when the source was loaded, whatever the writing gave (the writer reports
// its failures); 0 when it could not be loaded (reported by the run data reader) or the
// source mode is unknown. The model is freed again.
int convert_binary_model(const char *command, const char *source, const char *target, int source_mode);
