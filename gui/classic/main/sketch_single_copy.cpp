// Copying one picture or output object of a classic model window by itself.
#include "gui/classic/main/sketch_single_copy.h"

#include <cstring>
#include <vector>

#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/stored_picture.h"
#include "engine/sketch/sketch_drop.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Supplies the two callbacks with which copy_single_object copies one object of a window. A
// picture becomes clipboard data, either a recorded picture or a memory block holding a bitmap,
// and goes through put_on_clipboard, which takes over the handle. A control is sent a copy command
// and does the copying itself.
constexpr uint32_t command_copy = 489;

classic_window_rec *record_of(tag_sketch_window *w) { return w ? static_cast<classic_window_rec *>(w->host) : nullptr; }

// The clipboard holds this and nothing else; the data is taken over in every case.
int put_on_clipboard(tag_sketch_window *w, uint32_t format, PelgorHandle data)
{
    // The caller has given the data away, so it is freed here when the clipboard cannot be opened;
    // a recorded picture needs a different call from a memory block.
    if (!PelgorOpenClipboard(model_frame(record_of(w)))) {
        if (format == clipboard_picture) PelgorDeleteEnhMetaFile(data);
        else PelgorGlobalFree(data);
        return 0;
    }
    PelgorEmptyClipboard();
    // Once set, the data belongs to the clipboard and must not be freed here.
    const int done = PelgorSetClipboardData(format, data);
    PelgorCloseClipboard();
    return done;
}

int put_picture(tag_sketch_window *w, const void *data, int format)
{
    if (format == clipboard_enhanced_metafile) {
        PelgorHandle picture = stored_enhanced_picture(data);
        return picture ? put_on_clipboard(w, clipboard_picture, picture) : 0;
    }
    // the clipboard knows no metafile: the picture goes as its bitmap
    const std::vector<uint8_t> dib = stored_picture_dib(data);
    // An empty bitmap takes the same way out as a failed allocation: 0, with the clipboard
    // untouched.
    PelgorHandle block = dib.empty() ? nullptr : PelgorGlobalAlloc(0, dib.size());
    if (!block) return 0;
    memcpy(PelgorGlobalLock(block), dib.data(), dib.size());
    return put_on_clipboard(w, clipboard_bitmap, block);
}

int copy_control(tag_sketch_window *w, int object)
{
    PelgorHandle control = io_object_control(record_of(w), object);
    if (!control || !PelgorIsWindow(control)) return 0;
    // The answer is not looked at, so 1 means that the command was sent.
    SendMessageEmulation(control, wm_command, command_copy, 0);
    return 1;
}

}  // namespace

int copy_single_sketch_object(tag_sketch_window *window)
{
    static const tag_single_copy_ops ops{put_picture, copy_control};
    return copy_single_object(window, &ops);
}
