// The model's symbol table: the name hash table (buckets plus overflow groups of four
// shared by three neighbouring buckets), the ordered symbol list, and adding, finding,
// renaming and purging symbols.
//
// Hash table (all u32):
//   hash_buckets[h]       first symbol whose name hashes to h, 0 when none
//   hash_overflow[g]      g = h / 3, 0 .. hash_size / 3: word offset in hash_overflow of the
//                         first overflow group of buckets 3g .. 3g+2, 0 when none
//   group (5 words)       four symbol slots filled from the left (0 ends the group),
//                         then the offset of the next group, 0 at the end
// Behind the words of each array lies the tag of each slot, the whole hash of the slot's
// name (symbol_name_tag), so that a lookup passes most names of its bucket without reading
// them: behind the hash_size buckets, and in the overflow array behind
// overflow_tag_base(overflow_capacity) words, so that the array grows in place until its
// capacity passes a power of two. The tags are no part of the model a file holds: they
// are made again with the table.
// Ordered list: sorted_symbols[0 .. symbol_count - 1], named entries ascending by name,
// emptied entries (name 0) at the end where add_symbol reuses them.
//
// Names are normalised in place by symbol_hash, so every name argument is a writable text
// and the caller sees the normalised form afterwards: no leading "..", no leading blanks,
// tabs or underscores, each run of blanks, tabs and unescaped underscores one blank, no
// trailing blank.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/model/model_block.h"

// Normalises name in place and returns its bucket, 0 .. size - 1 (size > 0).
uint32_t symbol_hash(char *name, uint32_t size);

// The tag of a normalised name: its hash before the modulus (28 bits) and, in the top bit,
// whether the name is plain: ASCII, no underscore, no quote in front. Two plain names of
// different tags never match (their comparison settles on a byte of either that differs
// in upper case), so a lookup skips them; any other name is compared as before.
constexpr uint32_t symbol_tag_plain = 0x80000000u;
inline uint32_t overflow_tag_base(uint32_t capacity) { return std::bit_ceil(capacity); }
inline bool symbol_tags_differ(uint32_t a, uint32_t b) { return (a & b & symbol_tag_plain) && a != b; }
uint32_t symbol_name_tag(const char *name);
// One byte of a name's hash, c its upper-case form: symbol_name_tag of a plain name is
// this step over its bytes from 0, with symbol_tag_plain. Every character of every name
// goes through it, so it is inline and without a branch: the top four bits folded in and
// cleared whether set or not.
inline uint32_t symbol_hash_step(uint32_t h, uint32_t c)
{
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    return (h ^ (g >> 24)) & 0x0FFFFFFFu;
}

// Symbol offset of name, or 0 (null model, unknown name). A non-zero never_match makes
// every comparison fail.
uint32_t find_symbol(model_hnd model, char *name, int never_match);

// Symbol offset of name, making the entry when the name is new; 0 when a new name is
// refused (the equation editor is checking, or asks for known names only), with message
// 1646 (kind 8) when report_unknown asks for it. exact_order 1 places a new entry in the
// ordered list by byte order of the names. An empty name gives 0 and makes nothing.
uint32_t add_symbol(model_hnd model, char *name, int exact_order, int report_unknown);
// add_symbol of a name its reader has already put in normal form and tagged on its way
// (tag = symbol_name_tag(name)), so that it is not read once more for its hash. A tag
// without symbol_tag_plain tells nothing: the name is then normalised and tagged as
// add_symbol does.
uint32_t add_symbol_tagged(model_hnd model, char *name, uint32_t tag, int exact_order, int report_unknown);

// add_symbol of a name in normal form, of length bytes, when a parse met it lately
// (symbol_sort_defer) written byte for byte as now: then the symbol add_symbol finds, else
// 0 with nothing done, for add_symbol's own way. Neither hashes the name nor changes it,
// so a reader may try this first for every name and hash only those it misses.
uint32_t add_symbol_met_lately(model_hnd model, const char *name, uint32_t length);

// Gives sym the name new_name (normalised in place). The symbol keeps its offset, its
// equations and everything else; the caller makes sure the new name is free.
void rename_symbol(model_hnd model, uint32_t sym, char *new_name);

// Moves the entry at index of the ordered list to its sorted place.
void onesort(model_hnd model, int32_t index, int exact_order);

// Placing each new name at once shifts the list, which grows quadratically with the model:
// between symbol_sort_defer and symbol_sort_settle (around the parse of a section of
// equations) add_symbol appends the new names of model and they are sorted into place once,
// in the order one onesort after the other gives. The functions of this file that read the
// order sort the pending names first; other readers wait for the settle. Calls nest. In
// the same span add_symbol keeps the names it met lately, so that a name met again is found
// without its hash bucket; a model's parse meets most names several times.
void symbol_sort_defer(model_hnd model);
void symbol_sort_settle(model_hnd model);

// Rebuilds the hash table from the entries in block order, growing it when the symbol
// count has come within 10 of its size.
void rebuild_symbol_hash(model_hnd model);
void rebuild_sorted_symbols(model_hnd model);  // = rebuild_symbol_hash

// Frees the equations of symbols marked for redefinition (0x1000) and empties the entries
// marked for deletion (0x2000) or of type 255; then compacts the list and rebuilds the hash.
void purge_marked_symbols(model_hnd model);

// Moves emptied entries to the end of the ordered list and sorts the rest by name.
void compact_symbol_list(model_hnd model);

// Sorts sorted_symbols[lo .. hi] ascending by compare_variable_names of the names.
void sort_symbol_range(model_hnd model, int32_t lo, int32_t hi);

// With first and last named as stem plus number (say Year1 and Year5), adds the names in
// between and returns how many names the run holds (5); 0 when they form no run, and -1,
// adding none, when the model has no room for their entries. With out_array, a scratch
// array of the run's symbols, first to last, is stored there.
int add_numbered_names(model_hnd model, uint32_t first, uint32_t last, uint32_t **out_array);
