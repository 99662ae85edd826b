// Making and moving sketch records: new words, valves and comments, a flow's name kept
// next to its valve, and moves that keep arcs in shape and sizes up to date.
#pragma once

#include <cstdint>

struct tag_sketch_edit;
struct tag_sketch_view;
struct tag_arrow_object;

// A word, valve or comment record at index (what was there is replaced), or with index 0
// appended at the next number. shape -1 gives the boxed shape 8. A variable word without
// the primary flag (a shadow) gets shadow_colour for its outline and text: the caller's
// shadow_word_colour preference (an RGB word, red in the low byte); other records leave it
// unused. The index, or 0 when the view is full (message 1562).
int new_word_record(tag_sketch_view *view, int kind, int x, int y, uint32_t reference, int shape, int flags,
                    int index, int32_t shadow_colour);

// An arrow record from object from to object to at index (what was there is replaced), or
// with index 0 appended at the next number. With a source arrow its route, style bytes,
// points, colour and font are copied (every point extends the edit's extents); with text
// the arrow carries it as its label. initial_only marks a link that feeds an initial value
// only. The index, or 0 when the view is full.
int new_arrow_record(tag_sketch_edit *edit, int from, int to, tag_arrow_object *source, int index, const char *text,
                     int initial_only);

// The first primary word of sym; else, with want_shadow, its last shadow word; else 0.
int find_word_of_symbol(tag_sketch_view *view, uint32_t sym, int want_shadow);

// Makes name (or, when 0, a new word of sym with the shape and flags given) the flow word of
// the valve: the two take the last two numbers, valve first, arrow ends follow them, an
// arrow joining the two goes, the word sits just below the valve, and both are marked as
// a pair. The valve then stands for the flow in the equations: arrows into it become its
// causes, its pipes make it an inflow or outflow of what they run to (nothing is asked).
// A new word that is a shadow takes shadow_colour as new_word_record gives it. The word's
// new index, or 0 when the view is full.
int attach_name_to_valve(tag_sketch_edit *edit, int valve, int name, uint32_t sym, int shape, int flags,
                         int32_t shadow_colour);

// Moves object number to (x, y) when mode is 3 or more (arcs attached to it keep their
// shape), then works out its size again (refit asks a boxed word to fit its text). 1, or
// 0 for no such object.
int move_sketch_object(tag_sketch_edit *edit, int number, int mode, int x, int y, int refit);

// Puts a flow word next to its valve (or a valve next to its word, so that the word keeps
// its place), on the side the valve's text position gives.
void place_attached_name(tag_sketch_edit *edit, int number);

// Shows the causes of sym as a column of words from (x, y) (a cause's own word when it has
// one, else a new shadow word in shadow_colour), each with an arrow into the variable's
// word. The size of the cause list, the variable itself included; 0 when word is no word.
int add_cause_words(tag_sketch_edit *edit, int x, int y, uint32_t sym, int word, int32_t shadow_colour);
