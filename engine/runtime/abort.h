// The two abort points of message kinds 8 and 9, as exceptions.
//
// A run (or a file writer) arms the abort point for kind 8 on its own thread with a
// run_abort_scope; while it is armed, report(.., 8, ..) throws run_abort_error, which the
// armer catches at its boundary. Unarmed, a kind 8 message simply returns.
// Kind 9 throws fatal_error when the thread has armed a fatal_abort_scope (the program or
// worker boundary); with none armed the program ends with the message.
#pragma once

#include <exception>

struct run_abort_error : std::exception {
    const char *what() const noexcept override { return "run aborted"; }
};

struct fatal_error : std::exception {
    const char *what() const noexcept override { return "fatal engine error"; }
};

// Thread-local arming state, read by report().
bool run_abort_armed();
bool fatal_abort_armed();

// Arms the run's abort point for the lifetime of the object (nests).
class run_abort_scope {
public:
    run_abort_scope();
    ~run_abort_scope();
    run_abort_scope(const run_abort_scope &) = delete;
    run_abort_scope &operator=(const run_abort_scope &) = delete;
};

// Arms the program's abort point for the lifetime of the object (nests).
class fatal_abort_scope {
public:
    fatal_abort_scope();
    ~fatal_abort_scope();
    fatal_abort_scope(const fatal_abort_scope &) = delete;
    fatal_abort_scope &operator=(const fatal_abort_scope &) = delete;
};
