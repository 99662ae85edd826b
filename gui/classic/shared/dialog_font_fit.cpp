// Dialog font fitting and the scaling of dialog controls.
#include "gui/classic/shared/dialog_font_fit.h"

#include <strings.h>

#include "gui/classic/shared/draw_context.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

// The fallback is small enough for a dialog to fit where the standard font did not.
yfont dialog_font_records[3] = {{-1, 0, 0, ""}, {-1, 0, 0, ""}, {-1, 7, 0, "Pelgor Sans"}};

namespace {
winemu::PelgorHandle font_handles[3];
int32_t screen_width, screen_height;
int32_t point_x, point_y;

constexpr uint32_t swp_no_size = 1, swp_no_move = 2, swp_no_order = 4;
constexpr int caps_horizontal_pixels = 8, caps_vertical_pixels = 10;

winemu::PelgorHandle font_of(int which)
{
    if (!font_handles[which] && dialog_font_records[which].face[0])
        font_handles[which] = create_font_from_spec(&dialog_font_records[which], nullptr);
    return font_handles[which];
}

void read_screen_size()
{
    if (screen_width > 0 && screen_height > 0) return;
    winemu::PelgorHandle dc = winemu::PelgorGetDC(winemu::PelgorMainFrame());
    screen_width = winemu::PelgorGetDeviceCaps(dc, caps_horizontal_pixels);
    screen_height = winemu::PelgorGetDeviceCaps(dc, caps_vertical_pixels);
    winemu::PelgorReleaseDC(winemu::PelgorMainFrame(), dc);
}

void metrics_of(winemu::PelgorHandle dc, int32_t *width, int32_t *height)
{
    winemu::PelgorTextMetrics m{};
    winemu::PelgorGetTextMetrics(dc, &m);
    *width = static_cast<int32_t>(m.average_char_width);
    *height = static_cast<int32_t>(m.height);
}

bool is_class(winemu::PelgorHandle window, const char *name)
{
    char buffer[64] = {};
    winemu::PelgorGetClassName(window, buffer, sizeof buffer);
    return strcasecmp(buffer, name) == 0;
}

// Places the dialog centred over the remembered point, inside the main frame: the left and
// top edges first, then the right and bottom ones, so a dialog wider than the frame ends
// on the frame's right edge.
void move_to_point(winemu::PelgorHandle dialog)
{
    winemu::PelgorRect d{}, frame{};
    winemu::PelgorGetWindowRect(dialog, &d);
    winemu::PelgorGetWindowRect(winemu::PelgorMainFrame(), &frame);
    int64_t width = d.right - d.left, height = d.bottom - d.top;
    int64_t x = point_x - width / 2 - 1, y = point_y - height / 2 - 1;
    if (x < frame.left) x = frame.left;
    if (y < frame.top) y = frame.top;
    if (x + width > frame.right) x = frame.right - width;
    if (y + height > frame.bottom) y = frame.bottom - height;
    winemu::PelgorSetWindowPos(dialog, nullptr, static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0,
                               swp_no_size | swp_no_order);
    point_x = point_y = 0;
}
}  // namespace

void discard_dialog_font(int which)
{
    if (which < 0 || which > 2 || !font_handles[which]) return;
    winemu::PelgorDeleteObject(font_handles[which]);
    font_handles[which] = nullptr;
}

void set_dialog_screen_size(int32_t width, int32_t height)
{
    screen_width = width;
    screen_height = height;
}

void classic_screen_size(int32_t *width, int32_t *height)
{
    read_screen_size();
    *width = screen_width;
    *height = screen_height;
}

void remember_dialog_point(int32_t x, int32_t y)
{
    point_x = x;
    point_y = y;
}

winemu::PelgorHandle fit_dialog_to_font(winemu::PelgorHandle dialog, int mode)
{
    if (!dialog) return nullptr;
    winemu::PelgorHandle dc = winemu::PelgorGetDC(dialog);
    int32_t w0 = 0, h0 = 0;
    metrics_of(dc, &w0, &h0);
    if (w0 <= 0 || h0 <= 0) {
        winemu::PelgorReleaseDC(dialog, dc);
        return nullptr;
    }
    bool alternate = mode == -4;
    if (alternate) mode = 0;
    winemu::PelgorHandle font = nullptr;
    if (mode > 0) font = reinterpret_cast<winemu::PelgorHandle>(
        winemu::SendMessageEmulation(winemu::PelgorGetParent(dialog), winemu::wm_get_font, 0, 0));
    else font = font_of(alternate ? dialog_font_alternate : dialog_font_standard);

    winemu::PelgorRect window{}, client{};
    winemu::PelgorGetWindowRect(dialog, &window);
    winemu::PelgorGetClientRect(dialog, &client);
    int64_t frame_width = (window.right - window.left) - client.right;
    int64_t frame_height = (window.bottom - window.top) - client.bottom;
    read_screen_size();

    int32_t w1 = w0, h1 = h0;
    int64_t new_width = 0, new_height = 0;
    for (;;) {
        if (font) {
            winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, font);
            metrics_of(dc, &w1, &h1);
            winemu::PelgorSelectObject(dc, old);
            w1 += 1;
            new_width = w1 * client.right / w0 + 1 + frame_width;
            new_height = h1 * client.bottom / h0 + 1 + frame_height;
        } else {
            new_width = client.right + frame_width;
            new_height = client.bottom + frame_height;
        }
        // a few pixels over the edge still count as fitting
        bool fits = window.left + new_width <= screen_width + 5 && window.top + new_height <= screen_height + 5;
        if (fits || mode > 0) break;
        if (font && font == font_handles[dialog_font_fallback]) {
            // Even the fallback does not fit. Choosing another fallback needs the font
            // dialog, which the classic windows do not offer: the dialog gives up.
            report(0, 8, "%s", GetResourceString(msg_fallback_font_too_big));
            winemu::PelgorReleaseDC(dialog, dc);
            winemu::PelgorEndDialog(dialog, 0);
            return nullptr;
        }
        font = font_of(dialog_font_fallback);
        if (!font) break;
    }
    if (mode >= 0)
        winemu::PelgorSetWindowPos(dialog, nullptr, 0, 0, static_cast<int32_t>(new_width),
                                   static_cast<int32_t>(new_height), swp_no_move | swp_no_order);
    if (font) {
        winemu::SendMessageEmulation(dialog, winemu::wm_set_font, reinterpret_cast<uint64_t>(font), 0);
        scale_dialog_controls(dialog, font, w0, h0, w1, h1);
    }
    winemu::PelgorReleaseDC(dialog, dc);
    if (mode <= 0 && !alternate && point_x && point_y) move_to_point(dialog);
    return font;
}

void scale_dialog_controls(winemu::PelgorHandle parent, winemu::PelgorHandle font, int32_t old_width,
                           int32_t old_height, int32_t new_width, int32_t new_height)
{
    if (!parent || old_width <= 0 || old_height <= 0) return;
    winemu::PelgorPoint origin{0, 0};
    winemu::PelgorClientToScreen(parent, &origin);
    for (winemu::PelgorHandle child = winemu::PelgorGetWindowRelative(parent, 5); child;
         child = winemu::PelgorGetWindowRelative(child, 2)) {
        scale_dialog_controls(child, font, old_width, old_height, new_width, new_height);
        winemu::PelgorRect r{};
        bool combo = is_class(child, "ComboBox");
        if (combo) winemu::SendMessageEmulation(child, winemu::cb_get_dropped_control_rect, 0, reinterpret_cast<int64_t>(&r));
        else winemu::PelgorGetWindowRect(child, &r);
        int64_t left = new_width * (r.left - origin.x) / old_width;
        int64_t top = new_height * (r.top - origin.y) / old_height;
        int64_t width = new_width * (r.right - r.left) / old_width + 1;
        int64_t height = new_height * (r.bottom - r.top) / old_height + 1;
        bool edit = is_class(child, "Edit");
        int64_t margins = edit ? winemu::SendMessageEmulation(child, winemu::em_get_margins, 0, 0) : 0;
        winemu::SendMessageEmulation(child, winemu::wm_set_font, reinterpret_cast<uint64_t>(font), 0);
        if (edit) winemu::SendMessageEmulation(child, winemu::em_set_margins, 3, margins);
        else if (combo) winemu::SendMessageEmulation(child, winemu::em_set_margins, 3, 0);
        winemu::PelgorSetWindowPos(child, nullptr, static_cast<int32_t>(left), static_cast<int32_t>(top),
                                   static_cast<int32_t>(width), static_cast<int32_t>(height), swp_no_order);
    }
}
