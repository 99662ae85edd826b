// Preloaded into the GUI tests (scripts/xvfb-test.sh): the toolkit is not thread-safe, and a
// window call made from a worker thread corrupts its state only now and then, so a test
// crashes far from the fault, seldom and somewhere else. Here each such call stops the
// program at once, with the call and its stack. The process's first thread is the GUI
// thread in every test program and in pelgor.
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void require_gui_thread(const char *call)
{
    if (syscall(SYS_gettid) == getpid()) return;
    std::fprintf(stderr, "FAIL: %s called off the GUI thread, from:\n", call);
    void *frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
    std::abort();
}

template <typename F>
F next_definition(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

using ptr = void *;

// Each guarded call checks the thread, then goes on to the toolkit's own definition.
#define GUARD(name, params, args)                                    \
    extern "C" void name params                                      \
    {                                                                \
        static auto real = next_definition<void(*) params>(#name);   \
        require_gui_thread(#name);                                   \
        real args;                                                   \
    }

GUARD(gdk_window_invalidate_rect, (ptr w, ptr r, int children), (w, r, children))
GUARD(gdk_window_invalidate_region, (ptr w, ptr r, int children), (w, r, children))
GUARD(gdk_window_move_resize, (ptr w, int x, int y, int cx, int cy), (w, x, y, cx, cy))
GUARD(gtk_widget_queue_draw, (ptr w), (w))
GUARD(gtk_widget_queue_draw_area, (ptr w, int x, int y, int cx, int cy), (w, x, y, cx, cy))
GUARD(gtk_widget_queue_resize, (ptr w), (w))
GUARD(gtk_widget_show, (ptr w), (w))
GUARD(gtk_widget_hide, (ptr w), (w))
GUARD(gtk_widget_destroy, (ptr w), (w))
GUARD(gtk_widget_set_size_request, (ptr w, int cx, int cy), (w, cx, cy))
GUARD(gtk_widget_size_allocate, (ptr w, ptr a), (w, a))
GUARD(gtk_widget_set_sensitive, (ptr w, int on), (w, on))
GUARD(gtk_widget_grab_focus, (ptr w), (w))
GUARD(gtk_window_move, (ptr w, int x, int y), (w, x, y))
GUARD(gtk_container_add, (ptr c, ptr w), (c, w))
GUARD(gtk_entry_set_text, (ptr w, const char *text), (w, text))
GUARD(gtk_label_set_text, (ptr w, const char *text), (w, text))
