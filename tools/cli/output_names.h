// The command line's guard for its outputs: a file a command writes is refused when it is a
// file the same command reads, which the write would put out of reach for good.
#pragma once

#include <initializer_list>

// True, having reported it, when out is the very file (by any name: a link, another path)
// of one of inputs (null entries are skipped); an out or input not there names no file.
bool output_is_an_input(const char *out, std::initializer_list<const char *> inputs);
