// The tables of sketch pictures: picture numbers with the SVG members of the resource
// archive that draw them, and the bitmaps read from its BMP members.
#include "gui/sketch/sketch_pictures.h"

#include <map>

#include "gui/app_support/resource_archive.h"

namespace {
const std::map<int, const char *> svg_names = {
    {28, "sketch_clipart_minus-sign.svg"},
    {29, "sketch_clipart_plus-sign.svg"},
    {30, "sketch_clipart_scales.svg"},
    {31, "sketch_clipart_snowball.svg"},
    {32, "sketch_clipart_decay-graph.svg"},
    {33, "sketch_clipart_exp-growth-chart.svg"},
    {34, "sketch_clipart_oss-graph.svg"},
    {35, "sketch_clipart_ticking-clock.svg"},
    {36, "sketch_clipart_smile-face.svg"},
    {37, "sketch_clipart_sad-face.svg"},
    {38, "sketch_clipart_push-up-hill.svg"},
    {39, "sketch_clipart_push-along.svg"},
    {40, "sketch_clipart_cannon.svg"},
    {41, "sketch_clipart_explosion.svg"},
    {42, "sketch_clipart_kick-off.svg"},
    {43, "sketch_clipart_builder.svg"},
    {44, "sketch_clipart_top-of-cliff.svg"},
    {45, "sketch_clipart_cloud.svg"},
    {46, "sketch_clipart_signpost.svg"},
    {47, "sketch_clipart_roller-coaster.svg"},
    {48, "sketch_clipart_head_in_sand.svg"},
    {49, "sketch_clipart_running.svg"},
    {50, "sketch_clipart_sharp-bend.svg"},
    {51, "sketch_clipart_cliff.svg"},
    {52, "sketch_clipart_working.svg"},
    {53, "sketch_clipart_delete.svg"},
    {54, "sketch_clipart_monkey.svg"},
    {55, "sketch_clipart_woman-thinking.svg"},
    {56, "sketch_clipart_mountain-range.svg"},
    {57, "sketch_clipart_graph-with-dots.svg"},
    {58, "sketch_clipart_graph_with_fitting.svg"},
    {59, "sketch_clipart_discussion.svg"},
    {75, "sketch_clipart_cloud.svg"},
    {76, "sketch_clipart_halloween-spider-web.svg"},
    {77, "alert.svg"},
    {78, "error.svg"},
    {79, "question.svg"},
    {80, "exclamation-mark.svg"},
    {81, "hand.svg"},
    {82, "stop-sign.svg"},
    {83, "asterisk.svg"},
};

// The bitmap members by picture number. Numbers 59 to 74 show the bitmaps of numbers 39 to
// 46 and 37 to 44 again; of these only 60 to 74 are drawn from bitmaps, the numbers with
// an SVG name show that.
struct bitmap_rows {
    int first, last;
    int member;  // the member number of the first picture; members count up with it
};
const bitmap_rows bitmap_table[] = {{28, 58, 1}, {59, 66, 12}, {67, 74, 10}, {75, 77, 48}};

// Kept for the program's life and emptied when it closes, so that no bitmap outlives the
// toolkit in a static destructor.
std::map<int, wxBitmap> &bitmaps()
{
    static auto *table = new std::map<int, wxBitmap>;
    return *table;
}
}  // namespace

int LoadSketchPictureBitmaps()
{
    std::map<int, wxBitmap> &table = bitmaps();
    table[4] = LoadBmpBitmap(wxS("WIP1.BMP"));
    table[5] = LoadBmpBitmap(wxS("WIP2.BMP"));
    for (const bitmap_rows &rows : bitmap_table)
        for (int number = rows.first; number <= rows.last; number++)
            table[number] = LoadBmpBitmap(wxString::Format(wxS("SKT%02d.BMP"), rows.member + number - rows.first));
    return 1;
}

void ClearSketchPictureBitmaps() { bitmaps().clear(); }

wxBitmap SketchPictureBitmap(int number)
{
    auto found = bitmaps().find(number);
    return found == bitmaps().end() ? wxBitmap() : found->second;
}

wxString SketchPictureSvgName(int number)
{
    auto found = svg_names.find(number);
    return found == svg_names.end() ? wxString() : wxString::FromUTF8(found->second);
}
