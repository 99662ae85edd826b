// Stand-ins for the window layer, shared by the tests of one binary: a model window that
// shows one file, and a file prompt that gives one answer. Left empty, both behave as if
// the layer were absent (no window shows a file; the prompt is cancelled).
#pragma once

#include <string>

namespace files_test {

extern std::string window_shows;
extern std::string prompt_answer;

}  // namespace files_test
