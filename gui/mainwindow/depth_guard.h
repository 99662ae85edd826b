// Counts a main-window operation on the stack while it runs, so that work posted meanwhile
// (the follow-up of a run) waits until the stack is clear.
#pragma once

struct depth_guard {
    int &depth;
    explicit depth_guard(int &d) : depth(d) { ++depth; }
    ~depth_guard() { --depth; }
    depth_guard(const depth_guard &) = delete;
    depth_guard &operator=(const depth_guard &) = delete;
};
