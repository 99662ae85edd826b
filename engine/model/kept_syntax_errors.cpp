// The per-model store of the items of a model text that did not parse, with their reading
// back out of the file, their parts and the way they are named to the user.
#include "engine/model/kept_syntax_errors.h"

#include <algorithm>
#include <cstdarg>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/model/display_names.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_format.h"

namespace {

// Models are opened on the engine's worker as well as on the main thread: the lock guards
// the map; each model's items belong to whoever holds that model. The map is never
// destroyed, so that a model freed while the program ends still finds it.
std::mutex store_mutex;
std::map<model_hnd, std::vector<tag_kept_syntax_error>> &store_map()
{
    static auto *map = new std::map<model_hnd, std::vector<tag_kept_syntax_error>>;
    return *map;
}

const char *const blanks = " \t\r\n";

std::string formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    return text;
}

std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The item that begins at (line, column) and ends with the first "|" at or after the
// error, as the parser skipped to it; empty when the file does not hold that place.
std::string item_text(const std::vector<std::string> &lines, const tag_kept_syntax_error &e)
{
    auto at = [&](int32_t line) -> const std::string * {
        return line >= 1 && static_cast<size_t>(line) <= lines.size() ? &lines[static_cast<size_t>(line) - 1] : nullptr;
    };
    if (!at(e.item_line) || !at(e.line) || e.line < e.item_line) return std::string();
    std::string text;
    for (int32_t line = e.item_line; at(line); line++) {
        const std::string &l = *at(line);
        size_t from = line == e.item_line ? std::min(l.size(), static_cast<size_t>(std::max(e.item_column, 0))) : 0;
        size_t search = line < e.line ? std::string::npos
                        : line == e.line ? std::min(l.size(), static_cast<size_t>(std::max(e.column, 0)))
                                         : 0;
        size_t bar = search == std::string::npos ? std::string::npos : l.find('|', search);
        if (bar != std::string::npos) {
            text.append(l, from, bar + 1 - from);
            return trimmed(text);
        }
        text.append(l, from, std::string::npos);
    }
    return std::string();  // no "|" after the error: the text ended inside the item
}

// The name the item begins with, as written: a quoted name whole, else up to the first
// character that ends a left side.
std::string first_name(const std::string &text)
{
    if (text.empty()) return std::string();
    if (text[0] == '"') {
        size_t close = text.find('"', 1);
        return close == std::string::npos ? std::string() : text.substr(0, close + 1);
    }
    return trimmed(text.substr(0, text.find_first_of("=([:~|\n")));
}

}  // namespace

void kept_syntax_error_add(model_hnd model, const tag_kept_syntax_error &error)
{
    if (!model) return;
    std::lock_guard<std::mutex> hold(store_mutex);
    store_map()[model].push_back(error);
}

void kept_syntax_errors_read_items(model_hnd model, const char *path)
{
    std::vector<tag_kept_syntax_error> items;
    {
        std::lock_guard<std::mutex> hold(store_mutex);
        auto it = store_map().find(model);
        if (it == store_map().end()) return;
        items.swap(it->second);
        store_map().erase(it);
    }
    std::vector<std::string> lines;
    if (path) {
        std::ifstream file(path, std::ios::binary);
        for (std::string line; std::getline(file, line);) lines.push_back(line + "\n");
    }
    std::vector<tag_kept_syntax_error> kept;
    for (tag_kept_syntax_error &e : items) {
        e.text = item_text(lines, e);
        // the item begins at its first character, after the blank lines before it
        while (e.item_line >= 1 && static_cast<size_t>(e.item_line) <= lines.size()) {
            const std::string &l = lines[static_cast<size_t>(e.item_line) - 1];
            size_t first = l.find_first_not_of(blanks, std::min(l.size(), static_cast<size_t>(std::max(e.item_column, 0))));
            if (first != std::string::npos || e.item_line >= e.line) break;
            e.item_line++;
            e.item_column = 0;
        }
        std::string name = first_name(e.text);
        // a heading, a macro line or text without a name stands for no variable
        if (name.empty() || name[0] == '*' || name[0] == ':') continue;
        std::string buffer = name;
        uint32_t sym = find_symbol(model, buffer.data(), 0);
        if (!sym) {
            buffer = name;
            sym = add_symbol(model, buffer.data(), 0, 0);
            if (tag_sym_entry *entry = sym_entry(model, sym); entry && e.group) entry->group = e.group;
        }
        if (!sym || !sym_entry(model, sym)) continue;
        e.sym = sym;
        kept.push_back(std::move(e));
    }
    if (kept.empty()) return;
    std::lock_guard<std::mutex> hold(store_mutex);
    store_map()[model] = std::move(kept);
}

std::vector<tag_kept_syntax_error> kept_syntax_errors(model_hnd model)
{
    std::vector<tag_kept_syntax_error> standing;
    std::lock_guard<std::mutex> hold(store_mutex);
    auto it = store_map().find(model);
    if (it == store_map().end()) return standing;
    for (const tag_kept_syntax_error &e : it->second) {
        const tag_sym_entry *entry = e.sym ? sym_entry(model, e.sym) : nullptr;
        if (entry && entry->name && !e.text.empty()) standing.push_back(e);
    }
    return standing;
}

bool kept_syntax_error_of(model_hnd model, uint32_t sym, tag_kept_syntax_error *out)
{
    for (const tag_kept_syntax_error &e : kept_syntax_errors(model))
        if (e.sym == sym) {
            if (out) *out = e;
            return true;
        }
    return false;
}

void kept_syntax_error_parts(const std::string &text, std::string *equation, std::string *units,
                             std::string *comment)
{
    std::string parts[3];
    int part = 0, braces = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '"' && braces == 0) quoted = !quoted;
        if (!quoted && c == '{') braces++;
        if (!quoted && c == '}' && braces > 0) braces--;
        if (!quoted && braces == 0 && c == '|' && i + 1 == text.size()) break;
        if (!quoted && braces == 0 && c == '~' && part < 2) {
            part++;
            continue;
        }
        parts[part] += c;
    }
    if (equation) *equation = trimmed(parts[0]);
    if (units) *units = trimmed(parts[1]);
    if (comment) *comment = trimmed(parts[2]);
}

const char *kept_syntax_error_description(model_hnd model, const tag_kept_syntax_error &error)
{
    const char *name = error.sym && sym_entry(model, error.sym) ? symbol_display_name(model, error.sym, 1) : "?";
    std::string text = formatted(GetResourceString(msg_kept_syntax_error), name, static_cast<int>(error.line),
                                 code_text_1000(error.code));
    return scratch_strdup(text.c_str());
}

void kept_syntax_errors_forget(model_hnd model, uint32_t sym)
{
    std::lock_guard<std::mutex> hold(store_mutex);
    auto it = store_map().find(model);
    if (it == store_map().end()) return;
    if (sym == 0) {
        store_map().erase(it);
        return;
    }
    std::erase_if(it->second, [sym](const tag_kept_syntax_error &e) { return e.sym == sym; });
    if (it->second.empty()) store_map().erase(it);
}
