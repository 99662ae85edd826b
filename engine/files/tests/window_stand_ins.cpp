// The window-layer stand-ins of window_stand_ins.h.
#include "window_stand_ins.h"

namespace files_test {

std::string window_shows;
std::string prompt_answer;

namespace {

void *shown_window(const char *path, int, int)
{
    static int window;
    // The address of the static serves only as a non-null token. An empty window_shows matches
    // nothing, not even an empty path.
    return !window_shows.empty() && path && window_shows == path ? &window : nullptr;
}

char *given_answer(const char *, const char *, int, int, int, int, int, int, const char *)
{
    // The pointer leads into prompt_answer itself, so it holds only until that string is changed.
    return prompt_answer.empty() ? nullptr : prompt_answer.data();
}

tag_gui_services stand_in_table()
{
    tag_gui_services table{};
    table.find_model_window = shown_window;
    table.prompt_file_name = given_answer;
    return table;
}

}  // namespace

window_stand_ins::window_stand_ins() : scope(stand_in_table())
{
    window_shows.clear();
    prompt_answer.clear();
}

window_stand_ins::~window_stand_ins()
{
    // This body runs before the member scope is destroyed.
    window_shows.clear();
    prompt_answer.clear();
}

}  // namespace files_test
