// What the model store keeps of parsing from one parse to the next, in the session: the model
// being parsed or checked, which a report's position names, and the group new equations join.
// The group outlasts the parse, so that an edit files a new variable under the group a model
// open left, though the open may have run on a worker and the edit runs on the main thread.
// The one way to read and set them.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

model_hnd parse_model();
// Sets the model being parsed; returns the one before.
model_hnd set_parse_model(model_hnd model);

uint32_t current_group();
// Sets the group new equations join (a symbol, 0 none); returns the one before.
uint32_t set_current_group(uint32_t group);
