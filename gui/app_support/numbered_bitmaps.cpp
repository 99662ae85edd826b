// Bitmaps and cursors named by number: the archive member of each number, with the size
// prefix of the tool icons and, for some bitmaps, the dark variant.
#include "gui/app_support/numbered_bitmaps.h"

#include <map>

#include <wx/cursor.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"

namespace {

// name is the bare member name, to which GetBitmapFileNameFromID adds the prefixes. Setting
// dark_variant means that the archive needs a "dark_" member as well, in each icon size in use, or
// the bitmap is not found with inverted colours.
struct bitmap_row {
    int number;
    const char *name;
    bool dark_variant;
};
// The first row with the number wins, so a number should appear once; the order of the rows has no
// other effect. Several numbers may share a picture, as 6002, 6017 and 6026 do with open.bmp.
// Numbers without a row, such as 6104 and 6123, give an empty name.
const bitmap_row bitmap_rows[] = {
    {289, "pelgor_ng.ico", false},
    {292, "push_to_back.bmp", false},
    {6001, "new.bmp", false},
    {6002, "open.bmp", false},
    {6003, "save.bmp", false},
    {6004, "cut.bmp", false},
    {6005, "copy.bmp", false},
    {6006, "paste.bmp", false},
    {6007, "print.bmp", false},
    {6008, "cycle.bmp", false},
    {6009, "line_chart.bmp", false},
    {6010, "control_panel.bmp", false},
    {6011, "subscript.bmp", false},
    {6012, "sim_setup2.bmp", true},
    {6013, "run2.bmp", false},
    {6014, "game2.bmp", false},
    {6015, "stop_new.bmp", false},
    {6016, "sim_control_03.bmp", false},
    {6017, "open.bmp", false},
    {6018, "constants.bmp", false},
    {6019, "lookup_editor.bmp", false},
    {6020, "next.bmp", false},
    {6021, "previous.bmp", false},
    {6022, "plausor.bmp", false},
    {6023, "run_sensitivity2.bmp", false},
    {6024, "optimize2.bmp", false},
    {6025, "drevlin.bmp", false},
    {6026, "open.bmp", false},
    {6027, "save.bmp", false},
    {6028, "drevlin_reset_single.bmp", false},
    {6029, "drevlin_reset_all.bmp", false},
    {6030, "save.bmp", false},
    {6031, "drevlin_stop_override.bmp", false},
    {6032, "icons8-insert-32.bmp", false},
    {6033, "database.bmp", false},
    {6034, "tilde.bmp", false},
    {6035, "tildeend.bmp", false},
    {6036, "command.bmp", false},
    {6037, "iconfinder_document-import_23211.png", false},
    {6101, "arrow.bmp", true},
    {6102, "boxvar_solidedge.bmp", false},
    {6103, "circlevar_solidedge.bmp", false},
    {6105, "lock2.bmp", false},
    {6106, "equation.bmp", true},
    {6107, "comment.bmp", false},
    {6108, "merge.bmp", true},
    {6109, "delete.bmp", false},
    {6110, "arrow_perpline.bmp", true},
    {6111, "arrow_polyline.bmp", true},
    {6112, "rate.bmp", false},
    {6113, "boxvar_clear_shadow.bmp", false},
    {6114, "valve.bmp", false},
    {6115, "boxvar_clear.bmp", false},
    {6116, "wand1.bmp", false},
    {6117, "var_clear.bmp", false},
    {6118, "trianglevar_solidedge.bmp", false},
    {6119, "trianglevardown_solidedge.bmp", false},
    {6120, "hexagon_solidedge.bmp", false},
    {6121, "diamond_solidedge.bmp", false},
    {6122, "boxvar_clear.bmp", false},
    {6124, "arrow_pos.bmp", true},
    {6125, "arrow_neg.bmp", true},
    {6126, "arrow_s.bmp", true},
    {6127, "arrow_o.bmp", true},
    {6128, "arrow_p.bmp", true},
    {6129, "pelapp_slider.bmp", false},
    {6130, "line_chart.bmp", false},
    {6131, "pelapp_button.bmp", false},
    {6132, "pelapp_edit_value.bmp", false},
    {6133, "pelapp_textonly.bmp", false},
    {6134, "pelapp_radio.bmp", false},
    {6135, "pelapp_rectangle.bmp", false},
    {6136, "pelapp_showvariablevalue.bmp", false},
    {6137, "pelapp_tickbox.bmp", false},
    {6138, "pelapp_listvar.bmp", false},
    {6139, "wand2.bmp", false},
    {6140, "hand.bmp", true},
    {6141, "io_object.bmp", false},
    {6142, "emblem_library.bmp", false},
    {6200, "bar_horiz.bmp", false},
    {6201, "bar_vertical.bmp", false},
    {6202, "runs_compare.bmp", false},
    {6203, "document.bmp", false},
    {6204, "edit_cin.bmp", false},
    {6205, "edit_dat.bmp", false},
    {6206, "edit_text.bmp", false},
    {6207, "edit_prm.bmp", false},
    {6208, "edit_pelapp.bmp", false},
    {6209, "edit_ygd.bmp", false},
    {6210, "equation.bmp", true},
    {6211, "gantt.bmp", false},
    {6212, "line_chart_dots.bmp", false},
    {6213, "line_chart_cumulative_dots.bmp", false},
    {6214, "line_chart_stacked_dots.bmp", false},
    {6215, "line_chart.bmp", false},
    {6216, "line_chart_cumulative.bmp", false},
    {6217, "line_chart_stacked.bmp", false},
    {6218, "loop.bmp", true},
    {6219, "outline.bmp", false},
    {6220, "strip_causes.bmp", true},
    {6221, "strip_uses.bmp", true},
    {6222, "strip.bmp", false},
    {6223, "strip_causes_dots.bmp", false},
    {6224, "strip_uses_dots.bmp", false},
    {6225, "strip_dots.bmp", false},
    {6226, "strip_causes_sens.bmp", false},
    {6227, "strip_uses_sens.bmp", false},
    {6228, "sens_chart.bmp", false},
    {6229, "tree.bmp", true},
    {6230, "tree_causes.bmp", true},
    {6231, "tree_uses.bmp", true},
    {6232, "units.bmp", true},
    {6233, "table2.bmp", false},
    {6234, "stats.bmp", false},
    {6235, "plausor.bmp", false},
    {6236, "edit_pelapp.bmp", false},
    {6237, "table2_transposed.bmp", false},
    {6238, "sens_chart_traces.bmp", false},
    {6239, "document.bmp", false},
    {6240, "actions-go-next-view.bmp", false},
    {6241, "actions-go-previous-view.bmp", false},
    {6242, "actions-go-up-view.bmp", false},
    {6243, "actions-go-down-view.bmp", false},
};

// Unlike bitmap names, these are used as they stand: cursors have no size prefix and no dark
// variant.
struct cursor_row {
    int number;
    const char *name;
};
// Searched like the bitmap rows, first match first. These numbers are looked up apart from the
// bitmap numbers, so the same number could stand in both tables with different meanings. 101, 109
// and 143 share delete.cur, and 117 has no row.
const cursor_row cursor_rows[] = {
    {101, "delete.cur"},
    {102, "arrow.cur"},
    {103, "arrow_polyline.cur"},
    {104, "arrow_perpline.cur"},
    {105, "rate.cur"},
    {106, "valve.cur"},
    {107, "outlined_box_cursor.cur"},
    {108, "outlined_circle_cursor.cur"},
    {109, "delete.cur"},
    {110, "var_clear.cur"},
    {111, "wand2.cur"},
    {112, "wand1.cur"},
    {113, "boxvar_clear_shadow.cur"},
    {114, "merge.cur"},
    {115, "comment.cur"},
    {116, "merge.cur"},
    {118, "split.cur"},
    {119, "hexagon_cursor.cur"},
    {120, "triangle_solidedge.cur"},
    {121, "triangledown_solidedge.cur"},
    {122, "diamond_solidedge.cur"},
    {123, "clear_box_cursor.cur"},
    {124, "clear_box_cursor.cur"},
    {125, "slider.cur"},
    {142, "emblem_library.cur"},
    {143, "delete.cur"},
    {5002, "arrow.cur"},
    {5003, "macosspinningwaitcursor32.ani"},
};

// Read each time a bitmap name is built, so a change affects later lookups only; icons already
// created keep their picture. 24 holds until SetToolIconSize is called.
int icon_size = 24;

}  // namespace

// The value is stored unchecked. AddIconSizePrefix knows 16 and 24 and treats every other number
// as 32, so 20 or 48 select the "32_" members.
void SetToolIconSize(int pixels) { icon_size = pixels; }

// Changes the caller's string and also returns a copy of it. Call it once for each name: a second
// call would turn "24_new.bmp" into "24_24_new.bmp", which names another member.
wxString AddIconSizePrefix(wxString &name)
{
    const wchar_t *prefix = icon_size == 16 ? L"16_" : icon_size == 24 ? L"24_" : L"32_";
    name = wxString(prefix) + name;
    return name;
}

wxString GetBitmapFileNameFromID(int id)
{
    for (const bitmap_row &r : bitmap_rows) {
        if (r.number != id) continue;
        wxString name = wxString::FromUTF8(r.name);
        // The dark prefix has to go on before the size prefix, since each is put in front. At size
        // 24 with inverted colours, 6012 becomes "24_dark_sim_setup2.bmp"; with normal colours it
        // is "24_sim_setup2.bmp". The option is read on each call, so names follow a change of it,
        // while bitmaps already loaded do not.
        if (r.dark_variant && inverted_colours_option()) name = wxS("dark_") + name;
        return AddIconSizePrefix(name);
    }
    // An empty name is the sign of an unknown number; CreateIconFromID tests for it before it asks
    // the archive.
    return wxString();
}

wxString GetCursorFileNameFromID(int id)
{
    for (const cursor_row &r : cursor_rows)
        if (r.number == id) return wxString::FromUTF8(r.name);
    return wxString();
}

// Never returns null: for an unknown number or an image that does not load, the caller gets an
// empty icon whose IsOk is false. The caller owns the icon and gives it back through
// FreeIconFromID.
wxIcon *CreateIconFromID(int id)
{
    auto *icon = new wxIcon;
    wxString name = GetBitmapFileNameFromID(id);
    if (!name.empty()) {
        wxImage image = LoadArchiveImage(name);
        // A wxIcon is not made from an image directly, so the picture goes through a temporary
        // bitmap.
        if (image.IsOk()) icon->CopyFromBitmap(wxBitmap(image));
    }
    return icon;
}

void FreeIconFromID(wxIcon *icon) { delete icon; }

wxCursor *CreateCursorFromID(int id)
{
    wxString name = GetCursorFileNameFromID(id);
    // The archive is asked only when the number has a row; otherwise an invalid image stands in,
    // so that one IsOk test below covers both an unknown number and a failed load.
    wxImage image = name.empty() ? wxImage() : LoadArchiveImage(name);
    // Either way the caller owns a new object, to be released with FreeCursorFromID; after a
    // failure it is an empty cursor, so check IsOk before setting it on a window.
    return image.IsOk() ? new wxCursor(image) : new wxCursor;
}

// Null is allowed, as delete ignores it. A window that was given the cursor holds its own wxCursor
// object, so this one may go once it has been set.
void FreeCursorFromID(wxCursor *cursor) { delete cursor; }
