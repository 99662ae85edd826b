// Reader of XMILE variables (stock, aux, flow, array) and of their graphical functions,
// which it merges into the variables' equations once all children are read.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "formats/xmile/xmile_readers.h"

namespace {

// Simulation settings are not variables of the converted model: the control group
// writes them.
enum settings_role { role_none, role_skip, role_start, role_stop, role_dt };

settings_role settings_role_of(const std::string &name)
{
    // DT is XMILE's own name of the time step, which the control group defines as well
    if (equal_nocase(name, "Time") || equal_nocase(name, "SAVEPER") || equal_nocase(name, "DT")) return role_skip;
    if (equal_nocase(name, "INITIAL TIME")) return role_start;
    if (equal_nocase(name, "FINAL TIME")) return role_stop;
    if (equal_nocase(name, "TIME STEP")) return role_dt;
    return role_none;
}

// The name of an inflow or outflow in the quoted form of the flow's own variable record, so
// that a name with blanks or signs stays one name in the INTEG. The white space around it (a
// pretty-printed document puts line breaks there) is not part of the name, nor are quotes
// the document put around it.
std::string flow_name(const xml_node *element)
{
    std::string name = xml_content(element);
    size_t a = name.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    name = name.substr(a, name.find_last_not_of(" \t\r\n") - a + 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    CleanXmileText(name);
    return "\"" + name + "\"";
}

void add_equation(CXMILEParameter *v, const std::string &text, const std::string &element)
{
    v->equations.push_back(std::make_unique<CXMILEEquation>(v->owner_model, text, element, v->name, v->in_macro != 0));
    // a stock's equation is the initial value inside its INTEG
    if (v->kind == 0) v->equations.back()->LiftWholeCall();
}

// An equation whose text is already in the equation language: stored, not translated
// again (a second translation would rewrite the rewritten calls).
std::unique_ptr<CXMILEEquation> translated_equation(const CXMILEParameter *v, const std::string &text,
                                                    const std::string &element)
{
    auto e = std::make_unique<CXMILEEquation>();
    e->parent_model = v->owner_model;
    e->text = text;
    e->element = element;
    e->owner_name = v->name;
    return e;
}

// Wraps the variable's latest equation in ACTIVE INITIAL with the initial text as written.
void wrap_initial(CXMILEParameter *v, const std::string &initial)
{
    if (v->equations.empty()) {
        xmile_note(msg_xmile_init_before_equation, initial);
        return;
    }
    CXMILEEquation *e = v->equations.back().get();
    e->LiftWholeCall();
    e->text = "ACTIVE INITIAL (" + e->text + " , " + initial + " ) ";
}

void read_array_element(CXMILEParameter *v, const xml_node *element)
{
    std::string subscript = xml_attribute(element, "subscript");
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        if (xml_is(c, "eqn"))
            add_equation(v, xml_content(c), subscript);
        else if (xml_is(c, "init_eqn"))
            wrap_initial(v, xml_content(c));
        else if (xml_is(c, "gf"))
            ReadXmileGraphicalFunction(v, c, subscript);
        else
            xmile_note(msg_xmile_element_skipped, xml_name(c));
    }
}

void ReadXmileVariable(const xml_node *element, int kind, CXMILEPelgorModel *model, CXMILEMacro *macro)
{
    std::string raw_name = xml_attribute(element, "name");
    settings_role role = settings_role_of(raw_name);
    if (role == role_skip) return;
    // a macro has no settings of its own: such a variable is an ordinary macro variable
    if (!model) role = role_none;
    auto v = model ? std::make_unique<CXMILEParameter>(model, raw_name, kind, model, 0)
                   : std::make_unique<CXMILEParameter>(nullptr, raw_name, kind, macro, 1);
    // a graphical function of its own is a lookup that equations call by name
    if (xml_is(element, "gf")) ReadXmileGraphicalFunction(v.get(), element, "");
    for (const xml_node *c = xml_first_child(element); c && !xml_is(element, "gf"); c = xml_next(c)) {
        if (xml_is(c, "eqn")) {
            std::string text = xml_content(c);
            if (role == role_start)
                model->start = xmile_setting_text(text);
            else if (role == role_stop)
                model->stop = xmile_setting_text(text);
            else if (role == role_dt)
                model->dt = xmile_setting_text(text);
            else
                add_equation(v.get(), text, "");
        } else if (xml_is(c, "init_eqn")) {
            wrap_initial(v.get(), xml_content(c));
        } else if (xml_is(c, "inflow")) {
            v->flows.push_back(" + " + flow_name(c));
        } else if (xml_is(c, "outflow")) {
            v->flows.push_back(" - " + flow_name(c));
        } else if (xml_is(c, "units")) {
            std::string units = xml_content(c);
            for (char &ch : units)
                if (ch == '-') ch = '/';
            v->units = units;
        } else if (xml_is(c, "scale")) {
            v->scale_min = xml_attribute(c, "min");
            v->scale_max = xml_attribute(c, "max");
        } else if (xml_is(c, "format")) {
            v->precision = xml_attribute(c, "precision");
        } else if (xml_is(c, "range")) {
            v->range_min = xml_attribute(c, "min");
            v->range_max = xml_attribute(c, "max");
        } else if (xml_is(c, "dimensions")) {
            for (const xml_node *d = xml_first_child(c); d; d = xml_next(d)) {
                if (xml_is(d, "dim"))
                    v->dimensions.push_back(xml_attribute(d, "name"));
                else
                    xmile_note(msg_xmile_dimension_element_skipped, xml_name(d));
            }
        } else if (xml_is(c, "non_negative")) {
            xmile_note(msg_xmile_non_negative_dropped);
        } else if (xml_is(c, "doc")) {
            v->documentation = xml_content(c);
        } else if (xml_is(c, "conveyor")) {
            // read as an ordinary stock
        } else if (xml_is(c, "gf")) {
            ReadXmileGraphicalFunction(v.get(), c, "");
        } else if (xml_is(c, "element") || xml_is(c, "flow")) {
            read_array_element(v.get(), c);
        } else if (xml_is(c, "display")) {
            if (model) {
                if (model->views.empty()) model->views.push_back(std::make_unique<CXMILEView>());
                xmile_view_add_aux(model->views.front().get(), c, raw_name);
            }
        } else {
            xmile_note(msg_xmile_element_skipped, xml_name(c));
        }
    }
    MergeGraphicalFunctions(v.get());
    if (role != role_none) return;
    xmile_list<CXMILEParameter> &into = model ? model->variables : macro->variables;
    const CXMILEParameter *owner = v.get();
    into.push_back(std::move(v));
    for (const auto &e : owner->equations) xmile_add_lifted_calls(*e, owner, into);
}

int variable_kind(const xml_node *element)
{
    if (xml_is(element, "stock")) return 0;
    if (xml_is(element, "aux") || xml_is(element, "flow") || xml_is(element, "array") || xml_is(element, "gf")) return 1;
    return -1;
}

// An element of the variables that is no variable is noted; a module is also kept by name,
// since leaving out a module leaves out part of the model, which the user is warned of.
void not_a_variable(const xml_node *element, CXMILEPelgorModel *model)
{
    xmile_note(msg_xmile_not_variable, xml_name(element));
    if (!xml_is(element, "module")) return;
    std::string name = xml_attribute(element, "name");
    CleanXmileText(name);
    model->dropped_modules.push_back(name.empty() ? xml_name(element) : name);
}

// Appends the numbers of a point text; a NaN point is an empty entry.
void ParsePointList(const std::string &text, std::vector<std::optional<double>> &list)
{
    std::string clean = CleanPointText(text);
    if (clean.empty()) return;
    size_t pos = 0;
    for (;;) {
        size_t comma = clean.find(',', pos);
        std::string item = clean.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (item == "NaN")
            list.push_back(std::nullopt);
        else
            list.push_back(atof(item.c_str()));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
}

void SpreadXPoints(const std::string &min_text, const std::string &max_text, size_t count,
                   std::vector<std::optional<double>> &list)
{
    double min = atof(min_text.c_str()), max = atof(max_text.c_str());
    // one point has no spread: it stands at the minimum
    double step = count > 1 ? (max - min) / (double)(count - 1) : 0.0;
    for (size_t i = 0; i < count; i++) list.push_back(min + (double)i * step);
}

}  // namespace

int ReadXmileVariables(const xml_node *element, CXMILEPelgorModel *model, CXMILEMacro *macro)
{
    if (!xml_is(element, "variables")) {
        int kind = variable_kind(element);
        if (kind < 0) {
            not_a_variable(element, model);
            return 0;
        }
        ReadXmileVariable(element, kind, model, macro);
        return 1;
    }
    int count = 0;
    for (const xml_node *c = xml_first_child(element); c; c = xml_next(c)) {
        int kind = variable_kind(c);
        if (kind < 0) {
            not_a_variable(c, model);
            continue;
        }
        ReadXmileVariable(c, kind, model, macro);
        count++;
    }
    return count;
}

void ReadXmileGraphicalFunction(CXMILEParameter *variable, const xml_node *gf, const std::string &element)
{
    auto table = std::make_unique<CXMILELookupTable>(element);
    for (const xml_node *c = xml_first_child(gf); c; c = xml_next(c)) {
        if (xml_is(c, "xscale")) {
            table->x_min = xml_attribute(c, "min");
            table->x_max = xml_attribute(c, "max");
        } else if (xml_is(c, "yscale")) {
            table->y_min = xml_attribute(c, "min");
            table->y_max = xml_attribute(c, "max");
        } else if (xml_is(c, "ypts")) {
            table->y_points = xml_content(c);
        } else if (xml_is(c, "xpts")) {
            table->x_points = xml_content(c);
        } else {
            xmile_note(msg_xmile_lookup_element_skipped, xml_name(c));
        }
    }
    ParseLookupPoints(table.get());
    variable->lookup_tables.push_back(std::move(table));
}

void ParseLookupPoints(CXMILELookupTable *table)
{
    table->x_values.clear();
    table->y_values.clear();
    table->consistent = 0;
    ParsePointList(table->y_points, table->y_values);
    if (table->y_values.empty()) {
        xmile_note(msg_xmile_lookup_no_points);
        return;
    }
    if (table->x_points.empty())
        SpreadXPoints(table->x_min, table->x_max, table->y_values.size(), table->x_values);
    else
        ParsePointList(table->x_points, table->x_values);
    table->consistent = table->x_values.size() == table->y_values.size();
}

std::string CleanPointText(const std::string &text)
{
    std::string t = text;
    size_t open = t.find('['), close = t.find(']');
    if (open != std::string::npos && close != std::string::npos) {
        std::string piece = close > open ? t.substr(open, close - open) : t.substr(open);
        for (size_t at; !piece.empty() && (at = t.find(piece)) != std::string::npos;) t.erase(at, piece.size());
    }
    std::string out;
    for (char c : t)
        if ((c != '\0' && strchr("+,-.NaeE", c)) || (c >= '0' && c <= '9')) out += c;
    if (!out.empty() && out.front() == ',') out.erase(0, 1);
    if (!out.empty() && out.back() == ',') out.pop_back();
    return out;
}

std::string GetLookupText(const CXMILELookupTable *table)
{
    std::string text = "(";
    bool any = false;
    for (size_t i = 0; i < table->x_values.size() && i < table->y_values.size(); i++) {
        const std::optional<double> &x = table->x_values[i], &y = table->y_values[i];
        if (!x || !y) {
            report(0, msg_info, "XMILE : NaN found in lookup table, ignoring");
            continue;
        }
        text += "(" + xmile_number_text(*x) + "," + xmile_number_text(*y) + "),";
        any = true;
    }
    if (any) text.pop_back();
    return text + ")";
}

void MergeGraphicalFunctions(CXMILEParameter *v)
{
    size_t g = v->lookup_tables.size(), e = v->equations.size();
    if (g == 0 || e >= 2) return;
    std::string taken;
    std::unique_ptr<CXMILEEquation> first;
    if (e == 1) {
        first = std::move(v->equations.front());
        first->LiftWholeCall();
        taken = first->text;
        v->equations.clear();
    }
    for (const auto &table : v->lookup_tables) {
        std::string text;
        if (table->consistent && taken.empty()) {
            text = GetLookupText(table.get());
            v->kind = 2;
        } else if (table->consistent) {
            text = "WITH LOOKUP(" + taken + "," + GetLookupText(table.get()) + " )";
        }
        v->equations.push_back(translated_equation(v, text, table->element));
    }
    // the taken equation's helpers and refusal go with the first merged one
    if (first && !v->equations.empty()) v->equations.front()->notes = std::move(first->notes);
}

void xmile_add_lifted_calls(const CXMILEEquation &e, const CXMILEParameter *owner, xmile_list<CXMILEParameter> &into)
{
    for (const xmile_lifted_call &call : e.notes.lifted) {
        std::string raw = call.name.substr(1, call.name.size() - 2);
        auto helper = std::make_unique<CXMILEParameter>(owner ? owner->owner_model : nullptr, raw, 1,
                                                         owner ? owner->owner : nullptr, owner ? owner->in_macro : 1);
        if (owner) helper->dimensions = owner->dimensions;
        helper->equations.push_back(translated_equation(helper.get(), call.text, e.element));
        into.push_back(std::move(helper));
    }
}
