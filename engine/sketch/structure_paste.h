// Copy and paste of sketch structure. A copy keeps a duplicate of the whole model with the
// number of the view it came from; a paste puts the kept view's selected objects into
// another view, in the same model or another one. Every pasted variable word brings its
// variable: created under its own name when free, else a numbered one ("x 0", "x 1"),
// with its equations copied and every reference translated; lookups the copied equations
// use come along. The kept structure is the program's own: nothing is read from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_sketch_edit;

// The kept structure (one per program). take_all pastes every object of the kept view.
struct tag_kept_structure {
    model_hnd model = nullptr;
    int view_index = -1;
    int take_all = 0;
};
tag_kept_structure &kept_structure();
// Frees the kept duplicate.
void release_kept_structure();

// Keeps a duplicate of the edit's model and the view index (the view holding the selected
// objects, whose object flags bit 0 marks them). 1, or 0 when nothing is selected or the
// duplicate could not be made (message 1598); the earlier kept structure is gone then.
int copy_sketch_structure(tag_sketch_edit *edit, int view_index);

// How a pasted variable whose name the target model has already is named.
enum paste_naming_mode {
    paste_numbered = 0,   // "x 0", "x 1" ...
    paste_renamed = 1,    // prefix + name + suffix, numbered only when that is taken too
    paste_as_shadows = 2  // no new variable: the word shows the target's own variable
};
struct tag_paste_naming {
    int mode = paste_numbered;
    std::string prefix, suffix;  // paste_renamed only
};

// Pastes the kept structure into the edit's view: 1 pasted, 0 nothing pasted. naming
// null: numbered names.
int paste_sketch_structure(tag_sketch_edit *edit, const tag_paste_naming *naming = nullptr);

// 1 when a variable whose own word the kept structure would paste already has its name in
// target (so the paste has to choose how to name it), else 0.
int paste_names_taken(model_hnd target);

// A text naming no symbol of model: name itself when free, else the first free one of
// prefix + name + suffix (quoted when name is), the same followed by " 0" .. " 9", then by
// " A" .. " Z"; empty when all are taken (message 1594).
std::string unique_paste_name(model_hnd model, const char *name, const std::string &prefix = std::string(),
                              const std::string &suffix = std::string());

// Pairs of (source symbol, target symbol), sorted by source.
struct tag_symbol_map_entry {
    uint32_t source, target;
    bool created;   // the target symbol was made by this paste
    bool parse;     // every input was copied: the copied equations can be read as they are
};
using tag_symbol_map = std::vector<tag_symbol_map_entry>;
uint32_t map_find(const tag_symbol_map &map, uint32_t source);

// Adds the kept view's taken objects to the edit's view at the next numbers, words pointed
// at the target symbols (from map, else by name). 1, or 0 when nothing could be taken
// (message 1593) or the user stopped at a word whose variable is missing (message 1592).
int paste_sketch_objects(tag_sketch_edit *edit, const tag_symbol_map *map);
