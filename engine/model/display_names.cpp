// Display names, axis labels and the written (possibly quoted) form of names.
#include "engine/model/display_names.h"

#include <cstdio>
#include <cstring>

#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/var_list.h"

namespace {

// The entries of a macro record start 24 bytes into it and take 32 bytes each, with the name's
// pool offset in the first 4 bytes: entry 2 is read at byte 24 + 2 * 32 = 88.
constexpr int macro_entries_byte = 24;
constexpr int macro_entry_bytes = 32;
constexpr int label_buffer = 512;

// Upper-cases the character at p in place when its upper form has the same length;
// returns the bytes of the character.
int upper_char_in_place(char *p)
{
    int length = 0;
    utf8_decode_at(p, 0, &length);
    // A failed decode counts as one byte, so the loops that step by the result move on and end.
    if (length <= 0) length = 1;
    char upper[8];
    int n = upper_case_utf8_char(p, upper);
    // An upper form of another length is left out: writing it would overwrite or shift the bytes
    // behind, and callers hold pointers into the same string.
    if (n == length) std::memcpy(p, upper, n);
    return length;
}

int char_length(const char *p)
{
    int length = 0;
    utf8_decode_at(p, 0, &length);
    return length > 0 ? length : 1;
}

// Works in place on the bare name: the listed types are lowered first, then chosen characters are
// raised again, so the stored case does not show through.
void recase_by_type(char *s, int type)
{
    switch (type) {
    case EXG: {  // data
        to_lower_case(s);
        // The first word goes to capitals, "sales data" to "SALES data"; a name without a blank
        // has its first three characters raised, "revenue" to "REVenue".
        char *blank = std::strchr(s, ' ');
        if (blank) {
            for (char *p = s; p < blank;) p += upper_char_in_place(p);
        } else {
            char *p = s;
            for (int i = 0; i < 3 && *p; i++) p += upper_char_in_place(p);
        }
        break;
    }
    case LEVEL:
    case TIME_BASE:
        to_lower_case(s);
        for (char *p = s; *p;) {
            // Looking one byte back is enough: a blank byte never occurs inside a multi-byte UTF-8
            // character. "work in progress" becomes "Work In Progress".
            bool word_start = p == s || p[-1] == ' ';
            p += word_start ? upper_char_in_place(p) : char_length(p);
        }
        break;
    case AUXILIARY:
    case GAMING_VAR:
    case FVAR:
        to_lower_case(s);
        break;
    case UNITS:
        to_lower_case(s);
        if (*s) upper_char_in_place(s);
        break;
    case GROUP:
        to_lower_case(s);
        for (char *p = s; *p;) {
            // The character behind each dot is raised, so ".CONTROL" becomes ".Control".
            bool after_dot = p > s && p[-1] == '.';
            p += after_dot ? upper_char_in_place(p) : char_length(p);
        }
        break;
    default:
        fold_case(s);
        break;
    }
}

// Removes enclosing quotes and the escapes inside them, in place; with drop_hash also
// every "#".
void unquote(char *s, bool drop_hash)
{
    // The first byte is skipped unseen, so s must start with a quote. The write position never
    // passes the read position, which lets the text shrink in place: "a\"b" in its quotes becomes
    // a"b.
    char *out = s;
    for (const char *in = s + 1; *in; in++) {
        if (*in == '\\' && (in[1] == '"' || in[1] == '\\' || in[1] == '_')) {
            *out++ = *++in;
            continue;
        }
        if (*in == '"') continue;
        if (drop_hash && *in == '#') continue;
        *out++ = *in;
    }
    *out = '\0';
}

// The unquoted counterpart of unquote's drop_hash: "#call>entry#" becomes "call>entry".
void drop_hashes(char *s)
{
    char *out = s;
    for (const char *in = s; *in; in++)
        if (*in != '#') *out++ = *in;
    *out = '\0';
}

bool valid_symbol(model_hnd model, uint32_t symbol)
{
    tag_model_block *m = model_head(model);
    // The whole entry must fit in the block, not just its first word. The sum is taken in 64 bits,
    // as a symbol near the 32-bit limit would wrap round and pass.
    return m && symbol > 1 && uint64_t{symbol} + sym_entry_words <= m->head.size;
}

const char *macro_entry_name(model_hnd model, uint32_t index)
{
    const auto *record = static_cast<const unsigned char *>(parse_state.macro_record);
    if (!record) return "";
    uint32_t name_off;
    // Copied bytewise, so the entry need not be aligned. The index is not compared with a count
    // here; it must be that of an entry in the record.
    std::memcpy(&name_off, record + macro_entries_byte + size_t{index} * macro_entry_bytes, 4);
    tag_model_block *m = model_head(model);
    return m ? pool_text(m->name_pool, name_off) : "";
}

// --- written names ---

uint8_t byte_class(char c) { return char_class_table[static_cast<unsigned char>(c)]; }

bool blanks_only(const char *p)
{
    while (*p == ' ') p++;
    return *p == '\0';
}

// Scans a bare name from p. Returns where the scan stopped (the end when valid). With
// quotes_open 0 a double quote stops the scan instead of starting a quoted run.
const char *scan_written_name(const char *p, bool allow_subscripts, bool quotes_open)
{
    // Walks the text once with three flags: inside brackets, at the start of an element, and
    // element seen. Callers take a result that points at the terminating NUL as "the whole text is
    // a name"; any other result points at the character that stopped the scan.
    bool underscores = names_show_underscores();
    if (!(*p == '"' && quotes_open) && !(byte_class(*p) & char_name_begin) && !(allow_subscripts && *p == '['))
        return p;
    bool in_subscripts = false;
    bool element_start = false;  // the next character begins a subscript element
    bool element_seen = false;
    while (*p) {
        char c = *p;
        if (element_start) {
            if (!(byte_class(c) & char_name_begin) && c != '"') return p;
            element_start = false;
        }
        if (c == '"') {
            if (!quotes_open) return p;
            // Steps over the quoted run, taking a backslash and quote as a pair so that an escaped
            // quote does not close it. The pair is tested before both are skipped, so the step
            // cannot jump over the end.
            p++;
            while (*p && *p != '"') p += (*p == '\\' && p[1] == '"') ? 2 : 1;
            if (!*p) return p;  // an open quoted run reaches the end
            p++;
            element_seen = true;
            continue;
        }
        if (allow_subscripts && c == '[' && !in_subscripts) {
            in_subscripts = true;
            element_start = true;
            element_seen = false;
            p++;
            continue;
        }
        if (in_subscripts && c == ',') {
            if (!element_seen) return p;
            element_start = true;
            element_seen = false;
            p++;
            continue;
        }
        if (in_subscripts && c == ']') {
            if (!element_seen) return p;
            p++;
            // The closing bracket ends the name. Blanks behind it are accepted by returning the
            // end of the text; with anything else, as in "a[b] c", the result points just behind
            // the bracket and the name fails.
            return blanks_only(p) ? p + std::strlen(p) : p;
        }
        // When underscores do not stand for blanks, a typed one is a character of its own and
        // needs the quoted form, where normalize_name escapes it.
        if (c == '_' && !underscores) return p;
        if (!(byte_class(c) & char_name_continue)) return p;
        element_seen = true;
        p++;
    }
    return p;
}

// True for a text that starts and ends with a double quote and holds no unescaped quote
// in between.
bool already_quoted(const char *s)
{
    size_t n = std::strlen(s);
    while (n > 1 && s[n - 1] == ' ') n--;
    if (n < 2 || s[0] != '"' || s[n - 1] != '"') return false;
    for (size_t i = 1; i + 1 < n; i++) {
        // The character behind a backslash is passed over, so an escaped quote is allowed inside
        // while a plain one makes the text not quoted.
        if (s[i] == '\\' && i + 2 < n) {
            i++;
            continue;
        }
        if (s[i] == '"') return false;
    }
    return true;
}

char *alloc_with_extra(size_t bytes, int extra)
{
    size_t spare = extra < 0 ? size_t(-extra) : size_t(extra);
    char *block = static_cast<char *>(scratch_alloc(bytes + spare));
    // With bytes 10 and extra -4, 14 bytes are allocated and the address 4 bytes in is returned,
    // leaving the caller room to write a prefix in front.
    return extra < 0 ? block + spare : block;
}

}  // namespace

uint8_t name_form() { return this_session().name_form; }

uint8_t set_name_form(uint8_t form)
{
    uint8_t before = this_session().name_form;
    this_session().name_form = form;
    return before;
}

uint8_t axis_label_options() { return this_session().axis_label_options; }

uint8_t set_axis_label_options(uint8_t options)
{
    const uint8_t before = this_session().axis_label_options;
    this_session().axis_label_options = options;
    return before;
}

bool names_show_underscores()
{
    // The underscore bit is tested first and wins when both bits are set; the stored bit alone
    // gives false whatever the preference says.
    if (name_form() & name_form_underscores) return true;
    return !(name_form() & name_form_stored) && session_preferences().Show_underbar == 1;
}

bool names_recased_by_type()
{
    return !(name_form() & name_form_stored) && session_preferences().capitalise_names_by_type != 0;
}

char *format_display_name(const char *name, int type, int angle, int quote_mode)
{
    if (!name) name = "";
    if (type == UNITS && *name) name++;  // the "-" of the units name space
    size_t length = std::strlen(name);
    // Sized once for the name, its NUL and the two brackets. The steps below edit this buffer in
    // place, so a new step that lengthens the name needs more room here.
    char *text = static_cast<char *>(scratch_alloc(length + 1 + (angle ? 2 : 0)));
    // s marks the name itself, behind any "<", so that the re-casing and the tests of the first
    // character do not see the bracket.
    char *s = text;
    if (angle) *s++ = '<';
    std::memcpy(s, name, length + 1);

    if (names_recased_by_type()) recase_by_type(s, type);
    if (quote_mode == 1 || quote_mode == 2) {
        if (*s == '"') {
            unquote(s, quote_mode == 2);
        } else if (quote_mode == 2 && *s == '#') {
            size_t n = std::strlen(s);
            // A name that starts with "#" but does not end with one is no macro-local name.
            if (n > 1 && s[n - 1] == '#') drop_hashes(s);
        }
    }
    if (angle) std::strcat(text, ">");
    if (names_show_underscores()) blanks_to_underscores(text);
    return text;
}

char *symbol_display_name(model_hnd model, uint32_t symbol, int quote_mode)
{
    // The entry's name is copied as stored: no re-casing, unquoting or underscores are applied.
    if (parse_state.macro_expanding) return scratch_strdup(macro_entry_name(model, symbol));
    // an index in the block that is no entry (the header's words) names nothing either
    const tag_sym_entry *e = valid_symbol(model, symbol) ? sym_entry(model, symbol) : nullptr;
    if (!e) {
        // The first message goes through "%s" as finished text; the second is itself the format
        // and takes the symbol as a long, so its resource string must match that argument.
        if (toolkit_gui_active())
            report(0, msg_warning, "%s", GetResourceString(msg_check_failed_gui));
        else
            report(0, msg_warning, GetResourceString(msg_check_failed_index), static_cast<long>(symbol));
        return scratch_strdup("error");
    }
    return format_display_name(symbol_name_text(model, symbol), e->type, 0, quote_mode);
}

char *symbol_display_name_ex(model_hnd model, uint32_t symbol, int angle, int quote_mode)
{
    tag_sym_entry *e = sym_entry(model, symbol);
    // Unlike symbol_display_name, this gives "error" without a report and does not look at macro
    // expansion.
    if (!e) return scratch_strdup("error");
    return format_display_name(symbol_name_text(model, symbol), e->type, angle, quote_mode);
}

const char *symbol_name_with_suffix(model_hnd model, uint32_t symbol, const char *suffix, int echo,
                                    int macro_argument)
{
    if (parse_state.macro_expanding) {
        report(0, msg_box_internal, "In subname with macro");
        return "***";
    }
    if (!suffix) suffix = "";
    tag_sym_entry *e = sym_entry(model, symbol);
    // A missing entry still gets the suffix: with "=" the result is "error=", and echo prints it
    // too.
    const char *d = e ? format_display_name(symbol_name_text(model, symbol), e->type, 0, 0) : "error";
    if (echo) docprintf("%s%s", d, suffix);
    size_t length = std::strlen(d) + std::strlen(suffix) + 1;
    char *text = static_cast<char *>(scratch_alloc(length));
    std::snprintf(text, length, "%s%s", d, suffix);
    return text;
}

const char *symbol_label_text(model_hnd model, const char *prefix, uint32_t symbol, int mode)
{
    if (parse_state.macro_expanding) return macro_entry_name(model, symbol);
    tag_model_block *m = model_head(model);
    if (!m || symbol == 0 || uint64_t{symbol} + sym_entry_words > m->head.size) return "error";
    char *name = symbol_display_name(model, symbol, 1);
    m = model_head(model);
    tag_sym_entry *e = sym_entry(model, symbol);

    // A time label set in the model's settings replaces everything: prefix, mode, units and label
    // options play no part.
    if (e->type == TIME_BASE && m->settings && m->settings->time_label_set)
        return scratch_strdup(pool_text(m->settings->heap, m->settings->time_label));

    // Null means the symbol has no units, "" that writing them gave no text. The second still
    // counts as units, so mode 0 then gives "name ()".
    const char *units = nullptr;
    if (e->units) {
        set_output_destination(label_buffer, label_buffer, 0, output_to_memory, nullptr, nullptr);
        write_units(model, e->units);
        docprintf("\n");
        tag_var_node *line = output_lines();
        units = line && line->text ? line->text : "";
    }
    if (!prefix) prefix = "";
    // The 4 covers " (", ")" and the NUL. Name and prefix are both counted although one of them
    // ends up in the text.
    size_t length = std::strlen(name) + 4 + (units ? std::strlen(units) : 0) + std::strlen(prefix);
    char *text = static_cast<char *>(scratch_alloc(length));
    std::strcpy(text, prefix);
    bool is_named = false;
    // Chooses what comes first. The name replaces the prefix in mode 0 without option 0x01, or
    // when there are no units. With units "Widget" and prefix "Rate", mode 2 keeps the prefix and
    // gives "Rate (Widget)".
    if (!((axis_label_options() & 0x01) || mode != 0) || !units) {
        std::strcpy(text, name);
        is_named = true;
    }
    if (!units || (axis_label_options() & 0x02)) return text;
    // Brackets follow a name or a mode 2 prefix; in mode 1, and for units alone, the units are
    // appended bare.
    if (is_named || mode == 2) std::strcat(text, " (");
    std::strcat(text, units);
    if (is_named || mode == 2) std::strcat(text, ")");
    return text;
}

// Tries the cheapest form first: the text itself, then the text without its quotes, then a new
// quoted one. When text itself comes back, its leading blanks are still there and it has no spare
// bytes, so a caller that wants to use extra must compare the pointers first.
char *normalize_name(char *text, int extra, int allow_subscripts)
{
    if (!text) return nullptr;
    bool underscores = names_show_underscores();
    char *s = text;
    while (*s == ' ' || (underscores && *s == '_')) s++;
    // Blanks alone make an empty name, and so do underscores when they stand for blanks.
    if (!*s) return nullptr;

    if (*s == '#') {
        // A macro-local name, closed by a "#" with at most blanks behind it, passes unchanged.
        for (const char *p = s + 1; *p; p++)
            if (*p == '#' && blanks_only(p + 1)) return text;
    }

    bool subscripts = allow_subscripts != 0;
    if (*s == '"') {
        // Scans the inside as a bare name with quotes closed, so the scan stops at the closing
        // quote if the inside is valid. The test stop > s + 1 keeps an empty pair of quotes from
        // becoming an empty name.
        const char *stop = scan_written_name(s + 1, subscripts, false);
        if (*stop == '"' && blanks_only(stop + 1) && stop > s + 1) {
            size_t n = size_t(stop - (s + 1));
            char *bare = alloc_with_extra(n + 1, extra);
            std::memcpy(bare, s + 1, n);
            bare[n] = '\0';
            return bare;
        }
    }
    if (*scan_written_name(s, subscripts, true) == '\0') return text;
    if (already_quoted(s)) return text;

    // The quoted form.
    const char *from = *s == '"' ? s + 1 : s;
    // An opening quote without a proper partner was dropped above, as the new form brings its own;
    // trailing blanks go too.
    size_t end = std::strlen(from);
    while (end > 0 && (from[end - 1] == ' ' || (underscores && from[end - 1] == '_'))) end--;
    size_t escapes = 0;
    // A backslash is doubled before another backslash or at the end, where it would escape the
    // closing quote; elsewhere it stays single. An underscore is escaped when it does not stand
    // for a blank, and unquote removes that escape again.
    auto needs_escape = [&](size_t i) {
        char c = from[i];
        if (c == '"') return true;
        if (c == '_' && !underscores) return true;
        return c == '\\' && (i + 1 >= end || from[i + 1] == '\\');
    };
    // Counting and writing must use the same test, or the buffer size is wrong. For 5"pipe, 6
    // bytes with 1 escape, 6 + 1 + 3 = 10 bytes hold the quotes, the escape and the NUL.
    for (size_t i = 0; i < end; i++) escapes += needs_escape(i);
    char *quoted = alloc_with_extra(end + escapes + 3, extra);
    char *out = quoted;
    *out++ = '"';
    for (size_t i = 0; i < end; i++) {
        if (needs_escape(i)) *out++ = '\\';
        *out++ = from[i];
    }
    *out++ = '"';
    *out = '\0';
    return quoted;
}

const char *equation_name_text(const char *name)
{
    // the names a macro's expansion makes ("#call>macro>entry#") are its own: no text reads
    // them back
    if (!name || !*name || *name == '"' || *name == '#' || name_scans_bare(name)) return name;
    // Escapes every quote and backslash, and leaves blanks and underscores alone, unlike
    // normalize_name. For a"b\c that is 5 + 2 + 3 = 10 bytes.
    size_t n = std::strlen(name), escapes = 0;
    for (size_t i = 0; i < n; i++) escapes += name[i] == '"' || name[i] == '\\';
    char *quoted = static_cast<char *>(scratch_alloc(n + escapes + 3));
    char *out = quoted;
    *out++ = '"';
    for (size_t i = 0; i < n; i++) {
        if (name[i] == '"' || name[i] == '\\') *out++ = '\\';
        *out++ = name[i];
    }
    *out++ = '"';
    *out = 0;
    return quoted;
}
