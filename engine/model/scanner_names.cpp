// The scanner's name rules: collecting plain and quoted names, word keywords, units names,
// and classifying a name by what the symbol table, the built-in table and an open macro
// definition say it is.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/model/builtin_table.h"
#include "engine/model/macros.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {

int char_class(int c) { return char_class_table[static_cast<uint8_t>(c)]; }

tag_model_block *model() { return model_head(parse_state.model); }

void note_macro_call()
{
    if (model() && model()->macro_state == 0) model()->macro_state = 1;
}

// Symbol offset of text (copied: the symbol table normalises its argument in place).
uint32_t add_name(const char *text, int exact_order)
{
    char name[scan_text_size + 1];
    strcpy(name, text);
    return add_symbol(parse_state.model, name, exact_order, 1);
}

uint32_t find_name(const char *text)
{
    char name[scan_text_size + 1];
    strcpy(name, text);
    return find_symbol(parse_state.model, name, 0);
}

int symbol_type(uint32_t sym)
{
    tag_sym_entry *e = sym_entry(parse_state.model, sym);
    return e ? e->type : 0;
}

bool is_function_type(int type)
{
    switch (type) {
    case FUNCTION: case VFUNCTION: case PQV_FUNC: case PQV_FUNC_CHECK: case CONSTDEF_FUNC:
    case DATADEF_FUNC: case DELAY_FUNCTION: case MEMORY_FUNCTION: case LOOKUPDEF_FUNC:
    case VSFUNCTION: case SUBDEF_FUNC:
        return true;
    default:
        return false;
    }
}

// The token of a function symbol: built-ins with extra arguments read as ULFUNCTION; the
// other function kinds return their type.
int function_token(uint32_t sym)
{
    tag_sym_entry *e = sym_entry(parse_state.model, sym);
    if (!e) return BAD_TOKEN;
    if (e->type != FUNCTION) return e->type;
    // Built-in entries keep their kind in the i16 at byte 68.
    if (static_cast<int16_t>(e->owner & 0xffff) >= 10) set_feature_flag();
    return e->options ? ULFUNCTION : FUNCTION;
}

bool is_allowed_name(uint32_t sym)
{
    for (const uint32_t *p = parse_state.allowed_names; p && *p; ++p)
        if (*p == sym) return true;
    return false;
}

void log_symbol(int code, uint32_t sym)
{
    parse_state.token_value.symbol = sym;
    token_log_append_value(code, sym);
}

char *keyword_form(char *dest, const char *name);

// A word in a range field: inf and nan (any case; "-inf" with the sign before it) mean no
// bound and read as the missing value, logged as typed; any other word is a bad bound,
// which enters no symbol.
int range_word(const char *name)
{
    char form[scan_text_size];
    keyword_form(form, name);
    if (strcmp(form, "INF") != 0 && strcmp(form, "NAN") != 0) {
        parse_state.syntax_error_code = 1061;
        return BAD_TOKEN;
    }
    parse_state.token_value.number = static_cast<float>(missing_value);
    token_log_append_code(LITERAL_TOKEN);
    token_log_append_text(name);
    return NUMBER;
}

// The token of a name entered as the symbol sym in the plain equation mode, logged.
int entered_name_token(uint32_t sym)
{
    log_symbol(NAME, sym);
    int type = symbol_type(sym);
    switch (type) {
    case FUNCTION:
        return function_token(sym);
    case VFUNCTION: case PQV_FUNC: case PQV_FUNC_CHECK: case DELAY_FUNCTION:
    case MEMORY_FUNCTION: case VSFUNCTION:
        return type;
    case CONSTDEF_FUNC: parse_state.syntax_error_code = 1045; return type;
    case DATADEF_FUNC: parse_state.syntax_error_code = 1046; return type;
    case LOOKUPDEF_FUNC: parse_state.syntax_error_code = 1051; return type;
    case SUBDEF_FUNC: parse_state.syntax_error_code = 1059; return type;
    case MACRO:
        note_macro_call();
        return MACROCALL;
    default:
        return NAME;
    }
}

// Marks sym, a name read in the units field, as a unit; its token, logged.
int entered_unit_token(uint32_t sym)
{
    sym_entry(parse_state.model, sym)->type = UNITS;
    log_symbol(UNITS, sym);
    return NAME;
}

// A name that is no keyword, by the first rule that applies. name is the scanner's own
// text, which may be changed; tag is its symbol_name_tag as name_tag made it (in the
// units field that of the unit's name, the text behind a "-"), 0 when it is not known.
int classify_name(char *name, uint32_t tag)
{
    model_hnd m = parse_state.model;

    if (parse_state.units_mode == units_mode_range) return range_word(name);
    if (parse_state.units_mode) {
        if (parse_state.in_macro) {
            if (int input = find_macro_input(name)) {
                log_symbol(MACROUNIT, input);
                return MACROUNIT;
            }
        }
        // Units live in their own name space: the name behind a "-".
        char unit[scan_text_size + 2];
        unit[0] = '-';
        strcpy(unit + 1, name);
        uint32_t sym = add_symbol_tagged(m, unit, tag, 1, 1);
        if (!sym) return BAD_TOKEN;
        return entered_unit_token(sym);
    }

    if (parse_state.in_macro) {
        int builtin = add_builtin_name(m, name, nullptr);
        if (builtin == 1 || builtin == 3) {
            uint32_t sym = add_name(name, 0);
            if (!sym) return BAD_TOKEN;
            log_symbol(FUNCTION, sym);
            return function_token(sym);
        }
        if (!model() || model()->macro_state != 4) {
            uint32_t sym = builtin == 2 ? add_name(name, 0) : find_name(name);
            // the name right after :MACRO: is the definition's own, even when declared
            if (sym && sym != macro_name_symbol() && macro_entry(0)) {
                if (symbol_type(sym) == MACRO) {
                    log_symbol(NAME, sym);
                    return MACROCALL;
                }
                if (builtin == 2) return BAD_TOKEN;
            }
        }
        char entry_name[scan_text_size + 1];
        strcpy(entry_name, name);
        int entry = add_macro_entry(entry_name);
        if (entry < 0) return BAD_TOKEN;
        log_symbol(MACRONAME, static_cast<uint32_t>(entry));
        return NAME;
    }

    if (parse_state.scan_mode < 3 && parse_state.name_lookup_mode) {
        uint32_t sym = find_name(name);
        parse_state.token_value.symbol = sym;
        if (sym && parse_state.name_lookup_mode == 2) return NAME;
        if (sym) {
            int type = symbol_type(sym);
            if (is_function_type(type)) {
                log_symbol(NAME, sym);
                return function_token(sym);
            }
            if (type == MACRO) {
                log_symbol(NAME, sym);
                note_macro_call();
                return MACROCALL;
            }
            if (is_allowed_name(sym)) {
                log_symbol(NAME, sym);
                return NAME;
            }
        }
        token_log_append_code(LITERAL_TOKEN);
        token_log_append_text(name);
        return NAME;
    }

    if (parse_state.scan_mode < 3) {
        // the commonest case by far: the scanner's own text is read no more, so the symbol
        // table may normalise it in place, and a plain name comes with its hash
        uint32_t sym = add_symbol_tagged(m, name, tag, 0, 1);
        if (!sym) return BAD_TOKEN;
        return entered_name_token(sym);
    }

    // Listing modes: names are not entered.
    token_log_append_code(NAME);
    return add_builtin_name(m, name, nullptr) ? FUNCTION : NAME;
}

// Folds name for keyword comparison: letters to upper case, each run of blanks and
// underscores one blank. Returns dest.
char *keyword_form(char *dest, const char *name)
{
    int n = 0;
    for (const char *p = name; *p; ++p) {
        int c = *p == '_' ? ' ' : fold_letter(static_cast<uint8_t>(*p));
        if (c == ' ' && n > 0 && dest[n - 1] == ' ') continue;
        dest[n++] = static_cast<char>(c);
    }
    while (n > 0 && dest[n - 1] == ' ') --n;
    dest[n] = 0;
    return dest;
}

void build_keyword_index()
{
    int row = 0;
    for (int letter = 0; letter <= 26; ++letter) {
        while (row < n_word_keywords && word_keywords[row].text[0] - 'A' < letter) ++row;
        scan_state.keyword_first[letter] = static_cast<int8_t>(row);
    }
    int longest = static_cast<int>(strlen("TIME TRANSITION"));
    for (row = 0; row < n_word_keywords; ++row) longest = std::max(longest, static_cast<int>(strlen(word_keywords[row].text)));
    scan_state.keyword_longest = static_cast<int16_t>(longest);
    scan_state.keyword_index_built = true;
}

// Whether form, its letters folded to upper case, is keyword.
bool spells(const char *form, const char *keyword)
{
    for (;; ++form, ++keyword) {
        if (fold_letter(static_cast<uint8_t>(*form)) != static_cast<uint8_t>(*keyword)) return false;
        if (!*keyword) return true;
    }
}

// Row of the word keyword that the whole name spells, or -1. form is a keyword form
// (keyword_form) but for the case of its letters.
int find_word_keyword(const char *form)
{
    int letter = fold_letter(static_cast<uint8_t>(form[0])) - 'A';
    if (letter < 0 || letter >= 26) return -1;
    if (!scan_state.keyword_index_built) build_keyword_index();
    for (int row = scan_state.keyword_first[letter]; row < scan_state.keyword_first[letter + 1]; ++row)
        if (spells(form, word_keywords[row].text)) return row;
    return -1;
}

int word_keyword(int row, const char *name)
{
    int code = word_keywords[row].code;
    switch (code) {
    case TABBED_ARRAY:
        parse_state.tab_state = 1;
        break;
    case A_FUNCTION_OF:
        if (parse_state.in_macro) {
            report(0, msg_error, "%s", GetResourceString(msg_function_of_in_macro));
            return BAD_TOKEN;
        }
        break;
    case SAMPLE_IF_TRUE:
    case SIMULTANEOUS:
        set_feature_flag();
        break;
    case WITH_LOOKUP:
        note_macro_call();
        parse_state.syntax_error_code = 1049;
        break;
    case TIME_BASE: case TIME_SHIFT: case X_IF_MISSING: case CUMULATE: case CUMULATEF:
        // These keywords stand for their built-in's own symbol.
        if (parse_state.scan_mode < 3) parse_state.token_value.symbol = add_name(name, 0);
        break;
    default:
        break;
    }
    token_log_append_code(code);
    return code;
}

// Blanks at the end of the token's characters go back to be scanned as whitespace. When
// nothing is pushed back and they stand right before the cursor, as mostly, the cursor
// steps back over them at once, as unget_char would over each.
void unget_trailing_blanks()
{
    int k = 0;
    while (k < scan_state.count && (char_class(scan_state.chars[scan_state.count - 1 - k]) & char_white)) k++;
    if (k == 0) return;
    const char *blanks = scan_state.chars + scan_state.count - k;
    const char *cursor = text_path.cursor;
    bool in_line = scan_state.n_pushed == 0 && scan_state.cursor_lag == 0 && cursor && cursor - text_path.current_line >= k &&
                   std::memcmp(cursor - k, blanks, static_cast<size_t>(k)) == 0;
    for (int i = 0; in_line && i < k; i++) in_line = static_cast<uint8_t>(blanks[i]) > static_cast<uint8_t>(line_input_end_mark);
    if (!in_line) {
        while (k-- > 0) unget_char();
        return;
    }
    text_path.cursor -= k;
    scan_state.count -= k;
}

// What the bytes of a name tell besides its hash, gathered as it is read (read_name_rest).
// not_plain: a byte that keeps the name from being plain (symbol_name_tag), so that the
// symbol table normalises and hashes it itself; not_word: a byte that no word keyword
// holds (the keywords are letters and blanks, written with underscores too).
constexpr uint8_t name_byte_not_plain = 1;
constexpr uint8_t name_byte_not_word = 2;
constexpr uint8_t name_byte_underscore = 4;
constexpr auto name_byte_kinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int c = 0; c < 256; c++) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c >= 0x80) kinds[c] |= name_byte_not_plain;
        if (!letter && c != ' ' && c != '_') kinds[c] |= name_byte_not_word;
    }
    kinds['_'] = name_byte_not_plain | name_byte_underscore;
    return kinds;
}();

// Reads the rest of a name whose first n characters stand in text: name characters up to
// the name length limit, each run of white space kept as one blank. Terminates the text
// without a trailing blank, gives the blanks after the name back to the scanner, and
// returns the length of the text. *kinds gets the name_byte_kinds of the text's bytes,
// or-ed. The name is not hashed here: most names were met lately and are found without
// their hash (add_symbol_met_lately), so only the others take name_tag's pass.
//
// A name is most of what a model's text holds, so while nothing is pushed back its
// characters are taken straight from the line, as a run: next_char would take them one
// by one with the same result. A byte that ends the line's text (its NUL, the end mark)
// takes next_char's way, which reads on.
int read_name_rest(char *text, int n, uint8_t *kinds)
{
    const uint8_t *classes = char_class_table;
    uint32_t kinds_seen = 0;
    for (int i = 0; i < n; ++i) kinds_seen |= name_byte_kinds[static_cast<uint8_t>(text[i])];
    for (;;) {
        if (scan_state.n_pushed == 0 && scan_state.cursor_lag == 0 && text_path.cursor && scan_state.chars) {
            const auto *from = reinterpret_cast<const uint8_t *>(text_path.cursor);
            const uint8_t *p = from;
            const uint8_t *room_end = from + (scan_state.size - 1 - scan_state.count);
            bool ended = false;
            while (p < room_end) {
                // A run of name characters that are no white space, up to the length
                // limit, is copied without a test of the limit for each.
                const uint8_t *run_end = room_end;
                if (room_end - p > scan_name_max - n) run_end = n < scan_name_max ? p + (scan_name_max - n) : p;
                char *out = text + n;
                while (p < run_end && (classes[*p] & (char_name_continue | char_white)) == char_name_continue &&
                       *p > static_cast<uint8_t>(line_input_end_mark)) {
                    uint8_t c = *p++;
                    kinds_seen |= name_byte_kinds[c];
                    *out++ = static_cast<char>(c);
                }
                n = static_cast<int>(out - text);
                if (p == room_end) break;
                uint8_t c = *p;
                if (c <= static_cast<uint8_t>(line_input_end_mark)) break;
                int kind = classes[c];
                if (n >= scan_name_max || !(kind & char_name_continue)) {
                    ended = true;
                    break;
                }
                // White space that continues the name: each run is one blank. A run that
                // the line's next byte behind it ends the name with stays unread: the
                // blanks a name ends with go back to the scanner (unget_trailing_blanks).
                const uint8_t *behind = p + 1;
                while (behind < room_end && (classes[*behind] & char_white) &&
                       *behind > static_cast<uint8_t>(line_input_end_mark))
                    ++behind;
                if (behind < room_end && *behind > static_cast<uint8_t>(line_input_end_mark) &&
                    !(classes[*behind] & char_name_continue)) {
                    ended = true;
                    break;
                }
                if (text[n - 1] != ' ') text[n++] = ' ';
                ++p;
            }
            const auto taken = static_cast<int32_t>(p - from);
            memcpy(scan_state.chars + scan_state.count, from, static_cast<size_t>(taken));
            scan_state.count += taken;
            text_path.cursor += taken;
            if (ended) break;
        }
        int c = next_char();
        if (n >= scan_name_max || !(char_class(c) & char_name_continue)) {
            unget_char();
            break;
        }
        if (char_class(c) & char_white) {
            if (text[n - 1] != ' ') text[n++] = ' ';
        } else {
            text[n++] = static_cast<char>(c);
            kinds_seen |= name_byte_kinds[static_cast<uint8_t>(c)];
        }
    }
    if (text[n - 1] == ' ') --n;
    text[n] = 0;
    *kinds = static_cast<uint8_t>(kinds_seen);
    // mostly the name's blanks were left unread, and the token ends on a name character
    if (scan_state.count > 0 && (char_class(scan_state.chars[scan_state.count - 1]) & char_white)) unget_trailing_blanks();
    return n;
}

// The symbol_name_tag of the text of n characters that read_name_rest read, of the byte
// kinds it gave, when it is plain, else 0 (the symbol table then tags it itself); with a
// seed, the hash of characters that stand before the text (symbol_hash_step over them),
// the tag of the text behind those characters.
uint32_t name_tag(const char *text, int n, uint8_t kinds, uint32_t seed)
{
    if (kinds & name_byte_not_plain) return 0;
    const uint16_t *upper = upper_case_table;
    uint32_t h = seed;
    for (int i = 0; i < n; ++i) h = symbol_hash_step(h, upper[static_cast<uint8_t>(text[i])]);
    return h | symbol_tag_plain;
}

// The token classify_name makes of a name that is no keyword, in the equation mode or the
// units field, when the parse met the name lately written as now (add_symbol_met_lately),
// which it finds without hashing the name; 0 when the name takes classify_name's way. A
// name of plain bytes that begins with no dot is in normal form as the scanner reads it.
int name_met_lately(const char *text, int n, uint8_t kinds)
{
    if ((kinds & name_byte_not_plain) || text[0] == '.' || parse_state.in_macro || parse_state.scan_mode >= 3) return 0;
    if (parse_state.units_mode == units_mode_field) {
        char unit[scan_text_size + 2];
        unit[0] = '-';
        std::memcpy(unit + 1, text, static_cast<size_t>(n) + 1);
        uint32_t sym = add_symbol_met_lately(parse_state.model, unit, static_cast<uint32_t>(n) + 1);
        return sym ? entered_unit_token(sym) : 0;
    }
    if (parse_state.units_mode || parse_state.name_lookup_mode) return 0;
    uint32_t sym = add_symbol_met_lately(parse_state.model, text, static_cast<uint32_t>(n));
    return sym ? entered_name_token(sym) : 0;
}

// Whether the name of n characters, of the byte kinds read_name_rest gave, may spell a
// keyword: the keywords are letters and blanks alone, and without underscores a name is as
// long as its keyword form. Most names so skip their keyword form (without underscores,
// the scanner's text is its own keyword form but for case).
bool may_spell_keyword(int n, uint8_t kinds)
{
    if (!scan_state.keyword_index_built) build_keyword_index();
    if (kinds & name_byte_not_word) return false;
    return n <= scan_state.keyword_longest || (kinds & name_byte_underscore);
}

}  // namespace

bool name_scans_bare(const char *name)
{
    if (!name || !scanner_starts_name(static_cast<uint8_t>(name[0]))) return false;
    size_t n = strlen(name);
    if (n >= static_cast<size_t>(scan_name_max)) return false;
    for (size_t i = 1; i < n; ++i) {
        if (!(char_class(name[i]) & char_name_continue)) return false;
        // a run of white space reads back as one blank, and a trailing one not at all
        if ((char_class(name[i]) & char_white) && (name[i] != ' ' || i + 1 == n || name[i + 1] == ' ')) return false;
    }
    char form[scan_text_size];
    keyword_form(form, name);
    for (int row = 0; row < n_word_keywords; ++row)
        if (strcmp(form, word_keywords[row].text) == 0) return false;
    return strcmp(form, "TIME TRANSITION") != 0;
}

void set_feature_flag()
{
    // The model check reads bit 0 of the first of its header bytes at 264.
    if (tag_model_block *m = model()) m->check_bytes_264[0] |= 1;
}

int name_token(int first)
{
    char *text = scan_state.text;
    text[0] = static_cast<char>(first);
    uint8_t kinds = 0;
    int n = read_name_rest(text, 1, &kinds);

    if (may_spell_keyword(n, kinds)) {
        char form[scan_text_size];
        const char *spelled = kinds & name_byte_underscore ? keyword_form(form, text) : text;
        int row = find_word_keyword(spelled);
        if (row >= 0) return word_keyword(row, text);
        if (spells(spelled, "TIME TRANSITION")) {
            token_log_append_code(TIME_TRANSITION);
            return TIME_TRANSITION;
        }
    }
    if (int token = name_met_lately(text, n, kinds)) return token;
    // A name in the units field is entered as a unit, behind a "-" (classify_name): its tag
    // is that name's.
    uint32_t seed = parse_state.units_mode == units_mode_field ? symbol_hash_step(0, upper_case_table['-']) : 0;
    return classify_name(text, name_tag(text, n, kinds, seed));
}

int quoted_name()
{
    char *text = scan_state.text;
    int n = 0;
    text[n++] = '"';
    bool needs_quotes = false;
    bool closed = false;
    int column = scan_column();
    while (n < scan_name_max - 1) {
        int c = next_char();
        if (c == 0 || c == '\n') {
            unget_char();
            break;
        }
        if (c == '"') {
            closed = true;
            break;
        }
        // A name keeps its quotes when it could not be written without them. The closing
        // quote is not part of the name and does not count.
        int need_bit = n == 1 ? char_name_begin : char_name_continue;
        if (!(char_class(c) & need_bit)) needs_quotes = true;
        if (c == '\\') {
            int d = next_char();
            text[n++] = '\\';
            if (d == '"' || d == '\\') text[n++] = static_cast<char>(d);
            else unget_char();  // read next as a character of its own
            continue;
        }
        if (c == ' ') {
            if (text[n - 1] != ' ') text[n++] = ' ';
            continue;
        }
        text[n++] = static_cast<char>(c);
    }
    if (!closed) {
        text[n] = 0;
        if (scan_error_listed()) report_formatted(msg_error, column, "%s", GetResourceString(msg_quote_not_closed));
        return BAD_TOKEN;
    }
    if (needs_quotes) {
        text[n++] = '"';
        text[n] = 0;
    } else {
        text[n] = 0;
        memmove(text, text + 1, n);
    }
    if (!text[0]) return BAD_TOKEN;  // "" names nothing
    return classify_name(text, 0);
}

int units_dollar_name()
{
    char *text = scan_state.text;
    text[0] = '-';
    text[1] = '$';
    uint8_t kinds = 0;
    int n = read_name_rest(text, 2, &kinds);
    uint32_t sym = add_symbol_tagged(parse_state.model, text, name_tag(text, n, kinds, 0), 1, 1);
    if (!sym) return BAD_TOKEN;
    return entered_unit_token(sym);
}

int units_one()
{
    int c = next_char();
    unget_char();
    if (c == '.' || (char_class(c) & (char_letter | char_digit))) return -1;
    uint32_t sym = add_name("-1", 0);
    if (!sym) return BAD_TOKEN;
    sym_entry(parse_state.model, sym)->type = UNITS;
    log_symbol(UNITS, sym);
    return NAME;
}
