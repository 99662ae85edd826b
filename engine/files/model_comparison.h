// Comparing the current model with another model file: every name that only one model
// has, names that are variables in one model only, and the equations, units and comments
// that differ, written section by section as a text listing.
#pragma once

#include <cstdio>

#include "engine/model/model_block.h"

struct tag_engine_preferences;

// One comparison's output. The destination is opened with the first difference: a text
// window when the GUI gives one, else file (standard output when null).
struct tag_comparison_listing {
    const char *path;         // the other model's path, as passed in
    void *window;             // the text window, once opened
    FILE *file;               // the headless destination
    bool opened;              // a difference has been written
    const char *heading;      // the current section's heading format (takes the path)
    bool heading_printed;
};

// Reads the model file at path (".mdl", ".ymf", ".ymfx", or an XMILE file when the formats
// table has its reader) and lists how it differs from model. 1 when the other model was
// read and compared (identical models give message 1906 instead of a listing); 0 after
// message 1898 when it could not be read. The other model is freed; the session's current
// model stays current. The other model is read under the caller's preferences.
int compare_models(model_hnd model, const char *path, const tag_engine_preferences &preferences);

// Writes the differences between other and current into listing (whose path names the
// other model). The number of difference lines written; 0 when the models are the same.
int write_model_comparison(tag_comparison_listing *listing, model_hnd current, model_hnd other);

// Called before every difference line: opens the destination on the first one, directs
// output to it again when reset_output is set (capturing text directs it elsewhere), and
// prints the section's heading once.
void begin_comparison_section(tag_comparison_listing *listing, int reset_output);

// Every equation of sym as the equation writer prints it, one scratch text.
char *capture_equation_text(model_hnd model, uint32_t sym);

// Prints text as lines "prefix TAB line": a line ends at a line feed, at a blank once more
// than 95 characters are taken, or after 121 characters.
void print_prefixed_lines(char prefix, const char *text);
