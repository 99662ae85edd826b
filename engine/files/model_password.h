// The password of a binary model file: a protected block whose first data byte is 22 and
// whose second head word is protected_block_hash of the password's UTF-8 bytes. Only the
// hash is kept; the text itself goes nowhere. It locks opening the file in this program and
// is no encryption: the model data stay readable.
#pragma once

#include <string>

#include "engine/model/model_block.h"

constexpr unsigned char password_block_mark = 22;

// true when model's protected block is a password (a checksum block, first data byte 0, is
// none).
bool model_has_password(model_hnd model);
// Replaces the model's protected block by a password block for text (UTF-8, not empty).
void set_model_password(model_hnd model, const std::string &text);
// Removes the model's password; a checksum block is left alone.
void remove_model_password(model_hnd model);
