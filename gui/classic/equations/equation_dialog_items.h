// Reading and writing the items of the classic equation editor's dialog; a missing dialog
// or item reads as empty and takes nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"

namespace eqed_items {

inline int64_t send_item(winemu::PelgorHandle dialog, int32_t item, uint32_t message, uint64_t wparam = 0,
                    int64_t lparam = 0)
{
    return dialog ? winemu::PelgorSendDlgItemMessage(dialog, item, message, wparam, lparam) : 0;
}

inline void enable_item(winemu::PelgorHandle dialog, int32_t item, int on)
{
    if (winemu::PelgorHandle control = dialog ? winemu::PelgorGetDlgItem(dialog, item) : nullptr)
        winemu::PelgorEnableWindow(control, on);
}

inline bool has_item(winemu::PelgorHandle dialog, int32_t item) { return dialog && winemu::PelgorGetDlgItem(dialog, item); }

// The item's text, at most limit bytes when limit is not 0.
inline std::string item_text(winemu::PelgorHandle dialog, int32_t item, size_t limit = 0)
{
    winemu::PelgorHandle control = dialog ? winemu::PelgorGetDlgItem(dialog, item) : nullptr;
    if (!control) return {};
    int64_t length = winemu::PelgorGetWindowTextLength(control);
    if (length <= 0) return {};
    if (limit && static_cast<size_t>(length) > limit) length = static_cast<int64_t>(limit);
    std::string out(static_cast<size_t>(length) + 1, '\0');
    winemu::PelgorGetDlgItemText(dialog, item, out.data(), static_cast<int32_t>(length) + 1);
    out.resize(std::strlen(out.c_str()));
    return out;
}

}  // namespace eqed_items
