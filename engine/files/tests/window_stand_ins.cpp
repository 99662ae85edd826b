// The window-layer stand-ins of window_stand_ins.h.
#include "window_stand_ins.h"

namespace files_test {

std::string window_shows;
std::string prompt_answer;

}  // namespace files_test

void *find_model_window(const char *path, int, int)
{
    static int window;
    return !files_test::window_shows.empty() && path && files_test::window_shows == path ? &window : nullptr;
}

char *prompt_file_name(const char *, const char *, int, int, int, int, int, int, const char *)
{
    return files_test::prompt_answer.empty() ? nullptr : files_test::prompt_answer.data();
}
