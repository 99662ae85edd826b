// Reader of the diagram part of an XMILE model: views with their stocks, auxes, flows and
// connectors, and the style of the views element. Everything else in a view is reported
// and skipped.
#include <climits>
#include <cstdlib>

#include "engine/runtime/message_ids.h"
#include "formats/xmile/xmile_readers.h"
#include "formats/xmile/xmile_translate.h"

namespace {

// The whole-number part of a coordinate text as "%d"; no digits give 0, and values
// beyond the 32-bit range stop at its ends.
std::string whole_number_text(const std::string &text)
{
    long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return std::to_string((int)value);
}

void read_shape(CXMILEView::CXMILEShape *shape, const xml_node *element, const std::string &default_name)
{
    shape->x = whole_number_text(xml_attribute(element, "x"));
    shape->y = whole_number_text(xml_attribute(element, "y"));
    shape->name = xml_attribute(element, "name");
    if (shape->name.empty()) shape->name = default_name;
    CleanXmileText(shape->name);
    shape->width = xml_attribute(element, "width");
    if (shape->width.empty()) shape->width = "45";
    shape->height = xml_attribute(element, "height");
    if (shape->height.empty()) shape->height = "20";
    shape->color = xml_attribute(element, "color");
    shape->background = xml_attribute(element, "background");
    shape->font_color = xml_attribute(element, "font_color");
    shape->font_family = xml_attribute(element, "font_family");
    shape->label_side = xml_attribute(element, "label_side");
}

void add_flow(CXMILEView *view, const xml_node *element)
{
    auto flow = std::make_unique<CXMILEView::CXMILEFlow>();
    read_shape(flow.get(), element, "");
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        if (!xml_is(c, "pts")) {
            xmile_note(msg_xmile_element_skipped, xml_name(c));
            continue;
        }
        for (const xml_node *pt = xml_first_child(c); pt; pt = xml_next(pt)) {
            if (xml_is(pt, "pt"))
                flow->AddPoint({xml_attribute(pt, "x"), xml_attribute(pt, "y")});
            else
                xmile_note(msg_xmile_element_skipped, xml_name(pt));
        }
    }
    view->flows.push_back(std::move(flow));
}

void add_connector(CXMILEView *view, const xml_node *element)
{
    auto connector = std::make_unique<CXMILEView::CXMILEConnector>();
    connector->x = xml_attribute(element, "x");
    connector->y = xml_attribute(element, "y");
    connector->uid = xml_attribute(element, "uid");
    connector->color = xml_attribute(element, "color");
    connector->font_color = xml_attribute(element, "font_color");
    connector->angle = xml_attribute(element, "angle");
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        if (xml_is(c, "from")) {
            connector->from = xml_content(c);
            CleanXmileText(connector->from);
        } else if (xml_is(c, "to")) {
            connector->to = xml_content(c);
            CleanXmileText(connector->to);
        } else {
            xmile_note(msg_xmile_connector_element_skipped, xml_name(c));
        }
    }
    view->connectors.push_back(std::move(connector));
}

void ParseXmileView(CXMILEPelgorModel *model, const xml_node *element)
{
    auto owned = std::make_unique<CXMILEView>();
    CXMILEView *view = owned.get();
    std::string CXMILEView::*fields[] = {&CXMILEView::width,     &CXMILEView::height,     &CXMILEView::zoom,
                                         &CXMILEView::show_pages, &CXMILEView::page_width, &CXMILEView::page_height,
                                         &CXMILEView::scroll_x,  &CXMILEView::scroll_y,   &CXMILEView::page_cols,
                                         &CXMILEView::converter_size};
    const char *names[] = {"width",    "height",   "zoom",     "show_pages", "page_width",
                           "page_height", "scroll_x", "scroll_y", "page_cols",  "converter_size"};
    for (size_t i = 0; i < std::size(fields); i++) view->*fields[i] = xml_attribute(element, names[i]);
    model->views.push_back(std::move(owned));
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        if (xml_is(c, "stock")) {
            auto stock = std::make_unique<CXMILEView::CXMILEStock>();
            read_shape(stock.get(), c, "");
            view->stocks.push_back(std::move(stock));
        } else if (xml_is(c, "flow")) {
            add_flow(view, c);
        } else if (xml_is(c, "aux")) {
            xmile_view_add_aux(view, c, "");
        } else if (xml_is(c, "connector")) {
            add_connector(view, c);
        } else if (xml_is(c, "simulation_delay")) {
            model->simulation_delay = xml_content(c);
        } else {
            xmile_note(msg_xmile_view_element_skipped, xml_name(c));
        }
    }
}

void ParseXmileViewsStyle(CXMILEPelgorModel *model, const xml_node *element)
{
    CXMILEStyle &s = model->views_style;
    struct text_attribute {
        const char *name;
        std::string CXMILEStyle::*field;
    } texts[] = {{"color", &CXMILEStyle::color},
                 {"background", &CXMILEStyle::background},
                 {"font_style", &CXMILEStyle::font_style},
                 {"font_weight", &CXMILEStyle::font_weight},
                 {"text_decoration", &CXMILEStyle::text_decoration},
                 {"text_align", &CXMILEStyle::text_align},
                 {"vertical_text_align", &CXMILEStyle::vertical_text_align},
                 {"text_background", &CXMILEStyle::text_background},
                 {"font_color", &CXMILEStyle::font_color},
                 {"font_family", &CXMILEStyle::font_family},
                 {"font_size", &CXMILEStyle::font_size},
                 {"padding", &CXMILEStyle::padding},
                 {"border_color", &CXMILEStyle::border_color},
                 {"border_width", &CXMILEStyle::border_width},
                 {"border_style", &CXMILEStyle::border_style}};
    for (const text_attribute &t : texts) s.*t.field = xml_attribute(element, t.name);
    read_xmile_class_styles(element, {{"stock", &s.stock}, {"flow", &s.flow}, {"module", &s.module},
                                      {"aux", &s.aux}, {"group", &s.group}, {"connector", &s.connector}},
                            msg_xmile_style_element_skipped);
}

}  // namespace

void xmile_view_add_aux(CXMILEView *view, const xml_node *element, const std::string &default_name)
{
    auto aux = std::make_unique<CXMILEView::CXMILEAux>();
    read_shape(aux.get(), element, default_name);
    view->auxes.push_back(std::move(aux));
}

void ParseXmileViews(CXMILEPelgorModel *model, const xml_node *views)
{
    for (const xml_node *c = xml_first_child(views); c; c = xml_next(c)) {
        if (xml_is(c, "view"))
            ParseXmileView(model, c);
        else if (xml_is(c, "style"))
            ParseXmileViewsStyle(model, c);
        else
            xmile_note(msg_xmile_element_skipped, xml_name(c));
    }
}

void read_xmile_class_styles(const xml_node *element, std::initializer_list<xmile_class_style_slot> classes,
                             int skipped_message)
{
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        bool done = false;
        for (const xmile_class_style_slot &slot : classes)
            if (xml_is(c, slot.name)) {
                ParseXmileClassStyle(slot.style, c);
                done = true;
                break;
            }
        if (!done) xmile_note(skipped_message, xml_name(c));
    }
}

void ParseXmileClassStyle(CXMILEClassStyle *style, const xml_node *element)
{
    style->color = xml_attribute(element, "color");
    style->font_color = xml_attribute(element, "font_color");
    style->font_family = xml_attribute(element, "font_family");
    style->font_size = xml_attribute(element, "font_size");
    style->label_side = xml_attribute(element, "label_side");
    style->label_angle = xml_attribute(element, "label_angle");
}
