// The classic main window and its container on the emulation layer.
#include "engine/classic/classic_main_window.h"

#include "engine/classic/draw_context.h"
#include "engine/classic/engine_hooks.h"
#include "winemu/dc.h"
#include "winemu/geometry.h"
#include "winemu/messages.h"
#include "winemu/request_slots.h"
#include "winemu/window_record.h"

using namespace winemu;

namespace {

// Builds and takes down a pair of windows: an outer main window and a child container that fills
// its client area below a narrow strip at the top. Creation goes from the classes to the main
// window, the container and its layout, and tells the layer about the two windows last; teardown
// withdraws them from the layer first. Both handles and the class flag are shared by all the
// functions here. A command sent to the container is passed up to the main window, whose procedure
// also serves request slots and deferred invalidations.
const char workbench_class[] = "Pelgor_workbench";
const char container_class[] = "Pelgor_container";
constexpr uint32_t main_window_style = 0x00CF8000;   // overlapped, not visible
constexpr uint32_t container_style = 0x56008000;     // child, clip siblings and children
constexpr int64_t background_window = 6;            // system window colour + 1
constexpr int32_t container_top = 2;                 // the main window's top rule
constexpr int32_t failed_main_window = -1;
constexpr int32_t failed_container = -4;
constexpr int32_t caps_dpi_x = 88, caps_dpi_y = 90;

// Null means the window does not exist; the layout, the teardown and the container's procedure all
// test these handles before use.
PelgorHandle main_window = nullptr;
PelgorHandle container = nullptr;
bool classes_registered = false;

void layout_main_window(PelgorHandle window)
{
    // A size message that arrives before the container exists has nothing to place;
    // create_main_window does the first layout itself.
    if (!container) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    // For a client area 800 wide and 600 high the container goes to (0, 2) with size 800 by 598.
    PelgorSetWindowPos(container, nullptr, 0, container_top, static_cast<int32_t>(client.right - client.left),
                       static_cast<int32_t>(client.bottom - client.top - container_top), 0);
}

}  // namespace

int32_t register_window_classes()
{
    if (classes_registered) return 1;
    PelgorWindowClass c{};
    c.procedure = workbench_window_proc;
    c.background = background_window;
    c.class_name = workbench_class;
    if (!PelgorRegisterClass(&c)) return failed_main_window;
    c = PelgorWindowClass{};
    c.procedure = container_window_proc;
    c.window_extra = 8;
    c.background = background_window;
    c.class_name = container_class;
    if (!PelgorRegisterClass(&c)) {
        // Both classes are registered or neither is: the first is given back, so the flag stays
        // false and a later call can start from the beginning.
        PelgorUnregisterClass(workbench_class);
        return failed_container;
    }
    classes_registered = true;
    return 1;
}

int create_main_window()
{
    int32_t registered = register_window_classes();
    if (registered != 1) return registered;
    main_window = PelgorCreateWindow(0, workbench_class, "Pelgor", main_window_style, default_position,
                                     default_position, default_position, default_position, nullptr, 0, nullptr,
                                     nullptr);
    if (!main_window) {
        // The teardown checks each handle and the class flag on its own, so it also clears up
        // after a half-finished creation; here only the classes are left to release.
        destroy_classic_windows();
        return failed_main_window;
    }
    restart_autosave_timer();
    container = PelgorCreateWindow(0, container_class, "", container_style, 0, 0, 0, 0, main_window, 0, nullptr,
                                   nullptr);
    if (!container) {
        destroy_classic_windows();
        return failed_container;
    }
    // The container was created with zero width and height and has no usable size until this call.
    layout_main_window(main_window);
    // the screen's resolution, for the device units of every context
    if (PelgorHandle screen = PelgorGetDC(nullptr)) {
        set_screen_resolution(PelgorGetDeviceCaps(screen, caps_dpi_x), PelgorGetDeviceCaps(screen, caps_dpi_y));
        PelgorReleaseDC(nullptr, screen);
    }
    // Posted messages may be delivered from now on; worker requests are announced here.
    PelgorSetMainFrame(container);
    PelgorSetRequestWindow(main_window);
    return 1;
}

void destroy_classic_windows()
{
    // The layer lets go of both handles before the windows behind them are destroyed.
    PelgorSetRequestWindow(nullptr);
    PelgorSetMainFrame(nullptr);
    if (container) PelgorDestroyWindow(container);
    if (main_window) PelgorDestroyWindow(main_window);
    container = main_window = nullptr;
    // A class can be unregistered only once no window of it is left, so this follows the
    // destruction. Resetting the flag lets register_window_classes run again.
    if (classes_registered) {
        PelgorUnregisterClass(container_class);
        PelgorUnregisterClass(workbench_class);
        classes_registered = false;
    }
}

PelgorHandle classic_main_window() { return main_window; }
PelgorHandle classic_container_window() { return container; }

int64_t workbench_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_size:
        layout_main_window(window);
        return 0;
    case wm_request:
    case wm_dialog_request:
        // every waiting slot is served, whatever announcement brought us here
        PelgorServeRequestSlots();
        return 0;
    case wm_invalidate:
        PelgorHandleInvalidateMessage(wparam, lparam);
        return 0;
    case wm_command:
        // the classic engine commands come with the classic windows that issue them
        return 0;
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int64_t container_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // The main window's answer goes back to the sender. While main_window is null, commands take
    // the default path like other messages.
    if (message == wm_command && main_window) return SendMessageEmulation(main_window, message, wparam, lparam);
    return PelgorDefWindowProc(window, message, wparam, lparam);
}
