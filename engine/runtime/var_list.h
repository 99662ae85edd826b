// The list and tree record of variables that analysis tools work on (also the in-memory
// line record of the text output), the element-name texts of a subscripted variable,
// the variable-kind filter of tool listings and the wildcard match of names.
// Records and texts live in scratch memory and are never freed one at a time.
#pragma once

#include <cstdint>

struct tag_var_node {
    tag_var_node *next;       // following record of the same level
    tag_var_node *children;   // first record of the level below
    uint32_t sym_off;         // the variable's symbol entry, 0 for a text only; a text
                              // output line keeps its line tag here
    char *text;               // a name text, or the line text of a text output line
    char **element_names;
    int64_t slot;             // value-vector position, the sort key
    uint32_t n_elements;      // entries of element_names
    uint8_t repeated;         // the variable occurs elsewhere in the tree: not expanded
    uint8_t spliced;          // moved up a level when the tree was flattened
};

// A zero-filled record in scratch memory holding sym_off and text (text not copied).
tag_var_node *var_node_new(uint32_t sym_off, char *text);

// Turns a chain of text output lines into a variable list in place: each record's
// element names become its one line text (count 1); sym_off keeps the line tag.
// Returns the first record (null for none).
tag_var_node *var_list_from_lines(tag_var_node *lines);

// The elements of one dimension of a subscripted variable, as display names.
struct tag_dim_elements {
    const char *const *names;
    uint32_t count;
};

// One name per element combination, "name[e1,e2]", the last dimension varying fastest,
// in a new scratch array (texts in scratch memory too). Without dimensions the one name
// is the display name itself. Returns the count; 0 (names null) when a dimension has no
// element.
int32_t var_element_names(const char *display_name, const tag_dim_elements *dims, int n_dims,
                          char ***names);

// The kinds of variable a tool listing shows, a switch each: [0] levels, [1] auxiliaries
// and the time base, [2] data, [3] initials, [4] constants, [5] lookups, [6] test inputs,
// [7] constraints; [8] unused. Each tool keeps its own filter and hands it to the listing.
constexpr int var_kind_count = 9;
// A filter that shows every kind.
extern const uint8_t every_var_kind[var_kind_count];

// Whether a tool listing filtered by kinds (var_kind_count switches) shows a variable of
// this symbol type (a node code). Subscript elements and ranges always.
int var_type_listed(int type, const uint8_t *kinds);

// 1 when text matches pattern, else 0. The pattern must be upper case already; text
// characters are folded by the language tables. "?" is one character; "*" any run, and
// "*" and "?" that follow a "*" go with it. After a "*" the first place where the
// pattern matches up to its next wildcard is taken for good (no backtracking). A text
// that ends while only "*" and "?" remain matches.
int wildcard_match(const char *text, const char *pattern);
