// The kinds of the input/output tool: one table read both ways, the remembered kind of the
// plain tool, its list, pictures and cursors.
#include "gui/sketch/control_tools.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/debug.h>
#include <wx/menu.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "engine/sketch/control_kinds.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/settings_value.h"
#include "gui/app_support/tool_cursors.h"
#include "gui/app_support/sketch_control_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

constexpr int half_button = -1;  // half the toolkit's default button size
constexpr int plain_tool_cursor = 40;
constexpr int fallback_cursor = 32;
constexpr int slider_cursor_key = 60;  // made for the sliders, no item of its own
constexpr const char *default_type_key = "DefaultIOObjectType";
constexpr const char *default_tool_key = "DefaultIOObjectWorkbenchTool";

struct tag_io_item {
    int id;
    int kind;
    const char *icon;  // null: none
    int cursor;        // -1: none
    int half_width, half_height;
    long label;  // 0: not offered in the list
};

// In cursor order; the list offers the items with a label, in this order.
const tag_io_item io_items[] = {
    {6326, 0, "slider-tool.svg", 32, 0, 0, key_io_slider},
    {6327, 3, "slider-tool.svg", 34, 0, 0, 0},
    {6328, 1, "line-chart.svg", 36, 0, 0, 0},
    {6329, 2, "line-chart.svg", 38, 0, 0, key_io_graph},
    {6331, control_button, "button.svg", 42, half_button, half_button, key_ctl_button},
    {6332, control_static_text, "text.svg", 44, half_button, half_button, key_ctl_static_text},
    {6333, control_text_box, "input.svg", 46, half_button, half_button, key_ctl_text_box},
    {6334, control_choice, "combo-box.svg", 48, half_button, half_button, key_ctl_choice},
    {6335, control_list_box, "list.svg", 50, half_button, half_button, key_ctl_list_box},
    {6336, control_check_box, "checkbox.svg", 52, half_button, half_button, key_ctl_check_box},
    {6337, control_radio_button, "radio.svg", 54, half_button, half_button, key_ctl_radio_button},
    {6338, control_group_box, "GroupBox.svg", 56, 100, 75, key_ctl_group_box},
    {6339, control_grid, "table_time_across.svg", 58, 100, 75, key_ctl_grid},
    {6341, control_lookup_editor, "lookup_edit.svg", 62, 100, 75, key_ctl_lookup_editor},
    {6340, control_date_picker, "date_picker.svg", 64, 100, 75, key_ctl_date_picker},
    {6342, control_calendar, "calendar_ctrl.svg", 66, 100, 75, key_ctl_calendar},
    {6343, control_hyperlink, "link.svg", 68, 100, 75, key_ctl_hyperlink},
    {6344, control_gauge, "progress-bar.svg", 70, 100, 75, key_ctl_gauge},
    {6345, control_check_list, "check-list.svg", 72, 100, 75, key_ctl_check_list},
    {6346, control_reserved, nullptr, -1, 25, 12, 0},
    {6347, control_bitmap_button, "bitmapbutton.svg", 74, half_button, half_button, 0},
    {6348, 70, "sketchpanel.svg", 76, 100, 75, 0},
    {6349, 67, "sizer_horizontal.svg", 78, 100, 50, 0},
    {6350, 68, "sizer_vertical.svg", 80, 50, 100, 0},
    {6351, 69, "sizer_grid.svg", 82, 50, 50, 0},
};

int remembered_kind = -1;  // -1: not read from the settings yet

const tag_io_item *item_of_id(int id)
{
    for (const tag_io_item &item : io_items)
        if (item.id == id) return &item;
    return nullptr;
}

const tag_io_item *item_of_kind(int kind)
{
    for (const tag_io_item &item : io_items)
        if (item.kind == kind) return &item;
    return nullptr;
}

bool known_kind(int kind) { return item_of_kind(kind) != nullptr; }

}  // namespace

namespace {
// Sets (an empty value removes) a value and writes the settings file at once.
void write_setting(const char *key, const wxString &value)
{
    const bool loaded = ini_table_loaded();
    if (!loaded && read_ini_file(nullptr, nullptr, 1) != 1) return;
    write_profile_string(key, value.empty() ? nullptr : static_cast<const char *>(value.utf8_str()));
    write_ini_file(loaded ? 3 : 1);
}
}  // namespace

int GetDefaultIOObjectType()
{
    if (remembered_kind < 0) {
        long kind = 0;
        remembered_kind = read_setting_value(default_type_key).ToLong(&kind) && known_kind(static_cast<int>(kind))
                              ? static_cast<int>(kind)
                              : 0;
    }
    return remembered_kind;
}

void SetDefaultIOObjectType(int kind)
{
    if (!known_kind(kind)) return;
    remembered_kind = kind;
    write_setting(default_type_key, wxString::Format(wxS("%d"), kind));
}

wxString GetDefaultIOObjectWorkbenchTool() { return read_setting_value(default_tool_key); }

void SetDefaultIOObjectWorkbenchTool(const wxString &tool) { write_setting(default_tool_key, tool); }

int GetSelectedGUIToolType(int toolId)
{
    if (toolId == sketch_tool_io_default || toolId == sketch_tool_io_button) return GetDefaultIOObjectType();
    if (const tag_io_item *item = item_of_id(toolId)) return item->kind;
    wxFAIL_MSG(wxS("GetSelectedGUIToolType: false"));
    return control_button;
}

int GetToolIDFromControlType(int kind)
{
    if (const tag_io_item *item = item_of_kind(kind)) return item->id;
    wxFAIL_MSG(wxS("GetToolIDFromControlType: false"));
    return -1;
}

wxString GetIOToolIcon(int toolId)
{
    if (toolId == sketch_tool_io_button) return wxS("button.svg");
    const tag_io_item *item = item_of_id(toolId);
    return item && item->icon ? wxString::FromUTF8(item->icon) : wxString();
}

int GetIOToolCursor(int toolId)
{
    if (toolId == sketch_tool_io_button) return plain_tool_cursor;
    const tag_io_item *item = item_of_id(toolId);
    return item && item->cursor >= 0 ? item->cursor : fallback_cursor;
}

void GetObjectDefaultDimensions(int kind, uint16_t *halfWidth, uint16_t *halfHeight)
{
    const tag_io_item *item = kind >= control_button && kind <= control_last_kind ? item_of_kind(kind) : nullptr;
    if (!item) {
        wxFAIL_MSG(wxS("GetObjectDefaultDimensions: false"));
        return;
    }
    int w = item->half_width, h = item->half_height;
    if (w == half_button) {
        wxSize button = wxButton::GetDefaultSize();
        w = button.x / 2;
        h = button.y / 2;
    }
    *halfWidth = static_cast<uint16_t>(w);
    *halfHeight = static_cast<uint16_t>(h);
}

void SetCursorAndToolIcons(int toolId, wxPelgorSketchPanel *panel, wxAuiToolBar *toolBar)
{
    if (panel) {
        CreateToolCursors();
        panel->SetCursorIfChanged(GetIOToolCursor(toolId));
    }
    if (!toolBar) return;
    wxBitmap icon;
    wxString name = GetIOToolIcon(toolId);
    if (!name.empty()) icon = LoadToolBitmap(name, sketch_icon_size(), sketch_icon_size());
    if (!icon.IsOk()) {
        // an empty picture rather than an invalid bitmap on the bar
        wxImage blank(sketch_icon_size(), sketch_icon_size());
        blank.InitAlpha();
        std::fill(blank.GetAlpha(), blank.GetAlpha() + sketch_icon_size() * sketch_icon_size(), 0);
        icon = wxBitmap(blank);
    }
    toolBar->SetToolBitmap(sketch_tool_io_button, icon);
}

void SetIOToolIcon(int kind, wxAuiToolBar *toolBar)
{
    SetCursorAndToolIcons(GetToolIDFromControlType(kind), nullptr, toolBar);
}

wxString GetIOToolItemLabel(int toolId)
{
    const tag_io_item *item = item_of_id(toolId);
    return item && item->label ? GetMessageText(item->label) : wxString();
}

void AppendIOToolMenuItems(wxMenu *menu, int size)
{
    for (const tag_io_item &item : io_items) {
        if (!item.label) continue;
        auto *entry = new wxMenuItem(menu, item.id, GetMessageText(item.label));
        wxBitmap icon = LoadToolBitmap(wxString::FromUTF8(item.icon), size, size);
        if (icon.IsOk()) entry->SetBitmap(icon);
        menu->Append(entry);
    }
}

void CreateToolCursors()
{
    if (tool_cursors.count(slider_cursor_key)) return;
    auto make_pair = [](int key, const char *svg) {
        wxCursor normal, greyed;
        make_tool_cursor(&normal, wxString::FromUTF8(svg), tool_cursor_size, false);
        make_tool_cursor(&greyed, wxString::FromUTF8(svg), tool_cursor_size, true);
        tool_cursors[key] = normal;
        tool_cursors[key + 1] = greyed;
    };
    make_pair(plain_tool_cursor, "button.svg");
    make_pair(slider_cursor_key, "operating_system_slider.svg");
    for (const tag_io_item &item : io_items)
        if (item.icon && item.cursor >= 0) make_pair(item.cursor, item.icon);
}
