// How a model text file that is not marked as UTF-8 is read when no one can be asked which
// character set it is written in (a command-line tool): as the encoding question's own
// choice would have it.
#pragma once

#include <string>

// Decides for the model text file at path. A file that starts with the "{UTF-8}" line or
// a UTF-8 signature, or holds no byte above 127, is read as it is. Otherwise the line of
// its first such byte decides, as the question offers it: valid UTF-8 there reads the file
// as it is, anything else reads it as written in the Latin code page, converted into a
// scratch copy beside it (named in *copy, which the caller deletes; empty when the file
// itself is read), with a note saying so. 0, reported (naming the line and the byte, or
// why the conversion failed), when the file holds a byte that is no character of that
// code page or cannot be converted; 1 otherwise. A file that cannot be read is left to
// the reader (1, no copy).
int unasked_model_text(const char *path, std::string *copy);
