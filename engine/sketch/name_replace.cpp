// Replacing text in the names of the selected variables.
#include "engine/sketch/name_replace.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/sketch_view.h"

namespace {

constexpr uint8_t object_selected = 0x01;
constexpr uint8_t object_background = 0x02;

// The names the simulation itself relies on keep their spelling.
const char *const fixed_names[] = {"Time",       "TIME STEP",  "SAVEPER",   "INITIAL TIME",
                                   "FINAL TIME", "NOISE SEED", "NOISE RNG", "RECOMPUTE DATA"};

bool is_fixed_name(const char *name)
{
    return std::any_of(std::begin(fixed_names), std::end(fixed_names),
                       [&](const char *fixed) { return std::strcmp(fixed, name) == 0; });
}

// The longest written name a variable may have, in bytes, as for a name typed on the sketch.
constexpr size_t name_limit = 255;

// A new name must pass the same check as a name typed on the sketch: not empty, not too
// long once written as a model file writes it, and not the name of a function.
bool is_allowed_name(const std::string &name)
{
    std::string text = name;
    char *written = normalize_name(text.data(), 0, 0);
    if (!written) return false;
    text = written;
    return !text.empty() && text.size() <= name_limit && function_table_find(text.c_str()) < 0;
}

int utf8_length_at(const std::string &text, size_t at)
{
    auto c = static_cast<uint8_t>(text[at]);
    int n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return at + n <= text.size() ? n : 1;
}

// Bytes of text from at that match the upper-cased pattern as a whole, else 0.
size_t match_at(const std::string &text, size_t at, const std::string &pattern)
{
    size_t t = at;
    for (size_t p = 0; p < pattern.size(); p += utf8_length_at(pattern, p)) {
        if (t >= text.size()) return 0;
        int n = match_char_folded(pattern.c_str(), static_cast<int>(p), text.c_str(), static_cast<int>(t));
        if (!n) return 0;
        t += n;
    }
    return t - at;
}

}  // namespace

bool replace_text_nocase(const std::string &text, const std::string &find, const std::string &replace,
                         std::string *out)
{
    if (find.empty()) return false;
    std::string pattern = find;
    fold_case(pattern.data());
    std::string result;
    bool any = false;
    for (size_t at = 0; at < text.size();) {
        size_t n = match_at(text, at, pattern);
        if (n) {
            result += replace;
            at += n;
            any = true;
        } else {
            int c = utf8_length_at(text, at);
            result.append(text, at, c);
            at += c;
        }
    }
    if (any) *out = result;
    return any;
}

int replace_in_variable_names(tag_sketch_edit *edit, const std::string &find, const std::string &replace,
                              tag_name_replace_counts *counts)
{
    *counts = {};
    model_hnd model = sketch_edit_model(edit);
    std::vector<uint32_t> symbols;
    bool any_word = false;
    int n = edit && edit->view ? view_record(edit->view)->object_count : 0;
    for (int i = 1; i < n; i++) {
        const unsigned char *o = view_object(edit->view, i);
        uint32_t sym = word_symbol(edit->view, i);
        if (!o || !sym || !(o[3] & object_selected) || (o[3] & object_background)) continue;
        any_word = true;
        if (std::find(symbols.begin(), symbols.end(), sym) == symbols.end() &&
            !is_fixed_name(symbol_name_text(model, sym)))
            symbols.push_back(sym);
    }
    if (!model || !any_word) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_variable_selected));
        return 0;
    }
    for (uint32_t sym : symbols) {
        std::string name;
        if (!replace_text_nocase(symbol_name_text(model, sym), find, replace, &name)) continue;
        if (is_allowed_name(name) && rename_variable_from_sketch(edit, sym, name.c_str()))
            counts->renamed++;
        else
            counts->skipped++;
    }
    report(0, msg_box_info, GetResourceString(msg_names_replaced), counts->renamed, counts->skipped);
    return 1;
}
