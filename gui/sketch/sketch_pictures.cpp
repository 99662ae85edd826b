// The table of sketch pictures: picture numbers and the SVG members of the resource archive
// that draw them.
#include "gui/sketch/sketch_pictures.h"

#include <map>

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
}  // namespace

wxString SketchPictureSvgName(int number)
{
    auto found = svg_names.find(number);
    return found == svg_names.end() ? wxString() : wxString::FromUTF8(found->second);
}
