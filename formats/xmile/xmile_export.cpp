// The XMILE export writer. The model is read through the text-list queries, stock
// equations through the equation editors' edit block and split; equations are turned into
// XMILE's spelling, with underscores for blanks in names. A stock's rate must be a signed
// sum of plain names to become XMILE inflows and outflows; any other rate goes into one
// extra auxiliary, named after the stock, that is the stock's only inflow, so that nothing
// an equation uses is dropped.
#include "formats/xmile/xmile_export.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_tokens.h"
#include "engine/model/display_names.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/writer.h"
#include "engine/model/symbol_table.h"
#include "engine/model/builtin_table.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"
#include "engine/sim/run_driver.h"
#include "engine/model/edited_block.h"
#include "formats/xmile/xmile_export_equations.h"
#include "formats/xmile/xmile_queries.h"
#include "formats/xmile/xmile_readers.h"

namespace {

// What the export changes in the engine, put back on every path out.
class export_settings_scope {
public:
    export_settings_scope()
        : printf_(text_path.output_printf), indent_(text_path.output_indent), width_(text_path.output_width),
          spacing_(text_path.docprint_spacing)
    {
    }
    ~export_settings_scope()
    {
        text_path.output_printf = printf_;
        text_path.output_indent = indent_;
        text_path.output_width = width_;
        text_path.docprint_spacing = spacing_;
    }

private:
    name_form_scope names_{name_form_underscores};
    output_printf_fn printf_;
    int32_t indent_, width_;
    uint8_t spacing_;
    edited_block_scope block_{edited_block()};  // the editors' block comes back as it was
};

enum export_kind { kind_stock, kind_aux, kind_lookup };

std::vector<std::string> text_list(const char *buffer, int size)
{
    std::vector<std::string> out;
    for (int at = 0; at < size && buffer[at];) {
        out.emplace_back(buffer + at);
        at += (int)out.back().size() + 1;
    }
    return out;
}

// Every text of one attribute of a variable; empty for a name the model does not know.
std::vector<std::string> attribute_texts(model_hnd model, const std::string &name, int mode)
{
    int size = get_variable_attribute(name.c_str(), mode, nullptr, 0, model);
    if (size <= 1) return {};
    std::vector<char> buffer((size_t)size + 2);
    get_variable_attribute(name.c_str(), mode, buffer.data(), size + 2, model);
    return text_list(buffer.data(), size + 2);
}

std::string first_text(model_hnd model, const std::string &name, int mode)
{
    std::vector<std::string> texts = attribute_texts(model, name, mode);
    return texts.empty() ? "" : texts.front();
}

std::vector<std::string> class_names(model_hnd model, int var_class)
{
    int size = list_variable_names("*", var_class, nullptr, 0, model);
    std::vector<char> buffer((size_t)size + 2);
    list_variable_names("*", var_class, buffer.data(), size + 2, model);
    return text_list(buffer.data(), size + 2);
}

std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// An equation as one line: the writer's line breaks and indent tabs become one blank.
std::string one_line(const std::string &text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!blank) out += ' ';
            blank = true;
            continue;
        }
        out += c;
        blank = c == ' ';
    }
    return out;
}

// Where the right side of an equation text begins: after its first "=" outside quotes and
// brackets, or after the "==" of a constant that cannot be changed; npos when there is
// none. *equals gets the position of the "=".
size_t right_side_start(const std::string &text, size_t *equals = nullptr)
{
    bool quoted = false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[' || c == '(') depth++;
        if (c == ']' || c == ')') depth--;
        if (c == '=' && depth == 0) {
            if (equals) *equals = i;
            return i + 1 < text.size() && text[i + 1] == '=' ? i + 2 : i + 1;
        }
    }
    return std::string::npos;
}

// The inflow and outflow names of a rate that is a signed sum of names (each name may
// carry a subscript list); false for any other rate. The names are as the rate writes them.
bool split_flow_names(const std::string &rate, std::vector<std::string> *inflows, std::vector<std::string> *outflows)
{
    std::vector<std::pair<bool, std::string>> terms;
    equation_token_reader reader(rate.c_str());
    if (!reader.ok()) return false;
    auto next = [&reader]() {
        tag_equation_token token = reader.next();
        while (token.code == COMMENT) token = reader.next();
        return token;
    };
    tag_equation_token t = next();
    for (;;) {
        bool minus = false;
        if (t.code == PLUS || t.code == MINUS) {
            minus = t.code == MINUS;
            t = next();
        }
        // a name that needs quotes is no XMILE flow name
        if (t.code != NAME || t.chars.empty() || t.chars[0] == '"') return false;
        terms.emplace_back(minus, t.chars);
        t = next();
        if (t.code == LEFT_BRACKET) {
            int depth = 1;
            while (depth > 0) {
                t = next();
                if (t.code == 0) return false;
                if (t.code == LEFT_BRACKET) depth++;
                if (t.code == RIGHT_BRACKET) depth--;
            }
            t = next();
        }
        if (t.code == 0) break;
        if (t.code != PLUS && t.code != MINUS) return false;
    }
    for (const auto &term : terms) (term.first ? outflows : inflows)->push_back(term.second);
    return true;
}

// The points of a lookup definition text (the part after its name): the range in
// brackets is passed over, then the numbers pair up as x and y.
bool lookup_points(const std::string &text, std::vector<double> *xs, std::vector<double> *ys)
{
    size_t open = text.find('(');
    if (open == std::string::npos) return false;
    size_t at = open + 1;
    size_t first = text.find_first_not_of(" \t\n", at);
    if (first != std::string::npos && text[first] == '[') {
        size_t close = text.find(']', first);
        if (close == std::string::npos) return false;
        at = close + 1;
    }
    // points in parentheses pair up; a plain list is all x values, then all y values
    size_t next = text.find_first_not_of(" \t\n,", at);
    bool pairs = next != std::string::npos && text[next] == '(';
    std::vector<double> numbers;
    const char *p = text.c_str() + at;
    while (*p) {
        // a sign may stand apart from its number, as in "- 2"
        const char *digits = p;
        bool minus = *p == '-';
        if (*p == '-' || *p == '+')
            for (digits = p + 1; *digits == ' ' || *digits == '\t' || *digits == '\n';) digits++;
        if (isdigit((unsigned char)*digits) || (*digits == '.' && isdigit((unsigned char)digits[1]))) {
            char *end = nullptr;
            double value = strtod(digits, &end);
            if (end != digits) {
                numbers.push_back(minus ? -value : value);
                p = end;
                continue;
            }
        }
        p++;
    }
    if (numbers.size() % 2 != 0) return false;
    size_t n = numbers.size() / 2;
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < n; i++)
        points.emplace_back(pairs ? numbers[2 * i] : numbers[i], pairs ? numbers[2 * i + 1] : numbers[n + i]);
    // the engine keeps a lookup's points in the order of x
    std::stable_sort(points.begin(), points.end(),
                     [](const std::pair<double, double> &a, const std::pair<double, double> &b) { return a.first < b.first; });
    for (const auto &point : points) {
        xs->push_back(point.first);
        ys->push_back(point.second);
    }
    return true;
}

std::string element_name(const std::string &name)
{
    std::string out;
    for (char c : name)
        if (c != '"') out += c == ' ' ? '_' : c;
    return out;
}

bool same_name(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char x = a[i] == '_' ? ' ' : a[i], y = b[i] == '_' ? ' ' : b[i];
        if (tolower(x) != tolower(y)) return false;
    }
    return true;
}

// Whether every name is one of a variable: the run's settings and the time are no
// variables of the document (XMILE names them itself), so they cannot be flows.
bool all_variables(const std::vector<std::string> &names)
{
    for (const std::string &name : names)
        for (const char *setting : {"TIME STEP", "INITIAL TIME", "FINAL TIME", "SAVEPER", builtin_time_name()})
            if (same_name(name, setting)) return false;
    return true;
}

struct export_state {
    model_hnd model;
    std::string out;
    std::string current;  // the variable being written, for the messages
    std::vector<std::string> untranslated;  // variables whose equations stay as written
    std::vector<std::string> replaced;      // whose texts had characters XML cannot hold
    std::unordered_set<std::string> written;  // names already written, as name_key gives them
    std::vector<std::string> extra_aux;  // "name\nequation" of the rate auxiliaries made for stocks
    std::vector<std::string> dropped;    // what the document cannot carry
};

void note(std::vector<std::string> &list, const std::string &name)
{
    for (const std::string &n : list)
        if (n == name) return;
    list.push_back(name);
}

// A text of the model as XML character data or attribute value: markup characters
// escaped, and what XML cannot carry at all replaced (and noted).
std::string escaped(export_state &s, const std::string &text, bool attribute)
{
    std::string safe;
    if (xml_safe_text(text, &safe)) note(s.replaced, s.current.empty() ? "the model" : s.current);
    std::string out;
    out.reserve(safe.size());
    for (char c : safe) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"' && attribute)
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// An expression in XMILE's spelling; as written, and the variable noted, when XMILE
// cannot say it.
std::string xmile_text(export_state &s, const std::string &expression)
{
    std::string out;
    if (trimmed(expression).empty()) return expression;
    if (!xmile_expression(expression, &out)) note(s.untranslated, s.current);
    return trimmed(out);
}

// A name as same_name compares it: letters folded, underscores as blanks.
std::string name_key(const std::string &name)
{
    std::string key = name;
    for (char &c : key) c = c == '_' ? ' ' : (char)tolower((unsigned char)c);
    return key;
}

bool is_written(const export_state &s, const std::string &name) { return s.written.count(name_key(name)) != 0; }

// A name for the rate auxiliary of a stock that neither the model nor the export uses.
std::string rate_aux_name(export_state &s, const std::string &stock)
{
    std::string base = element_name(stock) + "_rate";
    for (int n = 1;; n++) {
        std::string name = n == 1 ? base : base + "_" + std::to_string(n);
        bool taken = find_symbol(s.model, scratch_strdup(name.c_str()), 0) != 0 || is_written(s, name);
        for (const std::string &e : s.extra_aux)
            if (same_name(e.substr(0, e.find('\n')), name)) taken = true;
        if (!taken) return name;
    }
}

void write_flows(export_state &s, const char *tag, const std::vector<std::string> &names)
{
    for (const std::string &n : names)
        s.out += std::string("\t\t\t\t\t<") + tag + ">\n\t\t\t\t\t" + escaped(s, element_name(n), false) + "\n\t\t\t\t\t</" +
                 tag + ">\n";
}

// One equation of a level as the equation editors split it: for an INTEG the name, the
// subscript when it has one, the rate and the initial value.
struct split_equation {
    std::string text;
    std::vector<std::string> parts;
    int level = 0;

    bool is_integ() const { return level && parts.size() >= 3 && parts.size() <= 4; }
};

// The level's equations as the equation editors load them. The editors' block is lent to
// edited_block() meanwhile, so that no name can be made while the texts are read; empty for a
// name the model does not know.
std::vector<split_equation> level_equations(export_state &s, const std::string &name)
{
    uint32_t sym = find_symbol(s.model, scratch_strdup(name.c_str()), 0);
    if (!sym) return {};
    intptr_t slot = reinterpret_cast<intptr_t>(edit_block_create());
    if (!slot) return {};
    set_edited_block(slot);
    tag_seq_head header{};
    load_variable_into_edit_block(s.model, sym, &header, &slot);
    tag_hblk_head **block = reinterpret_cast<tag_hblk_head **>(slot);
    *seq_head(block) = header;
    std::vector<split_equation> equations(header.neq);
    for (uint32_t i = 0; i < header.neq; i++) {
        seq_head(block)->current_equation = static_cast<int32_t>(i);
        equations[i].text = seq_equation_text(block, i);
        load_equation_into_editor(seq_head(block), equations[i].text.c_str(), 0, &equations[i].parts,
                                  &equations[i].level);
    }
    set_edited_block(0);
    edit_block_free(&slot);
    return equations;
}

// The stock's equations: each INTEG splits into its flows and its initial value, inside an
// element wrapper when the equation is written for subscripts.
void write_stock_equations(export_state &s, const std::string &name, const std::vector<split_equation> &equations)
{
    for (const split_equation &eq : equations) {
        size_t n = eq.parts.size();
        if (!eq.is_integ()) {
            // no INTEG the editors can split: its right side as it stands
            std::string text = one_line(eq.text);
            size_t from = right_side_start(text);
            std::string right = trimmed(from == std::string::npos ? text : text.substr(from));
            s.out += "\t\t\t\t\t<eqn>\n\t\t\t\t\t" + escaped(s, xmile_text(s, right), false) + "\n\t\t\t\t\t</eqn>\n";
            continue;
        }
        std::string rate = trimmed(one_line(eq.parts[n - 2])), initial = trimmed(one_line(eq.parts[n - 1]));
        if (n == 4) s.out += "\t\t\t\t<element subscript = \"" + escaped(s, eq.parts[1], true) + "\">\n";
        std::vector<std::string> inflows, outflows;
        if (!split_flow_names(rate, &inflows, &outflows) || !all_variables(inflows) || !all_variables(outflows)) {
            // a compound rate lives in an auxiliary of its own, the stock's only inflow
            std::string aux = rate_aux_name(s, name);
            s.extra_aux.push_back(aux + "\n" + xmile_text(s, rate));
            inflows.assign(1, aux);
            outflows.clear();
        }
        s.out += "\t\t\t\t\t<eqn>\n\t\t\t\t\t" + escaped(s, xmile_text(s, initial), false) + "\n\t\t\t\t\t</eqn>\n";
        write_flows(s, "inflow", inflows);
        write_flows(s, "outflow", outflows);
        if (n == 4) s.out += "\t\t\t\t</element>\n";
    }
}

// A lookup definition text (the part after the name) as a gf element; nothing for a text
// whose numbers do not pair up.
void write_graphical_function(export_state &s, const std::string &text)
{
    std::vector<double> xs, ys;
    if (!lookup_points(text, &xs, &ys)) {
        note(s.untranslated, s.current);
        return;
    }
    std::string x, y;
    for (size_t i = 0; i < xs.size(); i++) {
        x += (i ? "," : "") + xmile_number_text(xs[i]);
        y += (i ? "," : "") + xmile_number_text(ys[i]);
    }
    s.out += "<gf>\n<xpts>" + x + "</xpts>\n<ypts>" + y + "</ypts>\n</gf>\n";
}

// The input and the points of a right-hand side that is one WITH LOOKUP call, as the
// equation writer prints it: "WITH LOOKUP(input, (points))"; false for anything else.
bool with_lookup_parts(const std::string &right, std::string *input, std::string *points)
{
    std::string text = trimmed(right);
    size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')') return false;
    std::string head = trimmed(text.substr(0, open));
    for (char &c : head) c = c == '_' ? ' ' : (char)toupper((unsigned char)c);
    if (head != "WITH LOOKUP") return false;
    int depth = 0;
    bool quoted = false;
    for (size_t i = open; i + 1 < text.size(); i++) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') depth++;
        if (c == ')' || c == ']') depth--;
        if (depth == 0) return false;  // the call ends before the text does
        if (c == ',' && depth == 1) {
            *input = trimmed(text.substr(open + 1, i - open - 1));
            std::string rest = trimmed(text.substr(i + 1, text.size() - i - 2));
            if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
            *points = rest.substr(1, rest.size() - 2);
            return true;
        }
    }
    return false;
}

void write_variable(export_state &s, const std::string &name, export_kind kind)
{
    s.current = name;
    std::vector<split_equation> level;
    if (kind == kind_stock) {
        level = level_equations(s, name);
        // a level that no INTEG defines (a delay or smooth of the n-th order, a fixed
        // delay) is an XMILE function of an aux: a stock would only hold its initial value
        bool integ = false;
        for (const split_equation &eq : level) integ = integ || eq.is_integ();
        if (!integ && !level.empty()) kind = kind_aux;
    }
    const char *tag = kind == kind_stock ? "stock" : "aux";
    s.out += std::string("\t\t\t<") + tag + " name=\"" + escaped(s, element_name(name), true) + "\">\n";
    s.out += "\t\t\t\t<units>" + escaped(s, first_text(s.model, name, 1), false) + "</units>\n";
    s.out += "\t\t\t\t<doc>" + escaped(s, first_text(s.model, name, 2), false) + "</doc>\n";
    std::string subscripts = first_text(s.model, name, 8);
    if (!subscripts.empty()) {
        if (subscripts.front() == '[') subscripts.erase(0, 1);
        if (!subscripts.empty() && subscripts.back() == ']') subscripts.pop_back();
        s.out += "\t\t\t\t<dimensions>\n";
        size_t pos = 0;
        for (;;) {
            size_t comma = subscripts.find(',', pos);
            s.out += "\t\t\t\t<dim name=\"" + escaped(s, subscripts.substr(pos, comma - pos), true) + "\" />\n";
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        s.out += "\t\t\t\t</dimensions>\n";
    }
    if (kind == kind_stock) {
        write_stock_equations(s, name, level);
        s.out += "\t\t\t</stock>\n";
        return;
    }
    for (const std::string &raw : attribute_texts(s.model, name, 3)) {
        std::string text = one_line(raw);
        size_t from = right_side_start(text);
        if (kind == kind_lookup && from == std::string::npos) {
            write_graphical_function(s, text);
            continue;
        }
        std::string right = from == std::string::npos ? text : text.substr(from);
        right.erase(right.find_last_not_of(" \t") + 1);
        std::string input, points;
        if (with_lookup_parts(right, &input, &points)) {
            // the lookup applied to the input: XMILE's eqn and gf of one aux
            s.out += "\t\t\t\t\t<eqn>" + escaped(s, xmile_text(s, input), false) + "\t\t\t\t\t</eqn>\n";
            write_graphical_function(s, "(" + points + ")");
            continue;
        }
        s.out += "\t\t\t\t\t<eqn>" + escaped(s, xmile_text(s, right), false) + "\t\t\t\t\t</eqn>\n";
    }
    s.out += std::string("\t\t\t</") + tag + ">\n";
}

void write_class(export_state &s, const std::vector<std::string> &names, export_kind kind)
{
    for (const std::string &name : names) {
        if (name.empty() || name[0] == '#' || is_written(s, name)) continue;
        s.written.insert(name_key(name));
        write_variable(s, name, kind);
    }
}

// The right side of a control variable's first equation, or "".
std::string control_value(model_hnd model, const char *name)
{
    std::string text = one_line(first_text(model, name, 3));
    // the value starts with the blank after the "="
    size_t equals = text.find(" = ");
    size_t from = equals != std::string::npos ? equals + 2 : text.find('=');
    if (from == std::string::npos) return "";
    std::string value = text.substr(from + (equals == std::string::npos ? 1 : 0));
    value.erase(value.find_last_not_of(" \t") + 1);
    return value;
}

// The names between the parentheses of a macro header such as "name(a, b : out)": the
// inputs, and after a colon the further outputs.
void macro_header_names(const std::string &header, std::vector<std::string> *inputs, std::vector<std::string> *outputs)
{
    size_t open = header.find('('), close = header.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return;
    std::vector<std::string> *list = inputs;
    std::string name;
    for (size_t i = open + 1; i <= close; i++) {
        char c = header[i];
        if (c == ',' || c == ':' || i == close) {
            if (!trimmed(name).empty()) list->push_back(trimmed(name));
            name.clear();
            if (c == ':') list = outputs;
            continue;
        }
        name += c;
    }
}

// Every macro the model defines (the library's aside) as an XMILE macro: its inputs as
// parms, the equation of its own name as its eqn, its other equations as its variables.
// A macro with outputs beyond its own name, or a stock inside, cannot be said in XMILE
// and is noted.
void write_macros(export_state &s)
{
    model_hnd model = s.model;
    std::vector<uint32_t> macros;
    tag_model_block *head = model_head(model);
    for (int32_t i = 0; head->sorted_symbols && i < head->symbol_count; i++) {
        const tag_sym_entry *entry = sym_entry(model, head->sorted_symbols[i]);
        if (entry && entry->name && entry->type == MACRO && !(entry->flags & sym_flag_library_macro) && entry->units)
            macros.push_back(head->sorted_symbols[i]);
    }
    for (uint32_t macro : macros) {
        std::string name = symbol_name_text(model, macro);
        s.current = name;
        uint32_t record_off = sym_entry(model, macro)->units;
        void *saved_record = parse_state.macro_record;
        parse_state.macro_record = hblk_ptr(model_head(model)->equation_heap, record_off);
        uint32_t first = sym_entry(model, macro)->first_equation;
        std::string header = first ? one_line(equation_record_text(model, first)) : name;
        std::vector<std::string> equations;
        uint32_t entries = static_cast<tag_macro_header *>(parse_state.macro_record)->entries;
        for (uint32_t i = 0; i < entries; i++) {
            // the record lives in the equation heap: found again for every entry
            parse_state.macro_record = hblk_ptr(model_head(model)->equation_heap, record_off);
            uint32_t eq = macro_record_entry(static_cast<tag_macro_header *>(parse_state.macro_record), i)->equation;
            for (; eq; eq = equation_record(model, eq)->next) equations.push_back(one_line(equation_record_text(model, eq)));
        }
        parse_state.macro_record = saved_record;

        std::vector<std::string> inputs, outputs;
        macro_header_names(header, &inputs, &outputs);
        if (!outputs.empty()) note(s.untranslated, name);
        std::string value, variables;
        for (const std::string &text : equations) {
            size_t equals = 0, from = right_side_start(text, &equals);
            if (from == std::string::npos) {
                note(s.untranslated, name);
                continue;
            }
            std::string left = trimmed(text.substr(0, equals)), right = trimmed(text.substr(from));
            if (same_name(left, element_name(name))) {
                value = xmile_text(s, right);
                continue;
            }
            variables += "\t\t\t<aux name=\"" + escaped(s, element_name(left), true) + "\">\n";
            variables += "\t\t\t\t<eqn>" + escaped(s, xmile_text(s, right), false) + "</eqn>\n\t\t\t</aux>\n";
        }
        s.out += "\t<macro name=\"" + escaped(s, element_name(name), true) + "\">\n";
        for (const std::string &input : inputs) s.out += "\t\t<parm>" + escaped(s, element_name(input), false) + "</parm>\n";
        s.out += "\t\t<eqn>" + escaped(s, value, false) + "</eqn>\n";
        if (!variables.empty()) s.out += "\t\t<variables>\n" + variables + "\t\t</variables>\n";
        s.out += "\t</macro>\n";
    }
    s.current.clear();
}

void write_document(export_state &s)
{
    model_hnd model = s.model;
    s.out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    s.out += "<xmile version=\"1.0\" xmlns=\"http://docs.oasis-open.org/xmile/ns/XMILE/v1.0\">\n";
    s.out += "\t<header>\n\t\t<product version=\"1.0\" lang=\"en\">Pelgor</product>\n";
    s.out += "\t\t<vendor>Mirelth Systems, Inc.</vendor>\n";
    s.out += "\t\t<created>\n\t\t</created>\n\t\t<modified>\n\t\t</modified>\n\t\t<name>\n\t\t</name>\n";
    s.out += "\t\t<caption>\n\t\t</caption>\n\t</header>\n";

    std::string time_units = first_text(model, builtin_time_name(), 1);
    if (time_units.empty()) time_units = first_text(model, "INITIAL TIME", 1);
    const tag_run_request *request = model_run_request(model);
    // the engine runs RK2 (4) as Euler
    const char *method = request && request->integration == 1 ? "RK4" : "Euler";
    s.out += std::string("\t<sim_specs method=\"") + method + "\" time_units=\"" + escaped(s, time_units, true) + "\">\n";
    s.current = "INITIAL TIME";
    s.out += "\t\t<start>" + escaped(s, xmile_text(s, control_value(model, "INITIAL TIME")), false) + "</start>\n";
    s.current = "FINAL TIME";
    s.out += "\t\t<stop>" + escaped(s, xmile_text(s, control_value(model, "FINAL TIME")), false) + "</stop>\n";
    s.current = "TIME STEP";
    std::string dt = xmile_text(s, control_value(model, "TIME STEP"));
    s.out += "\t\t<dt>" + escaped(s, dt, false) + "</dt>\n";
    // the save step as a value: a SAVEPER of TIME STEP is the dt written above
    s.current = "SAVEPER";
    std::string saveper = trimmed(control_value(model, "SAVEPER"));
    if (!saveper.empty()) {
        saveper = same_name(saveper, "TIME STEP") ? dt : xmile_text(s, saveper);
        s.out += "\t\t<save_step>" + escaped(s, saveper, false) + "</save_step>\n";
    }
    s.out += "\t</sim_specs>\n";
    s.current.clear();

    std::vector<std::string> ranges = class_names(model, 8);
    if (!ranges.empty()) {
        s.out += "\t<dimensions>\n";
        for (const std::string &range : ranges) {
            s.out += "\t\t<dim name=\"" + escaped(s, range, true) + "\">\n";
            for (const std::string &element : attribute_texts(model, range, 9))
                s.out += "\t\t\t<elem name=\"" + escaped(s, element, true) + "\" />\n";
            s.out += "\t\t</dim>\n";
        }
        s.out += "\t</dimensions>\n";
    }

    s.out += "\t<model>\n\t\t<variables>\n";
    // the control variables are never variables of the document, in any spelling
    for (const char *control : {"TIME STEP", "SAVEPER", "INITIAL TIME", "FINAL TIME"})
        s.written.insert(name_key(control));
    // XMILE's own names of the settings, which the equations now use: a variable by one of
    // them is that setting under another name (a converted model defines DT so), or it
    // would be taken for the setting and cannot be written
    const std::pair<const char *, const char *> setting_names[] = {
        {"DT", "TIME STEP"}, {"STARTTIME", "INITIAL TIME"}, {"STOPTIME", "FINAL TIME"}};
    for (const auto &[xmile, setting] : setting_names) {
        if (first_text(model, xmile, 3).empty()) continue;
        s.written.insert(name_key(xmile));
        if (!same_name(trimmed(control_value(model, xmile)), setting)) s.dropped.push_back(xmile);
    }
    write_class(s, class_names(model, 1), kind_stock);
    write_class(s, class_names(model, 2), kind_aux);
    write_class(s, class_names(model, 6), kind_lookup);
    write_class(s, class_names(model, 5), kind_aux);
    write_class(s, class_names(model, 12), kind_aux);
    // values an equation may use: initial-value variables and unchangeable constants
    write_class(s, class_names(model, 4), kind_aux);
    std::vector<std::string> unchangeable;
    for (const std::string &name : class_names(model, 0)) {
        uint32_t sym = find_symbol(model, scratch_strdup(name.c_str()), 0);
        if (sym && sym_entry(model, sym)->type == UNCHANGABLE_CONSTANT) unchangeable.push_back(name);
    }
    write_class(s, unchangeable, kind_aux);
    for (const std::string &extra : s.extra_aux) {
        std::string name = extra.substr(0, extra.find('\n'));
        s.out += "\t\t\t<aux name=\"" + escaped(s, name, true) + "\">\n\t\t\t\t<units></units>\n\t\t\t\t<doc></doc>\n";
        s.out += "\t\t\t\t\t<eqn>" + escaped(s, extra.substr(extra.find('\n') + 1), false) + "\t\t\t\t\t</eqn>\n";
        s.out += "\t\t\t</aux>\n";
    }
    s.out += "\t\t</variables>\n\t</model>\n";
    write_macros(s);
    s.out += "</xmile>\n";

    // what the document cannot carry, named once
    for (const std::string &name : class_names(model, 3))
        if (name[0] != '#') s.dropped.push_back(name);
    tag_model_block *head = model_head(model);
    for (int32_t i = 0; head && head->sorted_symbols && i < head->symbol_count; i++) {
        const tag_sym_entry *entry = sym_entry(model, head->sorted_symbols[i]);
        if (!entry || !entry->name) continue;
        int type = entry->type;
        if (type == EXG_DYNAMIC || type == DATA_RAW || type == DATA_EQ)
            s.dropped.push_back(symbol_name_text(model, head->sorted_symbols[i]));
        head = model_head(model);
    }
}

}  // namespace

int export_xmile_model(model_hnd model, const char *path)
{
    if (!model_head(model) || !path || !*path) return 0;
    export_settings_scope settings;
    export_state s;
    s.model = model;
    write_document(s);
    auto say = [](const std::vector<std::string> &names, int message) {
        if (names.empty()) return;
        std::string list;
        for (const std::string &n : names) list += (list.empty() ? "" : ", ") + n;
        report(0, msg_info, GetResourceString(message), list.c_str());
    };
    say(s.dropped, msg_xmile_export_dropped);
    say(s.untranslated, msg_xmile_export_untranslated);
    say(s.replaced, msg_xmile_export_replaced);
    char *temp_path = nullptr;
    FILE *file = temp_file_open(path, &temp_path);
    if (!file) {
        int error = errno;
        report(0, msg_box_error, GetResourceString(msg_cannot_create_file), path, system_reason(error));
        return 0;
    }
    std::string temp = temp_path;
    errno = 0;
    bool written = fwrite(s.out.data(), 1, s.out.size(), file) == s.out.size();
    written = fflush(file) == 0 && written;
    written = fclose(file) == 0 && written;
    int error = errno;  // of the call that failed
    if (!written) temp_file_discard(temp.c_str());
    // the rename keeps the file's mode and removes the temporary when it fails
    if (written && !temp_file_replace(temp.c_str(), path)) {
        written = false;
        error = errno;
    }
    if (!written) {
        report(0, msg_box_error, GetResourceString(msg_cannot_write_file), path, system_reason(error));
        return 0;
    }
    return 1;
}
