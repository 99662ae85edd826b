// The model being parsed and the group new equations join, kept in the session.
#include "engine/model/parse_session.h"

#include <utility>

#include "engine/runtime/gv.h"

model_hnd parse_model() { return this_session().parse_model; }

model_hnd set_parse_model(model_hnd model) { return std::exchange(this_session().parse_model, model); }

uint32_t current_group() { return this_session().current_group; }

uint32_t set_current_group(uint32_t group) { return std::exchange(this_session().current_group, group); }
