// The two lookups a view reconcile makes for every cause it adds, answered from indexes
// made once per reconcile instead of a walk over every object: the word an arrow for a
// cause starts at, and whether a place for a new word is free. Both give the answers the
// walks give.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct tag_sketch_view;

// The words of each variable: its first primary word and its last shadow word.
struct tag_word_index {
    struct tag_words {
        int first_primary = 0;
        int last_shadow = 0;
    };
    std::unordered_map<uint32_t, tag_words> by_symbol;
};

// Indexes every variable word of the view.
void word_index_build(tag_word_index *index, tag_sketch_view *view);
// Enters word number, appended to the view after the build (a higher number than any
// word entered so far).
void word_index_add(tag_word_index *index, tag_sketch_view *view, int number);
// The word an arrow for cause should start at: its primary word, or the last shadow word
// when the cause is to be hidden; 0 when the view shows it nowhere.
int word_index_cause_word(const tag_word_index *index, uint32_t cause, bool hidden);

// The boxes of the view's words, valves, comments and pictures, by square cells of the
// sketch. An object entered must not move or grow afterwards.
struct tag_place_index {
    std::unordered_map<int64_t, std::vector<int>> cells;
    std::vector<int> large;  // objects over too many cells: looked at by every question
};

// Indexes every object of kind 10 up.
void place_index_build(tag_place_index *index, tag_sketch_view *view);
void place_index_add(tag_place_index *index, tag_sketch_view *view, int number);
// Whether a word of half size w, h centred at x, y would touch an object entered (skip
// aside), with a small gap kept free around it.
bool place_index_taken(const tag_place_index *index, tag_sketch_view *view, int skip, int x, int y, int w, int h);
