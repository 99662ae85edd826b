// The Loops tool: every feedback loop through the workbench variable, each a chain of
// variables, each used by the next outside initial values, leading from the workbench
// variable back to it; listed shortest first.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/analysis/tool_registry.h"

constexpr int loops_depth_limit = 32;
constexpr int32_t loops_max = 32766;
constexpr int loops_ask_above = 50;

// Scratch memory is 4-byte aligned: so are the search's records.
#pragma pack(push, 4)
struct tag_loop_path_node {
    uint32_t sym;
    tag_loop_path_node *next;
};

// One loop: the variables after the workbench variable in the order of use (the first
// uses the workbench variable, each next the one before, the workbench variable the last).
struct tag_loop_entry {
    tag_loop_path_node *path;
    int32_t length;
};
#pragma pack(pop)

// The loops through model's workbench variable, sorted by length, in scratch memory; null
// when there are none (messages 766, 767, 771 say why). With a tool the loops are listed
// in its text output. *count (when given) receives the number found.
tag_loop_entry *find_loops(model_hnd model, tool_hnd tool, int32_t *count);

// 1 when one of user's equations uses used outside initial-value parts.
int uses_dynamically(model_hnd model, uint32_t user, uint32_t used);
