// Finding the equations kept as written among the model's records, and naming them.
#include "engine/model/kept_syntax_errors.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_format.h"

namespace {

// The format attribute sits on a separate declaration because GCC does not accept it in this
// position on a definition.
std::string formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    return text;
}

}  // namespace

std::vector<tag_kept_syntax_error> kept_syntax_errors(model_hnd model)
{
    std::vector<tag_kept_syntax_error> kept;
    const tag_model_block *m = model ? model_head(model) : nullptr;
    if (!m) return kept;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = m->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
            if (equation_kept_as_written(model, eq))
                kept.push_back({sym, eq, static_cast<int32_t>(equation_record(model, eq)->line) + 1});
    }
    // The loop collects in symbol order, and this turns it into line order. Equal lines keep their
    // symbol order because the sort is stable.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const tag_kept_syntax_error &a, const tag_kept_syntax_error &b) { return a.line < b.line; });
    return kept;
}

// Stops at the first kept equation in the symbol's chain, which need not be the one with the
// lowest line. out may be null when only the answer matters, and it is left untouched on false.
bool kept_syntax_error_of(model_hnd model, uint32_t sym, tag_kept_syntax_error *out)
{
    const tag_sym_entry *e = model ? sym_entry(model, sym) : nullptr;
    if (!e || !e->name) return false;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
        if (equation_kept_as_written(model, eq)) {
            if (out) *out = {sym, eq, static_cast<int32_t>(equation_record(model, eq)->line) + 1};
            return true;
        }
    return false;
}

const char *kept_syntax_error_description(model_hnd model, const tag_kept_syntax_error &error)
{
    // The message text has to take a string and then an int, in that order, as the arguments are
    // passed variadically.
    std::string text = formatted(GetResourceString(msg_kept_syntax_error), symbol_display_name(model, error.sym, 1),
                                   static_cast<int>(error.line));
    // text dies with this call, so the caller gets a scratch copy, usable until the scratch texts
    // are freed.
    return scratch_strdup(text.c_str());
}
