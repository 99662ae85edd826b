// The text that a binary model file may carry: writing it to the scratch model file
// "mdl.tmp" and reading the model again from that text when a binary model is opened.
#pragma once

#include "engine/model/embedded_model_text.h"
#include "engine/model/model_block.h"

// Name of the scratch model file, relative to the model directory (else the working one).
constexpr const char *embedded_text_file_name = "mdl.tmp";

// Writes the lines of text (null: the model's own embedded text) to a new "mdl.tmp", each
// followed by a line feed. An earlier file of that name is removed first and the new one
// created exclusively, so a link placed at that name is never followed. "mdl.tmp", or null
// (nothing reported, no file left) when there is no text or the file cannot be created or
// written.
const char *extract_model_text(model_hnd model, const tag_embedded_text *text);

// What opening a binary model file does with a model from the binary reader. With a set
// keyword-attribute word: message 1936 (kind 8) and the model itself. Else, when it
// carries embedded text and has no views or was never read as text, the model is freed and
// read again from its text: the text model, stamped with opened_path, "mdl.tmp" deleted;
// or null after message 1939 (no scratch file) or 1940 (the text did not read, the scratch
// file kept for inspection). Otherwise the model itself.
model_hnd reread_embedded_model_text(model_hnd model, const char *opened_path);
