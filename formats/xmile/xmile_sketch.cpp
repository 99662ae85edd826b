// Writes one view of an XMILE import as a view of the sketch section: a variable word per
// aux and stock, an arrow per connector, a valve and its name word per flow. Objects are
// numbered in writing order, so the numbers rise by one from line to line. Every shape
// stands where the view puts it; what the view leaves open (a size, a flow's name, a shape
// without a place) is laid out so that no two boxes overlap.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/runtime/gui_services.h"
#include "engine/sketch/sketch_sizes.h"
#include "formats/xmile/xmile_readers.h"

namespace {

// Names compare as model names do: without case, a blank equal to an underscore.
bool same_name(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char x = a[i], y = b[i];
        if (x == '_') x = ' ';
        if (y == '_') y = ' ';
        if (tolower(x) != tolower(y)) return false;
    }
    return true;
}

int64_t FindViewObjectNumber(const CXMILEView *view, const std::string &name)
{
    for (const auto &f : view->flows)
        if (same_name(f->name, name)) return f->object_number;
    for (const auto &s : view->stocks)
        if (same_name(s->name, name)) return s->object_number;
    for (const auto &a : view->auxes)
        if (same_name(a->name, name)) return a->object_number;
    return -1;
}

bool IsFlowObjectNumber(const CXMILEView *view, int64_t number)
{
    for (const auto &f : view->flows)
        if (f->object_number == number) return true;
    return false;
}

bool IsStockObjectNumber(const CXMILEView *view, int64_t number)
{
    for (const auto &s : view->stocks)
        if (s->object_number == number) return true;
    return false;
}

void NumberViewObjects(CXMILEView *view)
{
    int64_t next = 1;
    for (auto &a : view->auxes) a->object_number = next++;
    for (auto &s : view->stocks) s->object_number = next++;
    for (auto &c : view->connectors) c->object_number = next++;
    for (auto &f : view->flows) {
        f->object_number = next;
        next += 2;
    }
    for (auto &c : view->connectors) {
        c->from_number = FindViewObjectNumber(view, c->from);
        c->to_number = FindViewObjectNumber(view, c->to);
        if ((IsFlowObjectNumber(view, c->from_number) && IsStockObjectNumber(view, c->to_number)) ||
            (IsStockObjectNumber(view, c->from_number) && IsFlowObjectNumber(view, c->to_number)))
            c->stock_flow_link = 1;
    }
}

// A word's or valve's box as written: centre and half sizes, in sketch units.
struct view_box {
    int x = 0, y = 0, half_width = 0, half_height = 0;
};

constexpr int valve_half = 8;       // the valve's square as the sketch draws it
constexpr int box_gap = 6;          // free room kept between boxes
constexpr int row_gap = 40;         // between shapes laid out in rows
constexpr int row_length = 1000;    // a row of laid-out shapes wraps after this width
// around a name in its box: the sketch lays a name out 2 units inside the box, and a name
// that does not fit its line is broken
constexpr int text_margin_x = 6, text_margin_y = 4;
constexpr int stock_half_width = 28, stock_half_height = 16;  // a stock the view gives no size

bool boxes_overlap(const view_box &a, const view_box &b)
{
    return std::abs(a.x - b.x) < a.half_width + b.half_width + box_gap &&
           std::abs(a.y - b.y) < a.half_height + b.half_height + box_gap;
}

// The box the name needs: one line, or several when it is long.
view_box text_box(const std::string &name)
{
    int width = 0, line = 0;
    measure_sketch_text(nullptr, name.c_str(), &width, &line);
    int height = line;
    if (width > 2 * default_box_width) fit_label_box(nullptr, name.c_str(), &width, &height);
    view_box box;
    box.half_width = std::max(width / 2 + text_margin_x, 10);
    box.half_height = std::max(height / 2 + text_margin_y, 8);
    return box;
}

// A shape's box: the view's sizes (XMILE sizes are whole widths and heights) where it gives
// them, and never smaller than its name; a size the view leaves open is at least the
// minimum.
view_box shape_box(const CXMILEView::CXMILEShape *shape, int min_half_width, int min_half_height)
{
    view_box box = text_box(shape->name);
    if (shape->given_width) box.half_width = std::max(box.half_width, (int)std::lround(atof(shape->width.c_str()) / 2));
    else box.half_width = std::max(box.half_width, min_half_width);
    if (shape->given_height)
        box.half_height = std::max(box.half_height, (int)std::lround(atof(shape->height.c_str()) / 2));
    else box.half_height = std::max(box.half_height, min_half_height);
    box.x = atoi(shape->x.c_str());
    box.y = atoi(shape->y.c_str());
    return box;
}

// The side of its valve a flow's name takes (the valve's text position: 1 below, 2 left,
// 3 above, 4 right) and the name's box there, touching the valve's square as the sketch
// places it.
enum { side_below = 1, side_left = 2, side_above = 3, side_right = 4 };
view_box name_beside(const view_box &valve, view_box name, int side)
{
    name.x = valve.x;
    name.y = valve.y;
    switch (side) {
    case side_left: name.x -= valve.half_width + name.half_width; break;
    case side_above: name.y -= valve.half_height + name.half_height; break;
    case side_right: name.x += valve.half_width + name.half_width; break;
    default: name.y += valve.half_height + name.half_height; break;
    }
    return name;
}

int label_side_code(const std::string &side)
{
    if (side == "top") return side_above;
    if (side == "left") return side_left;
    if (side == "right") return side_right;
    return side_below;
}

// Where every shape of a view goes: auxes, then stocks, then each flow's valve and name.
struct view_layout {
    std::vector<view_box> auxes, stocks, valves, names;
    std::vector<int> sides;
};

view_layout lay_out_view(const CXMILEView *view)
{
    view_layout layout;
    std::vector<view_box> placed;  // every box whose place is settled
    std::vector<view_box *> open;  // shapes (and valves) without a place, in writing order
    std::vector<int> open_flow;    // for each open entry the flow's index, -1 for a word
    for (const auto &a : view->auxes) layout.auxes.push_back(shape_box(a.get(), 0, 0));
    for (const auto &s : view->stocks) layout.stocks.push_back(shape_box(s.get(), stock_half_width, stock_half_height));
    for (const auto &f : view->flows) {
        view_box valve;
        valve.x = atoi(f->x.c_str());
        valve.y = atoi(f->y.c_str());
        valve.half_width = valve.half_height = valve_half;
        layout.valves.push_back(valve);
        layout.names.push_back(text_box(f->name));
        layout.sides.push_back(label_side_code(f->label_side));
    }
    auto settle = [&](std::vector<view_box> &boxes, const auto &shapes, bool flows) {
        for (size_t i = 0; i < boxes.size(); i++) {
            if (shapes[i]->placed) {
                placed.push_back(boxes[i]);
            } else {
                open.push_back(&boxes[i]);
                open_flow.push_back(flows ? static_cast<int>(i) : -1);
            }
        }
    };
    settle(layout.auxes, view->auxes, false);
    settle(layout.stocks, view->stocks, false);
    settle(layout.valves, view->flows, true);

    // a placed flow's name goes on the side the view asks for, else on the first side where
    // it meets nothing (on the side asked when none is free)
    for (size_t i = 0; i < view->flows.size(); i++) {
        if (!view->flows[i]->placed) continue;
        const int asked = layout.sides[i];
        int chosen = asked;
        for (int side : {asked, int(side_below), int(side_above), int(side_right), int(side_left)}) {
            const view_box name = name_beside(layout.valves[i], layout.names[i], side);
            const view_box &own = layout.valves[i];
            auto meets = [&](const view_box &b) {
                const bool own_valve = b.x == own.x && b.y == own.y && b.half_width == own.half_width &&
                                       b.half_height == own.half_height;
                return !own_valve && boxes_overlap(b, name);
            };
            if (std::none_of(placed.begin(), placed.end(), meets)) {
                chosen = side;
                break;
            }
        }
        layout.names[i] = name_beside(layout.valves[i], layout.names[i], chosen);
        layout.sides[i] = chosen;
        placed.push_back(layout.names[i]);
    }

    // the rest in rows below everything placed; a flow keeps its name under its valve
    int left = 100, top = 100;
    if (!placed.empty()) {
        left = INT32_MAX;
        top = INT32_MIN;
        for (const view_box &b : placed) {
            left = std::min(left, b.x - b.half_width);
            top = std::max(top, b.y + b.half_height);
        }
        top += row_gap;
    }
    int x = left, row_top = top, row_height = 0;
    for (size_t k = 0; k < open.size(); k++) {
        view_box &box = *open[k];
        const int flow = open_flow[k];
        view_box name = flow >= 0 ? layout.names[static_cast<size_t>(flow)] : view_box{};
        const int half_width = flow >= 0 ? std::max(box.half_width, name.half_width) : box.half_width;
        const int height = flow >= 0 ? 2 * box.half_height + 2 + 2 * name.half_height : 2 * box.half_height;
        if (x > left && x + 2 * half_width > left + row_length) {
            x = left;
            row_top += row_height + row_gap;
            row_height = 0;
        }
        box.x = x + half_width;
        box.y = row_top + box.half_height;
        if (flow >= 0) {
            layout.sides[static_cast<size_t>(flow)] = side_below;
            layout.names[static_cast<size_t>(flow)] = name_beside(box, name, side_below);
        }
        x += 2 * half_width + row_gap;
        row_height = std::max(row_height, height);
    }
    return layout;
}

void WriteSketchWordLine(const CXMILEView::CXMILEShape *shape, const view_box &box, std::string &out, int shape_code,
                         int object_code, int64_t number_offset)
{
    out = std::to_string(object_code) + "," + std::to_string((int)(shape->object_number + number_offset)) + "," +
          shape->name + "," + std::to_string(box.x) + "," + std::to_string(box.y) + "," +
          std::to_string(box.half_width) + "," + std::to_string(box.half_height) + "," + std::to_string(shape_code) +
          ",3,0,0,-1,0,0,0\n";
}

// A link between a stock and a flow is drawn as the flow's pipe, which leaves the valve and
// meets the stock at its edge whichever way the view's connector points.
void WriteConvertedConnector(const CXMILEView *view, const CXMILEView::CXMILEConnector *c, std::string &out)
{
    int64_t from = c->from_number, to = c->to_number;
    if (c->stock_flow_link && IsStockObjectNumber(view, from)) std::swap(from, to);
    out = "1," + std::to_string((int)c->object_number) + "," + std::to_string((int)from) + "," +
          std::to_string((int)to) + ",";
    out += c->stock_flow_link ? "100,0,0,22,0,128,0," : "1,0,0,1,0,128,0,";
    out += "-1--1--1,,";
    out += c->stock_flow_link ? "1|(0,0)|\n" : "0|\n";
}

// The valve, its name's side as its text position, then the name word.
void WriteConvertedFlow(const CXMILEView::CXMILEFlow *flow, const view_box &valve, const view_box &name, int side,
                        std::string &out)
{
    out = "11," + std::to_string((int)flow->object_number) + ",0," + std::to_string(valve.x) + "," +
          std::to_string(valve.y) + ",6,8,34,3,0,0," + std::to_string(side) + ",0,0,0\n";
    std::string word;
    WriteSketchWordLine(flow, name, word, 32, 10, 1);
    out += word;
}

}  // namespace

void WriteConvertedView(CXMILEView *view, std::string &text)
{
    NumberViewObjects(view);
    const view_layout layout = lay_out_view(view);
    text += "*View 1\n";
    text += "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";
    std::string line;
    for (size_t i = 0; i < view->auxes.size(); i++) {
        WriteSketchWordLine(view->auxes[i].get(), layout.auxes[i], line, 8, 10, 0);
        text += line;
    }
    for (size_t i = 0; i < view->stocks.size(); i++) {
        WriteSketchWordLine(view->stocks[i].get(), layout.stocks[i], line, 3, 10, 0);
        text += line;
    }
    for (const auto &c : view->connectors) {
        WriteConvertedConnector(view, c.get(), line);
        text += line;
    }
    for (size_t i = 0; i < view->flows.size(); i++) {
        WriteConvertedFlow(view->flows[i].get(), layout.valves[i], layout.names[i], layout.sides[i], line);
        text += line;
    }
}
