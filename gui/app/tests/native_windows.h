// The desktop's own (GTK) windows as tests see them: the tests do not link GTK, so its
// entries are looked up in the running program, which has loaded it already.
#pragma once

#include <functional>
#include <string>

#include <dlfcn.h>

namespace native_windows {

// A GTK entry by name, or null.
template <typename F>
F gtk_entry(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Calls visit with each visible top-level GTK window of the type that type_getter (a GTK
// "..._get_type" entry) names, until visit returns false; how many were visited.
inline int for_each_native_window(const char *type_getter, const std::function<bool(void *)> &visit)
{
    struct list {
        void *data;
        list *next;
        list *prev;
    };
    auto toplevels = gtk_entry<list *(*)()>("gtk_window_list_toplevels");
    auto window_type = gtk_entry<unsigned long (*)()>(type_getter);
    auto is_a = gtk_entry<int (*)(void *, unsigned long)>("g_type_check_instance_is_a");
    auto visible = gtk_entry<int (*)(void *)>("gtk_widget_get_visible");
    auto free_list = gtk_entry<void (*)(void *)>("g_list_free");
    if (!toplevels || !window_type || !is_a || !visible || !free_list) return 0;
    int visited = 0;
    list *windows = toplevels();
    for (list *w = windows; w; w = w->next) {
        if (!is_a(w->data, window_type()) || !visible(w->data)) continue;
        visited++;
        if (!visit(w->data)) break;
    }
    free_list(windows);
    return visited;
}

// The first visible top-level GTK window of that type, or null.
inline void *find_visible_window(const char *type_getter)
{
    void *found = nullptr;
    for_each_native_window(type_getter, [&](void *window) {
        found = window;
        return false;
    });
    return found;
}

// GTK responses of the native dialogs.
constexpr int response_accept = -3, response_ok = -5, response_cancel = -6, response_yes = -8, response_no = -9;

inline void respond_native_dialog(void *dialog, int response)
{
    if (auto respond = gtk_entry<void (*)(void *, int)>("gtk_dialog_response")) respond(dialog, response);
}

// Picks path in the visible GTK file chooser of an open prompt and accepts it; false when
// none is open.
inline bool open_in_file_dialog(const std::string &path)
{
    auto select = gtk_entry<int (*)(void *, const char *)>("gtk_file_chooser_set_filename");
    if (!select) return false;
    return for_each_native_window("gtk_file_chooser_dialog_get_type", [&](void *dialog) {
        select(dialog, path.c_str());
        respond_native_dialog(dialog, response_accept);
        return false;
    }) > 0;
}

}  // namespace native_windows
