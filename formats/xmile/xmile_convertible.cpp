// The last check of an XMILE import before anything is written: every call in the
// translated equations must name a function of the equation language, a lookup or a
// macro of the model, and the delay time of an XMILE DELAY must never change. A function
// the translation cannot express is refused here, by name and variable, rather than
// written into a model that does not parse or runs otherwise.
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "engine/model/builtin_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "formats/xmile/xmile_readers.h"

namespace {

// A name as the language compares it: no quotes, no case, an underscore equal to a
// blank, runs of blanks as one.
std::string name_key(const std::string &name)
{
    std::string key;
    for (char c : name) {
        if (c == '"') continue;
        char k = c == '_' || c == '\t' ? ' ' : (char)tolower((unsigned char)c);
        if (k == ' ' && (key.empty() || key.back() == ' ')) continue;
        key += k;
    }
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

bool word_char(unsigned char c) { return isalnum(c) || c == '_' || c == '$' || c == '\'' || c >= 0x80; }

// The names a call may use within one model or macro.
struct callable_names {
    std::set<std::string> names;

    void add_language()
    {
        for (int row = 0; row < n_function_rows; row++) names.insert(name_key(function_table_name(row)));
        for (const tag_keyword_def &k : word_keywords) names.insert(name_key(k.text));
    }
    void add_lookups(const xmile_list<CXMILEParameter> &variables)
    {
        for (const auto &v : variables)
            if (v->kind == 2) names.insert(name_key(v->name));
    }
    bool has(const std::string &name) const { return names.count(name_key(name)) > 0; }
};

// The first called name of text that is not callable, a word MOD left over (one that
// lacks an operand, which the translation leaves as written), or IF THEN ELSE for an IF
// without its THEN or ELSE; empty when there is none.
std::string first_unknown_call(const std::string &text, const callable_names &callable)
{
    bool quoted = false;
    size_t quote_start = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '"' || c == '{' || c == '}') {
            quoted = !quoted;
            if (quoted) quote_start = i;
            if (quoted || c != '"') continue;
            // a quoted name followed by "(" is called
            size_t next = text.find_first_not_of(' ', i + 1);
            if (next != std::string::npos && text[next] == '(') {
                std::string name = text.substr(quote_start, i + 1 - quote_start);
                if (!callable.has(name)) return name;
            }
            continue;
        }
        if (quoted || !word_char(c) || (i > 0 && word_char(text[i - 1]))) continue;
        // a name of one or more words up to the next character that is neither
        size_t end = i;
        for (size_t j = i; j < text.size() && (word_char(text[j]) || text[j] == ' '); j++)
            if (word_char(text[j])) end = j + 1;
        size_t next = text.find_first_not_of(' ', end);
        std::string name = text.substr(i, end - i);
        // IF, THEN or ELSE left over is an IF the translation could not pair
        bool keyword = false;
        for (size_t w = 0; w < name.size();) {
            size_t e = name.find(' ', w);
            if (e == std::string::npos) e = name.size();
            std::string word = name_key(name.substr(w, e - w));
            if (word == "mod") return "MOD";
            keyword = keyword || word == "if" || word == "then" || word == "else";
            w = e + 1;
        }
        if (keyword && name_key(name) != "if then else") return "IF THEN ELSE";
        if (next != std::string::npos && text[next] == '(' && !callable.has(name)) return name;
        i = end - 1;
    }
    return "";
}

// The variable of the list by a name as the language compares it, or null.
const CXMILEParameter *find_variable(const xmile_list<CXMILEParameter> &variables, const std::string &name)
{
    std::string key = name_key(name);
    for (const auto &v : variables)
        if (name_key(v->name) == key) return v.get();
    return nullptr;
}

// Whether text is one INITIAL call as a whole, a value fixed at the start.
bool is_initial_call(const std::string &text)
{
    size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos || name_key(text.substr(a, 7)) != "initial") return false;
    size_t open = text.find_first_not_of(' ', a + 7);
    if (open == std::string::npos || text[open] != '(') return false;
    int depth = 0;
    for (size_t i = open; i < text.size(); i++) {
        if (text[i] == '(') depth++;
        if (text[i] == ')' && --depth == 0) return text.find_first_not_of(' ', i + 1) == std::string::npos;
    }
    return false;
}

// What constant_expression found for each variable it looked at; false while it is being
// looked at, so that variables defined by each other are not constant.
using constant_memo = std::map<const CXMILEParameter *, bool>;

// Whether a translated expression keeps one value throughout the run: numbers and
// operators, the run's settings, and variables whose one equation is such an expression or
// an INITIAL value. A call, a subscript, the time or a level may change it; so may, for
// all this check knows, a chain of constants deeper than it follows.
bool constant_expression(const std::string &text, const xmile_list<CXMILEParameter> &variables, constant_memo &memo,
                         int depth = 0)
{
    if (depth > 200) return false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '[') return false;
        if (c == '{') {
            size_t close = text.find('}', i);
            if (close == std::string::npos) return false;
            i = close;
            continue;
        }
        std::string name;
        if (c == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            name = text.substr(i, close + 1 - i);
            i = close;
        } else if (isdigit((unsigned char)c) || c == '.') {
            // a number, with the sign of its exponent
            while (i + 1 < text.size() && (isalnum((unsigned char)text[i + 1]) || text[i + 1] == '.' ||
                                           ((text[i + 1] == '+' || text[i + 1] == '-') && (text[i] == 'e' || text[i] == 'E'))))
                i++;
            continue;
        } else if (word_char(c)) {
            size_t end = i;
            for (size_t j = i; j < text.size() && (word_char(text[j]) || text[j] == ' '); j++)
                if (word_char(text[j])) end = j + 1;
            name = text.substr(i, end - i);
            i = end - 1;
        } else {
            continue;
        }
        size_t next = text.find_first_not_of(' ', i + 1);
        if (next != std::string::npos && (text[next] == '(' || text[next] == '[')) return false;
        std::string key = name_key(name);
        if (!key.empty() && key.back() == '$') key.pop_back();  // a macro's reach to the model's
        if (key == "initial time" || key == "final time" || key == "time step") continue;
        const CXMILEParameter *v = find_variable(variables, name);
        if (!v || v->kind != 1 || v->equations.size() != 1 || !v->dimensions.empty()) return false;
        auto known = memo.find(v);
        if (known != memo.end()) {
            if (!known->second) return false;
            continue;
        }
        memo[v] = false;
        const std::string &equation = v->equations.front()->text;
        bool constant = is_initial_call(equation) || constant_expression(equation, variables, memo, depth + 1);
        memo[v] = constant;
        if (!constant) return false;
    }
    return true;
}

// Reports the refusal of one equation; 0 when it is refused. variables are those the
// equation may name.
int check_equation(const CXMILEEquation &e, const std::string &owner, const callable_names &callable,
                   const xmile_list<CXMILEParameter> &variables)
{
    std::string function = e.notes.refused.empty() ? first_unknown_call(e.text, callable) : e.notes.refused;
    constant_memo memo;
    for (const std::string &delay_time : e.notes.fixed_delay_times)
        if (function.empty() && !constant_expression(delay_time, variables, memo)) function = "DELAY";
    if (function.empty()) return 1;
    report(0, msg_info, GetResourceString(msg_xmile_function_refused), function.c_str(), owner.c_str());
    report(0, msg_box_info, GetResourceString(msg_xmile_function_refused), function.c_str(), owner.c_str());
    return 0;
}

int check_variables(const xmile_list<CXMILEParameter> &variables, const callable_names &callable)
{
    for (const auto &v : variables) {
        std::string owner = v->name.size() >= 2 ? v->name.substr(1, v->name.size() - 2) : v->name;
        for (const auto &e : v->equations)
            // a lookup definition's text is its points, not an expression
            if (v->kind != 2 && !check_equation(*e, owner, callable, variables)) return 0;
    }
    return 1;
}

}  // namespace

int xmile_check_convertible(const CXMILEPelgorModel *model)
{
    callable_names model_names;
    model_names.add_language();
    model_names.add_lookups(model->variables);
    for (const auto &macro : model->macros) model_names.names.insert(name_key(macro->name));
    if (!check_variables(model->variables, model_names)) return 0;
    for (const auto &macro : model->macros) {
        callable_names macro_names = model_names;
        macro_names.add_lookups(macro->variables);
        if (!check_equation(macro->equation, macro->name, macro_names, macro->variables)) return 0;
        if (!check_variables(macro->variables, macro_names)) return 0;
    }
    return 1;
}
