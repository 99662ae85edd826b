// The text that a binary model file may carry: writing it to a scratch model file and
// reading the model again from that text when a binary model is opened.
#pragma once

#include "engine/model/embedded_model_text.h"
#include "engine/model/model_block.h"

struct tag_engine_preferences;

// Pattern of the scratch model file's name, relative to the model directory (else the
// working one): each file gets random letters in front of the extension (mdl-Xy3kQ8aZ.tmp).
constexpr const char *embedded_text_file_name = "mdl.tmp";

// Writes the lines of text (null: the model's own embedded text) to a new scratch model
// file, each followed by a line feed. The file is created exclusively under a name of its
// own, so a file or link that is there already is never used. Its path (scratch memory),
// or null (nothing reported, no file left) when there is no text or the file cannot be
// created or written.
const char *extract_model_text(model_hnd model, const tag_embedded_text *text);

// What opening a binary model file does with a model from the binary reader. With a set
// keyword-attribute word: message 1936 (kind 8) and the model itself. Else, when it
// carries embedded text and has no views or was never read as text, the model is freed and
// read again from its text: the text model, stamped with opened_path, the scratch file deleted;
// or null after message 1939 (no scratch file) or 1940 (the text did not read, the scratch
// file kept for inspection). Otherwise the model itself. The text is read under the
// caller's preferences (load_model_text).
model_hnd reread_embedded_model_text(model_hnd model, const char *opened_path,
                                     const tag_engine_preferences &preferences);
