// Tool cursors and icons drawn from the archive's SVG members.
#include "gui/app_support/tool_cursors.h"

#include <cstring>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"

// Renders SVG members into mouse cursors and icons and keeps them in two global tables. The build
// function walks the static rows below: each cursor row becomes a normal and a greyed cursor under
// neighbouring keys, each icon row one icon. A cursor image is composed on a transparent canvas,
// with the tool's picture pasted first and the pointer template blended over it. The archive must
// be registered before building, since pictures are fetched by name; a missing one becomes a
// transparent image, so composing goes on without it.
std::map<int, wxCursor> tool_cursors;
std::map<int, wxIcon> tool_icons;

namespace {
// greyed form of a tool picture: the toolkit's disabled colours toward this brightness
constexpr unsigned char grey_light = 255, grey_dark = 50;

// key has to be even and unique across the three cursor tables, because key + 1 is taken by the
// greyed form and a repeated key would overwrite an earlier cursor.
struct tag_cursor_row {
    int key;
    const char *svg;
};
// In the order they are made; the greyed cursor of each goes under key + 1.
const tag_cursor_row cursor_rows[] = {
    {0, "curve-arrow.svg"},     {2, "flow.svg"},           {4, "new_variable.svg"}, {6, "new_stock.svg"},
    {8, "lookup_edit.svg"},     {10, "comment.svg"},       {12, "function.svg"},    {18, "refmode_graph.svg"},
    {14, "erase.svg"},          {16, "delete.svg"},        {20, "add-existing.svg"}, {22, "add-existing-wb.svg"},
    {24, "shadow_var.svg"},     {26, "shadow_wb_var.svg"}, {28, "merge.svg"},       {30, "io_object.svg"},
};
// The on-sketch input and output controls, keys 32 to 83: the slider and the graph have two
// keys each.
const tag_cursor_row io_object_cursor_rows[] = {
    {32, "slider-tool.svg"},       {34, "slider-tool.svg"},        {36, "line-chart.svg"},
    {38, "line-chart.svg"},        {40, "button.svg"},             {42, "button.svg"},
    {44, "text.svg"},              {46, "input.svg"},              {48, "combo-box.svg"},
    {50, "list.svg"},              {52, "checkbox.svg"},           {54, "radio.svg"},
    {56, "GroupBox.svg"},          {58, "table_time_across.svg"},  {60, "operating_system_slider.svg"},
    {62, "lookup_edit.svg"},       {64, "date_picker.svg"},        {66, "calendar_ctrl.svg"},
    {68, "link.svg"},              {70, "progress-bar.svg"},       {72, "check-list.svg"},
    {74, "bitmapbutton.svg"},      {76, "sketchpanel.svg"},        {78, "sizer_horizontal.svg"},
    {80, "sizer_vertical.svg"},    {82, "sizer_grid.svg"},
};
// Made after the on-sketch controls' keys.
const tag_cursor_row late_cursor_rows[] = {{84, "show.svg"}, {86, "hide.svg"}};

struct tag_icon_row {
    int key;
    const char *svg;
};
// Entries are stored by key, so the order of the rows does not matter, but a repeated key would
// replace the earlier icon.
const tag_icon_row icon_rows[] = {
    {-2000, "tornado-chart.svg"},
    {6200, "bar-graph-horiz.svg"},
    {6201, "bar-graph.svg"},
    {6202, "runs_compare.svg"},
    {6203, "document.svg"},
    {6204, "cin-file-format.svg"},
    {6205, "dat-file-format.svg"},
    {6206, "txt-file-format.svg"},
    {6207, "prm-file-format.svg"},
    {6208, "ycd-file-format.svg"},
    {6209, "ygd-file-format.svg"},
    {6210, "function.svg"},
    {6211, "gantt.svg"},
    {6212, "scatter.svg"},
    {6213, "scatter_cumulative.svg"},
    {6214, "scatter_stacked.svg"},
    {6215, "line-chart.svg"},
    {6216, "line-chart-cumulative.svg"},
    {6217, "line_chart_stacked.svg"},
    {6218, "loops.svg"},
    {6219, "outline.svg"},
    {6220, "strip_causes.svg"},
    {6221, "strip_uses.svg"},
    {6222, "strip_graph.svg"},
    {6223, "strip_graph_scatter_causes.svg"},
    {6224, "strip_graph_scatter_uses.svg"},
    {6225, "strip_graph_scatter.svg"},
    {6226, "sens_causes.svg"},
    {6227, "sens_uses.svg"},
    {6228, "sens.svg"},
    {6229, "tree.svg"},
    {6230, "causes_tree.svg"},
    {6231, "uses_tree.svg"},
    {6232, "units.svg"},
    {6233, "table_time_across.svg"},
    {6234, "stats.svg"},
    {6235, "plausor.svg"},
    {6236, "ycd-file-format.svg"},  // the same picture as 6208
    {6237, "table_time_down.svg"},
    {6238, "sens_traces.svg"},
    {6239, "document_all.svg"},
};

// An SVG member at n by n as an image with alpha; a fully transparent one when missing.
wxImage svg_image(const wxString &name, int n)
{
    wxBitmap bitmap = LoadSvgBitmap(name, n, n);
    wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    // Callers read exactly n by n pixels, so a picture of another size is replaced too, not only a
    // missing one.
    if (!image.IsOk() || image.GetWidth() != n || image.GetHeight() != n) {
        image.Create(n, n);
        image.InitAlpha();
        memset(image.GetAlpha(), 0, static_cast<size_t>(n) * static_cast<size_t>(n));
    }
    // InitAlpha may only be called on an image without alpha, hence the test. It makes a picture
    // that came without transparency opaque.
    if (!image.HasAlpha()) image.InitAlpha();
    return image;
}

wxImage transparent_image(int n)
{
    // The pixels are black with alpha 0. The black never shows through later blending, because
    // channel_over weights the destination's colour by its alpha.
    wxImage image(n, n);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, static_cast<size_t>(n) * static_cast<size_t>(n));
    return image;
}

// Assigns through operator[], so building again replaces the cursors already stored under both
// keys.
void make_pair(int key, const char *svg)
{
    wxCursor normal, greyed;
    make_tool_cursor(&normal, wxString::FromUTF8(svg), tool_cursor_size, false);
    make_tool_cursor(&greyed, wxString::FromUTF8(svg), tool_cursor_size, true);
    tool_cursors[key] = normal;
    tool_cursors[key + 1] = greyed;
}
}  // namespace

// The source covers its own share and the destination fills part of the rest: 0.25 over 0.5 gives
// 0.5 * 0.75 + 0.25 = 0.625.
float alpha_over(float source_alpha, float destination_alpha)
{
    return destination_alpha * (1.0f - source_alpha) + source_alpha;
}

// Colours are stored without being multiplied by alpha, so the weighted sum is divided by the
// combined alpha. A source of 1 at alpha 0.5 over a destination of 0 at alpha 0.5 gives 0.5 /
// 0.75, about 0.67.
float channel_over(float source, float source_alpha, float destination, float destination_alpha)
{
    float alpha = alpha_over(source_alpha, destination_alpha);
    // Avoids 0 / 0, whose NaN could not be converted to a byte by the caller.
    if (alpha == 0.0f) return 0.0f;
    return (destination * destination_alpha * (1.0f - source_alpha) + source * source_alpha) / alpha;
}

void image_alpha_blend(wxImage &destination, const wxImage &source, int x, int y)
{
    if (!destination.IsOk() || !source.IsOk()) return;
    const int dw = destination.GetWidth(), dh = destination.GetHeight();
    const int sw = source.GetWidth(), sh = source.GetHeight();
    // Must come before the pointers are taken, so that dalpha is not null. A destination without
    // alpha counts as opaque.
    if (!destination.HasAlpha()) destination.InitAlpha();
    unsigned char *drgb = destination.GetData(), *dalpha = destination.GetAlpha();
    const unsigned char *srgb = source.GetData(), *salpha = source.HasAlpha() ? source.GetAlpha() : nullptr;
    for (int r = 0; r < sh; r++) {
        int ty = y + r;
        // Rows and columns only grow, so passing the bottom or right edge ends the loop, while a
        // position above or left of the image may still be followed by a visible one.
        if (ty >= dh) break;
        if (ty < 0) continue;
        for (int c = 0; c < sw; c++) {
            int tx = x + c;
            if (tx >= dw) break;
            if (tx < 0) continue;
            size_t s = static_cast<size_t>(r) * static_cast<size_t>(sw) + static_cast<size_t>(c);
            size_t d = static_cast<size_t>(ty) * static_cast<size_t>(dw) + static_cast<size_t>(tx);
            float as = (salpha ? salpha[s] : 255) / 255.0f;
            // The old alpha is held in ad, so all three channels are weighted by it before the new
            // alpha is stored.
            float ad = dalpha[d] / 255.0f;
            for (int k = 0; k < 3; k++) {
                float value = channel_over(srgb[3 * s + k] / 255.0f, as, drgb[3 * d + k] / 255.0f, ad) * 255.0f;
                // The cast cuts off the fraction instead of rounding, so 199.99 is stored as 199
                // and a channel can lose one step even under a transparent source.
                drgb[3 * d + k] = static_cast<unsigned char>(static_cast<int>(value) & 0xFF);
            }
            dalpha[d] = static_cast<unsigned char>(static_cast<int>(alpha_over(as, ad) * 255.0f) & 0xFF);
        }
    }
}

wxImage tool_cursor_image(const wxString &svg_name, int n, bool greyed)
{
    // Integer division: n = 32 gives 24, n = 30 gives 22. The offset n - m then puts the picture's
    // last pixel on the canvas's last pixel.
    const int m = 3 * n / 4;
    wxImage canvas = transparent_image(n);
    wxImage tool = svg_image(svg_name, m);
    // Greying is done before the template is added, which keeps the pointer in its normal colours.
    if (greyed) tool = tool.ConvertToDisabled(inverted_colours_option() ? grey_dark : grey_light);
    // the tool's picture is pasted as it is, transparency included
    for (int y = 0; y < m; y++)
        for (int x = 0; x < m; x++) {
            canvas.SetRGB(n - m + x, n - m + y, tool.GetRed(x, y), tool.GetGreen(x, y), tool.GetBlue(x, y));
            canvas.SetAlpha(n - m + x, n - m + y, tool.HasAlpha() ? tool.GetAlpha(x, y) : 255);
        }
    // Blended last so that the pointer lies on top where the two pictures overlap, from n - m to m
    // - 1 on each axis (8 to 23 at n = 32).
    image_alpha_blend(canvas, svg_image(wxS("cursor_template.svg"), m), 0, 0);
    return canvas;
}

void make_tool_cursor(wxCursor *out, const wxString &svg_name, int n, bool greyed)
{
    *out = wxCursor(tool_cursor_image(svg_name, n, greyed));
}

void make_svg_cursor(wxCursor *out, const wxString &svg_name, int n)
{
    // Unlike tool_cursor_image, the SVG takes the full n by n and no pointer template is added.
    wxImage canvas = transparent_image(n);
    image_alpha_blend(canvas, svg_image(svg_name, n), 0, 0);
    *out = wxCursor(canvas);
}

void build_tool_cursors_and_icons()
{
    // Read once, so the icons of one build share a size; a later change of the setting reaches the
    // table only when it is built again.
    const int icon_size = sketch_icon_size();
    for (const tag_cursor_row &row : cursor_rows) make_pair(row.key, row.svg);
    build_io_object_cursors();
    for (const tag_cursor_row &row : late_cursor_rows) make_pair(row.key, row.svg);
    for (const tag_icon_row &row : icon_rows) tool_icons[row.key] = LoadSvgIcon(wxString::FromUTF8(row.svg), icon_size);
}

void build_io_object_cursors()
{
    // Touches only its own keys, so a separate call leaves the other cursors as they are.
    for (const tag_cursor_row &row : io_object_cursor_rows) make_pair(row.key, row.svg);
}

void clear_tool_cursors_and_icons()
{
    // After this, reading a key with operator[] inserts an empty cursor or icon instead of
    // failing.
    tool_cursors.clear();
    tool_icons.clear();
}
