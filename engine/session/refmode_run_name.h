// The name of a reference-mode set, which is also the name of the run data file its points
// are written to: asked for, checked against the sets of the list and the runs on disk, and
// for a new set the set itself, in the model's list or the program-wide one.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_refmode_set;

// Modes: the model's own list; a set of the program-wide list renamed by the caller; a set
// added to the program-wide list.
constexpr int refmode_list_model = 0;
constexpr int refmode_list_rename = 1;
constexpr int refmode_list_add = 2;

// The program-wide sets (of no model), as the model's settings keep theirs.
struct tag_refmode_set_list {
    tag_refmode_set *sets[16];
    int32_t count;
};
extern tag_refmode_set_list global_refmode_sets;

// How the user is asked: the engine's own prompts and message boxes, or a window's. Each
// function gets the context back.
struct tag_refmode_questions {
    void *context;
    // The typed text, kept by the caller until the next call; null when cancelled.
    const char *(*ask_name)(void *context, const char *title, const char *default_text);
    // A refusal, read before the user is asked again.
    void (*tell)(void *context, const char *text);
    // 1 for Yes, 0 for No.
    int (*ask_yes_no)(void *context, const char *text);
};
extern const tag_refmode_questions engine_refmode_questions;

// The bare name (a scratch text) of the set, or null when cancelled or refused. name null
// (model list) names the current set, asking only when its run cannot be written or the
// user will not replace it, and a name then typed renames the current set; an empty name
// asks for a new set, which is added (a seventeenth is refused, with a message); any
// other name is checked and used as it is. A name that another set of the list has is
// refused and asked again; a run data file of that name that is not an earlier set's asks
// first; a file that cannot be written asks for another name. The first set of a model
// whose data list is empty puts its name there.
char *add_reference_mode_run(model_hnd model, const char *name, int mode,
                             const tag_refmode_questions &questions = engine_refmode_questions);
