// The engine's workbench log on a classic text window.
#include "gui/classic/outputs/workbench_text_window.h"

#include "gui/classic/outputs/output_record.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/text_window.h"
#include "engine/runtime/gui_services.h"
#include "engine/session/workbench.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

// Hands the new record to the engine as an opaque pointer, null when no window could be opened.
// The close kind is what leads the close dispatcher to close_workbench_text_window for this
// window.
void *create(const char *title, int x, int y, int width, int height)
{
    classic_window_rec *record = open_classic_text_window(title, x, y, width, height, 0, nullptr);
    if (record) record->close_kind = workbench_text_close_kind;
    return record;
}

// Marks the whole client area for repainting with its background erased. A null record, or one
// that has no window at the moment, is passed over.
void refresh(void *window)
{
    auto *record = static_cast<classic_window_rec *>(window);
    if (record && record->window) PelgorSafeInvalidateRect(static_cast<PelgorHandle>(record->window), nullptr, 1);
}

// x and y are written only when window_client_size answers nonzero, so the caller must set them
// beforehand. Width and height are written either way, from place.
void rectangle(void *window, int *x, int *y, int *width, int *height)
{
    PelgorRect place{};
    // the place is the wrapper frame's; a window without one keeps the place remembered
    if (window_client_size(static_cast<classic_window_rec *>(window), &place)) {
        *x = static_cast<int>(place.left);
        *y = static_cast<int>(place.top);
    }
    *width = static_cast<int>(place.right - place.left);
    *height = static_cast<int>(place.bottom - place.top);
}

void release(void *window) { free_text_window(static_cast<classic_window_rec *>(window)); }

}  // namespace

// The untyped window pointer these entries receive is the record that create returned, so refresh,
// rectangle and release cast it straight back.
void install_workbench_text_window(tag_gui_services &services)
{
    services.workbench_log_create = create;
    services.workbench_log_append = classic_text_window_add_line;
    services.workbench_log_refresh = refresh;
    services.workbench_log_rectangle = rectangle;
    services.workbench_log_free = release;
}

// The close goes through the engine's workbench log rather than straight to release, so that the
// engine does not keep a record that is gone.
int close_workbench_text_window(void *record)
{
    close_workbench_log(record);
    return 1;
}
