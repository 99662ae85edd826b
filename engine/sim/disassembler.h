// Disassembler of instruction blocks: one line per instruction with its word position,
// its name and its operands, for tests and debugging.
//
//   0: loops 0
//   1: SET_TARGET vals[7]
//   3: PUSH_VALUE vals[8]
//   5: PUSH_NUMBER 1
//   7: ADD
//   8: END
//
// Value slots print as vals[i] or rates[i] when they fall inside the given vectors, else as
// raw addresses; jumps as "+d (to p)" with p the word execution goes on at; f64 literals
// with up to 17 significant digits (the missing value as :NA:); texts quoted; records,
// block lists and other addresses by their kind only, so that listings compare across runs.
// A word the interpreter does not know prints as "?word n" and the next word is read as an
// instruction, as the interpreter would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/sim/instruction_words.h"

struct tag_disasm_bases {
    const double *vals;
    int64_t n_vals;
    const double *rates;
    int64_t n_rates;
};

// Writes the listing of block (up to and including its end word) into out, NUL-terminated
// and cut to out_size bytes; returns the length of the whole listing, as snprintf does.
// bases may be null. A null block gives an empty listing.
size_t disassemble_block(const instruction_word *block, const tag_disasm_bases *bases, char *out, size_t out_size);
