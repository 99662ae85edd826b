// Writes one view of an XMILE import as a view of the sketch section: a variable word per
// aux and stock, an arrow per connector, a valve and its name word per flow. Objects are
// numbered in writing order, so the numbers rise by one from line to line. Places and sizes
// are the view's texts as read: the sketch lays nothing out of its own.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/xmile/xmile_readers.h"

namespace {

// Names compare without case. A blank and an underscore count as one: XMILE holds them
// equal in names, and other tools write a name with blanks in one place and underscores in
// another.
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

// Flows first, then stocks, then auxes: a name a flow and a stock share reaches the flow.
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

// A flow takes two numbers: its valve's, then its name word's.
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

std::string number_text(int64_t value) { return std::to_string(static_cast<int32_t>(value)); }

// A place moved by offset: the reader keeps places in the 32-bit range, and one at its end
// stays there rather than wrapping round.
std::string moved_place_text(const std::string &text, int32_t offset)
{
    int64_t place = strtoll(text.c_str(), nullptr, 10) + offset;
    if (place > INT32_MAX) place = INT32_MAX;
    if (place < INT32_MIN) place = INT32_MIN;
    return std::to_string(place);
}

// A width or height as the file wrote it, as far as it is a number: the fields of a sketch
// line are separated by commas, so "60,5" keeps only its leading 60, and a text without a
// number at its start takes the size of a shape that gives none.
std::string size_text(const std::string &text, const char *fallback)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return fallback;
    const char *first = text.c_str() + start;
    double value = 0;
    auto [end, error] = std::from_chars(first, text.c_str() + text.size(), value);
    if (error != std::errc{} || !std::isfinite(value)) return fallback;
    return std::string(first, end);
}

// x and y are whole-number texts already; width and height go through as the file wrote
// them, as far as they are numbers.
void WriteSketchWordLine(const CXMILEView::CXMILEShape *shape, std::string &out, int32_t shape_code,
                         int32_t object_code, int32_t dx, int32_t dy, int64_t number_offset)
{
    out = std::to_string(object_code) + "," + number_text(shape->object_number + number_offset) + "," + shape->name +
          "," + moved_place_text(shape->x, dx) + "," + moved_place_text(shape->y, dy) + "," +
          size_text(shape->width, "45") + "," + size_text(shape->height, "20") + "," + std::to_string(shape_code) +
          ",3,0,0,-1,0,0,0\n";
}

// A link between a stock and a flow is written as a pipe, with one point for the sketch to
// place.
void WriteConvertedConnector(const CXMILEView::CXMILEConnector *c, std::string &out)
{
    out = "1," + number_text(c->object_number) + "," + number_text(c->from_number) + "," + number_text(c->to_number) +
          ",";
    out += c->stock_flow_link ? "100,0,0,22,0,128,0," : "1,0,0,1,0,128,0,";
    out += "-1--1--1,,";
    out += c->stock_flow_link ? "1|(0,0)|\n" : "0|\n";
}

// The valve, then its name word 20 below it.
void WriteConvertedFlow(const CXMILEView::CXMILEFlow *flow, std::string &out)
{
    out = "11," + number_text(flow->object_number) + ",0," + flow->x + "," + flow->y + ",6,8,34,3,0,0,1,0,0,0\n";
    std::string word;
    WriteSketchWordLine(flow, word, 32, 10, 0, 20, 1);
    out += word;
}

}  // namespace

void WriteConvertedView(CXMILEView *view, std::string &text)
{
    NumberViewObjects(view);
    text += "*View 1\n";
    text += "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";
    std::string line;
    for (const auto &a : view->auxes) {
        WriteSketchWordLine(a.get(), line, 8, 10, 0, 0, 0);
        text += line;
    }
    for (const auto &s : view->stocks) {
        WriteSketchWordLine(s.get(), line, 3, 10, 0, 0, 0);
        text += line;
    }
    for (const auto &c : view->connectors) {
        WriteConvertedConnector(c.get(), line);
        text += line;
    }
    for (const auto &f : view->flows) {
        WriteConvertedFlow(f.get(), line);
        text += line;
    }
}
