// A scope guard that lends an edit block to the engine's routines, which read the edited
// block from this_session().seq_blk, for one call: the block held before comes back when it ends.
#pragma once

#include <cstdint>

#include "engine/runtime/gv.h"

class lend_seq_blk {
public:
    explicit lend_seq_blk(intptr_t value) : saved_(this_session().seq_blk) { this_session().seq_blk = value; }
    ~lend_seq_blk() { this_session().seq_blk = saved_; }
    lend_seq_blk(const lend_seq_blk &) = delete;
    lend_seq_blk &operator=(const lend_seq_blk &) = delete;

private:
    intptr_t saved_;
};
