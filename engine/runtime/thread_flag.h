// A flag that a piece of work turns on or off around itself and that only the thread doing
// the work sees. A worker's job that sets it then neither changes what another thread's
// work does meanwhile nor races with that thread's reads, and two threads that each save,
// set and restore it cannot leave it wrong for good. A job handed to a worker
// (run_in_thread) sees the worker's own value, which every piece of work puts back after
// itself, but for the flags run_in_thread hands on (show_every_message): those it starts
// with as its hander had them.
//
// The value belongs to the thread, not to the object: each Tag names one flag, so a
// program keeps one object of each.
#pragma once

#include <cstdint>

template <class Tag>
class thread_flag {
public:
    operator uint8_t() const { return value; }
    thread_flag &operator=(uint8_t v)
    {
        value = v;
        return *this;
    }
    // Copies of a record holding the flag (which copy byte for byte) leave the thread's
    // value alone: the object holds nothing.

private:
    static inline thread_local constinit uint8_t value = 0;
};
