// Opening XMILE models: the document is converted into a model text file beside it, which
// the model-file layer then opens like any model text.
#pragma once

// Converts the XMILE file at path into "<path without extension>_converted.mdl" beside it
// and returns that path (scratch memory), or null after reporting why (the document cannot
// be read, the file cannot be written). Problems inside the document are reported as
// information and never stop the conversion. An existing converted file, which may hold
// the user's edits, is moved to its backup name first.
char *import_xmile_model(const char *path);

struct CXMILEPelgorModel;
// Loads the document into model: 1, or 0 after reporting that it cannot be loaded.
int ParseXmileFile(CXMILEPelgorModel *model, const char *path);
// Builds the converted text and writes it to converted_path through a temporary file:
// 1, or 0 after reporting why it could not be written.
int WriteConvertedModelFile(CXMILEPelgorModel *model, const char *converted_path);
