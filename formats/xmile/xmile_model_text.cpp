// Writes the record tree of an XMILE import as the text of a model file: macros, the
// control group, subscript ranges, the variables' equations, the sketch section (views,
// written by the sketch writer) and a short settings section.
#include <cstdlib>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "formats/xmile/xmile_readers.h"

namespace {

const char *const star_line = "********************************************************\n";
const char *const star_tilde_line = "********************************************************~\n";

std::string join(const std::vector<std::string> &texts, const char *separator)
{
    std::string out;
    for (size_t i = 0; i < texts.size(); i++) {
        if (i) out += separator;
        out += texts[i];
    }
    return out;
}

// Continuations every 80 characters of the wrapped line, wherever they fall: the first
// physical line holds 80 characters and each further full one 78, since the two
// characters of a continuation count toward the next 80. One pass, so a line of millions
// of characters (a huge graphical function) wraps in linear time.
void WrapConvertedLine(std::string &line)
{
    size_t breaks = line.size() / 80;
    if (breaks == 0) return;
    std::string out;
    out.reserve(line.size() + 2 * breaks);
    size_t from = 0;
    for (size_t k = 1; k <= breaks; k++) {
        // the k-th break stands at 80 * k of the wrapped text, after k - 1 earlier breaks
        size_t to = 80 * k - 2 * (k - 1);
        out.append(line, from, to - from);
        out += "\\\n";
        from = to;
    }
    out.append(line, from, std::string::npos);
    line.swap(out);
}

void ResolveElementSubscripts(const CXMILEPelgorModel *owner, const std::string &element,
                              const std::vector<std::string> &dimensions, std::string &out)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        size_t comma = element.find(',', pos);
        if (comma == std::string::npos || comma == pos) {
            parts.push_back(element.substr(pos));
            break;
        }
        parts.push_back(element.substr(pos, comma - pos));
        pos = comma + 1;
    }
    std::vector<std::string> written;
    for (size_t i = 0; i < parts.size() && i < dimensions.size(); i++) {
        const CXMILEPelgorModel::CXMILEModelSubscriptRange *range = nullptr;
        if (owner)
            for (const auto &r : owner->subscript_ranges)
                if (equal_nocase(r->name, dimensions[i].c_str())) {
                    range = r.get();
                    break;
                }
        if (!range) continue;
        if (range->generated) {
            long n = atol(parts[i].c_str());
            // a position outside the range keeps the text as written, so the check names it
            written.push_back(n >= 1 && (size_t)n <= range->elements.size() ? range->elements[n - 1] : parts[i]);
        } else {
            written.push_back(parts[i]);
        }
    }
    out += join(written, ",");
}

void WriteConvertedVariable(const CXMILEParameter *v, const CXMILEPelgorModel *ranges_owner, std::string &text)
{
    bool closing = false;
    for (size_t i = 0; i < v->equations.size(); i++) {
        const CXMILEEquation *e = v->equations[i].get();
        std::string subscripts;
        if (!e->element.empty()) {
            subscripts = "[";
            ResolveElementSubscripts(ranges_owner, e->element, v->dimensions, subscripts);
            subscripts += "]";
            if (i + 1 == v->equations.size()) closing = true;
        } else {
            if (!v->dimensions.empty()) subscripts = "[" + join(v->dimensions, ",") + "]";
            closing = true;
        }
        std::string line;
        if (v->kind == 0) {
            std::string flows;
            for (const std::string &f : v->flows) flows += f;
            if (flows.empty()) flows = " 0 ";
            line = v->name + subscripts + " = INTEG ( " + flows + " , " + e->text + " ) ";
        } else if (v->kind == 2) {
            line = v->name + subscripts + e->text;
        } else {
            line = v->name + subscripts + " = " + e->text;
        }
        WrapConvertedLine(line);
        text += line;
        if (closing)
            text += "\n\t~\t" + v->units + "\n\t~\t" + v->documentation + "\n\t|\n\n";
        else
            text += "\n\t~\t\n\t~\t\n\t|\n";
    }
}

void WriteConvertedMacro(const CXMILEMacro *macro, std::string &out)
{
    out = ":MACRO: " + macro->name + "(" + join(macro->parameter_names, ",") + ")\n";
    out += macro->name + " = " + macro->equation.text + "~~|\n";
    for (const auto &v : macro->variables) WriteConvertedVariable(v.get(), macro->parent_model, out);
    out += ":END OF MACRO:\n\n";
}

void WriteConvertedSubscriptRange(const CXMILEPelgorModel::CXMILEModelSubscriptRange *range, std::string &out)
{
    out = range->name + " : ";
    for (const std::string &e : range->elements) out += e + " ,";
    out.pop_back();
    out += "\n\t~\t\n\t~\t|\n\n";
}

// The method code of the settings section: 0 Euler, 1 RK4 Auto, 4 RK2 (which runs as
// Euler). No method is Euler, the XMILE default. A method the engine lacks is named, with
// the one it uses.
const char *method_code(const std::string &method)
{
    if (method.empty() || equal_nocase(method, "Euler")) return "0";
    if (equal_nocase(method, "rk4")) return "1";
    if (equal_nocase(method, "rk2")) {
        report(0, msg_info, GetResourceString(msg_xmile_method_replaced), method.c_str(), "Euler");
        return "4";
    }
    if (!method.empty()) report(0, msg_info, GetResourceString(msg_xmile_method_replaced), method.c_str(), "RK4");
    return "1";
}

}  // namespace

int WriteConvertedModelText(CXMILEPelgorModel *model)
{
    std::string &text = model->output_text;
    text = "{UTF-8}\n";
    std::string block;
    for (const auto &macro : model->macros) {
        WriteConvertedMacro(macro.get(), block);
        text += block;
    }
    if (!model->header.caption.empty()) {
        text += star_line;
        text += "\t." + model->name + "\n";
        text += star_tilde_line;
        text += model->header.caption + "\n|\n\n";
    }
    text += star_line;
    text += "\t.Control\n";
    text += star_tilde_line;
    text += "\t\tSimulation Control Parameters\n|\n\n";
    std::string tail = "\n\t~\t" + model->time_units + "\n\t~\t|\n\n";
    text += "INITIAL TIME = " + model->start + tail;
    text += "FINAL TIME = " + model->stop + tail;
    text += "TIME STEP = " + model->dt + tail;
    text += "DT = TIME STEP" + tail;
    text += (model->save_step.empty() ? "SAVEPER = INITIAL(TIME STEP)" : "SAVEPER = " + model->save_step) + tail;
    for (const auto &range : model->subscript_ranges) {
        WriteConvertedSubscriptRange(range.get(), block);
        text += block;
    }
    for (const auto &v : model->variables) WriteConvertedVariable(v.get(), model, text);
    for (const auto &range : model->subscript_ranges) {
        std::string prefix = range->name + ".";
        std::string out;
        size_t last = 0;
        for (size_t at; (at = text.find(prefix, last)) != std::string::npos; last = at + prefix.size())
            out.append(text, last, at - last);
        out.append(text, last, std::string::npos);
        text.swap(out);
    }
    text += "\\\\\\---/// Sketch information - do not modify anything except names\n";
    text += "V300  Do not put anything below this section - it will be ignored\n";
    if (model->views.empty()) {
        text += "*View 1\n$0-0-0,0,|0||0-0-0|0-0-0|0-0-0|0-0-0|0-0-0|0,0,100,0\n";
    } else {
        for (const auto &view : model->views) WriteConvertedView(view.get(), text);
    }
    text += "///---\\\\\\\n";
    text += ":L\x7F<%^E!@\n";
    for (const auto &units : model->units_equivalences) text += "22:" + join(units->units, ",") + "\n";
    text += std::string("15:0,0,0,") + method_code(model->method) + ",0,0\n";
    return 1;
}
