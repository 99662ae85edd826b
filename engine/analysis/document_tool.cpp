// The Document tool: the model's documentation as text, variable by variable: equations,
// units and range, comments, causes and uses, in model, symbol-table, group or dependency
// order, with groups as banners and an optional numbering and alphabetic index.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/stored_text.h"
#include "engine/model/units_check.h"
#include "engine/model/uses_tables.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/tool_operations.h"
#include "engine/analysis/var_uses.h"

namespace {

constexpr uint16_t flag_view = 0x0004;
constexpr uint16_t flag_listed = 0x0008;
constexpr uint16_t flag_visited = 0x0010;
constexpr uint16_t flag_hidden = 0x2000;
constexpr uint16_t flag_unlisted_macro = 0x4000;
constexpr int file_kind_text = 3;
constexpr uint32_t value_time_byte = 344;
constexpr int32_t min_line_width = 20;
constexpr int32_t max_line_width = 10000;

struct tag_document {
    model_hnd model;
    uint32_t time_symbol;  // the model's Time, looked up once
    const tag_document_settings *s;
    int scope;
    bool to_file;
    int base, second, third;  // indents
    bool causes_wanted, uses_wanted;
    // a macro call for its outputs: the preference's, but a listing of the model walks
    // through every call, so that each variable is documented as the model computes it
    bool macro_internals;
    std::vector<uint32_t> list;
    std::vector<int32_t> numbers;  // by position in list; 0 none
    char number_format[32];  // "(%N.Nd)" for up to ten digits, with room to spare
    // Workbench scope: the variable's element names, the variables its equations use, and
    // the first display run (-1 none) whose values are shown at the model's value time.
    std::vector<std::string> elements;
    std::vector<uint32_t> causes;
    int run;
    double value_time;
};

tag_sym_entry *entry(const tag_document &d, uint32_t sym) { return sym_entry(d.model, sym); }

bool qualifies(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!e || !e->name) return false;
    if (d.scope >= 4 && !(e->flags & flag_view)) return false;
    if (e->type == STRING_VARIABLE) return true;
    return e->first_equation && !(e->flags & (flag_hidden | flag_listed));
}

void add(tag_document &d, uint32_t sym)
{
    d.list.push_back(sym);
    if (tag_sym_entry *e = entry(d, sym)) e->flags |= flag_listed;
}

// The place of a symbol in the model text: its first equation's line and, for equations
// read from no file, the equation's place in the heap, which follows the parse order.
// Groups go just before their first member. A line past a billion, which only a damaged
// file gives, counts as that billion, so that every key stays below INT64_MAX.
int64_t equation_key(const tag_document &d, uint32_t eq)
{
    const int64_t line = std::min<uint32_t>(equation_record(d.model, eq)->line, (1u << 30) - 1);
    return ((line << 32) | eq) * 2;
}

int64_t position_key(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (e->type == GROUP) {
        int64_t best = INT64_MAX;
        tag_model_block *mb = model_head(d.model);
        for (int32_t i = 0; i < mb->symbol_count; i++) {
            tag_sym_entry *m = entry(d, mb->sorted_symbols[i]);
            if (m && m->group == sym && m->type != GROUP && m->first_equation) {
                int64_t k = equation_key(d, m->first_equation);
                if (k < best) best = k;
            }
        }
        return best == INT64_MAX ? best : best - 1;
    }
    if (!e->first_equation) return INT64_MAX;
    return equation_key(d, e->first_equation);
}

void sort_by_key(int64_t *keys, uint32_t *symbols, int32_t n)
{
    for (int32_t gap = n / 2; gap > 0; gap /= 2)
        for (int32_t i = gap; i < n; i++)
            for (int32_t j = i - gap; j >= 0 && keys[j] > keys[j + gap]; j -= gap) {
                std::swap(keys[j], keys[j + gap]);
                std::swap(symbols[j], symbols[j + gap]);
            }
}

// Names of the variables an expression uses (the walk of the causes tree).
void collect_names(const tag_expr_node *n, std::vector<uint32_t> &out)
{
    for (; n; n = node_next(n)) {
        int code = expr_node_code(n);
        if (code == NAME || code == VARIABLE || code == SNLIST || code == LOOKUP_MNAME)
            out.push_back(n->payload);
        else if (code < first_leaf_code)
            collect_names(node_child(n), out);
    }
}

void add_after_dependencies(tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!e || (e->flags & flag_listed) || !qualifies(d, sym)) return;
    e->flags |= flag_listed;
    if (e->type != LEVEL) {
        std::vector<uint32_t> used;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(d.model, eq)->next) {
            const tag_expr_node *root = skip_ignored_nodes(equation_nodes(d.model, eq));
            if (root) collect_names(node_next(root), used);
        }
        for (uint32_t u : used) {
            tag_sym_entry *ue = entry(d, u);
            if (ue && ue->type == FUNCTION) break;
            add_after_dependencies(d, u);
        }
    }
    d.list.push_back(sym);
}

void build_list(tag_document &d)
{
    tag_model_block *mb = model_head(d.model);
    const uint32_t root_group = mb->root_group;
    auto each = [&](auto visit) {
        for (int32_t i = 0; i < model_head(d.model)->symbol_count; i++) visit(model_head(d.model)->sorted_symbols[i]);
    };
    if (d.s->order == 0) {
        std::vector<uint32_t> symbols;
        std::vector<int64_t> keys;
        each([&](uint32_t sym) {
            tag_sym_entry *e = entry(d, sym);
            // a built-in function's library macro is the engine's, not a part of the model
            if (e && e->type == MACRO && (e->flags & flag_unlisted_macro)) return;
            bool group = e && e->type == GROUP && sym != root_group && d.scope < 4;
            if (group || qualifies(d, sym)) {
                if (!group) e->flags |= flag_listed;
                int64_t key = position_key(d, sym);
                if (group && key == INT64_MAX) return;  // a group with no variables
                symbols.push_back(sym);
                keys.push_back(key);
            }
        });
        sort_by_key(keys.data(), symbols.data(), static_cast<int32_t>(symbols.size()));
        d.list = symbols;
        return;
    }
    // Macros first (outside the view scopes); macros and Time never as variables.
    each([&](uint32_t sym) {
        tag_sym_entry *e = entry(d, sym);
        if (!e || !e->name || e->type != MACRO) return;
        if (d.scope < 4 && !(e->flags & flag_unlisted_macro)) d.list.push_back(sym);
        e->flags |= flag_listed;
    });
    if (d.s->order == 3) {
        each([&](uint32_t sym) {
            if (entry(d, sym)->type == STRING_VARIABLE && qualifies(d, sym)) add(d, sym);
        });
        auto pass = [&](bool (*wanted)(int)) {
            each([&](uint32_t sym) {
                if (wanted(entry(d, sym)->type)) add_after_dependencies(d, sym);
            });
        };
        pass([](int t) { return t == EXG || t == EXG_DYNAMIC; });
        pass([](int t) { return t == LEVEL || t == INITIAL; });
        pass([](int) { return true; });
    } else if (d.s->order == 2) {
        each([&](uint32_t g) {
            tag_sym_entry *ge = entry(d, g);
            if (!ge || ge->type != GROUP || g == root_group) return;
            d.list.push_back(g);
            each([&](uint32_t sym) {
                tag_sym_entry *e = entry(d, sym);
                if (e->group == g && e->type != GROUP && qualifies(d, sym)) add(d, sym);
            });
        });
        each([&](uint32_t sym) {
            tag_sym_entry *e = entry(d, sym);
            if (e && e->type != GROUP && qualifies(d, sym)) add(d, sym);
        });
    } else {
        d.list.clear();
        each([&](uint32_t sym) {
            if (qualifies(d, sym)) add(d, sym);
        });
    }
}

void number_list(tag_document &d)
{
    d.numbers.assign(d.list.size(), 0);
    if (!d.s->numbering) return;
    int32_t n = 0;
    for (size_t i = 0; i < d.list.size(); i++) {
        int type = entry(d, d.list[i])->type;
        if (type < FUNCTION && type != GROUP) d.numbers[i] = ++n;
    }
    int digits = 1;
    for (int32_t v = n; v >= 10; v /= 10) digits++;
    snprintf(d.number_format, sizeof d.number_format, "(%%%d.%dd)", digits + 1, digits + 1);
}

int32_t number_of(const tag_document &d, uint32_t sym)
{
    for (size_t i = 0; i < d.list.size(); i++)
        if (d.list[i] == sym) return d.numbers[i];
    return 0;
}

// Ends the open line; the next starts empty (every line begins with begin_line, so that
// an empty line holds no indent).
void new_line()
{
    text_path.output_indent = 0;
    docprintf("\n");
}

// Starts a line at indent (n > 0 blanks, n < 0 -n tabs); lines the writer wraps continue
// at the same indent.
void begin_line(int indent)
{
    int n = indent < 0 ? -indent : indent;
    for (int i = 0; i < n; i++) docprintf("%c", indent < 0 ? '\t' : ' ');
    text_path.output_indent = indent;
}

// A comment as a text block: leading and trailing white space dropped, its own line
// breaks kept, each further line at indent.
void write_text_block(const char *text, int indent)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') text++;
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' || text[n - 1] == '\r')) n--;
    for (size_t from = 0; from < n;) {
        const char *end = static_cast<const char *>(memchr(text + from, '\n', n - from));
        size_t to = end ? static_cast<size_t>(end - text) : n;
        if (from > 0) {
            new_line();
            begin_line(indent);
        }
        size_t start = from;
        if (from > 0)
            while (start < to && (text[start] == ' ' || text[start] == '\t')) start++;
        docprint_text(text + start, to - start);
        from = to + 1;
    }
}

void write_group(const tag_document &d, uint32_t sym)
{
    text_path.output_indent = 0;
    docprintf("********************************\n");
    docprintf("   %s\n", symbol_display_name(d.model, sym, 1));
    docprintf("********************************\n");
    tag_sym_entry *e = entry(d, sym);
    if (e->comment) {
        docprintf("\t\t");
        write_text_block(pool_text(model_head(d.model)->comment_pool, e->comment), 0);
        docprintf("\n");
    }
    docprintf("\n");
}

// The equations of sym; true when a line is open.
bool write_equations(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!d.s->equations) {
        docprintf("%s - ", symbol_display_name(d.model, sym, 1));
        return true;
    }
    // The workbench variable shows only the equations that apply to its elements (all
    // when none does); an equation kept only as text is shown whatever applies.
    std::vector<int32_t> applying;
    if (d.scope == 0)
        for (const std::string &element : d.elements) {
            int32_t index = document_variable_uses(d.model, element.c_str(), -1, 0);
            if (index >= 0 && std::find(applying.begin(), applying.end(), index) == applying.end())
                applying.push_back(index);
        }
    bool first = true;
    int32_t index = -1;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(d.model, eq)->next) {
        index++;
        if (!applying.empty() && std::find(applying.begin(), applying.end(), index) == applying.end() &&
            !(equation_record(d.model, eq)->text && !skip_ignored_nodes(equation_nodes(d.model, eq))))
            continue;
        if (!first) {
            new_line();
            begin_line(d.s->numbering && d.scope != 0 ? -1 : 0);
        }
        first = false;
        if (d.s->units_check && e->type != MACRO && e->type != FVAR)
            check_equation_units(d.model, eq, nullptr, 0);
        tag_eq_rec *rec = equation_record(d.model, eq);
        const tag_expr_node *root = equation_nodes(d.model, eq);
        bool has_nodes = skip_ignored_nodes(root) != nullptr;
        if (e->type != MACRO && rec->text && (d.s->text_form == 0 || !has_nodes)) {
            write_equation_text(d.model, rec->text);
        } else if (has_nodes) {
            text_path.output_indent = d.second;
            write_expression(d.model, root);
        }
    }
    return !first;
}

// Units and range; true when a line is open.
bool write_units_and_range(const tag_document &d, uint32_t sym, bool pending)
{
    tag_sym_entry *e = entry(d, sym);
    bool wrote = false;
    if (d.s->units_range && e->type != MACRO && e->type != STRING_VARIABLE && e->type != FVAR) {
        if (pending) {
            new_line();
            begin_line(d.base);
        }
        docprintf("%s", GetResourceString(msg_document_units));
        if (e->units_text && (d.s->text_form == 0 || !e->units))
            write_equation_text(d.model, e->units_text);
        else if (e->units)
            write_units(d.model, e->units);
        else
            docprintf("**undefined**");
        wrote = true;
        const float missing = static_cast<float>(missing_value);
        if (e->range_min != missing || e->range_max != missing || e->range_step > 0) {
            docprintf(" [");
            if (e->range_min != missing) docprintf("%g,", static_cast<double>(e->range_min));
            else docprintf("?,");
            if (e->range_max != missing) docprintf("%g", static_cast<double>(e->range_max));
            else docprintf("?");
            if (e->range_step > 0) docprintf(",%g", static_cast<double>(e->range_step));
            docprintf("]");
        }
    }
    if (wrote || pending) new_line();
    return false;
}

void write_comment_of(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!d.s->comments || !e->comment) return;
    const char *comment = pool_text(model_head(d.model)->comment_pool, e->comment);
    begin_line(d.base);
    if (d.s->wrapped_comments) {
        wrap_equation_line(10, collapse_spaces(scratch_strdup(comment)), 2, 0);
    } else {
        docprintf("\t\t");
        write_text_block(comment, d.base);
    }
    new_line();
    if (d.to_file) new_line();
}

// One name of a causes or uses list with its number and, when asked, its comment.
void write_related(const tag_document &d, uint32_t sym, bool with_comment, int indent)
{
    begin_line(indent);
    int32_t number = d.scope != 0 ? number_of(d, sym) : 0;
    if (number) docprintf(d.number_format, number);
    const char *name = symbol_display_name(d.model, sym, 1);
    docprintf(" %s", name);
    tag_sym_entry *e = entry(d, sym);
    if (with_comment && e && e->comment) {
        docprintf(" - ");
        const char *c = pool_text(model_head(d.model)->comment_pool, e->comment);
        wrap_equation_line(static_cast<int>(strlen(name)) + 10, collapse_spaces(scratch_strdup(c)), 2, 0);
    }
    new_line();
}

// The subscript part of an element name ("[a,b]"), or "" for a plain name.
const char *subscripts_of(const std::string &element)
{
    size_t bracket = element.find('[');
    return bracket == std::string::npos ? "" : element.c_str() + bracket;
}

// The values of sym's elements in the first display run that the values flags select,
// after the name on its line; a lookup's points go on lines of their own. True when the
// line was ended.
bool write_values(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!e || d.run < 0) return false;
    char **names = nullptr;
    int32_t n = expand_subscript_elements(d.model, sym, &names, 1);
    if (e->type == LOOKUP) {
        if (!d.s->values_constants) return false;
        int64_t room = std::max<int64_t>(run_max_lookup_points(d.run), 1);
        std::vector<float> x(room), y(room);
        new_line();
        for (int32_t i = 0; i < n; i++) {
            begin_line(d.third);
            docprintf("%s ( ", subscripts_of(names[i]));
            int64_t points = read_run_lookup(names[i], d.run, x.data(), y.data(), room);
            if (points <= 0) docprintf(" -- )");
            for (int64_t p = 0; p < points; p++)
                docprintf("(%g,%g) ", static_cast<double>(x[p]), static_cast<double>(y[p]));
            if (points > 0) docprintf(")");
            new_line();
        }
        return true;
    }
    bool constant = e->type == CONSTANT || e->type == UNCHANGABLE_CONSTANT;
    if (constant ? !d.s->values_constants : !(e->type <= INITIAL && d.s->values_other)) return false;
    const char *time_name = symbol_display_name(d.model, d.time_symbol, 0);
    for (int32_t i = 0; i < n; i++) {
        if (i > 0) docprintf(", ");
        double v = missing_value;
        if (run_value_at_time(names[i], time_name, d.run, &v, &d.value_time, 0) &&
            static_cast<float>(v) != static_cast<float>(missing_value))
            docprintf(" %s=%g", subscripts_of(names[i]), v);
        else
            docprintf(" %s=---", subscripts_of(names[i]));
    }
    return false;
}

// Workbench scope: the variable's own values, then each cause by name with its values.
void write_workbench_values(const tag_document &d, uint32_t sym)
{
    bool own = d.s->own_value && d.run >= 0;
    if (!own && !d.causes_wanted) return;
    if (own) {
        begin_line(d.second);
        docprintf("%s", symbol_display_name(d.model, sym, 1));
        if (!write_values(d, sym)) new_line();
    }
    if (!d.causes_wanted) return;
    for (uint32_t c : d.causes) {
        begin_line(d.second);
        bool ended = false;
        if (d.run >= 0) {
            docprintf("%s", symbol_display_name(d.model, c, 1));
            ended = write_values(d, c);
        }
        tag_sym_entry *ce = entry(d, c);
        if (d.s->cause_comments && ce && ce->comment) {
            docprintf(" - ");
            const char *text = pool_text(model_head(d.model)->comment_pool, ce->comment);
            wrap_equation_line(static_cast<int>(strlen(symbol_display_name(d.model, c, 1))) + 10,
                               collapse_spaces(scratch_strdup(text)), 2, 0);
            ended = false;
        }
        if (!ended) new_line();
    }
    if (d.to_file) new_line();
}

void write_causes(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (d.scope == 0) {
        write_workbench_values(d, sym);
        return;
    }
    if (!d.causes_wanted || e->type == FVAR || e->type == MACRO) return;
    clear_symbol_flags(d.model, sym_flag_in_tree);
    tag_var_node root{};
    root.sym_off = sym;
    build_causes_level(d.model, &root, 1, tag_causes_walk{true, true, d.macro_internals});
    sort_var_tree(d.model, &root);
    for (tag_var_node *c = root.children; c; c = c->next) write_related(d, c->sym_off, d.s->cause_comments, d.base);
    if (d.to_file && root.children) new_line();
}

void write_uses(const tag_document &d, uint32_t sym)
{
    tag_sym_entry *e = entry(d, sym);
    if (!d.uses_wanted || e->type == FVAR) return;
    clear_symbol_flags(d.model, sym_flag_in_tree);
    tag_var_node root{};
    root.sym_off = sym;
    build_uses_level(d.model, &root, 1, d.macro_internals);
    sort_var_tree(d.model, &root);
    if (!root.children) return;
    begin_line(d.base);
    docprintf("%s", GetResourceString(msg_document_used_by));
    new_line();
    if (d.to_file) new_line();
    for (tag_var_node *u = root.children; u; u = u->next) write_related(d, u->sym_off, d.s->use_comments, d.base);
}

void write_symbol(const tag_document &d, size_t index)
{
    uint32_t sym = d.list[index];
    tag_sym_entry *e = entry(d, sym);
    if (e->type == GROUP) {
        write_group(d, sym);
        return;
    }
    begin_line(0);
    text_path.output_indent = d.base;
    if (d.numbers[index]) {
        docprintf(d.number_format, d.numbers[index]);
        docprintf("\t");
    }
    bool pending = write_equations(d, sym);
    write_units_and_range(d, sym, pending);
    write_comment_of(d, sym);
    write_causes(d, sym);
    write_uses(d, sym);
    new_line();
}

}  // namespace

void document_tool(model_hnd model, tool_hnd tool, const tag_tool_session &)
{
    auto *settings = static_cast<const tag_document_settings *>(tool_settings(tool));
    if (!model_head(model) || !settings) return;
    tag_document d{};
    d.model = model;
    d.time_symbol = model_time_symbol(model);
    d.s = settings;
    d.scope = settings->scope;

    clear_symbol_flags(model, flag_view | flag_listed | flag_visited);
    // Time is the engine's own variable, documented in no order.
    if (tag_sym_entry *t = sym_entry(model, d.time_symbol)) t->flags |= flag_listed;
    if (d.scope == 4 || d.scope == 5) {
        if (mark_view_symbols(model, d.scope == 4 ? 1 : 0) == 0) d.scope = 0;
    }
    tag_workbench_fields *wb = model_workbench(model);
    if (d.scope == 0 && (!wb || !sym_entry(model, wb->sym_off))) return;

    // Where the text goes: the run's file when one was given, else a file the user names,
    // else the tool's window (headless: memory).
    const tag_tool_output *headless = tool_headless_output();
    FILE *file = headless && headless->file ? headless->file : nullptr;
    FILE *opened = nullptr;
    if (!file && settings->to_file && d.scope != 0) {
        char *path = prompt_file_name(GetResourceString(msg_document_file_title), "", 1, file_kind_text, 0, 0, 0, 0,
                                      nullptr);
        if (!path || !*path) return;
        opened = fopen(path, "w");
        if (!opened) {
            int error = errno;
            report(0, msg_box_error, GetResourceString(msg_document_file_failed), path, system_reason(error));
            return;
        }
        file = opened;
    }
    d.to_file = file != nullptr;
    if (d.scope != 0) {
        d.base = -1;
        d.second = -2;
        d.third = -3;
    } else {
        d.base = 0;
        d.second = 5;
        d.third = 10;
    }
    d.macro_internals = d.scope == 0 && macro_internals_shown();
    d.causes_wanted = settings->cause_comments ||
                      (d.scope == 0 && (settings->values_constants || settings->values_other));
    d.uses_wanted = settings->uses || settings->use_comments;

    d.run = -1;
    if (d.scope != 0) {
        build_list(d);
    } else {
        d.list.push_back(wb->sym_off);
        char **names = nullptr;
        int32_t n = expand_subscript_elements(model, wb->sym_off, &names, 1);
        for (int32_t i = 0; i < n; i++) d.elements.push_back(names[i]);
        if (d.causes_wanted) {
            // The variables the equations of the elements use, sorted, each once.
            set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
            for (const std::string &element : d.elements) document_variable_uses(model, element.c_str(), 1, 1);
            tag_var_node *lines = output_lines();
            tag_var_node root{};
            root.sym_off = wb->sym_off;
            root.children = lines;
            sort_var_tree(model, &root);
            for (tag_var_node *l = root.children; l; l = l->next)
                if (l->sym_off && std::find(d.causes.begin(), d.causes.end(), l->sym_off) == d.causes.end())
                    d.causes.push_back(l->sym_off);
        }
        tag_model_settings *ms = model_head(model)->settings;
        const char *names_of_runs[16] = {};
        char kinds[16] = {};
        if (ms && (settings->own_value || d.causes_wanted) && display_run_count(ms) > 0 &&
            collect_display_run_names(model, 1, names_of_runs, kinds) > 0) {
            d.run = display_run_entry(ms, 0)->run_index;
            d.value_time = settings_value<double>(ms, value_time_byte);
        }
    }
    number_list(d);

    // A line width read from a tool set may be anything: keep it where lines can be wrapped.
    int width = std::clamp(settings->line_width, min_line_width, max_line_width);
    int line_length = width * 2 + 30;
    if (file) {
        set_output_destination(line_length, width, 1, output_to_file, nullptr, file);
    } else {
        void *window = open_text_window(tool_name(tool), -1, -1, -1, -1, 0, nullptr);
        if (window)
            set_output_destination(line_length, width, 0, output_to_text_window_2, window, nullptr);
        else
            set_output_destination(line_length, width, 0, output_to_memory, nullptr, nullptr);
    }
    for (size_t i = 0; i < d.list.size(); i++) write_symbol(d, i);

    if (d.scope != 0) {
        if (d.to_file && settings->numbering && d.scope == 1 && settings->order == 0) {
            docprintf("\n\n  Alphabetic Index:\n\n");
            clear_symbol_flags(model, flag_listed);
            tag_model_block *mb = model_head(model);
            for (int32_t i = 0; i < mb->symbol_count; i++) {
                uint32_t sym = mb->sorted_symbols[i];
                if (sym == d.time_symbol || !qualifies(d, sym) || entry(d, sym)->type == GROUP) continue;
                int32_t number = number_of(d, sym);
                if (number) docprintf(d.number_format, number);
                docprintf("    %s\n", symbol_display_name(model, sym, 1));
            }
        }
    } else {
        docprintf("**************************************************************\n");
    }
    clear_symbol_flags(model, flag_view | flag_listed | flag_visited);
    if (opened) fclose(opened);
}
