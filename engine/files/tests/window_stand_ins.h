// Stand-ins for the window layer, installed by a fixture for as long as it lives: a model
// window that shows one file, and a file prompt that gives one answer. Left empty, both
// behave as the headless layer does (no window shows a file; the prompt is cancelled).
#pragma once

#include <string>

#include "engine/runtime/gui_services.h"

namespace files_test {

extern std::string window_shows;
extern std::string prompt_answer;

// Installs the two stand-ins (the other entries headless) and empties both texts; puts
// back the table that was active and empties them again when it ends.
class window_stand_ins {
public:
    window_stand_ins();
    ~window_stand_ins();

private:
    services_scope<tag_gui_services> scope;
};

}  // namespace files_test
