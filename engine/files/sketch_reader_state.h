// The sketch reader's flags: each thread's own record, as the thread that reads a model file
// (a start-up open's worker, the main thread) reads its sketch section; kept between that
// thread's reads. Constant-initialised, so reaching it costs no call.
#pragma once

#include <cstdint>

constexpr uint8_t sketch_reader_return_at_once = 0x01;
constexpr uint8_t sketch_reader_error = 0x02;  // an error was met
constexpr uint8_t sketch_reader_views_only = 0x04;

struct tag_sketch_reader_state {
    uint8_t flags;  // sketch_reader_*
};
extern thread_local constinit tag_sketch_reader_state sketch_reader_state;
